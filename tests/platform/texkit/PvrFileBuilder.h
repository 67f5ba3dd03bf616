/*
 * Lays out each header word by word through putWord and appends the payload bytes unchanged. A
 * caller fills in the fields, adds metadata for v3 if wanted, and then calls file(), which changes
 * nothing in the builder. For v3, bigEndian must be set before orientation(), because that block
 * is encoded at once while the header is encoded only in file(). Dimensions and level counts are
 * not checked against the payload, so they have to be kept consistent by the caller.
 */
#pragma once
// Builds PVR v2 and v3 file images for tests.

#include <cstdint>
#include <cstring>
#include <vector>

namespace pvrtest {

// The four bytes must already exist, as out is not grown. 0x03525650 becomes 50 56 52 03, or 03 52
// 56 50 when bigEndian is set.
inline void putWord(std::vector<uint8_t>& out, size_t at, uint32_t v, bool bigEndian = false)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

struct V3 {
    uint64_t pixelFormat = 0;
    uint32_t channelType = 0;
    uint32_t width = 1, height = 1, depth = 1, surfaces = 1, faces = 1, levels = 1;
    std::vector<uint8_t> metadata;
    bool bigEndian = false;

    // Adds the orientation block (x, y, z flags).
    V3& orientation(uint8_t x, uint8_t y, uint8_t z)
    {
        const size_t at = metadata.size();
        // Three header words (12 bytes) plus one byte per axis; a second call appends another
        // block.
        metadata.resize(at + 15);
        putWord(metadata, at, 0x03525650, bigEndian);
        putWord(metadata, at + 4, 3, bigEndian);
        putWord(metadata, at + 8, 3, bigEndian);
        metadata[at + 12] = x;
        metadata[at + 13] = y;
        metadata[at + 14] = z;
        return *this;
    }

    std::vector<uint8_t> file(const std::vector<uint8_t>& data) const
    {
        std::vector<uint8_t> out(52);
        // The 13 words fill the 52 bytes exactly, with height before width.
        const uint32_t words[13] = {0x03525650, 0, uint32_t(pixelFormat), uint32_t(pixelFormat >> 32),
                                    0, channelType, height, width, depth, surfaces, faces, levels,
                                    uint32_t(metadata.size())};
        for (int i = 0; i < 13; ++i)
            putWord(out, 4 * i, words[i], bigEndian);
        if (bigEndian) {  // a 64-bit value written big-endian: high word first
            putWord(out, 8, uint32_t(pixelFormat >> 32), true);
            putWord(out, 12, uint32_t(pixelFormat), true);
        }
        out.insert(out.end(), metadata.begin(), metadata.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

struct V2 {
    uint32_t flags = 0;  // low byte: legacy format code
    uint32_t width = 1, height = 1, levels = 1, surfaces = 1;
    uint32_t headerSize = 52;

    std::vector<uint8_t> file(const std::vector<uint8_t>& data) const
    {
        // headerSize must be at least 52 because the surface count occupies bytes 48 to 51. Bytes
        // 24 to 43 stay zero.
        std::vector<uint8_t> out(headerSize);
        putWord(out, 0, headerSize);
        putWord(out, 4, height);
        putWord(out, 8, width);
        putWord(out, 12, levels);
        putWord(out, 16, flags);
        putWord(out, 20, uint32_t(data.size()));
        putWord(out, 44, 0x21525650);
        putWord(out, 48, surfaces);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// RGBA8888 pixels of a w x h level whose pixel (x, y) is (x, y, level, 255).
inline std::vector<uint8_t> gradientLevel(uint32_t w, uint32_t h, uint8_t level)
{
    // Coordinates are cut to 8 bits, so pixel 256 looks like pixel 0.
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out.insert(out.end(), {uint8_t(x), uint8_t(y), level, 255});
    return out;
}

}  // namespace pvrtest
