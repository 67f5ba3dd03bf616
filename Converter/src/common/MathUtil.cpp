/*
 * Converts angles and narrows floats to integers with defined results for extreme input.
 */
#include "Converter/src/common/MathUtil.h"

#include <cmath>

namespace mathutil {

namespace {
const float kPi = 3.14159274f;
const float kHalfTurn = 180.0f;
} // namespace

float degreeToRadian(float degree)
{
    const float product = degree * kPi;
    return product / kHalfTurn;
}

float radianToDegree(float radian)
{
    const float product = radian * kHalfTurn;
    return product / kPi;
}

int32_t truncateToInt(float value)
{
    // NaN fails both range comparisons below, and casting it would be undefined.
    if (std::isnan(value))
        return 0;
    // The float 2147483648 is 2^31, one above INT32_MAX.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace mathutil
