#pragma once
// What an input asks the decoder target to spend, read from the bytes alone
// (no pixel is decoded), so that the target skips inputs whose cost has no
// bound in their size, and what the target spends on the layers a decoder
// delivers.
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

// The layers the target takes from one input. Each is turned into pixels,
// as the loader turns its image, while the converted ones stay within a
// quarter of the loader's largest image (the conversion of a picture of
// 4096 x 4096 takes most of a second in a fuzz build, and converting dozens
// of large frames that are nearly all 0 only costs time). Later layers are
// still decoded and delivered up to four largest images in all; then the
// delivery ends, as a loader may end it: a few bytes may claim dozens of
// frames of the largest size, seconds of decoding on a busy machine.
class QdiFuzzLayerBudget {
public:
    // The pixels of the loader's largest image and of the canvas decoded.
    QdiFuzzLayerBudget(std::uint64_t loadable, std::uint64_t canvas)
        : loadable_(loadable), canvas_(canvas) {}

    // Counts a delivered layer of the pixels (0 for one without a picture,
    // which failed to decode: it counts as the canvas); whether to turn it
    // into pixels.
    bool take(std::uint64_t pixels)
    {
        delivered_ += pixels ? pixels : canvas_;
        if (pixels == 0 || converted_ + pixels > loadable_ / 4)
            return false;
        converted_ += pixels;
        return true;
    }
    // Whether the delivery ends here.
    bool spent() const { return delivered_ >= 4 * loadable_; }

private:
    std::uint64_t loadable_, canvas_;
    std::uint64_t delivered_ = 0, converted_ = 0;
};
