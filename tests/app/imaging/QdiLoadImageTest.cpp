// The application's image loader: file checks, limits, conversion to bitmaps.
#include "app/imaging/qdimg/QdiDecoder.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/imaging/QdiPsdWriter.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

using namespace qditest;

namespace {

// Each test gets a folder of its own, so files of the same name in different tests cannot meet.
class LoadImage : public ::testing::Test {
protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override { run({"/bin/rm", "-rf", dir_}); }

    // Returns the full path, so that a call can stand directly as the argument of load.
    std::string put(const std::string& name, const Bytes& data)
    {
        const std::string path = dir_ + "/" + name;
        writeFile(path, data);
        return path;
    }

    // The code is preset to -1, so a loader that forgot to set it could not pass as a success with
    // 0. The caller owns the bitmap; a refused file gives an empty pointer.
    static std::unique_ptr<TBitmap> load(const std::string& path, std::int32_t& code)
    {
        code = -1;
        return std::unique_ptr<TBitmap>(QDILoadImage(UnicodeString(path), code));
    }

    // The mapped format may hold blue or red first. Red and blue are picked accordingly, so
    // expected values read 0xRRGGBBAA on either layout: bytes 0, 0, 255, 255 in BGRA are
    // 0xFF0000FF.
    static std::uint32_t rgbaAt(TBitmap& bitmap, int x, int y)
    {
        TBitmapData data;
        EXPECT_TRUE(bitmap.Map(TMapAccess::Read, data));
        const auto* p = static_cast<const std::uint8_t*>(data.GetScanline(y)) + x * 4;
        const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
        const std::uint32_t r = bgra ? p[2] : p[0];
        const std::uint32_t b = bgra ? p[0] : p[2];
        bitmap.Unmap(data);
        return (r << 24) | (std::uint32_t(p[1]) << 16) | (b << 8) | p[3];
    }

    std::string dir_;
};

// Every sample is 0x80, so tests about size can choose any dimensions without preparing pixels.
Bytes greyPng(int width, int height)
{
    std::vector<Bytes> rows(std::size_t(height), Bytes(std::size_t(width), 0x80));
    return makePng(PngSpec(width, height, PNG_COLOR_TYPE_GRAY, 8, false, rows));
}

TEST_F(LoadImage, PngNamedJpgLoadsByContent)
{
    // The second row is twelve bytes of 9, so each of its pixels reads 0x09090909.
    PngSpec s(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false,
              {Bytes{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}, Bytes(12, 9)});
    std::int32_t code;
    auto bitmap = load(put("photo.jpg", makePng(s)), code);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bitmap->Width(), 3);
    EXPECT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(rgbaAt(*bitmap, 0, 0), 0xFF0000FFu);
    // Multiplied by its alpha of 128, the green would have come out near 0x80 and not as 0xFF.
    EXPECT_EQ(rgbaAt(*bitmap, 1, 0), 0x00FF0080u); // straight alpha: colour kept
    EXPECT_EQ(rgbaAt(*bitmap, 2, 0), 0x0000FF00u);
    EXPECT_EQ(rgbaAt(*bitmap, 2, 1), 0x09090909u);
}

TEST_F(LoadImage, MissingOrEmptyFilesGive104)
{
    std::int32_t code;
    EXPECT_FALSE(load(dir_ + "/absent.png", code));
    EXPECT_EQ(code, 104);
    // A file that exists but has no bytes is reported with the same code as an absent one.
    EXPECT_FALSE(load(put("empty.png", {}), code));
    EXPECT_EQ(code, 104);
}

