/*
 * Steps and draws an effect whose state builds up over time, with atoms taken from fixed pools.
 * reload creates the emitters below the root; update initializes and counts the atoms, steps them,
 * lets them create more and removes the finished ones from updateList. draw walks the batches, one
 * per emitter, by priority. The lists point into the pools, and slots return only when
 * clearUpdateList resets the counters, so the pool sizes limit creations per run rather than live
 * atoms.
 */
#include "app/effectrender/MoEffectRenderer.h"

#include "app/effectrender/MoEffectSprite.h"
#include "app/effects/MoEffectModel.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"

#include <GL/glew.h>

#include <algorithm>

bool compare_priority(const MoEffectDrawBatch* a, const MoEffectDrawBatch* b) {
    return a->priority < b->priority;
}

// Also clears alive, which draw relies on: the atom leaves updateList but stays in its batch. An
// atom not yet initialized is kept.
bool isAtomFinished(MoEffectRenderAtom* atom) {
    if (!atom->initialized) return false;
    if (!atom->alive) return true;
    if (atom->lifeLeft <= 0.0f) {
        atom->alive = false;
        return true;
    }
    return false;
}

MoEffectRenderer::MoEffectRenderer()
    : emitterPool(std::make_unique<MoEffectRenderEmitter[]>(kMaxEmitters + kSpareSlots)),
      particlePool(std::make_unique<MoEffectRenderParticle[]>(kMaxParticles + kSpareSlots)),
      drawBatchPool(std::make_unique<MoEffectDrawBatch[]>(kMaxEmitters + kSpareSlots)) {
    // Room for full pools, so CreateAtom can append during update without moving the list.
    updateList.reserve(kMaxEmitters + kMaxParticles);
}

MoEffectRenderer::~MoEffectRenderer() {
    clearUpdateList();
}

void MoEffectRenderer::setEffectData(MoEffectModel* model) {
    stop();
    // The atoms point to nodes of the old model, so they go before it is replaced; new ones come
    // with reload.
    clearUpdateList();
    effectData = model;
}

int MoEffectRenderer::getCurrentFPS() {
    return effectData && effectData->fps != 0 ? effectData->fps : 30;
}

void MoEffectRenderer::clearUpdateList() {
    emitterCount = particleCount = drawBatchCount = 0;
    updateList.clear();
    for (MoEffectDrawBatch* batch : drawBatchList) batch->atoms.clear();
    drawBatchList.clear();
}

MoEffectRenderAtom* MoEffectRenderer::CreateAtom(std::uint32_t atomSeed, MoEffectRenderAtom* parent,
                                                MoEffectNode* node) {
    if (!node) return nullptr;
    const UnicodeString kind = node->GetType();
    if (kind == u"Particle") {
        // A particle directly under the root has no emitter and is refused.
        auto* emitter = dynamic_cast<MoEffectRenderEmitter*>(parent);
        if (particleCount >= kMaxParticles || !emitter) return nullptr;
        MoEffectRenderParticle* particle = &particlePool[particleCount++];
        *particle = MoEffectRenderParticle();
        particle->endColor = MoRgba<unsigned char>(0, 0, 0, 0);
        particle->node = node;
        particle->parent = parent;
        updateList.push_back(particle);
        if (emitter->drawBatch) emitter->drawBatch->atoms.push_back(particle);
        return particle;
    }
    if (kind == u"Emitter") {
        if (emitterCount >= kMaxEmitters || drawBatchCount >= kMaxEmitters) return nullptr;
        MoEffectRenderEmitter* emitter = &emitterPool[emitterCount++];
        MoEffectDrawBatch* batch = &drawBatchPool[drawBatchCount++];
        *emitter = MoEffectRenderEmitter();
        batch->priority = 0;
        batch->cell = nullptr;
        batch->blendType = MoRenderBlendType::mix;
        batch->atoms.clear();
        emitter->node = node;
        emitter->parent = parent;
        emitter->drawBatch = batch;
        emitter->setSeed(atomSeed);
        // The argument follows creation order: the first emitter gets 1, the ninth 0, the tenth 1
        // again.
        emitter->TrushRandom(emitterCount % 9);
        if (MoEffectBehavior* behavior = node->getBehavior()) behavior->initalize(emitter);
        updateList.push_back(emitter);
        drawBatchList.push_back(batch);
        return emitter;
    }
    return nullptr;
}

