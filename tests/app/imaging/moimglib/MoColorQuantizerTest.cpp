/*
 * Tests the colour quantiser at three levels: the engine's colour conversion and steps, the call
 * that turns a 24-bit image into an 8-bit one, and the conversion of bitmaps to image blocks. Most
 * tests paint a source with makeDib, pass it through quantize and read the resulting block through
 * colourTable and pixels. Those helpers rely on the block's layout: a 40-byte header, the colour
 * table, then rows padded to four bytes. The last test compares hashes of whole result blocks and
 * so notices a change in any byte.
 */
#include "app/imaging/moimglib/MoQuantizerEngine.h"
#include "app/imaging/qdimg/QdiImage.h"
#include "platform/ui/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

using namespace MoColorQuantizer;

namespace {

// Lets the smart pointer release blocks with FreeDib, the counterpart of AllocDib; results of
// QuantizeDib are released this way too.
struct DibFree {
    void operator()(BITMAPINFO* p) const { FreeDib(p); }
};
using Dib = std::unique_ptr<BITMAPINFO, DibFree>;

// A 24-bit bottom-up image filled from a function of the visible (x, y).
Dib makeDib(int w, int h, const std::function<PixelBgr(int, int)>& colour)
{
    Dib dib(AllocDib(w, h, 24));
    // Rows are rounded up to four bytes: 17 pixels take 51 bytes and a stride of 52.
    const std::size_t stride = std::size_t((w * 24 + 31) / 32) * 4;
    auto* bits = reinterpret_cast<std::uint8_t*>(dib.get()) + 40;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const PixelBgr c = colour(x, y);
            // Visible row 0 goes to the last stored row. The three bytes are copied in the order
            // blue, green, red.
            std::memcpy(bits + stride * std::size_t(h - 1 - y) + 3 * std::size_t(x), &c, 3);
        }
    return dib;
}

// Uses sine and cosine, whose last digits may differ between platforms, so it suits comparisons
// within one run and not fixed hashes.
PixelBgr photoLike(int x, int y)
{
    return {std::uint8_t((x * 3 + y) & 255), std::uint8_t(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03)),
            std::uint8_t((x * y / 7) & 255)};
}

const RGBQUAD* colourTable(const BITMAPINFO* bi) { return bi->bmiColors; }
const std::uint8_t* pixels(const BITMAPINFO* bi)
{
    // A count of 0 stands for a full table of 256. Pixels then start at 40 + 1024 = 1064, with 16
    // colours at 40 + 64 = 104.
    const std::uint32_t used = bi->bmiHeader.biClrUsed ? bi->bmiHeader.biClrUsed : 256;
    return reinterpret_cast<const std::uint8_t*>(bi) + 40 + 4 * used;
}

// Runs with the default parameters apart from the two given. out takes ownership of the result and
// frees what it held before; when no block comes back it ends up empty.
int quantize(const BITMAPINFO* src, Dib& out, int colours = 256, int dither = 9)
{
    QuantizeParam param;
    InitParam(&param);
    param.colorCount = colours;
    param.ditherLevel = dither;
    BITMAPINFO* result = nullptr;
    const int code = QuantizeDib(src, &result, &param);
    out.reset(result);
    return code;
}

} // namespace

