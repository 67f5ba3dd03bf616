// The triangle builder: grids exactly, free meshes by their invariants (the
// triangulation's order is its own), the limits and their codes, what a
// failed build leaves, and the moves between a cell and the builder.

#include "app/editors/mesh/TestTriBuilder.h"
#include "app/model/MoAutoMesh.h"
#include "app/model/MoCell.h"

#include "tests/app/editors/mesh/MeshEditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using Triangles = std::vector<TestTriBuilder::Triangle>;

// n points on a circle of the radius around (cx, cy).
std::vector<MoVector2> circle(int n, float radius, float cx = 0, float cy = 0) {
    // The angle step is 2 pi / n and i stops at n - 1, so the first point is not repeated at the
    // end. With n = 4 and radius 10 the points are about (10, 0), (0, 10), (-10, 0) and (0, -10).
    std::vector<MoVector2> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        out.emplace_back(static_cast<float>(cx + radius * std::cos(a)), static_cast<float>(cy + radius * std::sin(a)));
    }
    return out;
}

// Even-odd rule in floats (the adapter's own test truncates to pixels).
bool inside(const std::vector<MoVector2>& ring, const MoVector2& p) {
    // Each edge whose ends lie on different sides of p's height toggles the answer when it meets
    // that height to the right of p. j starts at the last point, so the closing edge counts too. A
    // horizontal edge fails the first comparison, so the division never has a zero divisor. An
    // empty ring gives false because the loop does not run.
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            in = !in;
    return in;
}

