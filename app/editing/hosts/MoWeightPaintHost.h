/*
 * Keeps the weight-paint window's operations in one table whose rows each carry a return type, a
 * name, a parameter list and a short body. The class body expands the table to declare the
 * operations, and the closing macro hands over the same table again, so a row added here reaches
 * both places.
 */
#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/editing/hosts/MoToolWindowHost.h"

#include <vector>

// The operations of MoWeightPaintHost, a row each (MoHostOperations.h).
#define MO_WEIGHT_PAINT_HOST_OPERATIONS(OP)                                                                           \
    OP(void, onCloseProject, (), {})                                                                                  \
    OP(void, onChangeVertexSelection, (const std::vector<int>& indices), {})                                          \
    OP(bool, canUndo, () const, { return false; })                                                                    \
    OP(bool, canRedo, () const, { return false; })                                                                    \
    /* The window is the application's active form. */                                                                \
    OP(bool, isActiveForm, () const, { return false; })                                                               \
    OP(void, undo, (), {})                                                                                            \
    OP(void, redo, (), {})

// The weight-paint window, with its own edit history.
class MoWeightPaintHost : public MoToolWindowHost {
public:
    MO_WEIGHT_PAINT_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

// The tool window host's table is named ahead of this class's own, as its operations come from the
// base class.
MO_EXTENDED_HOST_OPERATIONS(MoWeightPaintHost, MO_TOOL_WINDOW_HOST_OPERATIONS, MO_WEIGHT_PAINT_HOST_OPERATIONS);
