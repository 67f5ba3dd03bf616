/*
 * Loads image files through load_dib and legacyLoad and compares sizes, pixels and error codes
 * with what Pillow reads or with values worked out by hand. The fixture gives each test a fresh
 * folder and one 24 x 17 sample, which convert turns into other formats with ImageMagick, while
 * write stores bytes built in the test. Two results are kept apart: the load's own code, and
 * getLastError, which can be nonzero after a load that succeeded. MAX_LOADABLE_WIDTH is global and
 * has to be put back by the test that changes it.
 */
#include "app/imaging/MoJpegScanLimit.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"
#include "platform/rtl/UnicodeString.h"
#include "tests/app/imaging/QdiPsdWriter.h"
#include "tests/app/imaging/moimglib/MoImgTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace moimgtest;
using qditest::Writer;

namespace {

class MoImgLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = qditest::makeTempDir();
        source_ = path("source.png");
        writeRgbaPng(source_, 24, 17, samplePixels());
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // The sample converted by ImageMagick; the output spec may carry a format prefix.
    std::string convert(const std::vector<std::string>& options, const std::string& name,
                        const std::string& prefix = "")
    {
        std::vector<std::string> args{source_};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(prefix + path(name));
        // A non-fatal check, because ASSERT_TRUE needs a function that returns void. After a
        // failure the path is returned all the same.
        EXPECT_TRUE(magick(args)) << name;
        return path(name);
    }
    std::string write(const std::string& name, const Bytes& data)
    {
        qditest::writeFile(path(name), data);
        return path(name);
    }

    std::string dir_;
    std::string source_;
};

// Holds the two records load_dib fills in. The alpha pointer stays null for images without an
// alpha record, and free accepts that.
struct Owned {
    BITMAPINFO* image = nullptr;
    BITMAPINFO* alpha = nullptr;
    ~Owned()
    {
        std::free(image);
        std::free(alpha);
    }
};

int loadDib(const std::string& path, Owned& out)
{
    // The wide string is kept in a local so that its c_str stays valid during the call. The result
    // is 1 for a loaded image and 0 for a refusal.
    const std::wstring wide = UnicodeString(path).ToWide();
    return moimglib::load_dib(wide.c_str(), &out.image, &out.alpha);
}

} // namespace

// Every format ImageMagick writes loads as Pillow reads the same file.
TEST_F(MoImgLoader, LoadsWhatPillowReads)
{
    struct Case {
        std::vector<std::string> options;
        std::string name, prefix;
        int tolerance;
        bool alpha;
    };
    // Lossless formats must match Pillow exactly; the JPEGs may differ by 3, as two decoders can
    // round differently. The BMP3: prefix makes ImageMagick write the older header version. Names
    // mix cases and spellings such as .DIB, .JPG, .jpe and .tiff, so the matching of extensions is
    // tried as well.
    const std::vector<Case> cases = {
        {{"-alpha", "off", "-type", "TrueColor"}, "rgb24.bmp", "BMP3:", 0, true},
        {{"-alpha", "off", "-colors", "200", "-type", "Palette"}, "pal8.bmp", "BMP3:", 0, true},
        {{"-alpha", "off", "-colors", "12", "-type", "Palette"}, "pal4.DIB", "BMP3:", 0, true},
        {{"-alpha", "off", "-monochrome"}, "mono.bmp", "BMP3:", 0, true},
        {{"-alpha", "off", "-colors", "200", "-type", "Palette", "-compress", "RLE"}, "rle8.bmp", "BMP3:", 0, true},
        {{"-type", "TrueColorAlpha"}, "bits32.bmp", "BMP:", 0, false},
        {{"-colors", "64"}, "plain.gif", "", 0, true},
        {{"-colors", "64", "-interlace", "GIF"}, "interlaced.gif", "", 0, true},
        {{"-alpha", "off", "-quality", "95"}, "photo.JPG", "", 3, true},
        {{"-alpha", "off", "-colorspace", "Gray", "-quality", "95"}, "grey.jpe", "", 3, true},
        {{"-type", "TrueColorAlpha"}, "rgba.tga", "", 0, true},
        {{"-type", "TrueColorAlpha", "-compress", "RLE"}, "rle.tga", "", 0, true},
        {{"-alpha", "off", "-colors", "100", "-type", "Palette"}, "mapped.tga", "", 0, true},
        {{"-alpha", "off", "-type", "TrueColor", "-compress", "None"}, "none.tif", "", 0, true},
        {{"-alpha", "off", "-type", "TrueColor", "-compress", "LZW"}, "lzw.tiff", "", 0, true},
        {{"-alpha", "off", "-type", "TrueColor", "-compress", "RLE"}, "packbits.tif", "", 0, true},
        {{"-type", "TrueColorAlpha", "-compress", "LZW"}, "rgba.tif", "", 0, true},
        {{"-alpha", "off", "-colorspace", "Gray", "-depth", "8", "-compress", "LZW"}, "grey.tif", "", 0, true},
        {{"-alpha", "off", "-colors", "40", "-type", "Palette", "-depth", "8", "-compress", "LZW"}, "palette.tif", "", 0, true},
        {{"-type", "TrueColorAlpha"}, "layers.psd", "", 0, true},
        {{"-alpha", "off", "-type", "TrueColor", "-compress", "None"}, "raw.psd", "", 0, true},
    };
    std::vector<std::string> files;
    // All files are written before one Pillow call reads them, so index i means the same image in
    // cases, files and pillow.
    for (const Case& c : cases)
        files.push_back(convert(c.options, c.name, c.prefix));
    const std::vector<Image> pillow = pillowLoadAll(files);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Image ours = legacyLoad(files[i]);
        ASSERT_EQ(ours.code, 0) << cases[i].name;
        ASSERT_EQ(pillow[i].code, 0) << cases[i].name;
        EXPECT_LE(maxDifference(ours, pillow[i], cases[i].alpha), cases[i].tolerance) << cases[i].name;
    }
}

