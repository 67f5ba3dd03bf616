#pragma once
// Stand-in for the CreateLabel window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TCreateLabel : public MoStandInForm {
    MO_DECLARE_CLASS(TCreateLabel)
public:
    explicit TCreateLabel(TComponent* owner);
    ~TCreateLabel() override;
};

// The window from its construction to its destruction, else null.
extern TCreateLabel* CreateLabel;
