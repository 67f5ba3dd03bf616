// How each element fills the parameter fields of a deterministic emitter.

#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectEmitter.h"
#include "app/foundation/MoMath.h"

#include <algorithm>

namespace {

// Per channel: the smaller bound and the distance to the larger.
void colorSpan(const MoEffectColorRange& range, MoRgba<unsigned char>& min, MoRgba<unsigned char>& span) {
    // The bounds may come in either order: 200 and 50 give lo 50 and width 150. The width is at
    // most 255, so it fits an unsigned char.
    const auto channel = [](unsigned char a, unsigned char b, unsigned char& lo, unsigned char& width) {
        lo = std::min(a, b);
        width = static_cast<unsigned char>(std::max(a, b) - lo);
    };
    channel(range.value.r, range.subvalue.r, min.r, span.r);
    channel(range.value.g, range.subvalue.g, min.g, span.g);
    channel(range.value.b, range.subvalue.b, min.b, span.b);
    channel(range.value.a, range.subvalue.a, min.a, span.a);
}

}   // namespace

// Resets the emitter as well as filling it, so it must run before the other elements. Ranges
// become a minimum and a signed width: a lifespan from 10 to 20 is stored as 10 and 10, and
// reversed bounds would give a negative width.
void ParticleElementBasic::initializeEmitter(MoEffectEmitter* e) {
    e->priority = priority;
    e->maximumParticle = maximumParticle;
    e->interval = interval;
    e->lifetime = lifetime;
    e->attimeCreate = attimeCreate;
    e->lifespanMin = lifespan.value;
    e->lifespanRange = lifespan.subvalue - lifespan.value;
    e->speedMin = speed.value;
    e->speedRange = speed.subvalue - speed.value;
    // Converted to radians once here, with the same 90 degree turn as in the incremental runtime,
    // so angle 0 becomes a quarter turn.
    e->angle = (angle + 90.0f) * kDegToRad;
    e->angleVariance = angleVariance * kDegToRad;
    e->infinite = false;
    // Neutral values for effects without size, gravity, position or delay elements.
    e->sizeMin = MoVector2(1.0f, 1.0f);
    e->gravity = MoVector2();
    e->offsetMin = MoVector2();
    e->offsetRange = MoVector2();
    e->delay = 0.0f;
    // Clears the switches of the optional features. Each remaining element raises its own again,
    // so an emitter that is filled anew does not keep features from an earlier fill.
    e->useGravity = e->usePosition = e->useRotation = e->useRotationTrans = e->useTangentialAcceleration = false;
    e->useInitColor = e->useTransColor = e->useSize = e->useTransSize = e->usePointGravity = false;
    e->useAlphaFade = e->useTransSpeed = e->useTurnToDirection = e->useOverwriteSeed = false;
}

void ParticleElementRndSeedChange::initializeEmitter(MoEffectEmitter* e) {
    e->useOverwriteSeed = true;
    // The sum is unsigned and wraps around on overflow instead of being undefined. It is stored
    // twice: as overwriteSeed for keeping and as seed, so that it applies at once.
    e->overwriteSeed = static_cast<std::uint32_t>(Seed) + MoEffectEmitter::kSeedFactor;
    e->seed = e->overwriteSeed;
}

// Only the wait is recorded; the lifetime is not extended here as the incremental runtime does it.
void ParticleElementDelay::initializeEmitter(MoEffectEmitter* e) {
    e->delay = static_cast<float>(DelayTime);
}

void ParticleElementGravity::initializeEmitter(MoEffectEmitter* e) {
    e->useGravity = true;
    e->gravity = Gravity;
}

// Combines the two axis ranges into one minimum and one width vector, so OffsetX from -5 to 5 and
// OffsetY from 0 to 2 become (-5, 0) and (10, 2).
void ParticleElementPosition::initializeEmitter(MoEffectEmitter* e) {
    e->usePosition = true;
    e->offsetMin = MoVector2(OffsetX.value, OffsetY.value);
    e->offsetRange = MoVector2(OffsetX.subvalue - OffsetX.value, OffsetY.subvalue - OffsetY.value);
}