TEST_F(MoImgLoader, DispatchesByExtension)
{
    const std::string bmp = convert({"-alpha", "off"}, "x.bmp", "BMP3:");
    const Bytes bytes = qditest::readFile(bmp);
    struct Case {
        std::string name;
        int code;
    };
    // Extensions of the BMP loader in any case load; other loaders refuse
    // the BMP bytes; unknown extensions and a bare extension match nothing.
    for (const Case& c : {Case{"a.bmp", 0}, Case{"b.QBM", 0}, Case{"c.Dib", 0}, Case{"d.gif", 4}, Case{"e.xyz", 4},
                          Case{"f", 4}, Case{"g.tga", 4}, Case{"h.psd", 4}, Case{"i.tif", 4}}) {
        const Image img = legacyLoad(write(c.name, bytes));
        EXPECT_EQ(img.code, c.code) << c.name;
        EXPECT_EQ(moimglib::getLastError(), c.code) << c.name;
    }
    // The call returns 1 when a loader takes the extension and 0 when none does; upper case counts
    // as a match.
    EXPECT_EQ(moimglib::dispatch_by_extension(L".bmp", -1), 0);
    EXPECT_EQ(moimglib::dispatch_by_extension(L"x.TIFF", -1), 1);
    const std::wstring longPath(300, L'a');
    Owned out;
    // A path of 304 characters is refused with getLastError at 0, so the return value, not the
    // error code, tells the caller that nothing was loaded.
    EXPECT_EQ(moimglib::load_dib((longPath + L".bmp").c_str(), &out.image, &out.alpha), 0);
    EXPECT_EQ(moimglib::getLastError(), 0);
    EXPECT_EQ(legacyLoad(path("missing.bmp")).code, 2);
}

// A pipe, a folder, a device or a socket named as an image fails at once
// as a file that cannot be opened (2); a link to an image loads it.
TEST_F(MoImgLoader, WhatIsNoRegularFileFailsAtOnceAsUnopened)
{
    const Bytes png = qditest::readFile(source_);
    const MoHostileFiles files(dir_, ".png", std::string(png.begin(), png.end()));
    for (const MoHostileEntry& entry : files.entries()) {
        Image image;
        // Opening a pipe that has no writer normally blocks, so each load is run under a check
        // that it comes back on its own.
        EXPECT_TRUE(files.returnsWithoutWaiting([&] { image = legacyLoad(entry.path); }))
            << entry.what << " held the loader";
        // A refusal of 0 marks an entry that leads to the image. The other entries must give 2,
        // whatever their own refusal value is.
        EXPECT_EQ(image.code, entry.refusal == 0 ? 0 : 2) << entry.what;
        if (entry.refusal == 0) {
            EXPECT_EQ(image.width, 24) << entry.what;
        }
    }
}

