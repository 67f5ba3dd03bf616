// PNG decoding of libpng-made files of every colour type and depth.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <functional>

using namespace qditest;

namespace {

constexpr int W = 19; // odd sizes exercise row padding and partial Adam7 blocks
constexpr int H = 13;

// A formula in place of stored pixels: the writer and the expectation both call it. Sums beyond 16
// bits wrap by the mask; the channel term keeps the colours of a pixel apart. For example (0, 0)
// in channel 1 is 20011 = 0x4E2B.
unsigned sample16(int x, int y, int c) { return unsigned(x * 3301 + y * 1777 + c * 20011) & 0xFFFF; }

// Joins the recipe of a file with what its decoding must give. The two depths differ where the
// decoder converts: 48 reported bits are delivered as 24, and 2 as 8.
struct PngCase {
    const char* name;
    std::function<PngSpec()> make;
    int bits;       // reported by the decoder
    int layerBits;  // of the delivered bitmap
    bool alpha;
    std::function<std::uint32_t(int, int)> expect; // 0xRRGGBBAA
};

// PNG stores 16-bit samples high byte first: 0x4E2B becomes 4E, 2B.
Bytes row16(std::initializer_list<unsigned> values)
{
    Bytes r;
    for (unsigned v : values) {
        r.push_back(std::uint8_t(v >> 8));
        r.push_back(std::uint8_t(v));
    }
    return r;
}

PngSpec rgb16(bool alpha)
{
    PngSpec s(W, H, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 16);
    for (int y = 0; y < H; ++y) {
        Bytes row;
        for (int x = 0; x < W; ++x) {
            // Channel 3 is the alpha, written from the same formula as the colours.
            for (int c = 0; c < (alpha ? 4 : 3); ++c) {
                const Bytes v = row16({sample16(x, y, c)});
                row.insert(row.end(), v.begin(), v.end());
            }
        }
        s.rows.push_back(row);
    }
    return s;
}

// The decoder keeps the high byte and drops the low one without rounding: 0x4E2B is expected as
// 0x4E. Without an alpha channel the pixel is opaque.
std::uint32_t rgb16Expect(int x, int y, bool alpha)
{
    auto hi = [&](int c) { return sample16(x, y, c) >> 8; };
    return (hi(0) << 24) | (hi(1) << 16) | (hi(2) << 8) | (alpha ? hi(3) : 255);
}

// Builds rows for any grey depth from a level function, which must stay below 2 to the power of
// depth: the packing does not mask it, and a larger level would spill into neighbouring pixels.
PngSpec grey(int depth, int (*level)(int, int))
{
    PngSpec s(W, H, PNG_COLOR_TYPE_GRAY, depth);
    for (int y = 0; y < H; ++y) {
        // Rounded up to whole bytes, plus one spare: 19 pixels of 2 bits are 38 bits, so 5 bytes
        // and the spare.
        Bytes row((W * depth + 7) / 8 + 1, 0);
        for (int x = 0; x < W; ++x) {
            const unsigned v = unsigned(level(x, y));
            if (depth == 16) {
                row[std::size_t(2 * x)] = std::uint8_t(v >> 8);
                row[std::size_t(2 * x + 1)] = std::uint8_t(v);
            } else {
                const int bit = x * depth;
                // The leftmost pixel takes the highest bits. At depth 2, x = 5 starts at bit 10,
                // which is byte 1 with a shift of 8 - 2 - 2 = 4. The row must start zeroed, as
                // values are or-ed in.
                row[std::size_t(bit / 8)] |= std::uint8_t(v << (8 - depth - bit % 8));
            }
        }
        s.rows.push_back(row);
    }
    return s;
}

int grey16Level(int x, int y) { return int(sample16(x, y, 0)); }
// Stays in 0 to 3, the range of two bits.
int grey2Level(int x, int y) { return (x + y) % 4; }
int grey8Level(int x, int y) { return (x * 13 + y * 7) % 256; }

// With x up to 18 and y up to 12, red and green reach 180 and 120 and do not wrap, so together
// they identify a pixel.
PngSpec rgb8(bool interlace)
{
    PngSpec s(W, H, PNG_COLOR_TYPE_RGB, 8, interlace);
    for (int y = 0; y < H; ++y) {
        Bytes row;
        for (int x = 0; x < W; ++x) {
            row.push_back(std::uint8_t(x * 10));
            row.push_back(std::uint8_t(y * 10));
            row.push_back(std::uint8_t((x + y) % 2 ? 200 : 7));
        }
        s.rows.push_back(row);
    }
    return s;
}

// With the key colour (30, 40, 200) only pixel (3, 4) turns clear: red fixes x, green fixes y, and
// the odd sum 7 gives blue 200.
std::uint32_t rgb8Expect(int x, int y, bool keyed)
{
    const unsigned b = (x + y) % 2 ? 200 : 7;
    const unsigned a = keyed && x == 3 && y == 4 ? 0 : 255;
    return (unsigned(x * 10) << 24) | (unsigned(y * 10) << 16) | (b << 8) | a;
}

// Builds 2 to the power of depth entries with colours computed from the index. The conversion to
// bytes wraps at depth 8, where i * 17 passes 255 from entry 15 * 17 = 255 onwards.
PngSpec palette(int depth, bool interlace)
{
    PngSpec s(W, H, PNG_COLOR_TYPE_PALETTE, depth, interlace);
    const int n = 1 << depth;
    for (int i = 0; i < n; ++i) {
        s.palette.push_back(std::uint8_t(i * 17));
        s.palette.push_back(std::uint8_t(255 - i * 5));
        s.palette.push_back(std::uint8_t(i * 3));
    }
    // Shorter than the palette, which PNG allows: entries from 4 on are opaque.
    s.trnsAlpha = {0, 128, 255, 64};
    for (int y = 0; y < H; ++y) {
        Bytes row((W * depth + 7) / 8 + 1, 0);
        for (int x = 0; x < W; ++x) {
            // Indexes run up to 18 + 12 * 3 = 54 before the remainder, so at depth 4 they wrap and
            // at depth 8 entries beyond 54 stay unused.
            const unsigned v = unsigned(x + y * 3) % unsigned(n);
            const int bit = x * depth;
            row[std::size_t(bit / 8)] |= std::uint8_t(v << (8 - depth - bit % 8));
        }
        s.rows.push_back(row);
    }
    return s;
}

// Repeats the palette's formulas; the masks stand for the wrap in the byte conversion. Index 54
// gives 918 & 0xFF = 150 in red and -15 & 0xFF = 241 in green.
std::uint32_t paletteExpect(int x, int y, int depth)
{
    const int n = 1 << depth;
    const int i = (x + y * 3) % n;
    const unsigned alphas[] = {0, 128, 255, 64};
    const unsigned a = i < 4 ? alphas[i] : 255;
    return (unsigned(i * 17 & 0xFF) << 24) | (unsigned((255 - i * 5) & 0xFF) << 16) | (unsigned(i * 3 & 0xFF) << 8) | a;
}

// Spreads one level over the three colours in the 0xRRGGBBAA form of the other expectations.
std::uint32_t greyExpect(unsigned g, unsigned a = 255) { return (g << 24) | (g << 16) | (g << 8) | a; }

// Each row gives name, recipe, reported depth, delivered depth, alpha and expected pixel. In grey2
// the factor 85 stretches levels 0 to 3 over 0 to 255.
const PngCase kCases[] = {
    {"rgb16", [] { return rgb16(false); }, 48, 24, false, [](int x, int y) { return rgb16Expect(x, y, false); }},
    {"rgba16", [] { return rgb16(true); }, 48, 24, true, [](int x, int y) { return rgb16Expect(x, y, true); }},
    {"grey16", [] { return grey(16, grey16Level); }, 8, 8, false,
     [](int x, int y) { return greyExpect(sample16(x, y, 0) >> 8); }},
    {"grey2", [] { return grey(2, grey2Level); }, 2, 8, false,
     [](int x, int y) { return greyExpect(unsigned(grey2Level(x, y) * 85)); }},
    {"grey8_trns",
     [] {
         PngSpec s = grey(8, grey8Level);
         s.hasTrnsColor = true;
         // 1 * 13 + 1 * 7 = 20. The expectation goes by level and not by position, so any other
         // pixel of level 20 must be clear too.
         s.trnsGray = 20; // the level at (1, 1)
         return s;
     },
     8, 8, true,
     [](int x, int y) {
         const unsigned g = unsigned(grey8Level(x, y));
         return greyExpect(g, g == 20 ? 0 : 255);
     }},
    {"grey16_trns",
     [] {
         PngSpec s = grey(16, grey16Level);
         s.hasTrnsColor = true;
         // The sample at (2, 3) is 11933 = 0x2E9D, and the key becomes 0x2EFF. The two differ in
         // full, yet the pixel must be clear since both have the high byte 0x2E.
         s.trnsGray = std::uint16_t(sample16(2, 3, 0) | 0x00FF); // compared after >> 8
         return s;
     },
     8, 8, true,
     [](int x, int y) {
         const unsigned g = sample16(x, y, 0) >> 8;
         return greyExpect(g, g == (sample16(2, 3, 0) >> 8) ? 0 : 255);
     }},
    {"rgb_trns",
     [] {
         PngSpec s = rgb8(false);
         s.hasTrnsColor = true;
         // The colour of pixel (3, 4), the one rgb8Expect clears when keyed.
         s.trnsRed = 30;
         s.trnsGreen = 40;
         s.trnsBlue = 200;
         return s;
     },
     24, 24, true, [](int x, int y) { return rgb8Expect(x, y, true); }},
    {"rgb8", [] { return rgb8(false); }, 24, 24, false, [](int x, int y) { return rgb8Expect(x, y, false); }},
    {"rgb8_adam7", [] { return rgb8(true); }, 24, 24, false, [](int x, int y) { return rgb8Expect(x, y, false); }},
    {"palette4_trns", [] { return palette(4, false); }, 4, 8, true,
     [](int x, int y) { return paletteExpect(x, y, 4); }},
    {"palette8_trns_adam7", [] { return palette(8, true); }, 8, 8, true,
     [](int x, int y) { return paletteExpect(x, y, 8); }},
    {"rgba16_adam7",
     [] {
         PngSpec s = rgb16(true);
         // The rows stay in their normal order; the flag alone asks for an interlaced file, so the
         // expectation is the same as for rgba16.
         s.interlace = true;
         return s;
     },
     48, 24, true, [](int x, int y) { return rgb16Expect(x, y, true); }},
};

// GoogleTest finds this through the type's namespace and prints the case name in failures; without
// it the output would be a dump of the struct's bytes.
void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngDecode : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngDecode, DecodesToExpectedBitsPixelsAndAlpha)
{
    const PngCase& c = GetParam();
    const Decoded d = decodeBytes(makePng(c.make()), "case.png");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_PNG);
    EXPECT_EQ(d.bits, c.bits);
    ASSERT_EQ(d.layers.size(), 1u);
    const Layer& l = d.layers[0];
    EXPECT_EQ(l.bits, c.layerBits);
    EXPECT_EQ(l.hasAlpha, c.alpha);
    // Size and presence of pixels are asserted before the loops, which would otherwise address
    // pixels a smaller result does not have.
    ASSERT_EQ(l.width, W);
    ASSERT_EQ(l.height, H);
    ASSERT_FALSE(l.rgba.empty());
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(l.pixel(x, y), c.expect(x, y)) << "at " << x << "," << y;
    }
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores. These tests are listed under Table/PngDecode, apart from the plain PngDecode
// tests below.
INSTANTIATE_TEST_SUITE_P(Table, PngDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngDecode, Adam7EqualsItsNonInterlacedTwin)
{
    PngSpec plain = palette(8, false);
    PngSpec laced = plain;
    laced.interlace = true;
    const Decoded a = decodeBytes(makePng(plain), "a.png");
    const Decoded b = decodeBytes(makePng(laced), "b.png");
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    // Comparing the indexes as well as the colours catches a pass put in the wrong place even
    // where two palette entries look alike.
    EXPECT_EQ(a.layers.at(0).raw, b.layers.at(0).raw);
    EXPECT_EQ(a.layers.at(0).rgba, b.layers.at(0).rgba);
}

