// The row record and its painters: the cell images at a frame width, the
// cell chosen per frame on the chart side, the tree side's geometry, lock
// shade and drag picture, and copies of a row tree.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/model/MoPart.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using R = FrameControlRow;

// Whether a pixel differs from the image's stripe colour (just inside the
// one-pixel grid line).
bool marked(const TBitmap& image, int x, int y) { return image.Pixel(x, y) != image.Pixel(1, 1); }

// One pixel to look at in a cell image. The index picks from the attribute-line images when
// attribute is set, otherwise from the part-line ones, and expected says whether the pixel must
// differ from the stripe colour. Images come in pairs, one per stripe, so index 2 is the key, 4
// the hidden key, 6 the bar and 10 the user-data mark, each on the first stripe.
struct Probe {
    const char* what;
    bool attribute;
    int image;
    int x, y;
    bool expected;
};

// The probe coordinates hold only at a frame width of 16, hence the assertion before them. Pixels
// just inside and just outside each mark pin its edges: the part-line bar covers y 9 to 11, the
// attribute bar y 7 and 8.
TEST(TimelineRow, CellImagesAtFrameWidth16) {
    TimelineFixture f;
    ASSERT_EQ(R::FrameWidth, 16);
    const Probe probes[] = {
        {"part-line key ellipse inside", false, 2, 8, 10, true},
        {"part-line key ellipse left of x 4", false, 2, 2, 10, false},
        {"part-line key ellipse above y 4", false, 2, 8, 2, false},
        {"part-line key ellipse right of x 13", false, 2, 14, 10, false},
        {"hidden key outline is hollow", false, 4, 8, 10, false},
        {"hidden key outline at x 5", false, 4, 5, 10, true},
        {"hidden key outline not at x 3", false, 4, 3, 10, false},
        {"user-data mark reaches x 3", false, 10, 3, 10, true},
        {"user-data mark reaches y 3", false, 10, 8, 3, true},
        {"user-data mark not at x 1", false, 10, 1, 10, false},
        {"bar from y 9", false, 6, 8, 9, true},
        {"bar to y 11", false, 6, 8, 11, true},
        {"bar not at y 8", false, 6, 8, 8, false},
        {"bar not at y 12", false, 6, 8, 12, false},
        {"bar from x 2", false, 6, 2, 10, true},
        {"bar not at x 1", false, 6, 1, 10, false},
        {"attribute square inside", true, 2, 8, 8, true},
        {"attribute square not at x 3", true, 2, 3, 8, false},
        {"attribute square not at y 13", true, 2, 8, 13, false},
        {"attribute outline hollow", true, 4, 8, 8, false},
        {"attribute outline at x 5", true, 4, 5, 8, true},
        {"attribute bar at y 7", true, 6, 8, 7, true},
        {"attribute bar at y 8", true, 6, 8, 8, true},
        {"attribute bar not at y 6", true, 6, 8, 6, false},
        {"attribute bar not at y 9", true, 6, 8, 9, false},
    };
    for (const Probe& p : probes) {
        const TBitmap& image = p.attribute ? *R::AttrCellImages[p.image] : *R::ItemCellImages[p.image];
        EXPECT_EQ(marked(image, p.x, p.y), p.expected) << p.what;
    }
    for (const auto& image : R::ItemCellImages) EXPECT_EQ(image->Height(), R::ItemHeight);
    for (const auto& image : R::AttrCellImages) EXPECT_EQ(image->Height(), R::AttrItemHeight);
}

// Changing FrameWidth alone leaves the old images in place; InitChartResource builds both sets
// again at the new width.
TEST(TimelineRow, AZoomReplacesAllFortyFourCellImages) {
    TimelineFixture f;
    const TBitmap* before = R::ItemCellImages[0].get();
    R::FrameWidth = 8;
    R::InitChartResource();
    for (const auto& image : R::ItemCellImages) EXPECT_EQ(image->Width(), 8);
    for (const auto& image : R::AttrCellImages) EXPECT_EQ(image->Width(), 8);
    // The middle of the column moves from x 8 to x 4, while y stays 10 because the row height does
    // not depend on the zoom.
    EXPECT_TRUE(marked(*R::ItemCellImages[2], 4, 10)) << "the key mark scales with the column";
    R::FrameWidth = 16;
    R::InitChartResource();
    EXPECT_NE(R::ItemCellImages[0].get(), before);
    for (const auto& image : R::ItemCellImages) EXPECT_EQ(image->Width(), 16);
    for (const auto& image : R::AttrCellImages) EXPECT_EQ(image->Width(), 16);
}

