#include "app/gl/MoGLDottedLines.h"

#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many pixels from the view a float texture coordinate along a
// line is no longer exact to the pixel: such lines stay stippled.
constexpr double kFarthestPixel = 1.0e5;

struct WindowPoint {
    double x = 0, y = 0;
};

// The window position of a layout point under the current transform.
WindowPoint toWindow(const std::array<float, 16>& m, const std::array<float, 16>& p,
                     const std::array<std::int32_t, 4>& vp, double x, double y) {
    double eye[4];
    for (int r = 0; r < 4; ++r) eye[r] = m[r] * x + m[4 + r] * y + m[12 + r];
    double clip[4];
    for (int r = 0; r < 4; ++r) clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    const double w = clip[3] != 0 ? clip[3] : 1;
    return {vp[0] + (clip[0] / w + 1) * vp[2] / 2, vp[1] + (clip[1] / w + 1) * vp[3] / 2};
}

bool vertical(const std::array<std::int32_t, 4>& l) { return l[0] == l[2]; }

// State under which a textured line lights what the stippled one would:
// fixed function, no texture, nothing else testing alpha, no smoothing, no
// pixel buffers.
bool plainFixedFunction() {
    GLint program = 0, unpack = 0, texture = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return program == 0 && unpack == 0 && (texture == 0 || !glIsEnabled(GL_TEXTURE_2D)) &&
           !glIsEnabled(GL_ALPHA_TEST) && !glIsEnabled(GL_LINE_SMOOTH) &&
           !glIsEnabled(GL_TEXTURE_1D) && !glIsEnabled(GL_TEXTURE_3D) && !glIsEnabled(GL_TEXTURE_CUBE_MAP);
}

} // namespace

void MoGLDottedLines::add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          const MoRgba<float>& color) {
    lines_.push_back({x1, y1, x2, y2});
    colors_.push_back(color);
}

MoGLDottedLines::Key MoGLDottedLines::currentKey() const {
    Key key;
    glGetFloatv(GL_MODELVIEW_MATRIX, key.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection.data());
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &key.framebuffer);
    key.lines = lines_;
    return key;
}

void MoGLDottedLines::draw() {
    Key key = currentKey();
    if (hasMarks_ && key == marked_ && drawMasked())
        lastPath_ = Path::Masked;
    else if (key == previous_ && drawMarking(key))
        lastPath_ = Path::Marking;
    else {
        drawStippled();
        lastPath_ = Path::Stippled;
    }
    previous_ = std::move(key);
    lines_.clear();
    colors_.clear();
}

void MoGLDottedLines::drawStippled() const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& l = lines_[i];
        DrawDottedLine(l[0], l[1], l[2], l[3], colors_[i]);
    }
}

