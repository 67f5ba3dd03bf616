#pragma once
// Stand-in for the TagOrganizer window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TTagOrganizer : public MoStandInForm {
    MO_DECLARE_CLASS(TTagOrganizer)
public:
    explicit TTagOrganizer(TComponent* owner);
    ~TTagOrganizer() override;
};

// The window from its construction to its destruction, else null.
extern TTagOrganizer* TagOrganizer;
