#pragma once
// Simple shapes in fixed-function immediate mode, drawn on the thread that
// renders in the caller's projection. Each sets its colour once before its
// vertices; the GL state each one changes is named beside it.

#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Blend function (not enabled); line width.
void DrawLine(float x1, float y1, float x2, float y2, const MoRgba<float>& color, std::int32_t width);
// Blending and line smoothing on for the line, off afterwards.
void DrawSmoothLine(float x1, float y1, float x2, float y2, const MoRgba<float>& color, std::int32_t width);
// Stipple 0x1111 (one pixel on, three off), width 1.
void DrawDottedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const MoRgba<float>& color);
// Outline from (x, y) to (x + w, y - h).
void DrawRectLine(float x, float y, float w, float h, const MoRgba<float>& color, std::int32_t width);
// A plus of half-length size centred on p.
void DrawMarker(const MoVector2& p, float size, const MoRgba<float>& color, std::int32_t width);
void DrawTriangle(const MoVector2& a, const MoVector2& b, const MoVector2& c, const MoRgba<float>& color,
                  std::int32_t width);
// The closed outline through the points; nothing for width 0 or no points.
void DrawPolyline(const std::vector<MoVector2>& points, const MoRgba<float>& color, std::int32_t width);
void DrawCircle(float cx, float cy, float r, const MoRgba<float>& color, std::int32_t width);
// A filled disc with its outline.
void DrawArrowCircle(float cx, float cy, float r, const MoRgba<float>& color, std::int32_t width);
// A disc of 100 triangles filled in sectors: percentage k covers ceil(k)
// triangles in colour k; percentages below 1 are skipped. Drawing stops
// where the lists end.
void DrawPercentFillCircle(float cx, float cy, float r, const std::vector<MoRgba<float>>& colors,
                           const std::vector<float>& percentages, std::int32_t width);
// A filled wedge of 64 triangles around direction, spread radians wide.
void DrawFillFinL(std::int32_t cx, std::int32_t cy, std::int32_t r, float direction, float spread,
                  const MoRgba<float>& color, std::int32_t width);
// A quad from (x, y) to (x + w, y - h) with texture coordinates 0 to 1.
void DrawTexturedRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const MoRgba<float>& color);
// The same quads (x, y, w, h each) in one batch: the pixels of one call per
// quad, at the driver cost of one.
void DrawTexturedRects(std::initializer_list<std::array<std::int32_t, 4>> rects, const MoRgba<float>& color);
// A w x h quad centred on (x, y) minus the pivot, textured from uv0 to uv1.
void DrawSprite2(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const MoVector2& pivot,
                 const MoVector2& uv0, const MoVector2& uv1, const MoRgba<float>& color);
// A stippled square grid centred on the origin (its outer border not drawn).
void DrawDottedBox(float spacing, std::int32_t count, const MoRgba<float>& color);
