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

void TCurveEditorForm::CurveEditor_GetSettings(MoCurveEditorWindowSettings* settings) {
    if (CurveEditorForm) CurveEditorForm->GetWindowSettings(settings);
}

void TCurveEditorForm::CurveEditor_SetSettings(const MoCurveEditorWindowSettings* settings) {
    if (CurveEditorForm) CurveEditorForm->SetWindowSettings(settings);
}

void TCurveEditorForm::ShowToolWindow(bool show) {
    if (!CurveEditorForm) return;
    if (show)
        CurveEditorForm->Show();
    else
        CurveEditorForm->Close();
}

TCurveEditorForm::~TCurveEditorForm() {
    if (CurveEditorForm == this) CurveEditorForm = nullptr;
}
