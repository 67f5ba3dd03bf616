// Drawing on a bitmap's canvas, checked by probing pixels.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include <gtest/gtest.h>

namespace {

// Paints shapes on small bitmaps and compares single pixels with values worked out from the
// geometry. Scene opens painting on a black bitmap of 60 by 40 for the tests that use it; they
// draw through its canvas, call end and then probe. The tests on clears and tall fills draw the
// same thing by two routes instead and want the two bitmaps alike in every pixel.
struct Scene {
    TBitmap bitmap{60, 40};
    // Has to stay below bitmap: members are initialised in the order they are declared, and the
    // canvas is taken from the bitmap.
    TCanvas* c = MoBitmapCanvas(bitmap);
    Scene() {
        EXPECT_TRUE(c->BeginScene());
        c->Clear(TAlphaColors::Black);
    }
    // No destructor does this, so a test calls it itself, after its last drawing and before it
    // reads pixels.
    void end() { c->EndScene(); }
};

TEST(Canvas, RoundedFillRectLeavesItsCornersOut) {
    Scene s;
    s.c->Fill()->SetColor(TAlphaColors::White);
    // With radius 8 the top-left arc is centred on 18, 18. The middle of pixel 11, 11 lies about
    // 9.2 from there, more than a pixel's width outside the arc, so smoothing at the edge cannot
    // tint it. Pixel 18, 10 is the first on the top edge past the arc.
    s.c->FillRect({10, 10, 50, 30}, 8, 8, TCanvas::AllCorners, 1);
    TBrush red(TBrushKind::Solid, TAlphaColors::Red);
    // Only the top-left corner rounded: the others stay square.
    s.c->FillRect({0, 32, 20, 40}, 6, 6, TCanvas::TopLeft, 1, &red);
    s.end();
    struct Probe {
        int x, y;
        TAlphaColor expected;
    } probes[] = {
        {30, 20, TAlphaColors::White},  // centre
        {10, 10, TAlphaColors::Black},  // corner pixel, outside the arc
        {11, 11, TAlphaColors::Black},
        {49, 29, TAlphaColors::Black},
        {18, 10, TAlphaColors::White},  // top edge beyond the radius
        {10, 20, TAlphaColors::White},  // left edge beyond the radius
        {0, 32, TAlphaColors::Black},   // the rounded corner
        {19, 32, TAlphaColors::Red},    // square corners
        {0, 39, TAlphaColors::Red},
    };
    for (auto p : probes) EXPECT_EQ(s.bitmap.Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(Canvas, DashedStrokeAlternatesOnAndOff) {
    Scene s;
    TStrokeBrush pen(TBrushKind::Solid, TAlphaColors::White);
    pen.SetThickness(2);
    pen.SetDash(TStrokeDash::Dash);  // 3 on, 1 off, in multiples of the thickness
    s.c->DrawLine({0, 21}, {60, 21}, 1, &pen);
    TStrokeBrush custom(TBrushKind::Solid, TAlphaColors::Lime);
    custom.SetCustomDash({2, 2}, 0);  // 2 on, 2 off at thickness 1
    // A line one pixel thick centred on 4.5 covers row 4 exactly; centred on 4 it would be spread
    // over rows 3 and 4 and the colours would not be pure.
    s.c->DrawLine({0, 4.5f}, {16, 4.5f}, 1, &custom);
    s.end();
    // Dash of 6 pixels, gap of 2, period 8.
    for (int x : {1, 4, 9, 12, 17}) EXPECT_EQ(s.bitmap.Pixel(x, 21), TAlphaColors::White) << x;
    // With a period of 8, pixels 6 and 7 are the gap, and so are 14, 15 and 22, since 22 is 6 past
    // 16.
    for (int x : {6, 7, 14, 15, 22}) EXPECT_EQ(s.bitmap.Pixel(x, 21), TAlphaColors::Black) << x;
    for (int x : {0, 1, 4, 5, 8}) EXPECT_EQ(s.bitmap.Pixel(x, 4), TAlphaColors::Lime) << x;
    for (int x : {2, 3, 6, 7}) EXPECT_EQ(s.bitmap.Pixel(x, 4), TAlphaColors::Black) << x;
}

TEST(Canvas, DrawBitmapHighSpeedPicksTheNearestPixel) {
    TBitmap source(2, 1);
    TBitmapData d;
    ASSERT_TRUE(source.Map(TMapAccess::Write, d));
    d.SetPixel(0, 0, TAlphaColors::Red);
    d.SetPixel(1, 0, TAlphaColors::Blue);
    source.Unmap(d);
    Scene s;
    // Ten target pixels per source pixel: the middle of pixel 9 falls at 0.95 in the source, still
    // in the red one, and that of pixel 10 at 1.05, in the blue one. The second drawing starts at
    // 30, so its halves meet at 40.
    s.c->DrawBitmap(&source, {0, 0, 2, 1}, {0, 0, 20, 10}, 1, true);
    s.c->DrawBitmap(&source, {0, 0, 2, 1}, {30, 0, 50, 10}, 1, false);
    s.end();
    // Nearest sampling: two hard halves.
    EXPECT_EQ(s.bitmap.Pixel(9, 5), TAlphaColors::Red);
    EXPECT_EQ(s.bitmap.Pixel(10, 5), TAlphaColors::Blue);
    // Interpolated: a blend where the halves meet.
    TAlphaColorRec mid(s.bitmap.Pixel(40, 5));
    EXPECT_GT(mid.R(), 20);
    EXPECT_GT(mid.B(), 20);
}

TEST(Canvas, TextIsMeasuredAndDrawnInsideItsBox) {
    Scene s;
    s.c->Font()->SetSize(14);
    float w = s.c->TextWidth(u"WWW");
    EXPECT_GT(w, 20);
    EXPECT_LT(w, 60);
    EXPECT_GT(s.c->TextWidth(u"WWWW"), w);
    TRectF r(0, 0, 1000, 1000);
    // The rectangle goes in as the room on offer and comes back as the room the text takes; 1000
    // by 1000 is far more than the text needs, so nothing limits the measure.
    s.c->MeasureText(r, u"WWW", false, 0, TTextAlign::Leading, TTextAlign::Leading);
    EXPECT_NEAR(r.Width(), w, 1);
    EXPECT_GT(r.Height(), 10);
    EXPECT_LT(r.Height(), 25);
    s.c->Fill()->SetColor(TAlphaColors::White);
    s.c->FillText({0, 0, 30, 40}, u"WWW", false, 1, 0, TTextAlign::Leading, TTextAlign::Center);
    s.end();
    // White glyphs on black make the red channel a measure of coverage. Counting from above 128
    // leaves out the faint edge pixels. Inside means left of 30 and in rows 9 to 31.
    int lit = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (TAlphaColorRec(s.bitmap.Pixel(x, y)).R() > 128)
                (x < 30 && y > 8 && y < 32 ? lit : outside)++;
    EXPECT_GT(lit, 20) << "glyphs are drawn";
    EXPECT_LE(outside, 2 * 14) << "and stay in their box (the last W may touch the edge)";
}

TEST(Canvas, EllipsesPolygonsPathsAndStateRestore) {
    Scene s;
    s.c->Fill()->SetColor(TAlphaColors::Red);
    s.c->FillEllipse({0, 0, 20, 20}, 1);
    s.c->Fill()->SetColor(TAlphaColors::Lime);
    // The slanted side runs where x + y is 50, so pixel 33, 3 is inside and 47, 15 is outside.
    s.c->FillPolygon({{30, 0}, {50, 0}, {30, 20}}, 1);
    {
        TCanvasStateScope scope(s.c);
        // The matrix comes before the clip, so the clip is moved with it and covers rows 20 to 40
        // of the bitmap. The square path lands on 0 to 20 across, and the clip cuts it at 10:
        // pixel 5, 30 is blue and 15, 30 stays black.
        s.c->SetMatrix(TMatrix::CreateTranslation(0, 20));
        s.c->IntersectClipRect({0, 0, 10, 20});
        s.c->Fill()->SetColor(TAlphaColors::Blue);
        TPathData path;
        path.AddRectangle({0, 0, 20, 20});
        s.c->FillPath(path, 1);
    }
    s.c->FillRect({55, 35, 60, 40}, 1);  // the fill is lime again, no matrix, no clip
    s.c->Fill()->SetColor(TAlphaColors::White);
    s.c->FillEllipse({40, 20, 50, 30}, 0.5f);
    s.end();
    EXPECT_EQ(s.bitmap.Pixel(10, 10), TAlphaColors::Red);
    EXPECT_EQ(s.bitmap.Pixel(1, 1), TAlphaColors::Black);
    EXPECT_EQ(s.bitmap.Pixel(33, 3), TAlphaColors::Lime);
    EXPECT_EQ(s.bitmap.Pixel(47, 15), TAlphaColors::Black);
    EXPECT_EQ(s.bitmap.Pixel(5, 30), TAlphaColors::Blue);
    EXPECT_EQ(s.bitmap.Pixel(15, 30), TAlphaColors::Black) << "clipped";
    EXPECT_EQ(s.bitmap.Pixel(57, 37), TAlphaColors::Lime);
    TAlphaColorRec half(s.bitmap.Pixel(45, 25));
    EXPECT_NEAR(half.R(), 128, 2) << "opacity 0.5 over black";
}

TEST(Canvas, TiledBitmapAndGradientFills) {
    TBitmap tile(2, 2);
    TBitmapData d;
    ASSERT_TRUE(tile.Map(TMapAccess::Write, d));
    d.SetPixel(0, 0, TAlphaColors::White);
    d.SetPixel(1, 1, TAlphaColors::White);
    d.SetPixel(1, 0, TAlphaColors::Black);
    d.SetPixel(0, 1, TAlphaColors::Black);
    tile.Unmap(d);
    Scene s;
    TBrush tiled(TBrushKind::Bitmap);
    tiled.SetBitmap(&tile);
    s.c->FillRect({10, 10, 20, 20}, 0, 0, 0, 1, &tiled);
    TBrush gradient(TBrushKind::Gradient);
    TGradient g;
    g.Points = {{TAlphaColors::Black, 0}, {TAlphaColors::White, 1}};
    // Positions are fractions of the filled rectangle, not pixels. Over its width of 60, the
    // middle of pixel 2 is at about 0.04, giving a red near 11, and that of pixel 57 at about
    // 0.96, giving one near 244.
    g.StartPosition = {0, 0};
    g.StopPosition = {1, 0};
    gradient.SetGradient(g);
    s.c->FillRect({0, 30, 60, 40}, 0, 0, 0, 1, &gradient);
    s.end();
    // The tile starts at the filled rectangle's corner.
    EXPECT_EQ(s.bitmap.Pixel(10, 10), TAlphaColors::White);
    EXPECT_EQ(s.bitmap.Pixel(11, 10), TAlphaColors::Black);
    // Three columns and one row into the rectangle is column 1, row 1 of the tile of 2 by 2, a
    // white one.
    EXPECT_EQ(s.bitmap.Pixel(13, 11), TAlphaColors::White);
    int left = TAlphaColorRec(s.bitmap.Pixel(2, 35)).R(), right = TAlphaColorRec(s.bitmap.Pixel(57, 35)).R();
    EXPECT_LT(left, 30);
    EXPECT_GT(right, 225);
}

TEST(Canvas, RadialGradientsRunFromTheRimToTheCentre) {
    Scene s;
    TBrush radial(TBrushKind::Gradient);
    TGradient g;
    g.Style = TGradientStyle::Radial;
    g.Points = {{TAlphaColors::Black, 0}, {TAlphaColors::White, 1}};
    radial.SetGradient(g);
    s.c->FillRect({0, 0, 40, 40}, 0, 0, 0, 1, &radial);
    s.end();
    EXPECT_GT(TAlphaColorRec(s.bitmap.Pixel(20, 20)).R(), 225) << "offset 1 at the centre";
    // The middle of row 1 is 18.5 of the 20 pixels from the centre, so its offset is about 0.07
    // and its red about 19.
    EXPECT_LT(TAlphaColorRec(s.bitmap.Pixel(20, 1)).R(), 30) << "offset 0 at the rim";
}

TEST(Canvas, GradientColoursInterpolateChannelByChannel) {
    TGradient g;
    g.Points = {{0x00000000, 0}, {0xFFFFFFFF, 0.5f}, {0xFF00FF00, 1}};
    // Offsets outside 0 to 1 take the nearest end's colour. Offset 0.25 is halfway to the point at
    // 0.5, and half of FF is 127.5, which is cut to 7F rather than rounded up.
    struct Case {
        float offset;
        TAlphaColor color;
    } cases[] = {{-1, 0x00000000}, {0, 0x00000000}, {0.25f, 0x7F7F7F7F}, {0.5f, 0xFFFFFFFF},
                 {0.75f, 0xFF7FFF7F}, {1, 0xFF00FF00}, {2, 0xFF00FF00}};
    for (const Case& c : cases) EXPECT_EQ(g.InterpolateColor(c.offset), c.color) << c.offset;
    // Two points at one offset: past it, the later one's colour.
    g.Points = {{0x00000000, 0}, {0x80FFFFFF, 0}, {0x80FFFFFF, 1}};
    EXPECT_EQ(g.InterpolateColor(0.5f), 0x80FFFFFFu);
    g.Points.clear();
    // Without points there is nothing to blend and the colour is 0, fully transparent.
    EXPECT_EQ(g.InterpolateColor(0.5f), 0u);
}

}  // namespace

TEST(Canvas, ArcsRunClockwiseFromTheirStartAngle) {
    struct Case {
        const char* what;
        TPointF center, radius;
        float start, sweep;
        TPointF first, middle, last;
    };
    // Angles are in degrees with y growing downwards, so a point is the centre plus the radii
    // times cosine and sine. The third row starts at -270, where the sine is 1: 3, 3 + 10 gives 3,
    // 13. A sweep of -90 ends it at -360, which is 14, 3, and its middle at -315 adds 7.778 and
    // 7.071 to the centre.
    const Case cases[] = {
        {"half turn over the top", {8, 13}, {6, 9}, -180, 180, {2, 13}, {8, 4}, {14, 13}},
        {"half turn under the bottom", {11, 5}, {3, 4}, -180, -180, {8, 5}, {11, 9}, {14, 5}},
        {"quarter from below to the right", {3, 3}, {11, 10}, -270, -90, {3, 13}, {10.778f, 10.071f}, {14, 3}},
    };
    for (const Case& c : cases) {
        TPathData path;
        path.AddArc(c.center, c.radius, c.start, c.sweep);
        const auto& points = path.Points();
        ASSERT_FALSE(points.empty()) << c.what;
        EXPECT_EQ(points.front().Kind, TPathData::TPathPointKind::MoveTo) << c.what;
        EXPECT_NEAR(points.front().Point.X, c.first.X, 1e-3) << c.what;
        EXPECT_NEAR(points.front().Point.Y, c.first.Y, 1e-3) << c.what;
        EXPECT_NEAR(points.back().Point.X, c.last.X, 1e-3) << c.what;
        EXPECT_NEAR(points.back().Point.Y, c.last.Y, 1e-3) << c.what;
        // The curve passes its middle angle.
        TBitmap bitmap(20, 20);
        bitmap.Clear(TAlphaColors::Black);
        TCanvas* canvas = MoBitmapCanvas(bitmap);
        canvas->BeginScene();
        canvas->Stroke()->SetColor(TAlphaColors::White);
        canvas->Stroke()->SetThickness(2);
        canvas->DrawPath(path, 1);
        canvas->EndScene();
        // The middle point is cut to whole pixels, so the probed pixel may be only partly covered
        // by the stroke; anything above 60 counts as passed.
        EXPECT_GT(TAlphaColorRec(bitmap.Pixel(int(c.middle.X), int(c.middle.Y))).R(), 60) << c.what;
    }
    TPathData joined;
    joined.AddArc({5, 5}, {3, 3}, -180, 180);
    // The first arc ends at 8, 5 and this one starts at 10, 7. The gap is bridged by a line, the
    // only one expected, so the curves themselves must not be stored as lines.
    joined.AddArc({13, 7}, {3, 3}, -180, -180);
    int moves = 0, lines = 0;
    for (const auto& p : joined.Points()) {
        moves += p.Kind == TPathData::TPathPointKind::MoveTo;
        lines += p.Kind == TPathData::TPathPointKind::LineTo;
    }
    EXPECT_EQ(moves, 1) << "a second arc continues the figure";
    EXPECT_EQ(lines, 1);
}

namespace {

// Every pixel of two bitmaps alike.
bool samePixels(const TBitmap& a, const TBitmap& b) {
    // Takes its bounds from the first bitmap alone, so both must have the same size.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

}  // namespace

// Clears store opaque colours in the pixels themselves: the result must be
// the painter's, moved canvas, edges and both byte orders included.
TEST(Canvas, ClearsGiveThePaintersPixels) {
    const TAlphaColor colours[] = {0xFF3A7F12, 0x80FF4010, TAlphaColors::Null};
    // In turn a rectangle inside the bitmap, one over its left and bottom edges, one with edges
    // between pixels that runs past the right side, and one whose right edge lies left of its left
    // edge.
    const TRectF rects[] = {{5, 4, 25, 30}, {-10, 30, 15, 60}, {50.5f, 2, 70, 9.25f}, {40, 0, 30, 10}};
    for (TPixelFormat format : {TPixelFormat::BGRA, TPixelFormat::RGBA})
        for (TAlphaColor colour : colours)
            for (const TRectF& rect : rects) {
                TBitmap stored(60, 40, format), painted(60, 40, format);
                for (TBitmap* b : {&stored, &painted}) {
                    TCanvas* c = MoBitmapCanvas(*b);
                    ASSERT_TRUE(c->BeginScene());
                    c->Fill()->SetColor(0xFF102030);
                    c->FillRect(TRectF(0, 0, 60, 40), 1);
                    c->SetMatrix(TMatrix::CreateTranslation(3, -2));
                    // A clip of two rectangles, the hole off the bitmap,
                    // keeps the painter's own fill.
                    if (b == &painted) c->ExcludeClipRect(TRectF(200, 200, 210, 210));
                    c->ClearRect(rect, colour);
                    c->EndScene();
                }
                EXPECT_TRUE(samePixels(stored, painted)) << std::hex << colour << " " << rect.Left << "," << rect.Top;
            }
    for (TPixelFormat format : {TPixelFormat::BGRA, TPixelFormat::RGBA}) {
        TBitmap stored(30, 20, format), painted(30, 20, format);
        TCanvas* storing = MoBitmapCanvas(stored);
        storing->BeginScene();
        // Clear takes the whole bitmap whatever the matrix: were it moved by 7, 7, a strip at the
        // top and left would differ from the fill below, which has no matrix.
        storing->SetMatrix(TMatrix::CreateTranslation(7, 7));
        storing->Clear(0xFF3A7F12);
        storing->EndScene();
        TCanvas* painting = MoBitmapCanvas(painted);
        painting->BeginScene();
        painting->Fill()->SetColor(0xFF3A7F12);
        painting->FillRect(TRectF(0, 0, 30, 20), 1);
        painting->EndScene();
        EXPECT_TRUE(samePixels(stored, painted));
        EXPECT_EQ(stored.Pixel(29, 19), 0xFF3A7F12u);
    }
}

// Tall opaque fills are stored too, within a clip of whole pixels.
TEST(Canvas, TallOpaqueFillsGiveThePaintersPixels) {
    const TAlphaColor colours[] = {0xFF3A7F12, 0x80FF4010};
    // The first rectangle stands for no clip, which the test on Right below sorts out. The last
    // has its left edge in the middle of a pixel, which the whole-pixel translation cannot change.
    const TRectF clips[] = {{0, 0, 0, 0}, {4, 6, 50, 90}, {4.5f, 6, 50, 90}};
    for (TPixelFormat format : {TPixelFormat::BGRA, TPixelFormat::RGBA})
        for (TAlphaColor colour : colours)
            for (const TRectF& clip : clips) {
                TBitmap stored(60, 100, format), painted(60, 100, format);
                for (TBitmap* b : {&stored, &painted}) {
                    TCanvas* c = MoBitmapCanvas(*b);
                    ASSERT_TRUE(c->BeginScene());
                    c->Clear(0xFF102030);
                    c->SetMatrix(TMatrix::CreateTranslation(2, -3));
                    if (clip.Right > 0) c->IntersectClipRect(clip);
                    if (b == &painted) c->ExcludeClipRect(TRectF(200, 200, 210, 210));
                    TBrush brush(TBrushKind::Solid, colour);
                    // Moved by 2, -3 the fill spans rows -2 to 117, past both ends of the 100
                    // rows, so it has to be cut to the bitmap as well as to the clip.
                    c->FillRect(TRectF(-5, 1, 40, 120), 0, 0, TCanvas::AllCorners, 1, &brush);
                    c->EndScene();
                }
                EXPECT_TRUE(samePixels(stored, painted)) << std::hex << colour << " " << clip.Left;
            }
}
