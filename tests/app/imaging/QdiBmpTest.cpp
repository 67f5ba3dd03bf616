// BMP decoding: layouts, depths, encodings and the alpha policies.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qditest;

namespace {

// A case describes the file in stored form: row padding, row order and blue-green-red bytes are up
// to whoever fills pixels, since makeBmp copies them untouched.
struct BmpSpec {
    // comp 0 is plain, 1 RLE8, 2 RLE4, 3 bit masks.
    BmpSpec(int info, int w, int h, int b, std::uint32_t comp = 0, std::uint32_t colors = 0)
        : infoSize(info), width(w), height(h), bits(b), compression(comp), colorsUsed(colors) {}
    int infoSize = 40;
    int width = 0, height = 0, bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    Bytes palette;                      // entries as stored (3 or 4 bytes each)
    std::vector<std::uint32_t> masks;   // in the header (56+) or after a 40-byte one
    Bytes pixels;                       // as stored
};

Bytes makeBmp(const BmpSpec& s, std::size_t prefix = 0)
{
    Writer w;
    w.zeros(prefix);
    // Behind a 40-byte header the masks are three extra words that push the pixels back by 12
    // bytes; larger headers hold them inside.
    const bool masksAfter = s.infoSize == 40 && !s.masks.empty();
    // Counts from the BM mark and leaves the prefix out: a 40-byte header with no palette or masks
    // gives 54.
    const std::uint32_t offset =
        14 + std::uint32_t(s.infoSize) + std::uint32_t(s.palette.size()) + (masksAfter ? 12 : 0);
    w.text("BM").u32(0).u16(0).u16(0).u32(offset).u32(std::uint32_t(s.infoSize));
    if (s.infoSize == 12) {
        w.u16(unsigned(s.width)).u16(unsigned(s.height)).u16(1).u16(unsigned(s.bits));
    } else {
        // A negative height wraps to two's complement, -2 to 0xFFFFFFFE, which marks rows stored
        // top down.
        w.u32(std::uint32_t(s.width)).u32(std::uint32_t(s.height)).u16(1).u16(unsigned(s.bits));
        w.u32(s.compression).u32(0).u32(0).u32(0).u32(s.colorsUsed).u32(0);
        // Forty bytes and four masks make 56. Masks not given are written as zero, and so is the
        // rest of the header, 68 bytes for size 124.
        if (s.infoSize >= 56) {
            for (int i = 0; i < 4; ++i)
                w.u32(i < int(s.masks.size()) ? s.masks[std::size_t(i)] : 0);
            w.zeros(std::size_t(s.infoSize - 56));
        }
    }
    if (masksAfter)
        for (int i = 0; i < 3; ++i)
            w.u32(s.masks[std::size_t(i)]);
    w.bytes(s.palette).bytes(s.pixels);
    return w.data;
}

// n must be at least 2, since n - 1 divides. Four entries give 0, 85, 170 and 255; sixteen give
// multiples of 17, so index 2 is 0x22.
Bytes greyPalette(int n, int fourth = 0)
{
    Bytes p;
    for (int i = 0; i < n; ++i) {
        const auto v = std::uint8_t(i * 255 / (n - 1));
        p.insert(p.end(), {v, v, v, std::uint8_t(fourth)});
    }
    return p;
}

struct BmpCase {
    const char* name;
    std::function<Bytes()> make;
    int width, height;
    bool alpha;
    std::vector<std::tuple<int, int, std::uint32_t>> pixels; // x, y, 0xRRGGBBAA
};

// GoogleTest picks this overload up and shows the case name instead of the raw bytes of the
// struct.
void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

const BmpCase kBmpCases[] = {
    {"top_down_24",
     [] {
         // Six colour bytes per row are padded to eight, as BMP rows end on a multiple of four.
         BmpSpec s(40, 2, -2, 24);
         s.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
         return makeBmp(s);
     },
     2, 2, false, {{0, 0, 0x030201FFu}, {1, 1, 0x0C0B0AFFu}}},
    {"bottom_up_with_prefix_128",
     [] {
         // With a positive height the first stored row is the bottom one, so 1, 2, 3 lands at y =
         // 1.
         BmpSpec s(40, 1, 2, 24);
         s.pixels = {1, 2, 3, 0, 7, 8, 9, 0};
         return makeBmp(s, 128);
     },
     1, 2, false, {{0, 0, 0x090807FFu}, {0, 1, 0x030201FFu}}},
    {"bitfields_565",
     [] {
         // Fields are shifted up without filling the low bits: five set bits give 31 × 8 = 0xF8,
         // six give 63 × 4 = 0xFC.
         BmpSpec s(40, 2, 1, 16, 3);
         s.masks = {0xF800, 0x07E0, 0x001F};
         s.pixels = {0xFF, 0xFF, 0x00, 0xF8, 0, 0, 0, 0};
         return makeBmp(s);
     },
     2, 1, false, {{0, 0, 0xF8FCF8FFu}, {1, 0, 0xF80000FFu}}},
    {"bitfields_alpha_1555_in_v5_header",
     [] {
         // The words are 0x801F and 0x001F, the same blue with and without the alpha bit. A set
         // one-bit alpha becomes FF, not 0x80.
         BmpSpec s(124, 2, 1, 16, 3);
         s.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
         s.pixels = {0x1F, 0x80, 0x1F, 0x00, 0, 0, 0, 0};
         return makeBmp(s);
     },
     2, 1, true, {{0, 0, 0x0000F8FFu}, {1, 0, 0x0000F800u}}},
    {"rgb555_high_bit_alpha",
     [] {
         // No masks here: the top bit of 0xFFFF is set, so it counts as alpha and 0x7C00 turns
         // clear. In the next case no pixel sets it and the image is opaque.
         BmpSpec s(40, 2, 1, 16);
         s.pixels = {0xFF, 0xFF, 0x00, 0x7C, 0, 0, 0, 0};
         return makeBmp(s);
     },
     2, 1, true, {{0, 0, 0xF8F8F8FFu}, {1, 0, 0xF8000000u}}},
    {"rgb555_without_alpha_bits",
     [] {
         BmpSpec s(40, 1, 1, 16);
         s.pixels = {0x00, 0x7C, 0, 0};
         return makeBmp(s);
     },
     1, 1, false, {{0, 0, 0xF80000FFu}}},
    {"r565",
     [] {
         // Stored little-endian, the compression field spells R565, and no masks follow.
         BmpSpec s(40, 1, 1, 16, 0x35363552);
         s.pixels = {0xE0, 0x07, 0, 0};
         return makeBmp(s);
     },
     1, 1, false, {{0, 0, 0x00FC00FFu}}},
    {"rgba32_all_zero_alpha_is_opaque",
     [] {
         BmpSpec s(40, 2, 1, 32);
         s.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
         return makeBmp(s);
     },
     2, 1, false, {{0, 0, 0x030201FFu}, {1, 0, 0x060504FFu}}},
    {"rgba32_one_alpha_keeps_all",
     [] {
         // A single alpha other than zero makes the whole channel count, so the first pixel stays
         // clear, unlike in the case above.
         BmpSpec s(40, 2, 1, 32);
         s.pixels = {1, 2, 3, 0, 4, 5, 6, 9};
         return makeBmp(s);
     },
     2, 1, true, {{0, 0, 0x03020100u}, {1, 0, 0x06050409u}}},
    {"one_bit_cut_at_width",
     [] {
         // Bits are read from the top: 0xA5 is 10100101, and 0x40 supplies 0 and 1 for x = 8 and
         // 9. Its other six bits lie beyond the width.
         BmpSpec s(40, 10, 1, 1);
         s.palette = greyPalette(2);
         s.pixels = {0xA5, 0x40, 0, 0};
         return makeBmp(s);
     },
     10, 1, false, {{0, 0, 0xFFFFFFFFu}, {1, 0, 0x000000FFu}, {7, 0, 0xFFFFFFFFu}, {9, 0, 0xFFFFFFFFu}}},
    {"one_bit_run_length",
     [] {
         // One-bit runs use a nibble per pixel, as in RLE4: four pixels from 0x10 alternate 1, 0,
         // 1, 0.
         BmpSpec s(40, 4, 1, 1, 2);
         s.palette = greyPalette(2);
         s.pixels = {4, 0x10, 0, 0};
         return makeBmp(s);
     },
     4, 1, false, {{0, 0, 0xFFFFFFFFu}, {1, 0, 0x000000FFu}, {2, 0, 0xFFFFFFFFu}, {3, 0, 0x000000FFu}}},
    {"two_bit_four_entry_palette",
     [] {
         // 0x1B is 00 01 10 11, the indexes 0 to 3.
         BmpSpec s(40, 4, 1, 2);
         s.palette = greyPalette(4);
         s.pixels = {0x1B, 0, 0, 0};
         return makeBmp(s);
     },
     4, 1, false, {{0, 0, 0x000000FFu}, {1, 0, 0x555555FFu}, {3, 0, 0xFFFFFFFFu}}},
    {"rle8_run_delta_and_end",
     [] {
         // Five pixels of 7 fill the bottom row up to x = 4. The delta 0, 2, 3, 1 moves three
         // right and one up, 0, 0 ends that row, then two pixels of 9 start the top row and 0, 1
         // ends the bitmap. Skipped pixels show index 0.
         BmpSpec s(40, 8, 3, 8, 1);
         s.palette = greyPalette(256);
         s.pixels = {5, 7, 0, 2, 3, 1, 0, 0, 2, 9, 0, 1};
         return makeBmp(s);
     },
     8, 3, false,
     {{0, 2, 0x070707FFu}, {4, 2, 0x070707FFu}, {5, 2, 0x000000FFu}, {3, 1, 0x000000FFu}, {0, 0, 0x090909FFu},
      {2, 0, 0x000000FFu}}},
    {"rle4_absolute_odd",
     [] {
         // 0, 3 announces three literal pixels: nibbles 1, F and 2, with the last nibble unused.
         // Two bytes are already an even count, so no padding comes before the end mark.
         BmpSpec s(40, 4, 1, 4, 2);
         s.palette = greyPalette(16);
         s.pixels = {0, 3, 0x1F, 0x20, 0, 1};
         return makeBmp(s);
     },
     4, 1, false, {{0, 0, 0x111111FFu}, {1, 0, 0xFFFFFFFFu}, {2, 0, 0x222222FFu}, {3, 0, 0x000000FFu}}},
    {"os2_core_header",
     [] {
         BmpSpec s(12, 2, 1, 8);
         s.palette = Bytes(256 * 3, 0);
         s.palette[3] = 10; // entry 1: blue 10, green 20, red 30
         s.palette[4] = 20;
         s.palette[5] = 30;
         s.pixels = {1, 0, 0, 0};
         return makeBmp(s);
     },
     2, 1, false, {{0, 0, 0x1E140AFFu}, {1, 0, 0x000000FFu}}},
    {"palette_fourth_byte_alpha",
     [] {
         // colorsUsed 2 keeps the palette at two entries. One fourth byte other than zero makes
         // both count as alpha, 200 being 0xC8.
         BmpSpec s(40, 2, 1, 8, 0, 2);
         s.palette = {1, 2, 3, 0, 4, 5, 6, 200};
         s.pixels = {0, 1, 0, 0};
         return makeBmp(s);
     },
     2, 1, true, {{0, 0, 0x03020100u}, {1, 0, 0x060504C8u}}},
};

class BmpDecode : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecode, Pixels)
{
    const BmpCase& c = GetParam();
    const Decoded d = decodeBytes(c.make(), "case.bmp");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_BMP);
    ASSERT_EQ(d.layers.size(), 1u);
    const Layer& l = d.layers[0];
    // Sizes are asserted first, so that the pixel reads below run just on a layer of the expected
    // shape.
    ASSERT_EQ(l.width, c.width);
    ASSERT_EQ(l.height, c.height);
    EXPECT_EQ(l.hasAlpha, c.alpha);
    for (const auto& [x, y, rgba] : c.pixels)
        EXPECT_EQ(l.pixel(x, y), rgba) << "at " << x << "," << y;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BmpDecode, ::testing::ValuesIn(kBmpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecode, Os2ArrayDecodesItsLastEntry)
{
    // Three array headers ("BA", size 40, next offset, two screen sizes), the
    // last followed by the bitmap of one red pixel.
    Writer w;
    const std::size_t entry = 2 + 4 + 4 + 4;
    // Next offsets are 14, 28 and 0; zero ends the list.
    for (int i = 0; i < 3; ++i)
        w.text("BA").u32(40).u32(i < 2 ? std::uint32_t(entry * (i + 1)) : 0).u16(0).u16(0);
    BmpSpec s(40, 1, 1, 24);
    s.pixels = {0, 0, 255, 0};
    Bytes image = makeBmp(s);
    // 54 + 42 = 96 still fits in the low byte, so the other three offset bytes can stay.
    image[10] = std::uint8_t(image[10] + 3 * entry); // the bits offset counts from the file start
    w.bytes(image);
    const Decoded d = decodeBytes(w.data, "array.bmp");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.layers.at(0).pixel(0, 0), 0xFF0000FFu);
}

