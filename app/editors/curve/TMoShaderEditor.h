#pragma once
// Stand-in for the MoShaderEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoShaderEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoShaderEditor)
public:
    explicit TMoShaderEditor(TComponent* owner);
    ~TMoShaderEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoShaderEditor* gShaderEditor;
