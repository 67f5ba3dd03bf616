/*
 * Moves emitters and particles forward by time steps and emits new particles. An atom is first
 * initialised, which lets the enabled elements fill in its settings; update then advances it and
 * genarate creates the atoms below it through the renderer. Emitters create particles, particles
 * create one atom per child node, and each new atom is at once initialised, updated by the current
 * frame step and asked for its own children. Particles run the elements of their emitter's node,
 * not those of their own.
 */
#include "app/effects/MoEffectRenderAtoms.h"

#include "app/effects/MoEffectDebugDraw.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoMath.h"
#include "app/geometry/MoGeometry.h"

#include <algorithm>

namespace {

constexpr float kHalfPi = 1.5707964f;

}   // namespace

const std::uint32_t MoEffectRenderEmitter::seedTable[32] = {
    485,  583,  814,  907,  1311, 1901, 2236, 3051, 3676, 4338, 4671,  4775,  4928, 4960, 5228, 5591,
    5755, 5825, 5885, 5967, 6014, 6056, 6399, 6938, 7553, 8280, 8510, 8641, 8893, 9043, 31043, 31043};

void MoEffectRenderEmitter::setSeed(std::uint32_t s) {
    seed = s;
    // seed keeps the number as given, since particles pass it on to their child atoms, while the
    // generator starts from the table: seed 0 starts from 485. A zero state would keep an xorshift
    // at zero.
    rand.state = s <= 31 ? seedTable[s] : s;
}

void MoEffectRenderEmitter::TrushRandom(int n) {
    for (int i = 0; i < n; ++i) rand.next();
}

float MoEffectRenderEmitter::randomRange(float a, float b) {
    return a + frand(rand.next()) * (b - a);
}

float MoEffectRenderEmitter::randomVariance(float a, float v) {
    // Spreads v to either side of a: with frand giving 0.25, a 10 and v 4 the result is 8.
    return frand(rand.next()) * 2.0f * v - v + a;
}

unsigned char MoEffectRenderEmitter::randomByte(unsigned char a, unsigned char b) {
    const unsigned char lo = std::min(a, b), hi = std::max(a, b);
    if (lo == hi) return lo;
    return static_cast<unsigned char>(lo + rand.next() % static_cast<std::uint32_t>(hi - lo));
}

MoRgba<unsigned char> MoEffectRenderEmitter::randomColor(const MoRgba<unsigned char>& a, const MoRgba<unsigned char>& b) {
    MoRgba<unsigned char> c;
    c.r = randomByte(a.r, b.r);
    c.g = randomByte(a.g, b.g);
    c.b = randomByte(a.b, b.b);
    c.a = randomByte(a.a, b.a);
    return c;
}

// Clears parent and node as well, so it has to run before those links are set.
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
    // Set after the elements, which may change the interval; a full clock makes the first genarate
    // emit without waiting.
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

bool MoEffectRenderEmitter::genarate(MoEffectAtomRuntime* renderer) {
    if (!generateEnabled || !alive) return true;
    const int perBurst = std::max(1, attimeCreate);
    // particleCount is as of the last count pass and is not raised here, so the local total keeps
    // this call within maximumParticle.
    int created = particleCount;
    int bursts = 0;
    while (emissionClock >= interval) {
        for (int i = 0; i < perBurst; ++i) {
            // Skipping still uses up the burst, so a full emitter does not save up particles for
            // later.
            if (created >= maximumParticle || !particleNode) continue;
            MoEffectRenderAtom* particle = renderer->CreateAtom(0, this, particleNode);
            if (!particle) return false;
            particle->Initialize();
            particle->update(renderer->getFrameDelta());
            const bool childrenMade = particle->genarate(renderer);
            ++created;
            if (!childrenMade) return false;
        }
        // With interval 2 and a clock of 5, two bursts leave 1 for the next call. An interval of 0
        // never drains the clock, and then the burst limit ends the loop.
        emissionClock -= interval;
        if (++bursts > kMaxBursts) return true;
    }
    return true;
}

void MoEffectRenderEmitter::debugdraw() {
    if (MoEffectDebugDraw* draw = MoGetEffectDebugDraw())
        draw->marker(position.x, position.y, 16.0f, MoRgba<float>(0.0f, 1.0f, 1.0f, 1.0f), 2);
    if (node)
        if (MoEffectBehavior* behavior = node->getBehavior()) behavior->debugDrawElements(this);
}

void MoEffectRenderParticle::Initialize() {
    if (initialized) return;
    // The parent must be an emitter atom, as the cast is unchecked.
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
    position.x = particlePosition.x;
    position.y = particlePosition.y;
    if (parent) scale = parent->scale;
    color = startColor;
    if (!emitter) return;
    updateForces(delta);
    if (behavior) behavior->updateParticle(emitter, this);
    updatePosition(delta);
    // position is what child emitters copy; once the parent's life is over it stays at the place
    // before this step's move.
    if (parent->lifeLeft > 0.0f) {
        position.x = particlePosition.x;
        position.y = particlePosition.y;
    }
}

void MoEffectRenderParticle::updateForces(float delta) {
    particleRotation += rotationAdd * delta;
    existTime += delta;
    lifeLeft = lifetime - existTime;
    MoVector2 n;
    MoVector2::normalize(particlePosition, n);
    // A quarter turn of the unit vector from the origin: at (10, 0) with 5 the result is (0, 5).
    // It is replaced each step and later added as a velocity.
    acceleration = MoVector2(-n.y * tangentialAcceleration, n.x * tangentialAcceleration);
}

void MoEffectRenderParticle::updatePosition(float delta) {
    previousPosition = particlePosition;
    const MoVector2 v(direction.x * speed + acceleration.x + gravityVelocity.x,
                      direction.y * speed + acceleration.y + gravityVelocity.y);
    if (turnToDirection) {
        MoVector2 n;
        MoVector2::normalize(v, n);
        // A path along +x gives minus a quarter turn, which suits cells drawn pointing along +y.
        directionAngle = MoVector2::fullAngleBetween(MoVector2(1.0f, 0.0f), n) - kHalfPi;
    } else {
        directionAngle = 0.0f;
    }
    particlePosition.x += v.x * delta;
    particlePosition.y += v.y * delta;
}

bool MoEffectRenderParticle::genarate(MoEffectAtomRuntime* renderer) {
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
    // Set only after all children were made, so a call that stopped early starts again from the
    // first child.
    childrenCreated = true;
    return true;
}

void MoEffectRenderParticle::count() {
    // The emitter's own count sets the total to zero, so it has to run before its particles count.
    if (emitter) ++emitter->particleCount;
}

void MoEffectRenderParticle::draw(MoEffectAtomRuntime* renderer) {
    if (!emitter || !behavior || !cell) return;
    MoTransformMatrix m;
    renderer->getParentMatrix(m);
    MoTransformMatrix step, product;
    step.setTranslation(particlePosition.x, particlePosition.y, 0.0f);
    // Built up from the part's matrix by translation, rotation and scale in that order. Before
    // each further step m takes a copy of the product, so multiply never writes to its own
    // operand.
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
    renderer->drawCell(cell, product, c);
}
