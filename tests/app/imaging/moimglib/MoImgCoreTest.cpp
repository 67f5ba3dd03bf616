/*
 * Checks the imaging library piece by piece: the byte stream, the palette and pixel-record helpers
 * and the size checks, then small BMP and GIF files loaded whole. The low-level calls report
 * failure by throwing an int code, which raised turns into a value to compare, while legacyLoad
 * gives a code in its result. The stream, gImgContext and MAX_LOADABLE_FSIZE hold state that
 * outlives a call, so a test sets what it relies on and puts limits back.
 */
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"
#include "platform/rtl/UnicodeString.h"
#include "tests/app/imaging/moimglib/MoImgTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace moimglib;
using qditest::Bytes;
using qditest::Writer;

namespace {

// Owns one record for the length of a scope, so it is freed also when an ASSERT leaves the test
// early.
struct Freed {
    BITMAPINFO* p;
    ~Freed() { std::free(p); }
};

// Returns the int that f throws, or 0 when it throws nothing. Other exception types are not caught
// here and go on to the test framework.
int raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (int code) {
        return code;
    }
    return 0;
}

class MoImgCore : public ::testing::Test {
protected:
    void SetUp() override { dir_ = qditest::makeTempDir(); }
    void TearDown() override { stream_close(); }
    std::wstring write(const std::string& name, const Bytes& data)
    {
        qditest::writeFile(dir_ + "/" + name, data);
        return UnicodeString(dir_ + "/" + name).ToWide();
    }
    std::string dir_;
};

} // namespace

TEST_F(MoImgCore, StreamRefillsSeeksAndEnds)
{
    Bytes data(32768);
    // The pattern is i * 7 modulo 256, so byte 64 is 192, byte 65 is 199 and byte 100 is 188.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i * 7);
    stream_open(write("exact.bin", data).c_str());
    EXPECT_EQ(stream_size(), 32768u);
    Bytes got(32768);
    EXPECT_EQ(get_bytes(got.data(), 32768), 32768);
    EXPECT_EQ(got, data);
    EXPECT_EQ(raised([] { get_byte(); }), 5); // the refill yields nothing

    stream_seek(100);
    EXPECT_EQ(get_byte(), std::uint8_t(700));
    // Setting the base also moves the position: the next byte is file byte 64, and stream_tell
    // counts from the base, giving 1 after it.
    stream_set_base(64);
    EXPECT_EQ(get_byte(), std::uint8_t(64 * 7));
    EXPECT_EQ(stream_tell(), 1);
    stream_set_byte_order(1);
    stream_seek(0);
    EXPECT_EQ(get_word(), 256u * std::uint8_t(64 * 7) + std::uint8_t(65 * 7));
    stream_set_byte_order(0);
    stream_seek(0);
    EXPECT_EQ(get_dword(), std::uint32_t(std::uint8_t(448)) | std::uint32_t(std::uint8_t(455)) << 8 |
                               std::uint32_t(std::uint8_t(462)) << 16 | std::uint32_t(std::uint8_t(469)) << 24);
    // Short data at the end: the count copied so far.
    stream_set_base(0);
    stream_seek(32760);
    EXPECT_EQ(get_bytes(got.data(), 100), 8);
    EXPECT_EQ(raised([&] { get_bytes(got.data(), -1); }), 5);
    stream_close();

    EXPECT_EQ(raised([&] { stream_open((UnicodeString(dir_) + "/missing").ToWide().c_str()); }), 2);
    EXPECT_EQ(raised([&] { stream_open(UnicodeString(dir_).ToWide().c_str()); }), 2);
    // The limit is global, so it has to go back to its former value for later tests. One byte
    // above it is enough for code 7.
    MAX_LOADABLE_FSIZE = 100;
    EXPECT_EQ(raised([&] { stream_open(write("big.bin", Bytes(101)).c_str()); }), 7);
    MAX_LOADABLE_FSIZE = 73400320;
}

