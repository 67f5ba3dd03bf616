#pragma once

#include <cstdint>

namespace mathutil {

// Single precision with the float nearest to pi, multiplication first.
float degreeToRadian(float degree);
float radianToDegree(float radian);

// Truncation toward zero, clamped to the 32-bit range; NaN gives 0.
int32_t truncateToInt(float value);

} // namespace mathutil
