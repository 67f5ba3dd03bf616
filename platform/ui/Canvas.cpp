/*
 * Implements the drawing canvas on top of QPainter. A canvas either opens its own painter on a
 * bitmap, between BeginScene and EndScene, or borrows one that is already active. Each primitive
 * turns the layer's brush, pen, font or path into the Qt equivalent, sets the opacity for its own
 * duration and draws; without a painter it does nothing. Matrix and clip act on the painter, and
 * SaveState and RestoreState keep the canvas's own settings in step with the painter's stack.
 * Large opaque fills on a bitmap may bypass the painter and write pixels directly.
 */
#include "platform/ui/CanvasImpl.h"

#include "platform/ui/BitmapImpl.h"
#include "platform/ui/QtText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

// Holds what the canvas keeps itself. The clip is not here: it travels with the painter's own save
// and restore, which run alongside.
class TCanvas::TCanvasSaveState {
public:
    TBrush fill;
    TStrokeBrush stroke;
    TFont font;
    TMatrix matrix;
};

QColor MoQColor(TAlphaColor c) {
    // fromRgba keeps the alpha byte; the plain QColor constructor for the same integer type would
    // make every colour opaque.
    return QColor::fromRgba(c);
}

QRectF MoQRect(const TRectF& r) {
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

// The image is a view of the brush bitmap's pixels, not a copy, so it must be used while that
// bitmap keeps them. A brush without a bitmap gives a null image.
static QImage brushImage(const TBrush& brush) {
    const TBitmap* bitmap = brush.Bitmap();
    return bitmap ? MoBitmapImage(*bitmap) : QImage();
}

// The area is the box of the shape being painted. Gradient positions and the origin of a bitmap
// pattern are relative to it, so the same brush looks different on shapes of different size or
// place.
QBrush MoQBrush(const TBrush& brush, const QRectF& area) {
    switch (brush.Kind()) {
    case TBrushKind::None:
        return Qt::NoBrush;
    case TBrushKind::Solid:
    case TBrushKind::Resource:
        return QBrush(MoQColor(brush.Color()));
    case TBrushKind::Gradient: {
        const TGradient& g = brush.Gradient();
        QGradientStops stops;
        // Qt counts a radial gradient from its centre; the offsets here count
        // from the rim.
        const bool radial = g.Style == TGradientStyle::Radial;
        for (const auto& p : g.Points) {
            const qreal offset = std::clamp<qreal>(p.Offset, 0, 1);
            // For a radial gradient a point at 0.25 from the rim becomes 0.75 from the centre.
            stops.append({radial ? 1 - offset : offset, MoQColor(p.Color)});
        }
        // Qt expects stops in ascending order, and the radial flip reverses them. Points with
        // equal offsets keep their stored order.
        std::stable_sort(stops.begin(), stops.end(),
                         [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
        if (radial) {
            // The circle reaches half the longer side: an area of 200 by 100 gets a radius of 100,
            // so the short sides cut it off.
            QRadialGradient radial(area.center(), std::max(area.width(), area.height()) / 2);
            radial.setStops(stops);
            return QBrush(radial);
        }
        // Positions are fractions of the area: X = 0.5 in an area from 10 with width 200 gives 10
        // + 100 = 110.
        QPointF start(area.left() + g.StartPosition.X * area.width(), area.top() + g.StartPosition.Y * area.height());
        QPointF stop(area.left() + g.StopPosition.X * area.width(), area.top() + g.StopPosition.Y * area.height());
        QLinearGradient linear(start, stop);
        linear.setStops(stops);
        return QBrush(linear);
    }
    case TBrushKind::Bitmap: {
        QImage image = brushImage(brush);
        if (image.isNull())
            return Qt::NoBrush;
        QBrush b(image);
        // A texture brush starts at the coordinate origin unless moved, so the shift pins the
        // pattern to the shape's corner.
        QTransform t = QTransform::fromTranslate(area.left(), area.top());
        // The scale stands left of the shift and so is applied first; the other way round it would
        // also multiply the position. An image 50 wide in an area 200 wide is scaled by 4. In the
        // other modes it repeats at its own size.
        if (brush.WrapMode() == TWrapMode::TileStretch && image.width() > 0 && image.height() > 0)
            t = QTransform::fromScale(area.width() / image.width(), area.height() / image.height()) * t;
        b.setTransform(t);
        return b;
    }
    }
    return Qt::NoBrush;
}

QPen MoQPen(const TStrokeBrush& stroke, const QRectF& area) {
    // Qt draws a pen of width 0 as a thin one-pixel line, so a thickness of zero has to become
    // NoPen here. Callers test for that style and skip drawing.
    if (stroke.Kind() == TBrushKind::None || stroke.Thickness() <= 0)
        return Qt::NoPen;
    QPen pen(MoQBrush(stroke, area), stroke.Thickness());
    pen.setCapStyle(stroke.Cap() == TStrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(stroke.Join() == TStrokeJoin::Round   ? Qt::RoundJoin
                     : stroke.Join() == TStrokeJoin::Bevel ? Qt::BevelJoin
                                                           : Qt::MiterJoin);
    // Dash lengths are multiples of the thickness, as Qt's are.
    switch (stroke.Dash()) {
    case TStrokeDash::Solid:
        break;
    case TStrokeDash::Dash:
        pen.setDashPattern({3, 1});
        break;
    case TStrokeDash::Dot:
        pen.setDashPattern({1, 1});
        break;
    case TStrokeDash::DashDot:
        pen.setDashPattern({3, 1, 1, 1});
        break;
    case TStrokeDash::DashDotDot:
        pen.setDashPattern({3, 1, 1, 1, 1, 1});
        break;
    case TStrokeDash::Custom: {
        QList<qreal> pattern;
        // Keeps each length above zero, so that a zero entry still makes a tiny dash or gap.
        for (float d : stroke.DashArray()) pattern.append(std::max(d, 0.001f));
        // Qt needs pairs of dash and gap. An odd list repeats its last length: 4, 1, 2 becomes 4,
        // 1, 2, 2.
        if (pattern.size() % 2)
            pattern.append(pattern.back());
        if (!pattern.isEmpty()) {
            pen.setDashPattern(pattern);
            pen.setDashOffset(stroke.DashOffset());
        }
        break;
    }
    }
    return pen;
}

QFont MoQFont(const TFont& font) {
    QFont f(font.Family().ToUtf8().c_str());
    // Qt takes whole pixel sizes above zero only: 13.5 becomes 14, and 0.3 is raised to 1.
    f.setPixelSize(std::max(1, int(std::lround(font.Size()))));
    f.setBold(font.Style() & fsBold);
    f.setItalic(font.Style() & fsItalic);
    f.setUnderline(font.Style() & fsUnderline);
    f.setStrikeOut(font.Style() & fsStrikeOut);
    return f;
}

QPainterPath MoQPath(const TPathData& path) {
    QPainterPath p;
    const auto& pts = path.Points();
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& pt = pts[i];
        switch (pt.Kind) {
        case TPathData::TPathPointKind::MoveTo:
            p.moveTo(pt.Point.X, pt.Point.Y);
            break;
        case TPathData::TPathPointKind::LineTo:
            p.lineTo(pt.Point.X, pt.Point.Y);
            break;
        // A curve takes three entries: two control points and the end point. The step of 2 plus
        // the loop's own moves past them. A curve cut short is dropped: with five entries, one
        // starting at index 3 would need index 5.
        case TPathData::TPathPointKind::CurveTo:
            if (i + 2 < pts.size()) {
                p.cubicTo(pt.Point.X, pt.Point.Y, pts[i + 1].Point.X, pts[i + 1].Point.Y, pts[i + 2].Point.X,
                          pts[i + 2].Point.Y);
                i += 2;
            }
            break;
        case TPathData::TPathPointKind::Close:
            p.closeSubpath();
            break;
        }
    }
    return p;
}

// The canvas matrix is applied first and then the base, so drawing stays inside whatever transform
// a borrowed painter had when it was handed over. Replacing the transform with the matrix alone
// would lose that placement.
void TCanvas::Impl::applyMatrix() {
    if (!painter)
        return;
    QTransform m(matrix.m11, matrix.m12, matrix.m21, matrix.m22, matrix.m31, matrix.m32);
    painter->setWorldTransform(m * base);
}

TCanvas::TCanvas(TBitmap* target)
    : impl_(std::make_unique<Impl>()), fill_(TBrushKind::Solid, TAlphaColors::White),
      stroke_(TBrushKind::Solid, TAlphaColors::Black) {
    impl_->bitmap = target;
}

TCanvas::TCanvas(FromImpl, std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)), fill_(TBrushKind::Solid, TAlphaColors::White),
      stroke_(TBrushKind::Solid, TAlphaColors::Black) {}

TCanvas::~TCanvas() {
    // A scene may still be open here. The painter has to end before the image it draws on is
    // destroyed, and the bitmap's count of open scenes must be taken back as EndScene would have
    // done.
    if (impl_->owned) {
        impl_->owned->end();
        --impl_->bitmap->impl().painting;
    }
}

std::unique_ptr<TCanvas> MoCreatePainterCanvas(QPainter* painter, int width, int height, float scale,
                                               const TRectF& redrawn) {
    // The derived type gives this function a way to the constructor that takes a ready Impl.
    struct PainterCanvas : TCanvas {
        explicit PainterCanvas(std::unique_ptr<Impl> impl) : TCanvas(FromImpl{}, std::move(impl)) {}
    };
    auto impl = std::make_unique<TCanvas::Impl>();
    impl->painter = painter;
    // The borrowed painter is already active, so the canvas starts inside a scene. BeginScene and
    // EndScene pairs from drawing code then only nest and never open or end a painter. The caller
    // keeps the painter alive longer than the canvas.
    impl->sceneCount = 1;
    impl->width = width;
    impl->height = height;
    impl->scale = scale;
    impl->base = painter->worldTransform();
    impl->redrawn = redrawn;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    return std::make_unique<PainterCanvas>(std::move(impl));
}

bool TCanvas::BeginScene() {
    Impl& d = *impl_;
    // Nested scenes share the outer painter, with its matrix and clip; each successful call needs
    // its own EndScene.
    if (d.sceneCount > 0) {
        ++d.sceneCount;
        return true;
    }
    if (!d.bitmap || d.bitmap->IsEmpty())
        return false;
    d.owned = std::make_unique<QPainter>();
    // The view is kept in the Impl because the painter draws on it for the whole scene. The bitmap
    // must not get new pixels in that time.
    d.target = MoBitmapImage(*d.bitmap);
    if (!d.owned->begin(&d.target)) {
        // Puts the canvas back to its closed state, so a later BeginScene can try again and the
        // destructor finds nothing to end.
        d.owned.reset();
        d.target = QImage();
        return false;
    }
    ++d.bitmap->impl().painting;
    d.painter = d.owned.get();
    d.painter->setRenderHint(QPainter::Antialiasing, true);
    d.painter->setRenderHint(QPainter::TextAntialiasing, true);
    d.painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    d.width = d.bitmap->Width();
    d.height = d.bitmap->Height();
    d.base = QTransform();
    // Each outermost scene starts from the identity matrix, so one set before BeginScene has no
    // effect on a bitmap canvas.
    d.matrix = TMatrix();
    d.sceneCount = 1;
    return true;
}

void TCanvas::EndScene() {
    Impl& d = *impl_;
    // Only the call that brings the count to zero closes the scene: after two begins the first end
    // leaves 1. A call without an open scene is ignored.
    if (d.sceneCount == 0 || --d.sceneCount > 0)
        return;
    if (d.owned) {
        // The painter ends before its image is released, since a painter must not outlive its
        // device.
        d.owned->end();
        d.owned.reset();
        d.painter = nullptr;
        d.target = QImage();
        --d.bitmap->impl().painting;
    }
}

int TCanvas::BeginSceneCount() const { return impl_->sceneCount; }

// With a bitmap the size is read from it each time, also outside a scene; a borrowed painter has
// the size given at creation.
int TCanvas::Width() const { return impl_->bitmap ? impl_->bitmap->Width() : impl_->width; }
int TCanvas::Height() const { return impl_->bitmap ? impl_->bitmap->Height() : impl_->height; }
float TCanvas::Scale() const { return impl_->bitmap ? impl_->bitmap->BitmapScale() : impl_->scale; }

// An opaque fill of whole device pixels on a bitmap stores the colour in
// them: done on the pixels, since the painter hands any rectangle taller
// than a few dozen rows to its worker threads, however narrow. A clip is
// taken when it is one rectangle of whole pixels.
static bool storeRect(TCanvas::Impl& d, const QRectF& world, TAlphaColor color, bool inWorld) {
    QPainter* p = d.painter;
    // True from this function means the fill is done, false that nothing was touched and the
    // caller must paint. Colours or opacity short of full need blending, which a plain store
    // cannot do.
    if (!d.bitmap || !d.owned || p != d.owned.get() || TAlphaColorRec(color).A() != 0xFF || p->opacity() != 1)
        return false;
    const QTransform t = inWorld ? p->deviceTransform() : QTransform();
    // Only a shift maps a rectangle to another of the same size with the same axes; scaled or
    // rotated drawing is left to the painter.
    if (t.type() > QTransform::TxTranslate)
        return false;
    auto wholePixels = [&](const QRectF& logical, QRect& device) {
        const QRectF r = t.mapRect(logical).normalized();
        // Rounds the mapped rectangle and compares it with the unrounded one. A left edge at 10.5
        // rounds to 11, which differs, so the soft edge is left to antialiasing.
        device = r.toRect();
        return QRectF(device) == r;
    };
    QRect whole;
    if (!wholePixels(world, whole))
        return false;
    QImage& image = d.target;
    // The write below goes straight to memory without bounds checks, so the area has to be cut to
    // the image first.
    QRect area = whole.intersected(image.rect());
    if (inWorld && p->hasClipping()) {
        const QRegion region = p->clipRegion();
        QRect clip;
        // The region has whole-number edges even when the clip was set with fractional ones;
        // comparing it with the exact clip bounds rejects those. An empty clip has no rectangle
        // and is left to the painter too.
        if (region.rectCount() != 1 || QRectF(region.boundingRect()) != p->clipBoundingRect() ||
            !wholePixels(QRectF(region.boundingRect()), clip))
            return false;
        area = area.intersected(clip);
    }
    // Everything is clipped away, so there is nothing to draw and the work counts as done.
    if (area.isEmpty())
        return true;
    const qsizetype pitch = image.bytesPerLine();
    // A second image over just this part of the pixels, with the full row length: at x = 3, y = 2
    // and a pitch of 400 it begins 2 * 400 + 3 * 4 = 812 bytes in. Its fill then takes care of the
    // channel order.
    QImage part(image.bits() + area.y() * pitch + area.x() * 4, area.width(), area.height(), pitch, image.format());
    part.fill(MoQColor(color));
    return true;
}

// Covers the canvas from its device origin, ignoring matrix and clip. The false passed to
// storeRect and the resets below make both ways agree on that; save and restore bring the drawing
// state back.
void TCanvas::Clear(TAlphaColor color) {
    QPainter* p = impl_->painter;
    if (!p)
        return;
    if (storeRect(*impl_, QRectF(0, 0, Width(), Height()), color, false))
        return;
    p->save();
    p->resetTransform();
    p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRectF(0, 0, Width(), Height()), MoQColor(color));
    p->restore();
}

// Unlike Clear, this obeys the current matrix and clip. Source mode lets a transparent colour
// erase what is there; normal blending would leave it unchanged.
void TCanvas::ClearRect(const TRectF& rect, TAlphaColor color) {
    QPainter* p = impl_->painter;
    if (!p)
        return;
    if (storeRect(*impl_, MoQRect(rect), color, true))
        return;
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(MoQRect(rect), MoQColor(color));
    p->restore();
}

// Builds the outline clockwise from the end of the top-left corner. Corners missing from the mask
// stay square.
static QPainterPath roundRectPath(const TRectF& rect, float rx, float ry, int corners, TCanvas::TCornerType type) {
    QRectF r = MoQRect(rect);
    // A radius is limited to half the side, so opposite corners meet but do not cross: 80 on a
    // width of 100 becomes 50.
    rx = std::min<float>(std::abs(rx), r.width() / 2);
    ry = std::min<float>(std::abs(ry), r.height() / 2);
    QPainterPath path;
    if (rx <= 0 || ry <= 0 || corners == 0) {
        path.addRect(r);
        return path;
    }
    // Both of these types get a straight cut across the corner; the others are drawn round.
    bool bevel = type == TCanvas::TCornerType::Bevel || type == TCanvas::TCornerType::InnerLine;
    qreal l = r.left(), t = r.top(), ri = r.right(), b = r.bottom();
    path.moveTo(l + ((corners & TCanvas::TopLeft) ? rx : 0), t);
    // top-right: arc from 90 to 0 degrees within the box at the corner
    if (corners & TCanvas::TopRight) {
        path.lineTo(ri - rx, t);
        // arcTo takes the box of the whole ellipse, hence twice the radii, though only a quarter
        // is drawn. Qt counts angles counter-clockwise, so -90 turns clockwise like the rest of
        // the outline.
        if (bevel) path.lineTo(ri, t + ry);
        else path.arcTo(QRectF(ri - 2 * rx, t, 2 * rx, 2 * ry), 90, -90);
    } else {
        path.lineTo(ri, t);
    }
    if (corners & TCanvas::BottomRight) {
        path.lineTo(ri, b - ry);
        if (bevel) path.lineTo(ri - rx, b);
        else path.arcTo(QRectF(ri - 2 * rx, b - 2 * ry, 2 * rx, 2 * ry), 0, -90);
    } else {
        path.lineTo(ri, b);
    }
    if (corners & TCanvas::BottomLeft) {
        path.lineTo(l + rx, b);
        if (bevel) path.lineTo(l, b - ry);
        else path.arcTo(QRectF(l, b - 2 * ry, 2 * rx, 2 * ry), 270, -90);
    } else {
        path.lineTo(l, b);
    }
    if (corners & TCanvas::TopLeft) {
        path.lineTo(l, t + ry);
        if (bevel) path.lineTo(l + rx, t);
        else path.arcTo(QRectF(l, t, 2 * rx, 2 * ry), 180, -90);
    } else {
        path.lineTo(l, t);
    }
    path.closeSubpath();
    return path;
}

namespace {
// Sets the painter's opacity for one primitive and puts it back afterwards.
struct OpacityScope {
    QPainter* p;
    qreal old;
    // The given opacity replaces the painter's instead of multiplying it. The old value returns
    // when the scope ends, on early returns too.
    OpacityScope(QPainter* painter, float opacity) : p(painter), old(painter->opacity()) {
        p->setOpacity(std::clamp(opacity, 0.0f, 1.0f));
    }
    ~OpacityScope() { p->setOpacity(old); }
};
}  // namespace

void TCanvas::FillRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                       TCornerType cornerType) {
    FillRect(rect, xRadius, yRadius, corners, opacity, &fill_, cornerType);
}

