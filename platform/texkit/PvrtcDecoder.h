#pragma once
// PVRTC 4 bpp and 2 bpp decoding. A level is a grid of 64-bit blocks (4x4
// pixels at 4 bpp, 8x4 at 2 bpp) of at least 2x2 blocks, stored in twiddled
// order. Each block holds two colours and a modulation value per pixel; the
// colours are spread bilinearly between the centres of neighbouring blocks,
// wrapping around the level's edges.

#include <cstddef>
#include <cstdint>

namespace texkit::pvrtc {

// A block colour: R, G, B as 5-bit values and alpha as an 8-bit value.
struct Colour {
    int c[4];
};

// Colour A is the low half of the colour word (bit 0 is the mode bit, read
// as 0 here), colour B the high half; bit 15 of each half marks an opaque
// colour (5-5-5 bits, A with 4-bit blue), else a translucent one (3-bit
// alpha, 4-4-4 bits, A with 3-bit blue).
Colour unpackColour(uint32_t half, bool isB);
// The half nearest to an 8-bit R, G, B, alpha colour: opaque when alpha is
// nearer 255 than the largest translucent alpha (238).
uint32_t packColour(const int* rgba8, bool isB);

// Blocks across and down of a level (at least 2 each).
uint32_t blocksAcross(uint32_t width, bool twoBpp);
uint32_t blocksDown(uint32_t height);

// The four block centres a pixel blends (row-major block indices) and their
// weights, which add up to the block's pixel count (16 at 4 bpp, 32 at 2).
struct Footprint {
    uint32_t block[4];
    int weight[4];
};
void footprints(uint32_t blocksX, uint32_t blocksY, uint32_t width, uint32_t height, bool twoBpp, Footprint* out);

// The two base colours of every pixel of a width x height level, spread
// from the block colours (row-major, blocksX x blocksY) as the format
// interpolates them: 8-bit R, G, B, alpha per pixel.
void interpolateColours(const Colour* colourA, const Colour* colourB, uint32_t blocksX, uint32_t blocksY,
                        uint32_t width, uint32_t height, bool twoBpp, int (*outA)[4], int (*outB)[4]);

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