TEST_F(MoImgLoader, RefusesImagesBeyondTheLimits)
{
    const std::string wide = path("wide.bmp");
    ASSERT_TRUE(magick({"-size", "5000x2", "xc:red", "BMP3:" + wide}));
    EXPECT_EQ(legacyLoad(wide).code, 7);
    moimglib::MAX_LOADABLE_WIDTH = 8192;
    EXPECT_EQ(legacyLoad(wide).code, 0);
    // This line is reached even if the check above fails, because EXPECT_EQ does not leave the
    // test.
    moimglib::MAX_LOADABLE_WIDTH = 4096;
    ASSERT_TRUE(magick({"-size", "12801x1", "xc:red", "BMP3:" + wide}));
    // 12801 is beyond the 4096 limit as well, yet the code is 6, so another width check comes
    // before the adjustable one.
    EXPECT_EQ(legacyLoad(wide).code, 6);
}

TEST_F(MoImgLoader, GreyscalePngIsAnIndexedImageOverTheGreyRamp)
{
    qditest::PngSpec spec(4, 1, 0, 8);
    spec.rows = {{0, 255, 128, 64}};
    const std::string file = write("grey.png", qditest::makePng(spec));
    Owned out;
    ASSERT_EQ(loadDib(file, out), 1);
    ASSERT_EQ(out.image->bmiHeader.biBitCount, 8);
    EXPECT_EQ(out.alpha, nullptr);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(out.image->bmiColors[i].rgbGreen, i);
    const std::uint8_t* px = moimglib::dib_bits(out.image);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    // Without gAMA or sRGB the file gamma 0.45455 meets screen gamma 1.7.
    EXPECT_LT(px[2], 128);
    // The exponent is 1 / (0.45455 x 1.7), about 1.29, so 128 becomes roughly 255 x 0.502^1.29 =
    // 105. Black and white are fixed points of the curve and stay 0 and 255.
    EXPECT_GT(px[2], 90);

    // 16-bit grey with alpha: the grey bytes, no alpha record.
    qditest::PngSpec ga(2, 1, 4, 16);
    // Each pixel is grey then alpha, high byte first: white with alpha 0, then black with full
    // alpha. The white pixel stays 255, so grey is not blended with its alpha.
    ga.rows = {{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}};
    Owned gaOut;
    ASSERT_EQ(loadDib(write("ga.png", qditest::makePng(ga)), gaOut), 1);
    EXPECT_EQ(gaOut.image->bmiHeader.biBitCount, 8);
    EXPECT_EQ(moimglib::dib_bits(gaOut.image)[0], 255);
    EXPECT_EQ(moimglib::dib_bits(gaOut.image)[1], 0);
}

TEST_F(MoImgLoader, ColourPngsKeepAlphaAsTheFileHasIt)
{
    qditest::PngSpec pal(3, 1, 3, 8);
    pal.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Two alphas for three colours: PNG treats the entries left out as opaque, so index 2 comes
    // out with 255.
    pal.trnsAlpha = {255, 0};
    pal.rows = {{0, 1, 2}};
    const Image p = legacyLoad(write("pal.png", qditest::makePng(pal)));
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.rgba, (Bytes{255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255}));

    qditest::PngSpec rgb(2, 1, 2, 8);
    // A single transparent colour in a truecolour PNG makes no alpha record, unlike the palette
    // alphas above.
    rgb.hasTrnsColor = true;
    rgb.trnsRed = 255;
    rgb.rows = {{255, 0, 0, 0, 0, 255}};
    Owned out;
    ASSERT_EQ(loadDib(write("rgb.png", qditest::makePng(rgb)), out), 1);
    EXPECT_EQ(out.alpha, nullptr);

    // Adam7 and 16-bit RGBA give what the plain file gives.
    const Bytes px = samplePixels();
    qditest::PngSpec a16(24, 17, 6, 16, true);
    for (int y = 0; y < 17; ++y) {
        Bytes row;
        // Each 8-bit sample is written twice, so 0xAB becomes 0xABAB, the same brightness at 16
        // bits. A row has 24 x 4 = 96 samples.
        for (int i = 0; i < 24 * 4; ++i)
            row.insert(row.end(), {px[std::size_t(y * 96 + i)], px[std::size_t(y * 96 + i)]});
        a16.rows.push_back(row);
    }
    const Image deep = legacyLoad(write("deep.png", qditest::makePng(a16)));
    const Image plain = legacyLoad(source_);
    ASSERT_EQ(deep.code, 0);
    EXPECT_LE(maxDifference(deep, plain), 1); // gamma applied at 16 bits
}

