#pragma once
// Stand-in for the MoSignalEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoSignalEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoSignalEditor)
public:
    explicit TMoSignalEditor(TComponent* owner);
    ~TMoSignalEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoSignalEditor* gSignalEditor;
