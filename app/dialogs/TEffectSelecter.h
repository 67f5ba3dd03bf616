#pragma once
// Stand-in for the EffectSelecter window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TEffectSelecter : public MoStandInForm {
    MO_DECLARE_CLASS(TEffectSelecter)
public:
    explicit TEffectSelecter(TComponent* owner);
    ~TEffectSelecter() override;
};

// The window from its construction to its destruction, else null.
extern TEffectSelecter* EffectSelecter;
