/*
 * Declares the settings of each particle element and the hooks through which they act. An element
 * serves two runtimes: initializeEmitter(MoEffectEmitter*) fills the parameters of a deterministic
 * emitter in one go, while the overloads and methods taking MoEffectRenderEmitter or
 * MoEffectRenderParticle drive the incremental one at start and on every step. MO_EFFECT_ELEMENT
 * declares what the classes have in common, so a class body adds just its incremental hooks and
 * its fields. Elements build on one another's results, with ParticleElementBasic setting the
 * baseline that the others then change.
 */
#pragma once
// The seventeen particle elements of an emitter, in registration order.
// Fields carry their XML keys as names.

#include "app/effects/MoEffectElementBase.h"
#include "app/geometry/MoVector.h"

// Members common to the elements. The using line keeps the base's other initializeEmitter overload
// visible, which the override for MoEffectEmitter would otherwise hide in classes that do not
// override both. The assignment from the same class replaces the implicit one, which would copy
// every base member too, and forwards to the virtual version that copies only chosen fields. tie()
// returns auto and can be called only after its definition, so it stays private. The closing
// public: opens the section for the fields that follow the macro.
#define MO_EFFECT_ELEMENT(Class)                                                                 \
public:                                                                                          \
    Class();                                                                                     \
    MoEffectElementBase* new_() const override { return new Class(); }                          \
    using MoEffectElementBase::initializeEmitter;                                                \
    void initializeEmitter(MoEffectEmitter* emitter) override;                                   \
    bool save(MoXmlOutputArchive& archive, unsigned int version) const override;                \
    bool load(MoXmlInputArchive& archive, unsigned int version) override;                       \
    MoEffectElementBase& operator=(const MoEffectElementBase& other) override;                  \
    Class& operator=(const Class& other) {                                                       \
        operator=(static_cast<const MoEffectElementBase&>(other));                               \
        return *this;                                                                            \
    }                                                                                            \
    bool operator==(const MoEffectElementBase& other) const override;                          \
                                                                                                 \
private:                                                                                         \
    auto tie();                                                                                  \
    auto tie() const;                                                                            \
                                                                                                 \
public:

// Baseline of an emitter. In both runtimes it assigns fields that other elements later replace or
// extend, so it has to be applied before them.
class ParticleElementBasic : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementBasic)
    void initializeEmitter(MoEffectRenderEmitter* emitter) override;
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    void debugDrawEmitter(MoEffectRenderEmitter* emitter) override;
    int priority = 64;
    int maximumParticle = 20;
    // Passed to both emitter types unchanged, like priority and maximumParticle.
    int attimeCreate = 1;
    int interval = 1;
    // Life of the emitter, not of its particles; those draw theirs from lifespan.
    int lifetime = 30;
    // A range runs from value to subvalue. With both at 5 its width is zero, which gives a fixed
    // speed.
    MoEffectRangeValue<float> speed{5.0f, 5.0f};
    MoEffectRangeValue<int> lifespan{30, 30};
    // In degrees. Both runtimes add 90 before use, so 0 points along positive y.
    float angle = 0.0f;
    // Full width of the emission fan in degrees; the incremental runtime passes half of it as the
    // variance, 22.5 for 45.
    float angleVariance = 45.0f;
};

class ParticleElementRndSeedChange : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementRndSeedChange)
    void initializeEmitter(MoEffectRenderEmitter* emitter) override;
    int Seed = 0;
};

// Holds back emission. Only the incremental runtime needs stepEmitter, to notice that the wait is
// over.
class ParticleElementDelay : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementDelay)
    void initializeEmitter(MoEffectRenderEmitter* emitter) override;
    void stepEmitter(MoEffectRenderEmitter* emitter) override;
    int DelayTime = 0;
};

class ParticleElementGravity : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementGravity)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    void stepParticle(MoEffectRenderParticle* particle) override;
    // Velocity gained per unit of time: after 2 units the default has given a particle (0, -6).
    MoVector2 Gravity{0.0f, -3.0f};
};

// Scatters the starting point of particles around the emitter; with the default zero ranges they
// start exactly on it.
class ParticleElementPosition : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementPosition)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    MoEffectRangeValue<float> OffsetX{0.0f, 0.0f};
    MoEffectRangeValue<float> OffsetY{0.0f, 0.0f};
};

