#pragma once
// Stand-in for the CurveEditorForm window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TCurveEditorForm : public MoStandInForm {
    MO_DECLARE_CLASS(TCurveEditorForm)
public:
    // Makes the one window and sets the global.
    static TCurveEditorForm* CreateInstance(TComponent* owner);
    explicit TCurveEditorForm(TComponent* owner);
    ~TCurveEditorForm() override;

    // The placement of the one window, when it exists.
    static void CurveEditor_GetSettings(MoCurveEditorWindowSettings* settings);
    static void CurveEditor_SetSettings(const MoCurveEditorWindowSettings* settings);
    // The Show command's toggle.
    static void ShowToolWindow(bool show);
};

// The window from its construction to its destruction, else null.
extern TCurveEditorForm* CurveEditorForm;
