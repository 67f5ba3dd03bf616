#pragma once
// Stand-in for the AnimationLengthScaler window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TAnimationLengthScaler : public MoStandInForm {
    MO_DECLARE_CLASS(TAnimationLengthScaler)
public:
    explicit TAnimationLengthScaler(TComponent* owner);
    ~TAnimationLengthScaler() override;
};

// The window from its construction to its destruction, else null.
extern TAnimationLengthScaler* AnimationLengthScaler;
