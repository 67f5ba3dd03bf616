#pragma once
// Stand-in for the MoOldVersionExporterDialog window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoOldVersionExporterDialog : public MoStandInForm {
    MO_DECLARE_CLASS(TMoOldVersionExporterDialog)
public:
    explicit TMoOldVersionExporterDialog(TComponent* owner);
    ~TMoOldVersionExporterDialog() override;
};

// The window from its construction to its destruction, else null.
extern TMoOldVersionExporterDialog* gOldVersionExporterDialog;
