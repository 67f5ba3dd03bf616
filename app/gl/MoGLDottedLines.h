#pragma once
// A set of axis-aligned dotted lines drawn in order, each with exactly the
// pixels DrawDottedLine gives it. The stipple costs one primitive per dot in
// a software driver, and where a line is clipped or its dots fall near pixel
// edges which pixels light depends on the driver's own rounding. So the
// stipple itself stays the reference: once the same lines have been drawn
// under the same transform two frames running, the second of them marks its
// dots in the stencil buffer, and from then on each line is one textured
// line that lets through only the pixels marked for it.

#include "app/model/MoRgba.h"

#include <array>
#include <cstdint>
#include <vector>

class MoGLDottedLines {
public:
    void add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const MoRgba<float>& color);
    // Draws the lines added since the last call in the order added, then
    // forgets them. Thread that renders, context current.
    void draw();

    // How the last draw went (for tests): stippled, stippled while marking
    // the dots, or from the marks.
    enum class Path { Stippled, Marking, Masked };
    Path lastPath() const { return lastPath_; }

private:
    struct Key {
        std::array<float, 16> modelview{}, projection{};
        std::array<std::int32_t, 4> viewport{};
        std::int32_t framebuffer = 0;
        std::vector<std::array<std::int32_t, 4>> lines;
        bool operator==(const Key&) const = default;
    };
    Key currentKey() const;
    void drawStippled() const;
    bool drawMarking(const Key& key);
    bool drawMasked() const;

    std::vector<std::array<std::int32_t, 4>> lines_;
    std::vector<MoRgba<float>> colors_;
    Key previous_;   // the lines and transform of the last frame
    Key marked_;     // what the marks below were made for
    bool hasMarks_ = false;
    std::int32_t maskWidth_ = 0;
    std::vector<std::uint8_t> mask_;                 // a row per line, a byte per pixel along it
    std::vector<std::array<double, 2>> texCoords_;   // along each line at its two ends
    Path lastPath_ = Path::Stippled;
};
