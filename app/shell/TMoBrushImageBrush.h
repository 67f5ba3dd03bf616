#pragma once
// The round brush of manual bone-weight painting: a radial gradient from a
// transparent rim to full strength, shaped by hardness (how far from the
// centre full strength reaches) and power (the full strength itself). It
// paints the brush preview and tells the painter the strength at a distance.

#include "platform/ui/Graphics.h"

class TImage;

class TMoBrushImageBrush : public TBrush {
public:
    // Hardness 0.5, power 1.
    TMoBrushImageBrush();

    // 0 … 1: full strength from the centre out to the offset 1 − hardness.
    void SetHardness(float hardness);
    // 0 … 1: the strength at full, as the alpha of white.
    void SetPower(float power);
    // The strength 0 … 1 at a gradient offset (0 the rim, 1 the centre).
    float GetInterpolatePower(float offset) const;
    // Draws the preview into the image's bitmap: the brush as a full
    // ellipse on a transparent ground.
    void PaintTo(TImage* image) const;

private:
    enum Point { edge = 0, inner = 1, centre = 2 };
    // The rim keeps the inner colour only where the two meet (hardness 1).
    void applyEdgeRule(TGradient& gradient) const;
};