TEST(MoColorQuantizer, ConvertsBetweenRgbAndYuv)
{
    // Greys map onto the luma axis and back without loss.
    for (int v : {0, 1, 77, 128, 254, 255}) {
        const PixelBgr grey{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
        const YUV c = MoQuantizerEngine::ToYuv(grey);
        EXPECT_EQ(c.U, 0);
        EXPECT_EQ(c.V, 0);
        // Luma has twice the resolution of the 8-bit channels: 255 becomes 510.
        EXPECT_EQ(c.Y, 2 * v);
        const PixelBgr back = MoQuantizerEngine::ToBgr(c);
        EXPECT_EQ(back.r, v);
        EXPECT_EQ(back.g, v);
        EXPECT_EQ(back.b, v);
    }
    // Saturated colours stay inside the chroma ranges and come back close.
    for (PixelBgr p : {PixelBgr{0, 0, 255}, PixelBgr{0, 255, 0}, PixelBgr{255, 0, 0}, PixelBgr{255, 0, 255}}) {
        const YUV c = MoQuantizerEngine::ToYuv(p);
        EXPECT_GE(c.U, -320);
        EXPECT_LE(c.U, 319);
        EXPECT_GE(c.V, -270);
        EXPECT_LE(c.V, 269);
        const PixelBgr back = MoQuantizerEngine::ToBgr(c);
        // Rounding on the way there and back may cost a few steps, which the grey axis above does
        // not allow.
        EXPECT_NEAR(back.r, p.r, 3);
        EXPECT_NEAR(back.g, p.g, 3);
        EXPECT_NEAR(back.b, p.b, 3);
    }
}

TEST(MoColorQuantizer, OneColourGivesPaletteOfOne)
{
    Dib src = makeDib(17, 9, [](int, int) { return PixelBgr{30, 140, 200}; });
    MoQuantizerEngine q;
    // Drives the engine by hand in its working order: settings, empty histogram, image, tree,
    // palette. A single colour must leave one histogram entry and one palette entry.
    q.SetGamma(1.27);
    q.SetLevel(4);
    q.ClearHistogram();
    const MoDibImage image(src.get());
    q.AddImage(image);
    EXPECT_EQ(q.HistogramCount(), 1);
    q.BuildTree(256);
    q.MakePalette();
    ASSERT_EQ(q.PaletteCount(), 1);
    EXPECT_EQ(q.OutputNumber(0), 0);

    Dib out;
    ASSERT_EQ(quantize(src.get(), out), 0);
    EXPECT_EQ(out->bmiHeader.biBitCount, 8);
    EXPECT_EQ(out->bmiHeader.biClrUsed, 0u); // 256 entries
    const RGBQUAD c = colourTable(out.get())[0];
    EXPECT_NEAR(c.rgbRed, 200, 1);
    EXPECT_NEAR(c.rgbGreen, 140, 1);
    EXPECT_NEAR(c.rgbBlue, 30, 1);
    // Rows are 17 pixels padded to 20 bytes. For a filler byte the first pixel is looked at again,
    // so its value is not tested.
    for (int i = 0; i < 9 * 20; ++i)
        EXPECT_EQ(pixels(out.get())[i % 20 < 17 ? i : 0], 0);
}

TEST(MoColorQuantizer, FewColoursAreKeptExactlyAndOrderedByLumaThenChroma)
{
    const PixelBgr colours[] = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {255, 255, 255}, {10, 10, 10}, {0, 128, 128}};
    // Six bands of ten columns: x / 10 picks the colour, and every row is alike.
    Dib src = makeDib(60, 10, [&](int x, int) { return colours[x / 10]; });
    Dib out;
    ASSERT_EQ(quantize(src.get(), out, 16), 0);
    EXPECT_EQ(out->bmiHeader.biClrUsed, 16u);
    const RGBQUAD* table = colourTable(out.get());
    // Every source colour maps to an entry of nearly its own colour.
    for (int x = 0; x < 60; ++x) {
        // Reads the first stored row, which is the bottom one; with equal rows that makes no
        // difference.
        const RGBQUAD& e = table[pixels(out.get())[x]];
        EXPECT_NEAR(e.rgbRed, colours[x / 10].r, 2) << x;
        EXPECT_NEAR(e.rgbGreen, colours[x / 10].g, 2) << x;
        EXPECT_NEAR(e.rgbBlue, colours[x / 10].b, 2) << x;
    }
    // The produced colours take the first entries, ascending in Y, then U, then V.
    long long previous = -1;
    for (int i = 0; i < 6; ++i) {
        const YUV c = MoQuantizerEngine::ToYuv({table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed});
        // Packs the three sort criteria into one number. V spans less than 1000 and U less than
        // 1000 steps, so neither can outweigh a step of the next higher one.
        const long long key = 1000000LL * c.Y + 1000LL * c.U + c.V;
        EXPECT_GT(key, previous) << i;
        previous = key;
    }
    // Entries beyond the six colours must be zero in all four bytes, reserved byte included.
    for (int i = 6; i < 16; ++i)
        EXPECT_EQ(std::memcmp(&table[i], "\0\0\0\0", 4), 0);
}

TEST(MoColorQuantizer, SameInputGivesIdenticalBytes)
{
    Dib src = makeDib(97, 61, photoLike);
    Dib a, b;
    ASSERT_EQ(quantize(src.get(), a), 0);
    ASSERT_EQ(quantize(src.get(), b), 0);
    // Header, 256 entries of 4 bytes, and 61 rows of 97 pixels padded to 100.
    const std::size_t size = 40 + 1024 + std::size_t((97 + 3) / 4 * 4) * 61;
    EXPECT_EQ(std::memcmp(a.get(), b.get(), size), 0);
}

