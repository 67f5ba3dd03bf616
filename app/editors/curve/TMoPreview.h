#pragma once
// Stand-in for the MoPreview window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoPreview : public MoStandInForm {
    MO_DECLARE_CLASS(TMoPreview)
public:
    explicit TMoPreview(TComponent* owner);
    ~TMoPreview() override;

    TLayout* LayoutTop = nullptr;
    TLayout* LayoutBottom = nullptr;
};

// The window from its construction to its destruction, else null.
extern TMoPreview* gPreviewForm;
