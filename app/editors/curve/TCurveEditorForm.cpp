#include "app/editors/curve/TCurveEditorForm.h"

MO_DEFINE_CLASS(TCurveEditorForm, MoStandInForm)

TCurveEditorForm* CurveEditorForm = nullptr;

TCurveEditorForm* TCurveEditorForm::CreateInstance(TComponent* owner) {
    if (!CurveEditorForm) new TCurveEditorForm(owner);
    return CurveEditorForm;
}

TCurveEditorForm::TCurveEditorForm(TComponent* owner) : MoStandInForm(owner, u"CurveEditorForm") {
    CurveEditorForm = this;
}

TCurveEditorForm::~TCurveEditorForm() {
    if (CurveEditorForm == this) CurveEditorForm = nullptr;
}
