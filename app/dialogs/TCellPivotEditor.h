#pragma once
// Stand-in for the CellPivotEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TCellPivotEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TCellPivotEditor)
public:
    // Makes the one window and sets the global.
    static TCellPivotEditor* CreateInstance(TComponent* owner);
    explicit TCellPivotEditor(TComponent* owner);
    ~TCellPivotEditor() override;
};

// The window from its construction to its destruction, else null.
extern TCellPivotEditor* CellPivotEditor;
