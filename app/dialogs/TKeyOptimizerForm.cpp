#include "app/dialogs/TKeyOptimizerForm.h"

MO_DEFINE_CLASS(TKeyOptimizerForm, MoStandInForm)

TKeyOptimizerForm* KeyOptimizerForm = nullptr;

TKeyOptimizerForm::TKeyOptimizerForm(TComponent* owner) : MoStandInForm(owner, u"KeyOptimizerForm") {
    KeyOptimizerForm = this;
}

TKeyOptimizerForm::~TKeyOptimizerForm() {
    if (KeyOptimizerForm == this) KeyOptimizerForm = nullptr;
}
