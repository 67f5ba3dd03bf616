#pragma once
// Which tool windows hear each change of the editing context, and in which
// order. The orders differ from change to change, and a window may read
// another's state as it is told, so each change keeps its own list (the
// order in which the windows are made is none of them). A tool window that
// follows the context holds a slot of MoControllerHosts and stands in the
// list of every change it shows. Its pending edit is another matter: that
// goes in the controller's before-change lists, in the order the windows are
// made (MoController::addBeforeContextChange).

#include <vector>

struct MoControllerHosts;
class MoToolWindowHost;

// What the tool windows are told, each through one operation of
// MoToolWindowHost, at one place among the other views.
enum class MoToolWindowChange {
    project,     // onChangeProject: a project made current, after the curve editor's rebuild
    animation,   // onChangeAnimation: after the curve editor's reset
    part,        // onChangePart: after the layout canvas
    time,        // onChangeTime: the frame broadcast, after the curve editor
    panels,      // onUpdate: an edit's panel refresh, after the attribute panel
    model,       // onUpdate: an edit's model refresh, after the player and the preview rebuild
};

// A slot of MoControllerHosts that holds a tool window.
struct MoToolWindowSlot {
    const char* name;   // as MoHostSlots() names it
    MoToolWindowHost* (*window)(const MoControllerHosts& hosts);   // null while there is none
};

struct MoToolWindowListeners {
    MoToolWindowChange change;
    const char* operation;   // of MoToolWindowHost
    std::vector<MoToolWindowSlot> slots;   // in the order they are told
};

// One list per change, in the order of MoToolWindowChange.
const std::vector<MoToolWindowListeners>& MoToolWindowListenerLists();

// The windows of the change's list that exist, in the order they are told.
std::vector<MoToolWindowHost*> MoToolWindowsHearing(MoToolWindowChange change);
