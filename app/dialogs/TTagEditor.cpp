#include "app/dialogs/TTagEditor.h"

MO_DEFINE_CLASS(TTagEditor, MoStandInForm)

TTagEditor* TagEditor = nullptr;

TTagEditor::TTagEditor(TComponent* owner) : MoStandInForm(owner, u"TagEditor") {
    TagEditor = this;
}

TTagEditor::~TTagEditor() {
    if (TagEditor == this) TagEditor = nullptr;
}
