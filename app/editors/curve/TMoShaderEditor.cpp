/*
 * Registers a hidden form that publishes itself in gShaderEditor; the destructor clears that
 * pointer only while it still names this instance.
 */
#include "app/editors/curve/TMoShaderEditor.h"

MO_DEFINE_CLASS(TMoShaderEditor, MoStandInForm)

TMoShaderEditor* gShaderEditor = nullptr;

TMoShaderEditor::TMoShaderEditor(TComponent* owner) : MoStandInForm(owner, u"MoShaderEditor") {
    gShaderEditor = this;
}

TMoShaderEditor::~TMoShaderEditor() {
    if (gShaderEditor == this) gShaderEditor = nullptr;
}
