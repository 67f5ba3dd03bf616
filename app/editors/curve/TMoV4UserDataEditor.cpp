/*
 * Registers a hidden form that publishes itself in gV4UserDataEditor when built; its destructor
 * leaves the pointer alone if a newer instance took it.
 */
#include "app/editors/curve/TMoV4UserDataEditor.h"

MO_DEFINE_CLASS(TMoV4UserDataEditor, MoStandInForm)

TMoV4UserDataEditor* gV4UserDataEditor = nullptr;

TMoV4UserDataEditor::TMoV4UserDataEditor(TComponent* owner) : MoStandInForm(owner, u"MoV4UserDataEditor") {
    gV4UserDataEditor = this;
}

TMoV4UserDataEditor::~TMoV4UserDataEditor() {
    if (gV4UserDataEditor == this) gV4UserDataEditor = nullptr;
}
