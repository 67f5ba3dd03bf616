#include "platform/ui/Colors.h"

#include "platform/ui/StyleBook.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TColorButton, TCustomButton)
MO_DEFINE_CLASS(TColorBox, TControl)
MO_DEFINE_CLASS(TColorPanel, TStyledControl)

TAlphaColor MoHsvToColor(float h, float s, float v, std::uint8_t alpha) {
    h = h - std::floor(h);
    float r = v, g = v, b = v;
    if (s > 0) {
        float hh = h * 6;
        int i = int(hh) % 6;
        float f = hh - std::floor(hh);
        float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    auto byte = [](float x) { return int(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    return TAlphaColorRec::Make(byte(r), byte(g), byte(b), alpha);
}

void MoColorToHsv(TAlphaColor color, float& h, float& s, float& v) {
    TAlphaColorRec c(color);
    float r = c.R() / 255.0f, g = c.G() / 255.0f, b = c.B() / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    v = mx;
    float d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h /= 6;
}

namespace {
// A checker board under colours with alpha.
void paintChecker(TCanvas* c, const TRectF& r, float o) {
    TCanvasStateScope scope(c);
    c->IntersectClipRect(r);
    TBrush light(TBrushKind::Solid, 0xFFBFBFBF), dark(TBrushKind::Solid, 0xFF808080);
    c->FillRect(r, 0, 0, 0, o, &light);
    for (float y = r.Top; y < r.Bottom; y += 4)
        for (float x = r.Left + (int((y - r.Top) / 4) % 2 ? 4 : 0); x < r.Right; x += 8)
            c->FillRect({x, y, x + 4, y + 4}, 0, 0, 0, o, &dark);
}
}  // namespace

TColorButton::TColorButton(TComponent* owner) : TCustomButton(owner) { SetSize(40, 22); }

void TColorButton::SetColor(TAlphaColor color) {
    if (color_ == color)
        return;
    color_ = color;
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TColorButton::Paint() {
    int states = VisualState();
    MoPaintStyleFrame(Canvas(), LocalRect(), Style(), states, AbsoluteOpacity(), 0xFF4E4E4E, 0xFF2A2A2A);
    TRectF swatch = LocalRect();
    swatch.Inflate(-4, -4);
    paintChecker(Canvas(), swatch, AbsoluteOpacity());
    TBrush b(TBrushKind::Solid, color_);
    Canvas()->FillRect(swatch, 2, 2, TCanvas::AllCorners, AbsoluteOpacity(), &b);
}

TColorBox::TColorBox(TComponent* owner) : TControl(owner) { SetSize(40, 22); }

void TColorBox::SetColor(TAlphaColor color) {
    color_ = color;
    Repaint();
}

void TColorBox::Paint() {
    paintChecker(Canvas(), LocalRect(), AbsoluteOpacity());
    TBrush b(TBrushKind::Solid, color_);
    Canvas()->FillRect(LocalRect(), 0, 0, 0, AbsoluteOpacity(), &b);
}

TColorPanel::TColorPanel(TComponent* owner) : TStyledControl(owner) {
    SetSize(180, 150);
    SetCanFocus(true);
}

TRectF TColorPanel::squareRect() const {
    float strips = useAlpha_ ? 40 : 20;
    return {0, 0, std::max(10.0f, Width() - strips - 4), Height()};
}

TRectF TColorPanel::hueRect() const {
    TRectF sq = squareRect();
    return {sq.Right + 4, 0, sq.Right + 20, Height()};
}

TRectF TColorPanel::alphaRect() const {
    TRectF hue = hueRect();
    return {hue.Right + 4, 0, hue.Right + 20, Height()};
}

void TColorPanel::setFromHsv(float h, float s, float v, std::uint8_t a) {
    hue_ = h;
    sat_ = s;
    val_ = v;
    TAlphaColor c = MoHsvToColor(h, s, v, useAlpha_ ? a : 255);
    Repaint();
    if (c != color_) {
        color_ = c;
        if (OnChange)
            OnChange(this);
    }
}

void TColorPanel::SetColor(TAlphaColor color) {
    if (!useAlpha_)
        color |= 0xFF000000u;
    if (color == color_)
        return;
    color_ = color;
    float h, s, v;
    MoColorToHsv(color, h, s, v);
    // Grey keeps the hue the user had.
    if (s > 0)
        hue_ = h;
    sat_ = s;
    val_ = v;
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TColorPanel::SetUseAlpha(bool use) {
    useAlpha_ = use;
    Repaint();
}

void TColorPanel::pick(float x, float y) {
    std::uint8_t a = TAlphaColorRec(color_).A();
    switch (dragging_) {
    case Part::Square: {
        TRectF r = squareRect();
        setFromHsv(hue_, std::clamp((x - r.Left) / r.Width(), 0.0f, 1.0f), std::clamp(1 - (y - r.Top) / r.Height(), 0.0f, 1.0f), a);
        break;
    }
    case Part::Hue: setFromHsv(std::clamp(y / Height(), 0.0f, 0.999f), sat_, val_, a); break;
    case Part::Alpha:
        setFromHsv(hue_, sat_, val_, std::uint8_t(std::lround(std::clamp(1 - y / Height(), 0.0f, 1.0f) * 255)));
        break;
    case Part::None: break;
    }
}

void TColorPanel::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    if (squareRect().Contains({x, y}))
        dragging_ = Part::Square;
    else if (hueRect().Contains({x, y}))
        dragging_ = Part::Hue;
    else if (useAlpha_ && alphaRect().Contains({x, y}))
        dragging_ = Part::Alpha;
    pick(x, y);
}

void TColorPanel::MouseMove(TShiftState shift, float x, float y) {
    TStyledControl::MouseMove(shift, x, y);
    if (dragging_ != Part::None)
        pick(x, y);
}

void TColorPanel::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseUp(button, shift, x, y);
    dragging_ = Part::None;
}

void TColorPanel::Paint() {
    TCanvas* c = Canvas();
    float o = AbsoluteOpacity();
    TRectF sq = squareRect();
    // Square: white to the hue across, black down.
    TBrush across(TBrushKind::Gradient);
    TGradient g;
    g.Points = {{0xFFFFFFFF, 0}, {MoHsvToColor(hue_, 1, 1), 1}};
    g.StartPosition = {0, 0};
    g.StopPosition = {1, 0};
    across.SetGradient(g);
    c->FillRect(sq, 0, 0, 0, o, &across);
    TBrush down(TBrushKind::Gradient);
    g.Points = {{0x00000000, 0}, {0xFF000000, 1}};
    g.StartPosition = {0, 0};
    g.StopPosition = {0, 1};
    down.SetGradient(g);
    c->FillRect(sq, 0, 0, 0, o, &down);
    TBrush hue(TBrushKind::Gradient);
    g.Points.clear();
    for (int i = 0; i <= 6; ++i) g.Points.push_back({MoHsvToColor(float(i) / 6, 1, 1), float(i) / 6});
    hue.SetGradient(g);
    c->FillRect(hueRect(), 0, 0, 0, o, &hue);
    if (useAlpha_) {
        paintChecker(c, alphaRect(), o);
        TBrush alpha(TBrushKind::Gradient);
        g.Points = {{color_ | 0xFF000000u, 0}, {color_ & 0x00FFFFFFu, 1}};
        alpha.SetGradient(g);
        c->FillRect(alphaRect(), 0, 0, 0, o, &alpha);
    }
    // Markers.
    TStrokeBrush ring(TBrushKind::Solid, val_ > 0.5f ? 0xFF000000 : 0xFFFFFFFF);
    ring.SetThickness(1.5f);
    float mx = sq.Left + sat_ * sq.Width(), my = sq.Top + (1 - val_) * sq.Height();
    c->DrawEllipse({mx - 4, my - 4, mx + 4, my + 4}, o, &ring);
    TStrokeBrush bar(TBrushKind::Solid, 0xFFFFFFFF);
    bar.SetThickness(2);
    TRectF hr = hueRect();
    float hy = hue_ * Height();
    c->DrawRect({hr.Left - 1, hy - 2, hr.Right + 1, hy + 2}, 0, 0, 0, o, &bar);
    if (useAlpha_) {
        TRectF ar = alphaRect();
        float ay = (1 - TAlphaColorRec(color_).A() / 255.0f) * Height();
        c->DrawRect({ar.Left - 1, ay - 2, ar.Right + 1, ay + 2}, 0, 0, 0, o, &bar);
    }
    MoPaintFocusFrame(c, LocalRect(), Style(), IsFocused() ? msFocused : msNormal, o);
}