// A pipe, a folder, a device or a socket named as an image is refused at
// once, as a file that cannot be opened: 104 from the loader, 100 from the
// decoder's file start; a link to an image loads it.
TEST_F(LoadImage, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const Bytes png = greyPng(4, 2);
    // The PNG bytes are the content a link among the entries leads to, hence the width of 4
    // expected below.
    const MoHostileFiles files(dir_, ".png", std::string(png.begin(), png.end()));
    for (const MoHostileEntry& entry : files.entries()) {
        std::int32_t code = -1;
        std::unique_ptr<TBitmap> bitmap;
        // Starts at -1, so a decoder start that was never reached cannot look like 0.
        int started = -1;
        // The loader and the decoder's own file start both run inside the watched call, because
        // either could block on opening a pipe. Results leave through the captured variables.
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            bitmap = load(entry.path, code);
            QDIDECODER d = qdiCreateDecoder();
            started = qdiDecoderInitializeFromFile(d, entry.path.c_str());
            qdiCloseDecoder(d);
        })) << entry.what << " held the loader";
        // A refusal of 0 marks an entry that must load; the others must fail in both ways of
        // opening.
        if (entry.refusal == 0) {
            ASSERT_TRUE(bitmap) << entry.what;
            EXPECT_EQ(bitmap->Width(), 4) << entry.what;
            EXPECT_EQ(started, 0) << entry.what;
        } else {
            EXPECT_FALSE(bitmap) << entry.what;
            EXPECT_EQ(code, 104) << entry.what;
            EXPECT_EQ(started, 100) << entry.what;
        }
    }
}

TEST_F(LoadImage, LimitsAreInclusive)
{
    std::int32_t code;
    // Both sides at 4096 still load.
    auto big = load(put("big.png", greyPng(4096, 4096)), code);
    ASSERT_TRUE(big);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(big->Width(), 4096);
    // Only 4097 pixels in all, yet refused: each side is checked by itself, not the area.
    EXPECT_FALSE(load(put("wide.png", greyPng(4097, 1)), code));
    EXPECT_EQ(code, 104);
}

// A 6 x 4 RGB document with one layer of the given rectangle, all zeros.
Bytes psdWithLayer(std::int32_t bottom, std::int32_t right, bool mask = false)
{
    // One byte per pixel, shared by the three colour channels. The rectangle starts at 0, 0, so
    // bottom and right are also its height and width.
    const Bytes samples(std::size_t(bottom) * std::size_t(right), 0);
    LayerSpec layer(0, 0, bottom, right, {{0, samples}, {1, samples}, {2, samples}});
    // The mask has its own rectangle, 4097 wide and 1 high, and its samples travel as channel -2.
    // The layer can thus stay small while its mask exceeds the limit.
    if (mask) {
        layer.mask = true;
        layer.maskBottom = 1;
        layer.maskRight = 4097;
        layer.channels.push_back({-2, Bytes(4097, 0)});
    }
    // The merged image has 6 * 4 = 24 samples per plane.
    const Bytes plane(24, 0);
    PsdSpec spec(PsdRGB, 8, 6, 4, {plane, plane, plane});
    spec.layerSection = layerSection({layer});
    return makePsd(spec);
}

// A 6 x 6 screen of two colours with one frame of the given size, whose
// data ends at once (its rows stay 0).
Bytes gifWithFrame(int width, int height)
{
    Writer w;
    // The flag 0x80 announces a global colour table of two entries, which are the 6 zero bytes.
    w.text("GIF89a").u16(6).u16(6).u8(0x80).u8(0).u8(0).zeros(6);
    // The image descriptor: position 0, 0, then the frame's own size, which may exceed the 6 x 6
    // screen.
    w.u8(0x2C).u16(0).u16(0).u16(unsigned(width)).u16(unsigned(height)).u8(0);
    w.u8(2).u8(2).u8(0x44).u8(0x01).u8(0).u8(0x3B);
    return w.data;
}

