#include "app/editors/mesh/TMeshEditor.h"

MO_DEFINE_CLASS(TMeshEditor, MoStandInForm)

TMeshEditor* MeshEditor = nullptr;

TMeshEditor::TMeshEditor(TComponent* owner) : MoStandInForm(owner, u"MeshEditor") {
    LayoutToolBar = AddToolBarContainer(u"LayoutToolBar", true);
    MeshEditor = this;
}

TMeshEditor::~TMeshEditor() {
    if (MeshEditor == this) MeshEditor = nullptr;
}

void TMeshEditor::MeshEditor_GetSettings(MoMeshEditorWindowSettings* settings) {
    if (MeshEditor) MeshEditor->GetWindowSettings(settings);
}

void TMeshEditor::MeshEditor_SetSettings(const MoMeshEditorWindowSettings* settings) {
    if (MeshEditor) MeshEditor->SetWindowSettings(settings);
}

void TMeshEditor::ResetWindowSettings() {
    if (MeshEditor) MeshEditor->MoStandInForm::ResetWindowSettings();
}