TEST_F(MoImgLoader, TruncatedFilesKeepTheirUpperRows)
{
    const std::string jpeg = convert({"-alpha", "off", "-resize", "96x68!", "-quality", "90"}, "big.jpg");
    Bytes bytes = qditest::readFile(jpeg);
    bytes.resize(bytes.size() * 2 / 3);
    const Image cut = legacyLoad(write("cut.jpg", bytes));
    ASSERT_EQ(cut.code, 0);
    // The load counts as a success although the data ran out. The code 5 tells of it, and is read
    // before the next load.
    EXPECT_EQ(moimglib::getLastError(), 5);
    const Image whole = legacyLoad(jpeg);
    EXPECT_EQ(std::vector<std::uint8_t>(cut.rgba.begin(), cut.rgba.begin() + 96 * 4 * 8),
              std::vector<std::uint8_t>(whole.rgba.begin(), whole.rgba.begin() + 96 * 4 * 8));
    // The last pixel lies in the part that was cut off: its red is 0 and its alpha 255, so missing
    // rows show as opaque.
    EXPECT_EQ(cut.rgba[cut.rgba.size() - 4], 0);
    EXPECT_EQ(cut.rgba[cut.rgba.size() - 1], 255);

    const std::string cmyk = convert({"-alpha", "off", "-colorspace", "CMYK"}, "cmyk.jpg");
    EXPECT_EQ(legacyLoad(cmyk).code, 4);
}

// The older loader keeps the decoder's scan limit: a background image the
// decoder refuses comes here next.
TEST_F(MoImgLoader, MoreScansThanEncodersWriteAreRefused)
{
    // The encoder's file shows that the limit leaves an ordinary progressive image alone, and the
    // two built files sit on either side of it. A refused image reports width 0.
    const struct {
        const char* what;
        std::string file;
        int code;
        int width;
    } cases[] = {
        {"a progressive file as an encoder writes it", convert({"-alpha", "off", "-interlace", "JPEG"}, "p.jpg"), 0, 24},
        {"as many scans as the limit", write("limit.jpg", qditest::makeEmptyScansJpeg(16, kMoJpegScanLimit)), 0, 16},
        {"one scan more", write("more.jpg", qditest::makeEmptyScansJpeg(16, kMoJpegScanLimit + 1)), 4, 0},
    };
    for (const auto& c : cases) {
        const Image img = legacyLoad(c.file);
        EXPECT_EQ(img.code, c.code) << c.what;
        EXPECT_EQ(img.width, c.width) << c.what;
    }
}