void TCanvas::FillRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                       const TBrush* brush, TCornerType cornerType) {
    QPainter* p = impl_->painter;
    if (!p || !brush || brush->Kind() == TBrushKind::None)
        return;
    // Must come before the storeRect call below, which reads the painter's opacity to decide
    // whether a plain store is possible.
    OpacityScope o(p, opacity);
    QRectF r = MoQRect(rect);
    if (xRadius <= 0 || yRadius <= 0 || corners == 0) {
        // Axis-aligned rectangles cover whole pixels without antialiasing
        // seams when their edges lie on pixel boundaries. A tall opaque one
        // over them is a store.
        if (brush->Kind() == TBrushKind::Solid && std::abs(r.height()) >= 64 &&
            p->compositionMode() == QPainter::CompositionMode_SourceOver && storeRect(*impl_, r, brush->Color(), true))
            return;
        p->fillRect(r, MoQBrush(*brush, r));
        return;
    }
    p->fillPath(roundRectPath(rect, xRadius, yRadius, corners, cornerType), MoQBrush(*brush, r));
}

void TCanvas::DrawRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                       TCornerType cornerType) {
    DrawRect(rect, xRadius, yRadius, corners, opacity, &stroke_, cornerType);
}

void TCanvas::DrawRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                       const TStrokeBrush* brush, TCornerType cornerType) {
    QPainter* p = impl_->painter;
    if (!p || !brush)
        return;
    // The stroke is centred on the rectangle's edge: with a thickness of 4, two units lie outside
    // it. A caller who wants it inside has to pass a smaller rectangle.
    QPen pen = MoQPen(*brush, MoQRect(rect));
    if (pen.style() == Qt::NoPen)
        return;
    OpacityScope o(p, opacity);
    p->strokePath(roundRectPath(rect, xRadius, yRadius, corners, cornerType), pen);
}

