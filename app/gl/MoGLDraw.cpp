/*
 * Draws lines, outlines, discs, wedges and textured quads by sending vertices straight to OpenGL.
 * Curved shapes take their corners from circlePoints, are filled as a fan around the centre
 * through DrawTriangle and outlined through DrawPolyline, so those two settle the blending for
 * them. State is set but not saved: colour and line width stay as the last call left them, and
 * functions that enable blending leave it disabled. A context must be current, and the calls must
 * not fall between a glBegin and glEnd of the caller.
 */
#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

void color4(const MoRgba<float>& c) { glColor4f(c.r, c.g, c.b, c.a); }

void standardBlend() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

// count points on the circle from angle start in steps of step (double
// precision, rounded to float).
std::vector<MoVector2> circlePoints(double cx, double cy, double r, int count, double start, double step) {
    std::vector<MoVector2> points;
    points.reserve(count);
    // The end of the range is not included: 64 points in steps of 2pi/64 stop one step short of
    // the start, so a closed shape has to join last to first itself.
    double angle = start;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(static_cast<float>(cx + std::cos(angle) * r), static_cast<float>(cy + std::sin(angle) * r));
        angle += step;
    }
    return points;
}

// For use between glBegin(GL_LINES) and glEnd, where two vertices make one separate line.
void segment(float x1, float y1, float x2, float y2) {
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
}

}  // namespace

void DrawLine(float x1, float y1, float x2, float y2, const MoRgba<float>& color, std::int32_t width) {
    standardBlend();
    glLineWidth(static_cast<float>(width));
    color4(color);
    glBegin(GL_LINES);
    segment(x1, y1, x2, y2);
    glEnd();
}

void DrawSmoothLine(float x1, float y1, float x2, float y2, const MoRgba<float>& color, std::int32_t width) {
    glEnable(GL_BLEND);
    standardBlend();
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(static_cast<float>(width));
    color4(color);
    glBegin(GL_LINES);
    segment(x1, y1, x2, y2);
    glEnd();
    // Switched off whatever the state was before, so a caller that wants blending afterwards
    // enables it again.
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}

void DrawDottedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const MoRgba<float>& color) {
    glEnable(GL_LINE_STIPPLE);
    // The pattern restarts with every separate GL_LINES segment, so each dotted line begins with a
    // lit pixel.
    glLineStipple(1, 0x1111);
    glLineWidth(1);
    color4(color);
    glBegin(GL_LINES);
    segment(float(x1), float(y1), float(x2), float(y2));
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void DrawRectLine(float x, float y, float w, float h, const MoRgba<float>& color, std::int32_t width) {
    glLineWidth(static_cast<float>(width));
    color4(color);
    glBegin(GL_LINES);
    // GL_LINES joins nothing, so each side is given with both its ends. h is subtracted, which
    // makes y the top edge in a y-up projection.
    segment(x, y, x + w, y);
    segment(x + w, y, x + w, y - h);
    segment(x + w, y - h, x, y - h);
    segment(x, y - h, x, y);
    glEnd();
}

void DrawMarker(const MoVector2& p, float size, const MoRgba<float>& color, std::int32_t width) {
    glLineWidth(static_cast<float>(width));
    color4(color);
    glBegin(GL_LINES);
    segment(p.x - size, p.y, p.x + size, p.y);
    segment(p.x, p.y - size, p.x, p.y + size);
    glEnd();
}

void DrawTriangle(const MoVector2& a, const MoVector2& b, const MoVector2& c, const MoRgba<float>& color,
                  std::int32_t width) {
    glEnable(GL_BLEND);
    standardBlend();
    glLineWidth(static_cast<float>(width));
    color4(color);
    glBegin(GL_TRIANGLES);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, b.y);
    glVertex2f(c.x, c.y);
    glEnd();
    glDisable(GL_BLEND);
}

