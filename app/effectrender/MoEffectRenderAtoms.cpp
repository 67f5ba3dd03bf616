/*
 * Runs the stepwise effect simulation: emitters turn elapsed time into bursts of particles, and
 * particles move, age and draw themselves. MoEffectRenderer creates the atoms, then calls
 * Initialize, count, update and genarate in that order. Emission recurses: a new particle at once
 * creates the emitters below its node, and these emit in turn. A child emitter follows its
 * particle by copying the parent's position, rotation and scale.
 */
#include "app/effects/MoEffectRenderAtoms.h"

#include "app/effects/MoEffectNode.h"
#include "app/effectrender/MoEffectRenderer.h"
#include "app/effectrender/MoEffectSprite.h"
#include "app/foundation/MoMath.h"
#include "app/gl/MoGLDraw.h"
#include "app/playback/MoPartState.h"
#include "app/serialization/MoGeometry.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

constexpr float kHalfPi = 1.5707964f;

}   // namespace

// Leaves initialized false, so isAtomFinished keeps such an atom; the emitter and particle
// versions set the flag and use it to run once.
void MoEffectRenderAtom::Initialize() {
    position = MoVector3(0.0f, 0.0f, 0.0f);
    rotation = 0.0f;
    scale = MoVector2(1.0f, 1.0f);
    parent = nullptr;
    node = nullptr;
    alive = true;
    initialized = false;
    childrenCreated = false;
    lifetime = 10.0f;
    existTime = 0.0f;
    lifeLeft = 1.0f;
    alpha = 1.0f;
}

void MoEffectRenderEmitter::Initialize() {
    if (initialized) return;
    if (node) {
        for (MoTreeNode* child = node->firstChild; child; child = child->next) {
            auto* effectNode = static_cast<MoEffectNode*>(child);
            if (effectNode->GetType() == u"Particle") particleNode = effectNode;
        }
        if (MoEffectBehavior* behavior = node->getBehavior()) behavior->initalize(this);
    }
    // A full clock makes the first genarate emit at once. It is read after the behavior ran, so an
    // interval set there counts.
    emissionClock = interval;
    initialized = true;
}

void MoEffectRenderEmitter::update(float delta) {
    existTime += delta;
    lifeLeft = lifetime - existTime;
    emissionClock += delta;
    if (parent) {
        position = parent->position;
        rotation = parent->rotation;
        scale = parent->scale;
    }
    MoEffectBehavior* behavior = node ? node->getBehavior() : nullptr;
    if (behavior) behavior->stepEmitter(this);
    if (drawBatch) {
        drawBatch->priority = priority;
        drawBatch->cell = cell;
        if (behavior) drawBatch->blendType = behavior->blendType;
    }
}

// Spends the clock in whole intervals: with interval 2 and clock 5 it runs two bursts and keeps 1
// for the next step. False means that atom creation stopped early.
bool MoEffectRenderEmitter::genarate(MoEffectRenderer* renderer) {
    if (!generateEnabled || !alive) return true;
    const int perBurst = std::max(1, attimeCreate);
    int created = particleCount;
    int bursts = 0;
    while (emissionClock >= interval) {
        for (int i = 0; i < perBurst; ++i) {
            // At the cap a burst still costs its interval, so no backlog bursts out when particles
            // die later.
            if (created >= maximumParticle || !particleNode) continue;
            MoEffectRenderAtom* particle = renderer->CreateAtom(0, this, particleNode);
            if (!particle) return false;
            particle->Initialize();
            // The renderer's running loop stops at the old list size, so a newborn gets its first
            // step here.
            particle->update(renderer->getFrameDelta());
            const bool childrenMade = particle->genarate(renderer);
            ++created;
            if (!childrenMade) return false;
        }
        emissionClock -= interval;
        // An interval of zero or less would never let the clock fall below it; the burst limit
        // ends the loop.
        if (++bursts > kMaxBursts) return true;
    }
    return true;
}

void MoEffectRenderEmitter::debugdraw() {
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawMarker(MoVector2(position.x, position.y), 16.0f, MoRgba<float>(0.0f, 1.0f, 1.0f, 1.0f), 2);
    if (node)
        if (MoEffectBehavior* behavior = node->getBehavior()) behavior->debugDrawElements(this);
}

