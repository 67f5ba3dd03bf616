// Dotted lines drawn in one batch against the same lines stippled one by
// one, under canvas transforms of many views, zooms, cameras and grid sizes:
// each line lights one pixel in four in the column (row) the stipple lights,
// in the stipple's colour, over the same stretch.

#include "GLTestSupport.h"

#include "app/gl/MoGLDottedLines.h"
#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Compares MoGLDottedLines, which collects lines and draws them together, with DrawDottedLine,
// which stipples them singly. canvasLines makes the lines for a camera, stippled and batched each
// render them through frame onto the same grey, and dotsOf reduces the pixels to dot positions per
// column or row. The first test walks through combinations of view, zoom, camera and step and
// compares those dots; the second checks that a draw leaves no lines behind and that the caller's
// GL state survives. The batch is a member of the fixture, so it is reused from frame to frame
// within a test.
struct Line {
    std::int32_t x1, y1, x2, y2;
    MoRgba<float> color;
};

// A view size in pixels, a zoom in pixels per model unit, a centre in model units and the grid's
// spacing in model units. what() spells these out for failure messages, as thousands of
// comparisons share the same assertions.
struct Camera {
    int width, height;
    float zoom, cx, cy;
    int step;
    std::string what() const {
        return std::to_string(width) + "x" + std::to_string(height) + " zoom " + std::to_string(zoom) + " at " +
               std::to_string(cx) + "," + std::to_string(cy) + " step " + std::to_string(step);
    }
};

// The next multiple of step strictly further from zero, so a multiple moves on as well: with step
// 32, 40 and 32 both give 64, and -5 gives -32. Zero counts as positive and gives 32.
std::int32_t stepOut(std::int32_t v, std::int32_t step) { return (v < 0 ? -1 : 1) * step * (std::abs(v) / step + 1); }
// Rounds down to a multiple of step for negative values too, where plain integer division would
// round towards zero: with step 32, 40 gives 32, -5 gives -(36 / 32) * 32 = -32, and -32 stays.
std::int32_t stepBelow(std::int32_t v, std::int32_t step) { return (v >= 0 ? v / step : -((-v + step - 1) / step)) * step; }

// The canvas's grid lines of one direction for the camera, its zero line,
// a shorter line half a step off the grid inside the view (when that is a
// column of its own) and one wholly outside the view.
std::vector<Line> canvasLines(const Camera& c, bool vertical, int palette) {
    // Grid, zero line and extra lines each get a colour of their own. The alphas run from 0.05 to
    // 1, so blending has to agree for faint dots as well as solid ones.
    const MoRgba<float> colors[][3] = {
        {{0.67f, 0.67f, 0.67f, 0.75f}, {1, 0.2f, 0.2f, 0.6f}, {0, 1, 0, 1}},
        {{1, 1, 1, 1}, {0.1f, 0.3f, 0.9f, 0.5f}, {1, 1, 0, 1}},
        {{0.2f, 0.9f, 0.4f, 0.05f}, {1, 1, 0, 1}, {1, 0, 1, 0.999f}},
    };
    const MoRgba<float>* k = colors[palette % 3];
    // The view's size in model units. It is applied in full to both sides of the centre, twice
    // what is visible, so the grid lines end outside the picture.
    const int sw = static_cast<int>(c.width * (1.0f / c.zoom)), sh = static_cast<int>(c.height * (1.0f / c.zoom));
    const int cx = static_cast<int>(c.cx), cy = static_cast<int>(c.cy), step = c.step;
    // The extra step makes up for stepOut moving away from zero, which for a positive value is
    // towards the view. For a width of 320 at zoom 1, step 32 and centre 0 the left end is
    // stepOut(-352) = -384.
    const int l = stepOut(cx - sw - step, step), r = stepOut(cx + sw + step, step);
    const int t = stepOut(cy + sh + step, step), b = stepOut(cy - sh - step, step);
    const auto line = [&](int at, int from, int to, const MoRgba<float>& color) {
        return vertical ? Line{at, from, at, to, color} : Line{from, at, to, at, color};
    };
    std::vector<Line> lines;
    if (vertical) {
        for (int x = l; x < r; x += step) lines.push_back(line(x, t, b, k[0]));
        // When the grid spans 0 it already has a line there, as its positions are multiples of
        // step. The zero line then blends over that one, which makes the result depend on the
        // order of drawing.
        lines.push_back(line(0, t, b, k[1]));
    } else {
        for (int y = b; y < t; y += step) lines.push_back(line(y, l, r, k[0]));
        lines.push_back(line(0, l, r, k[1]));
    }
    // Reaches of this length keep both ends of the short line within the view along its direction.
    // For 320 by 240 at zoom 1 it is 240 / 5 + 1 = 49, giving a line from 49 below the centre to
    // 24 above it.
    const int inside = static_cast<int>(std::min(c.width, c.height) / 5 / c.zoom) + 1;
    // At 16 pixels a step, half a step is 8 pixels, enough for the line to have its own column. A
    // step of 1 is excluded because step / 2 would be 0 and the line would fall on the grid.
    if (step >= 2 && float(step) * c.zoom >= 16) {
        const int across = (vertical ? stepBelow(cx, step) : stepBelow(cy, step)) + step / 2;
        const int along = vertical ? cy : cx;
        lines.push_back(line(across, along - inside, along + inside / 2, k[2]));
    }
    // Lies ten view sizes beyond the last grid line. It must light nothing, and must not disturb
    // the other lines in its batch.
    lines.push_back(line(vertical ? r + 10 * sw : t + 10 * sh, vertical ? t : l, vertical ? b : r, k[1]));
    return lines;
}

