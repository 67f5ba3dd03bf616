// What each element does to the emitters and particles of the incremental
// runtime. Draws come from the emitter's generator in the order written.

#include "app/effects/MoEffectDebugDraw.h"
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectRenderAtoms.h"
#include "app/foundation/MoMath.h"

#include <algorithm>
#include <cmath>

namespace {

float rangeOf(MoEffectRenderEmitter* e, const MoEffectRangeValue<float>& range) {
    return e->randomRange(range.value, range.subvalue);
}

// The integer bounds become floats and the drawn value is not rounded here.
float rangeOf(MoEffectRenderEmitter* e, const MoEffectRangeValue<int>& range) {
    return e->randomRange(static_cast<float>(range.value), static_cast<float>(range.subvalue));
}

}   // namespace

// Assigns lifetime and lifeLeft outright, so it must run before ParticleElementDelay, which adds
// to them.
void ParticleElementBasic::initializeEmitter(MoEffectRenderEmitter* e) {
    e->maximumParticle = maximumParticle;
    e->interval = static_cast<float>(interval);
    e->lifetime = e->lifeLeft = static_cast<float>(lifetime);
    e->attimeCreate = attimeCreate;
    e->priority = priority;
}

// Gives a new particle its full starting state, which the other elements then overwrite in part;
// run after them, it would undo their work. The draws are lifespan, angle, speed, and changing
// that order would change how an effect looks for a given seed.
void ParticleElementBasic::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->startPosition = MoVector2(e->position.x, e->position.y);
    p->particlePosition = p->previousPosition = p->startPosition;
    p->particleScale = MoVector2(1.0f, 1.0f);
    p->color = p->startColor = p->endColor = MoRgba<unsigned char>(255, 255, 255, 255);
    p->lifetime = rangeOf(e, lifespan);
    p->lifeLeft = static_cast<float>(lifetime);
    // Half the variance is passed because angleVariance is the whole width of the fan.
    const float a = e->randomVariance(angle, angleVariance * 0.5f);
    p->speed = p->firstSpeed = rangeOf(e, speed);
    // The extra 90 degrees turn angle 0 into direction (0, 1) and angle 90 into (-1, 0).
    const float r = (a + 90.0f) * kDegToRad;
    p->direction = MoVector2(std::cos(r), std::sin(r));
    // Zeroed so that a particle without rotation elements does not turn.
    p->particleRotation = p->rotationAdd = p->startRotationAdd = p->endRotationAdd = 0.0f;
    p->directionAngle = 0.0f;
    p->turnToDirection = false;
}

void ParticleElementBasic::debugDrawEmitter(MoEffectRenderEmitter* e) {
    MoEffectDebugDraw* draw = MoGetEffectDebugDraw();
    // Without a debug drawer there is nothing to draw on.
    if (!draw) return;
    const float a = e->rotation + angle + 90.0f;
    const float v = angleVariance;
    const MoRgba<float> red(1.0f, 0.0f, 0.0f, 1.0f);
    const float x = e->position.x, y = e->position.y;
    // Centre line and both edges of the fan, each 128 long. With an unrotated emitter, angle 0 and
    // variance 45 they lie at 90, 112.5 and 67.5 degrees.
    for (float direction : {a, a + v / 2, a - v / 2}) {
        const float r = direction * kDegToRad;
        draw->line(x, y, x + std::cos(r) * 128.0f, y + std::sin(r) * 128.0f, red, 1);
    }
    draw->fillFin(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 128, a * kDegToRad, v * kDegToRad,
                  MoRgba<float>(1.0f, 0.0f, 0.0f, 0.2f), 1);
}

void ParticleElementRndSeedChange::initializeEmitter(MoEffectRenderEmitter* e) {
    e->setSeed(static_cast<std::uint32_t>(Seed));
}

// Adds the wait to the lifetime so that it does not eat into the emission: a lifetime of 30 with a
// delay of 10 becomes 40. lifeLeft has to follow, and generation stays off until stepEmitter turns
// it on.
void ParticleElementDelay::initializeEmitter(MoEffectRenderEmitter* e) {
    e->delayTime = DelayTime;
    e->lifetime += DelayTime;
    e->lifeLeft = e->lifetime;
    e->generateEnabled = false;
}

void ParticleElementDelay::stepEmitter(MoEffectRenderEmitter* e) {
    if (DelayTime <= e->existTime) e->generateEnabled = true;
}

void ParticleElementGravity::InitializeParticle(MoEffectRenderEmitter*, MoEffectRenderParticle* p) {
    p->gravityVelocity = Gravity;
}

// Computes the velocity from the particle's age instead of adding to it. That replaces whatever
// gravityVelocity held, so ParticlePointGravity, which adds its pull, has to step after this
// element.
void ParticleElementGravity::stepParticle(MoEffectRenderParticle* p) {
    p->gravityVelocity = MoVector2(Gravity.x * p->existTime, Gravity.y * p->existTime);
}

// Offsets from startPosition, which ParticleElementBasic must have set; startPosition itself stays
// at the emitter.
void ParticleElementPosition::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->particlePosition.x = rangeOf(e, OffsetX) + p->startPosition.x;
    p->particlePosition.y = rangeOf(e, OffsetY) + p->startPosition.y;
}

void ParticleElementTransSpeed::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->endSpeed = rangeOf(e, Speed);
}

void ParticleElementTransSpeed::stepParticle(MoEffectRenderParticle* p) {
    // With firstSpeed 5, endSpeed 15 and a lifetime of 30, the speed at age 15 is 5 + 10 * 15 / 30
    // = 10.
    p->speed = p->firstSpeed + (p->endSpeed - p->firstSpeed) * p->existTime / p->lifetime;
}

