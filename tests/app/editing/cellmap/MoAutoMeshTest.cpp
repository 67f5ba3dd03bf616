// Automatic meshes: tracing, widening, simplifying and inner points on
// small grids; the cell adapter on an image drawn here; the polygon tests
// of the mesh editor.

#include "app/model/MoAutoMesh.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace auto_mesh;

namespace {

using IntPoints = std::vector<Point<std::int32_t>>;

Grid gridWithOpaque(int width, int height, const IntPoints& opaque) {
    Grid grid(width, height);
    for (const auto& p : opaque) grid[p.y][p.x].channels[3] = 255;
    return grid;
}

double polygonArea(const std::vector<Point<double>>& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

// Even-odd rule in doubles, for points off the edges.
bool strictlyInside(const std::vector<Point<double>>& ring, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if ((ring[i].y > y) != (ring[j].y > y) &&
            x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            in = !in;
    return in;
}

// A sheet written as a PNG and read back as a cell-map image, bitmap only.
class SheetImage {
public:
    SheetImage(const MoTestFolder& folder, const TBitmap& sheet) {
        MoBitmapFiles::SaveToFile(sheet, folder.path("sheet.png"));
        texture.project = &project;
        texture.path = folder.path("sheet.png");
        loaded = texture.load();
    }
    const MoBgImage::LoadOptionSetObject bitmapOnly{1};
    MoProject project;
    MoCellMapTexture texture;
    bool loaded = false;
};

std::vector<MoVector2> vectors(std::initializer_list<std::pair<float, float>> points) {
    std::vector<MoVector2> result;
    for (const auto& [x, y] : points) result.emplace_back(x, y);
    return result;
}

} // namespace

TEST(AutoMeshGenerator, OnePixelWidensToASquareOfTheMargin) {
    struct Case {
        double margin;
        int low, high;   // the widened square, relative to the pixel
    };
    const Point<std::int32_t> pixel(5, 4);
    for (const Case& c : {Case{0, 0, 1}, Case{2, -2, 3}}) {
        Grid grid = gridWithOpaque(12, 12, {pixel});
        AutoMesh mesh;
        mesh.setBitmap(&grid);
        mesh.setSpace(1);
        mesh.setMargin(c.margin);
        mesh.setEpsilon(1);
        mesh.setArea(1000);
        const auto& outline = mesh.getOuterPoints();
        ASSERT_FALSE(outline.empty());
        EXPECT_EQ(outline[0], Point<double>(pixel.x + c.low, pixel.y + c.low)) << c.margin;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool widened = x >= pixel.x + c.low && x <= pixel.x + c.high && y >= pixel.y + c.low &&
                                     y <= pixel.y + c.high;
                EXPECT_EQ(grid[y][x].potential > 0, widened) << c.margin << ": " << x << "," << y;
                EXPECT_EQ(grid[y][x].inside, x == pixel.x && y == pixel.y);
            }
        IntPoints boundary;
        const ContourTracingMethod tracing;
        tracing.trace(grid, PotentialDetector(), tracing.moveToStart(grid, PotentialDetector()), boundary);
        const int side = c.high - c.low + 1;
        EXPECT_EQ(boundary.size(), std::size_t(4 * side - 4)) << c.margin;
        if (c.margin == 0) {
            EXPECT_EQ(boundary, (IntPoints{{5, 4}, {5, 5}, {6, 5}, {6, 4}}));
            EXPECT_EQ(outline.size(), 1u);   // the last boundary pixel never becomes a point
        }
    }
}

TEST(AutoMeshGenerator, EmptyGridsAndTinyOutlinesGiveNothing) {
    for (const IntPoints& opaque : {IntPoints{}, IntPoints{{7, 7}}}) {   // bottom-right alone counts as empty
        Grid grid = gridWithOpaque(8, 8, opaque);
        AutoMesh mesh;
        mesh.setBitmap(&grid);
        mesh.setSpace(1);
        mesh.setMargin(0);
        mesh.setEpsilon(1);
        mesh.setArea(1);
        EXPECT_TRUE(mesh.getOuterPoints().empty());
        EXPECT_TRUE(mesh.getInnerPoints().empty());
    }
    ContourTracingMethod tracing;
    Grid lone = gridWithOpaque(3, 3, {{1, 1}});
    IntPoints out{{9, 9}};
    tracing.trace(lone, AlphaDetector(), {1, 1}, out);
    EXPECT_EQ(out, (IntPoints{{1, 1}}));
}

TEST(AutoMeshGenerator, SimplificationKeepsOnlyDistancesAboveEpsilonAndTheFirstOfTies) {
    const DouglasPeucker dp;
    // Two peaks of height 2 over a flat chord: the first is chosen, and with
    // epsilon 2 neither is kept.
    const IntPoints points{{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}};
    std::set<std::int32_t> kept;
    dp.douglasPeucker(points, 0, 4, 1.0, 100, kept);
    EXPECT_EQ(*kept.begin(), 1);
    kept.clear();
    dp.approxPoly(points, 2.0, 100, kept);
    EXPECT_EQ(kept, (std::set<std::int32_t>{0}));
    // Long straight stretches are halved down to the split length.
    IntPoints line;
    for (int x = 0; x <= 8; ++x) line.emplace_back(x, 0);
    dp.approxPoly(line, 1.0, 2, kept);
    EXPECT_EQ(kept, (std::set<std::int32_t>{0, 2, 4, 6}));
    // A boundary through one pixel twice has no chord there; a split length
    // below 1 still ends.
    const IntPoints loop{{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(dp.getDistance(loop, 0, 4, 2), 2.0);
    dp.approxPoly(loop, 0.5, 0, kept);
    EXPECT_TRUE(kept.count(2));
}

// The outline of a given polygon, for the inner-point passes.
class FixedOutline : public AutoMesh {
public:
    explicit FixedOutline(std::vector<Point<double>> outline) { outerPoints_ = std::move(outline); }
};

TEST(AutoMeshGenerator, InnerPointsSplitLargeTrianglesInAtMostTenPasses) {
    FixedOutline square({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    square.setArea(1);
    const auto& inner = square.getInnerPoints();
    EXPECT_GT(inner.size(), 2u);
    EXPECT_LT(inner.size(), 2u * 59049);   // ten passes, each at most tripling
    for (const auto& p : inner) EXPECT_TRUE(p.x > 0 && p.x < 100 && p.y > 0 && p.y < 100);

    // A right triangle of doubled area 200: an area parameter of 200 adds
    // nothing, 199 adds its centroid first.
    FixedOutline triangle({{0, 0}, {20, 0}, {0, 10}});
    triangle.setArea(200);
    EXPECT_TRUE(triangle.getInnerPoints().empty());
    ASSERT_EQ(triangle.triangles().size(), 1u);
    EXPECT_EQ(triangle.triangles()[0].area, 200.0);
    triangle.setArea(199);
    ASSERT_FALSE(triangle.getInnerPoints().empty());
    EXPECT_NEAR(triangle.getInnerPoints()[0].x, 20.0 / 3, 1e-12);

    FixedOutline line({{0, 0}, {5, 5}});
    line.setArea(0);
    EXPECT_TRUE(line.getInnerPoints().empty());
}

TEST(MoAutoMesh, SpriteWithAHoleMeshesInsideItsOutline) {
    MoTestFolder folder;
    // A disc of radius 12 with a hole of radius 4, on a larger sheet.
    TBitmap sheet(48, 40);
    sheet.Clear(0);
    TBitmapData data;
    ASSERT_TRUE(sheet.Map(TMapAccess::ReadWrite, data));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const double d = std::hypot(x - 22.0, y - 20.0);
            if (d <= 12 && d > 4) data.SetPixel(x, y, 0xFF3366CC);
        }
    sheet.Unmap(data);
    SheetImage sprite(folder, sheet);
    ASSERT_TRUE(sprite.loaded);

    MoAutoMesh mesh;
    mesh.loadBitmap(&sprite.texture, 6, 4, 32, 32);
    EXPECT_EQ(mesh.image.width(), 36);
    EXPECT_EQ(mesh.image.height(), 36);
    EXPECT_EQ(mesh.image[22][8].channels[3], 255);   // pixel (12, 24) of the sheet
    EXPECT_EQ(mesh.image[20][20].channels[3], 0);    // pixel (24, 22), in the hole
    mesh.setSpace(6);
    mesh.setMargin(2);
    mesh.setEpsilon(1);
    mesh.setArea(40);
    const auto outline = mesh.getOuterPoints();
    const auto inner = mesh.getInnerPoints();
    ASSERT_GE(outline.size(), 8u);
    EXPECT_FALSE(inner.empty());
    EXPECT_FALSE(MoAutoMesh::detectCrossing([&] {
        std::vector<MoVector2> v;
        for (const auto& p : outline) v.emplace_back(float(p.x), float(p.y));
        return v;
    }()));

    // Triangles are in grid pixels: the outline shifted back by the border.
    std::vector<Point<double>> ring;
    for (const auto& p : outline) ring.emplace_back(p.x + mesh.margin, p.y + mesh.margin);
    double total = 0;
    std::set<std::pair<double, double>> used;
    for (const Triangle& t : mesh.triangles()) {
        const double cx = (t.a.x + t.b.x + t.c.x) / 3, cy = (t.a.y + t.b.y + t.c.y) / 3;
        EXPECT_TRUE(strictlyInside(ring, cx, cy)) << cx << "," << cy;
        total += polygonArea({t.a, t.b, t.c});
        for (const auto& p : {t.a, t.b, t.c}) used.emplace(p.x, p.y);
    }
    EXPECT_NEAR(total, polygonArea(ring), 1e-6);
    for (const auto& p : ring) EXPECT_TRUE(used.count({p.x, p.y})) << p.x << "," << p.y;
    // The outline holds every opaque pixel of the disc.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (mesh.image[y + 2][x + 2].inside) {
                EXPECT_TRUE(strictlyInside(ring, x + 2 + 0.01, y + 2 + 0.01)) << x << "," << y;
            }
}

TEST(MoAutoMesh, RectanglesAreReadOnlyInsideTheImage) {
    MoTestFolder folder;
    TBitmap sheet(10, 6);
    sheet.Clear(0xFF000000);
    SheetImage small(folder, sheet);
    ASSERT_TRUE(small.loaded);
    MoCellMapTexture& texture = small.texture;
    MoAutoMesh mesh;
    mesh.loadBitmap(&texture, 0, 0, 10, 6);
    ASSERT_EQ(mesh.image.width(), 14);
    ASSERT_EQ(mesh.image.height(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x)
            EXPECT_EQ(mesh.image[y][x].channels[3], (x >= 2 && x < 12 && y >= 2 && y < 8) ? 255 : 0);
    mesh.setSpace(100);
    mesh.setMargin(0);
    mesh.setEpsilon(1);
    mesh.setArea(1e9);
    EXPECT_EQ(mesh.getOuterPoints().front(), Point<double>(0, 0));   // grid (2, 2)

    // A rectangle from a file reaching past the image: the rest stays clear.
    mesh.loadBitmap(&texture, 8, -3, 5, 5);
    ASSERT_EQ(mesh.image.width(), 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(mesh.image[y][x].channels[3], (x >= 2 && x < 4 && y >= 5 && y < 7) ? 255 : 0) << x << "," << y;
    mesh.loadBitmap(&texture, 50, 50, 4, 4);
    mesh.loadBitmap(nullptr, 0, 0, 4, 4);
    EXPECT_TRUE(mesh.getOuterPoints().empty());
}

TEST(MoAutoMesh, PolygonTests) {
    const auto quad = vectors({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(MoAutoMesh::detectCrossing(quad));
    EXPECT_TRUE(MoAutoMesh::detectCrossing(vectors({{0, 0}, {10, 10}, {10, 0}, {0, 10}})));
    EXPECT_FALSE(MoAutoMesh::detectCrossing(vectors({{0, 0}, {10, 0}, {5, 8}})));
    EXPECT_FALSE(cross({0, 0}, {10, 0}, {10, 0}, {20, 5}));   // touching
    EXPECT_FALSE(cross({0, 0}, {10, 0}, {5, 0}, {20, 0}));    // on one line

    EXPECT_EQ(MoAutoMesh::getDistance({0, 0}, {10, 0}, {5, 5}), 5.0);
    EXPECT_EQ(MoAutoMesh::getDistance({10, 0}, {20, 0}, {5, 5}), std::hypot(5.0, 5.0));
    EXPECT_EQ(MoAutoMesh::getDistance({3, 3}, {3, 3}, {6, 7}), 5.0);

    const auto square = vectors({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(MoAutoMesh::nearestEdge(square, {50, -10}), 1);
    EXPECT_EQ(MoAutoMesh::nearestEdge(square, {110, 50}), 2);
    EXPECT_EQ(MoAutoMesh::nearestEdge(square, {50, -900}), 0);   // farther than 500
    EXPECT_EQ(MoAutoMesh::nearestEdge(vectors({{0, 0}, {10, 0}}), {5, 1}), 0);

    EXPECT_TRUE(MoAutoMesh::inPolygon(square, {50, 50}));
    EXPECT_FALSE(MoAutoMesh::inPolygon(square, {150, 50}));
    EXPECT_FALSE(MoAutoMesh::inPolygon(vectors({{0, 0}}), {0, 0}));
}
