#include "app/gl/MoGLDottedLines.h"

#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many pixels from the view a float texture coordinate along a
// line is no longer exact to the pixel: such lines stay stippled.
constexpr double kFarthestPixel = 1.0e5;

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
           !glIsEnabled(GL_ALPHA_TEST) && !glIsEnabled(GL_LINE_SMOOTH) && !glIsEnabled(GL_TEXTURE_1D) &&
           !glIsEnabled(GL_TEXTURE_3D) && !glIsEnabled(GL_TEXTURE_CUBE_MAP);
}

} // namespace

void MoGLDottedLines::add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          const MoRgba<float>& color) {
    lines_.push_back({x1, y1, x2, y2});
    colors_.push_back(color);
}

void MoGLDottedLines::draw() {
    View view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection.data());
    glGetIntegerv(GL_VIEWPORT, view.viewport.data());
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &view.framebuffer);
    if (!(view == view_)) {
        marks_.clear();
        seen_.clear();
        view_ = view;
    }

    const std::size_t count = lines_.size();
    std::vector<How> how(count, How::Stippled);
    if (plainFixedFunction()) {
        bool toMark = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (marks_.count(lines_[i]))
                how[i] = How::Masked;
            else if (seen_.count(lines_[i]))
                toMark = true;
        }
        if (toMark && canMark())
            for (std::size_t i = 0; i < count; ++i)
                if (how[i] == How::Stippled && seen_.count(lines_[i]))
                    how[i] = How::Marking;
    }
    std::vector<std::uint8_t> bits(count, 0);
    std::vector<double> across(count, 0);
    std::vector<std::array<double, 2>> ends(count);
    markBits(how, bits, across, ends);
    const bool marking = std::any_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b != 0; });

    if (marking) {
        glPushAttrib(GL_STENCIL_BUFFER_BIT | GL_ENABLE_BIT);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    counts_ = {};
    for (std::size_t i = 0; i < count;) {
        if (how[i] == How::Masked) {
            std::size_t end = i;
            while (end < count && how[end] == How::Masked) ++end;
            drawMasked(i, end);
            counts_.masked += static_cast<int>(end - i);
            i = end;
            continue;
        }
        const auto& l = lines_[i];
        if (bits[i]) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 0xFF, bits[i]);
            glStencilMask(bits[i]);
            DrawDottedLine(l[0], l[1], l[2], l[3], colors_[i]);
            glDisable(GL_STENCIL_TEST);
            ++counts_.marking;
        } else {
            DrawDottedLine(l[0], l[1], l[2], l[3], colors_[i]);
            ++counts_.stippled;
        }
        ++i;
    }
    if (marking) {
        glPopAttrib();
        readMarks(bits, across, ends);
    }

    // Marks of lines no longer drawn go: a line that moves leaves none behind.
    seen_ = std::set<Line>(lines_.begin(), lines_.end());
    for (auto it = marks_.begin(); it != marks_.end();)
        it = seen_.count(it->first) ? std::next(it) : marks_.erase(it);
    lines_.clear();
    colors_.clear();
}

// A stencil buffer to mark in, and nothing that would make its read-back
// differ from what the stipple drew.
bool MoGLDottedLines::canMark() const {
    const auto& vp = view_.viewport;
    GLint stencilBits = 0, readFramebuffer = view_.framebuffer, packBuffer = 0, maxSize = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // A separate read binding exists only with blits between framebuffers.
    if (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object || GLEW_EXT_framebuffer_blit)
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return stencilBits >= 8 && readFramebuffer == view_.framebuffer && packBuffer == 0 &&
           !glIsEnabled(GL_SCISSOR_TEST) && !glIsEnabled(GL_STENCIL_TEST) && vp[2] > 0 && vp[3] > 0 &&
           std::max(vp[2], vp[3]) <= maxSize && static_cast<GLint>(lines_.size()) <= maxSize;
}

