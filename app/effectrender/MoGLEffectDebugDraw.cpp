/*
 * Forwards the debug marks to the GL drawing helpers. The one shared object has no fields, so
 * nothing carries over between marks except GL state. Only marker sets blending and unbinds the
 * texture; line and fillFin go straight to their helpers.
 */
#include "app/effectrender/MoGLEffectDebugDraw.h"

#include "app/effects/MoEffectDebugDraw.h"
#include "app/gl/MoGLDraw.h"

#include <GL/glew.h>

namespace {

// The particle elements' debug lines, drawn with the GL line helpers.
class GLEffectDebugDraw final : public MoEffectDebugDraw {
public:
    void marker(float x, float y, float size, const MoRgba<float>& color, std::int32_t width) override {
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawMarker(MoVector2(x, y), size, color, width);
    }
    void line(float x1, float y1, float x2, float y2, const MoRgba<float>& color, std::int32_t width) override {
        DrawLine(x1, y1, x2, y2, color, width);
    }
    void fillFin(std::int32_t cx, std::int32_t cy, std::int32_t r, float direction, float spread,
                 const MoRgba<float>& color, std::int32_t width) override {
        DrawFillFinL(cx, cy, r, direction, spread, color, width);
    }
};

} // namespace

MoEffectDebugDraw& MoGLEffectDebugDraw() {
    // Built on the first call and kept until exit, so an installed pointer to it stays valid.
    static GLEffectDebugDraw draw;
    return draw;
}
