#pragma once
// Moving and sizing a floating pane window by the handles of its frame.

// A window's left, top, width and height in screen points.
struct MoFrameDragBounds {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const MoFrameDragBounds&, const MoFrameDragBounds&) = default;
};

// The bounds after the pointer moved (dx, dy) since a press on the handle
// (1 title bar, 2 to 9 the corners and edges from top-left to bottom-right)
// when the window had `start`; `current` is the window now. A window keeps
// at least 11 points each way, and a left or top edge stops following the
// pointer once its extent would be 10 or less.
MoFrameDragBounds MoFrameDragStep(int handle, const MoFrameDragBounds& current, const MoFrameDragBounds& start, int dx,
                                  int dy);
