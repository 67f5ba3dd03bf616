#pragma once
// Inline helpers for 2D line work of the views: outlines of boxes given by
// four corners and a transform, bounding boxes of point lists, grid extents
// snapped outward, texture coordinates of a pixel rectangle. The outlines
// switch blending on for their own lines and off again.

#include "app/geometry/MoGeometry.h"
#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>

// sign(value) x step x (floor(|value| / step) + 1): always strictly beyond.
inline std::int32_t MoGL_stepOutward(std::int32_t value, std::int32_t step) {
    const std::int32_t sign = value < 0 ? -1 : 1;
    return sign * step * (std::abs(value) / step + 1);
}

// Corners in row order (top-left, top-right, bottom-left, bottom-right)
// become the quad in perimeter order.
inline void MoGL_transformQuad(const float matrix[16], const float corners[4][3], MoVector2 quad[4]) {
    MoTransformMatrix m;
    m.set(matrix);
    static const int perimeter[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        MoVector3 p(corners[i][0], corners[i][1], corners[i][2]);
        m.transformPoint(p, p);
        quad[perimeter[i]] = MoVector2(p.x, p.y);
    }
}

inline void MoGL_quadTexCoords(MoVector2& uv0, MoVector2& uv1, std::int32_t texWidth, std::int32_t texHeight,
                               const MoVector2& position, const MoVector2& size) {
    uv0 = MoVector2(position.x / float(texWidth), position.y / float(texHeight));
    uv1 = MoVector2((position.x + size.x) / float(texWidth), (position.y + size.y) / float(texHeight));
}

inline void MoGL_outline(const MoVector2 quad[4], const MoRgba<float>& color, std::int32_t width) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(static_cast<float>(width));
    glColor4f(color.r, color.g, color.b, color.a);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        glVertex2f(quad[i].x, quad[i].y);
        glVertex2f(quad[(i + 1) % 4].x, quad[(i + 1) % 4].y);
    }
    glEnd();
    glDisable(GL_BLEND);
}

inline void MoGL_drawQuadOutline(const MoVector2 quad[4], const MoRgba<float>& color) { MoGL_outline(quad, color, 1); }

inline void MoGL_drawTransformedQuad(const float matrix[16], const float corners[4][3], const MoRgba<float>& color,
                                     std::int32_t width) {
    MoVector2 quad[4];
    MoGL_transformQuad(matrix, corners, quad);
    MoGL_outline(quad, color, width);
}

inline void MoGL_drawTransformedQuadCross(const float matrix[16], const float corners[4][3],
                                          const MoRgba<float>& color, std::int32_t width, bool diagonals) {
    MoVector2 quad[4];
    MoGL_transformQuad(matrix, corners, quad);
    MoGL_outline(quad, color, width);
    if (diagonals) {
        DrawLine(quad[0].x, quad[0].y, quad[2].x, quad[2].y, color, 1);
        DrawLine(quad[1].x, quad[1].y, quad[3].x, quad[3].y, color, 1);
    }
}

// The axis-aligned box of the points: corners (min, min), (max, min),
// (max, max), (min, max), centre and size, each written when given. The
// maximum starts at -1,000,000, not at the most negative float.
inline void MoGL_boundingBox(const MoVector2* points, std::int32_t count, MoVector2* corners, MoVector2* centre,
                             MoVector2* size) {
    if (count <= 0)
        return;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -1000000.0f, maxY = -1000000.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        if (points[i].x < minX) minX = points[i].x;
        if (points[i].y < minY) minY = points[i].y;
        if (points[i].x > maxX) maxX = points[i].x;
        if (points[i].y > maxY) maxY = points[i].y;
    }
    if (corners) {
        corners[0] = MoVector2(minX, minY);
        corners[1] = MoVector2(maxX, minY);
        corners[2] = MoVector2(maxX, maxY);
        corners[3] = MoVector2(minX, maxY);
    }
    if (centre)
        *centre = MoVector2((maxX - minX) * 0.5f + minX, (maxY - minY) * 0.5f + minY);
    if (size)
        *size = MoVector2(maxX - minX, maxY - minY);
}