void TCanvas::FillEllipse(const TRectF& rect, float opacity) { FillEllipse(rect, opacity, &fill_); }

void TCanvas::FillEllipse(const TRectF& rect, float opacity, const TBrush* brush) {
    QPainter* p = impl_->painter;
    if (!p || !brush || brush->Kind() == TBrushKind::None)
        return;
    OpacityScope o(p, opacity);
    QPainterPath path;
    path.addEllipse(MoQRect(rect));
    p->fillPath(path, MoQBrush(*brush, MoQRect(rect)));
}

void TCanvas::DrawEllipse(const TRectF& rect, float opacity) { DrawEllipse(rect, opacity, &stroke_); }

void TCanvas::DrawEllipse(const TRectF& rect, float opacity, const TStrokeBrush* brush) {
    QPainter* p = impl_->painter;
    if (!p || !brush)
        return;
    QPen pen = MoQPen(*brush, MoQRect(rect));
    if (pen.style() == Qt::NoPen)
        return;
    OpacityScope o(p, opacity);
    QPainterPath path;
    path.addEllipse(MoQRect(rect));
    p->strokePath(path, pen);
}

static QPolygonF toQPolygon(const TPolygon& points) {
    QPolygonF poly;
    poly.reserve(int(points.size()));
    for (auto pt : points) poly.append(QPointF(pt.X, pt.Y));
    return poly;
}

