#include "app/dialogs/TUpdateForm.h"

MO_DEFINE_CLASS(TUpdateForm, MoStandInForm)

TUpdateForm::TUpdateForm(TComponent* owner, bool) : MoStandInForm(owner, u"UpdateForm") {}
