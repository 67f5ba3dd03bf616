#include "app/dialogs/TMoOldVersionExporterDialog.h"

MO_DEFINE_CLASS(TMoOldVersionExporterDialog, MoStandInForm)

TMoOldVersionExporterDialog* gOldVersionExporterDialog = nullptr;

TMoOldVersionExporterDialog::TMoOldVersionExporterDialog(TComponent* owner) : MoStandInForm(owner, u"MoOldVersionExporterDialog") {
    gOldVersionExporterDialog = this;
}

TMoOldVersionExporterDialog::~TMoOldVersionExporterDialog() {
    if (gOldVersionExporterDialog == this) gOldVersionExporterDialog = nullptr;
}