void TCanvas::FillPolygon(const TPolygon& points, float opacity) {
    QPainter* p = impl_->painter;
    // Fewer than three points enclose no area.
    if (!p || points.size() < 3 || fill_.Kind() == TBrushKind::None)
        return;
    OpacityScope o(p, opacity);
    QPolygonF poly = toQPolygon(points);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    p->fillPath(path, MoQBrush(fill_, poly.boundingRect()));
}

void TCanvas::DrawPolygon(const TPolygon& points, float opacity) {
    QPainter* p = impl_->painter;
    if (!p || points.size() < 2)
        return;
    QPolygonF poly = toQPolygon(points);
    QPen pen = MoQPen(stroke_, poly.boundingRect());
    if (pen.style() == Qt::NoPen)
        return;
    OpacityScope o(p, opacity);
    QPainterPath path;
    path.addPolygon(poly);
    // addPolygon leaves the outline open; without this the edge from the last point back to the
    // first would be missing.
    path.closeSubpath();
    p->strokePath(path, pen);
}

void TCanvas::DrawLine(TPointF p1, TPointF p2, float opacity) { DrawLine(p1, p2, opacity, &stroke_); }

void TCanvas::DrawLine(TPointF p1, TPointF p2, float opacity, const TStrokeBrush* brush) {
    QPainter* p = impl_->painter;
    if (!p || !brush)
        return;
    // A line drawn leftwards or upwards would give a box of negative size and turn its gradient
    // around. From (100, 20) to (10, 50) the normalized box starts at (10, 20) and measures 90 by
    // 30.
    QPen pen = MoQPen(*brush, QRectF(QPointF(p1.X, p1.Y), QPointF(p2.X, p2.Y)).normalized());
    if (pen.style() == Qt::NoPen)
        return;
    OpacityScope o(p, opacity);
    QPainterPath path(QPointF(p1.X, p1.Y));
    path.lineTo(p2.X, p2.Y);
    p->strokePath(path, pen);
}