void DrawPolyline(const std::vector<MoVector2>& points, const MoRgba<float>& color, std::int32_t width) {
    // front() and back() below need at least one point, and glLineWidth rejects a width of 0.
    if (width == 0 || points.empty())
        return;
    glEnable(GL_BLEND);
    standardBlend();
    glLineWidth(static_cast<float>(width));
    color4(color);
    glBegin(GL_LINES);
    for (std::size_t i = 1; i < points.size(); ++i)
        segment(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    // Closes the outline from the last point to the first; the loop above makes one segment fewer
    // than there are points.
    segment(points.back().x, points.back().y, points.front().x, points.front().y);
    glEnd();
    glDisable(GL_BLEND);
}

void DrawCircle(float cx, float cy, float r, const MoRgba<float>& color, std::int32_t width) {
    DrawPolyline(circlePoints(cx, cy, r, 64, 0, kTwoPi / 64), color, width);
}

void DrawArrowCircle(float cx, float cy, float r, const MoRgba<float>& color, std::int32_t width) {
    const std::vector<MoVector2> p = circlePoints(cx, cy, r, 64, 0, kTwoPi / 64);
    const MoVector2 centre(cx, cy);
    for (int i = 1; i < 64; ++i)
        DrawTriangle(p[i - 1], p[i], centre, color, width);
    // The loop fills 63 of the 64 triangles; the last one lies between p[63] and p[0].
    DrawTriangle(p[63], p[0], centre, color, width);
    DrawPolyline(p, color, width);
}

void DrawPercentFillCircle(float cx, float cy, float r, const std::vector<MoRgba<float>>& colors,
                           const std::vector<float>& percentages, std::int32_t width) {
    // Walks round the disc a triangle at a time, with count holding how many the current sector
    // has so far. With percentages 2.5 and 97.5 the first sector takes three triangles, as 2.5 <=
    // count first holds at 3, and the second takes the rest.
    const std::vector<MoVector2> p = circlePoints(cx, cy, r, 100, 0, kTwoPi / 100);
    const MoVector2 centre(cx, cy);
    // The shorter list decides; entries without a partner are ignored.
    const std::size_t sectors = std::min(colors.size(), percentages.size());
    // The first sector from k on that covers a triangle; sectors when none.
    auto nextSector = [&](std::size_t k) {
        // The loop below draws a triangle right after moving to a sector without testing its
        // share, so 0.5 would get a whole triangle if it were not passed over here.
        while (k < sectors && percentages[k] < 1)
            ++k;
        return k;
    };
    std::size_t k = nextSector(0);
    if (k == sectors)
        return;   // nothing to fill, and no colour for an outline
    MoRgba<float> color = colors[k];
    float count = 0;
    bool complete = true;
    for (int i = 1; i < 100; ++i) {
        if (percentages[k] <= count) {
            count = 0;
            k = nextSector(k + 1);
            if (k == sectors) {   // the lists ran out before the disc was full
                complete = false;
                break;
            }
        }
        // Kept outside the loop because the outline takes the last colour used, and k may then be
        // past the end of the lists.
        color = colors[k];
        count += 1;
        DrawTriangle(p[i - 1], p[i], centre, color, width);
    }
    // Triangle 100 joins p[99] to p[0] in the current sector's colour. It is left out when the
    // lists ended sooner: a single percentage of 30 stops after triangle 30.
    if (complete)
        DrawTriangle(p[99], p[0], centre, color, width);
    DrawPolyline(p, color, width);
}

void DrawFillFinL(std::int32_t cx, std::int32_t cy, std::int32_t r, float direction, float spread,
                  const MoRgba<float>& color, std::int32_t width) {
    // The wedge is centred on direction: 0 with a spread of pi/2 runs from -pi/4 to pi/4. Being
    // open, it needs 65 points for its 64 triangles.
    const double start = double(direction) - double(spread) / 2;
    const std::vector<MoVector2> p = circlePoints(cx, cy, r, 65, start, double(spread) / 64);
    const MoVector2 centre{float(cx), float(cy)};
    for (int i = 1; i <= 64; ++i)
        DrawTriangle(p[i - 1], p[i], centre, color, width);
}

void DrawTexturedRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const MoRgba<float>& color) {
    DrawTexturedRects({{x, y, w, h}}, color);
}

void DrawTexturedRects(std::initializer_list<std::array<std::int32_t, 4>> rects, const MoRgba<float>& color) {
    // The bound texture, GL_TEXTURE_2D and the blend function are the caller's to set. v is 0
    // along the edge at y, so the first row uploaded appears there.
    glEnable(GL_BLEND);
    color4(color);
    glBegin(GL_QUADS);
    for (const auto& [x, y, w, h] : rects) {
        glTexCoord2f(0, 0);
        glVertex2f(float(x), float(y));
        glTexCoord2f(0, 1);
        glVertex2f(float(x), float(y - h));
        glTexCoord2f(1, 1);
        glVertex2f(float(x + w), float(y - h));
        glTexCoord2f(1, 0);
        glVertex2f(float(x + w), float(y));
    }
    glEnd();
    glDisable(GL_BLEND);
}

void DrawSprite2(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const MoVector2& pivot,
                 const MoVector2& uv0, const MoVector2& uv1, const MoRgba<float>& color) {
    // Halved as floats, so an odd size stays centred: a width of 5 reaches 2.5 to either side.
    // With x 10 and a pivot of 2 the centre lies at 8. Blending is left as the caller set it.
    const float hw = float(w) / 2, hh = float(h) / 2;
    const float ox = float(x) - pivot.x, oy = float(y) - pivot.y;
    color4(color);
    glBegin(GL_QUADS);
    glTexCoord2f(uv0.x, uv0.y);
    glVertex2f(ox - hw, oy + hh);
    glTexCoord2f(uv0.x, uv1.y);
    glVertex2f(ox - hw, oy - hh);
    glTexCoord2f(uv1.x, uv1.y);
    glVertex2f(ox + hw, oy - hh);
    glTexCoord2f(uv1.x, uv0.y);
    glVertex2f(ox + hw, oy + hh);
    glEnd();
}

void DrawDottedBox(float spacing, std::int32_t count, const MoRgba<float>& color) {
    const float half = float(count) * spacing;
    // The cast cuts towards zero, so 2.5 and -2.5 become 2 and -2 and the grid stays symmetrical.
    auto i = [](float v) { return static_cast<std::int32_t>(v); };
    // With count 2 and spacing 10 the lines stand at -10, 0 and 10 and reach from -20 to 20. For e
    // = 0 both signs fall on the same axis, which is drawn twice.
    for (std::int32_t e = 0; e < count; ++e) {
        const float d = float(e) * spacing;
        DrawDottedLine(i(-half), i(d), i(half), i(d), color);
        DrawDottedLine(i(-half), i(-d), i(half), i(-d), color);
        DrawDottedLine(i(d), i(-half), i(d), i(half), color);
        DrawDottedLine(i(-d), i(-half), i(-d), i(half), color);
    }
}
