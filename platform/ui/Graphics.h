#pragma once
// Drawing values: brushes (solid, gradient, tiled bitmap), strokes with
// dashes, fonts, text settings, affine matrices and paths. Objects that a
// control owns report changes through OnChanged so that the control repaints.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Types.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;

// Row-vector affine matrix: (x, y, 1) * M.
struct TMatrix {
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;

    static TMatrix Identity() { return {}; }
    static TMatrix CreateTranslation(float dx, float dy) {
        TMatrix m;
        m.m31 = dx;
        m.m32 = dy;
        return m;
    }
    static TMatrix CreateScaling(float sx, float sy) {
        TMatrix m;
        m.m11 = sx;
        m.m22 = sy;
        return m;
    }
    static TMatrix CreateRotation(float radians) {
        TMatrix m;
        float c = std::cos(radians), s = std::sin(radians);
        m.m11 = c;
        m.m12 = s;
        m.m21 = -s;
        m.m22 = c;
        return m;
    }
    friend TMatrix operator*(const TMatrix& a, const TMatrix& b) {
        TMatrix r;
        r.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
        r.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
        r.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
        r.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
        r.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
        r.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
        r.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
        r.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
        r.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
        return r;
    }
    TPointF Transform(TPointF p) const { return {p.X * m11 + p.Y * m21 + m31, p.X * m12 + p.Y * m22 + m32}; }
    TMatrix Inverse() const;
};

using TPolygon = std::vector<TPointF>;

// Vector path: moves, lines, cubic curves and closes.
class TPathData {
public:
    enum class TPathPointKind { MoveTo, LineTo, CurveTo, Close };
    struct TPathPoint {
        TPathPointKind Kind;
        TPointF Point;
    };

    void MoveTo(TPointF p) { points_.push_back({TPathPointKind::MoveTo, p}); }
    void LineTo(TPointF p) { points_.push_back({TPathPointKind::LineTo, p}); }
    // A cubic curve: the two control points, then the end point.
    void CurveTo(TPointF c1, TPointF c2, TPointF end) {
        points_.push_back({TPathPointKind::CurveTo, c1});
        points_.push_back({TPathPointKind::CurveTo, c2});
        points_.push_back({TPathPointKind::CurveTo, end});
    }
    void ClosePath() { points_.push_back({TPathPointKind::Close, {}}); }
    void AddRectangle(const TRectF& r);
    void AddEllipse(const TRectF& r);
    // An elliptical arc of the centre and radii, angles in degrees from the
    // +x axis, growing clockwise on screen (y down). It starts a figure on an
    // empty or closed path and is joined by a line to the last point otherwise.
    void AddArc(TPointF center, TPointF radius, float startAngle, float sweepAngle);
    void Clear() { points_.clear(); }
    bool IsEmpty() const { return points_.empty(); }
    int Count() const { return int(points_.size()); }
    const std::vector<TPathPoint>& Points() const { return points_; }
    TRectF GetBounds() const;

private:
    std::vector<TPathPoint> points_;
};

enum class TBrushKind { None, Solid, Gradient, Bitmap, Resource };
enum class TGradientStyle { Linear, Radial };
enum class TWrapMode { Tile, TileOriginal, TileStretch };

struct TGradientPoint {
    TAlphaColor Color;
    float Offset;  // 0..1
};

// Offsets run from the start to the stop of a linear gradient, and from the
// rim (0) to the centre (1) of a radial one.
struct TGradient {
    TGradientStyle Style = TGradientStyle::Linear;
    std::vector<TGradientPoint> Points{{0xFF000000, 0}, {0xFFFFFFFF, 1}};
    // Linear: from start to stop in the unit square of the filled rectangle.
    TPointF StartPosition{0, 0};
    TPointF StopPosition{0, 1};
    TAlphaColor Color() const { return Points.empty() ? 0 : Points.front().Color; }
    TAlphaColor Color1() const { return Points.empty() ? 0 : Points.back().Color; }
    // The colour at an offset: each channel interpolated linearly between
    // the two neighbouring points and truncated; the end colours outside
    // them; 0 without points.
    TAlphaColor InterpolateColor(float offset) const;
};

class TBrush {
public:
    explicit TBrush(TBrushKind kind = TBrushKind::Solid, TAlphaColor color = TAlphaColors::White);
    TBrush(const TBrush& other);
    TBrush& operator=(const TBrush& other);
    virtual ~TBrush();

