#pragma once
// What the floors below the windows know of each window that commands aim
// at by id: the name of its key-binding set, the pane it is, whether it keeps
// an undo history of its own. One row per window; the dispatcher, the
// shell's keys and the windows' own tags read it (the forms themselves and
// how they show are the main window's, app/mainwindow/TMainFormHost.cpp).

#include "app/editing/MoWindowId.h"
#include "platform/rtl/UnicodeString.h"

#include <span>

struct MoWindowDescription {
    MoWindowId id;
    // The key bindings' target while the window is active
    // (MoCommandDispatcher::GetActiveTarget) and the form's tag.
    const char16_t* keyTarget;
    // A pane: its name in the main window's pane registry; null otherwise.
    const char16_t* paneName;
    // Its own undo history: the shell hands it the Undo and Redo keys
    // whatever the document's history says.
    bool ownUndoKeys;
};

// In the order the active form is matched against them.
std::span<const MoWindowDescription> MoWindowDescriptions();
const MoWindowDescription* MoFindWindowDescription(MoWindowId id);
// Whether the window of this key bindings' target keeps its own undo
// history.
bool MoKeyTargetHasOwnUndo(const UnicodeString& keyTarget);
// The key bindings' target of a window; empty for a window without one.
UnicodeString MoWindowKeyTarget(MoWindowId id);
