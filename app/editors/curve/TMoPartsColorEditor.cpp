#include "app/editors/curve/TMoPartsColorEditor.h"

MO_DEFINE_CLASS(TMoPartsColorEditor, MoStandInForm)

TMoPartsColorEditor* gPartsColorEditor = nullptr;

TMoPartsColorEditor::TMoPartsColorEditor(TComponent* owner) : MoStandInForm(owner, u"MoPartsColorEditor") {
    gPartsColorEditor = this;
}

TMoPartsColorEditor::~TMoPartsColorEditor() {
    if (gPartsColorEditor == this) gPartsColorEditor = nullptr;
}