// The stippled lines, each also setting a stencil bit of its own among the
// lines of its direction that lie within a few pixels of it; the stencil read
// back gives each line the pixels it lit.
bool MoGLDottedLines::drawMarking(const Key& key) {
    hasMarks_ = false;
    const auto& vp = key.viewport;
    GLint stencilBits = 0, readFramebuffer = key.framebuffer, packBuffer = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // A separate read binding exists only with blits between framebuffers.
    if (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object || GLEW_EXT_framebuffer_blit)
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::int32_t width = std::max(vp[2], vp[3]);
    if (stencilBits < 8 || readFramebuffer != key.framebuffer || packBuffer != 0 || glIsEnabled(GL_SCISSOR_TEST) ||
        !plainFixedFunction() || vp[2] <= 0 || vp[3] <= 0 || width > maxSize ||
        static_cast<GLint>(lines_.size()) > maxSize || lines_.empty())
        return false;

    // Where each line falls across its direction, and its bit: four bits for
    // each direction, none shared by two lines closer than three pixels.
    const std::size_t count = lines_.size();
    std::vector<double> across(count);
    std::vector<std::uint8_t> bits(count);
    texCoords_.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        const auto& l = lines_[i];
        if (l[0] != l[2] && l[1] != l[3])
            return false;
        const WindowPoint a = toWindow(key.modelview, key.projection, vp, l[0], l[1]);
        const WindowPoint b = toWindow(key.modelview, key.projection, vp, l[2], l[3]);
        for (double v : {a.x, a.y, b.x, b.y})
            if (!std::isfinite(v) || std::fabs(v) > kFarthestPixel)
                return false;
        const bool up = vertical(l);
        // The transform must keep the line along its axis.
        if (std::fabs(up ? a.x - b.x : a.y - b.y) > 1e-3)
            return false;
        across[i] = up ? a.x - vp[0] : a.y - vp[1];
        texCoords_[i] = up ? std::array<double, 2>{(a.y - vp[1]) / width, (b.y - vp[1]) / width}
                           : std::array<double, 2>{(a.x - vp[0]) / width, (b.x - vp[0]) / width};
        std::uint8_t taken = 0;
        for (std::size_t j = 0; j < i; ++j)
            if (vertical(lines_[j]) == up && std::fabs(across[j] - across[i]) < 3)
                taken |= bits[j];
        const std::uint8_t first = up ? 0x01 : 0x10;
        for (std::uint8_t bit = first; bit < (first << 4); bit <<= 1)
            if (!(taken & bit)) {
                bits[i] = bit;
                break;
            }
        if (!bits[i])
            return false;
    }

    glPushAttrib(GL_STENCIL_BUFFER_BIT | GL_ENABLE_BIT);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (std::size_t i = 0; i < count; ++i) {
        glStencilFunc(GL_ALWAYS, 0xFF, bits[i]);
        glStencilMask(bits[i]);
        const auto& l = lines_[i];
        DrawDottedLine(l[0], l[1], l[2], l[3], colors_[i]);
    }
    glPopAttrib();

    std::vector<std::uint8_t> stencil(static_cast<std::size_t>(vp[2]) * vp[3]);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);

    maskWidth_ = width;
    mask_.assign(static_cast<std::size_t>(width) * count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* row = &mask_[i * width];
        const bool up = vertical(lines_[i]);
        const int lines = up ? vp[2] : vp[3], along = up ? vp[3] : vp[2];
        const int nearest = static_cast<int>(std::floor(across[i]));
        for (int c = std::max(nearest - 1, 0); c <= std::min(nearest + 1, lines - 1); ++c)
            for (int p = 0; p < along; ++p) {
                const std::size_t at = up ? static_cast<std::size_t>(p) * vp[2] + c
                                          : static_cast<std::size_t>(c) * vp[2] + p;
                if (stencil[at] & bits[i])
                    row[p] = 0xFF;
            }
    }
    marked_ = key;
    hasMarks_ = true;
    return true;
}

// Each line once, textured with its row of the mask: a pixel it lights
// reads its own byte and is dropped by the alpha test where no dot was.
bool MoGLDottedLines::drawMasked() const {
    if (!plainFixedFunction())
        return false;
    GLint boundTexture = 0, envMode = GL_MODULATE, unpackAlignment = 4, alphaFunc = GL_ALWAYS;
    GLfloat alphaRef = 0, texCoord[4] = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    const bool textured = glIsEnabled(GL_TEXTURE_2D);

    // Made and dropped within the frame: no texture outlives the context.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto count = static_cast<GLsizei>(texCoords_.size());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, maskWidth_, count, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask_.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (GLsizei i = 0; i < count; ++i) {
        const auto& l = lines_[i];
        const MoRgba<float>& c = colors_[i];
        const double t = (i + 0.5) / count;
        glColor4f(c.r, c.g, c.b, c.a);
        glTexCoord2d(texCoords_[i][0], t);
        glVertex2f(float(l[0]), float(l[1]));
        glTexCoord2d(texCoords_[i][1], t);
        glVertex2f(float(l[2]), float(l[3]));
    }
    glEnd();
    glAlphaFunc(static_cast<GLenum>(alphaFunc), alphaRef);
    glDisable(GL_ALPHA_TEST);
    if (!textured)
        glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glDeleteTextures(1, &texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glTexCoord4fv(texCoord);
    return true;
}