void TCanvas::FillPath(const TPathData& path, float opacity) { FillPath(path, opacity, &fill_); }

void TCanvas::FillPath(const TPathData& path, float opacity, const TBrush* brush) {
    QPainter* p = impl_->painter;
    if (!p || !brush || brush->Kind() == TBrushKind::None || path.IsEmpty())
        return;
    OpacityScope o(p, opacity);
    // The path keeps Qt's default odd-even rule, so an area enclosed twice, such as an inner ring,
    // stays unfilled.
    QPainterPath qp = MoQPath(path);
    p->fillPath(qp, MoQBrush(*brush, qp.boundingRect()));
}

void TCanvas::DrawPath(const TPathData& path, float opacity) { DrawPath(path, opacity, &stroke_); }

void TCanvas::DrawPath(const TPathData& path, float opacity, const TStrokeBrush* brush) {
    QPainter* p = impl_->painter;
    if (!p || !brush || path.IsEmpty())
        return;
    QPainterPath qp = MoQPath(path);
    // Without a rectangle from the caller, the brush is laid out over the path's own bounds, which
    // do not include the stroke's thickness.
    QPen pen = MoQPen(*brush, qp.boundingRect());
    if (pen.style() == Qt::NoPen)
        return;
    OpacityScope o(p, opacity);
    p->strokePath(qp, pen);
}

