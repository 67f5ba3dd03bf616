#include "platform/ui/Shapes.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TLayout, TControl)
MO_DEFINE_CLASS(TScaledLayout, TLayout)
MO_DEFINE_CLASS(TFlowLayout, TLayout)
MO_DEFINE_CLASS(TShape, TControl)
MO_DEFINE_CLASS(TRectangle, TShape)
MO_DEFINE_CLASS(TRoundRect, TShape)
MO_DEFINE_CLASS(TEllipse, TShape)
MO_DEFINE_CLASS(TCircle, TEllipse)
MO_DEFINE_CLASS(TLine, TShape)
MO_DEFINE_CLASS(TPath, TShape)
MO_DEFINE_CLASS(TText, TControl)
MO_DEFINE_CLASS(TImage, TControl)
MO_DEFINE_CLASS(TPaintBox, TControl)

TLayout::TLayout(TComponent* owner) : TControl(owner) {
    SetHitTest(false);
    SetSize(100, 100);
}

TScaledLayout::TScaledLayout(TComponent* owner) : TLayout(owner) {
    originalWidth_ = Width();
    originalHeight_ = Height();
}

void TScaledLayout::SetOriginalWidth(float w) {
    originalWidth_ = w;
    Repaint();
}

void TScaledLayout::SetOriginalHeight(float h) {
    originalHeight_ = h;
    Repaint();
}

void TScaledLayout::PaintChildren() {
    TCanvas* c = Canvas();
    if (!c || originalWidth_ <= 0 || originalHeight_ <= 0) {
        TLayout::PaintChildren();
        return;
    }
    TCanvasStateScope scope(c);
    c->MultiplyMatrix(TMatrix::CreateScaling(Width() / originalWidth_, Height() / originalHeight_));
    TLayout::PaintChildren();
}

TControl* TScaledLayout::ObjectAtPoint(TPointF absolute) {
    if (originalWidth_ <= 0 || originalHeight_ <= 0)
        return TLayout::ObjectAtPoint(absolute);
    // Children live in design coordinates: map the point back into them.
    TPointF origin = AbsolutePosition();
    TPointF design{origin.X + (absolute.X - origin.X) * originalWidth_ / std::max(Width(), 1e-6f),
                   origin.Y + (absolute.Y - origin.Y) * originalHeight_ / std::max(Height(), 1e-6f)};
    if (!Visible())
        return nullptr;
    const auto& children = ChildList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* c = (*it)->AsControl())
            if (TControl* hit = c->ObjectAtPoint(design))
                return hit;
    TPointF l = AbsoluteToLocal(absolute);
    bool inside = l.X >= 0 && l.Y >= 0 && l.X < Width() && l.Y < Height();
    return HitTest() && inside ? this : nullptr;
}

TFlowLayout::TFlowLayout(TComponent* owner) : TLayout(owner) {}

void TFlowLayout::SetHorizontalGap(float gap) {
    hGap_ = gap;
    Realign();
}

void TFlowLayout::SetVerticalGap(float gap) {
    vGap_ = gap;
    Realign();
}

void TFlowLayout::SetJustify(TFlowJustify justify) {
    justify_ = justify;
    Realign();
}

void TFlowLayout::DoRealign() {
    TRectF area = GetAlignArea();
    std::vector<TControl*> row;
    float y = area.Top;
    auto flush = [&](float rowWidth, float rowHeight, bool last) {
        float free = area.Width() - rowWidth;
        float x = area.Left;
        float gap = hGap_;
        if (justify_ == TFlowJustify::Right)
            x += free;
        else if (justify_ == TFlowJustify::Center)
            x += free / 2;
        else if (justify_ == TFlowJustify::Justify && !last && row.size() > 1)
            gap += free / float(row.size() - 1);
        for (TControl* c : row) {
            TRectF m = c->Margins()->Rect();
            c->SetBoundsAligned({x + m.Left, y + m.Top, x + m.Left + c->Width(), y + m.Top + c->Height()});
            x += m.Left + c->Width() + m.Right + gap;
        }
        y += rowHeight + vGap_;
        row.clear();
    };
    float rowWidth = 0, rowHeight = 0;
    for (TFmxObject* o : ChildList()) {
        auto* c = o->AsControl();
        if (!c || !c->Visible())
            continue;
        TRectF m = c->Margins()->Rect();
        float w = m.Left + c->Width() + m.Right, h = m.Top + c->Height() + m.Bottom;
        float needed = row.empty() ? w : rowWidth + hGap_ + w;
        if (!row.empty() && needed > area.Width()) {
            flush(rowWidth, rowHeight, false);
            rowWidth = 0;
            rowHeight = 0;
            needed = w;
        }
        row.push_back(c);
        rowWidth = needed;
        rowHeight = std::max(rowHeight, h);
    }
    if (!row.empty())
        flush(rowWidth, rowHeight, true);
}

