#pragma once
// What the floors below the windows know of each window that commands aim
// at by id: the name of its key-binding set, whether it keeps an undo
// history of its own; and of each pane of the main window, its name and how
// the main window, its layouts and the dispatcher treat it. One row per
// window and one per pane; the dispatcher, the shell's keys, the windows'
// own tags and the main window read them (the tool windows' forms, how they
// show and their layout records are the main window's table,
// app/mainwindow/MoToolWindowDescriptions.h; a pane's docked slot is its
// RegisterPane in app/mainwindow/TMainFormPanes.cpp).

#include "app/editing/MoWindowId.h"
#include "platform/rtl/UnicodeString.h"

#include <span>
#include <vector>

class MoWindowLayout;
class MoWindowSettings;

struct MoWindowDescription {
    MoWindowId id;
    // The key bindings' target while the window is active
    // (MoCommandDispatcher::GetActiveTarget) and the form's tag.
    const char16_t* keyTarget;
    // Its own undo history: the shell hands it the Undo and Redo keys
    // whatever the document's history says.
    bool ownUndoKeys;
};

struct MoPaneDescription {
    MoWindowId id;
    // The key of the main window's pane registry and of the panes in the
    // program's layout file, the panel's tag, the id of the UI text of its
    // title, and what follows "Show" in the command that toggles it.
    const char16_t* name;
    // Its record in a workspace layout.
    MoWindowSettings MoWindowLayout::*layoutRecord;
    // Its place in the order a workspace layout captures and applies the
    // panes.
    int layoutPlace;
    // While it is the main window's active pane, commands aim at it by its
    // name; otherwise they aim at the owner of the focused control.
    bool aimedByName;
    // It works on the current animation: activating it selects that
    // animation in the source list.
    bool ofTheAnimation;
};

// In the order the active form is matched against them.
std::span<const MoWindowDescription> MoWindowDescriptions();
const MoWindowDescription* MoFindWindowDescription(MoWindowId id);
// Whether the window of this key bindings' target keeps its own undo
// history.
bool MoKeyTargetHasOwnUndo(const UnicodeString& keyTarget);
// The key bindings' target of a window; empty for a window without one.
UnicodeString MoWindowKeyTarget(MoWindowId id);

// In the order the main window registers them.
std::span<const MoPaneDescription> MoPaneDescriptions();
std::vector<const MoPaneDescription*> MoPanesInLayoutOrder();
// Null for a window that is no pane, or a name no pane has.
const MoPaneDescription* MoFindPaneDescription(MoWindowId id);
const MoPaneDescription* MoFindPaneDescription(const UnicodeString& name);
// Empty for a window that is no pane.
UnicodeString MoPaneName(MoWindowId id);
