#pragma once
// The debug marks drawn over an emitter: its marker and the particle
// elements' lines. The start-up routine installs the GL drawing of the
// effect runtime; without it nothing is drawn.

#include "app/model/MoRgba.h"

#include <cstdint>

class MoEffectDebugDraw {
public:
    virtual ~MoEffectDebugDraw() = default;
    // A cross at (x, y), blended over what is drawn, with no texture.
    virtual void marker(float x, float y, float size, const MoRgba<float>& color, std::int32_t width) = 0;
    virtual void line(float x1, float y1, float x2, float y2, const MoRgba<float>& color, std::int32_t width) = 0;
    // A filled wedge around direction, spread radians wide.
    virtual void fillFin(std::int32_t cx, std::int32_t cy, std::int32_t r, float direction, float spread,
                         const MoRgba<float>& color, std::int32_t width) = 0;
};

// Installs the drawing (not owned; null removes it); returns the previous one.
MoEffectDebugDraw* MoSetEffectDebugDraw(MoEffectDebugDraw* draw);
MoEffectDebugDraw* MoGetEffectDebugDraw();
