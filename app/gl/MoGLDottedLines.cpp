#include "app/gl/MoGLDottedLines.h"

#include <GL/glew.h>

#include <cmath>

namespace {

// The dot pattern along a line: one pixel lit, three left.
constexpr int kPeriod = 4;

// A point of the layout in window pixels under the current transform.
struct Projection {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];

    Projection() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    std::array<double, 2> window(double x, double y) const {
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r) eye[r] = modelview[r] * x + modelview[4 + r] * y + modelview[12 + r];
        for (int r = 0; r < 4; ++r)
            clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                      projection[12 + r] * eye[3];
        const double w = clip[3] != 0 ? clip[3] : 1;
        return {(clip[0] / w + 1) * viewport[2] / 2, (clip[1] / w + 1) * viewport[3] / 2};
    }
};

} // namespace

void MoGLDottedLines::add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          const MoRgba<float>& color) {
    lines_.push_back({x1, y1, x2, y2});
    colors_.push_back(color);
}

void MoGLDottedLines::draw() {
    if (lines_.empty()) return;
    const Projection projection;
    GLint program = 0, boundTexture = 0, envMode = GL_MODULATE, unpackAlignment = 4;
    GLfloat texCoord[4] = {};
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
    if (program) glUseProgram(0);

    // Made and dropped within the draw: no texture outlives it.
    const GLubyte dots[kPeriod] = {0xFF, 0, 0, 0};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kPeriod, 1, 0, GL_ALPHA, GL_UNSIGNED_BYTE, dots);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (GLenum other : {GL_TEXTURE_1D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP}) glDisable(other);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    // A pixel that samples a clear texel is no dot.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glLineWidth(1);

    glBegin(GL_LINES);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& l = lines_[i];
        const MoRgba<float>& c = colors_[i];
        // A texel a window pixel along the line's main axis, the pattern
        // starting at the first pixel centre the line reaches, as the
        // stipple's starts at its first pixel: every pixel centre samples the
        // middle of a texel.
        const auto a = projection.window(l[0], l[1]), b = projection.window(l[2], l[3]);
        const int axis = std::fabs(b[0] - a[0]) >= std::fabs(b[1] - a[1]) ? 0 : 1;
        const double direction = b[axis] >= a[axis] ? 1 : -1;
        const double first = direction > 0 ? std::ceil(a[axis] - 0.5) + 0.5 : std::floor(a[axis] - 0.5) + 0.5;
        const auto s = [&](double at) { return (direction * (at - first) + 0.5) / kPeriod; };
        glColor4f(c.r, c.g, c.b, c.a);
        glTexCoord2d(s(a[axis]), 0.5);
        glVertex2f(float(l[0]), float(l[1]));
        glTexCoord2d(s(b[axis]), 0.5);
        glVertex2f(float(l[2]), float(l[3]));
    }
    glEnd();

    glDeleteTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glTexCoord4fv(texCoord);
    if (program) glUseProgram(static_cast<GLuint>(program));
    glPopAttrib();
    lines_.clear();
    colors_.clear();
}