static QPainterPath arcPath(TPointF c, TPointF r, float start, float sweep, bool pie) {
    // The radii are half the box's sides, so unequal ones give an elliptical arc.
    QRectF box(c.X - r.X, c.Y - r.Y, 2 * r.X, 2 * r.Y);
    QPainterPath path;
    // Angles run clockwise from the x axis on screen; Qt's run counter-clockwise.
    if (pie)
        path.moveTo(c.X, c.Y);
    else
        path.arcMoveTo(box, -start);
    // Both angles are negated for Qt: start 0 and sweep 90 run from the right side to the bottom.
    // For a pie, arcTo first adds a line from the centre to the arc's start, and closing adds the
    // one back; an open arc was moved to its start, so it gets neither.
    path.arcTo(box, -start, -sweep);
    if (pie)
        path.closeSubpath();
    return path;
}

void TCanvas::FillArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity) {
    QPainter* p = impl_->painter;
    if (!p || fill_.Kind() == TBrushKind::None)
        return;
    OpacityScope o(p, opacity);
    QPainterPath path = arcPath(center, radius, startAngle, sweepAngle, true);
    // The brush spans the bounds of the slice, not of the whole ellipse, so a gradient shifts as
    // the angles change.
    p->fillPath(path, MoQBrush(fill_, path.boundingRect()));
}

