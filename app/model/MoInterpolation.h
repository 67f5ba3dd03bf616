#pragma once
// The interpolation types and the float core through which every key value
// moves from one key to the next.

#include "app/foundation/MoEnums.h"

class MoCurve;

// Hermite and bezier keys use and store their curve handles.
bool isCurveInterpolation(MoInterpolationType type);

// The types other than linear, as interpolate below.
float interpolateCurved(MoInterpolationType type, float ratio, float from, float to, const MoCurve* curve);

// A, B: the values at the key and at the next key; ratio 0 at the key and 1
// at the next (not clamped). Bezier reads the key times from the curve. A
// type outside the table is reported and gives A. Linear, the most common,
// is inline: every keyed number of every part goes through here each frame.
inline float interpolate(MoInterpolationType type, float ratio, float from, float to, const MoCurve* curve) {
    if (type == MoInterpolationType::linear) return from + (to - from) * ratio;
    return interpolateCurved(type, ratio, from, to, curve);
}

// Truncation toward zero that stays defined for NaN (0) and for values
// beyond the int range (clamped).
int MoTruncToInt(float value);

class MoIntPoint;
class MoVector2;
template <typename T>
class MoRgba;
template <typename T>
class MoRectOf;

// Each number through the core; integer results truncated toward zero, and
// colour components then clamped to 0..255.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoIntPoint& from,
                 const MoIntPoint& to, MoIntPoint* out);
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoVector2& from,
                 const MoVector2& to, MoVector2* out);
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoRgba<unsigned char>& from,
                 const MoRgba<unsigned char>& to, MoRgba<unsigned char>* out);
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoRectOf<int>& from,
                 const MoRectOf<int>& to, MoRectOf<int>* out);
