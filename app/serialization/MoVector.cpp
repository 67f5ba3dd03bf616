/*
 * Provides the text forms of the vectors and the length, distance and angle calculations for two
 * dimensions.
 */
#include "app/serialization/MoVector.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

const MoVector2 VEC2ONE(1.0f, 1.0f);
const MoVector2 VEC2ZERO(0.0f, 0.0f);

UnicodeString MoVector2::ToString() const {
    return u"x: " + FloatToStr(x) + u" y: " + FloatToStr(y) + u" ";
}

UnicodeString MoVector3::ToString() const {
    return u"x: " + FloatToStr(x) + u" y: " + FloatToStr(y) + u" z: " + FloatToStr(z) + u" ";
}

void MoVector2::normalize(const MoVector2& src, MoVector2& dst) {
    // Squared in double, since the square of a float such as 1e30 would overflow in single
    // precision.
    const float length = static_cast<float>(std::sqrt(double(src.x) * src.x + double(src.y) * src.y));
    if (length != 0.0f) {
        const float inv = 1.0f / length;
        dst.x = src.x * inv;
        dst.y = src.y * inv;
    } else {
        dst.x = dst.y = 0.0f;
    }
}

// The dot product is the cosine only for vectors of unit length, so callers normalize first. The
// clamp stops rounding just past 1 from making acos return NaN.
float MoVector2::angleBetween(const MoVector2& a, const MoVector2& b) {
    const float dot = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
    return std::acos(dot);
}

float MoVector2::distanceSquared(const MoVector2& a, const MoVector2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float MoVector2::distance(const MoVector2& a, const MoVector2& b) {
    return std::sqrt(distanceSquared(a, b));
}

float MoVector2::fullAngleBetween(const MoVector2& a, const MoVector2& b) {
    const float angle = angleBetween(a, b);
    // A negative cross product means b lies clockwise of a: (1,0) to (0,-1) gives 2π - π/2, about
    // 4.712.
    return a.x * b.y - a.y * b.x < 0.0f ? 6.2831855f - angle : angle;
}
