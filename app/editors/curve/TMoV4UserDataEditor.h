#pragma once
// Stand-in for the MoV4UserDataEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoV4UserDataEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoV4UserDataEditor)
public:
    explicit TMoV4UserDataEditor(TComponent* owner);
    ~TMoV4UserDataEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoV4UserDataEditor* gV4UserDataEditor;
