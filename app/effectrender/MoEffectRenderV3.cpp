/*
 * Draws an effect by working out its particles from the frame number. reload turns the model's
 * nodes into emitters, links child emitters to their owners and sorts them into drawList; update
 * only moves the frame, and draw evaluates the emitters there. A child emitter is one shared
 * object, evaluated again for each born particle of its parent, so its state holds just for the
 * particleDraw call in progress. Seeds are handed out in reload, so a new seed shows only after
 * the next one.
 */
#include "app/effectrender/MoEffectRenderV3.h"

#include "app/effectrender/MoEffectSprite.h"
#include "app/effects/MoEffectModel.h"
#include "app/foundation/MoTick.h"
#include "app/geometry/MoGeometry.h"
#include "app/gl/MoGLDraw.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/playback/MoDrawCallStats.h"
#include "app/playback/MoPartState.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

MoRgba<float> toFloatColor(const MoRgba<unsigned char>& c) {
    return MoRgba<float>(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

}   // namespace

// The uid is the node index and so unique, which makes the order total: std::sort is not stable
// and could otherwise swap equal priorities.
bool compare_priority(const MoEffectEmitter* a, const MoEffectEmitter* b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->uid < b->uid;
}

MoEffectRenderV3::~MoEffectRenderV3() {
    clearEmitterList();
}

void MoEffectRenderV3::setEffectData(MoEffectModel* model) {
    effectData = model;
    reload();
}

int MoEffectRenderV3::getCurrentFPS() {
    return effectData && effectData->fps != 0 ? effectData->fps : 30;
}

void MoEffectRenderV3::clearEmitterList() {
    // emitterList owns the emitters and may hold nulls, which delete accepts; drawList only
    // borrows, so both are emptied together.
    for (MoEffectEmitter* emitter : emitterList) delete emitter;
    emitterList.clear();
    drawList.clear();
}

// Rebuilds everything from the model and rewinds to frame 0; playback is stopped and stays so
// afterwards.
void MoEffectRenderV3::reload() {
    maxDrawParticle = 0;
    frame = 0.0f;
    stop();
    clearEmitterList();
    warning = false;
    infinite = false;
    effectTimeLength = 0;
    if (effectData) {
        effectData->updateNodeList();
        layoutScale[0] = effectData->layoutScaleX * 0.01f;
        layoutScale[1] = effectData->layoutScaleY * 0.01f;

        const std::vector<MoEffectNode*>& nodes = effectData->getNodeList();
        const int nodeCount = static_cast<int>(nodes.size());
        std::vector<int> children(nodes.size(), 0);
        const auto inRange = [nodeCount](int index) { return index >= 0 && index < nodeCount; };
        bool anyInfinite = false;
        for (MoEffectNode* node : nodes) {
            if (node->GetType() != u"Emitter") {
                // Each node gets an entry, null or not, so that a node index is also the index of
                // its emitter.
                emitterList.push_back(nullptr);
                continue;
            }
            auto emitter = std::make_unique<MoEffectEmitter>();
            int parentIndex = node->parentIndex;
            bool rejected = !inRange(parentIndex);
            // With root 0, emitter 1, particle 2 and emitter 3 below the particle, node 3 has
            // parent 2 and resolves to owner 1. Owners must come before their children in the
            // list, because this same loop settles the accepted flag that is read here.
            if (!rejected && parentIndex != 0) {
                // Under a particle node: the emitter that owns the particle.
                parentIndex = nodes[parentIndex]->parentIndex;
                if (!inRange(parentIndex) || !nodes[parentIndex]->accepted) {
                    node->accepted = false;
                    rejected = true;
                }
            }
            // The eleventh emitter under one owner is dropped and raises the warning.
            if (!rejected && ++children[parentIndex] > kMaxChildEmitters) {
                warning = true;
                node->accepted = false;
                rejected = true;
            }
            if (!rejected && parentIndex != 0) {
                // Limits nesting to two levels. In the chain emitter 1, particle 2, emitter 3,
                // particle 4, emitter 5, the owner of 5 is 3, g is 2 and the parent of 2 is 1, so
                // 5 is dropped.
                const int g = nodes[parentIndex]->parentIndex;
                if (g != 0 && inRange(g) && nodes[g]->parentIndex >= 1) {
                    warning = true;
                    rejected = true;
                }
            }
            if (rejected) {
                emitterList.push_back(nullptr);
                continue;
            }
            emitter->parentIndex = parentIndex;
            initEmitter(emitter.get(), node);
            anyInfinite = anyInfinite || emitter->infinite;
            emitterList.push_back(emitter.release());
        }
        infinite = anyInfinite;

        // A second pass, because a parent is looked up by its index in the finished list.
        for (std::size_t i = 0; i < emitterList.size(); ++i) {
            MoEffectEmitter* e = emitterList[i];
            if (!e) continue;
            e->uid = static_cast<int>(i);
            e->precalculate2();
            // The last possible frame: an emitter of 60 frames whose particles live 20 to 30 ends
            // at 90. A child with a sum of 45 under it ends at 135, as it can start with the
            // parent's last particle.
            e->endTime = e->lifespanMin + e->lifespanRange + e->lifetime;
            if (e->parentIndex == 0) {
                e->parentEmitter = nullptr;
                drawList.push_back(e);
            } else if (MoEffectEmitter* p = emitterList[e->parentIndex]) {
                e->parentEmitter = p;
                e->endTime += p->lifespanMin + p->lifespanRange + p->lifetime;
                drawList.push_back(e);
            }
            if (static_cast<unsigned>(e->endTime) > static_cast<unsigned>(effectTimeLength))
                effectTimeLength = e->endTime;
        }
        std::sort(drawList.begin(), drawList.end(),
                  [](const MoEffectEmitter* a, const MoEffectEmitter* b) { return compare_priority(a, b); });
    }
    // One slot per whole frame including the last, so a length of 90 gives 91, kept between 1 and
    // kMaxFrameTimeTable.
    frameTimeTableSize = std::min(getEffectTimeLength() + 1, kMaxFrameTimeTable);
    if (frameTimeTableSize < 1) frameTimeTableSize = 1;
    frameTimeTable = std::make_unique<float[]>(frameTimeTableSize);
    std::fill_n(frameTimeTable.get(), frameTimeTableSize, 0.0f);
}

void MoEffectRenderV3::initEmitter(MoEffectEmitter* e, MoEffectNode* node) {
    e->behavior = node->getBehavior();
    // setup runs before the cell is read and initializeTarget before the seed is chosen, so what
    // they set counts.
    e->behavior->setup();
    e->cell = e->behavior->cell;
    e->behavior->initializeTarget(e);
    e->seed = seed;
    // An emitter's own seed wins, then the model's locked one, then the runtime seed. The added
    // factor makes a locked 0 give kSeedFactor instead of 0.
    if (e->useOverwriteSeed)
        e->seed = e->overwriteSeed;
    else if (effectData->isLockRandSeed)
        e->seed = static_cast<std::uint32_t>(effectData->lockRandSeed) * MoEffectEmitter::kSeedFactor +
                  MoEffectEmitter::kSeedFactor;
    // The delay extends the emitter's span: 60 with a delay of 10 becomes 70.
    e->lifetime = static_cast<int>(e->lifetime + e->delay);
}

// drawParticleNum is cleared here but layoutDrawParticleNum in draw, so the first adds up over
// several draws between two updates.
void MoEffectRenderV3::update(float delta) {
    updateParticleNum = 0;
    drawParticleNum = 0;
    if (!playing) return;
    if (!paused) frame += delta;
    if (infinite) return;
    // The end frame itself is still played. Past it a loop drops the overshoot, 90.5 of 90
    // becoming 0, while a single run rests on the end frame, which draw can still show.
    if (frame > getEffectTimeLength()) {
        if (isloop()) {
            frame = 0.0f;
        } else {
            stop();
            frame = static_cast<float>(getEffectTimeLength());
        }
    }
}

void MoEffectRenderV3::draw() {
    layoutDrawParticleNum = 0;
    if (frame < 0.0f) return;
    // Particles are evaluated at whole frames, 12.7 as 12.
    const double t = std::trunc(frame);
    const std::uint32_t start = MoGetTickCount();
    for (MoEffectEmitter* e : drawList) {
        MoEffectEmitter* p = e->parentEmitter;
        if (!p) {
            particleDraw(e, t, nullptr, nullptr);
            continue;
        }
        p->updateEmitter(t, 0);
        for (std::size_t k = 0; k < p->birthTimes.size(); ++k) {
            const MoEffectEmitter::particleExistData& record = p->getParticleDataFromID(static_cast<int>(k));
            // Tests born, not exist: a parent particle that is itself no longer drawn still runs
            // its child emitter, on a clock that starts at its birth. At frame 50 a birth at 30
            // gives the child time 20.
            if (!record.born) continue;
            MoEffectEmitter::particleDrawData q;
            q.id = static_cast<int>(k);
            q.pid = 0;
            q.stime = record.stime;
            q.endtime = record.endtime;
            particleDraw(e, t - q.stime, p, &q);
        }
    }
    updateTime = static_cast<int>(MoGetTickCount() - start);
    maxDrawParticle = std::max(maxDrawParticle, drawParticleNum);
    if (frame < static_cast<float>(frameTimeTableSize) && frameTimeTable)
        frameTimeTable[static_cast<int>(frame)] = static_cast<float>(updateTime);
    debugDrawRequest = false;
}

void MoEffectRenderV3::particleDraw(MoEffectEmitter* e, double time, MoEffectEmitter* parent,
                                    const MoEffectEmitter::particleDrawData* parentData) {
    if (!e) return;
    e->updateEmitter(time, parentData ? parentData->id : 0);
    const MoRenderBlendType blend = e->behavior ? e->behavior->blendType : MoRenderBlendType::add;
    for (std::size_t k = 0; k < e->birthTimes.size(); ++k) {
        const MoEffectEmitter::particleExistData& record = e->getParticleDataFromID(static_cast<int>(k));
        if (!record.born) continue;
        MoEffectEmitter::particleDrawData d;
        d.id = static_cast<int>(k) + record.cycleIndex;
        d.pid = parentData ? parentData->id : 0;
        d.stime = record.stime;
        d.endtime = record.endtime;
        if (record.exist) {
            if (parent && parentData) {
                MoEffectEmitter::particleDrawData at = *parentData;
                // The emitter moves to where the parent particle was when this particle was born:
                // parent birth 30 and own birth 5 give frame 35. at is a copy because
                // updateParticle writes its result into it.
                parent->updateParticle(static_cast<float>(parentData->stime + d.stime), at, false);
                e->position = MoVector2(at.x, at.y);
            }
            e->updateParticle(static_cast<float>(time), d, false);
            drawSprite(e->cell, MoVector2(d.x, d.y), d.scale, d.rot, d.direc, toFloatColor(d.color), blend);
            ++drawParticleNum;
            ++layoutDrawParticleNum;
            // The canvas's statistics count the sprites of effects too.
            if (const std::int32_t texture = e->cell ? MoEffectCellTexture(e->cell) : -1; texture >= 0) {
                MoDrawCallStats stats;
                stats.blend = blend == MoRenderBlendType::add ? 2 : 0;
                stats.state = stats.colorBlend = 0;
                stats.texture = texture;
                MoAnimeNavigation::SetDrawCallStats(stats);
            }
        }
        ++updateParticleNum;
    }
    if (debugDrawRequest) {
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (parent && parentData) {
            MoEffectEmitter::particleDrawData at = *parentData;
            parent->updateParticle(static_cast<float>(time), at, false);
            drawMarkers(e, at.x, at.y, at.rot * kPi / 180.0f);
        } else {
            drawMarkers(e, e->position.x, e->position.y, 0.0f);
        }
    }
}

void MoEffectRenderV3::drawMarkers(const MoEffectEmitter* e, float x, float y, float turn) {
    DrawMarker(MoVector2(x, y), 16.0f, MoRgba<float>(0.0f, 1.0f, 1.0f, 1.0f), 2);
    // Works in degrees: a center of 90 and a variance of 40 give rays at 90, 110 and 70.
    const float a = (e->angle + turn) * 180.0f / kPi;
    const float v = e->angleVariance * 180.0f / kPi;
    const MoRgba<float> red(1.0f, 0.0f, 0.0f, 1.0f);
    for (float direction : {a, a + v / 2, a - v / 2}) {
        const float r = direction * kPi / 180.0f;
        DrawLine(x, y, x + std::cos(r) * 128.0f, y + std::sin(r) * 128.0f, red, 1);
    }
    DrawFillFinL(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 128, a * kPi / 180.0f,
                 v * kPi / 180.0f, MoRgba<float>(1.0f, 0.0f, 0.0f, 0.2f), 1);
}

void MoEffectRenderV3::drawSprite(MoCell* cell, const MoVector2& pos, const MoVector2& scale, float rot, float direc,
                                  const MoRgba<float>& color, MoRenderBlendType blend) {
    if (!cell) return;
    MoTransformMatrix m;
    float alphaFactor = 1.0f;
    if (parentState) {
        m = parentState->worldMatrix;
        alphaFactor = parentState->effectiveAlpha();
    }
    MoEffectResetSpriteState();
    MoRgba<float> c = color;
    c.a *= alphaFactor;
    MoEffectBindCellTexture(cell, blend, MoEffectProjectBlendsPMA(cell->cellMap ? cell->cellMap->project : nullptr), separateAlphaBlend, c.a);

    // Scale applies first, then rotation, translation and the part's matrix. The layout scale
    // shifts the sprite without resizing it: x 100 at 0.5 lands on 50. rot is in degrees, direc in
    // radians.
    MoTransformMatrix s, r, t, sr, srt, total;
    s.setScale(scale.x, scale.y, 1.0f);
    t.setTranslation(pos.x * layoutScale[0], pos.y * layoutScale[1], 0.0f);
    const float angle = rot * kPi / 180.0f + direc;
    if (angle != 0.0f) {
        r.setRotationZ(angle);
        sr.multiply(s, r);
    } else {
        sr = s;
    }
    srt.multiply(sr, t);
    total.multiply(srt, m);
    glPushMatrix();
    glLoadMatrixf(total.m);
    MoEffectDrawCell(cell, c);
    glPopMatrix();
}
