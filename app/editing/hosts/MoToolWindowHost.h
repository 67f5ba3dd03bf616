#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoAnime;
class MoPart;
class MoProject;

// The operations of MoToolWindowHost, a row each (MoHostOperations.h).
#define MO_TOOL_WINDOW_HOST_OPERATIONS(OP)                                                                            \
    OP(void, onChangeProject, (MoProject* project), {})                                                               \
    OP(void, onChangeAnimation, (MoAnime* anime), {})                                                                 \
    OP(void, onChangePart, (MoPart* part), {})                                                                        \
    OP(void, onChangeTime, (int frame), {})                                                                           \
    /* Shows the values of the current keys again after an edit. */                                                   \
    OP(void, onUpdate, (), {})

// A tool window that follows the editing context: the user-data, signal and
// shader editors, the weight-paint window and the preview window. Which of
// them hears each change, and in which order: app/editing/MoToolWindowListeners.h.
class MoToolWindowHost {
public:
    virtual ~MoToolWindowHost() = default;

    MO_TOOL_WINDOW_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoToolWindowHost, MO_TOOL_WINDOW_HOST_OPERATIONS);
