#pragma once
// A set of axis-aligned dotted lines drawn in order, each with exactly the
// pixels DrawDottedLine gives it. The stipple costs one primitive per dot in
// a software driver, and where a line is clipped or its dots fall near pixel
// edges which pixels light depends on the driver's own rounding. So the
// stipple itself stays the reference: a line drawn under the same transform
// two frames running marks its dots in the stencil buffer the second time,
// and from then on it is one textured line that lets through only the pixels
// marked for it. Lines that keep moving stay stippled; the others stay
// marked while the transform stays.

#include "app/model/MoRgba.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

class MoGLDottedLines {
public:
    void add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const MoRgba<float>& color);
    // Draws the lines added since the last call in the order added, then
    // forgets them. Thread that renders, context current.
    void draw();

    // How the lines of the last draw went (for tests).
    struct Counts {
        int stippled = 0, marking = 0, masked = 0;
    };
    Counts lastCounts() const { return counts_; }

private:
    using Line = std::array<std::int32_t, 4>;
    struct View {
        std::array<float, 16> modelview{}, projection{};
        std::array<std::int32_t, 4> viewport{};
        std::int32_t framebuffer = 0;
        bool operator==(const View&) const = default;
    };
    struct Mark {
        std::vector<std::uint8_t> dots;   // a byte per pixel along the line
        std::array<double, 2> texCoords{};   // along the line at its two ends
    };
    enum class How : std::uint8_t { Stippled, Marking, Masked };

    bool canMark() const;
    void markBits(std::vector<How>& how, std::vector<std::uint8_t>& bits, std::vector<double>& across,
                  std::vector<std::array<double, 2>>& ends) const;
    void readMarks(const std::vector<std::uint8_t>& bits, const std::vector<double>& across,
                   const std::vector<std::array<double, 2>>& ends);
    void drawMasked(std::size_t from, std::size_t to) const;

    std::vector<Line> lines_;
    std::vector<MoRgba<float>> colors_;
    View view_;                  // the transform of the marks and of the last frame
    std::map<Line, Mark> marks_;
    std::set<Line> seen_;        // the lines of the last frame
    Counts counts_;
};
