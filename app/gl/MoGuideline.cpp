/*
 * Hit-tests and drags one guideline: a left press near the line starts the drag, moves follow the
 * pointer's model coordinate, and the release sets the final place.
 */
#include "app/gl/MoGuideline.h"

#include <cstdlib>

bool MoGuideline::IsInside(std::int32_t x, std::int32_t y) const {
    switch (lineType) {
    // The bound is exclusive: a line at 100 is hit from 93 to 107.
    case LineHorizontal: return std::abs(y - position) < kHitRange;
    case LineVertical: return std::abs(x - position) < kHitRange;
    default: return false;
    }
}

void MoGuideline::moveTo(const MoVector2& model) {
    // The cast drops the fraction towards zero, so 12.9 becomes 12.
    position = static_cast<std::int32_t>(lineType == LineHorizontal ? model.y : model.x);
}

bool MoGuideline::OnMouseDown(bool left, bool, std::int32_t, std::int32_t, const MoVector2& model) {
    if (!IsInside(static_cast<std::int32_t>(model.x), static_cast<std::int32_t>(model.y)) || !left)
        return false;
    moveTo(model);
    status = Dragging;
    return true;
}

bool MoGuideline::OnMouseMove(bool, bool, std::int32_t, std::int32_t, const MoVector2& model) {
    if (status != Dragging)
        return false;
    moveTo(model);
    return true;
}

bool MoGuideline::OnMouseUp(bool, bool, std::int32_t, std::int32_t, const MoVector2& model) {
    if (status == Dragging) {
        moveTo(model);
        status = Idle;
    }
    return true;
}
