#pragma once
// Stand-in for the MoPartsColorEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoPartsColorEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoPartsColorEditor)
public:
    explicit TMoPartsColorEditor(TComponent* owner);
    ~TMoPartsColorEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoPartsColorEditor* gPartsColorEditor;