TEST(BmpDecode, ALoopingArrayIsRefused)
{
    Writer w;
    // Both entries name offset 14, where the second one starts, so following the links would come
    // back to it without end.
    w.text("BA").u32(40).u32(14).u16(0).u16(0).text("BA").u32(40).u32(14).u16(0).u16(0);
    EXPECT_EQ(decodeBytes(w.data, "loop.bmp").init, 102);
}

TEST(BmpDecode, RefusedLayouts)
{
    // RLE4 is not valid for eight bits per pixel.
    BmpSpec rle4on8(40, 2, 1, 8, 2);
    rle4on8.palette = greyPalette(256);
    rle4on8.pixels = {0, 1};
    EXPECT_EQ(decodeBytes(makeBmp(rle4on8), "a.bmp").code, 102);
    BmpSpec badBits(40, 2, 1, 7);
    EXPECT_EQ(decodeBytes(makeBmp(badBits), "b.bmp").init, 102);
    BmpSpec wide(40, 12801, 1, 24);
    EXPECT_EQ(decodeBytes(makeBmp(wide), "c.bmp").init, 102); // every probe fails: 102
    // Four rows of 12 bytes need 48; the file has 20, enough for one row and part of the next.
    BmpSpec cut(40, 4, 4, 24);
    cut.pixels = Bytes(20, 1);
    EXPECT_EQ(decodeBytes(makeBmp(cut), "d.bmp").code, 105);
}

