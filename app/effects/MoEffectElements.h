#pragma once
// The seventeen particle elements of an emitter, in registration order.
// Fields carry their XML keys as names.

#include "app/effects/MoEffectElementBase.h"
#include "app/serialization/MoVector.h"

#define MO_EFFECT_ELEMENT(Class)                                                                 \
public:                                                                                          \
    Class();                                                                                     \
    MoEffectElementBase* new_() const override { return new Class(); }                          \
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

class ParticleElementBasic : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementBasic)
    int priority = 64;
    int maximumParticle = 20;
    int attimeCreate = 1;
    int interval = 1;
    int lifetime = 30;
    MoEffectRangeValue<float> speed{5.0f, 5.0f};
    MoEffectRangeValue<int> lifespan{30, 30};
    float angle = 0.0f;
    float angleVariance = 45.0f;
};

class ParticleElementRndSeedChange : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementRndSeedChange)
    int Seed = 0;
};

class ParticleElementDelay : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementDelay)
    int DelayTime = 0;
};

class ParticleElementGravity : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementGravity)
    MoVector2 Gravity{0.0f, -3.0f};
};

class ParticleElementPosition : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementPosition)
    MoEffectRangeValue<float> OffsetX{0.0f, 0.0f};
    MoEffectRangeValue<float> OffsetY{0.0f, 0.0f};
};

class ParticleElementTransSpeed : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTransSpeed)
    MoEffectRangeValue<float> Speed{0.0f, 0.0f};
};

class ParticleElementRotation : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementRotation)
    MoEffectRangeValue<float> Rotation{0.0f, 0.0f};
    MoEffectRangeValue<float> RotationAdd{0.0f, 0.0f};
};

class ParticleElementRotationTrans : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementRotationTrans)
    float RotationFactor = 0.0f;
    float EndLifeTimePer = 75.0f;
};

class ParticleElementTangentialAcceleration : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTangentialAcceleration)
    MoEffectRangeValue<float> Acceleration{0.0f, 0.0f};
};

class ParticlePointGravity : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticlePointGravity)
    MoVector2 Position{0.0f, 0.0f};
    float Power = 0.0f;
};

class ParticleElementInitColor : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementInitColor)
    MoEffectColorRange Color{MoRgba<unsigned char>(255, 255, 255, 255), MoRgba<unsigned char>(255, 255, 255, 255)};
};

class ParticleElementTransColor : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTransColor)
    MoEffectColorRange Color{MoRgba<unsigned char>(255, 255, 255, 255), MoRgba<unsigned char>(255, 255, 255, 255)};
};

class ParticleElementSize : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementSize)
    MoEffectRangeValue<float> SizeX{1.0f, 1.0f};
    MoEffectRangeValue<float> SizeY{1.0f, 1.0f};
    MoEffectRangeValue<float> ScaleFactor{1.0f, 1.0f};
};

class ParticleElementTransSize : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementTransSize)
    MoEffectRangeValue<float> SizeX{1.0f, 1.0f};
    MoEffectRangeValue<float> SizeY{1.0f, 1.0f};
    MoEffectRangeValue<float> ScaleFactor{1.0f, 1.0f};
};

class ParticleElementAlphaFade : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleElementAlphaFade)
    MoEffectRangeValue<float> disprange{25.0f, 75.0f};
};

class ParticleTurnToDirectionEnabled : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleTurnToDirectionEnabled)
    float Rotation = 0.0f;
};

// Copies and compares its enabled flag only.
class ParticleInfiniteEmitEnabled : public MoEffectElementBase {
    MO_EFFECT_ELEMENT(ParticleInfiniteEmitEnabled)
    int calcGen = 0;
};

#undef MO_EFFECT_ELEMENT
