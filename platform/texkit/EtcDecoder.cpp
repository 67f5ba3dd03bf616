/*
 * Turns 8-byte colour and alpha blocks into 4x4 RGBA pixels. decodeColourBlock loads the block
 * into one 64-bit word, finds the mode from bit 33 and from whether a base plus its difference
 * leaves the 5-bit range, and passes the word to the decoder of that mode. The mode decoders write
 * whole pixels, alpha included, through setPixel. decodeAlphaBlock replaces just the alpha bytes,
 * so a block that has both parts needs its colour decoded first.
 */
#include "platform/texkit/EtcDecoder.h"

#include <algorithm>

namespace texkit::etc {

namespace {

uint8_t clamp255(int v) { return uint8_t(std::clamp(v, 0, 255)); }

uint64_t loadBigEndian(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

// The block as one big-endian 64-bit word: bit 63 is the top bit of byte 0.
struct Bits {
    uint64_t word;
    uint32_t operator()(int hi, int lo) const
    {
        // Both ends are inclusive: bits(39, 37) shifts by 37 and masks with 7, giving three bits.
        return uint32_t((word >> lo) & ((uint64_t(1) << (hi - lo + 1)) - 1));
    }
    uint32_t bit(int at) const { return uint32_t(word >> at) & 1; }
    // Pixel index of the 2-bit selector at column x, row y (stored column-major).
    int index(int x, int y) const
    {
        const int p = x * 4 + y;
        // The high selector bits lie in bits 16 to 31 and the low ones in bits 0 to 15. Column 1,
        // row 2 gives p = 6, so bits 22 and 6 form the index.
        return int(bit(p + 16) << 1 | bit(p));
    }
};

int expand4(uint32_t v) { return int(v << 4 | v); }
// Repeating the top bits in the low ones maps 0 to 0 and the largest value to 255; here 16 becomes
// 128 + 4 = 132.
int expand5(uint32_t v) { return int(v << 3 | v >> 2); }
int expand6(uint32_t v) { return int(v << 2 | v >> 4); }
int expand7(uint32_t v) { return int(v << 1 | v >> 6); }
// Two's complement in three bits: 3 stays 3, 5 becomes -3.
int signExtend3(uint32_t v) { return v & 4 ? int(v) - 8 : int(v); }

void setPixel(uint8_t* rgba, int x, int y, int r, int g, int b, int a = 255)
{
    uint8_t* p = rgba + (y * 4 + x) * 4;
    // Modifiers, distances and planar extrapolation can leave 0..255, so colours are clamped here
    // and callers need not do it.
    p[0] = clamp255(r);
    p[1] = clamp255(g);
    p[2] = clamp255(b);
    p[3] = uint8_t(a);
}

// Individual and differential modes: two half-blocks, each a base colour
// moved by an intensity modifier.
void decodeHalves(const Bits& bits, const int base[2][3], uint8_t* rgba, bool punchThrough,
                  bool opaque)
{
    const bool flip = bits.bit(32);
    const int table[2] = {int(bits(39, 37)), int(bits(36, 34))};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // With flip set the halves are the top and bottom two rows, otherwise the left and
            // right two columns.
            const int half = flip ? (y >= 2) : (x >= 2);
            const int index = bits.index(x, y);
            if (punchThrough && !opaque && index == 2) {
                setPixel(rgba, x, y, 0, 0, 0, 0);
                continue;
            }
            // Bit 0 of the index picks the small or large modifier and bit 1 the sign, so table 0
            // gives 2, 8, -2, -8 for indices 0 to 3.
            int modifier = kIntensity[table[half]][index & 1];
            if (punchThrough && !opaque && (index & 1) == 0)
                modifier = 0;
            if (index & 2)
                modifier = -modifier;
            setPixel(rgba, x, y, base[half][0] + modifier, base[half][1] + modifier,
                     base[half][2] + modifier);
        }
    }
}

// T and H modes: four paint colours picked directly by the pixel index.
void decodePaint(const Bits& bits, const int paint[4][3], uint8_t* rgba, bool punchThrough,
                 bool opaque)
{
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int index = bits.index(x, y);
            if (punchThrough && !opaque && index == 2)
                setPixel(rgba, x, y, 0, 0, 0, 0);
            else
                setPixel(rgba, x, y, paint[index][0], paint[index][1], paint[index][2]);
        }
    }
}

void decodeT(const Bits& bits, uint8_t* rgba, bool punchThrough, bool opaque)
{
    // Red is split around bit 58, because bits 63 to 61 and 58 serve to push the red sum out of
    // range, which is what selects this mode.
    const int c1[3] = {expand4(bits(60, 59) << 2 | bits(57, 56)), expand4(bits(55, 52)),
                       expand4(bits(51, 48))};
    const int c2[3] = {expand4(bits(47, 44)), expand4(bits(43, 40)), expand4(bits(39, 36))};
    // Bit 33 is skipped since it holds the differential or opaque flag. Bits 35..34 = 2 with bit
    // 32 = 1 give entry 5, a distance of 32.
    const int d = kDistance[bits(35, 34) << 1 | bits.bit(32)];
    // Only the second colour is spread by the distance. Entry 2 goes unused in a block with the
    // opaque bit clear, where that index means transparent.
    const int paint[4][3] = {{c1[0], c1[1], c1[2]},
                             {c2[0] + d, c2[1] + d, c2[2] + d},
                             {c2[0], c2[1], c2[2]},
                             {c2[0] - d, c2[1] - d, c2[2] - d}};
    decodePaint(bits, paint, rgba, punchThrough, opaque);
}

