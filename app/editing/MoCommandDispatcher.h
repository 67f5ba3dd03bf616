#pragma once
// The dispatcher of named commands from menus, tool bars and key bindings.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

class MoCommandDispatcher {
public:
    // Tick (MoGetTickCount) at which the last command finished; 0 before
    // the first. The automatic backup waits for the editor to be idle.
    static std::uint32_t lastProcessedTime;

    // The name of the pane or editor window that has the focus, for the key
    // bindings and the usage statistics; empty when none has. While the
    // main window holds no panes it is "MainWindow" when active.
    static UnicodeString GetActiveTarget();
};