void MoEffectRenderParticle::Initialize() {
    if (initialized) return;
    // The cast holds because CreateAtom accepts only an emitter as the parent of a particle.
    emitter = static_cast<MoEffectRenderEmitter*>(parent);
    if (emitter) {
        cell = emitter->cell;
        behavior = emitter->node ? emitter->node->getBehavior() : nullptr;
        if (behavior) behavior->initializeTarget(emitter, this);
    }
    initialized = true;
}

void MoEffectRenderParticle::update(float delta) {
    if (!initialized) return;
    // Child emitters copy position, while draw uses particlePosition. Once the parent's life is
    // over, position stays one step behind.
    position.x = particlePosition.x;
    position.y = particlePosition.y;
    if (parent) scale = parent->scale;
    // Starts over from startColor, so changes made by the behavior do not pile up between steps.
    color = startColor;
    if (!emitter) return;
    updateForces(delta);
    if (behavior) behavior->updateParticle(emitter, this);
    updatePosition(delta);
    if (parent->lifeLeft > 0.0f) {
        position.x = particlePosition.x;
        position.y = particlePosition.y;
    }
}

void MoEffectRenderParticle::updateForces(float delta) {
    particleRotation += rotationAdd * delta;
    existTime += delta;
    lifeLeft = lifetime - existTime;
    // The push is perpendicular to the line from the origin to the particle: at (3, 0) with a
    // tangentialAcceleration of 5 it is (0, 5). It is replaced each step and enters updatePosition
    // as a velocity.
    MoVector2 n;
    MoVector2::normalize(particlePosition, n);
    acceleration = MoVector2(-n.y * tangentialAcceleration, n.x * tangentialAcceleration);
}

void MoEffectRenderParticle::updatePosition(float delta) {
    previousPosition = particlePosition;
    const MoVector2 v(direction.x * speed + acceleration.x + gravityVelocity.x,
                      direction.y * speed + acceleration.y + gravityVelocity.y);
    if (turnToDirection) {
        MoVector2 n;
        MoVector2::normalize(v, n);
        // An angle of half pi from the X axis leaves the sprite unturned.
        directionAngle = MoVector2::fullAngleBetween(MoVector2(1.0f, 0.0f), n) - kHalfPi;
    } else {
        directionAngle = 0.0f;
    }
    particlePosition.x += v.x * delta;
    particlePosition.y += v.y * delta;
}

bool MoEffectRenderParticle::genarate(MoEffectRenderer* renderer) {
    if (!initialized || childrenCreated) return true;
    if (emitter && node) {
        int made = 0;
        for (MoTreeNode* child = node->firstChild; child; child = child->next) {
            MoEffectRenderAtom* atom = renderer->CreateAtom(emitter->seed, this, static_cast<MoEffectNode*>(child));
            if (!atom) return false;
            atom->Initialize();
            atom->update(renderer->getFrameDelta());
            atom->genarate(renderer);
            if (++made >= kMaxChildren) return false;
        }
    }
    childrenCreated = true;
    return true;
}

// Needs Initialize first, which sets emitter.
void MoEffectRenderParticle::count() {
    if (emitter) ++emitter->particleCount;
}

void MoEffectRenderParticle::draw(MoEffectRenderer* renderer) {
    if (!emitter || !behavior || !cell) return;
    MoTransformMatrix m;
    if (const MoPartState* state = renderer->getParentState()) m = state->worldMatrix;
    MoTransformMatrix step, product;
    step.setTranslation(particlePosition.x, particlePosition.y, 0.0f);
    // The left operand applies first, so the sprite is scaled, rotated, moved and then placed by
    // the part's matrix. m takes a copy of product before each further multiply, because product
    // is also the output.
    product.multiply(step, m);
    const float angle = particleRotation * kDegToRad + directionAngle;
    if (angle != 0.0f) {
        step.setRotationZ(angle);
        m = product;
        product.multiply(step, m);
    }
    step.setScale(particleScale.x, particleScale.y, 1.0f);
    m = product;
    product.multiply(step, m);

    const float rootAlpha = renderer->getRoot() ? renderer->getRoot()->alpha : 1.0f;
    const MoRgba<float> c(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f * rootAlpha);
    glPushMatrix();
    glLoadMatrixf(product.m);
    MoEffectDrawCell(cell, c);
    glPopMatrix();
}
