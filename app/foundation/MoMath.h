#pragma once
// Small numeric helpers of the player.

#include <cmath>
#include <cstdint>
#include <limits>

// Degrees to radians in single precision, as every angle of a part or an
// effect is turned.
inline constexpr float kDegToRad = 0.017453292f;

namespace ln {
namespace Math {

// Nearest integer, halves away from zero. The bias is added in extended
// precision so that 0.49999999999999994 stays 0. NaN gives 0; results
// beyond the int32 range are clamped to its ends.
inline std::int32_t DoubleToInt(double value) {
    if (std::isnan(value)) return 0;
    const long double bias = value >= 0.0 ? 0.5L : -0.5L;
    const long double rounded = std::trunc(static_cast<long double>(value) + bias);
    if (rounded >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

} // namespace Math
} // namespace ln
