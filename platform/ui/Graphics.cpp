/*
 * Implements matrix inversion, path building and bounds, gradient sampling, and the setters and
 * copying behind brushes, strokes and fonts. Setters of simple values store and notify through
 * Changed only when the value differs, while gradient, bitmap, custom dash and Assign notify
 * without comparing contents. Notification comes after the fields are written, so a handler reads
 * the new state. Fonts without a family or size of their own ask the registered font service each
 * time they are read, so replacing the service affects them without a notification.
 */
#include "platform/ui/Graphics.h"

#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <limits>

// Inverts only the affine part; the third column is taken to be 0, 0, 1. A zero determinant yields
// the identity, so callers cannot tell that case from a real result. For scale 2 with m31 = 10,
// det is 4 and the inverse has m11 = 0.5 and m31 = -5: x = 3 maps to 16, and 16 * 0.5 - 5 gives 3
// back.
TMatrix TMatrix::Inverse() const {
    float det = m11 * m22 - m12 * m21;
    if (det == 0)
        return TMatrix();
    TMatrix r;
    r.m11 = m22 / det;
    r.m12 = -m12 / det;
    r.m21 = -m21 / det;
    r.m22 = m11 / det;
    r.m31 = (m21 * m32 - m22 * m31) / det;
    r.m32 = (m12 * m31 - m11 * m32) / det;
    return r;
}

void TPathData::AddRectangle(const TRectF& r) {
    MoveTo({r.Left, r.Top});
    LineTo({r.Right, r.Top});
    LineTo({r.Right, r.Bottom});
    LineTo({r.Left, r.Bottom});
    ClosePath();
}

void TPathData::AddEllipse(const TRectF& r) {
    // Four cubic quarter arcs.
    const float k = 0.5522847498f;
    float cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    float rx = r.Width() / 2, ry = r.Height() / 2;
    // Starts at the rightmost point and heads towards larger y, clockwise on screen. Each curve
    // begins where the previous one ended, so the order matters.
    MoveTo({cx + rx, cy});
    CurveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    CurveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    CurveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    CurveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    ClosePath();
}

// Curve control points count too, so the box can be larger than the drawn curve. An empty path
// gives a default rectangle.
TRectF TPathData::GetBounds() const {
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    bool any = false;
    for (const auto& p : points_) {
        // Close entries carry a default point that would otherwise stretch the box.
        if (p.Kind == TPathPointKind::Close)
            continue;
        any = true;
        l = std::min(l, p.Point.X);
        t = std::min(t, p.Point.Y);
        r = std::max(r, p.Point.X);
        b = std::max(b, p.Point.Y);
    }
    return any ? TRectF(l, t, r, b) : TRectF();
}

TBrush::TBrush(TBrushKind kind, TAlphaColor color) : kind_(kind), color_(color) {}

TBrush::TBrush(const TBrush& other) : TBrush() { Assign(&other); }

// Assign is virtual, so assigning through a TBrush reference to a stroke also copies stroke
// fields. The target keeps its own handler.
TBrush& TBrush::operator=(const TBrush& other) {
    Assign(&other);
    return *this;
}

TBrush::~TBrush() = default;

void TBrush::SetKind(TBrushKind kind) {
    if (kind_ != kind) {
        kind_ = kind;
        Changed();
    }
}

void TBrush::SetColor(TAlphaColor color) {
    if (color_ != color) {
        color_ = color;
        Changed();
    }
}

TAlphaColor TGradient::InterpolateColor(float offset) const {
    if (Points.empty())
        return 0;
    // Sorts a copy, so Points may be in any order and stays untouched. Stability matters for equal
    // offsets: with points at 0, 0.5, 0.5 and 1, offset 0.5 gives the first middle colour, and
    // anything just above blends from the second.
    std::vector<TGradientPoint> points = Points;
    std::stable_sort(points.begin(), points.end(),
                     [](const TGradientPoint& a, const TGradientPoint& b) { return a.Offset < b.Offset; });
    if (offset <= points.front().Offset)
        return points.front().Color;
    if (offset >= points.back().Offset)
        return points.back().Color;
    std::size_t i = 0;
    while (i + 2 < points.size() && offset > points[i + 1].Offset)
        ++i;
    const TGradientPoint& a = points[i];
    const TGradientPoint& b = points[i + 1];
    const float t = b.Offset > a.Offset ? (offset - a.Offset) / (b.Offset - a.Offset) : 1.0f;
    TAlphaColor color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Signed ints let a channel fall as well as rise: 255 to 0 at t = 0.5 gives 127.5, stored
        // as 127.
        const int ca = int((a.Color >> shift) & 0xFF), cb = int((b.Color >> shift) & 0xFF);
        color |= TAlphaColor(int(float(ca) + float(cb - ca) * t) & 0xFF) << shift;
    }
    return color;
}

