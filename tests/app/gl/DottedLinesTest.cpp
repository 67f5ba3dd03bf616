// Dotted lines drawn from their marks against the same lines stippled one by
// one: pixels compared byte for byte under canvas transforms of many views,
// zooms, cameras and grid sizes.

#include "GLTestSupport.h"

#include "app/gl/MoGLDottedLines.h"
#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Line {
    std::int32_t x1, y1, x2, y2;
    MoRgba<float> color;
};

struct Camera {
    int width, height;
    float zoom, cx, cy;
    int step;
    std::string what() const {
        return std::to_string(width) + "x" + std::to_string(height) + " zoom " + std::to_string(zoom) + " at " +
               std::to_string(cx) + "," + std::to_string(cy) + " step " + std::to_string(step);
    }
};

std::int32_t stepOut(std::int32_t v, std::int32_t step) { return (v < 0 ? -1 : 1) * step * (std::abs(v) / step + 1); }

// The canvas's grid for the camera, its zero lines, and lines of the kinds
// the grid does not have: near the zero lines (root lines), inside the view
// without reaching its edges, and wholly outside it.
std::vector<Line> canvasLines(const Camera& c, int palette) {
    const MoRgba<float> colors[][3] = {
        {{0.67f, 0.67f, 0.67f, 0.75f}, {1, 0.2f, 0.2f, 0.6f}, {0, 1, 0, 1}},
        {{1, 1, 1, 1}, {0, 0, 0, 0}, {0.1f, 0.3f, 0.9f, 0.5f}},
        {{0.2f, 0.9f, 0.4f, 0.01f}, {1, 1, 0, 1}, {1, 0, 1, 0.999f}},
    };
    const MoRgba<float>* k = colors[palette % 3];
    const int sw = static_cast<int>(c.width * (1.0f / c.zoom)), sh = static_cast<int>(c.height * (1.0f / c.zoom));
    const int cx = static_cast<int>(c.cx), cy = static_cast<int>(c.cy), step = c.step;
    const int l = stepOut(cx - sw - step, step), r = stepOut(cx + sw + step, step);
    const int t = stepOut(cy + sh + step, step), b = stepOut(cy - sh - step, step);
    std::vector<Line> lines;
    for (int x = l; x < r; x += step) lines.push_back({x, t, x, b, k[0]});
    for (int y = b; y < t; y += step) lines.push_back({l, y, r, y, k[0]});
    lines.push_back({0, t, 0, b, k[1]});
    lines.push_back({l, 0, r, 0, k[1]});
    lines.push_back({13, t, 13, b, k[2]});
    lines.push_back({l, -7, r, -7, k[2]});
    const int inside = static_cast<int>(c.width / 5 / c.zoom) + 1;
    lines.push_back({cx - inside, cy + 3, cx + inside, cy + 3, k[2]});
    lines.push_back({cx + 5, cy - inside, cx + 5, cy + inside / 2, k[0]});
    lines.push_back({r + 10 * sw, t, r + 10 * sw, b, k[1]});
    return lines;
}

class DottedLinesTest : public GLViewFixture {
protected:
    // The canvas's projection and camera.
    static void canvasTransform(const Camera& c) {
        glViewport(0, 0, c.width, c.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho((-c.width) / 2, c.width / 2, (-c.height) / 2, c.height / 2, -2048, 2048);
        glScaled(c.zoom, c.zoom, 1);
        glTranslated(-c.cx, -c.cy, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.0, 0.0, -1.0);
    }

    // One frame: the background, then body; the pixels read back if asked.
    std::vector<std::uint8_t> frame(const Camera& c, const std::function<void()>& body, bool read = true) {
        std::vector<std::uint8_t> pixels(read ? static_cast<std::size_t>(c.width) * c.height * 4 : 0);
        inPass([&] {
            canvasTransform(c);
            glClearColor(0.376f, 0.376f, 0.376f, 1);
            glClearStencil(0x5A);   // what a mask pass may leave
            glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            body();
            if (read) glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        });
        return pixels;
    }

    std::vector<std::uint8_t> stippled(const Camera& c, const std::vector<Line>& lines) {
        return frame(c, [&] {
            for (const Line& l : lines) DrawDottedLine(l.x1, l.y1, l.x2, l.y2, l.color);
        });
    }

    std::vector<std::uint8_t> batched(const Camera& c, const std::vector<Line>& lines, bool read = true) {
        return frame(
            c,
            [&] {
                for (const Line& l : lines) batch.add(l.x1, l.y1, l.x2, l.y2, l.color);
                batch.draw();
            },
            read);
    }

    void resize(const Camera& c) {
        host->SetImageRect(TRectF(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    }

    static std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                       int width) {
        for (std::size_t i = 0; i < a.size(); i += 4)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3])
                return "first at " + std::to_string(i / 4 % width) + "," + std::to_string(i / 4 / width);
        return "none";
    }

    MoGLDottedLines batch;
};