// Changes speed linearly over the particle's life, from the speed drawn by ParticleElementBasic to
// one drawn from Speed.
class ParticleElementTransSpeed : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTransSpeed)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    void stepParticle(MoEffectRenderParticle* particle) override;
    MoEffectRangeValue<float> Speed{0.0f, 0.0f};
};

class ParticleElementRotation : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementRotation)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    MoEffectRangeValue<float> Rotation{0.0f, 0.0f};
    MoEffectRangeValue<float> RotationAdd{0.0f, 0.0f};
};

// Scales the rotationAdd of a particle over time. It reads what ParticleElementRotation has drawn,
// so it has to be initialised after that element.
class ParticleElementRotationTrans : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementRotationTrans)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    void stepParticle(MoEffectRenderParticle* particle) override;
    // Multiplier for the final rotationAdd: 1 keeps it, 0 brings it to rest and a negative factor
    // reverses it.
    float RotationFactor = 0.0f;
    // Percentage of the particle's life at which the final value is reached.
    float EndLifeTimePer = 75.0f;
};

class ParticleElementTangentialAcceleration : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTangentialAcceleration)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    MoEffectRangeValue<float> Acceleration{0.0f, 0.0f};
};

class ParticlePointGravity : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticlePointGravity)
    void stepParticle(MoEffectRenderParticle* particle) override;
    MoVector2 Position{0.0f, 0.0f};
    // Strength of the pull towards Position; a negative value pushes particles away.
    float Power = 0.0f;
};

class ParticleElementInitColor : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementInitColor)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    MoEffectColorRange Color{MoRgba<unsigned char>(255, 255, 255, 255), MoRgba<unsigned char>(255, 255, 255, 255)};
};

// Supplies the colour a particle ends with, the starting one coming from ParticleElementInitColor
// or the white set by ParticleElementBasic.
class ParticleElementTransColor : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTransColor)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    void stepParticle(MoEffectRenderParticle* particle) override;
    MoEffectColorRange Color{MoRgba<unsigned char>(255, 255, 255, 255), MoRgba<unsigned char>(255, 255, 255, 255)};
};

class ParticleElementSize : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementSize)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    MoEffectRangeValue<float> SizeX{1.0f, 1.0f};
    MoEffectRangeValue<float> SizeY{1.0f, 1.0f};
    // Drawn once per particle and applied to both axes, so it changes the size without changing
    // the proportions drawn from SizeX and SizeY.
    MoEffectRangeValue<float> ScaleFactor{1.0f, 1.0f};
};

// Moves the scale from the one ParticleElementSize stored in startScale to one drawn here, so that
// element has to be initialised first.
class ParticleElementTransSize : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTransSize)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    void stepParticle(MoEffectRenderParticle* particle) override;
    MoEffectRangeValue<float> SizeX{1.0f, 1.0f};
    MoEffectRangeValue<float> SizeY{1.0f, 1.0f};
    MoEffectRangeValue<float> ScaleFactor{1.0f, 1.0f};
};

class ParticleElementAlphaFade : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementAlphaFade)
    void stepParticle(MoEffectRenderParticle* particle) override;
    // With 25 and 75 the alpha rises over the first quarter of life, is left alone in the middle
    // and falls over the last quarter.
    MoEffectRangeValue<float> disprange{25.0f, 75.0f};
};

class ParticleTurnToDirectionEnabled : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleTurnToDirectionEnabled)
    void InitializeParticle(MoEffectRenderEmitter* emitter, MoEffectRenderParticle* particle) override;
    // Goes to the deterministic emitter as directionAngleAdd; the incremental hook sets just the
    // turnToDirection flag.
    float Rotation = 0.0f;
};

// Copies and compares its enabled flag only.
class ParticleInfiniteEmitEnabled : public MoEffectElementBase {
    // No incremental hook is overridden here; the element acts through the deterministic fill,
    // which marks the emitter as infinite.
    MO_EFFECT_ELEMENT(ParticleInfiniteEmitEnabled)
    int calcGen = 0;
};

#undef MO_EFFECT_ELEMENT