TShape::TShape(TComponent* owner)
    : TControl(owner), fill_(TBrushKind::Solid, 0xFFE0E0E0), stroke_(TBrushKind::Solid, 0xFF000000) {
    fill_.OnChanged = [this] { Repaint(); };
    stroke_.OnChanged = [this] { Repaint(); };
    SetSize(50, 50);
}

TRectF TShape::ShapeRect() const {
    TRectF r = LocalRect();
    if (stroke_.Kind() != TBrushKind::None) {
        float half = stroke_.Thickness() / 2;
        r.Inflate(-half, -half);
    }
    return r;
}

TRectangle::TRectangle(TComponent* owner) : TShape(owner) {}

void TRectangle::SetXRadius(float r) {
    xRadius_ = r;
    Repaint();
}

void TRectangle::SetYRadius(float r) {
    yRadius_ = r;
    Repaint();
}

void TRectangle::SetCorners(int corners) {
    corners_ = corners;
    Repaint();
}

void TRectangle::SetCornerType(TCanvas::TCornerType type) {
    cornerType_ = type;
    Repaint();
}

void TRectangle::SetSides(TSides sides) {
    sides_ = sides;
    Repaint();
}

void TRectangle::Paint() {
    TCanvas* c = Canvas();
    TRectF r = ShapeRect();
    float o = AbsoluteOpacity();
    c->FillRect(r, xRadius_, yRadius_, corners_, o, Fill(), cornerType_);
    if (Stroke()->Kind() == TBrushKind::None)
        return;
    if (sides_ == AllSides) {
        c->DrawRect(r, xRadius_, yRadius_, corners_, o, Stroke(), cornerType_);
        return;
    }
    if (sides_ & sdTop) c->DrawLine({r.Left, r.Top}, {r.Right, r.Top}, o, Stroke());
    if (sides_ & sdBottom) c->DrawLine({r.Left, r.Bottom}, {r.Right, r.Bottom}, o, Stroke());
    if (sides_ & sdLeft) c->DrawLine({r.Left, r.Top}, {r.Left, r.Bottom}, o, Stroke());
    if (sides_ & sdRight) c->DrawLine({r.Right, r.Top}, {r.Right, r.Bottom}, o, Stroke());
}

TRoundRect::TRoundRect(TComponent* owner) : TShape(owner) {}

void TRoundRect::Paint() {
    TRectF r = ShapeRect();
    float radius = std::min(r.Width(), r.Height()) / 2;
    Canvas()->FillRect(r, radius, radius, TCanvas::AllCorners, AbsoluteOpacity(), Fill());
    Canvas()->DrawRect(r, radius, radius, TCanvas::AllCorners, AbsoluteOpacity(), Stroke());
}

TEllipse::TEllipse(TComponent* owner) : TShape(owner) {}

void TEllipse::Paint() {
    Canvas()->FillEllipse(ShapeRect(), AbsoluteOpacity(), Fill());
    Canvas()->DrawEllipse(ShapeRect(), AbsoluteOpacity(), Stroke());
}

TCircle::TCircle(TComponent* owner) : TEllipse(owner) {}