TEST_F(DottedLinesTest, LinesFromTheirMarksLightThePixelsTheStippleLit) {
    const std::array<std::array<int, 2>, 5> sizes{{{800, 600}, {801, 601}, {257, 129}, {31, 700}, {7, 5}}};
    const float zooms[] = {0.05f, 0.2f, 0.33f, 0.75f, 1, 1.5f, 3, 8, 32};
    const std::array<std::array<float, 2>, 4> cameras{{{0, 0}, {13.5f, -7.25f}, {-1234, 987}, {14285.7f, -3846.2f}}};
    const int steps[] = {1, 8, 32, 100, 10000};
    int masked = 0, palette = 0;
    for (const auto& size : sizes) {
        for (float zoom : zooms)
            for (const auto& camera : cameras)
                for (int step : steps) {
                    const Camera c{size[0], size[1], zoom, camera[0], camera[1], step};
                    if (float(step) * zoom < 8.0f) continue;   // the canvas draws no grid then
                    if (c.width != static_cast<int>(host->ImageSize().cx) ||
                        c.height != static_cast<int>(host->ImageSize().cy))
                        resize(c);
                    const std::vector<Line> lines = canvasLines(c, palette++);
                    const auto reference = stippled(c, lines);
                    batch = MoGLDottedLines();
                    batched(c, lines, false);
                    ASSERT_EQ(batch.lastCounts().stippled, static_cast<int>(lines.size())) << c.what();
                    batched(c, lines, false);
                    const int marked = batch.lastCounts().marking;
                    const auto fromMarks = batched(c, lines);
                    const MoGLDottedLines::Counts third = batch.lastCounts();
                    EXPECT_EQ(fromMarks, reference) << c.what() << ": " << firstDifference(fromMarks, reference, c.width);
                    EXPECT_EQ(third.masked, marked) << c.what() << ": the lines marked come from their marks";
                    // Lines that reach far beyond the view stay stippled.
                    const float reach = (std::max(c.width, c.height) * 1.5f / zoom + 3.0f * step +
                                         std::max(std::fabs(camera[0]), std::fabs(camera[1]))) * zoom;
                    if (reach < 5e4f) {
                        EXPECT_EQ(third.masked, static_cast<int>(lines.size())) << c.what();
                    }
                    masked += third.masked == static_cast<int>(lines.size());
                }
    }
    EXPECT_GT(masked, 300) << "most cases draw from the marks";
}

TEST_F(DottedLinesTest, TheMarksFollowTheTransformAndTheLinesButNotTheColours) {
    Camera c{320, 240, 1, 0, 0, 32};
    std::vector<Line> lines = canvasLines(c, 0);
    const int all = static_cast<int>(lines.size());
    for (int i = 0; i < 3; ++i) batched(c, lines);
    ASSERT_EQ(batch.lastCounts().masked, all);

    // New colours: still from the marks, in the new colours.
    std::vector<Line> recoloured = canvasLines(c, 1);
    EXPECT_EQ(batched(c, recoloured), stippled(c, recoloured));
    EXPECT_EQ(batch.lastCounts().masked, all);

    // One line moved between two others: only it is stippled, then marked,
    // and the lines around it keep their order over it.
    std::vector<Line> moved = recoloured;
    moved[8].x1 = moved[8].x2 = moved[8].x1 + 1;   // -128, in the view
    EXPECT_EQ(batched(c, moved), stippled(c, moved));
    EXPECT_EQ(batch.lastCounts().stippled, 1);
    EXPECT_EQ(batch.lastCounts().masked, all - 1);
    EXPECT_EQ(batched(c, moved), stippled(c, moved));
    EXPECT_EQ(batch.lastCounts().marking, 1);
    EXPECT_EQ(batched(c, moved), stippled(c, moved));
    EXPECT_EQ(batch.lastCounts().masked, all);

    // A camera moved by half a unit: stippled, then marked again.
    c.cx = 0.5f;
    EXPECT_EQ(batched(c, recoloured), stippled(c, recoloured));
    EXPECT_EQ(batch.lastCounts().stippled, all);
    recoloured.push_back({-50, 20, 50, 20, {1, 1, 1, 1}});
    batched(c, recoloured);
    EXPECT_EQ(batch.lastCounts().marking, all) << "all but the new line";
    EXPECT_EQ(batch.lastCounts().stippled, 1);

    // The GL state a caller had stays as it was.
    GLint binding = -1, env = 0, unpack = 0;
    GLfloat texCoord[4] = {}, ref = -1;
    GLboolean alphaTest = GL_TRUE, texturing = GL_TRUE;
    frame(c, [&] {
        glTexCoord4f(0.25f, 0.5f, 0, 1);
        glAlphaFunc(GL_LESS, 0.5f);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        for (const Line& l : recoloured) batch.add(l.x1, l.y1, l.x2, l.y2, l.color);
        batch.draw();
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        alphaTest = glIsEnabled(GL_ALPHA_TEST);
        texturing = glIsEnabled(GL_TEXTURE_2D);
        glAlphaFunc(GL_GREATER, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    });
    ASSERT_EQ(batch.lastCounts().masked, all);
    EXPECT_EQ(binding, 0);
    EXPECT_EQ(env, GL_REPLACE);
    EXPECT_EQ(unpack, 8);
    EXPECT_FLOAT_EQ(texCoord[0], 0.25f);
    EXPECT_FLOAT_EQ(texCoord[1], 0.5f);
    EXPECT_FLOAT_EQ(ref, 0.5f);
    EXPECT_FALSE(alphaTest);
    EXPECT_FALSE(texturing);

    // A caller's alpha test would judge the stipple's pixels: no marks then.
    frame(c, [&] {
        glEnable(GL_ALPHA_TEST);
        for (const Line& l : recoloured) batch.add(l.x1, l.y1, l.x2, l.y2, l.color);
        batch.draw();
        glDisable(GL_ALPHA_TEST);
    });
    EXPECT_EQ(batch.lastCounts().stippled, all + 1);
}

} // namespace
