#pragma once
// Stand-in for the CellmapReferenceChangerForm window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TCellmapReferenceChangerForm : public MoStandInForm {
    MO_DECLARE_CLASS(TCellmapReferenceChangerForm)
public:
    explicit TCellmapReferenceChangerForm(TComponent* owner);
    ~TCellmapReferenceChangerForm() override;
};

// The window from its construction to its destruction, else null.
extern TCellmapReferenceChangerForm* CellmapReferenceChangerForm;