void decodeH(const Bits& bits, uint8_t* rgba, bool punchThrough, bool opaque)
{
    const uint32_t r1 = bits(62, 59), g1 = bits(58, 56) << 1 | bits.bit(52),
                   b1 = bits.bit(51) << 3 | bits(49, 47);
    const uint32_t r2 = bits(46, 43), g2 = bits(42, 39), b2 = bits(38, 35);
    // The order of the two colours carries the lowest bit of the distance.
    const uint32_t ordered = (r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2) ? 1 : 0;
    // Bit 34 = 1, bit 32 = 0 and ordered = 1 give entry 5, a distance of 32.
    const int d = kDistance[bits.bit(34) << 2 | bits.bit(32) << 1 | ordered];
    const int c1[3] = {expand4(r1), expand4(g1), expand4(b1)};
    const int c2[3] = {expand4(r2), expand4(g2), expand4(b2)};
    const int paint[4][3] = {{c1[0] + d, c1[1] + d, c1[2] + d},
                             {c1[0] - d, c1[1] - d, c1[2] - d},
                             {c2[0] + d, c2[1] + d, c2[2] + d},
                             {c2[0] - d, c2[1] - d, c2[2] - d}};
    decodePaint(bits, paint, rgba, punchThrough, opaque);
}

// Planar mode: a colour at the origin, one step right and one step down,
// extrapolated linearly over the block. Always opaque.
void decodePlanar(const Bits& bits, uint8_t* rgba)
{
    // Bits 63, 55, 47 to 45, 42 and 33 are passed over: they hold the mode selection, not colour.
    const int o[3] = {expand6(bits(62, 57)), expand7(bits.bit(56) << 6 | bits(54, 49)),
                      expand6(bits.bit(48) << 5 | bits(44, 43) << 3 | bits(41, 39))};
    const int h[3] = {expand6(bits(38, 34) << 1 | bits.bit(32)), expand7(bits(31, 25)),
                      expand6(bits(24, 19))};
    const int v[3] = {expand6(bits(18, 13)), expand7(bits(12, 6)), expand6(bits(5, 0))};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            int c[3];
            // The h and v colours are reached in full at x = 4 and y = 4, just past the block.
            // With o = 0 and h = 100, column 3 gets (300 + 2) >> 2 = 75.
            for (int i = 0; i < 3; ++i)
                c[i] = (x * (h[i] - o[i]) + y * (v[i] - o[i]) + 4 * o[i] + 2) >> 2;
            setPixel(rgba, x, y, c[0], c[1], c[2]);
        }
    }
}

}  // namespace

void decodeColourBlock(const uint8_t* block, uint8_t* rgba, bool punchThrough)
{
    const Bits bits{loadBigEndian(block, 8)};
    // Without punch-through a clear bit means individual mode. With it there is no individual
    // mode, and the bit says whether the block is fully opaque.
    const bool diffOrOpaque = bits.bit(33);
    if (!punchThrough && !diffOrOpaque) {
        const int base[2][3] = {{expand4(bits(63, 60)), expand4(bits(55, 52)), expand4(bits(47, 44))},
                                {expand4(bits(59, 56)), expand4(bits(51, 48)), expand4(bits(43, 40))}};
        decodeHalves(bits, base, rgba, false, true);
        return;
    }
    const int r = int(bits(63, 59)), g = int(bits(55, 51)), b = int(bits(47, 43));
    // A base of 30 with difference 3 gives 33 and so leaves the range. Red is tested before green
    // and green before blue, so an encoder that wants planar mode must keep red and green in
    // range.
    const int r2 = r + signExtend3(bits(58, 56)), g2 = g + signExtend3(bits(50, 48)),
              b2 = b + signExtend3(bits(42, 40));
    // A second colour outside 0..31 selects one of the extra ETC2 modes.
    if (r2 < 0 || r2 > 31)
        decodeT(bits, rgba, punchThrough, diffOrOpaque);
    else if (g2 < 0 || g2 > 31)
        decodeH(bits, rgba, punchThrough, diffOrOpaque);
    else if (b2 < 0 || b2 > 31)
        decodePlanar(bits, rgba);
    else {
        const int base[2][3] = {{expand5(r), expand5(g), expand5(b)},
                                {expand5(r2), expand5(g2), expand5(b2)}};
        decodeHalves(bits, base, rgba, punchThrough, diffOrOpaque);
    }
}

void decodeAlphaBlock(const uint8_t* block, uint8_t* rgba)
{
    const int base = block[0];
    // A multiplier of 0 gives all 16 pixels the base value.
    const int multiplier = block[1] >> 4;
    const int* modifiers = kAlphaModifier[block[1] & 15];
    const uint64_t indices = loadBigEndian(block + 2, 6);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const int p = x * 4 + y;
            // The 48 index bits start with pixel 0 at bits 47 to 45 and run down the columns,
            // ending with pixel 15 at shift 0.
            const int index = int(indices >> (45 - 3 * p)) & 7;
            // Base 100, multiplier 3 and table 0 give 100 - 45 = 55 for index 3 and 100 + 42 = 142
            // for index 7.
            rgba[(y * 4 + x) * 4 + 3] = clamp255(base + modifiers[index] * multiplier);
        }
    }
}

}  // namespace texkit::etc
