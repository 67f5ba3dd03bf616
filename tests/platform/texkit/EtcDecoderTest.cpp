// Hand-made ETC1/ETC2/EAC blocks; the expected pixels are worked out from
// the format definition in the comments.

#include "platform/texkit/EtcDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using texkit::etc::decodeAlphaBlock;
using texkit::etc::decodeColourBlock;

// The block as one big-endian 64-bit word.
struct Block {
    uint64_t word = 0;
    Block& set(int hi, int lo, uint64_t v)
    {
        const uint64_t mask = ((uint64_t(1) << (hi - lo + 1)) - 1) << lo;
        word = (word & ~mask) | ((v << lo) & mask);
        return *this;
    }
    // Pixel index (0..3) of column x, row y: msb at bit 16 + p, lsb at p.
    Block& index(int x, int y, int value)
    {
        const int p = x * 4 + y;
        return set(p + 16, p + 16, value >> 1).set(p, p, value & 1);
    }
    std::array<uint8_t, 8> bytes() const
    {
        std::array<uint8_t, 8> out;
        for (int i = 0; i < 8; ++i)
            out[i] = uint8_t(word >> (56 - 8 * i));
        return out;
    }
};

struct Pixel {
    int x, y;
    std::array<uint8_t, 4> rgba;
};

void expectPixels(const Block& block, bool punchThrough, const std::vector<Pixel>& pixels)
{
    uint8_t out[64];
    decodeColourBlock(block.bytes().data(), out, punchThrough);
    for (const Pixel& p : pixels) {
        const uint8_t* got = out + (p.y * 4 + p.x) * 4;
        EXPECT_EQ((std::array<uint8_t, 4>{got[0], got[1], got[2], got[3]}), p.rgba)
            << "pixel " << p.x << "," << p.y;
    }
}

TEST(EtcDecoder, IndividualModeUsesTwoFourBitColoursAndTheirTables)
{
    // R1 G1 B1 = A 5 0 (170 85 0), R2 G2 B2 = 3 F 8 (51 255 136); table 0
    // (2, 8) on the left half, table 7 (47, 183) on the right; no flip.
    Block b;
    b.set(63, 60, 0xA).set(59, 56, 0x3).set(55, 52, 0x5).set(51, 48, 0xF);
    b.set(47, 44, 0x0).set(43, 40, 0x8).set(39, 37, 0).set(36, 34, 7);
    b.index(1, 1, 1).index(0, 2, 2).index(1, 3, 3).index(2, 1, 1).index(3, 3, 3);
    expectPixels(b, false,
                 {{0, 0, {172, 87, 2, 255}},
                  {1, 1, {178, 93, 8, 255}},
                  {0, 2, {168, 83, 0, 255}},
                  {1, 3, {162, 77, 0, 255}},
                  {2, 0, {98, 255, 183, 255}},
                  {2, 1, {234, 255, 255, 255}},
                  {3, 3, {0, 72, 0, 255}}});
    // With the flip bit the halves are the top and bottom two rows.
    b.set(32, 32, 1);
    expectPixels(b, false, {{3, 0, {172, 87, 2, 255}}, {0, 2, {4, 208, 89, 255}}});
}

// Differential: R 20 G 10 B 31 (165 82 255), deltas -3 +3 0 give R 17 G 13
// B 31 (140 107 255); table 1 (5, 17) on top, table 3 (13, 42) below.
Block differentialBlock()
{
    Block b;
    b.set(63, 59, 20).set(58, 56, 5).set(55, 51, 10).set(50, 48, 3).set(47, 43, 31).set(42, 40, 0);
    b.set(39, 37, 1).set(36, 34, 3).set(33, 33, 1).set(32, 32, 1);
    b.index(1, 0, 1).index(2, 0, 2).index(3, 0, 3).index(3, 3, 3).index(1, 2, 0);
    return b;
}

TEST(EtcDecoder, DifferentialModeAddsTheDeltaToTheFirstColour)
{
    expectPixels(differentialBlock(), false,
                 {{0, 0, {170, 87, 255, 255}},
                  {1, 0, {182, 99, 255, 255}},
                  {2, 0, {160, 77, 250, 255}},
                  {3, 0, {148, 65, 238, 255}},
                  {3, 3, {98, 65, 213, 255}},
                  {1, 2, {153, 120, 255, 255}}});
}

// T mode: R + dR = 30 + 3 overflows. C1 = B 4 9 (187 68 153), C2 = C 2 7
// (204 34 119), distance index 2:1 = 5 (32); paints C1, C2+d, C2, C2-d.
Block tBlock()
{
    Block b;
    b.set(63, 61, 7).set(60, 59, 2).set(58, 58, 0).set(57, 56, 3).set(55, 52, 4).set(51, 48, 9);
    b.set(47, 44, 0xC).set(43, 40, 0x2).set(39, 36, 0x7).set(35, 34, 2).set(33, 33, 1).set(32, 32, 1);
    b.index(1, 0, 1).index(2, 0, 2).index(3, 0, 3);
    return b;
}