void TCircle::Paint() {
    TRectF r = ShapeRect();
    float d = std::min(r.Width(), r.Height());
    TRectF c(r.Left + (r.Width() - d) / 2, r.Top + (r.Height() - d) / 2, 0, 0);
    c.Right = c.Left + d;
    c.Bottom = c.Top + d;
    Canvas()->FillEllipse(c, AbsoluteOpacity(), Fill());
    Canvas()->DrawEllipse(c, AbsoluteOpacity(), Stroke());
}

TLine::TLine(TComponent* owner) : TShape(owner) {}

void TLine::SetLineType(TLineType type) {
    lineType_ = type;
    Repaint();
}

void TLine::Paint() {
    float t = Stroke()->Thickness() / 2;
    float w = Width(), h = Height();
    TPointF a, b;
    switch (lineType_) {
    case TLineType::Diagonal: a = {0, 0}; b = {w, h}; break;
    case TLineType::Top: a = {0, t}; b = {w, t}; break;
    case TLineType::Bottom: a = {0, h - t}; b = {w, h - t}; break;
    case TLineType::Left: a = {t, 0}; b = {t, h}; break;
    case TLineType::Right: a = {w - t, 0}; b = {w - t, h}; break;
    }
    Canvas()->DrawLine(a, b, AbsoluteOpacity(), Stroke());
}

TPath::TPath(TComponent* owner) : TShape(owner) {}

void TPath::Paint() {
    if (data_.IsEmpty())
        return;
    // The path is stretched over the shape rectangle.
    TRectF bounds = data_.GetBounds();
    TRectF r = ShapeRect();
    TCanvasStateScope scope(Canvas());
    if (bounds.Width() > 0 && bounds.Height() > 0)
        Canvas()->MultiplyMatrix(TMatrix::CreateTranslation(-bounds.Left, -bounds.Top) *
                                 TMatrix::CreateScaling(r.Width() / bounds.Width(), r.Height() / bounds.Height()) *
                                 TMatrix::CreateTranslation(r.Left, r.Top));
    Canvas()->FillPath(data_, AbsoluteOpacity(), Fill());
    Canvas()->DrawPath(data_, AbsoluteOpacity(), Stroke());
}

TTextSettings::TTextSettings() { font_.OnChanged = [this] { Changed(); }; }

void TTextSettings::SetFontColor(TAlphaColor c) {
    if (fontColor_ != c) {
        fontColor_ = c;
        Changed();
    }
}

void TTextSettings::SetHorzAlign(TTextAlign a) {
    if (horz_ != a) {
        horz_ = a;
        Changed();
    }
}

void TTextSettings::SetVertAlign(TTextAlign a) {
    if (vert_ != a) {
        vert_ = a;
        Changed();
    }
}

void TTextSettings::SetWordWrap(bool w) {
    if (wordWrap_ != w) {
        wordWrap_ = w;
        Changed();
    }
}

void TTextSettings::SetTrimming(TTextTrimming t) {
    if (trimming_ != t) {
        trimming_ = t;
        Changed();
    }
}

void TTextSettings::Assign(const TTextSettings* other) {
    if (!other || other == this)
        return;
    font_.Assign(&other->font_);
    fontColor_ = other->fontColor_;
    horz_ = other->horz_;
    vert_ = other->vert_;
    wordWrap_ = other->wordWrap_;
    trimming_ = other->trimming_;
    Changed();
}

TText::TText(TComponent* owner) : TControl(owner) {
    settings_.OnChanged = [this] {
        adjustSize();
        Repaint();
    };
    SetHitTest(false);
    SetSize(50, 17);
}

void TText::SetText(const UnicodeString& text) {
    if (text_ == text)
        return;
    text_ = text;
    adjustSize();
    Repaint();
}

void TText::SetAutoSize(bool a) {
    autoSize_ = a;
    adjustSize();
}

TSizeF TText::TextSize() const {
    TBitmap probe(1, 1);
    TCanvas* c = MoBitmapCanvas(probe);
    c->Font()->Assign(settings_.Font());
    TRectF r(0, 0, WordWrap() ? Width() : 1e6f, 1e6f);
    c->MeasureText(r, text_, WordWrap(), 0, TTextAlign::Leading, TTextAlign::Leading);
    return {r.Width(), r.Height()};
}

