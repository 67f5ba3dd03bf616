#pragma once
// The dispatcher of named commands from menus, tool bars and key bindings.

#include <cstdint>

class MoCommandDispatcher {
public:
    // Tick (MoGetTickCount) at which the last command finished; 0 before
    // the first. The automatic backup waits for the editor to be idle.
    static std::uint32_t lastProcessedTime;
};