TEST_F(MoImgCore, RecordsAndPalettes)
{
    struct Case {
        int depth, colors, entries;
        std::uint32_t used;
        int bits;
    };
    // Colour counts are bounded: 0 means the full 1 << depth, 300 falls to 256 and 1 rises to 2. A
    // full 256-entry palette is recorded as biClrUsed 0. Depths 1, 4 and 8 are stored as 8 bits,
    // 15 as 24.
    for (Case c : {Case{1, 0, 2, 2, 8}, Case{8, 0, 256, 0, 8}, Case{8, 300, 256, 0, 8}, Case{4, 5, 5, 5, 8},
                   Case{8, 1, 2, 2, 8}, Case{24, 0, 0, 0, 24}, Case{15, 0, 0, 0, 24}}) {
        Freed bi{alloc_dib(10, 3, c.depth, c.colors)};
        ASSERT_NE(bi.p, nullptr);
        EXPECT_EQ(palette_count(bi.p), c.bits > 8 ? 0 : c.entries) << c.depth << "/" << c.colors;
        EXPECT_EQ(bi.p->bmiHeader.biClrUsed, c.used);
        EXPECT_EQ(bi.p->bmiHeader.biBitCount, c.bits);
        // Rows are padded to four bytes: 10 pixels take 10, rounded to 12, or 30, rounded to 32.
        EXPECT_EQ(img_linesize(bi.p), c.bits == 8 ? 12 : 32);
    }
    set_gray_palette(1);
    EXPECT_EQ(gImgContext.palette[0][0], 0);
    EXPECT_EQ(gImgContext.palette[1][0], 255);
    set_gray_palette(2);
    EXPECT_EQ(gImgContext.palette[1][1], 85);
    EXPECT_EQ(gImgContext.palette[2][2], 170);

    // A copy placed at x = -3 starts from the source's fourth column.
    Freed src{alloc_dib(5, 2, 8, 0)}, dst{alloc_dib(4, 3, 8, 0)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            img_y_adr(src.p, y)[x] = std::uint8_t(10 * y + x);
    // Target (x, y) takes source (x + 3, y - 1): target (1, 2) gets source (4, 1), which is 14,
    // while target (2, 1) would need column 5 and stays 0.
    img_copy(dst.p, src.p, -3, 1);
    EXPECT_EQ(img_y_adr(dst.p, 1)[0], 3);
    EXPECT_EQ(img_y_adr(dst.p, 2)[1], 14);
    EXPECT_EQ(img_y_adr(dst.p, 1)[2], 0);
    EXPECT_EQ(raised([&] { img_y_adr(dst.p, 3); }), 4);
    EXPECT_EQ(raised([] { img_x_size(nullptr); }), 4);

    Freed lookup{alloc_alpha_dib(100, 100, 8)};
    EXPECT_EQ(lookup.p->bmiHeader.biWidth, 16);
    EXPECT_EQ(img_y_adr(lookup.p, 0)[0], 0);
    EXPECT_EQ(img_y_adr(lookup.p, 15)[15], 255);
}

TEST_F(MoImgCore, ImageSizeChecksComeInOrder)
{
    gImgContext.load_pass = 0;
    // Width and depth are both out of range here; code 7 shows that the width is judged first.
    EXPECT_EQ(raised([] { set_image_size(5000, 10, 99, 0); }), 7);
    EXPECT_EQ(raised([] { set_image_size(10, 10, 49, 0); }), 4);
    EXPECT_EQ(raised([] { set_image_size(0, 10, 8, 0); }), 4);
    EXPECT_EQ(raised([] { set_image_size(10, 10, 8, -1); }), 4);
    set_image_size(10, 10, 4, 100);
    EXPECT_EQ(gImgContext.cur_colors, 16);
    // In pass 1 the size must agree with the one set in pass 0, so 11 x 10 fails and 10 x 10
    // passes.
    gImgContext.load_pass = 1;
    EXPECT_EQ(raised([] { set_image_size(11, 10, 4, 0); }), 4);
    EXPECT_EQ(raised([] { set_image_size(10, 10, 4, 0); }), 0);
    gImgContext.load_pass = 0;
}

TEST_F(MoImgCore, BmpPrefixesArraysAndRunLength)
{
    // 4 x 2, 8 bits, colour table of 8 entries; entry 5 is transparent in .qbm.
    const auto bmp = [](const Bytes& pixels, int compression, int prefix = 0) {
        Writer w;
        w.zeros(std::size_t(prefix));
        // The pixel offset 86 counts from the BM mark and ignores the prefix. In the table below
        // red is ten times the index, so a test can read the index back.
        w.text("BM").u32(0).u16(0).u16(0).u32(54 + 32);
        w.u32(40).u32(4).u32(2).u16(1).u16(8).u32(std::uint32_t(compression)).u32(0).u32(0).u32(0).u32(8).u32(0);
        for (int i = 0; i < 8; ++i)
            w.u8(i * 30).u8(i * 20).u8(i * 10).u8(i == 5 ? 0 : 255);
        w.bytes(pixels);
        return w.data;
    };
    const Bytes raw = {1, 2, 3, 4, 5, 6, 7, 0};
    const std::string base = dir_ + "/";
    struct Case {
        std::string name;
        Bytes data;
        int code, topLeftRed; // the top visible row is the last file row
    };
    // In the RLE8 data 4 5 gives file row 0 four pixels of index 5, 0 0 ends the row, 2 6 2 7
    // fills the top row and 0 1 ends the image, so the top left red is 60.
    for (const Case& c : {Case{"p0.bmp", bmp(raw, 0), 0, 50}, Case{"p128.bmp", bmp(raw, 0, 128), 0, 50},
                          Case{"p100.bmp", bmp(raw, 0, 100), 4, 0},
                          Case{"rle.bmp", bmp({4, 5, 0, 0, 2, 6, 2, 7, 0, 1}, 1), 0, 60}}) {
        qditest::writeFile(base + c.name, c.data);
        const moimgtest::Image img = moimgtest::legacyLoad(base + c.name);
        EXPECT_EQ(img.code, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(img.rgba[0], c.topLeftRed) << c.name;
        }
    }
    // RLE8 delta: the skipped pixels of both rows stay index 0.
    qditest::writeFile(base + "delta.bmp", bmp({2, 1, 0, 2, 1, 1, 2, 7, 0, 1}, 1));
    // Two pixels of index 1 are followed by a step of one right and one up, to column 3 of the top
    // row. The run of two 7s has room for just one there.
    const moimgtest::Image delta = moimgtest::legacyLoad(base + "delta.bmp");
    ASSERT_EQ(delta.code, 0);
    // File row 0 (bottom): 1 1 0 0; file row 1 (top): 0 0 0 7.
    EXPECT_EQ(delta.rgba[4 * 3], 70);
    EXPECT_EQ(delta.rgba[4 * 0], 0);
    EXPECT_EQ(delta.rgba[4 * 4], 10);

    // The same bytes go under two names: the extension decides whether the fourth byte of a colour
    // entry counts as alpha.
    const Bytes table = bmp(raw, 0);
    qditest::writeFile(base + "a.qbm", table);
    qditest::writeFile(base + "a.bmp", table);
    EXPECT_EQ(moimgtest::legacyLoad(base + "a.qbm").rgba[3], 0);   // index 5: transparent
    EXPECT_EQ(moimgtest::legacyLoad(base + "a.qbm").rgba[7], 255);
    EXPECT_EQ(moimgtest::legacyLoad(base + "a.bmp").rgba[3], 255);

    // An OS/2 bitmap array of three: the last one loads; a chain that loops is refused.
    const auto arrayOf = [&](bool loop) {
        Writer w;
        w.text("BA").u32(40).u32(14).u16(0).u16(0);
        // Each array header takes 14 bytes, so the next ones lie at 14 and 28, and offset 0 ends
        // the chain. With loop set, the second header points at itself.
        w.text("BA").u32(40).u32(loop ? 14 : 28).u16(0).u16(0);
        w.text("BA").u32(40).u32(0).u16(0).u16(0);
        Bytes image = bmp(raw, 0);
        image[10] = std::uint8_t(42 + 54 + 32); // pixel offset from the file start
        w.bytes(image);
        return w.data;
    };
    qditest::writeFile(base + "array.bmp", arrayOf(false));
    const moimgtest::Image arr = moimgtest::legacyLoad(base + "array.bmp");
    ASSERT_EQ(arr.code, 0);
    EXPECT_EQ(arr.rgba[0], 50);
    qditest::writeFile(base + "loop.bmp", arrayOf(true));
    EXPECT_EQ(moimgtest::legacyLoad(base + "loop.bmp").code, 4);
}

TEST_F(MoImgCore, GifFirstImageTransparencyAndInterlace)
{
    // A 10 x 10 frame at (50, 50) of a 100 x 100 screen is a 10 x 10 image.
    const std::string base = dir_ + "/";
    ASSERT_TRUE(moimgtest::magick({"-size", "10x10", "xc:red", "-fill", "blue", "-draw", "point 3,3", "-repage",
                                   "100x100+50+50", base + "frame.gif"}));
    const moimgtest::Image first = moimgtest::legacyLoad(base + "frame.gif");
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.width, 10);
    EXPECT_EQ(first.rgba[4 * (3 * 10 + 3) + 2], 255); // blue at (3, 3)

    // Columns 0 to 2 are green and 3 to 5 transparent, hence alpha 255 at pixel 0 and 0 at pixel
    // 5.
    ASSERT_TRUE(moimgtest::magick({"-size", "6x10", "xc:none", "-fill", "green", "-draw", "rectangle 0,0 2,9",
                                   "-interlace", "GIF", base + "t.gif"}));
    const moimgtest::Image t = moimgtest::legacyLoad(base + "t.gif");
    ASSERT_EQ(t.code, 0);
    EXPECT_EQ(moimgtest::maxDifference(t, moimgtest::pillowLoad(base + "t.gif")), 0);
    EXPECT_EQ(t.rgba[3], 255);
    EXPECT_EQ(t.rgba[4 * 5 + 3], 0);
}
