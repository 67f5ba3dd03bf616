/*
 * Plain value types that are copied freely: constructors store what they are given, without
 * ordering or clamping edges. Rectangle tests share one convention, that the left and top edges
 * belong to the area and the right and bottom ones do not, so emptiness, hit tests and
 * intersection agree on shared borders. Offset and Inflate change the object and return it for
 * chaining, while Normalize, Intersect and Union leave their operands alone and return new values.
 * Colours are packed into one integer and taken apart again by shifts, independent of the
 * machine's byte order.
 */
#pragma once
// Geometry and colour values of the user interface: float points, sizes and
// rectangles (right and bottom exclusive) and 32-bit ARGB colours.

#include <algorithm>
#include <cmath>
#include <cstdint>

// 0xAARRGGBB, straight alpha.
using TAlphaColor = std::uint32_t;

namespace TAlphaColors {
inline constexpr TAlphaColor Null = 0x00000000;
// Same value as Black: only the alpha byte is set, so it also serves as a mask or to make a 24-bit
// colour opaque.
inline constexpr TAlphaColor Alpha = 0xFF000000;
inline constexpr TAlphaColor Black = 0xFF000000;
inline constexpr TAlphaColor White = 0xFFFFFFFF;
inline constexpr TAlphaColor Red = 0xFFFF0000;
inline constexpr TAlphaColor Lime = 0xFF00FF00;
// Half-strength green, as in the web colour names; full green is Lime.
inline constexpr TAlphaColor Green = 0xFF008000;
inline constexpr TAlphaColor Blue = 0xFF0000FF;
inline constexpr TAlphaColor Yellow = 0xFFFFFF00;
inline constexpr TAlphaColor Gray = 0xFF808080;
inline constexpr TAlphaColor Darkgray = 0xFFA9A9A9;
inline constexpr TAlphaColor Lightgray = 0xFFD3D3D3;
inline constexpr TAlphaColor Orange = 0xFFFFA500;
inline constexpr TAlphaColor Cyan = 0xFF00FFFF;
inline constexpr TAlphaColor Magenta = 0xFFFF00FF;
}  // namespace TAlphaColors

// Byte access to a TAlphaColor, as the class library's colour record.
struct TAlphaColorRec {
    TAlphaColor Color = 0;
    TAlphaColorRec() = default;
    // Not explicit, so a plain TAlphaColor converts by itself where a record is expected.
    TAlphaColorRec(TAlphaColor c) : Color(c) {}
    // The value is unsigned, so the shift brings in zeros: 0x80FF4020 gives A 0x80, R 0xFF, G 0x40
    // and B 0x20.
    std::uint8_t A() const { return Color >> 24; }
    std::uint8_t R() const { return (Color >> 16) & 0xFF; }
    std::uint8_t G() const { return (Color >> 8) & 0xFF; }
    std::uint8_t B() const { return Color & 0xFF; }
    // Channels are cut to their low byte, not clamped: 256 becomes 0 and -1 becomes 255, so
    // callers limit computed values first. Make(255, 128, 0) gives 0xFFFF8000.
    static constexpr TAlphaColor Make(int r, int g, int b, int a = 255) {
        return (TAlphaColor(a & 0xFF) << 24) | (TAlphaColor(r & 0xFF) << 16) | (TAlphaColor(g & 0xFF) << 8) |
               TAlphaColor(b & 0xFF);
    }
};

