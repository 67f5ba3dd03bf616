#include "app/model/MoRgba.h"

#include <cmath>

void MoRgba<float>::fromARGB(std::uint32_t value) {
    constexpr long double kInv255 = 1.0L / 255.0L;
    a = static_cast<float>((value >> 24 & 0xFF) * kInv255);
    r = static_cast<float>((value >> 16 & 0xFF) * kInv255);
    g = static_cast<float>((value >> 8 & 0xFF) * kInv255);
    b = static_cast<float>((value & 0xFF) * kInv255);
}

namespace {

std::uint32_t lowByte(float component) {
    const double scaled = std::trunc(static_cast<double>(component) * 255.0);
    // Out-of-range products keep their low 8 bits, as an int32 conversion would.
    const auto whole = std::isfinite(scaled) ? static_cast<std::int64_t>(std::fmod(scaled, 4294967296.0)) : 0;
    return static_cast<std::uint32_t>(whole) & 0xFF;
}

} // namespace

std::uint32_t MoRgba<float>::toARGB() const {
    return lowByte(a) << 24 | lowByte(r) << 16 | lowByte(g) << 8 | lowByte(b);
}