// The ASSERT macros leave this helper and not the calling test, so a test goes on after a fatal
// failure in here.
void expectConsistentFreeMesh(const TestTriBuilder& b, const char* what) {
    ASSERT_FALSE(b.triangles.empty()) << what;
    // Mesh points are numbered in the order the triangles first use them, so whatever triangle
    // comes first must read 0, 1, 2.
    EXPECT_EQ(b.triangles.front(), (TestTriBuilder::Triangle{0, 1, 2})) << what;
    std::set<int> used;
    for (const auto& t : b.triangles)
        for (int i : {t.a, t.b, t.c}) {
            // The range checks are fatal because the loop below uses the same indices on
            // meshPoints.
            ASSERT_GE(i, 0) << what;
            ASSERT_LT(i, static_cast<int>(b.meshPoints.size())) << what;
            used.insert(i);
        }
    // All indices are below the number of points by now, so as many distinct indices as points
    // means that no point is left over.
    EXPECT_EQ(used.size(), b.meshPoints.size()) << what << ": every mesh point is used";
    // Every triangle lies inside the outline.
    for (const auto& t : b.triangles) {
        const MoVector2 &p = b.meshPoints[t.a], &q = b.meshPoints[t.b], &r = b.meshPoints[t.c];
        // The mean of the three corners lies strictly inside a triangle that has an area, which
        // keeps the tested point off the edges shared with the outline.
        const MoVector2 centre((p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3);
        EXPECT_TRUE(inside(b.outerPoints, centre)) << what;
    }
}

TEST(TriangleBuilder, GridsAreExactAndEachCellAtLeastFourPixels) {
    struct Case {
        const char* what;
        int width, height, divX, divY;
        int expectX, expectY;
    };
    // A division count is cut to the whole number of four-pixel cells that fit and then raised to
    // at least 1. For 10 x 7 that is 10 / 4 = 2 and 7 / 4 = 1; for 3 x 3 it is 0, raised to 1.
    const Case cases[] = {
        {"2 x 1 on 10 x 8", 10, 8, 2, 1, 2, 1},
        {"5 x 5 on 10 x 7 shrinks", 10, 7, 5, 5, 2, 1},
        {"5 x 5 on 12 x 12 shrinks", 12, 12, 5, 5, 3, 3},
        {"a 3 x 3 cell keeps one", 3, 3, 2, 2, 1, 1},
        {"divisions below 1 from a file", 40, 40, 0, -3, 1, 1},
    };
    for (const Case& c : cases) {
        MoCell cell;
        cell.size = MoIntPoint(c.width, c.height);
        TestTriBuilder b;
        // The inner point is put in beforehand so that the check for an empty list shows that
        // makeBox drops it.
        b.innerPoints = meVectors({{1, 1}});
        b.makeBox(&cell, c.divX, c.divY);
        EXPECT_EQ(gMeshErrorCode, 0) << c.what;
        EXPECT_EQ(b.meshType, 2) << c.what;
        EXPECT_EQ(std::pair(b.divX, b.divY), std::pair(c.expectX, c.expectY)) << c.what;
        EXPECT_TRUE(b.innerPoints.empty()) << c.what;
        // Points sit on the corners of the cells and each cell is cut into two triangles: 3 x 3
        // divisions give 4 * 4 = 16 points and 18 triangles.
        EXPECT_EQ(b.outerPoints.size(), std::size_t((c.expectX + 1) * (c.expectY + 1))) << c.what;
        EXPECT_EQ(mePairs(b.meshPoints), mePairs(b.outerPoints)) << c.what;
        EXPECT_EQ(b.triangles.size(), std::size_t(2 * c.expectX * c.expectY)) << c.what;
    }

    MoCell cell;
    cell.size = MoIntPoint(10, 8);
    TestTriBuilder b;
    b.makeBox(&cell, 2, 1);
    // Points run row by row, so the index is row * (divX + 1) + column. The first cell has corners
    // 0, 1, 3 and 4 and is cut along 1-3, which gives the triangles {0, 1, 3} and {1, 3, 4}.
    EXPECT_EQ(mePairs(b.outerPoints), (MePoints{{0, 0}, {5, 0}, {10, 0}, {0, 8}, {5, 8}, {10, 8}}));
    EXPECT_EQ(b.triangles, (Triangles{{0, 1, 3}, {1, 3, 4}, {1, 2, 4}, {2, 4, 5}}));

    // make on a grid rebuilds the grid for the cell it knows.
    b.outerPoints.clear();
    // The outline was emptied, so the six points expected below can come from nothing but the
    // rebuild. The builder holds a plain pointer here, and the cell has to outlive the call.
    b.gridCell = &cell;
    EXPECT_TRUE(b.make());
    EXPECT_EQ(b.outerPoints.size(), 6u);
    EXPECT_EQ(b.meshType, 2);
}

TEST(TriangleBuilder, FreeMeshesFollowTheLimitsAndTheirCodes) {
    struct Case {
        const char* what;
        std::vector<MoVector2> outline;
        std::vector<MoVector2> inner;
        bool built;
        int code;
        std::size_t triangles;
    };
    // An outline of n points without inner ones gives n - 2 triangles, hence 510 for 512. Code 9
    // stands for too many points in either list, 8 for a coordinate out of range, 7 for crossing
    // edges and 4 for a point in no triangle. NaN compares false with every number, so a range
    // check must be phrased to refuse it. In the case off whole pixels the edge to (5, -0.5)
    // crosses y = 0 near x = 5.24, which truncated coordinates would miss.
    const Case cases[] = {
        {"three points make one triangle", meVectors({{0, 0}, {10, 0}, {0, 10}}), {}, true, 0, 1},
        {"two points: true, code 2, nothing", meVectors({{0, 0}, {10, 0}}), {}, true, 2, 0},
        {"512 points", circle(512, 2000), {}, true, 0, 510},
        {"513 outline points", circle(513, 2000), {}, false, 9, 0},
        {"513 inner points", circle(200, 2000), circle(513, 500), false, 9, 0},
        {"x 9999 is inside the range", meVectors({{0, 0}, {9999, 0}, {0, 10}}), {}, true, 0, 1},
        {"x 9999.5 is out of range", meVectors({{0, 0}, {9999.5f, 0}, {0, 10}}), {}, false, 8, 0},
        {"an inner point at -10000", meVectors({{0, 0}, {10, 0}, {0, 10}}), meVectors({{-10000, 1}}), false, 8, 0},
        {"a NaN coordinate", meVectors({{0, 0}, {NAN, 0}, {0, 10}}), {}, false, 8, 0},
        {"a bow tie crosses", meVectors({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), {}, false, 7, 0},
        {"edges that cross only off whole pixels", meVectors({{0, 0}, {10, 0}, {10, 10}, {5, -0.5f}}), {}, false, 7, 0},
        {"collinear points leave a point out", meVectors({{0, 0}, {5, 0}, {10, 0}}), {}, false, 4, 0},
    };
    for (const Case& c : cases) {
        TestTriBuilder b;
        b.outerPoints = c.outline;
        b.innerPoints = c.inner;
        EXPECT_EQ(b.make(), c.built) << c.what;
        // The code is a global shared by all builders. A success that follows failures still
        // expects 0, so make has to reset it.
        EXPECT_EQ(gMeshErrorCode, c.code) << c.what;
        EXPECT_EQ(b.triangles.size(), c.triangles) << c.what;
        EXPECT_EQ(b.meshType, 1) << c.what;
        // Two points count as built yet give no triangles, which the helper would report as a
        // failure.
        if (c.built && c.triangles) expectConsistentFreeMesh(b, c.what);
    }
}

TEST(TriangleBuilder, AFreeMeshIndexesThePointsItUsesInOrderOfFirstUse) {
    TestTriBuilder b;
    b.outerPoints = circle(64, 100, 120, 120);
    b.innerPoints = meVectors({{120, 120}, {150, 110}, {90, 140}, {130, 60}});
    ASSERT_TRUE(b.make());
    EXPECT_EQ(gMeshErrorCode, 0);
    // 64 outline points and 4 inner points make 68; all four lie well within the radius of 100.
    EXPECT_EQ(b.meshPoints.size(), 68u);
    expectConsistentFreeMesh(b, "a disc with inner points");
    // Every outline and inner point is a mesh point once.
    std::set<std::pair<float, float>> expected, got;
    // Sets drop order and repeats. Together with the count of 68 above, equal sets show that no
    // point is missing, moved or doubled.
    for (const MoVector2& p : b.outerPoints) expected.insert({p.x, p.y});
    for (const MoVector2& p : b.innerPoints) expected.insert({p.x, p.y});
    for (const MoVector2& p : b.meshPoints) got.insert({p.x, p.y});
    EXPECT_EQ(got, expected);
}

TEST(TriangleBuilder, AFailedBuildNeverLeavesTrianglesPastItsPoints) {
    TestTriBuilder b;
    b.outerPoints = meVectors({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(b.make());
    // These are copies, since the builder's own lists are what the failed builds below might
    // change.
    const MePoints square = mePairs(b.meshPoints);
    const Triangles squareTriangles = b.triangles;
    ASSERT_EQ(squareTriangles.size(), 2u);

    // Steps that refuse before triangulating keep the last mesh whole.
    b.outerPoints = meVectors({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_FALSE(b.make());
    EXPECT_EQ(gMeshErrorCode, 7);
    EXPECT_EQ(mePairs(b.meshPoints), square);
    EXPECT_EQ(b.triangles, squareTriangles);

    // MePoints left out of the triangles (a point given twice is one): the
    // new triangles would index the old points, so there are none.
    b.outerPoints = meVectors({{0, 0}, {10, 0}, {20, 20}, {20, 20}, {0, 20}});
    // Five points are given but four are distinct, so one outline point ends up in no triangle and
    // the build stops with code 4 after triangulating.
    EXPECT_FALSE(b.make());
    EXPECT_EQ(gMeshErrorCode, 4);
    EXPECT_TRUE(b.triangles.empty());
    EXPECT_EQ(mePairs(b.meshPoints), square);
}

TEST(TriangleBuilder, ACellsStoredPointsLoadWithoutOverlaps) {
    MoCell cell;
    cell.size = MoIntPoint(20, 20);
    cell.ismesh = true;
    cell.divtype = MoMeshDivType::polyline;
    // (5.5, 5) lies 0.5 from (5, 5), and (30, 30) lies outside the outline. Of the outer points,
    // (5.2, 5.3) is about 0.36 from the inner point (5, 5).
    cell.innerPoint = meVectors({{5, 5}, {5.5f, 5}, {30, 30}});
    cell.outerPoint = meVectors({{0, 0}, {0.5f, 0}, {10, 0}, {10, 10}, {5.2f, 5.3f}, {0, 10}});
    std::vector<int> selection{0, 1};
    TestTriBuilder b;
    b.innerPointSelection = &selection;
    b.CopyFromCell(&cell);
    EXPECT_EQ(mePairs(b.outerPoints), (MePoints{{0, 0}, {10, 0}, {10, 10}, {0, 10}}))
        << "the point 0.5 from another and the one near an inner point are dropped";
    EXPECT_EQ(mePairs(b.innerPoints), (MePoints{{5, 5}})) << "the close one and the one outside go";
    // The selection holds indices into the inner points, which would name other points once some
    // have gone.
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(b.meshType, 1);
    // Four outline points and one inner point give 4 + 2 * 1 - 2 = 4 triangles.
    EXPECT_EQ(b.triangles.size(), 4u);

    cell.divtype = MoMeshDivType::boxdiv;
    cell.divw = 5;
    cell.divh = 2;
    b.CopyFromCell(&cell);
    EXPECT_EQ(std::pair(b.meshType, b.divX), std::pair(2, 5));
    // 5 x 2 divisions fit a 20 x 20 cell, which makes 6 * 3 = 18 points.
    EXPECT_EQ(b.outerPoints.size(), 18u);

    cell.divtype = MoMeshDivType::unknown;
    b.CopyFromCell(&cell);
    EXPECT_EQ(b.meshType, 0);
    EXPECT_TRUE(b.triangles.empty());
}

TEST(TriangleBuilder, OutlinePointsGoInFreelyOrAtMidpoints) {
    TestTriBuilder b;
    b.outerPoints = meVectors({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(b.insertOuterPoint(0, false, 0, 0));
    EXPECT_EQ(mePairs(b.outerPoints), (MePoints{{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}))
        << "index 0 takes the closing edge's midpoint, at the front";
    // Index 2 means between the present points 1 and 2, here (0, 0) and (10, 0), so the midpoint
    // is (5, 0).
    EXPECT_TRUE(b.insertOuterPoint(2, false, 0, 0));
    EXPECT_EQ(b.outerPoints[2].x, 5.0f);
    EXPECT_TRUE(b.insertOuterPoint(6, true, 3, 9));
    EXPECT_EQ(mePairs(b.outerPoints).back(), (std::pair<float, float>{3, 9})) << "the count appends";
    const MePoints before = mePairs(b.outerPoints);
    EXPECT_FALSE(b.insertOuterPoint(1, true, 0.5f, 5.5f)) << "within 1 of (0, 5)";
    EXPECT_TRUE(b.insertOuterPoint(1, true, 1.0f, 5.0f)) << "exactly 1 away does not overlap";
    b.outerPoints = meVectors({{0, 0}, {1.5f, 0}, {10, 10}});
    EXPECT_FALSE(b.insertOuterPoint(1, false, 0, 0)) << "the midpoint lies 0.75 from both";
    // Index 7 is beyond the count of 3 and is refused, though the position is far from every
    // point.
    EXPECT_FALSE(b.insertOuterPoint(7, true, 50, 50));
    EXPECT_EQ(b.outerPoints.size(), 3u);
}

TEST(TriangleBuilder, InnerPointsOutsideTheOutlineAreDropped) {
    std::vector<int> selection{1};
    TestTriBuilder b;
    b.innerPointSelection = &selection;
    b.outerPoints = meVectors({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    b.innerPoints = meVectors({{5, 5}, {20, 5}, {3, 3}, {-1, 4}});
    // The return value is the number of points dropped, here (20, 5) and (-1, 4); the others keep
    // their order.
    EXPECT_EQ(b.eraseUselessInnerPoints(), 2);
    EXPECT_EQ(mePairs(b.innerPoints), (MePoints{{5, 5}, {3, 3}}));
    EXPECT_TRUE(selection.empty());

    selection = {0};
    EXPECT_EQ(b.eraseUselessInnerPoints(), 0);
    EXPECT_EQ(selection, std::vector<int>{0}) << "nothing dropped, nothing cleared";

    b.outerPoints.resize(2);
    EXPECT_EQ(b.eraseUselessInnerPoints(), 2) << "without a triangle-capable outline all go";
    EXPECT_TRUE(b.innerPoints.empty());
    EXPECT_TRUE(selection.empty());
}

TEST(TriangleBuilder, OverlapIsADistanceBelowOne) {
    TestTriBuilder b;
    b.outerPoints = meVectors({{0, 0}, {10, 0}});
    b.innerPoints = meVectors({{5, 5}});
    // The distance is straight-line: 0.6 on both axes gives about 0.85. At (6, 5) it is exactly 1,
    // which no longer overlaps.
    EXPECT_TRUE(b.overlapping(5.6, 5.6));
    EXPECT_FALSE(b.overlapping(6.0, 5.0));
    EXPECT_FALSE(b.overlapping());
    b.innerPoints.emplace_back(9.5f, 0.5f);
    EXPECT_TRUE(b.overlapping()) << "an inner point near an outline point";
}

}  // namespace
