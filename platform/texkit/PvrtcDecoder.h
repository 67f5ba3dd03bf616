#pragma once
// PVRTC 4 bpp and 2 bpp decoding. A level is a grid of 64-bit blocks (4x4
// pixels at 4 bpp, 8x4 at 2 bpp) of at least 2x2 blocks, stored in twiddled
// order. Each block holds two colours and a modulation value per pixel; the
// colours are spread bilinearly between the centres of neighbouring blocks,
// wrapping around the level's edges.

#include <cstddef>
#include <cstdint>

namespace texkit::pvrtc {

// Position of block (bx, by) in a grid of blocksX x blocksY: the bits of by
// and bx interleaved (by's bit lowest) while both have bits left, then the
// remaining high bits of the longer side.
uint64_t twiddleIndex(uint32_t bx, uint32_t by, uint32_t blocksX, uint32_t blocksY);

// Decodes one level of width x height pixels from size bytes into RGBA.
// Throws texkit::Error when the data is too short for the level or the
// grid cannot be twiddled (sides that are no power of two).
void decode(const uint8_t* data, size_t size, uint32_t width, uint32_t height, bool twoBpp,
            uint8_t* rgba);

}  // namespace texkit::pvrtc
