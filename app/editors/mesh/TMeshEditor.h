#pragma once
// Stand-in for the MeshEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMeshEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMeshEditor)
public:
    explicit TMeshEditor(TComponent* owner);
    ~TMeshEditor() override;

    // The placement of the one window, when it exists.
    static void MeshEditor_GetSettings(MoMeshEditorWindowSettings* settings);
    static void MeshEditor_SetSettings(const MoMeshEditorWindowSettings* settings);
    static void ResetWindowSettings();

    TLayout* LayoutToolBar = nullptr;
};

// The window from its construction to its destruction, else null.
extern TMeshEditor* MeshEditor;