// The part-line image a painted row shows at a frame: the index of the
// cell image whose pixels it copies, -1 for none.
int partCellAt(const TBitmap& chart, int frame) {
    // Compares the full cell, starting at frame times FrameWidth, so frame 10 begins at x 160 when
    // the width is 16. The search stops at the first differing pixel of an image and at the first
    // image that matches. Shading or an overlay on the cell leaves no match.
    for (int index = 0; index < R::ItemCellCount; ++index) {
        const TBitmap& image = *R::ItemCellImages[index];
        bool same = true;
        for (int y = 0; y < R::ItemHeight && same; ++y)
            for (int x = 0; x < R::FrameWidth && same; ++x)
                same = chart.Pixel(frame * R::FrameWidth + x, y) == image.Pixel(x, y);
        if (same) return index;
    }
    return -1;
}

// Paints one row alone at the top of a bitmap 30 frames wide. The plain context has nothing
// active, so cells keep the exact pixels of their images and partCellAt can recognise them.
std::unique_ptr<TBitmap> paintChartSide(const FrameControlRow& row) {
    const int width = TimelineFixture::kFrames * R::FrameWidth;
    auto chart = std::make_unique<TBitmap>(width, row.GetHeight());
    TCanvas* canvas = MoBitmapCanvas(*chart);
    canvas->BeginScene();
    const TRect whole{0, 0, width, row.GetHeight()};
    row.PaintChart(canvas, whole, whole, TRect(), TRect(), 0, TimelineFixture::kFrames - 1,
                   TimelineFixture::plainContext());
    canvas->EndScene();
    return chart;
}

// Each case paints its part's row and identifies the cell at one frame. The matched index splits
// into a pair, index / 2, and a stripe, index % 2: index 5 is pair 2, the hidden key, on the
// second stripe.
TEST(TimelineRow, ChartCellsFollowTheKeysAroundEachFrame) {
    TimelineFixture f;
    // Image pairs: 0 plain, 1 key, 2 hidden key, 3 bar, 4 hidden bar,
    // 5 user data, 7 setup bar.
    struct Case {
        const char* what;
        MoPart* part;
        int frame;
        int pair;
    } cases[] = {
        {"hidden from 10: outline", f.body, 10, 2},
        {"hidden between the HIDE keys: faint bar", f.body, 11, 4},
        {"hidden until 20: faint bar", f.body, 19, 4},
        {"shown again at 20: filled", f.body, 20, 1},
        {"before the first HIDE key the part counts as hidden", f.body, 0, 2},
        {"a part without HIDE keys is hidden: outline", f.arm, 5, 2},
        {"setup values before the first key", f.legs, 0, 7},
        {"setup values up to the first key", f.legs, 4, 7},
        {"the first own key", f.legs, 5, 2},
        {"USER and POSX at one frame", f.head, 4, 5},
        {"after a last linear key: bars to the end", f.arm, TimelineFixture::kFrames - 1, 4},
        {"after a key without interpolation: plain", f.hand, 10, 0},
        {"before any key: plain", f.hand, 1, 0},
    };
    for (const Case& c : cases) {
        const FrameControlRow& row = f.row(c.part);
        const int index = partCellAt(*paintChartSide(row), c.frame);
        // The shade changes the pixels of a locked row, so no image can match. The pair check is
        // skipped because -1 / 2 is 0 and would pass for a plain cell.
        if (row.m_bLocked) {
            EXPECT_EQ(index, -1) << c.what << ": a locked row is shaded";
            continue;
        }
        EXPECT_EQ(index / 2, c.pair) << c.what;
        // Odd rows use the first image of a pair and the others the second. An unmatched cell in
        // an unlocked row fails here even where pair 0 is expected, as -1 % 2 is -1.
        EXPECT_EQ(index % 2, row.m_bOddRow ? 0 : 1) << c.what << ": stripe";
    }
}

// The title is 63 pixels wider than its text measured at the same font size, with one pixel
// allowed for rounding. The row's content starts at 36 and moves 10 to the right per level, so
// depth 3 gives 66.
TEST(TimelineRow, TreeSideGeometry) {
    TimelineFixture f;
    FrameControlRow row(u"abcd", nullptr);
    TBitmap measure(10, 10);
    TCanvas* canvas = MoBitmapCanvas(measure);
    canvas->Font()->SetSize(R::TitleFontSize);
    TRectF box(0, 0, 0, R::ItemHeight - 2);
    // Replaces the empty width of the box with the measured one, without word wrap.
    canvas->MeasureText(box, u"abcd", false, 0, TTextAlign::Leading, TTextAlign::Center);
    EXPECT_NEAR(row.GetTitleRect().Width(), box.Width() + 12 * 4 + 15, 1);
    for (int depth : {0, 1, 3}) {
        row.m_nDepth = depth;
        EXPECT_EQ(row.GetExtentRect().Left, 10 * depth + 36) << "depth " << depth;
    }
}

