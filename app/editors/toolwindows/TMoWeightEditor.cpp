/*
 * Names the form and points gWeightEditor at it; instance_ sets the global back to null on
 * destruction.
 */
#include "app/editors/toolwindows/TMoWeightEditor.h"

MO_DEFINE_CLASS(TMoWeightEditor, TForm)

TMoWeightEditor* gWeightEditor = nullptr;

TMoWeightEditor::TMoWeightEditor(TComponent* owner) : TForm(owner) {
    SetName(u"MoWeightEditor");
    instance_.Point(gWeightEditor, this);
}

TMoWeightEditor::~TMoWeightEditor() = default;
