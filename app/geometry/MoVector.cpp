/*
 * Gives the float vectors their text forms, saving and loading, and the two-dimensional length and
 * angle helpers. The virtual save and load forward to saveToArchive and loadFromArchive, which
 * hand the components to shared text helpers in the same order both ways, x first, so values
 * return to the fields they came from.
 */
#include "app/geometry/MoVector.h"

#include "app/serialization/MoValueTextForms.h"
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
    // The squares are summed in double, so components around 1e30 do not overflow before the root.
    // The length is complete before dst is written, which is what lets dst be src. (3, 4) has
    // length 5 and gives (0.6, 0.8).
    const float length = static_cast<float>(std::sqrt(double(src.x) * src.x + double(src.y) * src.y));
    if (length != 0.0f) {
        const float inv = 1.0f / length;
        dst.x = src.x * inv;
        dst.y = src.y * inv;
    } else {
        dst.x = dst.y = 0.0f;
    }
}

float MoVector2::angleBetween(const MoVector2& a, const MoVector2& b) {
    // Rounding can take the dot product of two unit vectors just past 1, where acos returns NaN.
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
    // acos cannot tell the two sides apart; the sign of the cross product does. From (1, 0) to (0,
    // -1) the angle is pi/2 and the cross product -1, which gives 3pi/2.
    return a.x * b.y - a.y * b.x < 0.0f ? 6.2831855f - angle : angle;
}

// The one-line text forms in the element the owner entered.

bool MoVector2::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return saveToArchive(archive, version);
}
bool MoVector2::load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }
bool MoVector2::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    return MoSaveFloatsText(archive, {x, y});
}
bool MoVector2::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    MoLoadFloatsText(archive, {&x, &y});
    return true;
}

bool MoVector3::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return saveToArchive(archive, version);
}
bool MoVector3::load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }
bool MoVector3::saveToArchive(MoXmlOutputArchive& archive, unsigned int) const {
    return MoSaveFloatsText(archive, {x, y, z});
}
bool MoVector3::loadFromArchive(MoXmlInputArchive& archive, unsigned int) {
    MoLoadFloatsText(archive, {&x, &y, &z});
    return true;
}