bool MoEffectRenderer::getParentMatrix(MoTransformMatrix& matrix) const {
    if (!parentState) return false;
    matrix = parentState->worldMatrix;
    return true;
}

void MoEffectRenderer::drawCell(const MoCell* cell, const MoTransformMatrix& matrix, const MoRgba<float>& color) {
    glPushMatrix();
    glLoadMatrixf(matrix.m);
    MoEffectDrawCell(cell, color);
    glPopMatrix();
}

void MoEffectRenderer::reload() {
    MoGLContextLock lock;
    clearUpdateList();
    if (!root) root = std::make_unique<MoEffectRenderAtom>();
    if (!effectData) return;
    // A locked seed wins over the runtime one. Only the top emitters are created below; deeper
    // ones appear when particles run genarate.
    const std::uint32_t atomSeed =
        effectData->isLockRandSeed ? static_cast<std::uint32_t>(effectData->lockRandSeed) : seed;
    if (MoEffectNode* top = effectData->getRoot())
        for (MoTreeNode* child = top->firstChild; child; child = child->next)
            CreateAtom(atomSeed, root.get(), static_cast<MoEffectNode*>(child));
}

void MoEffectRenderer::update(float delta) {
    if (paused || !playing || !root) return;
    // Atoms born during this update read it through getFrameDelta for their first step.
    frameDelta = delta;
    if (parentState) {
        // Particles apply the part's matrix themselves when they draw, so the root stays neutral
        // and passes on only the alpha.
        root->position = MoVector3(0.0f, 0.0f, 0.0f);
        root->rotation = 0.0f;
        root->scale = MoVector2(1.0f, 1.0f);
        root->alpha = parentState->alpha;
    }
    // All atoms are counted before any is stepped, since genarate compares the emitter's particle
    // count with its maximum.
    std::size_t n = updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
        updateList[i]->Initialize();
        updateList[i]->count();
    }
    n = updateList.size();
    int visited = 0;
    for (std::size_t i = 0; i < n; ++i) {
        MoEffectRenderAtom* atom = updateList[i];
        if (!atom->alive) continue;
        // Read before update, so an atom whose life ends in this step may still emit. n does not
        // grow with newborns, which genarate has already stepped.
        const bool mayCreate = (!atom->parent || atom->parent->lifeLeft > 0.0f) && atom->lifeLeft > 0.0f;
        atom->update(delta);
        if (mayCreate) atom->genarate(this);
        ++visited;
    }
    updateList.erase(std::remove_if(updateList.begin(), updateList.end(), isAtomFinished), updateList.end());
    // The list sort is stable: equal priorities keep their order.
    drawBatchList.sort([](const MoEffectDrawBatch* a, const MoEffectDrawBatch* b) { return compare_priority(a, b); });
    // Restarts one update after the last atom is gone, when nothing was visited.
    if (loop && visited == 0) reload();
}

void MoEffectRenderer::draw() {
    glDisableClientState(GL_VERTEX_ARRAY);
    for (MoEffectDrawBatch* batch : drawBatchList) {
        MoEffectResetSpriteState();
        if (batch->cell)
            MoEffectBindCellTexture(batch->cell, batch->blendType, MoEffectProjectBlendsPMA(MoCurrentProject()), separateAlphaBlend,
                                    1.0f);
        for (MoEffectRenderAtom* atom : batch->atoms)
            if (atom->alive && atom->lifeLeft > 0.0f) atom->draw(this);
    }
}

void MoEffectRenderer::debugDraw() {
    for (MoEffectRenderAtom* atom : updateList) atom->debugdraw();
}

// The state at a frame depends on all steps before it, so this replays from the start in half
// steps: frame 10 takes 20 updates of 0.5. While paused or stopped, update returns at once and
// only the reload has an effect.
void MoEffectRenderer::setFrame(float frame) {
    reload();
    update(0.0f);
    if (frame == 0.0f) return;
    const int steps = static_cast<int>(frame * 2.0f);
    for (int i = 0; i < steps; ++i) update(0.5f);
}
