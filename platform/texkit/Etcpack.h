#pragma once
// The ETC2 block codec: colour blocks (individual, differential, T, H and
// planar modes; with one-bit punch-through alpha) and EAC alpha blocks.
//
// Images are given as width x height arrays, 3 bytes per pixel (R, G, B)
// plus a 1-byte alpha array; the block at (startx, starty) is 4 x 4 pixels
// inside them. A colour code is a 64-bit word split into two 32-bit halves
// (compressed1 the high half); an alpha code is 8 bytes.
//
// Encoding keeps no state between blocks except the tables that
// setupAlphaTableAndValtab builds before a run and the caller releases
// after it: blocks may be encoded on several threads at once. The kit ends
// only through etc_exit (which throws), allocates only through etc_malloc
// and etc_free (per-thread lists), and draws random numbers only through
// etc_rand with a state held by the caller.

#include <cstddef>
#include <cstdint>

namespace etcpack {

// ETC2 variant of the colour blocks encoded or decoded on this thread.
enum : int { kFormatRGB = 1, kFormatRGBA = 3, kFormatRGBA1 = 4 };
extern thread_local int g_format;
extern thread_local int g_formatSigned;  // always 0: no signed EAC here

// Decoded alpha values clamp(base + modifier * multiplier), indexed
// [table][multiplier][index][base]; built by setupAlphaTableAndValtab.
inline constexpr size_t kValtabSize = 16 * 16 * 8 * 256;
extern int* g_valtab;
void setupAlphaTableAndValtab();

// Throws a const char* (an empty string) instead of ending the process.
[[noreturn]] void etc_exit(int code);
// Zero-filled memory recorded on the calling thread's list; null when the
// allocation fails, with nothing recorded.
void* etc_malloc(size_t size);
// Removes the pointer from the calling thread's list and frees it.
void etc_free(void* block);
// Frees everything still on the calling thread's list.
void etc_free_thread_allocations();
// Live allocations on the calling thread's list.
size_t etc_thread_allocation_count();
// For tests: every later etc_malloc on any thread fails.
void etc_fail_allocations_for_testing(bool fail);

void etc_srand(uint32_t* state, uint32_t seed);
int etc_rand(uint32_t* state);

// Colour encoders, fastest first. The perceptual ones weigh green most and
// blue least; the exhaustive ones widen every search, try random restarts,
// and are never worse than compressBlockETC2Fast by etc2ColourError.
// Punch-through (g_format kFormatRGBA1) is encoded by the Fast encoder: its
// pixels with alpha below 128 decode transparent.
void compressBlockETC2Fast(const uint8_t* img, const uint8_t* alphaimg, uint8_t* imgdec, int width, int height,
                           int startx, int starty, unsigned int& compressed1, unsigned int& compressed2);
void compressBlockETC2FastPerceptual(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx,
                                     int starty, unsigned int& compressed1, unsigned int& compressed2);
void compressBlockETC2Exhaustive(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx,
                                 int starty, unsigned int& compressed1, unsigned int& compressed2);
void compressBlockETC2ExhaustivePerceptual(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx,
                                           int starty, unsigned int& compressed1, unsigned int& compressed2);

// EAC alpha encoders: the block's alpha values from data (1 byte a pixel).
void compressBlockAlphaFast(const uint8_t* data, int ix, int iy, int width, int height, uint8_t* returnData);
void compressBlockAlphaSlow(const uint8_t* data, int ix, int iy, int width, int height, uint8_t* returnData);

// Decoders (the kit's ETC decoder): the colour block into img (3 bytes a
// pixel) and, when alphaimg is given, its alpha (255, or 0 for transparent
// punch-through pixels, by g_format); the alpha block into img (1 byte a
// pixel).
void decompressBlockETC2(unsigned int block_part1, unsigned int block_part2, uint8_t* img, uint8_t* alphaimg,
                         int width, int height, int startx, int starty);
void decompressBlockAlpha(const uint8_t* data, uint8_t* img, int width, int height, int ix, int iy);

// Error of a decoded colour block against its source (both 16 pixels of
// R, G, B): the sum of 2 dY^2 + dCb^2 + dCr^2.
double etc2ColourError(const uint8_t* rgb, const uint8_t* decoded);

}  // namespace etcpack
