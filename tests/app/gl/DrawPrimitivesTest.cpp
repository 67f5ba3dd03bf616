// Draw primitives and line helpers, counted through GL feedback and probed
// through offscreen capture.

#include "Feedback.h"
#include "GLTestSupport.h"

#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLLineHelpers.h"

#include <cmath>

namespace {

// Runs drawing helpers in GL feedback mode, where the primitives are returned as a list instead of
// being rasterised, and checks their number, colour and position. record sets up the projection,
// runs the given draw function and returns the list; countKind and the tests' own loops then
// evaluate it. The helpers that merely calculate are called directly at the end, without a view.
class DrawPrimitivesTest : public GLViewFixture {
protected:
    // Draws in a projection of the view's pixels, origin at the centre, y up.
    std::vector<FeedbackPrimitive> record(const std::function<void()>& draw) {
        std::vector<FeedbackPrimitive> prims;
        inPass([&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // One unit is one pixel in a view of 320 by 240, so scene (x, y) is window (x + 160, y
            // + 120). Feedback reports primitives after clipping, so shapes have to lie within
            // these bounds to be counted in full.
            glOrtho(-160, 160, -120, 120, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glDisable(GL_TEXTURE_2D);
            prims = feedback(draw);
        });
        return prims;
    }
    const MoRgba<float> red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
};

TEST_F(DrawPrimitivesTest, PolylineClosesItsOutlineAndSkipsWidthZero) {
    using P = std::vector<MoVector2>;
    EXPECT_TRUE(record([&] { DrawPolyline(P{{0, 0}, {10, 10}}, red, 0); }).empty());
    EXPECT_TRUE(record([&] { DrawPolyline(P{}, red, 1); }).empty());
    // The outline is closed even for two points: there and back make 2 lines. Three points make 3,
    // with the last one leading back to the first.
    EXPECT_EQ(countKind(record([&] { DrawPolyline(P{{0, 0}, {10, 10}}, red, 1); }), FeedbackPrimitive::Line), 2);
    EXPECT_EQ(countKind(record([&] { DrawPolyline(P{{0, 0}, {10, 0}, {10, 10}}, red, 1); }), FeedbackPrimitive::Line),
              3);
    EXPECT_EQ(countKind(record([&] { DrawCircle(0, 0, 20, red, 1); }), FeedbackPrimitive::Line), 64);
}

TEST_F(DrawPrimitivesTest, PercentDiscFillsSectorsByCeilingAndStopsWhereTheListsEnd) {
    // Counts primitives of one kind by colour channel. This works because red, green and blue each
    // light a single channel, so a primitive adds to one counter.
    auto colourCounts = [](const std::vector<FeedbackPrimitive>& prims, FeedbackPrimitive::Kind kind) {
        int r = 0, g = 0, b = 0;
        for (const auto& p : prims) {
            if (p.kind != kind) continue;
            r += p.r > 0.5f;
            g += p.g > 0.5f;
            b += p.b > 0.5f;
        }
        return std::array<int, 3>{r, g, b};
    };
    struct Case {
        const char* name;
        std::vector<float> percentages;
        std::array<int, 3> triangles;
        std::array<int, 3> outline;
    } cases[] = {
        {"25, 0.5, 75: the middle sector is skipped", {25, 0.5f, 75}, {25, 0, 75}, {0, 0, 100}},
        {"25.5 covers 26", {25.5f, 0, 74.5f}, {26, 0, 74}, {0, 0, 100}},
        {"lists that end early stop the fill", {10, 20}, {10, 20, 0}, {0, 100, 0}},
        {"nothing of at least 1: nothing drawn", {0.5f, 0.2f}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MoRgba<float>> colours{red, green, blue};
        auto prims = record([&] { DrawPercentFillCircle(0, 0, 50, colours, c.percentages, 1); });
        EXPECT_EQ(colourCounts(prims, FeedbackPrimitive::Polygon), c.triangles);
        EXPECT_EQ(colourCounts(prims, FeedbackPrimitive::Line), c.outline);
    }
}

TEST_F(DrawPrimitivesTest, ShapesEmitTheirSegmentsAndTriangles) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        int lines, polygons;
    };
    // Corners go row by row, so the third lies above the first and not next to the second. The
    // matrix is the identity, which keeps the quad where it is.
    const float corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}};
    MoTransformMatrix identity;
    float m[16];
    identity.get(m);
    // The lambdas hold m and corners by reference and run later, in the loop, so m has to be
    // filled before then. A dotted box adds 4 lines for each unit of its second argument, hence 4
    // for 1 and 8 for 2.
    const Case cases[] = {
        {"rectangle outline", [&] { DrawRectLine(0, 0, 20, -10, red, 1); }, 4, 0},
        {"marker", [&] { DrawMarker(MoVector2(0, 0), 5, red, 1); }, 2, 0},
        {"disc with outline", [&] { DrawArrowCircle(0, 0, 20, red, 1); }, 64, 64},
        {"full wedge has no outline", [&] { DrawFillFinL(0, 0, 20, 0, 6.2831855f, red, 1); }, 0, 64},
        {"dotted box of 0 draws nothing", [&] { DrawDottedBox(10, 0, red); }, 0, 0},
        {"dotted box of 1: the axes twice", [&] { DrawDottedBox(10, 1, red); }, 4, 0},
        {"dotted box of 2", [&] { DrawDottedBox(10, 2, red); }, 8, 0},
        {"quad cross without diagonals", [&] { MoGL_drawTransformedQuadCross(m, corners, red, 1, false); }, 4, 0},
        {"quad cross with diagonals", [&] { MoGL_drawTransformedQuadCross(m, corners, red, 1, true); }, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prims = record(c.draw);
        EXPECT_EQ(countKind(prims, FeedbackPrimitive::Line), c.lines);
        EXPECT_EQ(countKind(prims, FeedbackPrimitive::Polygon), c.polygons);
    }
}