class DottedLinesTest : public GLViewFixture {
protected:
    // The grey of an untouched pixel. dotsOf takes exactly this value in red, green and blue as no
    // dot, so a line colour that blended to it would go unseen.
    static constexpr std::uint8_t kBack = 96;

    // The canvas's projection and camera.
    static void canvasTransform(const Camera& c) {
        glViewport(0, 0, c.width, c.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Integer halves: a width of 257 gives -128 to 128, that is 256 units over 257 pixels. Odd
        // sizes therefore put lines at fractional pixel positions, which the batch has to resolve
        // as the stipple does.
        glOrtho((-c.width) / 2, c.width / 2, (-c.height) / 2, c.height / 2, -2048, 2048);
        // Scaling comes before the translation, so the camera is in model units: x lands (x - cx)
        // * zoom from the centre. With zoom 3 and cx 13.5, x = 32 lands at 55.5.
        glScaled(c.zoom, c.zoom, 1);
        glTranslated(-c.cx, -c.cy, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.0, 0.0, -1.0);
    }

    // One frame: the background, then body; the pixels read back.
    std::vector<std::uint8_t> frame(const Camera& c, const std::function<void()>& body) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 4);
        inPass([&] {
            canvasTransform(c);
            glClearColor(kBack / 255.0f, kBack / 255.0f, kBack / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            body();
            // Read inside the pass, while the frame is still the current one. Rows come bottom
            // first, so y in dotsOf counts upwards. RGBA rows are multiples of four bytes and need
            // no padding at GL's default pack alignment.
            glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        });
        return pixels;
    }

    std::vector<std::uint8_t> stippled(const Camera& c, const std::vector<Line>& lines) {
        return frame(c, [&] {
            for (const Line& l : lines) DrawDottedLine(l.x1, l.y1, l.x2, l.y2, l.color);
        });
    }

    // Uses the fixture's batch without clearing it, relying on draw() to empty it. Lines left over
    // would be blended a second time in the next frame.
    std::vector<std::uint8_t> batched(const Camera& c, const std::vector<Line>& lines) {
        return frame(c, [&] {
            for (const Line& l : lines) batch.add(l.x1, l.y1, l.x2, l.y2, l.color);
            batch.draw();
        });
    }