    TBrushKind Kind() const { return kind_; }
    void SetKind(TBrushKind kind);
    TAlphaColor Color() const { return color_; }
    void SetColor(TAlphaColor color);
    const TGradient& Gradient() const { return gradient_; }
    void SetGradient(const TGradient& gradient);
    // The tiled (or stretched) image of a bitmap brush.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(const TBitmap* bitmap);
    TWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TWrapMode mode);
    // Copies kind, colour, gradient and bitmap (not the change handler).
    virtual void Assign(const TBrush* source);

    std::function<void()> OnChanged;

protected:
    void Changed() {
        if (OnChanged)
            OnChanged();
    }

private:
    TBrushKind kind_;
    TAlphaColor color_;
    TGradient gradient_;
    std::shared_ptr<TBitmap> bitmap_;
    TWrapMode wrapMode_ = TWrapMode::Tile;
};

enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };
enum class TStrokeCap { Flat, Round };
enum class TStrokeJoin { Miter, Round, Bevel };

class TStrokeBrush : public TBrush {
public:
    explicit TStrokeBrush(TBrushKind kind = TBrushKind::Solid, TAlphaColor color = TAlphaColors::Black);

    float Thickness() const { return thickness_; }
    void SetThickness(float t);
    TStrokeDash Dash() const { return dash_; }
    void SetDash(TStrokeDash dash);
    TStrokeCap Cap() const { return cap_; }
    void SetCap(TStrokeCap cap);
    TStrokeJoin Join() const { return join_; }
    void SetJoin(TStrokeJoin join);
    // Dash and gap lengths in multiples of the thickness; sets Dash to Custom.
    void SetCustomDash(const std::vector<float>& dashes, float offset);
    const std::vector<float>& DashArray() const { return dashArray_; }
    float DashOffset() const { return dashOffset_; }
    void Assign(const TBrush* source) override;

private:
    float thickness_ = 1;
    TStrokeDash dash_ = TStrokeDash::Solid;
    TStrokeCap cap_ = TStrokeCap::Flat;
    TStrokeJoin join_ = TStrokeJoin::Miter;
    std::vector<float> dashArray_;
    float dashOffset_ = 0;
};

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

class TFont {
public:
    TFont();
    // Empty family and size 0 mean the system font service's defaults.
    UnicodeString Family() const;
    void SetFamily(const UnicodeString& family);
    float Size() const;
    void SetSize(float size);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    void Assign(const TFont* source);
    bool IsFamilyStored() const { return !family_.IsEmpty(); }
    bool IsSizeStored() const { return size_ > 0; }
    friend bool operator==(const TFont& a, const TFont& b) {
        return a.family_ == b.family_ && a.size_ == b.size_ && a.style_ == b.style_;
    }

    std::function<void()> OnChanged;

private:
    void Changed() {
        if (OnChanged)
            OnChanged();
    }
    UnicodeString family_;
    float size_ = 0;
    TFontStyles style_ = 0;
};

enum class TTextAlign { Center, Leading, Trailing };
enum class TTextTrimming { None, Character, Word };
// Flags of FillText and MeasureText.
enum TFillTextFlag { ftRightToLeft = 1 };
using TFillTextFlags = int;

// The canvas: the drawing surface of a bitmap, a control being painted or a
// printer-like target. Draws with Fill and Stroke, in the coordinates set by
// the matrix, clipped to the current clip rectangle.
class TCanvas {
public:
    explicit TCanvas(TBitmap* target);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas();

    // Drawing happens between BeginScene and EndScene; scenes nest.
    bool BeginScene();
    void EndScene();
    int BeginSceneCount() const;

    TBrush* Fill() { return &fill_; }
    TStrokeBrush* Stroke() { return &stroke_; }
    TFont* Font() { return &font_; }
    float StrokeThickness() const { return stroke_.Thickness(); }

    int Width() const;
    int Height() const;
    // Device pixels per unit (2 for a double-resolution bitmap).
    float Scale() const;

    void Clear(TAlphaColor color);
    void ClearRect(const TRectF& rect, TAlphaColor color = TAlphaColors::Null);

    enum TCorner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
    static constexpr int AllCorners = 15;
    enum class TCornerType { Round, Bevel, InnerRound, InnerLine };

