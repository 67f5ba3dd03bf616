#pragma once
// Stand-in for the MoWeightEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoWeightEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoWeightEditor)
public:
    explicit TMoWeightEditor(TComponent* owner);
    ~TMoWeightEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoWeightEditor* gWeightEditor;
