#pragma once
// Stand-in for the MoManualWeightBrushSetting window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoManualWeightBrushSetting : public MoStandInForm {
    MO_DECLARE_CLASS(TMoManualWeightBrushSetting)
public:
    explicit TMoManualWeightBrushSetting(TComponent* owner);
    ~TMoManualWeightBrushSetting() override;
};

// The window from its construction to its destruction, else null.
extern TMoManualWeightBrushSetting* gManualWeightBrushSetting;