TEST(MoColorQuantizer, DitheredGradientKeepsItsMeanColour)
{
    // A smooth ramp quantised to 8 colours: error diffusion keeps the local
    // average close to the source, stronger with the full divisor.
    Dib src = makeDib(256, 16, [](int x, int) { return PixelBgr{std::uint8_t(x), std::uint8_t(x), std::uint8_t(x)}; });
    // The two ends of the accepted dither range.
    for (int level : {0, 11}) {
        Dib out;
        ASSERT_EQ(quantize(src.get(), out, 8, level), 0);
        const RGBQUAD* table = colourTable(out.get());
        const std::uint8_t* px = pixels(out.get());
        double worst = 0;
        // Six windows of 32 columns from 32 to 223; the darkest and brightest ends are left out.
        for (int x0 = 32; x0 + 32 <= 224; x0 += 32) {
            double sum = 0, want = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = x0; x < x0 + 32; ++x) {
                    // A width of 256 needs no filler, so the index is simply y * 256 + x. Grey has
                    // equal channels, so green speaks for all three.
                    sum += table[px[y * 256 + x]].rgbGreen;
                    want += x;
                }
            worst = std::max(worst, std::fabs(sum - want) / (16 * 32));
        }
        // Eight colours over 256 greys lie about 32 apart, so plain rounding can be off by some
        // 16; full diffusion has to come within 4.
        EXPECT_LT(worst, level == 11 ? 4.0 : 16.0) << level;
    }
}

TEST(MoColorQuantizer, RefusesBadArguments)
{
    QuantizeParam param;
    EXPECT_EQ(InitParam(&param), 0);
    EXPECT_EQ(param.colorCount, 256);
    EXPECT_EQ(param.ditherLevel, 9);
    EXPECT_EQ(InitParam(nullptr), -3);

    // The two sides of the width limit: 12999 is accepted, 13000 refused.
    TBitmap wide(13000, 1), widest(12999, 1);
    // Starts as a non-null pointer to something else, so the null check below proves that a
    // refused call resets it. It must never be freed in this state.
    BITMAPINFO* out = reinterpret_cast<BITMAPINFO*>(&param);
    EXPECT_EQ(QuantizeBitmap(&wide, &out, &param), -3);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(QuantizeBitmap(&widest, &out, &param), 0);
    // out is a raw pointer here, so the block has to be released by hand.
    FreeDib(out);
    EXPECT_EQ(QuantizeBitmap(nullptr, &out, &param), -3);

    Dib src = makeDib(4, 4, photoLike);
    struct Case {
        int colours, dither;
    };
    // The values just outside the accepted ranges, 1 to 256 colours and dither 0 to 11, plus a
    // negative count.
    for (Case c : {Case{0, 9}, Case{257, 9}, Case{-1, 9}, Case{256, -1}, Case{256, 12}}) {
        Dib res;
        EXPECT_EQ(quantize(src.get(), res, c.colours, c.dither), -3) << c.colours << " " << c.dither;
    }
    // AllocDib makes 32-bit blocks, yet the quantiser takes none of them as a source.
    Dib thirtyTwo(AllocDib(4, 4, 32));
    EXPECT_EQ(QuantizeDib(thirtyTwo.get(), &out, &param), -3);
    Dib topDown = makeDib(4, 4, photoLike);
    // A negative height marks rows stored from the top, which are refused. The block itself keeps
    // its size and is freed as usual.
    topDown->bmiHeader.biHeight = -4;
    EXPECT_EQ(QuantizeDib(topDown.get(), &out, &param), -3);
    EXPECT_EQ(AllocDib(13000, 1, 24), nullptr);
    EXPECT_EQ(AllocDib(1, 1, 16), nullptr);
}

