#include "platform/bitmap/Bitmap.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

struct FormatCase {
    TPixelFormat format;
    std::uint8_t bytes[4];  // expected memory bytes of 0x80FF4010 (half-transparent orange)
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << (c.format == TPixelFormat::RGBA ? "RGBA" : "BGRA"); }

class BitmapFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(BitmapFormat, MapGivesStraightAlphaBytesInFormatOrderWithRowZeroOnTop) {
    const FormatCase& c = GetParam();
    TBitmap bitmap(5, 3, c.format);
    TBitmapData data;
    ASSERT_TRUE(bitmap.Map(TMapAccess::ReadWrite, data));
    EXPECT_EQ(data.PixelFormat, c.format);
    EXPECT_EQ(data.Width, 5);
    EXPECT_EQ(data.Height, 3);
    EXPECT_GE(data.Pitch, 5 * 4);
    // New bitmaps are transparent black.
    EXPECT_EQ(data.GetPixel(4, 2), TAlphaColors::Null);

    // Write raw bytes at the top-left pixel and the last pixel of the last row.
    auto* top = static_cast<std::uint8_t*>(data.Data);
    for (int i = 0; i < 4; ++i) top[i] = c.bytes[i];
    auto* last = static_cast<std::uint8_t*>(data.Data) + 2 * data.Pitch + 4 * 4;
    for (int i = 0; i < 4; ++i) last[i] = c.bytes[i];
    bitmap.Unmap(data);

    EXPECT_EQ(bitmap.Pixel(0, 0), 0x80FF4010u) << "colours must not be multiplied by alpha";
    EXPECT_EQ(bitmap.Pixel(4, 2), 0x80FF4010u);
    EXPECT_EQ(bitmap.Pixel(0, 2), TAlphaColors::Null);

    // SetPixel writes the same bytes back.
    ASSERT_TRUE(bitmap.Map(TMapAccess::Write, data));
    data.SetPixel(1, 1, 0x80FF4010u);
    const auto* p = static_cast<const std::uint8_t*>(data.GetScanline(1)) + 4;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.bytes[i]) << "byte " << i;
    bitmap.Unmap(data);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapFormat,
                         testing::Values(FormatCase{TPixelFormat::RGBA, {0xFF, 0x40, 0x10, 0x80}},
                                         FormatCase{TPixelFormat::BGRA, {0x10, 0x40, 0xFF, 0x80}}),
                         [](const auto& info) { return info.param.format == TPixelFormat::RGBA ? "RGBA" : "BGRA"; });

TEST(Bitmap, MappingRules) {
    TBitmap empty;
    TBitmapData data;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Map(TMapAccess::Read, data)) << "an empty bitmap has no pixels to map";

    TBitmap bitmap(2, 2);
    ASSERT_TRUE(bitmap.Map(TMapAccess::Read, data));
    TBitmapData second;
    EXPECT_FALSE(bitmap.Map(TMapAccess::Read, second)) << "a bitmap is mapped once at a time";
    bitmap.Unmap(data);
    EXPECT_EQ(data.Data, nullptr);
    EXPECT_TRUE(bitmap.Map(TMapAccess::Read, second));
    bitmap.Unmap(second);
}

TEST(Bitmap, SizeChangesClearAndAssignCopies) {
    TBitmap bitmap(3, 4);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 4);
    bitmap.Clear(TAlphaColors::Red);
    EXPECT_EQ(bitmap.Pixel(2, 3), TAlphaColors::Red);

    bitmap.SetSize(6, 2);
    EXPECT_EQ(bitmap.Width(), 6);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Pixel(1, 1), TAlphaColors::Null);

    bitmap.Clear(0x40102030);
    bitmap.SetBitmapScale(2);
    TBitmap copy(1, 1, TPixelFormat::RGBA);
    copy.Assign(&bitmap);
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::RGBA) << "a copy keeps its own byte order";
    EXPECT_EQ(copy.Pixel(5, 1), 0x40102030u);
    EXPECT_EQ(copy.BitmapScale(), 2);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.IsEmpty());

    EXPECT_THROW(bitmap.SetSize(-1, 3), EArgumentOutOfRangeException);
    bitmap.SetSize(0, 5);
    EXPECT_TRUE(bitmap.IsEmpty());
}


TEST(Bitmap, AFailedAllocationKeepsTheOldPixels) {
    TBitmap bitmap(3, 2);
    bitmap.Clear(TAlphaColors::Red);
    EXPECT_THROW(bitmap.SetSize(INT_MAX, 2), EOutOfMemory) << "a row pitch that no int holds";
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Pixel(2, 1), TAlphaColors::Red);
}

