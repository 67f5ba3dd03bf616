#pragma once
// Packing 8-bit RGBA pixels into an uncompressed format of one 16-bit word
// a pixel: the channels from the top bit down in the format's order, each
// the top bits of its 8-bit value (so RGBA 4444 keeps the high nibbles and
// a 1-bit alpha is set from 128 on). Words are stored little-endian.

#include "platform/texkit/PixelType.h"

#include <cstddef>
#include <cstdint>

namespace texkit {

// True for formats packPixels16 writes: up to four channels named r, g, b,
// a or x of 1..8 bits adding up to 16.
bool isPacked16(PixelType type);

void packPixels16(PixelType type, const uint8_t* rgba, size_t pixels, uint8_t* out);

}  // namespace texkit