    void resize(const Camera& c) {
        host->SetImageRect(TRectF(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    }

    // Each column (row, for horizontal lines) that shows dots: where along
    // it, and the colour of the first.
    struct Dots {
        std::vector<int> at;
        std::array<std::uint8_t, 4> colour{};
    };
    static std::map<int, Dots> dotsOf(const std::vector<std::uint8_t>& pixels, const Camera& c, bool vertical) {
        std::map<int, Dots> lines;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * c.width + x) * 4];
                // Alpha is left out of the test for background; it is still recorded in the dot's
                // colour and compared later.
                if (p[0] == kBack && p[1] == kBack && p[2] == kBack) continue;
                // Vertical lines are keyed by their column and horizontal ones by their row, so
                // two lines falling on the same pixels merge into one entry.
                Dots& dots = lines[vertical ? x : y];
                if (dots.at.empty()) dots.colour = {p[0], p[1], p[2], p[3]};
                dots.at.push_back(vertical ? y : x);
            }
        // Puts the ends of the line at front() and back() and makes neighbouring differences the
        // spacing of the dots.
        for (auto& [across, dots] : lines) std::sort(dots.at.begin(), dots.at.end());
        return lines;
    }

    MoGLDottedLines batch;
};

TEST_F(DottedLinesTest, EachLineLightsOnePixelInFourWhereTheStippleDotsIt) {
    const std::array<std::array<int, 2>, 4> sizes{{{800, 600}, {257, 129}, {31, 700}, {7, 5}}};
    const float zooms[] = {0.05f, 0.33f, 1, 1.5f, 3, 32};
    const std::array<std::array<float, 2>, 4> cameras{{{0, 0}, {13.5f, -7.25f}, {-1234, 987}, {14285.7f, -3846.2f}}};
    const int steps[] = {1, 32, 100, 10000};
    int palette = 0, compared = 0;
    for (const auto& size : sizes)
        for (float zoom : zooms)
            for (const auto& camera : cameras)
                for (int step : steps) {
                    const Camera c{size[0], size[1], zoom, camera[0], camera[1], step};
                    // 100 at zoom 0.05 is 5 pixels and is skipped; 10000 at the same zoom is 500
                    // and is kept, as is step 1 at zoom 32.
                    if (float(step) * zoom < 8.0f) continue;   // the canvas draws no grid then
                    if (c.width != static_cast<int>(host->ImageSize().cx) ||
                        c.height != static_cast<int>(host->ImageSize().cy))
                        resize(c);
                    for (bool vertical : {true, false}) {
                        // The palette moves on with each direction, so the colours vary against
                        // sizes, zooms and cameras.
                        const std::vector<Line> lines = canvasLines(c, vertical, palette++);
                        const std::string what = c.what() + (vertical ? " vertical" : " horizontal");
                        const auto reference = dotsOf(stippled(c, lines), c, vertical);
                        const auto batchDots = dotsOf(batched(c, lines), c, vertical);
                        // Each line the stipple dots twice or more shows here; a
                        // stretch of a line too short for two dots may show none,
                        // whichever pixels its ends reach.
                        for (const auto& [across, want] : reference) {
                            if (want.at.size() >= 2) {
                                EXPECT_TRUE(batchDots.count(across)) << what << ": the line at " << across;
                            }
                        }
                        for (const auto& [across, dots] : batchDots) {
                            const auto it = reference.find(across);
                            // Has to stop the test here, as the iterator is dereferenced next.
                            ASSERT_NE(it, reference.end()) << what << ": a line at " << across << " the stipple lacks";
                            const Dots& want = it->second;
                            // Within a line the spacing must be exact, for example 2, 6, 10. Where
                            // the pattern starts is left open by the two checks below.
                            for (std::size_t i = 1; i < dots.at.size(); ++i)
                                ASSERT_EQ(dots.at[i] - dots.at[i - 1], 4) << what << " at " << across;
                            // With a dot every fourth pixel, two patterns over the same stretch
                            // can begin or end up to 3 pixels apart. A larger gap means that the
                            // lines do not cover the same stretch.
                            EXPECT_LE(std::abs(dots.at.front() - want.at.front()), 3) << what << " at " << across;
                            EXPECT_LE(std::abs(dots.at.back() - want.at.back()), 3) << what << " at " << across;
                            EXPECT_EQ(dots.colour, want.colour) << what << " at " << across;
                            ++compared;
                        }
                    }
                }
    // Keeps the test from passing on blank frames, where the loops above would have nothing to
    // compare.
    EXPECT_GT(compared, 1000);
}

