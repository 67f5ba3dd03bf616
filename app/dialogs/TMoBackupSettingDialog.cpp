#include "app/dialogs/TMoBackupSettingDialog.h"

MO_DEFINE_CLASS(TMoBackupSettingDialog, MoStandInForm)

TMoBackupSettingDialog* gBackupSettingDialog = nullptr;

TMoBackupSettingDialog::TMoBackupSettingDialog(TComponent* owner) : MoStandInForm(owner, u"MoBackupSettingDialog") {
    gBackupSettingDialog = this;
}

TMoBackupSettingDialog::~TMoBackupSettingDialog() {
    if (gBackupSettingDialog == this) gBackupSettingDialog = nullptr;
}