void TCanvas::DrawArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity) {
    QPainter* p = impl_->painter;
    if (!p)
        return;
    QPainterPath path = arcPath(center, radius, startAngle, sweepAngle, false);
    QPen pen = MoQPen(stroke_, path.boundingRect());
    if (pen.style() == Qt::NoPen)
        return;
    OpacityScope o(p, opacity);
    p->strokePath(path, pen);
}

void TCanvas::DrawBitmap(const TBitmap* bitmap, const TRectF& src, const TRectF& dst, float opacity, bool highSpeed) {
    QPainter* p = impl_->painter;
    if (!p || !bitmap || bitmap->IsEmpty())
        return;
    OpacityScope o(p, opacity);
    bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    // Fast drawing picks the nearest source pixel instead of filtering. The previous hint is put
    // back because later bitmap draws and textures share this painter.
    p->setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    p->drawImage(MoQRect(dst), MoBitmapImage(*bitmap), MoQRect(src));
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

static int textFlags(bool wordWrap, TFillTextFlags flags, TTextAlign h, TTextAlign v) {
    int f = 0;
    // Leading means the side where reading starts, so right-to-left text swaps the horizontal
    // sides: Leading becomes AlignRight. Centred text and the vertical alignment are not affected.
    bool rtl = flags & ftRightToLeft;
    switch (h) {
    case TTextAlign::Center: f |= Qt::AlignHCenter; break;
    case TTextAlign::Leading: f |= rtl ? Qt::AlignRight : Qt::AlignLeft; break;
    case TTextAlign::Trailing: f |= rtl ? Qt::AlignLeft : Qt::AlignRight; break;
    }
    switch (v) {
    case TTextAlign::Center: f |= Qt::AlignVCenter; break;
    case TTextAlign::Leading: f |= Qt::AlignTop; break;
    case TTextAlign::Trailing: f |= Qt::AlignBottom; break;
    }
    if (wordWrap)
        f |= Qt::TextWordWrap;
    return f;
}

void TCanvas::FillText(const TRectF& rect, const UnicodeString& text, bool wordWrap, float opacity,
                       TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign) {
    QPainter* p = impl_->painter;
    if (!p || text.IsEmpty() || fill_.Kind() == TBrushKind::None)
        return;
    OpacityScope o(p, opacity);
    QRectF r = MoQRect(rect);
    p->setFont(MoQFont(font_));
    // Qt draws text with the pen, so the fill brush is wrapped in one; a gradient then spans the
    // whole text rectangle, not the glyphs. Font and pen stay set afterwards, as the other
    // primitives pass their own pen or brush.
    p->setPen(QPen(MoQBrush(fill_, r), 1));
    p->drawText(r, textFlags(wordWrap, flags, hAlign, vAlign), MoQString(text));
}

// The top-left corner stays and the other two edges move to fit the text: with Left at 10, a text
// 80 wide sets Right to 90. Needs no painter, so it works outside a scene.
void TCanvas::MeasureText(TRectF& rect, const UnicodeString& text, bool wordWrap, TFillTextFlags flags,
                          TTextAlign hAlign, TTextAlign vAlign) {
    QFontMetricsF fm(MoQFont(font_));
    if (text.IsEmpty()) {
        rect.Right = rect.Left;
        rect.Bottom = rect.Top;
        return;
    }
    QRectF box = MoQRect(rect);
    // A width no real text reaches keeps the caller's rectangle from limiting a line that may not
    // wrap.
    if (!wordWrap)
        box.setWidth(1e6);
    // Only the size of the result is used, so the text is measured at the top left whatever
    // alignment was asked for.
    QRectF r = fm.boundingRect(box, textFlags(wordWrap, flags, TTextAlign::Leading, TTextAlign::Leading), MoQString(text));
    rect.Right = rect.Left + float(r.width());
    rect.Bottom = rect.Top + float(r.height());
}

float TCanvas::TextWidth(const UnicodeString& text) {
    QFontMetricsF fm(MoQFont(font_));
    // The advance is where the next character would start, which can differ from the width of the
    // visible ink.
    return float(fm.horizontalAdvance(MoQString(text)));
}

float TCanvas::TextHeight(const UnicodeString& text) {
    QFontMetricsF fm(MoQFont(font_));
    // Empty text still has the height of one line here, whereas MeasureText gives it none.
    if (text.IsEmpty())
        return float(fm.height());
    return float(fm.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, MoQString(text)).height());
}

