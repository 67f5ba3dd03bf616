// The two rectangle packers as tables of rectangles in and positions out:
// row filling in the order given, bottom-left fill with its candidate
// points, paddings, the tolerance of ties, a rectangle no point admits and
// the trial placement that discards its points again.

#include "app/export/MoRectPacker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds rectangles to the two packers and compares the positions they report. Table cases go
// through one helper that drives either packer by its base class: paddings, Init, SetRect for each
// rectangle, Calc, then reading back. The later tests work on BLF directly, because its SetRect
// places a rectangle at once and its point lists and positions can be read and overwritten between
// calls. Those lists count only up to pointCount, which is what lets a trial be taken back.
struct Size {
    int w, h;
};
struct Pos {
    int x, y;
    bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};

// Lets a failed comparison print positions as coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Pos& p) { return out << "(" << p.x << ", " << p.y << ")"; }

std::vector<Pos> pack(MoRectPacker& packer, int sheetWidth, int sheetHeight, const std::vector<Size>& sizes,
                      int border = 0, int shape = 0) {
    packer.setBorderPadding(border);
    packer.setShapePadding(shape);
    // The last argument is twice the number of rectangles, in line with the Init(100, 100, 2) used
    // below for a single one.
    packer.Init(sheetWidth, sheetHeight, 2 * int(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i) packer.SetRect(int(i), sizes[i].w, sizes[i].h);
    packer.Calc();
    std::vector<Pos> positions;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // No case expects -99, so a position the packer did not write shows up as a mismatch.
        Pos p{-99, -99};
        packer.GetRectPosisiton(int(i), p.x, p.y);
        positions.push_back(p);
    }
    return positions;
}

struct PackCase {
    const char* what;
    bool blf;
    int sheetWidth;
    int border, shape;
    std::vector<Size> sizes;
    std::vector<Pos> expected;
};

TEST(RectPackerTest, PlacesTheRectanglesAsEachPackerDoes) {
    // Two cases in numbers. Rows with paddings: 64 - 2 x 2 = 60 is usable and each rectangle takes
    // 29 + 1 = 30, so two fill a row; the second reports 30 + 2 = 32 and the third starts at y 10
    // + 2 = 12. Bottom-left: 5 x 2 at x 6 would end at 11 on a width of 10, so it goes to (0, 4),
    // and 1 x 1 then still takes (6, 0).
    const std::vector<PackCase> cases = {
        {"rows in the order given; the second row is as high as its highest", false, 100, 0, 0,
         {{60, 10}, {50, 20}, {40, 5}, {1, 1}}, {{0, 0}, {0, 10}, {50, 10}, {90, 10}}},
        {"a rectangle ending exactly at the usable width stays on its row", false, 100, 0, 0,
         {{60, 10}, {40, 10}, {1, 1}}, {{0, 0}, {60, 0}, {0, 10}}},
        {"one ending a pixel beyond it starts a new row", false, 100, 0, 0, {{60, 10}, {41, 10}}, {{0, 0}, {0, 10}}},
        {"border 2 and shape 1 on 64: usable 60, each rectangle 1 wider and higher", false, 64, 2, 1,
         {{29, 9}, {29, 9}, {29, 9}}, {{2, 2}, {32, 2}, {2, 12}}},
        {"a rectangle wider than the sheet is placed alone at the row start", false, 50, 0, 0,
         {{10, 5}, {80, 7}, {10, 5}}, {{0, 0}, {0, 5}, {0, 12}}},
        {"bottom-left: 5x2 does not fit at (6, 0); 1x1 takes the lowest y", true, 10, 0, 0,
         {{6, 4}, {5, 2}, {1, 1}}, {{0, 0}, {0, 4}, {6, 0}}},
        {"bottom-left with paddings: positions in packing space plus the border", true, 24, 2, 2,
         {{8, 8}, {8, 8}, {8, 8}}, {{2, 2}, {12, 2}, {2, 12}}},
        {"bottom-left fills the gap beside a tall rectangle before going down", true, 10, 0, 0,
         {{4, 10}, {6, 3}, {6, 3}, {10, 1}}, {{0, 0}, {4, 0}, {4, 3}, {0, 10}}},
    };
    for (const PackCase& c : cases) {
        std::unique_ptr<MoRectPacker> packer;
        if (c.blf) packer = std::make_unique<BLF>();
        else packer = std::make_unique<MinMaxFill>();
        // The sheet height is 64 for every case and all of them end well above it, so the width
        // alone decides the layout.
        EXPECT_EQ(pack(*packer, c.sheetWidth, 64, c.sizes, c.border, c.shape), c.expected) << c.what;
    }
}

