// The codec's hooks (exit, allocation, random numbers), its tables and its
// decoders, which are the kit's ETC decoder under the codec's names.

#include "platform/texkit/EtcDecoder.h"
#include "platform/texkit/Etcpack.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

namespace etcpack {

// Read by decompressBlockETC2 to choose the RGBA1 reading of a block. Being thread_local, a value
// set on one thread does not affect decoding on another.
thread_local int g_format = kFormatRGB;
thread_local int g_formatSigned = 0;
int* g_valtab = nullptr;

namespace {

std::atomic<bool> sg_fail_allocations{false};

// Each thread's live allocations; what a thread leaves behind is freed when
// the thread ends.
struct AllocationList {
    std::vector<void*> blocks;
    ~AllocationList()
    {
        for (void* block : blocks)
            std::free(block);
    }
};

thread_local AllocationList tl_allocations;

}  // namespace

void setupAlphaTableAndValtab()
{
    if (g_valtab)
        return;
    g_valtab = new int[kValtabSize];
    // The base value varies fastest: table 1, multiplier 2, index 3, base 4 lands at ((1 * 16 + 2)
    // * 8 + 3) * 256 + 4 = 37636. Lookups must use the same order.
    for (int table = 0; table < 16; ++table)
        for (int multiplier = 0; multiplier < 16; ++multiplier)
            for (int index = 0; index < 8; ++index)
                for (int base = 0; base < 256; ++base)
                    g_valtab[((table * 16 + multiplier) * 8 + index) * 256 + base] =
                        std::clamp(base + texkit::etc::kAlphaModifier[table][index] * multiplier, 0, 255);
}

void etc_exit(int)
{
    // Throws a const char*, not a std::exception, so a handler must catch that type or use catch
    // (...). Blocks from etc_malloc stay listed through the unwinding until
    // etc_free_thread_allocations or the thread's end.
    throw "";
}

void* etc_malloc(size_t size)
{
    if (sg_fail_allocations)
        return nullptr;
    void* block = std::calloc(1, size);
    if (!block)
        return nullptr;
    // Growing the list can itself throw. The block is then released and null returned, so callers
    // see the same result as when calloc fails.
    try {
        tl_allocations.blocks.push_back(block);
    } catch (...) {
        std::free(block);
        return nullptr;
    }
    return block;
}

void etc_free(void* block)
{
    if (!block)
        return;
    auto& blocks = tl_allocations.blocks;
    const auto it = std::find(blocks.begin(), blocks.end(), block);
    if (it != blocks.end())
        blocks.erase(it);
    std::free(block);
}

void etc_free_thread_allocations()
{
    for (void* block : tl_allocations.blocks)
        std::free(block);
    // Without this the list's destructor would free the same blocks again.
    tl_allocations.blocks.clear();
}

size_t etc_thread_allocation_count() { return tl_allocations.blocks.size(); }

void etc_fail_allocations_for_testing(bool fail) { sg_fail_allocations = fail; }

void etc_srand(uint32_t* state, uint32_t seed) { *state = seed; }

// The state wraps modulo 2^32 and bits 16 to 30 are returned, giving 0 to 32767. State 1 becomes
// 2745024 and yields 41.
int etc_rand(uint32_t* state)
{
    *state = *state * 214013u + 2531011u;
    return int((*state >> 16) & 0x7FFF);
}

void decompressBlockETC2(unsigned int block_part1, unsigned int block_part2, uint8_t* img, uint8_t* alphaimg,
                         int width, int height, int startx, int starty)
{
    uint8_t code[8], rgba[64];
    for (int i = 0; i < 4; ++i) {
        // Each word is split from its top byte down: 0x11223344 becomes 11, 22, 33, 44.
        code[i] = uint8_t(block_part1 >> (24 - 8 * i));
        code[4 + i] = uint8_t(block_part2 >> (24 - 8 * i));
    }
    texkit::etc::decodeColourBlock(code, rgba, g_format == kFormatRGBA1);
    // Blocks crossing the right or bottom edge are clipped: with startx 4 and width 6, only
    // columns 4 and 5 are written.
    for (int y = 0; y < 4 && starty + y < height; ++y)
        for (int x = 0; x < 4 && startx + x < width; ++x) {
            const size_t at = size_t(starty + y) * size_t(width) + size_t(startx + x);
            for (int c = 0; c < 3; ++c)
                img[at * 3 + size_t(c)] = rgba[(y * 4 + x) * 4 + c];
            if (alphaimg)
                alphaimg[at] = rgba[(y * 4 + x) * 4 + 3];
        }
}

void decompressBlockAlpha(const uint8_t* data, uint8_t* img, int width, int height, int ix, int iy)
{
    uint8_t rgba[64];
    texkit::etc::decodeAlphaBlock(data, rgba);
    // Only the alpha byte of each decoded texel is kept, so img holds one byte per pixel.
    for (int y = 0; y < 4 && iy + y < height; ++y)
        for (int x = 0; x < 4 && ix + x < width; ++x)
            img[size_t(iy + y) * size_t(width) + size_t(ix + x)] = rgba[(y * 4 + x) * 4 + 3];
}

double etc2ColourError(const uint8_t* rgb, const uint8_t* decoded)
{
    double sum = 0;
    for (int i = 0; i < 16; ++i) {
        const double dr = double(rgb[i * 3]) - decoded[i * 3];
        const double dg = double(rgb[i * 3 + 1]) - decoded[i * 3 + 1];
        const double db = double(rgb[i * 3 + 2]) - decoded[i * 3 + 2];
        // Luma error counts double. A grey error of 1 gives y = 1 with both chroma terms zero,
        // adding 2 to the sum.
        const double y = 0.299 * dr + 0.587 * dg + 0.114 * db;
        const double cb = -0.1684 * dr - 0.3316 * dg + 0.5 * db;
        const double cr = 0.5 * dr - 0.4187 * dg - 0.0813 * db;
        sum += 2 * y * y + cb * cb + cr * cr;
    }
    return sum;
}

}  // namespace etcpack
