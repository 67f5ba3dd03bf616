/*
 * Converts float colours from 8-bit components and to and from packed ARGB.
 */
#include "app/model/MoRgba.h"

#include <cmath>

namespace {

// The mask lets callers pass a shifted word uncut: 0x80FF still yields 255, hence 1.0.
float fromByte(std::uint32_t byte) {
    constexpr long double kInv255 = 1.0L / 255.0L;
    return static_cast<float>((byte & 0xFF) * kInv255);
}

// 0.5 gives 127.5, cut to 127; 1.5 gives 382, whose low byte is 126. NaN and infinity become 0,
// and fmod keeps huge products within int64 range.
std::uint32_t lowByte(float component) {
    const double scaled = std::trunc(static_cast<double>(component) * 255.0);
    // Out-of-range products keep their low 8 bits, as an int32 conversion would.
    const auto whole = std::isfinite(scaled) ? static_cast<std::int64_t>(std::fmod(scaled, 4294967296.0)) : 0;
    return static_cast<std::uint32_t>(whole) & 0xFF;
}

} // namespace

MoRgba<float>::MoRgba(const MoRgba<unsigned char>& c)
    : r(fromByte(c.r)), g(fromByte(c.g)), b(fromByte(c.b)), a(fromByte(c.a)) {}

void MoRgba<float>::fromARGB(std::uint32_t value) {
    a = fromByte(value >> 24);
    r = fromByte(value >> 16);
    g = fromByte(value >> 8);
    b = fromByte(value);
}

std::uint32_t MoRgba<float>::toARGB() const {
    return lowByte(a) << 24 | lowByte(r) << 16 | lowByte(g) << 8 | lowByte(b);
}
