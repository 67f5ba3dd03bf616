// The packed-texture builder: the visible box of each image with its even
// rounding, cells with their margin packed and drawn into the sheet, the
// outline colour where a cell holds no image, clipping at every sheet edge
// and a cell the packer could not place.

#include "app/export/MoPackedTextureBuilder.h"
#include "tests/app/export/SheetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sheettest::image;
using sheettest::pixel;

// EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion cannot return from a function
// that has a value to give.
MoPackedTextureEntry measured(std::unique_ptr<TBitmap> bitmap) {
    MoPackedTextureEntry entry;
    EXPECT_TRUE(MoPackedTextureBuilder::measureImage(std::move(bitmap), entry));
    return entry;
}

// The right and bottom edges are the last visible column and row, rounded down and then used as
// exclusive edges. In the first case 10 and 12 are even already, so the box 2..10 x 4..12 leaves
// both out. In the last case left and right both come to 8 and the box has no size.
TEST(PackedTextureBuilderTest, MeasuresTheVisibleBoxRoundedDownToEven) {
    struct Case {
        const char* what;
        int width, height;
        int left, top, right, bottom;   // the visible pixels, exclusive
        int trimLeft, trimTop, trimRight, trimBottom;
    };
    // With row 0 alone visible, the search from below finds nothing and the bottom edge stays the
    // image height, rounded down: 16 stays 16, 15 gives 14. The right edge is the last column, 15,
    // rounded to 14.
    const std::vector<Case> cases = {
        {"columns 3 to 10, rows 5 to 12: the last column and row fall out", 64, 64, 3, 5, 11, 13, 2, 4, 10, 12},
        {"fully transparent: the whole image, rounded down", 33, 20, 0, 0, 0, 0, 0, 0, 32, 20},
        {"only row 0 of 16 visible: row 0 is never searched from below", 16, 16, 0, 0, 16, 1, 0, 0, 14, 16},
        {"only row 0 of 15 visible", 16, 15, 0, 0, 16, 1, 0, 0, 14, 14},
        {"the last row and column visible", 9, 9, 8, 8, 9, 9, 8, 8, 8, 8},
    };
    for (const Case& c : cases) {
        const MoPackedTextureEntry e = measured(image(c.width, c.height, c.left, c.top, c.right, c.bottom));
        EXPECT_EQ(e.width, c.width) << c.what;
        EXPECT_EQ(e.height, c.height) << c.what;
        EXPECT_EQ(e.trimLeft, c.trimLeft) << c.what;
        EXPECT_EQ(e.trimTop, c.trimTop) << c.what;
        EXPECT_EQ(e.trimRight, c.trimRight) << c.what;
        EXPECT_EQ(e.trimBottom, c.trimBottom) << c.what;
        EXPECT_EQ(e.trimWidth, c.trimRight - c.trimLeft) << c.what;
        EXPECT_EQ(e.trimHeight, c.trimBottom - c.trimTop) << c.what;
    }
    // A transparent pixel with colour is invisible to the scan all the same.
    const MoPackedTextureEntry faint = measured(image(8, 8, 2, 2, 6, 6, 0x00FFFFFF));
    // With alpha 0 the box is the whole width, 8; a visible block would end at column 5 and give
    // 4.
    EXPECT_EQ(faint.trimRight, 8);
}

TEST(PackedTextureBuilderTest, AddImageKeepsACopyInTheBuildersPixelOrder) {
    // Red in a bitmap of RGBA bytes is red in the builder's words too.
    TBitmap rgba(4, 2, TPixelFormat::RGBA);
    TBitmapData data;
    ASSERT_TRUE(rgba.Map(TMapAccess::Write, data));
    // In memory the order is red, green, blue, alpha; the builder's word has alpha on top, then
    // red: 0xC0FF1020.
    static const std::uint8_t red[4] = {0xFF, 0x10, 0x20, 0xC0};
    std::memcpy(data.GetScanline(1), red, 4);
    rgba.Unmap(data);
    MoPackedTextureBuilder builder;
    ASSERT_TRUE(builder.addImage(rgba));
    // Wiping the source before the checks shows that the entry has pixels of its own.
    rgba.Clear(0);
    ASSERT_EQ(builder.entries.size(), 1u);
    EXPECT_EQ(pixel(*builder.entries[0].bitmap, 0, 1), 0xC0FF1020u);
    EXPECT_EQ(builder.entries[0].trimTop, 0);
    EXPECT_EQ(builder.entries[0].trimBottom, 0);   // last visible row 1, rounded down
    // An empty image cannot be mapped: nothing is added.
    EXPECT_FALSE(builder.addImage(TBitmap()));
    EXPECT_EQ(builder.entries.size(), 1u);
}