TEST_F(LoadImage, LayersAndFramesKeepTheLimitsOfTheDocument)
{
    // The documents themselves are only 6 x 4 or 6 x 6, so a refusal can come only from the layer,
    // mask or frame. In widemask.psd the layer is 4 wide and the mask alone is too large. The
    // widest cases load with the width of the layer or frame, not of the document.
    const struct {
        const char* name;
        Bytes file;
        int code;
        int width;
    } cases[] = {
        {"wide.psd", psdWithLayer(1, 4097), 104, 0},
        {"tall.psd", psdWithLayer(4097, 1), 104, 0},
        {"widemask.psd", psdWithLayer(1, 4, true), 104, 0},
        {"widest.psd", psdWithLayer(1, 4096), 0, 4096},
        {"wide.gif", gifWithFrame(4097, 1), 104, 0},
        {"tall.gif", gifWithFrame(1, 4097), 104, 0},
        {"widest.gif", gifWithFrame(4096, 1), 0, 4096},
    };
    for (const auto& c : cases) {
        std::int32_t code;
        const auto bitmap = load(put(c.name, c.file), code);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(bitmap ? bitmap->Width() : 0, c.width) << c.name;
    }
    // The limits are the project's: raised, they let the same layers and frames through.
    struct RaisedLimits {
        // The limits are globals shared with the other tests, so the destructor resets them even
        // on an early return. It writes 4096 and not a saved value, so it must follow if the
        // default changes.
        RaisedLimits() { QDI_MAX_LOADABLE_WIDTH = QDI_MAX_LOADABLE_HEIGHT = 8192; }
        ~RaisedLimits() { QDI_MAX_LOADABLE_WIDTH = QDI_MAX_LOADABLE_HEIGHT = 4096; }
    } raised;
    // The same names are written again; now even the cases refused above must load.
    for (const auto& c : cases) {
        std::int32_t code;
        const auto bitmap = load(put(c.name, c.file), code);
        EXPECT_EQ(code, 0) << c.name << " under raised limits";
    }
}

TEST_F(LoadImage, TruncatedPngGives103)
{
    Bytes file = greyPng(64, 64);
    const std::string text(file.begin(), file.end());
    // Keeps the four letters IDAT and 6 bytes of data: the header is whole and the pixels are
    // missing.
    file.resize(text.find("IDAT") + 10);
    std::int32_t code;
    EXPECT_FALSE(load(put("cut.png", file), code));
    EXPECT_EQ(code, 103);
}

TEST_F(LoadImage, IndexedTransparencyAndOpaqueImages)
{
    PngSpec s(6, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {Bytes{0, 1, 2, 3, 4, 5}});
    // Entry i has the colour (i * 40, 7, 9), so entry 5 is 200 = 0xC8 in red and entry 4 is 160 =
    // 0xA0.
    for (int i = 0; i < 6; ++i)
        s.palette.insert(s.palette.end(), {std::uint8_t(i * 40), 7, 9});
    // Only entry 5 is clear. Its colour must survive with alpha 0, while entry 4 stays opaque.
    s.trnsAlpha = {255, 255, 255, 255, 255, 0};
    std::int32_t code;
    auto bitmap = load(put("pal.png", makePng(s)), code);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(rgbaAt(*bitmap, 5, 0), 0xC8070900u);
    EXPECT_EQ(rgbaAt(*bitmap, 4, 0), 0xA00709FFu);

    auto opaque = load(put("grey.png", greyPng(2, 2)), code);
    ASSERT_TRUE(opaque);
    // An image without alpha gets 255 for it, and its grey level fills the three colours.
    EXPECT_EQ(rgbaAt(*opaque, 1, 1), 0x808080FFu);
}

TEST_F(LoadImage, AnimatedGifGivesItsFirstFrame)
{
    const std::string path = dir_ + "/anim.gif";
    // Three frames of plain colour, so the red expected below can only come from the first.
    ASSERT_TRUE(run({"/usr/bin/convert", "-size", "4x3", "xc:red", "xc:lime", "xc:blue", "-set", "delay", "10", path}));
    std::int32_t code;
    auto bitmap = load(path, code);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(rgbaAt(*bitmap, 3, 2), 0xFF0000FFu);
}

} // namespace