void TText::adjustSize() {
    if (!autoSize_)
        return;
    TSizeF s = TextSize();
    SetSize(std::ceil(s.cx), std::ceil(s.cy));
}

void TText::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(settings_.Font());
    c->Fill()->SetKind(TBrushKind::Solid);
    c->Fill()->SetColor(settings_.FontColor());
    c->FillText(LocalRect(), text_, settings_.WordWrap(), AbsoluteOpacity(), 0, settings_.HorzAlign(),
                settings_.VertAlign());
}

TImage::TImage(TComponent* owner) : TControl(owner) { SetSize(100, 100); }

TImage::~TImage() = default;

TBitmap* TImage::Bitmap() { return MultiResBitmap(1); }

TBitmap* TImage::MultiResBitmap(float scale) {
    for (auto& b : bitmaps_)
        if (b->BitmapScale() == scale)
            return b.get();
    auto b = std::make_unique<TBitmap>();
    b->SetBitmapScale(scale);
    bitmaps_.push_back(std::move(b));
    return bitmaps_.back().get();
}

void TImage::SetBitmap(const TBitmap* bitmap) {
    float scale = bitmap ? bitmap->BitmapScale() : 1;
    TBitmap* target = MultiResBitmap(scale);
    target->Assign(bitmap);
    target->SetBitmapScale(scale);
    Repaint();
}

void TImage::SetWrapMode(TImageWrapMode mode) {
    wrapMode_ = mode;
    Repaint();
}

void TImage::SetDisableInterpolation(bool disable) {
    disableInterpolation_ = disable;
    Repaint();
}

const TBitmap* TImage::bitmapForScale(float scale) const {
    const TBitmap* best = nullptr;
    for (auto& b : bitmaps_) {
        if (b->IsEmpty())
            continue;
        // The smallest scale at or above the screen's; else the largest below.
        if (!best || (best->BitmapScale() < scale && b->BitmapScale() > best->BitmapScale()) ||
            (b->BitmapScale() >= scale && b->BitmapScale() < best->BitmapScale()))
            best = b.get();
    }
    return best;
}

void TImage::Paint() {
    TCanvas* c = Canvas();
    const TBitmap* bmp = bitmapForScale(MoGetWindowScale(Root()));
    if (!bmp)
        return;
    float s = bmp->BitmapScale();
    float bw = bmp->Width() / s, bh = bmp->Height() / s;
    TRectF src = bmp->BoundsF();
    TRectF local = LocalRect();
    float o = AbsoluteOpacity();
    switch (wrapMode_) {
    case TImageWrapMode::Original:
        c->DrawBitmap(bmp, src, {0, 0, bw, bh}, o, disableInterpolation_);
        break;
    case TImageWrapMode::Stretch:
        c->DrawBitmap(bmp, src, local, o, disableInterpolation_);
        break;
    case TImageWrapMode::Center: {
        float x = (Width() - bw) / 2, y = (Height() - bh) / 2;
        c->DrawBitmap(bmp, src, {x, y, x + bw, y + bh}, o, disableInterpolation_);
        break;
    }
    case TImageWrapMode::Fit:
    case TImageWrapMode::Place: {
        float k = std::min(Width() / bw, Height() / bh);
        if (wrapMode_ == TImageWrapMode::Place)
            k = std::min(k, 1.0f);
        float w = bw * k, h = bh * k;
        float x = (Width() - w) / 2, y = (Height() - h) / 2;
        c->DrawBitmap(bmp, src, {x, y, x + w, y + h}, o, disableInterpolation_);
        break;
    }
    case TImageWrapMode::Tile: {
        TCanvasStateScope scope(c);
        c->IntersectClipRect(local);
        for (float y = 0; y < Height(); y += bh)
            for (float x = 0; x < Width(); x += bw) c->DrawBitmap(bmp, src, {x, y, x + bw, y + bh}, o, disableInterpolation_);
        break;
    }
    }
}

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner) { SetSize(100, 100); }
