#pragma once
// The ETC1 block encoder: one 4x4 block of pixels (row-major) to the 8 bytes
// of an ETC1 block, with a process-wide cache of blocks already encoded. A
// block's code depends only on its pixels (alpha ignored) and the level, so
// blocks may be encoded from several threads at once once the encoder is
// open; the level is set before such a run starts.

#include <cstdint>

namespace qdipvr {

// One pixel in memory order blue, green, red, alpha.
struct ETC_RGBA4 {
    uint8_t b, g, r, a;
};

void etclib2_open();
void etclib2_close();
// Level for encodes that start afterwards, clamped to 0..15 (10 at load).
void etclib2_set_option(int level);
void etclib2_encode(const ETC_RGBA4* block, uint8_t* out);
// Decodes 8 code bytes to 16 pixels (alpha 255) and caches the pair as an
// exact fit, so that encoding the pixels gives the code back.
void etclib2_decode(const uint8_t* code, ETC_RGBA4* block);
void etclib2_lock();
void etclib2_unlock();

}  // namespace qdipvr
