#pragma once
// A set of dotted lines drawn in one batch: one pixel in four along each
// line, as DrawDottedLine's stipple lights them, from a texture of four
// texels (one opaque) repeated along the line and sampled nearest, a texel
// a window pixel from the pixel the line starts in. The stipple costs one
// primitive per dot in a software driver; this is one primitive per line.
// Nothing is kept from one draw to the next.

#include "app/model/MoRgba.h"

#include <array>
#include <cstdint>
#include <vector>

class MoGLDottedLines {
public:
    void add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const MoRgba<float>& color);
    // Draws the lines added since the last call in the order added, under
    // the current transform, then forgets them; the GL state is left as it
    // was. Thread that renders, context current.
    void draw();

private:
    std::vector<std::array<std::int32_t, 4>> lines_;
    std::vector<MoRgba<float>> colors_;
};