TEST_F(DrawPrimitivesTest, RectsInOneBatchEmitTheQuadsOfOneCallEach) {
    const MoRgba<float> band(0, 0, 0, 0.7f);
    const auto one = record([&] {
        DrawTexturedRect(-160, 120, 320, 40, band);
        DrawTexturedRect(-160, -80, 320, 40, band);
        DrawTexturedRect(-160, 80, 100, 160, band);
        // A negative width turns the rectangle to the left of x = 60; the batch has to keep that
        // as well.
        DrawTexturedRect(60, 80, -5, 160, band);
    });
    // Starts as true so that the check at the end can pass only through the value read after the
    // batch.
    GLboolean blending = GL_TRUE;
    const auto batch = record([&] {
        DrawTexturedRects({{-160, 120, 320, 40}, {-160, -80, 320, 40}, {-160, 80, 100, 160}, {60, 80, -5, 160}}, band);
        blending = glIsEnabled(GL_BLEND);
    });
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(batch.size(), one.size());
    EXPECT_EQ(countKind(batch, FeedbackPrimitive::Polygon), 8) << "two triangles a quad";
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(batch[i].kind, one[i].kind) << i;
        EXPECT_EQ(batch[i].vertices, one[i].vertices) << i;
        EXPECT_EQ(batch[i].x0, one[i].x0) << i;
        EXPECT_EQ(batch[i].y0, one[i].y0) << i;
        EXPECT_EQ(batch[i].a, one[i].a) << i;
    }
    EXPECT_FALSE(blending) << "blending off again, as after each single call";
}

TEST_F(DrawPrimitivesTest, RectLineWithNegativeHeightLiesAboveY) {
    auto prims = record([&] { DrawRectLine(0, 0, 20, -10, red, 1); });
    // Start values outside the window's range, so the first line replaces both. Had nothing been
    // drawn, they would remain and fail the checks.
    float maxY = -1e9f, minY = 1e9f;
    for (const auto& p : prims) {
        maxY = std::max(maxY, p.y0);
        minY = std::min(minY, p.y0);
    }
    // Window y of scene y 0 is 120, of scene y 10 is 130.
    EXPECT_FLOAT_EQ(minY, 120);
    EXPECT_FLOAT_EQ(maxY, 130);
}

TEST(LineHelpersTest, StepOutwardTransformQuadAndBoundingBox) {
    // The result is strictly further from zero: 8 is already a multiple of 4 and still moves to
    // 12, -5 goes to -8, and 0 counts as positive.
    EXPECT_EQ(MoGL_stepOutward(10, 4), 12);
    EXPECT_EQ(MoGL_stepOutward(8, 4), 12);
    EXPECT_EQ(MoGL_stepOutward(-5, 4), -8);
    EXPECT_EQ(MoGL_stepOutward(0, 4), 4);

    MoTransformMatrix identity;
    float m[16];
    identity.get(m);
    const float corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}};
    MoVector2 quad[4];
    MoGL_transformQuad(m, corners, quad);
    // The input goes row by row, the output around the outline, so the last two corners trade
    // places: (10, 5) comes before (0, 5).
    const float expect[4][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].x, expect[i][0]);
        EXPECT_EQ(quad[i].y, expect[i][1]);
    }

    MoVector2 box[4], centre, size;
    const MoVector2 one(3, -2);
    // A single point gives a box collapsed onto it: its corners coincide, the centre is the point
    // itself and the size is 0.
    MoGL_boundingBox(&one, 1, box, &centre, &size);
    EXPECT_EQ(box[2].x, 3);
    EXPECT_EQ(box[2].y, -2);
    EXPECT_EQ(centre.x, 3);
    EXPECT_EQ(size.x, 0);
    const MoVector2 far[2] = {{-2000000, 1}, {-3000000, 2}};
    // The centre and size may be null when just the box is wanted. The minimum still follows the
    // points down to -3,000,000.
    MoGL_boundingBox(far, 2, box, nullptr, nullptr);
    EXPECT_EQ(box[1].x, -1000000);   // the maximum never starts below -1,000,000
    EXPECT_EQ(box[0].x, -3000000);

    MoVector2 uv0, uv1;
    // Position and size are divided by the texture's size: u starts at 64 / 256 = 0.25, and v ends
    // at (32 + 64) / 128 = 0.75.
    MoGL_quadTexCoords(uv0, uv1, 256, 128, MoVector2(64, 32), MoVector2(64, 64));
    EXPECT_FLOAT_EQ(uv0.x, 0.25f);
    EXPECT_FLOAT_EQ(uv1.y, 0.75f);
}

}  // namespace
