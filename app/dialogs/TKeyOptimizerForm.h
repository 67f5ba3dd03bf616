#pragma once
// Stand-in for the KeyOptimizerForm window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TKeyOptimizerForm : public MoStandInForm {
    MO_DECLARE_CLASS(TKeyOptimizerForm)
public:
    explicit TKeyOptimizerForm(TComponent* owner);
    ~TKeyOptimizerForm() override;
};

// The window from its construction to its destruction, else null.
extern TKeyOptimizerForm* KeyOptimizerForm;
