#pragma once
// Stand-in for the AttributeSelector window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TAttributeSelector : public MoStandInForm {
    MO_DECLARE_CLASS(TAttributeSelector)
public:
    explicit TAttributeSelector(TComponent* owner);
    ~TAttributeSelector() override;
};

// The window from its construction to its destruction, else null.
extern TAttributeSelector* AttributeSelector;
