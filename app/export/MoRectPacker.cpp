/*
 * Places padded rectangles on a sheet in two ways. MinMaxFill only stores sizes in SetRect and
 * assigns the positions in one pass of Calc, while BLF settles each position inside SetRect and
 * inherits an empty Calc. Both work in coordinates without the border, which is added when a
 * position is read, and both return early on an index out of range.
 */
#include "app/export/MoRectPacker.h"

#include <limits>

namespace {

// The start of the best position found so far.
const double kFarAway = static_cast<double>(std::numeric_limits<float>::max());

bool validIndex(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

// ---- MinMaxFill ----

void MinMaxFill::Init(int width, int height, int count) {
    // The border is taken off both sides: a sheet 1024 wide with a border of 2 leaves 1020.
    usableWidth = width - 2 * borderPadding;
    usableHeight = height - 2 * borderPadding;
    rectCount = count > 0 ? count : 0;
    rects.assign(static_cast<std::size_t>(rectCount), MoPackRect());
    order.clear();
}

void MinMaxFill::SetRect(int index, int width, int height) {
    if (!validIndex(index, rects.size()))
        return;
    MoPackRect& rect = rects[static_cast<std::size_t>(index)];
    rect.width = static_cast<int>(width + shapePadding);
    rect.height = static_cast<int>(height + shapePadding);
    // Calc walks this list, so a rectangle that was never given takes no room in a row.
    order.push_back(index);
}

void MinMaxFill::Calc() {
    int x = 0, y = 0, rowHeight = 0;
    for (int index : order) {
        MoPackRect& rect = rects[static_cast<std::size_t>(index)];
        // With a usable width of 100, widths 60 and 40 share a row because 100 is not more than
        // 100, and a following 30 starts the next one. A rectangle wider than the sheet still goes
        // at x 0 of a row.
        if (static_cast<double>(x + rect.width) > usableWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // Done after the wrap, so that the first rectangle of a new row counts towards that row's
        // height and not the previous one's.
        if (rect.height > rowHeight)
            rowHeight = rect.height;
        rect.x = x;
        rect.y = y;
        x += rect.width;
    }
}

void MinMaxFill::GetRectPosisiton(int index, int& x, int& y) {
    // The index counts SetRect calls and order turns it into a rectangle; the two agree when the
    // indices are given as 0, 1, 2 and so on.
    if (!validIndex(index, order.size()))
        return;
    const MoPackRect& rect = rects[static_cast<std::size_t>(order[static_cast<std::size_t>(index)])];
    x = static_cast<int>(rect.x + borderPadding);
    y = static_cast<int>(rect.y + borderPadding);
}

// ---- BLF ----

void BLF::Init(int width, int height, int count) {
    usableWidth = width - 2 * borderPadding;
    usableHeight = height - 2 * borderPadding;
    rectCount = count > 0 ? count : 0;
    const std::size_t n = static_cast<std::size_t>(rectCount);
    widths.assign(n, 0.0);
    heights.assign(n, 0.0);
    posX.assign(n, -1.0);
    posY.assign(n, -1.0);
    pointX.clear();
    pointY.clear();
    pointMinWidth.clear();
    pointMinHeight.clear();
    pointCount = 0;
    // The first rectangle needs a point to go to: the origin, open to sizes above EPS.
    addPoint(0, 0, 0, 0);
}

void BLF::SetRect(int index, int width, int height) {
    if (!validIndex(index, widths.size()))
        return;
    widths[static_cast<std::size_t>(index)] = width + shapePadding;
    heights[static_cast<std::size_t>(index)] = height + shapePadding;
    // The placement tests against all lower indices, so those must have been set before this one.
    placeRect(index);
}

void BLF::GetRectPosisiton(int index, int& x, int& y) {
    if (!validIndex(index, posX.size()))
        return;
    x = static_cast<int>(posX[static_cast<std::size_t>(index)] + borderPadding);
    y = static_cast<int>(posY[static_cast<std::size_t>(index)] + borderPadding);
}

bool BLF::isPlaced(int index) const {
    return validIndex(index, posX.size()) && posX[static_cast<std::size_t>(index)] >= 0 &&
           posY[static_cast<std::size_t>(index)] >= 0;
}

void BLF::addPoint(double x, double y, double minWidth, double minHeight) {
    // A count written back by a trial placement leaves stale entries behind
    // it: they are overwritten, never read.
    const std::size_t k = static_cast<std::size_t>(pointCount < 0 ? 0 : pointCount);
    if (pointX.size() <= k) {
        pointX.resize(k + 1);
        pointY.resize(k + 1);
        pointMinWidth.resize(k + 1);
        pointMinHeight.resize(k + 1);
    }
    pointX[k] = x;
    pointY[k] = y;
    pointMinWidth[k] = minWidth;
    pointMinHeight[k] = minHeight;
    pointCount = static_cast<int>(k) + 1;
}

// Picks the best admitted point for rectangle a, then appends the points that its edges create for
// later rectangles. The cost grows with points times rectangles, which is why cheap tests come
// before the overlap loop.
void BLF::placeRect(int a) {
    const std::size_t ia = static_cast<std::size_t>(a);
    const double wa = widths[ia], ha = heights[ia];
    double bestX = kFarAway, bestY = kFarAway;
    const std::size_t points = static_cast<std::size_t>(pointCount < 0 ? 0 : pointCount);
    for (std::size_t k = 0; k < points; ++k) {
        const double px = pointX[k], py = pointY[k];
        if (!(pointMinWidth[k] + EPS < wa && pointMinHeight[k] + EPS < ha))
            continue;
        if (!(px >= 0 && px + wa <= usableWidth && py >= 0))
            continue;
        // A point that could not win is not worth the overlap test; the
        // choice is the same.
        if (!(py < bestY || (py < bestY + EPS && px < bestX)))
            continue;
        bool overlaps = false;
        for (std::size_t j = 0; j < ia && !overlaps; ++j) {
            const double xj = posX[j], yj = posY[j];
            // Edges that only touch do not overlap: beside a rectangle from 0 to 10, a point at x
            // 10 fails 10 < 10 - 0.001 and stays free.
            overlaps = px < xj + widths[j] - EPS && xj + EPS < px + wa && yj + EPS < py + ha &&
                       py < yj + heights[j] - EPS;
        }
        if (overlaps)
            continue;
        bestX = px;
        bestY = py;
    }
    // When no point was admitted the slots keep what they held, the preset -1.0 after Init, which
    // is how isPlaced and a trial placement notice it.
    if (bestX < kFarAway && bestY < kFarAway) {
        posX[ia] = bestX;
        posY[ia] = bestY;
    }

    const double xa = posX[ia], ya = posY[ia], ra = xa + wa, ba = ya + ha;
    // The top of the sheet just right of a. A rectangle no taller than ya would pass above a and
    // need not start at its right edge, hence the minimum height.
    addPoint(ra, 0, 0, ya);
    addPoint(0, ba, xa, 0);
    // Pairs the right edge of one rectangle with the bottom edge of the other. The minimums are
    // the gaps between the two, since a rectangle that fits into a gap is not held by both edges.
    for (std::size_t j = 0; j < ia; ++j) {
        const double xj = posX[j], yj = posY[j], rj = xj + widths[j], bj = yj + heights[j];
        if (xj + EPS > ra && bj + EPS < ba)
            addPoint(ra, bj, xj - ra, bj < ya ? ya - bj : 0);
        // With j at (0, 0) sized 10 x 20 and a at (10, 0) sized 5 x 8, this adds (10, 8), directly
        // below a and against j, with both minimums 0.
        if (xa + EPS > rj && ba + EPS < bj)
            addPoint(rj, ba, xa - rj, ba < yj ? yj - ba : 0);
        if (yj + EPS > ba && rj + EPS < ra)
            addPoint(rj, ba, rj < xa ? xa - rj : 0, yj - ba);
        if (ya + EPS > bj && ra + EPS < rj)
            addPoint(ra, bj, ra < xj ? xj - ra : 0, ya - bj);
    }
}
