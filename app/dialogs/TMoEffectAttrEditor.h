#pragma once
// Stand-in for the MoEffectAttrEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoEffectAttrEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoEffectAttrEditor)
public:
    explicit TMoEffectAttrEditor(TComponent* owner);
    ~TMoEffectAttrEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoEffectAttrEditor* gEffectAttrEditor;
