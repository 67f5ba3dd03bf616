#pragma once
// Stand-in for the MoBackupSettingDialog window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoBackupSettingDialog : public MoStandInForm {
    MO_DECLARE_CLASS(TMoBackupSettingDialog)
public:
    explicit TMoBackupSettingDialog(TComponent* owner);
    ~TMoBackupSettingDialog() override;
};

// The window from its construction to its destruction, else null.
extern TMoBackupSettingDialog* gBackupSettingDialog;
