#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoAnime;
class MoPart;
class MoProject;

// A tool window that follows the editing context: the user-data, signal and
// shader editors, the weight-paint window and the preview window.
class MoToolWindowHost {
public:
    virtual ~MoToolWindowHost() = default;

    virtual void onChangeProject(MoProject* project) {}
    virtual void onChangeAnimation(MoAnime* anime) {}
    virtual void onChangePart(MoPart* part) {}
    virtual void onChangeTime(int frame) {}
    // Shows the values of the current keys again after an edit.
    virtual void onUpdate() {}
};

// The operations above, for MoHostOperations.
#define MO_TOOL_WINDOW_HOST_OPERATIONS(X)                                               \
    X(onChangeProject) X(onChangeAnimation) X(onChangePart) X(onChangeTime) X(onUpdate)
MO_HOST_OPERATIONS(MoToolWindowHost, MO_TOOL_WINDOW_HOST_OPERATIONS);
