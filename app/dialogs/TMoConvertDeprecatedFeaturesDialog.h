#pragma once
// Stand-in for the MoConvertDeprecatedFeaturesDialog window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoConvertDeprecatedFeaturesDialog : public MoStandInForm {
    MO_DECLARE_CLASS(TMoConvertDeprecatedFeaturesDialog)
public:
    explicit TMoConvertDeprecatedFeaturesDialog(TComponent* owner);
    ~TMoConvertDeprecatedFeaturesDialog() override;
};

// The window from its construction to its destruction, else null.
extern TMoConvertDeprecatedFeaturesDialog* gConvertDeprecatedFeaturesDialog;
