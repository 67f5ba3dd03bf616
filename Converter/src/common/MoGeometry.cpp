/*
 * Implements the rectangle and colour arithmetic of the motion model; comparisons cover all four
 * edges.
 */
#include "Converter/src/common/MoGeometry.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace mo {

MoRect::MoRect(int32_t l, int32_t t, int32_t r, int32_t b, bool normalizeIt)
    : left(l), top(t), right(r), bottom(b)
{
    if (normalizeIt)
        normalize();
}

void MoRect::normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

MoRect MoRect::intersect(const MoRect& a, const MoRect& b)
{
    // Spans 0 to 10 and 10 to 20 meet at 10 and give width 0. The test expects normalized inputs.
    if (a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top)
        return MoRect(std::max(a.left, b.left), std::max(a.top, b.top),
                      std::min(a.right, b.right), std::min(a.bottom, b.bottom), true);
    // Disjoint inputs give the all-zero rect.
    return MoRect();
}

bool operator<(const MoRect& a, const MoRect& b)
{
    // Lexicographic by left, top, right, bottom: a strict order that suits sorted containers.
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
}

bool operator==(const MoRect& a, const MoRect& b)
{
    return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}

uint8_t MoColor::clip(int32_t v)
{
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<uint8_t>(v);
}

uint8_t MoColor::clip(float f)
{
    // 127.5 becomes 128. The range checks come before the cast, which is undefined for values an
    // int32_t cannot hold.
    const float rounded = f + 0.5f;
    if (!(rounded > 0.0f)) // NaN too
        return 0;
    if (rounded >= 255.0f)
        return 255;
    return clip(static_cast<int32_t>(rounded));
}

} // namespace mo