// Paints one row into a bitmap 300 wide, as a normal tree row or as the picture carried while
// dragging. The row's own area starts at its extent's left edge, so its depth shows in the result.
std::unique_ptr<TBitmap> paintTreeSide(const FrameControlRow& row, bool dragImage) {
    auto tree = std::make_unique<TBitmap>(300, R::ItemHeight);
    TCanvas* canvas = MoBitmapCanvas(*tree);
    canvas->BeginScene();
    const TRect area{0, 0, 300, R::ItemHeight};
    const TRect extent = row.GetExtentRect(false);
    row.PaintTree(canvas, area, {extent.Left, 0, 300, R::ItemHeight}, {0, 0, 300, R::ItemHeight}, TRect(), TRect(),
                  dragImage, TimelineFixture::plainContext());
    canvas->EndScene();
    return tree;
}

// The same row is painted twice with only the lock flag changed, so a differing pixel can come
// only from the shade. Pixels at x 1 and 35 must agree and those from 37 on must differ.
TEST(TimelineRow, ALockedRowIsShadedRightOfTheTwoFixedColumns) {
    TimelineFixture f;
    FrameControlRow& hand = f.row(f.hand);
    // If the row were not locked, both pictures would be the same and the comparison would prove
    // nothing.
    ASSERT_TRUE(hand.m_bLocked);
    const auto lockedImage = paintTreeSide(hand, false);
    hand.m_bLocked = false;
    const auto openImage = paintTreeSide(hand, false);
    const TBitmap& locked = *lockedImage;
    const TBitmap& open = *openImage;
    EXPECT_EQ(locked.Pixel(1, 10), open.Pixel(1, 10)) << "the show box's column";
    EXPECT_EQ(locked.Pixel(35, 10), open.Pixel(35, 10)) << "the lock box's column";
    EXPECT_NE(locked.Pixel(37, 10), open.Pixel(37, 10));
    EXPECT_NE(locked.Pixel(250, 10), open.Pixel(250, 10));
}

TEST(TimelineRow, TheDragPictureHasBackgroundIconAndTitleOnly) {
    TimelineFixture f;
    const FrameControlRow& body = f.row(f.body);
    const auto pictureImage = paintTreeSide(body, true);
    const auto rowImage = paintTreeSide(body, false);
    const TBitmap& picture = *pictureImage;
    const TBitmap& row = *rowImage;
    // Every pixel is the background, left clear, or the icon and title
    // drawn on the background, which ends about three digits before the
    // right edge.
    int background = 0, clear = 0, drawn = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // A value of 0 is fully transparent, which tells pixels that were never painted from
            // the background colour.
            const TAlphaColor pixel = picture.Pixel(x, y);
            if (pixel == R::TreeItemBack1Color)
                ++background;
            else if (pixel == 0)
                ++clear;
            else
                ++drawn;
        }
    EXPECT_GT(clear, 0) << "left of the background";
    EXPECT_GT(background, 0);
    EXPECT_GT(drawn, 20) << "icon and title";
    // The normal row has its show and lock boxes at these two places, so the drag picture must
    // differ there.
    for (int x : {8, 26}) EXPECT_NE(picture.Pixel(x, 10), row.Pixel(x, 10)) << "no box at x " << x;
    EXPECT_NE(picture.Pixel(250, 0), R::TreeItemBorderColor) << "no separator";
    EXPECT_EQ(picture.Pixel(0, 10), 0u);
}

// Children are held by value inside their parent, so a copied tree has new row addresses. Parent
// pointers must be set to the copied rows at every depth, or they would still lead into the source
// tree.
TEST(TimelineRow, ACopiedTreeNamesItsOwnRowsAsParents) {
    TimelineFixture f;
    const FrameControlRow& root = *f.panel->rootRow_;
    const FrameControlRow copy(root);
    ASSERT_EQ(copy.m_Children.size(), root.m_Children.size());
    // A std::function lets the lambda call itself for the children of each child.
    std::function<void(const FrameControlRow&)> check = [&](const FrameControlRow& row) {
        for (const FrameControlRow& child : row.m_Children) {
            EXPECT_EQ(child.m_pParent, &row) << child.m_Title.ToUtf8();
            EXPECT_TRUE(copy.IsAncestorOf(child)) << child.m_Title.ToUtf8();
            EXPECT_FALSE(root.IsAncestorOf(child)) << child.m_Title.ToUtf8();
            check(child);
        }
    };
    check(copy);
    // Assignment is a separate path from the copy constructor and needs the same correction of
    // parents, checked here for the direct children.
    FrameControlRow assigned(u"", nullptr);
    assigned = root;
    for (const FrameControlRow& child : assigned.m_Children) EXPECT_EQ(child.m_pParent, &assigned);
}

}  // namespace
