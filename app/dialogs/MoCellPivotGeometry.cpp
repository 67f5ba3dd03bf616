/*
 * Converts a cell's pivot between its stored form, a fraction of the size measured from the centre
 * with y upwards, and pixels counted from the top left with y downwards. It also computes the zoom
 * steps and the on-screen positions for showing the pivot. The functions keep no state.
 */
#include "app/dialogs/MoCellPivotGeometry.h"

#include "app/model/MoAttributeTraits.h"

#include <algorithm>
#include <cmath>

namespace {

int roundAway(double v) { return static_cast<int>(std::lround(v)); }

float clampKind(float v, MoAttributeKind kind) {
    const MoAttributeTraits& traits = MoAttributeTraitsTable::get(kind);
    return std::clamp(v, traits.minValue, traits.maxValue);
}

}  // namespace

MoPivotPixels MoPivotToPixels(const MoVector2& pivot, int width, int height) {
    // On a 100 by 50 cell the pivot (0, 0) gives (50, 25), and (0.5, 0.5) gives (100, 0), the top
    // right corner.
    return {roundAway((pivot.x + 0.5) * width), height - roundAway((pivot.y + 0.5) * height)};
}

MoVector2 MoClampPivot(const MoVector2& pivot) {
    return MoVector2(clampKind(pivot.x, MoAttributeKind::PVTX), clampKind(pivot.y, MoAttributeKind::PVTY));
}

bool MoPivotFromPixelFields(int x, int y, const MoVector2& cellPivot, int width, int height, MoVector2& out) {
    if (width <= 0 || height <= 0) return false;
    const int up = height - y;
    // Fields that still show the rounded pivot change nothing, which keeps its finer value: at
    // width 100 a pivot x of 0.123 shows as 62, and reading 62 back would make it 0.12.
    if (x == roundAway((cellPivot.x + 0.5) * width) && up == roundAway((cellPivot.y + 0.5) * height)) return false;
    const MoVector2 pivot(static_cast<float>(static_cast<double>(x) / width - 0.5),
                          static_cast<float>(static_cast<double>(up) / height - 0.5));
    if (pivot.x == cellPivot.x && pivot.y == cellPivot.y) return false;
    out = MoClampPivot(pivot);
    return true;
}

MoVector2 MoSnapPivotToPixel(float dx, float dy, float shownWidth, float shownHeight, int width, int height) {
    if (shownWidth <= 0 || shownHeight <= 0 || width <= 0 || height <= 0) return MoVector2();
    const double x = dx / shownWidth, y = -dy / shownHeight;
    // The half size and the offset are rounded separately, so an odd size has no exact centre:
    // width 5 with dx 0 gives pixel 3 and a pivot of 0.1.
    const int px = roundAway(width * 0.5) + roundAway(width * x);
    const int py = roundAway(height * 0.5) + roundAway(height * y);
    return MoVector2(static_cast<float>(static_cast<double>(px) / width - 0.5),
                     static_cast<float>(static_cast<double>(py) / height - 0.5));
}

int MoStepPivotZoom(int zoom, int wheelDelta) {
    if (wheelDelta > 0) return std::min(zoom + kPivotZoomStep, kPivotZoomMax);
    // A delta of 0 also steps down.
    return std::max(zoom - kPivotZoomStep, kPivotZoomMin);
}

TPointF MoZoomAboutCentre(TPointF offset, int width, int height, int oldZoom, int newZoom) {
    // Zoom is in percent. With width 200 and offset 10, going from 100 to 200 keeps the centre at
    // 110 and moves the offset to -90.
    const float cx = offset.X + width * oldZoom * 0.01f / 2, cy = offset.Y + height * oldZoom * 0.01f / 2;
    return TPointF(cx - width * newZoom * 0.01f / 2, cy - height * newZoom * 0.01f / 2);
}

TPointF MoPivotLinePosition(const TRectF& image, const MoVector2& pivot) {
    const float w = image.Width(), h = image.Height();
    // The y term is subtracted because the pivot points up while screen y grows downwards.
    return TPointF(static_cast<float>(roundAway(w * 0.5 + image.Left + w * pivot.x)),
                   static_cast<float>(roundAway(h * 0.5 + image.Top - h * pivot.y)));
}
