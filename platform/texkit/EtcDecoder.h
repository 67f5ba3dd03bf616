#pragma once
// ETC1, ETC2 and EAC block decoding. A block covers 4x4 pixels; the output
// is 16 RGBA pixels in raster order (row by row, 4 bytes each).

#include <cstdint>

namespace texkit::etc {

// Intensity modifiers of the two-half modes (small, large), the T/H
// distances, and the EAC alpha modifiers of the 16 tables.
inline constexpr int kIntensity[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                         {18, 60}, {24, 80}, {33, 106}, {47, 183}};

inline constexpr int kDistance[8] = {3, 6, 11, 16, 23, 32, 41, 64};

inline constexpr int kAlphaModifier[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// One 8-byte colour block. ETC1 blocks are ETC2 blocks that never use the
// T, H or planar modes. With punchThrough the differential bit is the
// opaque bit instead (ETC2 RGB with one-bit alpha). Alpha is set to 255,
// or to 0 for punch-through transparent pixels.
void decodeColourBlock(const uint8_t* block, uint8_t* rgba, bool punchThrough);

// One 8-byte EAC block of the ETC2 RGBA format: writes the alpha byte of
// each of the 16 pixels.
void decodeAlphaBlock(const uint8_t* block, uint8_t* rgba);

}  // namespace texkit::etc
