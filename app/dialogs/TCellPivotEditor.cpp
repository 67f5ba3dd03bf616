#include "app/dialogs/TCellPivotEditor.h"

MO_DEFINE_CLASS(TCellPivotEditor, MoStandInForm)

TCellPivotEditor* CellPivotEditor = nullptr;

TCellPivotEditor* TCellPivotEditor::CreateInstance(TComponent* owner) {
    if (!CellPivotEditor) new TCellPivotEditor(owner);
    return CellPivotEditor;
}

TCellPivotEditor::TCellPivotEditor(TComponent* owner) : MoStandInForm(owner, u"CellPivotEditor") {
    CellPivotEditor = this;
}

TCellPivotEditor::~TCellPivotEditor() {
    if (CellPivotEditor == this) CellPivotEditor = nullptr;
}
