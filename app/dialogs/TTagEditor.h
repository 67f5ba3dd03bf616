#pragma once
// Stand-in for the TagEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TTagEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TTagEditor)
public:
    explicit TTagEditor(TComponent* owner);
    ~TTagEditor() override;
};

// The window from its construction to its destruction, else null.
extern TTagEditor* TagEditor;
