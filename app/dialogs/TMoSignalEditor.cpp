/*
 * Registers the class and lets the global follow the newest instance, clearing it only for that
 * one.
 */
#include "app/dialogs/TMoSignalEditor.h"

MO_DEFINE_CLASS(TMoSignalEditor, MoStandInForm)

TMoSignalEditor* gSignalEditor = nullptr;

TMoSignalEditor::TMoSignalEditor(TComponent* owner) : MoStandInForm(owner, u"MoSignalEditor") {
    gSignalEditor = this;
}

TMoSignalEditor::~TMoSignalEditor() {
    if (gSignalEditor == this) gSignalEditor = nullptr;
}
