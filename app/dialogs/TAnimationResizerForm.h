#pragma once
// Stand-in for the AnimationResizerForm window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TAnimationResizerForm : public MoStandInForm {
    MO_DECLARE_CLASS(TAnimationResizerForm)
public:
    explicit TAnimationResizerForm(TComponent* owner);
    ~TAnimationResizerForm() override;
};

// The window from its construction to its destruction, else null.
extern TAnimationResizerForm* AnimationResizerForm;
