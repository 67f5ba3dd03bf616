/*
 * Turns one level of twiddled 64-bit blocks into RGBA. A first pass unpacks each block into two
 * colours and a weight per pixel, on a grid padded to whole blocks; a last pass spreads the
 * colours over the real pixels and blends them by those weights. In between, 2 bpp levels fill in
 * the weights their blocks leave out, which needs the neighbouring blocks unpacked first. The
 * colour, footprint and twiddling functions keep no state, so an encoder can call them to predict
 * the decoded result.
 */
#include "platform/texkit/PvrtcDecoder.h"

#include "platform/texkit/TexKitError.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace texkit::pvrtc {

namespace {

// Rounds towards minus infinity for positive b, where plain division rounds towards zero.
// floorDiv(-2, 4) is -1, so pixels before the first block centre get the block to their left
// rather than block 0.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Colour unpackColour(uint32_t half, bool isB)
{
    // Copies the top bit into the new low bit so that both ends of the range are reached: 15
    // becomes 31, 8 becomes 17 and 0 stays 0.
    auto widen4 = [](uint32_t v) { return int(v << 1 | v >> 3); };
    if (half & 0x8000) {
        const uint32_t blue4 = half >> 1 & 15;
        const uint32_t blue = isB ? half & 31 : blue4 << 1 | blue4 >> 3;
        return Colour{{int(half >> 10 & 31), int(half >> 5 & 31), int(blue), 255}};
    }
    const int alpha = int(half >> 12 & 7) * 34;
    const uint32_t blue3 = half >> 1 & 7;
    const int blue = isB ? widen4(half & 15) : int(blue3 << 2 | blue3 >> 1);
    return Colour{{widen4(half >> 8 & 15), widen4(half >> 4 & 15), blue, alpha}};
}

uint32_t packColour(const int* rgba8, bool isB)
{
    // Scales 0..255 to 0..top with rounding: 128 with top 31 gives (3968 + 127) / 255 = 16.
    // Clamping first keeps a field from spilling into its neighbour.
    auto q = [](int v, int top) { return uint32_t((std::clamp(v, 0, 255) * top + 127) / 255); };
    // 247 is the first integer above 246.5, the midpoint between 238 and 255.
    if (rgba8[3] >= 247) {
        // Colour A's blue is one bit narrower and shifted up, which leaves bit 0 clear for the
        // mode bit.
        const uint32_t blue = isB ? q(rgba8[2], 31) : q(rgba8[2], 15) << 1;
        return 0x8000 | q(rgba8[0], 31) << 10 | q(rgba8[1], 31) << 5 | blue;
    }
    const uint32_t blue = isB ? q(rgba8[2], 15) : q(rgba8[2], 7) << 1;
    return q(rgba8[3], 7) << 12 | q(rgba8[0], 15) << 8 | q(rgba8[1], 15) << 4 | blue;
}

uint32_t blocksAcross(uint32_t width, bool twoBpp)
{
    const uint32_t bw = twoBpp ? 8 : 4;
    return std::max((width + bw - 1) / bw, 2u);
}

uint32_t blocksDown(uint32_t height) { return std::max((height + 3) / 4, 2u); }

void footprints(uint32_t blocksX, uint32_t blocksY, uint32_t width, uint32_t height, bool twoBpp, Footprint* out)
{
    // Colours sit at the block centres; a pixel blends the four centres
    // around it with weights summing to bw x bh.
    const int bw = twoBpp ? 8 : 4, bh = 4;
    struct Span {
        uint32_t first, second;  // block columns (or rows) left and right of the pixel
        int offset;              // distance from the first centre
    };
    auto spans = [](uint32_t pixels, int blockSide, uint32_t blocks) {
        std::vector<Span> spans(pixels);
        for (uint32_t i = 0; i < pixels; ++i) {
            // The centre of block n lies at n * blockSide + blockSide / 2. With side 4, pixel 0
            // gives first = -1 and offset 2, halfway between the last block, reached by wrapping,
            // and block 0; pixel 2 gives first = 0 and offset 0, exactly on a centre. As first is
            // never below -1, adding blocks once is enough before the remainder.
            const int first = floorDiv(int(i) - blockSide / 2, blockSide);
            spans[i] = Span{uint32_t((first + int(blocks)) % int(blocks)), uint32_t((first + 1) % int(blocks)),
                            int(i) - blockSide / 2 - first * blockSide};
        }
        return spans;
    };
    const std::vector<Span> columns = spans(width, bw, blocksX), rows = spans(height, bh, blocksY);
    for (uint32_t y = 0; y < height; ++y) {
        const Span& row = rows[y];
        const int u = row.offset;
        for (uint32_t x = 0; x < width; ++x) {
            const Span& column = columns[x];
            const int v = column.offset;
            // At 4 bpp, u = 1 and v = 2 give the weights 6, 6, 2 and 2, which add up to 16.
            out[size_t(y) * width + x] = Footprint{
                {row.first * blocksX + column.first, row.first * blocksX + column.second,
                 row.second * blocksX + column.first, row.second * blocksX + column.second},
                {(bh - u) * (bw - v), (bh - u) * v, u * (bw - v), u * v}};
        }
    }
}

void interpolateColours(const Colour* colourA, const Colour* colourB, uint32_t blocksX, uint32_t blocksY,
                        uint32_t width, uint32_t height, bool twoBpp, int (*outA)[4], int (*outB)[4])
{
    // The weighted sum of a 5-bit channel carries a factor of 16 or 32. The shift leaves part of
    // it in place to reach 8 bits, and adding the top three bits fills the range: 31 * 16 = 496
    // becomes 248, then 248 + 7 = 255. Alpha is 8 bits already, so its shift removes the whole
    // factor.
    const int rgbShift = twoBpp ? 2 : 1, alphaShift = twoBpp ? 5 : 4;
    std::vector<Footprint> prints(size_t(width) * height);
    footprints(blocksX, blocksY, width, height, twoBpp, prints.data());
    for (size_t i = 0; i < prints.size(); ++i) {
        const Footprint& f = prints[i];
        int* a = outA[i];
        int* b = outB[i];
        for (int c = 0; c < 4; ++c) {
            a[c] = b[c] = 0;
            for (int k = 0; k < 4; ++k) {
                a[c] += f.weight[k] * colourA[f.block[k]].c[c];
                b[c] += f.weight[k] * colourB[f.block[k]].c[c];
            }
        }
        for (int c = 0; c < 3; ++c) {
            a[c] >>= rgbShift;
            a[c] += a[c] >> 5;
            b[c] >>= rgbShift;
            b[c] += b[c] >> 5;
        }
        a[3] >>= alphaShift;
        b[3] >>= alphaShift;
    }
}

uint64_t twiddleIndex(uint32_t bx, uint32_t by, uint32_t blocksX, uint32_t blocksY)
{
    const uint32_t shorter = std::min(blocksX, blocksY);
    uint64_t index = 0;
    int bit = 0;
    uint32_t mask = 1;
    // For 8x2 blocks the loop takes one bit from each coordinate. Block (5, 1) gets index 3 from
    // it, then rest = 5 >> 1 = 2 lands at bit 2, giving 3 + 8 = 11.
    for (; mask < shorter; mask <<= 1) {
        index |= uint64_t((by & mask) != 0) << bit++;
        index |= uint64_t((bx & mask) != 0) << bit++;
    }
    const int used = std::countr_zero(mask);
    const uint32_t rest = (blocksX > blocksY ? bx : by) >> used;
    return index | uint64_t(rest) << bit;
}

void decode(const uint8_t* data, size_t size, uint32_t width, uint32_t height, bool twoBpp,
            uint8_t* rgba)
{
    const int bw = twoBpp ? 8 : 4, bh = 4;
    const uint32_t blocksX = blocksAcross(width, twoBpp), blocksY = blocksDown(height);
    const uint64_t blockCount = uint64_t(blocksX) * blocksY;
    if (size / 8 < blockCount)
        throw Error("PVRTC data shorter than its level");
    const int pw = int(blocksX) * bw, ph = int(blocksY) * bh;

    // Unpack every block: its colours, and a modulation weight (0..8 parts
    // of colour B) per pixel of the padded level.
    std::vector<Colour> colourA(blockCount), colourB(blockCount);
    std::vector<uint8_t> weight(size_t(pw) * ph), punch(size_t(pw) * ph);
    // 2 bpp interpolated mode: which neighbours an unstored pixel averages
    // (0 stored, 1 all four, 2 left and right, 3 above and below).
    std::vector<uint8_t> interpolate(twoBpp ? size_t(pw) * ph : 0);
    constexpr uint8_t kWeight[4] = {0, 3, 5, 8};
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            const uint64_t index = twiddleIndex(bx, by, blocksX, blocksY);
            // With sides such as 3x3 the interleaved index has gaps: block (2, 2) maps to 12 while
            // the grid holds 9 blocks. The check keeps p inside data, whose length was tested for
            // blockCount blocks.
            if (index >= blockCount)
                throw Error("PVRTC level cannot be twiddled");
            const uint8_t* p = data + index * 8;
            uint32_t modulation = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                  uint32_t(p[3]) << 24;
            const uint32_t colour = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 |
                                    uint32_t(p[7]) << 24;
            const size_t b = size_t(by) * blocksX + bx;
            colourA[b] = unpackColour(colour & 0xffff, false);
            colourB[b] = unpackColour(colour >> 16, true);
            const bool modeBit = colour & 1;
            auto at = [&](int x, int y) { return (size_t(by) * bh + y) * pw + bx * bw + x; };
            if (!twoBpp) {
                for (int k = 0; k < 16; ++k) {
                    const uint32_t v = modulation >> (2 * k) & 3;
                    const size_t i = at(k & 3, k >> 2);
                    // With the mode bit set, values 1 and 2 both mean an even blend, and 2 also
                    // marks the pixel for zero alpha.
                    weight[i] = modeBit ? uint8_t(v == 0 ? 0 : v == 3 ? 8 : 4) : kWeight[v];
                    punch[i] = modeBit && v == 2;
                }
            } else if (!modeBit) {
                for (int k = 0; k < 32; ++k)
                    weight[at(k & 7, k >> 3)] = (modulation >> k & 1) ? 8 : 0;
            } else {
                // Bit 0 picks the kind of averaging; in the one-direction
                // kinds bit 20 (the low bit of pixel (4, 2)) picks which. Both
                // flag bits then read as copies of the bit above them.
                uint8_t kind = 1;
                if (modulation & 1) {
                    kind = (modulation >> 20 & 1) ? 3 : 2;
                    modulation = (modulation & ~(1u << 20)) | (modulation >> 1 & (1u << 20));
                }
                modulation = (modulation & ~1u) | (modulation >> 1 & 1u);
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        const size_t i = at(x, y);
                        // Stored pixels form a chequerboard of 16, two bits each, taken in row
                        // order. Pixel (4, 2) is the eleventh of them, which is why its low bit is
                        // bit 20.
                        if (((x ^ y) & 1) == 0) {
                            weight[i] = kWeight[modulation & 3];
                            modulation >>= 2;
                        } else {
                            interpolate[i] = kind;
                        }
                    }
                }
            }
        }
    }
    if (twoBpp) {
        // Unstored pixels average stored neighbours, which may lie in other
        // blocks; a neighbour's parity is always that of a stored pixel.
        auto w = [&](int x, int y) { return int(weight[size_t((y + ph) % ph) * pw + (x + pw) % pw]); };
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                const size_t i = size_t(y) * pw + x;
                switch (interpolate[i]) {
                case 1: weight[i] = uint8_t((w(x, y - 1) + w(x, y + 1) + w(x - 1, y) + w(x + 1, y) + 2) / 4); break;
                case 2: weight[i] = uint8_t((w(x - 1, y) + w(x + 1, y) + 1) / 2); break;
                case 3: weight[i] = uint8_t((w(x, y - 1) + w(x, y + 1) + 1) / 2); break;
                default: break;
                }
            }
        }
    }

    std::vector<int> interpolatedA(size_t(width) * height * 4), interpolatedB(size_t(width) * height * 4);
    interpolateColours(colourA.data(), colourB.data(), blocksX, blocksY, width, height, twoBpp,
                       reinterpret_cast<int(*)[4]>(interpolatedA.data()),
                       reinterpret_cast<int(*)[4]>(interpolatedB.data()));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const int* a = &interpolatedA[(size_t(y) * width + x) * 4];
            const int* b = &interpolatedB[(size_t(y) * width + x) * 4];
            // weight and punch use the padded row length pw, while the colours and the output use
            // the real width.
            const size_t i = size_t(y) * pw + x;
            const int m = weight[i];
            uint8_t* out = rgba + (size_t(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((a[c] * (8 - m) + b[c] * m) >> 3);
            // Clearing alpha has to follow the blend, which writes all four channels.
            if (punch[i])
                out[3] = 0;
        }
}

}  // namespace texkit::pvrtc
