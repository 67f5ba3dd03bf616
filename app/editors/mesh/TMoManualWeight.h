#pragma once
// Stand-in for the MoManualWeight window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoManualWeight : public MoStandInForm {
    MO_DECLARE_CLASS(TMoManualWeight)
public:
    explicit TMoManualWeight(TComponent* owner);
    ~TMoManualWeight() override;
};

// The window from its construction to its destruction, else null.
extern TMoManualWeight* gManualWeight;
