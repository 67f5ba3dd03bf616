#pragma once
// The emitter of the deterministic runtime: every particle is a pure
// function of the emitter's parameters, its seeds and the frame.

#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"

#include <cstdint>
#include <memory>
#include <vector>

class MoCell;
class MoEffectBehavior;

// [0, 1) from the top 23 bits of a draw.
float frand(std::uint32_t u);
// start + (end - start) * rate, truncated toward zero.
unsigned char lerpChannel(unsigned char from, unsigned char to, float rate);
float lerpFloat(float a, float b, float rate);

// 32-bit xorshift with the shifts 13 left, 17 right, 15 left.
struct MoXorShift32 {
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 15;
        return state;
    }
    // [0, 1) from the top 23 bits of a step.
    float nextFloat();
    // u × range + min.
    float next(float min, float range) { return nextFloat() * range + min; }

    std::uint32_t state = 0;
};

// A = from + (to - from) * u * (2 - u) with u = min(t, d) / d; 0 when d is 0.
double OutQuad(double t, double d, double to, double from);

class MoEffectEmitter {
public:
    struct emitPattern {
        int uid;
        int life;
        int cycle;
    };
    struct particleExistData {
        int cycleIndex;
        int exist;
        int born;
        int stime;
        int endtime;
    };
    struct particleDrawData {
        int id = 0;
        int pid = 0;
        int stime = 0;
        int endtime = 0;
        float x = 0.0f;
        float y = 0.0f;
        float rot = 0.0f;
        float direc = 0.0f;
        MoRgba<unsigned char> color{255, 255, 255, 255};
        MoVector2 scale{1.0f, 1.0f};
    };

    static constexpr std::uint32_t kSeedFactor = 7573;

    MoEffectEmitter() = default;
    MoEffectEmitter(const MoEffectEmitter&) = delete;
    MoEffectEmitter& operator=(const MoEffectEmitter&) = delete;

    // Birth times, life patterns and the seed table, once per reload.
    void precalculate2();
    // The state of every slot at the time; slot selects the patterns.
    void updateEmitter(double time, int slot);
    const particleExistData& getParticleDataFromID(int index) const { return particleExistList[index]; }
    // Fills d (id, pid, stime, endtime given) for the time.
    void updateParticle(float time, particleDrawData& d, bool nested);

    // Parameters, filled by the elements of the behaviour.
    int priority = 0;
    int lifetime = 15;
    int interval = 1;
    int attimeCreate = 2;
    int maximumParticle = 32;
    int lifespanMin = 15;
    int lifespanRange = 15;
    bool infinite = false;
    float speedMin = 0.0f, speedRange = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f;
    bool useGravity = false;
    MoVector2 gravity;
    bool usePosition = false;
    MoVector2 offsetMin, offsetRange;
    bool useRotation = false;
    float rotationMin = 0.0f, rotationRange = 0.0f, rotationAddMin = 0.0f, rotationAddRange = 0.0f;
    bool useRotationTrans = false;
    float rotationFactor = 0.0f, endLifeTimePer = 0.0f;
    bool useTangentialAcceleration = false;
    float accelerationMin = 0.0f, accelerationRange = 0.0f;
    bool useInitColor = false;
    MoRgba<unsigned char> initColorMin, initColorRange;
    bool useTransColor = false;
    MoRgba<unsigned char> transColorMin, transColorRange;
    bool useSize = false;
    MoVector2 sizeMin, sizeRange;
    float scaleFactorMin = 0.0f, scaleFactorRange = 0.0f;
    bool useTransSize = false;
    MoVector2 transSizeMin, transSizeRange;
    float transScaleFactorMin = 0.0f, transScaleFactorRange = 0.0f;
    float delay = 0.0f;
    bool usePointGravity = false;
    MoVector2 pointGravityPosition;
    float pointGravityPower = 0.0f;
    bool useAlphaFade = false;
    float fadeInPercent = 0.0f, fadeOutPercent = 0.0f;
    bool useTransSpeed = false;
    float transSpeedMin = 0.0f, transSpeedRange = 0.0f;
    bool useTurnToDirection = false;
    float directionAngleAdd = 0.0f;
    bool useOverwriteSeed = false;
    std::uint32_t overwriteSeed = 0;

    // Runtime state.
    MoXorShift32 rand;
    std::uint32_t seed = kSeedFactor;
    std::vector<emitPattern> patterns;
    std::vector<int> birthTimes;
    std::unique_ptr<particleExistData[]> particleExistList;
    std::unique_ptr<std::uint32_t[]> seedTable;
    std::uint32_t seedTableSize = 0;
    MoVector2 position;
    MoEffectEmitter* parentEmitter = nullptr;
    int parentIndex = -1;
    MoCell* cell = nullptr;
    MoEffectBehavior* behavior = nullptr;
    int endTime = 0;
    int uid = 0;

private:
    int existCapacity_ = 0;
};