// A test makes the sheet, adds images, sets margin or padding and then calls MakeUp; at() needs
// the sheet to exist. The builder is held by pointer so that a test can start over with a new one.
class MakeUpTest : public testing::Test {
protected:
    void sheetOf(int width, int height) {
        builder->sheetWidth = width;
        builder->sheetHeight = height;
        EXPECT_TRUE(builder->createSheet());
    }
    void add(std::unique_ptr<TBitmap> bitmap) { ASSERT_TRUE(builder->addImage(*bitmap)); }
    std::uint32_t at(int x, int y) { return pixel(*builder->sheet, x, y); }
    std::unique_ptr<MoPackedTextureBuilder> builder = std::make_unique<MoPackedTextureBuilder>();
};

// A margin of 2 on each side makes the 30 x 20 image a cell of 34 x 24. placedRect is the cell in
// the image's own coordinates, -2 to 32, so sheet x shows image x - packedLeft + placedRect.left.
TEST_F(MakeUpTest, AnUntrimmedCellHoldsTheImageInsideAFrameOfTheMargin) {
    for (bool outline : {true, false}) {
        builder = std::make_unique<MoPackedTextureBuilder>();
        sheetOf(64, 64);
        // The last argument gives each pixel its place, x in the second byte and y in the lowest,
        // so a shifted copy shows in the checks.
        add(image(30, 20, 0, 0, 30, 20, 0xFF000000, true));
        builder->margin = 2;
        builder->MakeUp(outline, false, MoPackedTextureBuilder::minMaxFill);
        const MoPackedTextureEntry& e = builder->entries[0];
        EXPECT_TRUE(e.placed);
        EXPECT_EQ(e.packedRight - e.packedLeft, 34);
        EXPECT_EQ(e.packedBottom - e.packedTop, 24);
        EXPECT_EQ(e.placedRect.left, -2);
        EXPECT_EQ(e.placedRect.right, 32);
        const std::uint32_t frame = outline ? MoPackedTextureBuilder::kOutlinePixel : 0;
        for (int i = 0; i < 34; ++i) {
            EXPECT_EQ(at(i, 0), frame) << i;
            EXPECT_EQ(at(i, 1), frame) << i;
            EXPECT_EQ(at(i, 23), frame) << i;
        }
        for (int j = 0; j < 24; ++j) {
            EXPECT_EQ(at(0, j), frame) << j;
            EXPECT_EQ(at(33, j), frame) << j;
        }
        // The image sits 2 pixels in: its pixel (x, y) at (x + 2, y + 2).
        EXPECT_EQ(at(2, 2), 0xFF000000u);
        EXPECT_EQ(at(2 + 29, 2 + 19), 0xFF000000u | 29u << 8 | 19u);
        EXPECT_EQ(at(34, 5), 0u) << "outside the cell";
    }
}

TEST_F(MakeUpTest, TrimmedCellsArePackedByTheChosenPackerAndTheSheetIsNotCleared) {
    sheetOf(32, 32);
    builder->sheet->Clear(0x11223344);
    add(image(20, 20, 4, 4, 12, 12, 0xFF0000FF));   // box 4..10 x 4..10: 6 x 6
    add(image(20, 20, 0, 0, 20, 20, 0x0000FFFF));   // invisible, coloured: box 0..20
    for (int algorithm : {0, 1}) {
        // The second run works on the same entries and sheet and must give the same positions:
        // cells 6 and 20 wide side by side, from 0 and from 6. placedRect starts at the trimmed
        // corner, 4.
        builder->MakeUp(false, true, algorithm);
        const MoPackedTextureEntry& a = builder->entries[0];
        const MoPackedTextureEntry& b = builder->entries[1];
        EXPECT_EQ(a.packedLeft, 0) << algorithm;
        EXPECT_EQ(a.packedTop, 0) << algorithm;
        EXPECT_EQ(a.packedRight, 6) << algorithm;
        EXPECT_EQ(a.placedRect.left, 4) << algorithm;
        EXPECT_EQ(a.placedRect.top, 4) << algorithm;
        EXPECT_EQ(b.packedLeft, 6) << algorithm;
        EXPECT_EQ(b.packedBottom, 20) << algorithm;
    }
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(6, 0), 0x0000FFFFu) << "a transparent pixel with colour is copied as it is";
    EXPECT_EQ(at(0, 6), 0x11223344u) << "below the short cell, outside every cell";
}