void ParticleElementRotation::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->particleRotation = rangeOf(e, Rotation);
    p->rotationAdd = rangeOf(e, RotationAdd);
    // Start and end agree, so the value stays constant unless ParticleElementRotationTrans sets
    // another end.
    p->endRotationAdd = p->rotationAdd;
}

void ParticleElementRotationTrans::InitializeParticle(MoEffectRenderEmitter*, MoEffectRenderParticle* p) {
    // For a zero lifetime endRotationAdd keeps its earlier value, which stepParticle then applies
    // directly.
    if (p->lifetime == 0.0f) return;
    p->endRotationAdd = p->rotationAdd * RotationFactor;
    p->startRotationAdd = p->rotationAdd;
}

void ParticleElementRotationTrans::stepParticle(MoEffectRenderParticle* p) {
    // A zero lifetime or percentage means the end is reached at once; returning here also avoids
    // the division by zero below.
    if (p->lifetime * EndLifeTimePer == 0.0f) {
        p->rotationAdd = p->endRotationAdd;
        return;
    }
    // With 75 percent and a lifetime of 40 the change takes 30 units: t is 0.5 at age 15 and stays
    // at 1 from age 30 on.
    const float t = std::min(1.0f, p->existTime / (EndLifeTimePer * 0.01f * p->lifetime));
    p->rotationAdd = lerpFloat(p->startRotationAdd, p->endRotationAdd, t);
}

void ParticleElementTangentialAcceleration::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->tangentialAcceleration = rangeOf(e, Acceleration);
}

void ParticlePointGravity::stepParticle(MoEffectRenderParticle* p) {
    // The target is relative to the emitter, so a particle without one has no point to be drawn
    // to.
    if (!p->emitter) return;
    const MoVector2 toTarget(Position.x + p->emitter->position.x - p->particlePosition.x,
                             Position.y + p->emitter->position.y - p->particlePosition.y);
    MoVector2 n;
    // Only the direction is kept, which makes the pull equally strong at any distance.
    MoVector2::normalize(toTarget, n);
    p->gravityVelocity.x += n.x * Power;
    p->gravityVelocity.y += n.y * Power;
}

void ParticleElementInitColor::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->startColor = e->randomColor(Color.value, Color.subvalue);
    // Also set as the current colour, so it shows even when no element changes the colour later.
    p->color = p->startColor;
}

void ParticleElementTransColor::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    p->endColor = e->randomColor(Color.value, Color.subvalue);
}

// Rebuilds all four channels from the start and end colours on each step. ParticleElementAlphaFade
// scales the alpha found here, so it has to step afterwards or its result would be overwritten.
void ParticleElementTransColor::stepParticle(MoEffectRenderParticle* p) {
    const float t = std::min(1.0f, p->existTime / p->lifetime);
    p->color.a = lerpChannel(p->startColor.a, p->endColor.a, t);
    p->color.r = lerpChannel(p->startColor.r, p->endColor.r, t);
    p->color.g = lerpChannel(p->startColor.g, p->endColor.g, t);
    p->color.b = lerpChannel(p->startColor.b, p->endColor.b, t);
}

void ParticleElementSize::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    const float sx = rangeOf(e, SizeX);
    const float sy = rangeOf(e, SizeY);
    const float f = rangeOf(e, ScaleFactor);
    p->particleScale = MoVector2(sx * f, sy * f);
    // Kept as the starting point from which ParticleElementTransSize works out its rate.
    p->startScale = p->particleScale;
}

void ParticleElementTransSize::InitializeParticle(MoEffectRenderEmitter* e, MoEffectRenderParticle* p) {
    const float ex = rangeOf(e, SizeX);
    const float ey = rangeOf(e, SizeY);
    const float f = rangeOf(e, ScaleFactor);
    // Change of scale per unit of time. From a start of 1 to an end of 3 over a lifetime of 20 the
    // rate is 0.1, which gives a scale of 2 at age 10.
    p->scaleRate = MoVector2((ex * f - p->startScale.x) / p->lifetime, (ey * f - p->startScale.y) / p->lifetime);
}

// Works from the start scale and the age, so rounding errors do not add up from step to step.
void ParticleElementTransSize::stepParticle(MoEffectRenderParticle* p) {
    p->particleScale = MoVector2(p->startScale.x + p->scaleRate.x * p->existTime,
                                 p->startScale.y + p->scaleRate.y * p->existTime);
}

// Scales the current alpha by the share of life passed, q, in percent. With limits 25 and 75 and
// alpha 255, a particle at age 5 of 40 has q = 12.5 and a factor of 0.5, giving 127 after
// truncation; age 35 gives the same on the way out.
void ParticleElementAlphaFade::stepParticle(MoEffectRenderParticle* p) {
    if (p->lifetime == 0.0f) return;
    const float q = p->existTime / p->lifetime * 100.0f;
    const float fadeIn = disprange.value, fadeOut = disprange.subvalue;
    unsigned char& alpha = p->color.a;
    // A fadeIn of 0 does not divide by zero, because q is not below 0 for a particle of
    // non-negative age. A fadeOut of 100 or more is handled apart, since the divisor 100 - fadeOut
    // would be zero or negative.
    if (q < fadeIn)
        alpha = static_cast<unsigned char>(static_cast<int>(alpha * (1.0f - (fadeIn - q) / fadeIn)));
    else if (q > fadeOut)
        alpha = fadeOut >= 100.0f ? 0
                                  : static_cast<unsigned char>(static_cast<int>(alpha * (1.0f - (q - fadeOut) / (100.0f - fadeOut))));
}

void ParticleTurnToDirectionEnabled::InitializeParticle(MoEffectRenderEmitter*, MoEffectRenderParticle* p) {
    p->turnToDirection = true;
}