// The returned pointer serves as the key for RestoreState and belongs to the canvas. It stays
// valid while more states are pushed, until it or an outer one is restored.
TCanvas::TCanvasSaveState* TCanvas::SaveState() {
    auto state = std::make_unique<TCanvasSaveState>();
    state->fill.Assign(&fill_);
    state->stroke.Assign(&stroke_);
    state->font.Assign(&font_);
    state->matrix = impl_->matrix;
    if (impl_->painter)
        impl_->painter->save();
    impl_->states.push_back(std::move(state));
    return impl_->states.back().get();
}

void TCanvas::RestoreState(TCanvasSaveState* state) {
    auto& states = impl_->states;
    // Restores down to the given state (inner states left unrestored go too).
    while (!states.empty()) {
        // Taken off the stack but kept alive to the end of the turn, because its values are still
        // to be copied back.
        std::unique_ptr<TCanvasSaveState> top = std::move(states.back());
        states.pop_back();
        // Each popped state undoes one painter save, so the two stacks stay level. With A, B and C
        // saved, restoring A pops all three and takes the brushes, font and matrix from A alone.
        if (impl_->painter)
            impl_->painter->restore();
        if (top.get() == state) {
            fill_.Assign(&top->fill);
            stroke_.Assign(&top->stroke);
            font_.Assign(&top->font);
            // The painter's restore has already brought its transform back, so only the canvas's
            // own copy has to follow.
            impl_->matrix = top->matrix;
            return;
        }
    }
}

// The rectangle is in the current matrix's coordinates. The clip can only shrink this way; it
// grows again through RestoreState.
void TCanvas::IntersectClipRect(const TRectF& rect) {
    if (impl_->painter)
        impl_->painter->setClipRect(MoQRect(rect), impl_->painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TCanvas::ExcludeClipRect(const TRectF& rect) {
    QPainter* p = impl_->painter;
    if (!p)
        return;
    QPainterPath all;
    // QPainter has no operation that takes an area out of the clip, so the rest of the canvas is
    // built as a path. The canvas bounds are mapped back through the inverse transform, since the
    // clip is given in drawing coordinates.
    all.addRect(p->worldTransform().inverted().mapRect(QRectF(0, 0, Width(), Height())).united(MoQRect(rect)));
    QPainterPath hole;
    hole.addRect(MoQRect(rect));
    p->setClipPath(all.subtracted(hole), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TCanvas::SetMatrix(const TMatrix& matrix) {
    impl_->matrix = matrix;
    impl_->applyMatrix();
}

void TCanvas::MultiplyMatrix(const TMatrix& matrix) { SetMatrix(matrix * impl_->matrix); }

const TMatrix& TCanvas::Matrix() const { return impl_->matrix; }

bool TCanvas::Redraws(const TRectF& rect) const {
    // Without a redrawn area, as on a bitmap canvas, everything counts as being redrawn.
    if (!impl_->redrawn)
        return true;
    const TMatrix& m = impl_->matrix;
    // All four corners are mapped because a rotation can make any of them the outermost. The
    // answer comes from their bounding box, so a rotated shape may count as redrawn when only its
    // box touches the area.
    const TPointF corners[] = {m.Transform(rect.TopLeft()), m.Transform({rect.Right, rect.Top}),
                               m.Transform(rect.BottomRight()), m.Transform({rect.Left, rect.Bottom})};
    // Starts at a real corner; starting from an empty rectangle at the origin would stretch the
    // bounds to (0, 0).
    TRectF bounds(corners[0], corners[0]);
    for (const TPointF& p : corners)
        bounds = TRectF::Union(bounds, TRectF(p, p));
    return bounds.IntersectsWith(*impl_->redrawn);
}
