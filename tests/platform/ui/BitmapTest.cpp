#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

TEST(Bitmap, FilesAndStreamsKeepPixelsAndBadDataIsRefused) {
    TBitmap bitmap(4, 3);
    bitmap.Clear(0x80FF0000);
    const MoTestFolder folder;
    const std::string dir = folder.folder().string();
    UnicodeString path = UnicodeString(dir) + u"/bitmap.png";
    MoBitmapFiles::SaveToFile(bitmap, path);
    TBitmap loaded;
    MoBitmapFiles::LoadFromFile(loaded, path);
    EXPECT_EQ(loaded.Width(), 4);
    EXPECT_EQ(loaded.Pixel(3, 2), 0x80FF0000u) << "straight alpha survives the file";

    {
        TFileStream out(UnicodeString(dir) + u"/stream.png", fmCreate);
        MoBitmapFiles::SaveToStream(bitmap, &out);
        out.SetPosition(0);
        TBitmap fromStream;
        MoBitmapFiles::LoadFromStream(fromStream, &out);
        EXPECT_EQ(fromStream.Pixel(0, 0), 0x80FF0000u);
    }

    TBitmap keep(2, 2);
    keep.Clear(TAlphaColors::Blue);
    const char junk[] = "not an image";
    EXPECT_THROW(MoBitmapFiles::LoadFromData(keep, junk, sizeof junk), EReadError);
    EXPECT_THROW(MoBitmapFiles::LoadFromFile(keep, UnicodeString(dir) + u"/missing.png"), EFOpenError);
    EXPECT_EQ(keep.Pixel(1, 1), TAlphaColors::Blue) << "a failed load leaves the bitmap as it was";
    EXPECT_THROW(MoBitmapFiles::SaveToFile(keep, UnicodeString(dir) + u"/no/such/dir/x.png"), EFCreateError);
}

// A pipe, a folder, a device or a socket named as an image file is refused
// at once, as a file that cannot be opened; a link to one loads it.
TEST(Bitmap, AFileThatIsNoRegularFileIsRefusedAtOnce) {
    const MoTestFolder folder;
    TBitmap picture(4, 3);
    picture.Clear(TAlphaColors::Blue);
    MoBitmapFiles::SaveToFile(picture, folder.path("picture.png"));
    std::ifstream saved(folder.file("picture.png"), std::ios::binary);
    const MoHostileFiles files(folder.folder(), ".png",
                               std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()));
    for (const MoHostileEntry& entry : files.entries()) {
        TBitmap loaded;
        bool refused = false;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            try {
                MoBitmapFiles::LoadFromFile(loaded, UnicodeString(entry.path));
            } catch (const EFOpenError&) {
                refused = true;
            }
        })) << entry.what << " held the reader";
        EXPECT_EQ(refused, entry.refusal != 0) << entry.what;
        EXPECT_EQ(loaded.Width(), entry.refusal == 0 ? 4 : 0) << entry.what;
    }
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
    ASSERT_TRUE(MoBitmapCanvas(bitmap)->BeginScene());
    EXPECT_FALSE(bitmap.Scroll(1, 0)) << "painted on";
    MoBitmapCanvas(bitmap)->EndScene();
    EXPECT_FALSE(TBitmap().Scroll(1, 1));
}

namespace {

// What the canvas leaves after drawing a rectangle of `source` at (x, y)
// over a cleared bitmap at one pixel per pixel.
void drawOverCleared(TBitmap& target, const TBitmap& source, const TRect& rect, int x, int y) {
    target.Clear(0);
    TCanvas* canvas = MoBitmapCanvas(target);
    ASSERT_TRUE(canvas->BeginScene());
    canvas->DrawBitmap(&source, TRectF(float(rect.Left), float(rect.Top), float(rect.Right), float(rect.Bottom)),
                       TRectF(float(x), float(y), float(x + rect.Width()), float(y + rect.Height())), 1.0f, true);
    canvas->EndScene();
}

}  // namespace

// The model copies cell images without a canvas; the bytes must be the ones
// drawing gave, for every colour and alpha, whatever the byte orders.
TEST(Bitmap, CopyAsDrawnGivesTheBytesOfDrawingOverACleared) {
    for (TPixelFormat sourceFormat : {TPixelFormat::BGRA, TPixelFormat::RGBA}) {
        // Column x, row y: red x, green 255 - x, blue 7x + 3, alpha y.
        TBitmap source(256, 256, sourceFormat);
        TBitmapData data;
        ASSERT_TRUE(source.Map(TMapAccess::Write, data));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) data.SetPixel(x, y, TAlphaColorRec::Make(x, 255 - x, (x * 7 + 3) & 255, y));
        source.Unmap(data);
        for (TPixelFormat targetFormat : {TPixelFormat::BGRA, TPixelFormat::RGBA}) {
            TBitmap drawn(256, 256, targetFormat), copied(256, 256, targetFormat);
            drawOverCleared(drawn, source, TRect(0, 0, 256, 256), 0, 0);
            copied.CopyAsDrawn(&source, TRect(0, 0, 256, 256), 0, 0);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    ASSERT_EQ(copied.Pixel(x, y), drawn.Pixel(x, y))
                        << std::hex << "source " << source.Pixel(x, y) << " formats " << int(sourceFormat) << "/"
                        << int(targetFormat);
        }
    }
    // Rectangles reaching out of the source, as a cell's outline box may.
    TBitmap source(6, 4);
    source.Clear(0x80FF4010);
    const TRect rects[] = {TRect(-2, -1, 3, 2), TRect(4, 2, 9, 7), TRect(7, 0, 9, 2)};
    for (const TRect& rect : rects) {
        TBitmap drawn(5, 5), copied(5, 5);
        drawOverCleared(drawn, source, rect, 0, 0);
        copied.CopyAsDrawn(&source, rect, 0, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(copied.Pixel(x, y), drawn.Pixel(x, y)) << rect.Left << "," << rect.Top << " at " << x << "," << y;
    }
}
