#pragma once
// GL feedback mode: the primitives a drawing call emits, with their colours,
// counted exactly instead of guessed from pixels.

#include <GL/glew.h>

#include <functional>
#include <vector>

struct FeedbackPrimitive {
    enum Kind { Line, Polygon, Point } kind;
    int vertices;
    float r, g, b, a;   // colour of the first vertex
    float x0, y0;       // first vertex, window coordinates
};

inline std::vector<FeedbackPrimitive> feedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> out;
    const int stride = 7;   // x, y, z, r, g, b, a
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        FeedbackPrimitive p{};
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.kind = FeedbackPrimitive::Line;
            p.vertices = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            p.kind = FeedbackPrimitive::Polygon;
            p.vertices = static_cast<int>(buffer[i++]);
        } else if (token == GL_POINT_TOKEN) {
            p.kind = FeedbackPrimitive::Point;
            p.vertices = 1;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        } else {
            break;
        }
        p.x0 = buffer[i];
        p.y0 = buffer[i + 1];
        p.r = buffer[i + 3];
        p.g = buffer[i + 4];
        p.b = buffer[i + 5];
        p.a = buffer[i + 6];
        i += p.vertices * stride;
        out.push_back(p);
    }
    return out;
}

inline int countKind(const std::vector<FeedbackPrimitive>& prims, FeedbackPrimitive::Kind kind) {
    int n = 0;
    for (const auto& p : prims)
        n += p.kind == kind;
    return n;
}
