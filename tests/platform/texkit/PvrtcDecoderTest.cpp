// PVRTC levels built from hand-made blocks; the expected pixels follow the
// format's colour expansion, bilinear spreading and modulation rules.

#include "platform/texkit/PvrtcDecoder.h"
#include "platform/texkit/TexKitError.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using texkit::pvrtc::decode;
using texkit::pvrtc::twiddleIndex;

int expand5(int v) { return v << 3 | v >> 2; }
int widen4(int v) { return v << 1 | v >> 3; }

// Colour halves: opaque A = 1 RRRRR GGGGG BBBB (then the mode bit), opaque
// B = 1 RRRRR GGGGG BBBBB.
uint32_t opaqueA(int r5, int g5, int b4) { return 0x8000u | r5 << 10 | g5 << 5 | b4 << 1; }
uint32_t opaqueB(int r5, int g5, int b5) { return 0x8000u | r5 << 10 | g5 << 5 | b5; }

// A level whose block (bx, by) is given by the callback as (modulation word,
// colour word), stored at its twiddled index.
std::vector<uint8_t> level(uint32_t blocksX, uint32_t blocksY,
                           const std::function<std::pair<uint32_t, uint32_t>(uint32_t, uint32_t)>& block)
{
    std::vector<uint8_t> data(size_t(blocksX) * blocksY * 8);
    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            const auto [modulation, colour] = block(bx, by);
            uint8_t* p = data.data() + twiddleIndex(bx, by, blocksX, blocksY) * 8;
            for (int i = 0; i < 4; ++i) {
                p[i] = uint8_t(modulation >> (8 * i));
                p[4 + i] = uint8_t(colour >> (8 * i));
            }
        }
    }
    return data;
}

std::vector<uint8_t> decoded(const std::vector<uint8_t>& data, uint32_t w, uint32_t h, bool twoBpp)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    decode(data.data(), data.size(), w, h, twoBpp, rgba.data());
    return rgba;
}