TEST(EtcDecoder, TModePaintsOneColourAndThreeAroundTheOther)
{
    expectPixels(tBlock(), false,
                 {{0, 0, {187, 68, 153, 255}},
                  {1, 0, {236, 66, 151, 255}},
                  {2, 0, {204, 34, 119, 255}},
                  {3, 0, {172, 2, 87, 255}}});
}

TEST(EtcDecoder, HModePaintsTwoColoursAroundEachBase)
{
    // R + dR = 9 + 3 fits; G + dG = 30 + 3 overflows. C1 = 9 7 6 (153 119
    // 102), C2 = 2 A E (34 170 238); C1 >= C2 makes the distance index
    // 1:0:1 = 5 (32).
    Block b;
    b.set(63, 63, 0).set(62, 59, 9).set(58, 56, 3).set(55, 53, 7).set(52, 52, 1).set(51, 51, 0);
    b.set(50, 50, 0).set(49, 47, 6).set(46, 43, 2).set(42, 39, 0xA).set(38, 35, 0xE);
    b.set(34, 34, 1).set(33, 33, 1).set(32, 32, 0);
    b.index(1, 0, 1).index(2, 0, 2).index(3, 0, 3);
    expectPixels(b, false,
                 {{0, 0, {185, 151, 134, 255}},
                  {1, 0, {121, 87, 70, 255}},
                  {2, 0, {66, 202, 255, 255}},
                  {3, 0, {2, 138, 206, 255}}});
}

TEST(EtcDecoder, PlanarModeExtrapolatesThreeColours)
{
    // R and G fit, B + dB = 31 + 3 overflows. O = 32 64 30 (130 129 121),
    // H = 63 0 32 (255 0 130), V = 0 127 1 (0 255 4);
    // c = (x (H - O) + y (V - O) + 4 O + 2) >> 2.
    Block b;
    b.set(62, 57, 32).set(56, 56, 1).set(54, 49, 0).set(48, 48, 0);
    b.set(47, 45, 7).set(44, 43, 3).set(42, 42, 0).set(41, 39, 6);
    b.set(38, 34, 31).set(33, 33, 1).set(32, 32, 1).set(31, 25, 0).set(24, 19, 32);
    b.set(18, 13, 0).set(12, 6, 127).set(5, 0, 1);
    expectPixels(b, false,
                 {{0, 0, {130, 129, 121, 255}},
                  {3, 0, {224, 32, 128, 255}},
                  {0, 3, {33, 224, 33, 255}},
                  {3, 3, {126, 127, 40, 255}},
                  {1, 2, {96, 160, 65, 255}}});
}

TEST(EtcDecoder, PunchThroughMakesIndexTwoTransparentWhenNotOpaque)
{
    // The differential bit is the opaque bit. Not opaque: index 0 has no
    // modifier and index 2 is transparent black.
    Block b = differentialBlock().set(33, 33, 0);
    expectPixels(b, true,
                 {{0, 0, {165, 82, 255, 255}},
                  {1, 0, {182, 99, 255, 255}},
                  {2, 0, {0, 0, 0, 0}},
                  {3, 0, {148, 65, 238, 255}},
                  {3, 3, {98, 65, 213, 255}}});
    // Opaque blocks decode as plain differential blocks.
    expectPixels(differentialBlock(), true, {{0, 0, {170, 87, 255, 255}}, {2, 0, {160, 77, 250, 255}}});
    // In T mode the same index is transparent too; the other paints stay.
    expectPixels(tBlock().set(33, 33, 0), true, {{1, 0, {236, 66, 151, 255}}, {2, 0, {0, 0, 0, 0}}});
}

TEST(EtcDecoder, EacAlphaIsBasePlusModifierTimesMultiplier)
{
    struct Case {
        uint8_t base, multiplierAndTable;
        int index;
        uint8_t alpha;
    };
    const Case cases[] = {
        {100, 0x3D, 3, 70},    // table 13 [-1 -2 -3 -10 0 1 2 9], x3: 100 - 30
        {100, 0x3D, 7, 127},   // 100 + 27
        {100, 0x3D, 4, 100},   // modifier 0
        {100, 0x3D, 0, 97},    // 100 - 3
        {250, 0xF0, 7, 255},   // table 0 +14, x15: clamped at 255
        {5, 0xF0, 3, 0},       // table 0 -15, x15: clamped at 0
        {77, 0x05, 7, 77},     // multiplier 0 keeps the base
    };
    for (const Case& c : cases) {
        // Pixel p = x * 4 + y takes bits 47 - 3p .. 45 - 3p of the 48 index
        // bits; put the index on pixel (2, 1) (p = 9) and 0 elsewhere.
        const uint64_t indices = uint64_t(c.index) << (45 - 3 * 9);
        uint8_t block[8] = {c.base, c.multiplierAndTable};
        for (int i = 0; i < 6; ++i)
            block[2 + i] = uint8_t(indices >> (40 - 8 * i));
        uint8_t out[64] = {};
        decodeAlphaBlock(block, out);
        EXPECT_EQ(out[(1 * 4 + 2) * 4 + 3], c.alpha) << int(c.base) << " " << int(c.multiplierAndTable);
        EXPECT_EQ(out[0], 0) << "colour bytes stay untouched";
    }
}

}  // namespace
