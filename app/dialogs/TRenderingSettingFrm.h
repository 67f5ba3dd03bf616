#pragma once
// Stand-in for the RenderingSettingFrm window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TRenderingSettingFrm : public MoStandInForm {
    MO_DECLARE_CLASS(TRenderingSettingFrm)
public:
    explicit TRenderingSettingFrm(TComponent* owner);
    ~TRenderingSettingFrm() override;
};

// The window from its construction to its destruction, else null.
extern TRenderingSettingFrm* RenderingSettingFrm;