TEST(PngDecode, TwoBitGreyKeepsIndexesAndFourEntryRamp)
{
    const Decoded d = decodeBytes(makePng(grey(2, grey2Level)), "g.png");
    ASSERT_EQ(d.code, 0);
    const Layer& l = d.layers.at(0);
    // The palette has the four levels of the file's depth, not 256, and the pixels keep their
    // values 0 to 3 as indexes.
    EXPECT_EQ(l.paletteCount, 4);
    EXPECT_EQ(l.raw[0], 0);
    EXPECT_EQ(l.raw[1], 1);
    EXPECT_EQ(l.raw[3], 3);
}

TEST(PngDecode, PaletteAlphaOffKeepsNoAlphaPlane)
{
    Options o;
    // The file carries alpha for its palette; with the parameter at 0 the layer must come out
    // without it.
    o.params = {{QDIDEC_PARAM_PNG_PALETTE_ALPHA, 0}};
    const Decoded d = decodeBytes(makePng(palette(4, false)), "p.png", o);
    ASSERT_EQ(d.code, 0);
    EXPECT_FALSE(d.layers.at(0).hasAlpha);
}

TEST(PngDecode, TransparentFirstMovesClearEntriesToTheFrontKeepingColours)
{
    PngSpec s = palette(4, false);
    s.palette.resize(30); // 10 entries
    // Entries 3 and 7 are the clear ones; entries 8 and 9, beyond the list, are opaque.
    s.trnsAlpha = {255, 255, 255, 0, 255, 255, 255, 0};
    // A byte holds two 4-bit indexes. Both are brought below 10, as 10 to 15 would point past the
    // shortened palette: 0xC5 becomes 0x25.
    for (auto& row : s.rows)
        for (auto& b : row)
            b = std::uint8_t(((b >> 4) % 10) << 4 | ((b & 15) % 10));
    Options o;
    o.params = {{QDIDEC_PARAM_PNG_TRANSPARENT_FIRST, 1}};
    const Bytes file = makePng(s);
    const Decoded plain = decodeBytes(file, "p.png");
    const Decoded moved = decodeBytes(file, "p.png", o);
    ASSERT_EQ(moved.code, 0);
    // Indexes, colours and alpha must move together, so the picture looks the same in both
    // decodings.
    EXPECT_EQ(plain.layers.at(0).rgba, moved.layers.at(0).rgba);
    // index 3 became 0, index 7 became 1, index 0 became 2
    for (std::size_t i = 0; i < plain.layers[0].raw.size(); ++i) {
        const int before = plain.layers[0].raw[i];
        // The new order of the old entries is 3, 7, 0, 1, 2, 4, 5, 6, 8, 9. Entries before 3 move
        // by two, those between 3 and 7 by one, and those after 7 keep their place.
        const int expected = before == 3 ? 0 : before == 7 ? 1 : before < 3 ? before + 2 : before < 7 ? before + 1 : before;
        ASSERT_EQ(moved.layers[0].raw[i], expected);
    }
}