TEST_F(MoImgLoader, TgaOrientationAndRunLengthPackets)
{
    // 2 x 2 true colour, rows A (file row 0) and B; descriptor bits 4 and 5.
    const auto tga = [](int type, int descriptor, const Bytes& data) {
        // The header is 18 bytes. Type 2 is raw true colour and 10 the same with run-length
        // packets; byte 16 holds the bits per pixel, which the last check of this test overwrites.
        Writer w;
        w.u8(0).u8(0).u8(type).u16(0).u16(0).u8(0).u16(0).u16(0).u16(2).u16(2).u8(24).u8(descriptor).bytes(data);
        return w.data;
    };
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // B, G, R per pixel
    // Arguments follow the file's B, G, R order, and the result is R, G, B, 255 as in Image::rgba.
    const auto px = [](int b, int g, int r) { return Bytes{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255}; };
    const auto cat = [](std::vector<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        int descriptor;
        Bytes want;
    };
    const Bytes a0 = px(1, 2, 3), a1 = px(4, 5, 6), b0 = px(7, 8, 9), b1 = px(10, 11, 12);
    // Bit 5 (0x20) says that the first file row is the top one, and bit 4 (0x10) that pixels run
    // right to left. Without bit 5 row B ends up on top; 0x30 keeps A on top with its pixels
    // swapped.
    for (const Case& c : {Case{0x00, cat({b0, b1, a0, a1})}, Case{0x20, cat({a0, a1, b0, b1})},
                          Case{0x30, cat({a1, a0, b1, b0})}, Case{0x10, cat({b1, b0, a1, a0})}}) {
        const Image img = legacyLoad(write("o.tga", tga(2, c.descriptor, rows)));
        ASSERT_EQ(img.code, 0) << c.descriptor;
        EXPECT_EQ(img.rgba, c.want) << c.descriptor;
    }
    // Run packet 0x81 repeats one value; raw packet 0x01 reads two; a packet
    // never runs into the next row.
    const Bytes rle = {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    // A packet's low seven bits plus one are its pixel count, so 0x81 fills row 0 with two copies
    // of a0 and 0x01 brings two separate pixels for row 1.
    const Image img = legacyLoad(write("r.tga", tga(10, 0x20, rle)));
    ASSERT_EQ(img.code, 0);
    EXPECT_EQ(img.rgba, cat({a0, a0, a1, px(7, 8, 9)}));

    // 16-bit run-length equals the same pixels stored raw.
    const Bytes raw16 = {0x1F, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C};
    // Pixels are low byte first with five bits a channel: 0x001F is full blue, 0x03E0 green and
    // 0x7C00 red. Full is 31, shifted left by 3 to 248, not 255.
    const Bytes rle16 = {0x81, 0x1F, 0x00, 0x01, 0xE0, 0x03, 0x00, 0x7C};
    const auto tga16 = [](int type, const Bytes& data) {
        Writer w;
        w.u8(0).u8(0).u8(type).u16(0).u16(0).u8(0).u16(0).u16(0).u16(2).u16(2).u8(16).u8(0x20).bytes(data);
        return w.data;
    };
    const Image r16 = legacyLoad(write("raw16.tga", tga16(2, raw16)));
    const Image c16 = legacyLoad(write("rle16.tga", tga16(10, rle16)));
    ASSERT_EQ(r16.code, 0);
    EXPECT_EQ(r16.rgba, c16.rgba);
    // Equality of the two files alone would also hold if both were decoded wrongly, so the colours
    // are checked by value too.
    EXPECT_EQ(r16.rgba, cat({px(248, 0, 0), px(248, 0, 0), px(0, 248, 0), px(0, 0, 248)}));

    // Colour map entries 2..9 become palette entries 0..7; 32-bit entries give alpha.
    Writer m;
    m.u8(0).u8(1).u8(1).u16(2).u16(10).u8(32).u16(0).u16(0).u16(2).u16(1).u8(8).u8(0x20);
    // The three colour bytes equal the entry's position, so a pixel shows which entry it took.
    // Pixels 0 and 1 reach positions 2 and 3, and position 3 has alpha 0.
    for (int i = 0; i < 10; ++i)
        m.u8(i).u8(i).u8(i).u8(i == 3 ? 0 : 255);
    m.u8(0).u8(1);
    const Image mapped = legacyLoad(write("map.tga", m.data));
    ASSERT_EQ(mapped.code, 0);
    EXPECT_EQ(mapped.rgba, (Bytes{2, 2, 2, 255, 3, 3, 3, 0}));
    // True colour with 8-bit pixels is refused.
    Bytes eightBit = tga(2, 0, rows);
    eightBit[16] = 8;
    EXPECT_EQ(legacyLoad(write("bad.tga", eightBit)).code, 4);
}

TEST_F(MoImgLoader, TiffByteOrdersAndPredictorAgree)
{
    const std::string plain = convert({"-alpha", "off", "-type", "TrueColor", "-compress", "None",
                                       "-define", "tiff:endian=lsb"},
                                      "ii.tif");
    const std::string mm = convert({"-alpha", "off", "-type", "TrueColor", "-compress", "None",
                                    "-define", "tiff:endian=msb"},
                                   "mm.tif");
    // Predictor 2 stores each sample as the difference from the same channel of its left
    // neighbour. With 5 rows a strip, 17 rows make four strips, the last of 2 rows.
    const std::string predicted = convert({"-alpha", "off", "-type", "TrueColor", "-compress", "LZW", "-define",
                                           "tiff:predictor=2", "-define", "tiff:endian=msb", "-define",
                                           "tiff:rows-per-strip=5"},
                                          "pred.tif");
    const Image a = legacyLoad(plain), b = legacyLoad(mm), c = legacyLoad(predicted);
    ASSERT_EQ(a.code, 0);
    // The first byte shows that ImageMagick obeyed the endian option; otherwise the comparison
    // could set one byte order against itself.
    EXPECT_EQ(qditest::readFile(plain)[0], 'I');
    EXPECT_EQ(qditest::readFile(mm)[0], 'M');
    EXPECT_EQ(b.rgba, a.rgba);
    EXPECT_EQ(c.rgba, a.rgba);
    EXPECT_EQ(maxDifference(a, pillowLoad(plain)), 0);

    // A later, wider page does not fail the first.
    const std::string big = path("big.png");
    ASSERT_TRUE(magick({"-size", "40x30", "xc:blue", big}));
    const std::string pages = path("pages.tif");
    ASSERT_TRUE(magick({source_, big, "-alpha", "off", "-type", "TrueColor", "-compress", "LZW", pages}));
    const Image first = legacyLoad(pages);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.width, 24);
    EXPECT_EQ(maxDifference(first, pillowLoad(pages, 0)), 0);
}

