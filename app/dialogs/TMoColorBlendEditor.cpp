#include "app/dialogs/TMoColorBlendEditor.h"

MO_DEFINE_CLASS(TMoColorBlendEditor, MoStandInForm)

TMoColorBlendEditor* gColorBlendEditor = nullptr;

TMoColorBlendEditor::TMoColorBlendEditor(TComponent* owner) : MoStandInForm(owner, u"MoColorBlendEditor") {
    gColorBlendEditor = this;
}

TMoColorBlendEditor::~TMoColorBlendEditor() {
    if (gColorBlendEditor == this) gColorBlendEditor = nullptr;
}
