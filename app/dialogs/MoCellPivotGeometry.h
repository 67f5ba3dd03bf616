#pragma once
// The pivot editor's arithmetic, apart from its window: a cell pivot is
// relative to the cell's centre in units of its size, y upwards; its pixel
// form counts from the top-left corner. Rounding is half away from zero.

#include "app/geometry/MoVector.h"
#include "platform/ui/Types.h"

// Zoom in percent: 100 at each opening, steps of 20 within 20 to 1000.
inline constexpr int kPivotZoomMin = 20;
inline constexpr int kPivotZoomMax = 1000;
inline constexpr int kPivotZoomStep = 20;

struct MoPivotPixels {
    int x = 0;
    int y = 0;
};

// X = round((x + 0.5) × width), Y = height − round((y + 0.5) × height).
MoPivotPixels MoPivotToPixels(const MoVector2& pivot, int width, int height);

// What the pixel fields ask for: X and Y as typed (Y from the top). False,
// with out unchanged, when they name the cell's pivot already; otherwise
// out is the new pivot clamped to the pivot kinds' range (−99 to 99).
bool MoPivotFromPixelFields(int x, int y, const MoVector2& cellPivot, int width, int height, MoVector2& out);

// The pivot of a pointer at (dx, dy) from the image's centre, in units of
// the shown image's size (y downwards on the screen), snapped to the
// cell's pixels.
MoVector2 MoSnapPivotToPixel(float dx, float dy, float shownWidth, float shownHeight, int width, int height);

// One wheel step: up (delta > 0) or down by 20, kept within 20 to 1000.
int MoStepPivotZoom(int zoom, int wheelDelta);

// The image's top-left corner after a zoom change that keeps its centre.
TPointF MoZoomAboutCentre(TPointF offset, int width, int height, int oldZoom, int newZoom);

// Where the cross-hair's lines lie for an image rectangle: the vertical
// line's x and the horizontal line's y, whole points.
TPointF MoPivotLinePosition(const TRectF& image, const MoVector2& pivot);

// The value clamped to the range of the pivot kinds, −99 to 99.
MoVector2 MoClampPivot(const MoVector2& pivot);