std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t x, uint32_t y)
{
    const uint8_t* p = rgba.data() + (size_t(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(PvrtcDecoder, TwiddleInterleavesBlockCoordinatesRowBitFirst)
{
    struct Case {
        uint32_t bx, by, blocksX, blocksY;
        uint64_t index;
    };
    const Case cases[] = {
        {0, 0, 4, 4, 0}, {0, 1, 4, 4, 1}, {1, 0, 4, 4, 2}, {1, 1, 4, 4, 3}, {0, 2, 4, 4, 4},
        {1, 2, 4, 4, 6}, {2, 0, 4, 4, 8}, {2, 1, 4, 4, 9}, {3, 3, 4, 4, 15},
        // Past the shorter side the longer side's bits follow on top.
        {2, 0, 4, 2, 4}, {3, 1, 4, 2, 7}, {0, 2, 2, 4, 4}, {1, 3, 2, 4, 7}, {5, 0, 8, 2, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twiddleIndex(c.bx, c.by, c.blocksX, c.blocksY), c.index)
            << c.bx << "," << c.by << " in " << c.blocksX << "x" << c.blocksY;
}

TEST(PvrtcDecoder, SixteenBySixteenBlocksLieInTwiddledOrder)
{
    // Block number i (its raster position) has colour A = R 2i, G 31 - i,
    // B4 i and modulation 0. A block's centre pixel (2, 2) takes its own
    // colour only, so each centre shows which block the decoder read there.
    const auto data = level(4, 4, [](uint32_t bx, uint32_t by) {
        const int i = int(by * 4 + bx);
        return std::pair{0u, opaqueA(2 * i, 31 - i, i) | opaqueB(0, 0, 0) << 16};
    });
    const auto rgba = decoded(data, 16, 16, false);
    for (int i = 0; i < 16; ++i) {
        const uint32_t x = (i % 4) * 4 + 2, y = (i / 4) * 4 + 2;
        EXPECT_EQ(pixel(rgba, 16, x, y),
                  (std::array<uint8_t, 4>{uint8_t(expand5(2 * i)), uint8_t(expand5(31 - i)),
                                          uint8_t(expand5(widen4(i))), 255}))
            << "block " << i;
    }
}

TEST(PvrtcDecoder, UniformBlocksDecodeUniformInBothRates)
{
    // Colour A and B are the same colour (B4 0xA widens to B5 21), so every
    // pixel is R 20 G 9 B 21 expanded, whatever the modulation and the mode.
    const uint32_t colour = opaqueA(20, 9, 0xA) | opaqueB(20, 9, 21) << 16;
    for (const bool twoBpp : {false, true}) {
        const uint32_t bw = twoBpp ? 8 : 4;
        const auto data = level(2, 4, [&](uint32_t bx, uint32_t by) {
            const uint32_t mode = twoBpp ? (bx + by) & 1 : 0;
            return std::pair{0x9E3779B9u * (bx + 3 * by + 1), colour | mode};
        });
        const auto rgba = decoded(data, 2 * bw, 16, twoBpp);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 2 * bw; ++x)
                ASSERT_EQ(pixel(rgba, 2 * bw, x, y), (std::array<uint8_t, 4>{165, 74, 173, 255}))
                    << (twoBpp ? "2bpp " : "4bpp ") << x << "," << y;
    }
}

TEST(PvrtcDecoder, ColoursSpreadAcrossTheWrappedEdge)
{
    // 8x8, left block column red, right column blue. Pixel x = 0 lies
    // halfway between the centre of column 0 and that of column 1 seen
    // across the left edge; x = 7 is a quarter of the way from column 1's
    // centre to column 0's wrapped round the right edge.
    const auto data = level(2, 2, [](uint32_t bx, uint32_t) {
        const uint32_t a = bx == 0 ? opaqueA(31, 0, 0) : opaqueA(0, 0, 15);
        return std::pair{0u, a | opaqueB(0, 0, 0) << 16};
    });
    const auto rgba = decoded(data, 8, 8, false);
    for (uint32_t y : {0u, 5u}) {
        EXPECT_EQ(pixel(rgba, 8, 0, y), (std::array<uint8_t, 4>{127, 0, 127, 255}));
        EXPECT_EQ(pixel(rgba, 8, 2, y), (std::array<uint8_t, 4>{255, 0, 0, 255}));
        EXPECT_EQ(pixel(rgba, 8, 7, y), (std::array<uint8_t, 4>{63, 0, 191, 255}));
    }
}

TEST(PvrtcDecoder, TranslucentColourWordsExpandTheirFields)
{
    // A: 0 AAA RRRR GGGG BBB = 5 C 3 6; B: 0 AAA RRRR GGGG BBBB = 2 1 F 8.
    // Modulation 0 shows colour A, 3 colour B.
    for (const uint32_t modulation : {0u, 0xFFFFFFFFu}) {
        const auto data = level(2, 2, [&](uint32_t, uint32_t) {
            return std::pair{modulation, (5u << 12 | 12u << 8 | 3u << 4 | 6u << 1) | (0x21F8u << 16)};
        });
        const auto rgba = decoded(data, 8, 8, false);
        const std::array<uint8_t, 4> expected =
            modulation == 0 ? std::array<uint8_t, 4>{206, 49, 222, 170}   // A 5 x 34
                            : std::array<uint8_t, 4>{16, 255, 140, 68};   // A 2 x 34
        EXPECT_EQ(pixel(rgba, 8, 3, 4), expected);
    }
}

TEST(PvrtcDecoder, FourBppModulationAndPunchThrough)
{
    // Black colour A, white colour B everywhere. Standard mode weighs B by
    // 0, 3/8, 5/8, 1; punch-through mode by 0, 1/2, 1/2 (alpha 0), 1.
    struct Case {
        uint32_t mode, value;
        std::array<uint8_t, 4> rgba;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 255}},       {0, 1, {95, 95, 95, 255}},    {0, 2, {159, 159, 159, 255}},
        {0, 3, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}},       {1, 1, {127, 127, 127, 255}},
        {1, 2, {127, 127, 127, 0}},   {1, 3, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        // The value on pixel (1, 2) of every block (k = 2 * 4 + 1).
        const auto data = level(2, 2, [&](uint32_t, uint32_t) {
            return std::pair{c.value << 18, opaqueA(0, 0, 0) | opaqueB(31, 31, 31) << 16 | c.mode};
        });
        const auto rgba = decoded(data, 8, 8, false);
        EXPECT_EQ(pixel(rgba, 8, 5, 6), c.rgba) << "mode " << c.mode << " value " << c.value;
        EXPECT_EQ(pixel(rgba, 8, 4, 6), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    }
}

TEST(PvrtcDecoder, TwoBppModulationModes)
{
    // Black A, white B. Direct mode: one bit per pixel. Interpolated mode:
    // 2-bit values on pixels with x + y even; the others average their
    // neighbours: all four (bit 0 clear), left and right (bit 0 set, bit 20
    // clear) or above and below (both set). Rows 0 and 2 store 3 (weight 8),
    // rows 1 and 3 store 0.
    struct Case {
        uint32_t mode, modulation;
        int x, y;
        uint8_t value;
    };
    const Case cases[] = {
        {0, 0x00000001, 0, 0, 255}, {0, 0x00000001, 1, 0, 0},   {0, 0x00000200, 1, 1, 255},
        {1, 0x00FF00FE, 0, 0, 255}, {1, 0x00FF00FE, 1, 1, 0},   // stored pixels
        {1, 0x00FF00FE, 1, 0, 127}, {1, 0x00FF00FE, 0, 1, 127}, // all four: (8+8+0+0+2)/4
        {1, 0x00EF00FF, 1, 0, 255}, {1, 0x00EF00FF, 0, 1, 0},   // left and right
        {1, 0x00FF00FF, 1, 0, 0},   {1, 0x00FF00FF, 0, 1, 255}, // above and below
        {1, 0x00EF00FF, 4, 2, 255},                             // bit 20 reads as bit 21
    };
    for (const Case& c : cases) {
        const auto data = level(2, 2, [&](uint32_t, uint32_t) {
            return std::pair{c.modulation, opaqueA(0, 0, 0) | opaqueB(31, 31, 31) << 16 | c.mode};
        });
        const auto rgba = decoded(data, 16, 8, true);
        EXPECT_EQ(pixel(rgba, 16, 8 + c.x, 4 + c.y),
                  (std::array<uint8_t, 4>{c.value, c.value, c.value, 255}))
            << std::hex << c.modulation << " at " << c.x << "," << c.y;
    }
}

TEST(PvrtcDecoder, SmallLevelsUseTheMinimumGridAndShortDataFails)
{
    // A 1x1 level still reads a 2x2 block grid (32 bytes at 4 bpp).
    const auto data = level(2, 2, [](uint32_t, uint32_t) {
        return std::pair{0u, opaqueA(31, 0, 0) | opaqueB(0, 0, 0) << 16};
    });
    EXPECT_EQ(decoded(data, 1, 1, false), (std::vector<uint8_t>{255, 0, 0, 255}));
    std::vector<uint8_t> rgba(4);
    EXPECT_THROW(decode(data.data(), 31, 1, 1, false, rgba.data()), texkit::Error);
    // 24x8 at 2 bpp is a 3x2 grid: 48 bytes.
    EXPECT_THROW(decode(data.data(), 32, 24, 8, true, rgba.data()), texkit::Error);
    // 12x12 is a 3x3 grid, which twiddling cannot address.
    std::vector<uint8_t> nine(72), out(12 * 12 * 4);
    EXPECT_THROW(decode(nine.data(), nine.size(), 12, 12, false, out.data()), texkit::Error);
}

}  // namespace
