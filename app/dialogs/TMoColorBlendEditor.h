#pragma once
// Stand-in for the MoColorBlendEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoColorBlendEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoColorBlendEditor)
public:
    explicit TMoColorBlendEditor(TComponent* owner);
    ~TMoColorBlendEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoColorBlendEditor* gColorBlendEditor;