    void FillRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                  TCornerType cornerType = TCornerType::Round);
    void FillRect(const TRectF& rect, float opacity) { FillRect(rect, 0, 0, AllCorners, opacity); }
    void FillRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity, const TBrush* brush,
                  TCornerType cornerType = TCornerType::Round);
    void DrawRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                  TCornerType cornerType = TCornerType::Round);
    void DrawRect(const TRectF& rect, float xRadius, float yRadius, int corners, float opacity,
                  const TStrokeBrush* brush, TCornerType cornerType = TCornerType::Round);
    void FillEllipse(const TRectF& rect, float opacity);
    void FillEllipse(const TRectF& rect, float opacity, const TBrush* brush);
    void DrawEllipse(const TRectF& rect, float opacity);
    void DrawEllipse(const TRectF& rect, float opacity, const TStrokeBrush* brush);
    void FillPolygon(const TPolygon& points, float opacity);
    void DrawPolygon(const TPolygon& points, float opacity);
    void DrawLine(TPointF p1, TPointF p2, float opacity);
    void DrawLine(TPointF p1, TPointF p2, float opacity, const TStrokeBrush* brush);
    void FillPath(const TPathData& path, float opacity);
    void FillPath(const TPathData& path, float opacity, const TBrush* brush);
    void DrawPath(const TPathData& path, float opacity);
    void DrawPath(const TPathData& path, float opacity, const TStrokeBrush* brush);
    void FillArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity);
    void DrawArc(TPointF center, TPointF radius, float startAngle, float sweepAngle, float opacity);
    // HighSpeed picks the nearest source pixel instead of interpolating.
    void DrawBitmap(const TBitmap* bitmap, const TRectF& src, const TRectF& dst, float opacity,
                    bool highSpeed = false);

    void FillText(const TRectF& rect, const UnicodeString& text, bool wordWrap, float opacity,
                  TFillTextFlags flags, TTextAlign hAlign, TTextAlign vAlign = TTextAlign::Center);
    // Shrinks or grows rect to the size the text takes when drawn in it.
    void MeasureText(TRectF& rect, const UnicodeString& text, bool wordWrap, TFillTextFlags flags,
                     TTextAlign hAlign, TTextAlign vAlign);
    float TextWidth(const UnicodeString& text);
    float TextHeight(const UnicodeString& text);

    // State save and restore: matrix, clip, fill, stroke and font.
    class TCanvasSaveState;
    TCanvasSaveState* SaveState();
    void RestoreState(TCanvasSaveState* state);
    void IntersectClipRect(const TRectF& rect);
    void ExcludeClipRect(const TRectF& rect);
    void SetMatrix(const TMatrix& matrix);
    void MultiplyMatrix(const TMatrix& matrix);
    const TMatrix& Matrix() const;
    // Whether anything drawn in the rectangle (under the matrix) can show: a
    // window's paint redraws only the part of it that changed.
    bool Redraws(const TRectF& rect) const;

    struct Impl;
    Impl& impl() { return *impl_; }

protected:
    // A canvas over a painter owned by someone else (a window being painted).
    struct FromImpl {};
    TCanvas(FromImpl, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
    TBrush fill_;
    TStrokeBrush stroke_;
    TFont font_;
};

// Keeps a canvas state for the lifetime of the scope.
class TCanvasStateScope {
public:
    explicit TCanvasStateScope(TCanvas* canvas) : canvas_(canvas), state_(canvas->SaveState()) {}
    ~TCanvasStateScope() { canvas_->RestoreState(state_); }
    TCanvasStateScope(const TCanvasStateScope&) = delete;
    TCanvasStateScope& operator=(const TCanvasStateScope&) = delete;

private:
    TCanvas* canvas_;
    TCanvas::TCanvasSaveState* state_;
};

// The font family and size used by controls that name none.
class IFMXSystemFontService {
public:
    virtual ~IFMXSystemFontService() = default;
    virtual UnicodeString GetDefaultFontFamilyName() = 0;
    virtual float GetDefaultFontSize() = 0;
};

// The platform's registry of the system font service.
namespace TPlatformServices {
IFMXSystemFontService* SystemFontService();
bool SupportsSystemFontService();
void AddSystemFontService(std::shared_ptr<IFMXSystemFontService> service);
void RemoveSystemFontService();
}  // namespace TPlatformServices
