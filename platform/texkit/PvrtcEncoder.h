#pragma once
// PVRTC 4 bpp and 2 bpp encoding of one level. Each block's two colours are
// the ends of its pixels' spread along their main axis; every pixel then
// takes the modulation whose blend of the interpolated colours (as the
// decoder spreads them) is nearest. A level smaller than the format's least
// grid (2 x 2 blocks) is repeated to fill it.

#include <cstddef>
#include <cstdint>

namespace texkit::pvrtc {

// Bytes of one encoded level.
size_t encodedSize(uint32_t width, uint32_t height, bool twoBpp);

// rgba: width x height pixels, 4 bytes each; sides powers of two. Writes
// encodedSize bytes in twiddled block order. Throws texkit::Error for sides
// that are no power of two.
void encode(const uint8_t* rgba, uint32_t width, uint32_t height, bool twoBpp, uint8_t* out);

}  // namespace texkit::pvrtc
