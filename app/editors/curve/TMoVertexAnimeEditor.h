#pragma once
// Stand-in for the MoVertexAnimeEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"

class TMoVertexAnimeEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TMoVertexAnimeEditor)
public:
    explicit TMoVertexAnimeEditor(TComponent* owner);
    ~TMoVertexAnimeEditor() override;
};

// The window from its construction to its destruction, else null.
extern TMoVertexAnimeEditor* gVertexAnimeEditor;
