#pragma once
// ETC1, ETC2 and EAC block decoding. A block covers 4x4 pixels; the output
// is 16 RGBA pixels in raster order (row by row, 4 bytes each).

#include <cstdint>

namespace texkit::etc {

// One 8-byte colour block. ETC1 blocks are ETC2 blocks that never use the
// T, H or planar modes. With punchThrough the differential bit is the
// opaque bit instead (ETC2 RGB with one-bit alpha). Alpha is set to 255,
// or to 0 for punch-through transparent pixels.
void decodeColourBlock(const uint8_t* block, uint8_t* rgba, bool punchThrough);

// One 8-byte EAC block of the ETC2 RGBA format: writes the alpha byte of
// each of the 16 pixels.
void decodeAlphaBlock(const uint8_t* block, uint8_t* rgba);

}  // namespace texkit::etc
