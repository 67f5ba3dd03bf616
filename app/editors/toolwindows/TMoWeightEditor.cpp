#include "app/editors/toolwindows/TMoWeightEditor.h"

MO_DEFINE_CLASS(TMoWeightEditor, MoStandInForm)

TMoWeightEditor* gWeightEditor = nullptr;

TMoWeightEditor::TMoWeightEditor(TComponent* owner) : MoStandInForm(owner, u"MoWeightEditor") {
    gWeightEditor = this;
}

TMoWeightEditor::~TMoWeightEditor() {
    if (gWeightEditor == this) gWeightEditor = nullptr;
}
