// The draw passes of the decoder: masks into the stencil, then every
// visible part in drawing order.

#include "app/effects/IMoEffectRenderer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/model/MoProjectSettings.h"
#include "app/playback/MoAnimeDecoder.h"

#include <GL/glew.h>

namespace {

bool drawable(const MoPartState* state) { return state->part->show && !state->hide; }

} // namespace

bool MoAnimeDecoder::rootAlpha(float* out) {
    *out = 1.0f;
    const MoProjectSettings* settings = MoPlaybackProjectSettings();
    if (!settings || !settings->rootPartFunctionAsVer4) return true;
    const MoPartState* root = getRootPart();
    if (!root) return true;
    if (root->hide) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        return false;
    }
    *out = root->alpha;
    return true;
}

void MoAnimeDecoder::draw(float alpha, bool destinationAlpha, bool withMasks) {
    drawnCount = 0;
    glEnable(GL_BLEND);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_DEPTH_TEST);
    if (!anime_ || anime_->settings.sortMode == MoSortMode::prio) glEnable(GL_ALPHA_TEST);
    else glDisable(GL_ALPHA_TEST);
    if (masksOn) glDisable(GL_STENCIL_TEST);
    float root;
    if (!rootAlpha(&root)) return;
    if (masksOn && withMasks) applyMask(alpha, destinationAlpha);
    const float a = root * alpha;
    // A software driver keeps every draw of a frame until it is flushed: a
    // flush every 64 parts bounds what it holds (tens of megabytes at a
    // thousand parts) and lets it rasterise while the rest is drawn. The
    // picture is the same.
    int sinceFlush = 0;
    for (MoPartState* state : drawList) {
        if (!drawable(state)) continue;
        if (++sinceFlush == 64) {
            glFlush();
            sinceFlush = 0;
        }
        switch (state->part->type) {
        case MoPartType::mask:
            if (masksOn) state->draw(a, destinationAlpha, false);
            break;
        case MoPartType::normal:
        case MoPartType::mesh:
            state->draw(a, destinationAlpha, false);
            if (!state->noCellKey) ++drawnCount;
            break;
        case MoPartType::instance:
            state->draw(a, destinationAlpha, false);
            if (state->childDecoder) drawnCount += state->childDecoder->drawnCount;
            break;
        case MoPartType::effect:
            state->draw(a, destinationAlpha, false);
            if (state->effectRenderer) drawnCount += state->effectRenderer->getLayoutDrawParticleNum();
            break;
        default: break;
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void MoAnimeDecoder::applyMask(float alpha, bool destinationAlpha) {
    float root;
    if (!rootAlpha(&root)) return;
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
        MoPartState* state = *it;
        if (!drawable(state)) continue;
        if (state->part->type == MoPartType::mask && masksOn) state->draw(root, destinationAlpha, true);
        else if (state->part->type == MoPartType::instance && state->childDecoder)
            state->childDecoder->applyMask(alpha, destinationAlpha);
    }
}
