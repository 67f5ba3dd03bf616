#pragma once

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