TEST_F(MakeUpTest, WithoutTrimmingTheLeftAndTopTrimAreZero) {
    sheetOf(64, 64);
    add(image(16, 16, 4, 6, 10, 12));
    builder->MakeUp(false, false, 0);
    const MoPackedTextureEntry& e = builder->entries[0];
    // MakeUp clears left and top but leaves right and bottom as measured: the last visible column
    // 9 gives 8, the last row 11 gives 10.
    EXPECT_EQ(e.trimLeft, 0);
    EXPECT_EQ(e.trimTop, 0);
    EXPECT_EQ(e.trimRight, 8);
    EXPECT_EQ(e.trimBottom, 10);
}

TEST_F(MakeUpTest, CellsAreClippedAtEverySheetEdge) {
    // A wide cell passes the right edge (packed fields whole, drawing cut);
    // a negative border puts the first cell above and left of the sheet.
    sheetOf(16, 16);
    add(image(24, 4, 0, 0, 24, 4, 0xFF000000, true));
    add(image(4, 40, 0, 0, 4, 40, 0xFF000000, true));
    builder->borderPadding = -3;
    builder->MakeUp(true, false, 0);
    // The first cell runs from -3 to -3 + 24 = 21. Sheet pixel (0, 0) therefore shows image pixel
    // (3, 3), and (15, 0) shows (18, 3).
    EXPECT_EQ(builder->entries[0].packedLeft, -3);
    EXPECT_EQ(builder->entries[0].packedRight, 21);
    EXPECT_EQ(at(0, 0), 0xFF000000u | 3u << 8 | 3u);
    EXPECT_EQ(at(15, 0), 0xFF000000u | 18u << 8 | 3u);
    // The second cell lies under the first, from -3 + 4 = 1 to 41. Only its column 3 reaches the
    // sheet, and sheet row 15 shows its row 14.
    EXPECT_EQ(builder->entries[1].packedTop, 1);
    EXPECT_EQ(builder->entries[1].packedBottom, 41);
    EXPECT_EQ(at(0, 15), 0xFF000000u | 3u << 8 | 14u);
}

TEST_F(MakeUpTest, ACellTheBottomLeftPackerCannotPlaceIsNeitherDrawnNorGivenAPosition) {
    sheetOf(32, 32);
    builder->sheet->Clear(0x55555555);
    add(image(40, 8, 0, 0, 40, 8));
    add(image(8, 8, 0, 0, 8, 8, 0xFF00FF00));
    builder->borderPadding = 2;
    builder->MakeUp(true, false, MoPackedTextureBuilder::bottomLeftFill);
    const MoPackedTextureEntry& wide = builder->entries[0];
    EXPECT_FALSE(wide.placed);
    // The fields of an unplaced cell read 0, as those of a cell at the corner could, so placed has
    // to be asked first.
    EXPECT_EQ(wide.packedLeft, 0);
    EXPECT_EQ(wide.packedRight, 0);
    EXPECT_EQ(wide.placedRect.right, 0);
    const MoPackedTextureEntry& small = builder->entries[1];
    EXPECT_TRUE(small.placed);
    EXPECT_EQ(small.packedLeft, 2);
    EXPECT_EQ(at(small.packedLeft, small.packedTop), 0xFF00FF00u);
    // The small cell runs from the padding, 2, to 10, so x = 12 lies beside it and keeps the fill
    // colour.
    EXPECT_EQ(at(12, small.packedTop), 0x55555555u);
    EXPECT_EQ(at(31, 31), 0x55555555u);
}

}  // namespace
