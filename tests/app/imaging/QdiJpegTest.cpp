// JPEG decoding through libjpeg: output forms and failures.
#include "app/imaging/MoJpegScanLimit.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

using namespace qditest;

namespace {

// The sample files are made once for the whole suite and shared, so tests must only read them. A
// test that needs a damaged file changes a copy in memory.
class JpegDecode : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new std::string(makeTempDir());
        // Red is x * 6 and green y * 10, at most 234 and 230 in a 40 x 24 image, so no value
        // leaves the byte range and any pixel's colour can be computed from its position.
        const std::string script = "import sys\nfrom PIL import Image\n"
                                   "im = Image.new('RGB', (40, 24))\n"
                                   "im.putdata([(x * 6, y * 10, 128) for y in range(24) for x in range(40)])\n"
                                   "im.save(sys.argv[1] + '/colour.jpg', quality=95)\n"
                                   "im.convert('L').save(sys.argv[1] + '/grey.jpg', quality=95)\n"
                                   "im.save(sys.argv[1] + '/progressive.jpg', quality=95, progressive=True)\n";
        // After -c and the script, the folder arrives as sys.argv[1]. The result is kept because
        // the tests assert it first and so stop before decoding files that were not made.
        ok_ = run({"/usr/bin/python3", "-c", script, *dir_});
    }
    static void TearDownTestSuite()
    {
        run({"/bin/rm", "-rf", *dir_});
        delete dir_;
    }
    // Static because the suite's set-up runs before any fixture object exists.
    static std::string* dir_;
    static bool ok_;
};

std::string* JpegDecode::dir_ = nullptr;
bool JpegDecode::ok_ = false;

TEST_F(JpegDecode, GreyGivesEightBitsWithAGreyPalette)
{
    ASSERT_TRUE(ok_);
    const Decoded d = decodeFile(*dir_ + "/grey.jpg");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_JPEG);
    EXPECT_EQ(d.bits, 8);
    const Layer& l = d.layers.at(0);
    EXPECT_EQ(l.bits, 8);
    EXPECT_EQ(l.paletteCount, 256);
    EXPECT_FALSE(l.hasAlpha);
    const std::uint32_t p = l.pixel(20, 12);
    // The packed pixel has red in the top byte and green in the next; equal values mean grey.
    EXPECT_EQ(p >> 24, (p >> 16) & 0xFF);
    EXPECT_EQ(p >> 24, l.raw[12 * 40 + 20]); // index = grey level
}

TEST_F(JpegDecode, ColourGivesTwentyFourBitsBlueFirst)
{
    ASSERT_TRUE(ok_);
    const Decoded d = decodeFile(*dir_ + "/colour.jpg");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.bits, 24);
    const Layer& l = d.layers.at(0);
    // Pixel (30, 10) was written with red 30 * 6 = 180. Red lies at offset 2 since blue comes
    // first, and the tolerance of 4 allows for JPEG's loss.
    EXPECT_NEAR(int(l.raw[(10 * 40 + 30) * 3 + 2]), 180, 4); // red of (30, 10)
    EXPECT_NEAR(int(l.raw[(10 * 40 + 30) * 3 + 0]), 128, 4); // blue
}

TEST_F(JpegDecode, TruncatedDataGives105AndOtherFormatsAre102)
{
    ASSERT_TRUE(ok_);
    Bytes file = readFile(*dir_ + "/colour.jpg");
    const std::string text(file.begin(), file.end());
    // FF DA is the marker that starts a scan. Cutting after it leaves the headers whole, so the
    // start succeeds and the failure comes from decoding.
    const auto scan = text.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    file.resize(scan + 40); // inside the entropy-coded data
    const Decoded cut = decodeBytes(file, "cut.jpg");
    EXPECT_EQ(cut.init, 0);
    EXPECT_EQ(cut.code, 105);
    const Bytes png = makePng(PngSpec(1, 1, 0, 8, false, {Bytes{0}}));
    // The content is PNG under a .jpg name. With JPEG as the listed format the decoder's start
    // already refuses it.
    EXPECT_EQ(decodeBytes(png, "p.jpg", {{}, {QDIFORMAT_JPEG}, true}).init, 102);
}

TEST_F(JpegDecode, HasNoParameters)
{
    ASSERT_TRUE(ok_);
    Options o;
    // A PNG parameter among the options does not disturb decoding a JPEG, although setting a
    // parameter directly on a started JPEG decoder returns 108.
    o.params = {{QDIDEC_PARAM_PNG_PALETTE_ALPHA, 1}};
    EXPECT_EQ(decodeFile(*dir_ + "/grey.jpg", o).code, 0);
    QDIDECODER d = qdiCreateDecoder();
    ASSERT_EQ(qdiDecoderInitializeFromFile(d, (*dir_ + "/grey.jpg").c_str()), 0);
    EXPECT_EQ(qdiSetDecoderParam(d, 3, 0, 0), 108);
    qdiCloseDecoder(d);
}

// Every scan costs a pass over all blocks, however little it holds.
TEST_F(JpegDecode, MoreScansThanEncodersWriteAreRefusedWith102)
{
    ASSERT_TRUE(ok_);
    // The limit itself is still accepted; one scan more is the first count refused.
    const struct {
        const char* what;
        Bytes file;
        int code;
    } cases[] = {
        {"a progressive file as an encoder writes it", readFile(*dir_ + "/progressive.jpg"), 0},
        {"as many scans as the limit", makeEmptyScansJpeg(16, kMoJpegScanLimit), 0},
        {"one scan more", makeEmptyScansJpeg(16, kMoJpegScanLimit + 1), 102},
    };
    for (const auto& c : cases) {
        const Decoded d = decodeBytes(c.file, "scans.jpg");
        // Even the refused file starts and is recognised as JPEG: the 102 comes from decoding, and
        // no layer is delivered with it.
        EXPECT_EQ(d.init, 0) << c.what;
        EXPECT_EQ(d.format, QDIFORMAT_JPEG) << c.what;
        EXPECT_EQ(d.code, c.code) << c.what;
        EXPECT_EQ(d.layers.size(), c.code == 0 ? 1u : 0u) << c.what;
    }
}

} // namespace
