/*
 * Computes values between two keys. The typed overloads split a point, vector, colour or rectangle
 * into numbers, send each through the float core and convert the results back. The inline
 * interpolate handles linear itself and passes other types to interpolateCurved, so the linear
 * case there can call back without looping.
 */
#include "app/model/MoInterpolation.h"

#include "app/foundation/MoAssert.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoCurve.h"
#include "app/model/MoIntPoint.h"
#include "app/model/MoRect.h"
#include "app/model/MoRgba.h"

#include <algorithm>

#include <climits>
#include <cmath>

bool isCurveInterpolation(MoInterpolationType type) {
    return type == MoInterpolationType::hermite || type == MoInterpolationType::bezier;
}

namespace {

// The four weights add up to 1; u = 0 gives p0 and u = 1 gives p3.
float cubic(float u, float p0, float p1, float p2, float p3) {
    const float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

// Finds the u at which the time curve reaches the wanted frame, then takes the value curve at that
// u. Handles are offsets from their own keys, so they are added to key times and values first.
float bezier(float t, float a, float b, const MoCurve& c) {
    if (a == b && c.startV == 0.0f && c.endV == 0.0f) return a;
    const float x0 = c.startKeyTime;
    const float x1 = c.startKeyTime + c.startT;
    const float x2 = c.endKeyTime + c.endT;
    const float x3 = c.endKeyTime;
    const float x = c.startKeyTime + (c.endKeyTime - c.startKeyTime) * t;
    float u = 0.5f;
    float step = 0.5f;
    // Halving search with steps 1/4, 1/8, down to 1/512. It needs a time curve that rises from x0
    // to x3, and u ends between 1/512 and 511/512.
    for (int i = 0; i < 8; ++i) {
        step *= 0.5f;
        if (cubic(u, x0, x1, x2, x3) > x) u -= step;
        else u += step;
    }
    return cubic(u, a, a + c.startV, b + c.endV, b);
}

} // namespace

// The curve is read only for hermite and bezier, where it must not be null.
float interpolateCurved(MoInterpolationType type, float ratio, float from, float to, const MoCurve* curve) {
    const float t = ratio;
    switch (type) {
    case MoInterpolationType::none:
        return from;
    case MoInterpolationType::linear:
        return interpolate(type, ratio, from, to, curve);
    case MoInterpolationType::hermite: {
        // The slopes are handle value minus key value, unlike bezier, which adds the handle to the
        // key. From 0 to 10 with startV 8 and endV 10, ratio 0.5 gives 5 + 0.125 * 8 = 6.
        const float t2 = t * t;
        const float t3 = t2 * t;
        return (2.0f * t3 - 3.0f * t2 + 1.0f) * from + (-2.0f * t3 + 3.0f * t2) * to +
               (t3 - 2.0f * t2 + t) * (curve->startV - from) + (t3 - t2) * (curve->endV - to);
    }
    case MoInterpolationType::bezier:
        return bezier(t, from, to, *curve);
    case MoInterpolationType::acceleration:
        // From 0 to 100 at ratio 0.5 this gives 25, and the deceleration below gives 75.
        return from + (to - from) * (t * t);
    case MoInterpolationType::deceleration:
        return from + (to - from) * (1.0f - (1.0f - t) * (1.0f - t));
    default:
        assertFailed(u"invalid ID %s=%d", {u"type", static_cast<int>(type), UnicodeString()});
        return from;
    }
}

int MoTruncToInt(float value) {
    if (std::isnan(value)) return 0;
    // INT_MAX has no exact float, so the test is against 2^31, the first value that no longer
    // fits.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

// Ints beyond 2^24 can be rounded on the way through float.
int interpolatedTruncated(MoInterpolationType type, const MoCurve& curve, float ratio, int from, int to) {
    return MoTruncToInt(interpolate(type, ratio, static_cast<float>(from), static_cast<float>(to), &curve));
}

unsigned char component(MoInterpolationType type, const MoCurve& curve, float ratio, unsigned char from,
                        unsigned char to) {
    // A curve can overshoot its keys: 270 becomes 255 here, where the bare cast would wrap it to
    // 14.
    return static_cast<unsigned char>(std::clamp(interpolatedTruncated(type, curve, ratio, from, to), 0, 255));
}

} // namespace

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoIntPoint& from,
                 const MoIntPoint& to, MoIntPoint* out) {
    out->x = interpolatedTruncated(type, curve, ratio, from.x, to.x);
    out->y = interpolatedTruncated(type, curve, ratio, from.y, to.y);
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoVector2& from,
                 const MoVector2& to, MoVector2* out) {
    out->x = interpolate(type, ratio, from.x, to.x, &curve);
    out->y = interpolate(type, ratio, from.y, to.y, &curve);
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoRgba<unsigned char>& from,
                 const MoRgba<unsigned char>& to, MoRgba<unsigned char>* out) {
    out->r = component(type, curve, ratio, from.r, to.r);
    out->g = component(type, curve, ratio, from.g, to.g);
    out->b = component(type, curve, ratio, from.b, to.b);
    out->a = component(type, curve, ratio, from.a, to.a);
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoRectOf<int>& from,
                 const MoRectOf<int>& to, MoRectOf<int>* out) {
    out->x = interpolatedTruncated(type, curve, ratio, from.x, to.x);
    out->y = interpolatedTruncated(type, curve, ratio, from.y, to.y);
    out->w = interpolatedTruncated(type, curve, ratio, from.w, to.w);
    out->h = interpolatedTruncated(type, curve, ratio, from.h, to.h);
}
