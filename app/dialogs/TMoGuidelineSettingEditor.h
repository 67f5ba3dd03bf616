#pragma once
// Stand-in for the MoGuidelineSettingEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoGuidelineSettingEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoGuidelineSettingEditor)
public:
    explicit TMoGuidelineSettingEditor(TComponent* owner);
    ~TMoGuidelineSettingEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoGuidelineSettingEditor* gGuidelineSettingEditor;
