#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"

MO_DEFINE_CLASS(TMoConvertDeprecatedFeaturesDialog, MoStandInForm)

TMoConvertDeprecatedFeaturesDialog* gConvertDeprecatedFeaturesDialog = nullptr;

TMoConvertDeprecatedFeaturesDialog::TMoConvertDeprecatedFeaturesDialog(TComponent* owner) : MoStandInForm(owner, u"MoConvertDeprecatedFeaturesDialog") {
    gConvertDeprecatedFeaturesDialog = this;
}

TMoConvertDeprecatedFeaturesDialog::~TMoConvertDeprecatedFeaturesDialog() {
    if (gConvertDeprecatedFeaturesDialog == this) gConvertDeprecatedFeaturesDialog = nullptr;
}
