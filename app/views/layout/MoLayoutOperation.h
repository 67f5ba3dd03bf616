#pragma once
// The drag and key operations of the layout canvas: what a press, a drag or
// an arrow key is doing. The gizmo's handles and the handle hit test answer
// with these values too.

#include <cstdint>

enum MoLayoutOperation : std::int32_t {
    OP_NONE = 0,
    OP_PAN = 1,
    OP_AREA_SELECT = 2,
    OP_IK_DRAG = 3,
    OP_MOVE = 5,
    OP_KEY_MOVE = 6,
    OP_SCALE_HANDLE_HIT = 7,
    OP_KEY_SCALE = 8,
    OP_SCALE = 9,
    OP_CORNER_OFFSET = 10,
    OP_SIZE = 11,
    OP_KEY_ROTATE = 12,
    OP_ROTATE = 13,
    OP_PIVOT = 14,
    OP_MOVE_X = 16,
    OP_MOVE_Y = 17,
    OP_SCALE_X = 18,
    OP_SCALE_Y = 19,
    OP_SCALE_XY = 20,
    OP_BONE_LENGTH = 23,
    OP_BONE_TIP = 24,
    OP_DEFORM_BEGIN = 25,
    OP_DEFORM = 26,
    OP_WEIGHT_PAINT = 27,
};

// Edit modes of the canvas (the panel's three edit tools).
enum LAYOUT_EDITMODE : std::int32_t {
    EDITMODE_NONE = 0,
    EDITMODE_GIZMO = 2,
    EDITMODE_SCALE_GIZMO = 4,
    EDITMODE_VERTEX = 8,
};

// Modifier bits of an input event.
enum LAYOUT_EXKEY : std::uint32_t {
    EXKEY_SHIFT = 1,
    EXKEY_CTRL = 2,   // Command, or Control
    EXKEY_ALT = 4,
};