TEST(RectPackerTest, ReportedPositionsTruncateTowardZero) {
    // A negative border makes the reported position negative: -0.5 would
    // round to -1, truncation gives 0; -3 stays -3.
    MinMaxFill rows;
    EXPECT_EQ(pack(rows, 100, 100, {{10, 10}}, -3), (std::vector<Pos>{{-3, -3}}));
    BLF blf;
    blf.setBorderPadding(0);
    blf.Init(100, 100, 2);
    // Writing the stored position directly leaves only the conversion under test: 2.9 becomes 2
    // and -0.9 becomes 0, where rounding would give 3 and -1.
    blf.posX[0] = 2.9;
    blf.posY[0] = -0.9;
    Pos p{};
    blf.GetRectPosisiton(0, p.x, p.y);
    EXPECT_EQ(p, (Pos{2, 0}));
}

TEST(RectPackerTest, CandidatePointsKeepTheirMinimumsAndTieWithinTheTolerance) {
    // After 6x4 at (0, 0) and 5x2 at (0, 4), the point (5, 0) of the second
    // rectangle admits only rectangles taller than 4.001.
    BLF blf;
    blf.Init(10, 100, 6);
    blf.SetRect(0, 6, 4);
    blf.SetRect(1, 5, 2);
    // Without this flag the loop would pass silently if the point were missing from the list.
    bool found = false;
    for (int k = 0; k < blf.pointCount; ++k)
        if (blf.pointX[k] == 5 && blf.pointY[k] == 0) {
            EXPECT_EQ(blf.pointMinHeight[k], 4);
            found = true;
        }
    EXPECT_TRUE(found);

    // Ties: the points are tried in list order against the best so far.
    struct Tie {
        const char* what;
        double firstY, firstX, laterY, laterX;
        double expectedX;
    };
    // The tolerance works one way only. A later point 0.0005 above the best still competes on x,
    // and one 0.002 above does not. A later point that is lower wins outright, even by 0.0005 and
    // with the larger x, so the order of the list matters.
    const std::vector<Tie> ties = {
        {"a later point within EPS above the best y: the smaller x wins", 10.0, 5, 10.0005, 2, 2},
        {"within EPS but a larger x: the first stays", 10.0, 2, 10.0005, 5, 2},
        {"beyond EPS: never, whatever its x", 10.0, 5, 10.002, 0, 5},
        {"a smaller y wins whatever its x", 10.0005, 2, 10.0, 8, 8},
    };
    for (const Tie& t : ties) {
        BLF points;
        points.Init(100, 100, 2);
        // Replaces the points Init made with just the two under test. The four lists and
        // pointCount must agree in length, and minimums of 0 let the 1 x 1 rectangle use either
        // point.
        points.pointCount = 0;
        points.pointX = {t.firstX, t.laterX};
        points.pointY = {t.firstY, t.laterY};
        points.pointMinWidth = {0, 0};
        points.pointMinHeight = {0, 0};
        points.pointCount = 2;
        points.SetRect(0, 1, 1);
        EXPECT_EQ(points.posX[0], t.expectedX) << t.what;
    }
}