// A stencil bit for each line to be marked: four for each direction, none
// shared by two lines closer than three pixels. A line that gets none, that
// the transform turns off its axis or that reaches too far stays stippled.
void MoGLDottedLines::markBits(std::vector<How>& how, std::vector<std::uint8_t>& bits, std::vector<double>& across,
                               std::vector<std::array<double, 2>>& ends) const {
    const auto& m = view_.modelview;
    const auto& p = view_.projection;
    const auto& vp = view_.viewport;
    // The window position of a layout point.
    const auto toWindow = [&](double x, double y) {
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r) eye[r] = m[r] * x + m[4 + r] * y + m[12 + r];
        for (int r = 0; r < 4; ++r)
            clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
        const double w = clip[3] != 0 ? clip[3] : 1;
        return std::array<double, 2>{vp[0] + (clip[0] / w + 1) * vp[2] / 2, vp[1] + (clip[1] / w + 1) * vp[3] / 2};
    };
    for (std::size_t i = 0; i < how.size(); ++i) {
        if (how[i] != How::Marking)
            continue;
        how[i] = How::Stippled;
        const auto& l = lines_[i];
        if (l[0] != l[2] && l[1] != l[3])
            continue;
        const auto a = toWindow(l[0], l[1]), b = toWindow(l[2], l[3]);
        if (!std::all_of(a.begin(), a.end(), [](double v) { return std::fabs(v) <= kFarthestPixel; }) ||
            !std::all_of(b.begin(), b.end(), [](double v) { return std::fabs(v) <= kFarthestPixel; }))
            continue;
        const bool up = vertical(l);
        if (std::fabs(up ? a[0] - b[0] : a[1] - b[1]) > 1e-3)
            continue;
        across[i] = up ? a[0] - vp[0] : a[1] - vp[1];
        ends[i] = up ? std::array<double, 2>{a[1] - vp[1], b[1] - vp[1]}
                     : std::array<double, 2>{a[0] - vp[0], b[0] - vp[0]};
        std::uint8_t taken = 0;
        for (std::size_t j = 0; j < i; ++j)
            if (bits[j] && vertical(lines_[j]) == up && std::fabs(across[j] - across[i]) < 3)
                taken |= bits[j];
        const std::uint8_t first = up ? 0x01 : 0x10;
        for (std::uint8_t bit = first; bit < (first << 4); bit <<= 1)
            if (!(taken & bit)) {
                bits[i] = bit;
                how[i] = How::Marking;
                break;
            }
    }
}

// Each marked line's dots from the stencil read back: the pixels with its
// bit in the column (row) it lies in or next to it. Its texture coordinates
// at its ends are its window coordinates along it over the mask's width,
// so that a pixel centre falls in the middle of its own byte.
void MoGLDottedLines::readMarks(const std::vector<std::uint8_t>& bits, const std::vector<double>& across,
                                const std::vector<std::array<double, 2>>& ends) {
    const auto& vp = view_.viewport;
    std::vector<std::uint8_t> stencil(static_cast<std::size_t>(vp[2]) * vp[3]);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp[0], vp[1], vp[2], vp[3], GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);

    const int width = std::max(vp[2], vp[3]);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!bits[i])
            continue;
        const auto& l = lines_[i];
        const bool up = vertical(l);
        const int lines = up ? vp[2] : vp[3], length = up ? vp[3] : vp[2];
        Mark mark;
        mark.dots.assign(static_cast<std::size_t>(width), 0);
        const int nearest = static_cast<int>(std::floor(across[i]));
        for (int c = std::max(nearest - 1, 0); c <= std::min(nearest + 1, lines - 1); ++c)
            for (int k = 0; k < length; ++k) {
                const std::size_t at =
                    up ? static_cast<std::size_t>(k) * vp[2] + c : static_cast<std::size_t>(c) * vp[2] + k;
                if (stencil[at] & bits[i])
                    mark.dots[k] = 0xFF;
            }
        mark.texCoords = {ends[i][0] / width, ends[i][1] / width};
        marks_[l] = std::move(mark);
    }
}

// Lines from..to once each, textured with their marks: a pixel a line lights
// reads its own byte and is dropped by the alpha test where no dot was.
void MoGLDottedLines::drawMasked(std::size_t from, std::size_t to) const {
    GLint boundTexture = 0, envMode = GL_MODULATE, unpackAlignment = 4, alphaFunc = GL_ALWAYS;
    GLfloat alphaRef = 0, texCoord[4] = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    const bool textured = glIsEnabled(GL_TEXTURE_2D);

    const auto count = static_cast<GLsizei>(to - from);
    const GLsizei width = std::max(view_.viewport[2], view_.viewport[3]);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * count);
    for (GLsizei i = 0; i < count; ++i) {
        const std::vector<std::uint8_t>& dots = marks_.at(lines_[from + i]).dots;
        std::copy(dots.begin(), dots.end(), rows.begin() + static_cast<std::ptrdiff_t>(i) * width);
    }
    // Made and dropped within the frame: no texture outlives the context.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, count, 0, GL_ALPHA, GL_UNSIGNED_BYTE, rows.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glLineWidth(1);
    glBegin(GL_LINES);
    for (GLsizei i = 0; i < count; ++i) {
        const auto& l = lines_[from + i];
        const Mark& mark = marks_.at(l);
        const MoRgba<float>& c = colors_[from + i];
        const double t = (i + 0.5) / count;
        glColor4f(c.r, c.g, c.b, c.a);
        glTexCoord2d(mark.texCoords[0], t);
        glVertex2f(float(l[0]), float(l[1]));
        glTexCoord2d(mark.texCoords[1], t);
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
}
