#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/editing/hosts/MoToolWindowHost.h"

#include <vector>

// The weight-paint window, with its own edit history.
class MoWeightPaintHost : public MoToolWindowHost {
public:
    virtual void onCloseProject() {}
    virtual void onChangeVertexSelection(const std::vector<int>& indices) {}
    virtual bool canUndo() const { return false; }
    virtual bool canRedo() const { return false; }
    // The window is the application's active form.
    virtual bool isActiveForm() const { return false; }
    virtual void undo() {}
    virtual void redo() {}
};

// The operations above, for MoHostOperations.
#define MO_WEIGHT_PAINT_HOST_OPERATIONS(X)                                                               \
    MO_TOOL_WINDOW_HOST_OPERATIONS(X) X(onCloseProject) X(onChangeVertexSelection) X(canUndo) X(canRedo) \
    X(isActiveForm) X(undo) X(redo)
MO_HOST_OPERATIONS(MoWeightPaintHost, MO_WEIGHT_PAINT_HOST_OPERATIONS);