TEST(RectPackerTest, ARectangleNoPointAdmitsKeepsItsPresetPosition) {
    struct Unplaced {
        const char* what;
        int w, h, shape;
    };
    // The refusals in numbers: 11 exceeds the width of 10, a width of 0 is not placed, and a
    // height of 1 with shape padding -2 becomes -1.
    for (const Unplaced& u : std::vector<Unplaced>{{"wider than the usable width", 11, 2, 0},
                                                   {"of no width", 0, 5, 0},
                                                   {"of a negative padded height", 3, 1, -2}}) {
        BLF blf;
        blf.setShapePadding(u.shape);
        blf.Init(10, 10, 4);
        blf.SetRect(0, 4, 4);
        blf.SetRect(1, u.w, u.h);
        // Init presets positions to -1 and a refused SetRect leaves them alone, so a negative
        // position is the sign of failure. The rectangle placed before it is unaffected.
        EXPECT_EQ(blf.posX[1], -1.0) << u.what;
        EXPECT_EQ(blf.posY[1], -1.0) << u.what;
        EXPECT_FALSE(blf.isPlaced(1)) << u.what;
        EXPECT_TRUE(blf.isPlaced(0)) << u.what;
    }
}

TEST(RectPackerTest, ATrialPlacementIsUndoneByWritingThePointCountBack) {
    BLF blf;
    blf.Init(10, 100, 8);
    blf.SetRect(0, 6, 4);
    // Points added by a trial go behind this count, so writing it back is enough to drop them; the
    // copy of the x values serves to show that the earlier ones were not touched.
    const int saved = blf.pointCount;
    const std::vector<double> xs(blf.pointX.begin(), blf.pointX.begin() + saved);

    // Too wide: no point admits it.
    blf.posX[1] = blf.posY[1] = -1.0;
    blf.SetRect(1, 12, 1);
    EXPECT_LT(blf.posX[1], 0);
    blf.pointCount = saved;
    // It fits: the trial tells where, then is discarded too.
    blf.posX[1] = blf.posY[1] = -1.0;
    // 6 + 4 = 10 just fits the width beside the first rectangle.
    blf.SetRect(1, 4, 4);
    EXPECT_EQ(blf.posX[1], 6);
    EXPECT_EQ(blf.posY[1], 0);
    blf.pointCount = saved;

    // Placed for good later: the same choice, from the same points.
    blf.SetRect(1, 4, 4);
    EXPECT_EQ(blf.posX[1], 6);
    EXPECT_EQ(std::vector<double>(blf.pointX.begin(), blf.pointX.begin() + saved), xs);
    // At full width it fits beside neither of the two, which both end at y 4, so it goes there.
    blf.SetRect(2, 10, 1);
    EXPECT_EQ(blf.posX[2], 0);
    EXPECT_EQ(blf.posY[2], 4);
}

TEST(RectPackerTest, HundredsOfRectanglesPackWithoutOverlap) {
    // The candidate store grows with the points actually appended.
    const int n = 500;
    std::vector<Size> sizes;
    unsigned seed = 7;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same sizes on every run: widths
        // from 8 to 63 and heights from 8 to 47.
        seed = seed * 1103515245u + 12345u;
        sizes.push_back({int(8 + (seed >> 16) % 56), int(8 + (seed >> 8) % 40)});
    }
    BLF blf;
    const std::vector<Pos> at = pack(blf, 2048, 2048, sizes);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(blf.isPlaced(i)) << i;
    // The worst case of 2n^2 + 1 points is never reached.
    EXPECT_LT(blf.pointX.size(), std::size_t(n) * n);
    // Every 37th rectangle, 14 in all, is compared with all the others, which keeps the number of
    // comparisons low.
    for (int i = 0; i < n; i += 37)
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            // Edges that touch count as apart: one ending at x 20 and another starting at 20 do
            // not overlap.
            const bool apart = at[i].x + sizes[i].w <= at[j].x || at[j].x + sizes[j].w <= at[i].x ||
                               at[i].y + sizes[i].h <= at[j].y || at[j].y + sizes[j].h <= at[i].y;
            ASSERT_TRUE(apart) << i << " and " << j;
            ASSERT_LE(at[i].x + sizes[i].w, 2048);
        }
}

}  // namespace
