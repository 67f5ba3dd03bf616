/*
 * Holds a round brush as a radial gradient of three points and paints it into an image. Each
 * setter edits a copy of the gradient, applies the edge rule and stores the copy back, so hardness
 * and power can be set in either order.
 */
#include "app/shell/TMoBrushImageBrush.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Shapes.h"

TMoBrushImageBrush::TMoBrushImageBrush() : TBrush(TBrushKind::Gradient, 0xFFFFFFFF) {
    TGradient gradient;
    gradient.Style = TGradientStyle::Radial;
    gradient.Points = {{0x00000000, 0.0f}, {0xFFFFFFFF, 0.5f}, {0xFFFFFFFF, 1.0f}};
    SetGradient(gradient);
}

void TMoBrushImageBrush::applyEdgeRule(TGradient& gradient) const {
    TGradientPoint& rim = gradient.Points[edge];
    const TGradientPoint& in = gradient.Points[inner];
    // At hardness 1 the inner point moves to offset 0, onto the rim, which then takes its colour
    // and leaves no fade. At 0.25 it sits at 0.75 and the rim is transparent.
    rim.Color = rim.Offset == in.Offset ? in.Color : 0x00000000;
}

void TMoBrushImageBrush::SetHardness(float hardness) {
    TGradient gradient = Gradient();
    gradient.Points[inner].Offset = 1.0f - hardness;
    applyEdgeRule(gradient);
    SetGradient(gradient);
}

void TMoBrushImageBrush::SetPower(float power) {
    TGradient gradient = Gradient();
    // The fraction is cut off: power 0.5 gives 127, hence the colour 0x7FFFFFFF.
    const auto alpha = TAlphaColor(int(double(power) * 255.0));
    const TAlphaColor color = (alpha << 24) | 0x00FFFFFF;
    gradient.Points[inner].Color = color;
    gradient.Points[centre].Color = color;
    applyEdgeRule(gradient);
    SetGradient(gradient);
}

float TMoBrushImageBrush::GetInterpolatePower(float offset) const {
    // The factor is 1/255, turning alpha back into 0 to 1.
    return float(Gradient().InterpolateColor(offset) >> 24) * 0.00392156862745098f;
}

void TMoBrushImageBrush::PaintTo(TImage* image) const {
    TBitmap* bitmap = image ? image->Bitmap() : nullptr;
    if (!bitmap || bitmap->IsEmpty()) return;
    const float halfWidth = float(bitmap->Width() / 2), halfHeight = float(bitmap->Height() / 2);
    TCanvas* canvas = MoBitmapCanvas(*bitmap);
    if (!canvas->BeginScene()) return;
    // Cleared to transparent first, so the previous brush does not show through.
    canvas->Clear(0);
    canvas->Fill()->Assign(this);
    canvas->FillArc({halfWidth, halfHeight}, {halfWidth, halfHeight}, 0, 360, 1.0f);
    canvas->EndScene();
    image->Repaint();
}
