#pragma once
// What an input asks the decoder target to spend, read from the bytes alone
// (no pixel is decoded), so that the target skips inputs whose cost has no
// bound in their size.
//
// The canvas a GIF grows to over all its frames: the decoder's probe knows
// only the first frame, yet every later image descriptor may widen the
// screen it composes on, and a few bytes can then cost seconds per input.

#include <algorithm>
#include <cstddef>
#include <cstdint>

struct QdiFuzzCanvas {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

inline QdiFuzzCanvas qdiFuzzGifCanvas(const std::uint8_t* data, std::size_t size)
{
    QdiFuzzCanvas canvas;
    auto u16 = [&](std::size_t at) { return std::int64_t(data[at] | (data[at + 1] << 8)); };
    if (size < 13)
        return canvas;
    canvas.width = u16(6);
    canvas.height = u16(8);
    std::size_t pos = 13;
    if (data[10] & 0x80)
        pos += std::size_t(3) << ((data[10] & 7) + 1);
    // Sub-blocks up to their terminator; false when the data ends first.
    auto skipSubBlocks = [&]() {
        while (pos < size) {
            const std::size_t length = data[pos++];
            if (length == 0)
                return true;
            pos += length;
        }
        return false;
    };
    while (pos < size) {
        const std::uint8_t introducer = data[pos++];
        if (introducer == 0x3B || introducer == 0x3C)
            break;
        if (introducer == 0x21) {
            ++pos; // label
            if (!skipSubBlocks())
                break;
        } else if (introducer == 0x2C) {
            if (pos + 9 > size)
                break;
            canvas.width = std::max(canvas.width, u16(pos) + u16(pos + 4));
            canvas.height = std::max(canvas.height, u16(pos + 2) + u16(pos + 6));
            const std::uint8_t packed = data[pos + 8];
            pos += 9;
            if (packed & 0x80)
                pos += std::size_t(3) << ((packed & 7) + 1);
            ++pos; // LZW minimum code size
            if (!skipSubBlocks())
                break;
        }
        // Any other byte: the decoder skips it too.
    }
    return canvas;
}

// The texture data a PKM header claims, in bytes (0 for no PKM header). A
// file shorter than that decodes with the rest zero, so 25 bytes may claim
// 4096 × 4096 pixels and cost seconds.
inline std::uint64_t qdiFuzzPkmDataBytes(const std::uint8_t* data, std::size_t size)
{
    if (size < 16 || data[0] != 'P' || data[1] != 'K' || data[2] != 'M' || data[3] != ' ')
        return 0;
    auto u16 = [&](std::size_t at) { return std::uint64_t(data[at] << 8 | data[at + 1]); };
    const std::uint64_t blocks = ((u16(8) + 3) / 4) * ((u16(10) + 3) / 4);
    return blocks * (u16(6) == 3 ? 16 : 8);
}