TEST(MoColorQuantizer, BitmapRowsBecomeBottomUpInBothPixelOrders)
{
    for (TPixelFormat format : {TPixelFormat::RGBA, TPixelFormat::BGRA}) {
        TBitmap bmp(2, 2, format);
        TBitmapData data;
        ASSERT_TRUE(bmp.Map(TMapAccess::Write, data));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                data.SetPixel(x, y, 0xFF000000u | (std::uint32_t(10 + x) << 16) | (std::uint32_t(20 + y) << 8) | 30u);
        bmp.Unmap(data);
        Dib dib(AllocDib(2, 2, 24));
        ASSERT_EQ(BitmapToDib(&bmp, dib.get()), 1);
        const std::uint8_t* bits = reinterpret_cast<std::uint8_t*>(dib.get()) + 40;
        // Stored row 0 is the bottom row (y = 1): blue 30, green 21, red 10.
        EXPECT_EQ(bits[0], 30);
        EXPECT_EQ(bits[1], 21);
        EXPECT_EQ(bits[2], 10);
        // Two pixels take 6 bytes, padded to 8, so the top row starts at 8. Byte 1 is its first
        // green (20), byte 5 its second red (11).
        EXPECT_EQ(bits[8 + 1], 20);
        EXPECT_EQ(bits[8 + 5], 11);
        // A target of another width is refused with 0.
        Dib other(AllocDib(3, 2, 24));
        EXPECT_EQ(BitmapToDib(&bmp, other.get()), 0);
    }
}

namespace {

// FNV-1a over the whole 8-bit block: header, colour table and pixels.
std::uint64_t blockHash(const BITMAPINFO* bi)
{
    // Counts the filler bytes at the row ends, so these have to be reproducible as well.
    const std::size_t rows = std::size_t((bi->bmiHeader.biWidth + 3) / 4 * 4) * std::size_t(bi->bmiHeader.biHeight);
    const std::size_t size = std::size_t(pixels(bi) - reinterpret_cast<const std::uint8_t*>(bi)) + rows;
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ reinterpret_cast<const std::uint8_t*>(bi)[i]) * 1099511628211ull;
    return h;
}

// Integer-only pictures, so that they come out alike wherever the test runs.
PixelBgr grainyShading(int x, int y)
{
    std::uint32_t n = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    n = (n ^ (n >> 13)) * 0x5bd1e995u;
    // The top four bits give 0 to 15, shifted to -8 to 7.
    const int grain = int(n >> 28) - 8;
    const auto clamp = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
    // The clamp is needed: at x = 255, y = 191 the red value reaches 60 + 324 before grain and
    // would wrap.
    return {clamp(40 + x / 2 + grain), clamp(200 - y + grain), clamp(60 + (x * y) / 150 + grain)};
}

PixelBgr noise(int x, int y)
{
    // 977 is larger than the width of 97 used below, so each pixel starts from a different number
    // before the mixing.
    std::uint32_t n = std::uint32_t(x + 977 * y) * 2654435761u;
    n ^= n >> 15;
    n *= 2246822519u;
    return {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16)};
}

} // namespace

// Hashes of what the quantiser made of these pictures before its speed
// work: the histogram, the splits and the nearest-colour search may get
// faster but must not move a colour or a pixel. Thousands of colours take
// the binned splits, few colours the sorted ones.
TEST(MoColorQuantizer, PicturesKeepTheBytesTheyWereQuantisedTo)
{
    const struct {
        const char* what;
        int w, h;
        // A plain function pointer; the ramp's lambda fits because it captures nothing.
        PixelBgr (*colour)(int, int);
        int colours, dither;
        std::uint64_t hash;
    } cases[] = {
        {"grainy shading, default", 256, 192, grainyShading, 256, 9, 9794822370975569355ull},
        {"grainy shading, no diffusion", 256, 192, grainyShading, 256, 0, 943922245775784091ull},
        {"grainy shading, 16 colours, full diffusion", 256, 192, grainyShading, 16, 11, 15122487952988548139ull},
        {"noise, default", 97, 61, noise, 256, 9, 13224450141881011443ull},
        {"noise, 2 colours", 97, 61, noise, 2, 5, 12675831151201173765ull},
        {"ramp, default", 300, 40, [](int x, int y) {
             // 299 is the last column, so red and blue run the full range in opposite directions;
             // y * 6 ends at 234 and stays within a byte.
             return PixelBgr{std::uint8_t(x * 255 / 299), std::uint8_t(y * 6), std::uint8_t(255 - x * 255 / 299)};
         }, 256, 9, 6811201505189803702ull},
    };
    for (const auto& c : cases) {
        Dib src = makeDib(c.w, c.h, c.colour);
        Dib out;
        // Stops at a failed call, since the hash would otherwise read from an empty result.
        ASSERT_EQ(quantize(src.get(), out, c.colours, c.dither), 0) << c.what;
        EXPECT_EQ(blockHash(out.get()), c.hash) << c.what;
    }
}