// Pixels of the source row used below: each case looks at one of them.
constexpr TAlphaColor kSourceRow[] = {
    0x00FF8040,  // fully transparent, with a colour
    0xFF123456,  // opaque
    0x80FF4010,  // half transparent
    0x02FE8101,  // nearly transparent
    0x01FF4180,  // alpha 1: the 16-bit round trip loses a step on some channels
};

struct DrawnCase {
    const char* what;
    TPixelFormat sourceFormat;
    int index;            // into kSourceRow
    TAlphaColor drawn;
};

class BitmapCopyAsDrawn : public testing::TestWithParam<DrawnCase> {};

TEST_P(BitmapCopyAsDrawn, GivesThePixelsACanvasDrawsOverTransparency) {
    const DrawnCase& c = GetParam();
    TBitmap source(5, 1, c.sourceFormat);
    TBitmapData data;
    ASSERT_TRUE(source.Map(TMapAccess::Write, data));
    for (int x = 0; x < 5; ++x) data.SetPixel(x, 0, kSourceRow[x]);
    source.Unmap(data);
    TBitmap target(5, 1);
    target.CopyAsDrawn(&source, TRect(0, 0, 5, 1), 0, 0);
    EXPECT_EQ(target.Pixel(c.index, 0), c.drawn) << std::hex << kSourceRow[c.index];
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, BitmapCopyAsDrawn,
    testing::Values(DrawnCase{"TransparentComesOutBlack", TPixelFormat::BGRA, 0, 0x00000000},
                    DrawnCase{"TransparentFromRgba", TPixelFormat::RGBA, 0, 0x00000000},
                    DrawnCase{"OpaqueIsCopied", TPixelFormat::BGRA, 1, 0xFF123456},
                    DrawnCase{"OpaqueFromRgbaIsCopied", TPixelFormat::RGBA, 1, 0xFF123456},
                    DrawnCase{"HalfTransparentIsCopied", TPixelFormat::BGRA, 2, 0x80FF4010},
                    DrawnCase{"AlphaTwoIsCopied", TPixelFormat::RGBA, 3, 0x02FE8101},
                    DrawnCase{"AlphaOneRounds", TPixelFormat::BGRA, 4, 0x01FE4080}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Bitmap, CopyAsDrawnLeavesOutWhatLiesOutsideEitherBitmap) {
    // Source pixel (x, y) is opaque with red x and green y; the target starts
    // out a marker colour, which must stay wherever nothing was copied.
    const TAlphaColor marker = 0x7F010203;
    auto sourcePixel = [](int x, int y) { return TAlphaColorRec::Make(x * 10, y * 10, 99); };
    TBitmap source(6, 4);
    TBitmapData data;
    ASSERT_TRUE(source.Map(TMapAccess::Write, data));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) data.SetPixel(x, y, sourcePixel(x, y));
    source.Unmap(data);

    struct Case {
        const char* what;
        TRect rect;
        int x, y;
    };
    const Case cases[] = {
        {"inside both", TRect(1, 1, 4, 3), 2, 1},
        {"rectangle starts left of and above the source", TRect(-2, -1, 3, 2), 0, 0},
        {"rectangle runs past the source's right and bottom", TRect(4, 2, 9, 7), 1, 1},
        {"target position left of and above the target", TRect(0, 0, 6, 4), -3, -2},
        {"target position near the target's right and bottom", TRect(0, 0, 6, 4), 5, 3},
        {"nothing of the rectangle in the source", TRect(7, 0, 9, 2), 0, 0},
        {"empty rectangle", TRect(2, 2, 2, 4), 0, 0},
        {"reversed rectangle", TRect(4, 3, 1, 1), 0, 0},
    };
    for (const Case& c : cases) {
        TBitmap target(7, 5);
        target.Clear(marker);
        target.CopyAsDrawn(&source, c.rect, c.x, c.y);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const int sx = c.rect.Left + x - c.x, sy = c.rect.Top + y - c.y;
                const bool copied = sx >= c.rect.Left && sx < c.rect.Right && sy >= c.rect.Top &&
                                    sy < c.rect.Bottom && sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
                ASSERT_EQ(target.Pixel(x, y), copied ? sourcePixel(sx, sy) : marker)
                    << c.what << " at " << x << "," << y;
            }
    }
    TBitmap target(2, 2);
    target.CopyAsDrawn(nullptr, TRect(0, 0, 2, 2), 0, 0);
    target.CopyAsDrawn(&target, TRect(0, 0, 2, 2), 1, 1);
    EXPECT_EQ(target.Pixel(1, 1), TAlphaColors::Null);
}

}  // namespace