void ParticleElementTransSpeed::initializeEmitter(MoEffectEmitter* e) {
    e->useTransSpeed = true;
    e->transSpeedMin = Speed.value;
    e->transSpeedRange = Speed.subvalue - Speed.value;
}

// Two independent ranges, one for the initial rotation and one for the amount added to it, each
// stored as minimum and width.
void ParticleElementRotation::initializeEmitter(MoEffectEmitter* e) {
    e->useRotation = true;
    e->rotationMin = Rotation.value;
    e->rotationRange = Rotation.subvalue - Rotation.value;
    e->rotationAddMin = RotationAdd.value;
    e->rotationAddRange = RotationAdd.subvalue - RotationAdd.value;
}

void ParticleElementRotationTrans::initializeEmitter(MoEffectEmitter* e) {
    e->useRotationTrans = true;
    e->rotationFactor = RotationFactor;
    // From percent to a fraction, 75 becoming 0.75; the incremental runtime makes the same
    // conversion on each step.
    e->endLifeTimePer = EndLifeTimePer * 0.01f;
}

void ParticleElementTangentialAcceleration::initializeEmitter(MoEffectEmitter* e) {
    e->useTangentialAcceleration = true;
    e->accelerationMin = Acceleration.value;
    e->accelerationRange = Acceleration.subvalue - Acceleration.value;
}

// Position is handed over still relative to the emitter, without adding the emitter's own
// position.
void ParticlePointGravity::initializeEmitter(MoEffectEmitter* e) {
    e->usePointGravity = true;
    e->pointGravityPosition = Position;
    e->pointGravityPower = Power;
}

// Colours go through colorSpan because an unsigned char width cannot hold the negative difference
// that a float range may have.
void ParticleElementInitColor::initializeEmitter(MoEffectEmitter* e) {
    e->useInitColor = true;
    colorSpan(Color, e->initColorMin, e->initColorRange);
}

void ParticleElementTransColor::initializeEmitter(MoEffectEmitter* e) {
    e->useTransColor = true;
    colorSpan(Color, e->transColorMin, e->transColorRange);
}

// Replaces the (1, 1) minimum left by ParticleElementBasic. Size and scale factor stay separate
// here, whereas the incremental runtime multiplies them when a particle starts.
void ParticleElementSize::initializeEmitter(MoEffectEmitter* e) {
    e->useSize = true;
    e->sizeMin = MoVector2(SizeX.value, SizeY.value);
    e->sizeRange = MoVector2(SizeX.subvalue - SizeX.value, SizeY.subvalue - SizeY.value);
    e->scaleFactorMin = ScaleFactor.value;
    e->scaleFactorRange = ScaleFactor.subvalue - ScaleFactor.value;
}

// Fills its own set of transSize fields, so the starting size from ParticleElementSize is kept
// beside it and the order of the two does not matter here.
void ParticleElementTransSize::initializeEmitter(MoEffectEmitter* e) {
    e->useTransSize = true;
    e->transSizeMin = MoVector2(SizeX.value, SizeY.value);
    e->transSizeRange = MoVector2(SizeX.subvalue - SizeX.value, SizeY.subvalue - SizeY.value);
    e->transScaleFactorMin = ScaleFactor.value;
    e->transScaleFactorRange = ScaleFactor.subvalue - ScaleFactor.value;
}

// Both limits stay in percent, unlike endLifeTimePer, which is stored as a fraction.
void ParticleElementAlphaFade::initializeEmitter(MoEffectEmitter* e) {
    e->useAlphaFade = true;
    e->fadeInPercent = disprange.value;
    e->fadeOutPercent = disprange.subvalue;
}

void ParticleTurnToDirectionEnabled::initializeEmitter(MoEffectEmitter* e) {
    e->useTurnToDirection = true;
    // Passed on as entered, without the conversion to radians that ParticleElementBasic applies to
    // angle.
    e->directionAngleAdd = Rotation;
}

// ParticleElementBasic sets infinite to false, so this has to run after it to have an effect.
void ParticleInfiniteEmitEnabled::initializeEmitter(MoEffectEmitter* e) {
    e->infinite = true;
}