TEST_F(DottedLinesTest, NothingIsKeptFromADrawAndTheCallersStateStays) {
    const Camera c{320, 240, 1, 0, 0, 32};
    resize(c);
    std::vector<Line> lines = canvasLines(c, true, 0);
    const std::vector<Line> across = canvasLines(c, false, 0);
    // Lines of both directions go into one batch, so a single draw has to handle them mixed.
    lines.insert(lines.end(), across.begin(), across.end());
    const auto first = batched(c, lines);
    // The same batch again: lines kept from the first draw would be blended twice and change the
    // pixels.
    EXPECT_EQ(batched(c, lines), first);
    // Without blending the pixels between the dots stay as they were too.
    const auto unblended = frame(c, [&] {
        glDisable(GL_BLEND);
        for (const Line& l : lines) batch.add(l.x1, l.y1, l.x2, l.y2, l.color);
        batch.draw();
    });
    for (bool vertical : {true, false}) {
        const auto want = dotsOf(first, c, vertical), got = dotsOf(unblended, c, vertical);
        // Checked first, because equal sizes together with at(), which throws for a missing key,
        // prove that both frames show the same set of columns or rows. Colours are not compared,
        // since without blending they differ.
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [across, dots] : want) EXPECT_EQ(got.at(across).at, dots.at) << across;
    }

    // The caller's texture, alpha test and texture coordinates: the dots
    // are still the batch's own, and all of it is as it was afterwards.
    GLint binding = -1, env = 0, unpack = 0, func = 0;
    GLfloat texCoord[4] = {}, ref = -1;
    GLboolean alphaTest = GL_FALSE, texturing = GL_FALSE;
    GLuint texture = 0;
    const auto withState = frame(c, [&] {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // State chosen to make the dots vanish if it leaked into the draw: a transparent texel
        // under GL_REPLACE would hide them, and an alpha test of less than 0.5 would drop the more
        // opaque colours.
        const GLubyte clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_LESS, 0.5f);
        glTexCoord4f(0.25f, 0.5f, 0, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        for (const Line& l : lines) batch.add(l.x1, l.y1, l.x2, l.y2, l.color);
        batch.draw();
        // Queried straight after the draw and before the clean-up below, which would overwrite the
        // very values under test.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        alphaTest = glIsEnabled(GL_ALPHA_TEST);
        texturing = glIsEnabled(GL_TEXTURE_2D);
        // Puts these settings back to GL's defaults, so that they do not carry over to later
        // drawing in the same context. The texture is unbound before it is deleted.
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        glAlphaFunc(GL_ALWAYS, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    });
    EXPECT_EQ(withState, first);
    // Compares names as plain numbers, so it holds although the texture has been deleted by now.
    EXPECT_EQ(binding, static_cast<GLint>(texture));
    EXPECT_EQ(env, GL_REPLACE);
    EXPECT_EQ(unpack, 8);
    EXPECT_FLOAT_EQ(texCoord[0], 0.25f);
    EXPECT_FLOAT_EQ(texCoord[1], 0.5f);
    EXPECT_EQ(func, GL_LESS);
    EXPECT_FLOAT_EQ(ref, 0.5f);
    EXPECT_TRUE(alphaTest);
    EXPECT_TRUE(texturing);
}

} // namespace
