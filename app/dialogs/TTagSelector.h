#pragma once
// Stand-in for the TagSelector window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TTagSelector : public MoStandInForm {
    MO_DECLARE_CLASS(TTagSelector)
public:
    explicit TTagSelector(TComponent* owner);
    ~TTagSelector() override;
};

// The window from its construction to its destruction, else null.
extern TTagSelector* TagSelector;