TEST(BmpDecode, PolicyParameters)
{
    BmpSpec s(40, 1, 1, 32);
    // Alpha 0 in the one pixel would by default come out opaque; the parameter keeps it as stored.
    s.pixels = {1, 2, 3, 0};
    Options keep;
    keep.params = {{QDIDEC_PARAM_BMP_KEEP_ALPHA, 1}};
    const Decoded kept = decodeBytes(makeBmp(s), "k.bmp", keep);
    ASSERT_EQ(kept.code, 0);
    EXPECT_TRUE(kept.layers.at(0).hasAlpha);
    EXPECT_EQ(kept.layers[0].pixel(0, 0), 0x03020100u);

    QDIDECODER d = qdiCreateDecoder();
    const Bytes file = makeBmp(s);
    struct Mem {
        // Borrowed, so file and mem must outlive the decoder's use of them.
        const Bytes* b;
        std::uint32_t pos;
    } mem{&file, 0};
    // The lambdas capture nothing, so they can serve as plain callbacks, with their state coming
    // in through h. A read near the end hands over what is left and reports that count in got.
    auto rd = [](void* h, void* buf, std::uint32_t n, std::uint32_t* got) {
        auto* m = static_cast<Mem*>(h);
        *got = std::min<std::uint32_t>(n, std::uint32_t(m->b->size()) - m->pos);
        std::copy_n(m->b->data() + m->pos, *got, static_cast<std::uint8_t*>(buf));
        m->pos += *got;
        return true;
    };
    auto sp = [](void* h, std::uint32_t p) { return static_cast<Mem*>(h)->pos = p, true; };
    ASSERT_EQ(qdiDecoderInitialize(d, &mem, std::uint32_t(file.size()), rd, sp, nullptr, "x.bmp"), 0);
    // 3 is refused as a value with 107, 0 is accepted, and a PNG parameter on this BMP decoder
    // gives 108.
    EXPECT_EQ(qdiSetDecoderParam(d, QDIDEC_PARAM_BMP_INDEXED_ALPHA, 3, 0), 107);
    EXPECT_EQ(qdiSetDecoderParam(d, QDIDEC_PARAM_BMP_TRUECOLOR_ALPHA, 0, 0), 0);
    EXPECT_EQ(qdiSetDecoderParam(d, QDIDEC_PARAM_PNG_PALETTE_ALPHA, 0, 0), 108);
    qdiCloseDecoder(d);
}

} // namespace