TEST_F(MoImgLoader, TiffBilevelCodings)
{
    // Modified Huffman and PackBits bilevel files written by Pillow's libtiff.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1]).convert('L').point(lambda v: 255 if v > 100 else 0)\n"
                               "im.convert('1').save(sys.argv[2], compression=sys.argv[3])\n";
    // The script leaves only 0 and 255 before the image turns to one bit, so dithering has nothing
    // to spread. The same string picks Pillow's compression and names the output file.
    for (const std::string coding : {"tiff_ccitt", "packbits", "raw"}) {
        const std::string file = path(coding + ".tif");
        ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c", script, source_, file, coding})) << coding;
        const Image ours = legacyLoad(file);
        ASSERT_EQ(ours.code, 0) << coding;
        EXPECT_EQ(maxDifference(ours, pillowLoad(file)), 0) << coding;
    }
}

TEST_F(MoImgLoader, PsdGreyWithExtraChannelKeepsItsGreyAndAlpha)
{
    // The same grey conversion written as PNG is the judge (Pillow reads no
    // grey documents with alpha).
    const std::string file = convert({"-colorspace", "Gray", "-type", "GrayscaleAlpha"}, "grey.psd");
    const std::string judge = convert({"-colorspace", "Gray", "-type", "GrayscaleAlpha"}, "grey-judge.png");
    const Image ours = legacyLoad(file), pillow = pillowLoad(judge);
    ASSERT_EQ(ours.code, 0);
    ASSERT_EQ(pillow.code, 0);
    EXPECT_LE(maxDifference(ours, pillow), 1); // the two writers round apart
    Owned out;
    ASSERT_EQ(loadDib(file, out), 1);
    // Grey with alpha from a PSD comes as 24 bits plus an alpha record, whereas the 16-bit grey
    // PNG with alpha comes as 8 bits.
    EXPECT_EQ(out.image->bmiHeader.biBitCount, 24);
    ASSERT_NE(out.alpha, nullptr);
}