void TBrush::SetGradient(const TGradient& gradient) {
    gradient_ = gradient;
    Changed();
}

void TBrush::SetBitmap(const TBitmap* bitmap) {
    if (!bitmap) {
        bitmap_.reset();
    } else {
        // Fills a new bitmap instead of overwriting the current one, which other brushes may share
        // after Assign.
        auto copy = std::make_shared<TBitmap>();
        copy->Assign(bitmap);
        bitmap_ = std::move(copy);
    }
    Changed();
}

void TBrush::SetWrapMode(TWrapMode mode) {
    if (wrapMode_ != mode) {
        wrapMode_ = mode;
        Changed();
    }
}

// A null source or the brush itself is ignored without notification.
void TBrush::Assign(const TBrush* source) {
    if (!source || source == this)
        return;
    kind_ = source->kind_;
    color_ = source->color_;
    gradient_ = source->gradient_;
    bitmap_ = source->bitmap_;  // pixels are shared until changed through SetBitmap
    wrapMode_ = source->wrapMode_;
    Changed();
}

TStrokeBrush::TStrokeBrush(TBrushKind kind, TAlphaColor color) : TBrush(kind, color) {}

void TStrokeBrush::SetThickness(float t) {
    if (thickness_ != t) {
        thickness_ = t;
        Changed();
    }
}

void TStrokeBrush::SetDash(TStrokeDash dash) {
    if (dash_ != dash) {
        dash_ = dash;
        Changed();
    }
}

void TStrokeBrush::SetCap(TStrokeCap cap) {
    if (cap_ != cap) {
        cap_ = cap;
        Changed();
    }
}

void TStrokeBrush::SetJoin(TStrokeJoin join) {
    if (join_ != join) {
        join_ = join;
        Changed();
    }
}

void TStrokeBrush::SetCustomDash(const std::vector<float>& dashes, float offset) {
    dashArray_ = dashes;
    dashOffset_ = offset;
    // Set directly rather than through SetDash, so the whole change sends one notification.
    dash_ = TStrokeDash::Custom;
    Changed();
}

void TStrokeBrush::Assign(const TBrush* source) {
    // The cast fails for a null or plain brush, leaving the stroke fields as they were. They are
    // copied before the base call because that call notifies.
    if (auto* s = dynamic_cast<const TStrokeBrush*>(source); s && s != this) {
        thickness_ = s->thickness_;
        dash_ = s->dash_;
        cap_ = s->cap_;
        join_ = s->join_;
        dashArray_ = s->dashArray_;
        dashOffset_ = s->dashOffset_;
    }
    TBrush::Assign(source);
}

TFont::TFont() = default;

UnicodeString TFont::Family() const {
    if (!family_.IsEmpty())
        return family_;
    IFMXSystemFontService* s = TPlatformServices::SystemFontService();
    return s ? s->GetDefaultFontFamilyName() : UnicodeString(u"Helvetica");
}

void TFont::SetFamily(const UnicodeString& family) {
    if (family_ != family) {
        family_ = family;
        Changed();
    }
}

float TFont::Size() const {
    if (size_ > 0)
        return size_;
    IFMXSystemFontService* s = TPlatformServices::SystemFontService();
    return s ? s->GetDefaultFontSize() : 12.0f;
}

void TFont::SetSize(float size) {
    if (size_ != size) {
        size_ = size;
        Changed();
    }
}

void TFont::SetStyle(TFontStyles style) {
    if (style_ != style) {
        style_ = style;
        Changed();
    }
}

// Copies the stored values, not the resolved ones, so an unset family or size keeps following the
// font service in the copy.
void TFont::Assign(const TFont* source) {
    if (!source || source == this)
        return;
    family_ = source->family_;
    size_ = source->size_;
    style_ = source->style_;
    Changed();
}

namespace {
// The platform's own font service, in place until the program installs its own.
class DefaultFontService : public IFMXSystemFontService {
public:
    UnicodeString GetDefaultFontFamilyName() override { return u"Helvetica"; }
    float GetDefaultFontSize() override { return 12.0f; }
};

// Created on first use; the returned reference lets the functions below replace or empty the slot.
std::shared_ptr<IFMXSystemFontService>& fontService() {
    static std::shared_ptr<IFMXSystemFontService> service = std::make_shared<DefaultFontService>();
    return service;
}
}  // namespace

namespace TPlatformServices {
// The registry keeps ownership, so don't hold this pointer across a later add or remove.
IFMXSystemFontService* SystemFontService() { return fontService().get(); }
bool SupportsSystemFontService() { return fontService() != nullptr; }
void AddSystemFontService(std::shared_ptr<IFMXSystemFontService> service) { fontService() = std::move(service); }
// Leaves the slot empty rather than restoring the default service; TFont then uses its built-in
// fallbacks.
void RemoveSystemFontService() { fontService().reset(); }
}  // namespace TPlatformServices
