/*
 * Turns a cell into a textured quad with fixed-function GL. A caller resets the sprite state,
 * binds the cell's texture with its blend factors, then draws the quad. The draw step sets neither
 * texture nor blending, so it uses whatever the bind step left current. Binding leaves the blend
 * equation alone, so its factors rely on the additive equation set by the reset.
 */
#include "app/effectrender/MoEffectSprite.h"

#include "app/gl/MoGLDraw.h"
#include "app/model/MoProjectSettings.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/gl/MoGLTexture.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"

#include <GL/glew.h>

std::int32_t MoEffectCellTexture(const MoCell* cell) {
    if (!cell || !cell->cellMap) return -1;
    const MoCellMapTexture* image = cell->cellMap->texture;
    if (!image || image->loadFailed || !image->texture) return -1;
    return image->texture->getTexId();
}

bool MoEffectProjectBlendsPMA(const MoDocumentOwner* project) {
    return project && project->projectSettings().blendImageAsPMA;
}

void MoEffectResetSpriteState() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    if (glBlendEquation) glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_TEXTURE_2D);
}

namespace {

// Without the separate entry point the colour factors apply to alpha too, and both alpha factors
// are dropped.
void blendSeparate(GLenum srcColor, GLenum dstColor, GLenum srcAlpha, GLenum dstAlpha) {
    if (glBlendFuncSeparate)
        glBlendFuncSeparate(srcColor, dstColor, srcAlpha, dstAlpha);
    else
        glBlendFunc(srcColor, dstColor);
}

}   // namespace

bool MoEffectBindCellTexture(const MoCell* cell, MoRenderBlendType blend, bool pma, bool separateAlphaBlend,
                             float colorAlpha) {
    const std::int32_t texture = MoEffectCellTexture(cell);
    if (texture < 0) return false;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    switch (blend) {
    case MoRenderBlendType::mix:
        // The order of the tests matters. With pma and separateAlphaBlend both set, colorAlpha 1
        // takes the first row and 0.5 takes the second; the third is reached only with
        // separateAlphaBlend off.
        if (pma && colorAlpha >= 1.0f)
            blendSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        else if (separateAlphaBlend)
            blendSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else if (pma)
            blendSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case MoRenderBlendType::add:
        if (separateAlphaBlend)
            blendSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    return true;
}

// The cell must not be null. Its pivot is a fraction of its size: 0.25 on a 64-wide cell becomes
// 16.
void MoEffectDrawCell(const MoCell* cell, const MoRgba<float>& color) {
    const std::int32_t w = cell->size.x, h = cell->size.y;
    const MoVector2 pivot(cell->pivot.x * static_cast<float>(w), cell->pivot.y * static_cast<float>(h));
    DrawSprite2(0, 0, w, h, pivot, cell->uv[0], cell->uv[3], color);
}