// A Bitmap document's colour plane is packed bits, (width + 7) / 8 bytes a
// row; the plane after it, its alpha, takes a byte a pixel.
TEST_F(MoImgLoader, PsdBitmapAlphaIsAPlaneOfWholeBytes)
{
    // Each row is one byte whose two low bits are padding. 0x8F is 10001111, so row 0 reads black,
    // three white, two black.
    const Bytes bits = {0x8F, 0xC7, 0x00, 0xFF}; // 6 x 4, a set bit is black
    Bytes alpha;
    // The values run from 5 to 235, all different and none of them 255, so a kept alpha cannot be
    // mistaken for the opaque default.
    for (int i = 0; i < 24; ++i)
        alpha.push_back(std::uint8_t(10 * i + 5));
    const struct {
        const char* what;
        int compression;
        std::vector<Bytes> planes;
        int channels;  // as the header says, when not the planes' count
        int lastError; // 5: the file ends inside the alpha plane
    } cases[] = {
        {"raw", 0, {bits, alpha}, 0, 0},
        {"PackBits", 1, {bits, alpha}, 0, 0},
        {"raw, a third channel after the alpha", 0, {bits, alpha, Bytes(24, 7)}, 0, 0},
        {"raw, the alpha plane cut after a byte, a third channel announced", 0, {bits, {0}}, 3, 5},
        {"raw, the alpha plane cut after its first row", 0, {bits, Bytes(alpha.begin(), alpha.begin() + 6)}, 0, 5},
    };
    for (const auto& c : cases) {
        qditest::PsdSpec spec(qditest::PsdBitmap, 8, 6, 4, c.planes, c.compression);
        spec.channelsOverride = c.channels;
        const Image got = legacyLoad(write("bitmap.psd", qditest::makePsd(spec)));
        ASSERT_EQ(got.code, 0) << c.what;
        // Files cut inside the alpha plane still load with code 0; getLastError gives 5 for them.
        EXPECT_EQ(moimglib::getLastError(), c.lastError) << c.what;
        ASSERT_EQ(got.width, 6) << c.what;
        ASSERT_EQ(got.height, 4) << c.what;
        for (int i = 0; i < 24; ++i) {
            // Six pixels make a row, so pixel 7 is row 1, column 1: bit 6 of 0xC7 is set, which
            // gives black.
            const std::uint8_t grey = (bits[std::size_t(i / 6)] >> (7 - i % 6)) & 1 ? 0 : 255;
            const std::uint8_t* p = got.rgba.data() + 4 * i;
            EXPECT_EQ(Bytes(p, p + 3), Bytes(3, grey)) << c.what << ", pixel " << i;
            // Alpha rows the file does not hold stay opaque.
            const std::size_t held = c.planes[1].size() / 6 * 6;
            // Dividing and multiplying by 6 drops a started row: one byte held counts as no row,
            // so all 24 pixels are opaque, while six bytes keep the alpha of pixels 0 to 5.
            EXPECT_EQ(p[3], std::size_t(i) < held ? alpha[std::size_t(i)] : 255)
                << c.what << ", pixel " << i;
        }
    }
}

TEST_F(MoImgLoader, PvrDecodesOrFailsTheLoad)
{
    const std::string corpus = std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/../../fuzz/texture/corpus/";
    const Bytes pvr = qditest::readFile(corpus + "v3_rgba8_4x4_3levels.pvr");
    // The code below copies 60 bytes and writes at offsets 28 and 29, so empty data must stop the
    // test here.
    ASSERT_FALSE(pvr.empty());
    const Image img = legacyLoad(write("t.pvr", pvr));
    ASSERT_EQ(img.code, 0);
    EXPECT_EQ(img.width, 4);
    // Cut inside the pixels: the decoder is never handed too short a file,
    // and the load fails rather than showing black.
    Bytes cut(pvr.begin(), pvr.begin() + 60);
    // Sixty bytes hold the 52-byte header and little more. Unlike a cut JPEG, which loads and
    // leaves 5 in getLastError, this load itself fails with 5.
    EXPECT_EQ(legacyLoad(write("cut.pvr", cut)).code, 5);
    Bytes wide = pvr;
    // The width is stored low byte first at offset 28: 0x01 + 0x10 x 256 = 4097, one more than
    // 4096. The code is 6, where a BMP 5000 wide gives 7.
    wide[28] = 0x01;
    wide[29] = 0x10; // width 4097
    EXPECT_EQ(legacyLoad(write("wide.pvr", wide)).code, 6);
}

TEST_F(MoImgLoader, ConcurrentLoadsDoNotMix)
{
    const std::string a = convert({"-type", "TrueColorAlpha"}, "a.tga");
    const std::string b = convert({"-alpha", "off", "-colors", "50"}, "b.gif");
    // Loaded one after the other before a thread starts, these are the results each concurrent
    // load must repeat.
    const Image wantA = legacyLoad(a), wantB = legacyLoad(b);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // The index t is copied because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads, which are joined below. Odd threads load the TGA and
        // even ones the GIF, 60 loads in all.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                const Image got = legacyLoad(t % 2 ? a : b);
                if (got.rgba != (t % 2 ? wantA : wantB).rgba)
                    ++failures;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // Read after the joins, when no thread can still add to it.
    EXPECT_EQ(failures, 0);
}
