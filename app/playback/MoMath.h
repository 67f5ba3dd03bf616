#pragma once
// Small numeric helpers of the player.

#include <cmath>
#include <cstdint>

namespace ln {
namespace Math {

// Nearest integer, halves away from zero.
inline std::int32_t DoubleToInt(double value) { return static_cast<std::int32_t>(std::lround(value)); }

} // namespace Math
} // namespace ln