TEST(PngDecode, TruncatedDataGives103AndOtherFormatsAreRefused)
{
    Bytes file = makePng(rgb8(false));
    // The closing IEND chunk takes 12 bytes, so the cut of 40 reaches back into the image data.
    file.resize(file.size() - 40);
    EXPECT_EQ(decodeBytes(file, "t.png", {{}, {QDIFORMAT_PNG}, true}).code, 103);
    const Bytes notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0};
    // Another format fails at the start with 102, whereas the cut PNG is reported by its decoding
    // code.
    EXPECT_EQ(decodeBytes(notPng, "x.png", {{}, {QDIFORMAT_PNG}, true}).init, 102);
}

TEST(PngDecode, DamagedImageDataGives103)
{
    Bytes file = makePng(rgb8(false));
    const std::string text(file.begin(), file.end());
    const auto idat = text.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk's data begins 4 bytes after its type, so this changes the fifth data byte, behind
    // the two-byte zlib header. The chunks before it are intact and the start still succeeds.
    file[idat + 8] ^= 0x5A;
    const Decoded d = decodeBytes(file, "c.png", {{}, {QDIFORMAT_PNG}, true});
    EXPECT_EQ(d.init, 0);
    EXPECT_EQ(d.code, 103);
}

// Text chunks are no part of the image: the decoder passes over them, so a
// chunk that declares more than the file holds costs nothing but the file.
TEST(PngDecode, TextChunksArePassedOver)
{
    const Bytes plain = makePng(rgb8(false));
    // Puts one complete chunk into the good file: length, type, data and checksum, with numbers in
    // PNG's big-endian order.
    auto withChunk = [&](const char* type, const std::string& data) {
        Writer chunk;
        chunk.bigEndian = true;
        chunk.u32(std::uint32_t(data.size())).text(type).text(data);
        // A PNG checksum covers type and data but not the length, so the first 4 bytes are
        // skipped. A wrong one would test damage and not a text chunk.
        chunk.u32(std::uint32_t(crc32(0, chunk.data.data() + 4, uInt(chunk.data.size() - 4))));
        Bytes file = plain;
        // 8 bytes of signature and 25 of IHDR (length 4, type 4, data 13, checksum 4) make 33.
        file.insert(file.begin() + 33, chunk.data.begin(), chunk.data.end()); // after IHDR
        return file;
    };
    const Decoded expected = decodeBytes(plain, "p.png");
    ASSERT_EQ(expected.code, 0);
    for (const char* type : {"tEXt", "zTXt", "iTXt"}) {
        // The length is given because the zeros inside would end the string early: 7 + 4 + 5
        // characters and the literal's closing zero make 17.
        const Decoded d = decodeBytes(withChunk(type, std::string("Comment\0\0\0\0words", 17)), "t.png");
        EXPECT_EQ(d.code, 0) << type;
        ASSERT_EQ(d.layers.size(), 1u) << type;
        EXPECT_EQ(d.layers[0].rgba, expected.layers[0].rgba) << type;
        // A length of almost 2 GB with the file ending after it.
        Bytes cut(plain.begin(), plain.begin() + 33);
        Writer head;
        head.bigEndian = true;
        // Only the 7 bytes of the word follow the declared length, so the start has to fail when
        // the file ends.
        head.u32(0x7E000037).text(type).text("Comment");
        cut.insert(cut.end(), head.data.begin(), head.data.end());
        EXPECT_NE(decodeBytes(cut, "c.png", {{}, {QDIFORMAT_PNG}, true}).init, 0) << type;
    }
}

} // namespace
