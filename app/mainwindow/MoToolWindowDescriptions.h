#pragma once
// The main window's tool windows, one row each: the form behind its global,
// how its Show command shows and hides it, the main window's lists it joins,
// its record in a workspace layout and its reset. Whatever reaches the tool
// windows reads these rows: the main window's host operations by window id
// (TMainFormHost.cpp), its registration of the forms (TMainForm.cpp) and its
// layouts' capture, apply and reset (TMainFormLayouts.cpp). A window a
// command aims at also has its row in MoWindowDescriptions().

#include "app/editing/MoWindowId.h"

#include <span>
#include <vector>

class MoWindowLayout;
class MoWindowSettings;
class TCommonCustomForm;

// A window's part in the workspace layouts: its record, filled from the
// window and read back into it by the window's own settings functions. All
// null for a window without a record.
struct MoToolWindowPlacement {
    MoWindowSettings* (*record)(MoWindowLayout& layout);
    void (*capture)(MoWindowLayout& layout);
    void (*apply)(MoWindowLayout& layout);
};

struct MoToolWindowDescription {
    // none: no command aims at it.
    MoWindowId id = MoWindowId::none;
    // The window, null while it does not exist; a null function for a
    // window made anew for each use.
    TCommonCustomForm* (*form)() = nullptr;
    // What its Show command does to show (true) or hide it; null where no
    // Show command toggles it.
    void (*show)(bool show) = nullptr;
    // The main window registers it with the shell (its menus and keys reach
    // it); a window whose making registers it is left out.
    bool registeredByMain = false;
    // Hidden with the main window minimised, shown again with it.
    bool returnsWithMain = false;
    MoToolWindowPlacement placement{};
    // The record's rectangle is clipped to the screens before it is applied.
    bool clipped = false;
    // Its default placement, and hidden where a layout's reset hides it;
    // null for a window without a record.
    void (*reset)() = nullptr;
    // Its place in the order a layout's reset restores the windows.
    int resetPlace = -1;
};

// In the order a workspace layout captures and applies them.
std::span<const MoToolWindowDescription> MoToolWindowDescriptions();
// The windows with a reset, in the reset's order.
std::vector<const MoToolWindowDescription*> MoToolWindowsInResetOrder();
// Null for an id no tool window has.
const MoToolWindowDescription* MoFindToolWindowDescription(MoWindowId id);
