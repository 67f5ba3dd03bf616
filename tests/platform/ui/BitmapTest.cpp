#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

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

TEST(Bitmap, FilesAndStreamsKeepPixelsAndBadDataIsRefused) {
    TBitmap bitmap(4, 3);
    bitmap.Clear(0x80FF0000);
    std::string dir = testing::TempDir();
    UnicodeString path = UnicodeString(dir) + u"/bitmap.png";
    bitmap.SaveToFile(path);
    TBitmap loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Width(), 4);
    EXPECT_EQ(loaded.Pixel(3, 2), 0x80FF0000u) << "straight alpha survives the file";

    TFileStream out(UnicodeString(dir) + u"/stream.png", fmCreate);
    bitmap.SaveToStream(&out);
    out.SetPosition(0);
    TBitmap fromStream;
    fromStream.LoadFromStream(&out);
    EXPECT_EQ(fromStream.Pixel(0, 0), 0x80FF0000u);

    TBitmap keep(2, 2);
    keep.Clear(TAlphaColors::Blue);
    const char junk[] = "not an image";
    EXPECT_THROW(keep.LoadFromData(junk, sizeof junk), EReadError);
    EXPECT_THROW(keep.LoadFromFile(UnicodeString(dir) + u"/missing.png"), EFOpenError);
    EXPECT_EQ(keep.Pixel(1, 1), TAlphaColors::Blue) << "a failed load leaves the bitmap as it was";
    EXPECT_THROW(keep.SaveToFile(UnicodeString(dir) + u"/no/such/dir/x.png"), EFCreateError);
}

}  // namespace

namespace {

TAlphaColor patternAt(int x, int y) { return 0xFF000000u | TAlphaColor(x * 7) << 16 | TAlphaColor(y * 5) << 8 | TAlphaColor(x ^ y); }

}  // namespace

// A scroll moves the pixels as drawing a copy shifted over the bitmap does,
// and leaves the uncovered strip as it was.
TEST(Bitmap, ScrollMovesPixelsAndKeepsTheUncoveredStrip) {
    const int w = 23, h = 17;
    const int moves[][2] = {{-4, 0}, {5, 0}, {0, -3}, {0, 6}, {-2, 3}, {4, -5}};
    for (TPixelFormat format : {TPixelFormat::BGRA, TPixelFormat::RGBA})
        for (const auto& m : moves) {
            TBitmap bitmap(w, h, format);
            TBitmapData data;
            ASSERT_TRUE(bitmap.Map(TMapAccess::Write, data));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) data.SetPixel(x, y, patternAt(x, y));
            bitmap.Unmap(data);
            ASSERT_TRUE(bitmap.Scroll(m[0], m[1]));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = x - m[0], sy = y - m[1];
                    const bool moved = sx >= 0 && sx < w && sy >= 0 && sy < h;
                    ASSERT_EQ(bitmap.Pixel(x, y), moved ? patternAt(sx, sy) : patternAt(x, y))
                        << m[0] << "," << m[1] << " at " << x << "," << y;
                }
        }
    TBitmap bitmap(4, 4);
    EXPECT_FALSE(bitmap.Scroll(0, 0));
    EXPECT_FALSE(bitmap.Scroll(4, 0)) << "nothing would stay";
    TBitmapData data;
    ASSERT_TRUE(bitmap.Map(TMapAccess::Read, data));
    EXPECT_FALSE(bitmap.Scroll(1, 0)) << "mapped";
    bitmap.Unmap(data);
    ASSERT_TRUE(bitmap.Canvas()->BeginScene());
    EXPECT_FALSE(bitmap.Scroll(1, 0)) << "painted on";
    bitmap.Canvas()->EndScene();
    EXPECT_FALSE(TBitmap().Scroll(1, 1));
}
