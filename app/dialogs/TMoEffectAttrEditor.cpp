/*
 * Registers the class for the form system and keeps the global pointing at the newest instance
 * until that one dies.
 */
#include "app/dialogs/TMoEffectAttrEditor.h"

MO_DEFINE_CLASS(TMoEffectAttrEditor, MoStandInForm)

TMoEffectAttrEditor* gEffectAttrEditor = nullptr;

TMoEffectAttrEditor::TMoEffectAttrEditor(TComponent* owner) : MoStandInForm(owner, u"MoEffectAttrEditor") {
    gEffectAttrEditor = this;
}

TMoEffectAttrEditor::~TMoEffectAttrEditor() {
    if (gEffectAttrEditor == this) gEffectAttrEditor = nullptr;
}