struct TPointF {
    float X = 0, Y = 0;
    constexpr TPointF() = default;
    constexpr TPointF(float x, float y) : X(x), Y(y) {}
    friend constexpr TPointF operator+(TPointF a, TPointF b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr TPointF operator-(TPointF a, TPointF b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr TPointF operator*(TPointF a, float s) { return {a.X * s, a.Y * s}; }
    // Exact comparison without tolerance; a NaN coordinate makes a point unequal even to itself.
    friend constexpr bool operator==(TPointF a, TPointF b) { return a.X == b.X && a.Y == b.Y; }
    float Length() const { return std::sqrt(X * X + Y * Y); }
    TPointF& Offset(float dx, float dy) { X += dx; Y += dy; return *this; }
};

struct TPoint {
    int X = 0, Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int x, int y) : X(x), Y(y) {}
    friend constexpr bool operator==(TPoint a, TPoint b) { return a.X == b.X && a.Y == b.Y; }
};

struct TSizeF {
    float cx = 0, cy = 0;
    constexpr TSizeF() = default;
    constexpr TSizeF(float w, float h) : cx(w), cy(h) {}
    float Width() const { return cx; }
    float Height() const { return cy; }
    friend constexpr bool operator==(TSizeF a, TSizeF b) { return a.cx == b.cx && a.cy == b.cy; }
};

struct TRectF {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr TRectF() = default;
    constexpr TRectF(float l, float t, float r, float b) : Left(l), Top(t), Right(r), Bottom(b) {}
    // The size is added to the corner: (10, 20) with 30 by 40 ends at right 40, bottom 60.
    constexpr TRectF(TPointF topLeft, float w, float h)
        : Left(topLeft.X), Top(topLeft.Y), Right(topLeft.X + w), Bottom(topLeft.Y + h) {}
    // Takes a as top left and b as bottom right; corners given the other way round yield negative
    // sizes until Normalize swaps them.
    constexpr TRectF(TPointF a, TPointF b) : Left(a.X), Top(a.Y), Right(b.X), Bottom(b.Y) {}

    constexpr float Width() const { return Right - Left; }
    constexpr float Height() const { return Bottom - Top; }
    void SetWidth(float w) { Right = Left + w; }
    void SetHeight(float h) { Bottom = Top + h; }
    constexpr TPointF TopLeft() const { return {Left, Top}; }
    constexpr TPointF BottomRight() const { return {Right, Bottom}; }
    constexpr TPointF CenterPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
    constexpr TSizeF Size() const { return {Width(), Height()}; }
    // Written as negated comparisons so that a NaN edge counts as empty, as do zero and negative
    // sizes.
    bool IsEmpty() const { return !(Right > Left) || !(Bottom > Top); }
    bool Contains(TPointF p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    // Strict comparisons: rectangles that merely touch, such as 0 to 10 and 10 to 20, do not
    // intersect.
    bool IntersectsWith(const TRectF& r) const {
        return Left < r.Right && r.Left < Right && Top < r.Bottom && r.Top < Bottom;
    }
    TRectF& Offset(float dx, float dy) { Left += dx; Right += dx; Top += dy; Bottom += dy; return *this; }
    // Each side moves, so the width changes by twice dx. A negative dx shrinks: -6 on a width of
    // 10 leaves -2, which IsEmpty reports.
    TRectF& Inflate(float dx, float dy) { Left -= dx; Right += dx; Top -= dy; Bottom += dy; return *this; }
    TRectF Normalize() const {
        return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
    }
    static TRectF Intersect(const TRectF& a, const TRectF& b) {
        TRectF r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom));
        // Disjoint inputs give crossed edges (0 to 10 with 20 to 30 gives left 20, right 10); they
        // are replaced by the zero rectangle, so empty results compare equal.
        return r.IsEmpty() ? TRectF() : r;
    }
    // Bounding box of both, with empty operands counted too: joining (10, 10, 20, 20) with a
    // default rectangle gives (0, 0, 20, 20).
    static TRectF Union(const TRectF& a, const TRectF& b) {
        return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom)};
    }
    friend constexpr bool operator==(const TRectF& a, const TRectF& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    friend constexpr bool operator==(const TRect& a, const TRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
};

inline constexpr TRectF RectF(float l, float t, float r, float b) { return {l, t, r, b}; }
inline constexpr TPointF PointF(float x, float y) { return {x, y}; }
