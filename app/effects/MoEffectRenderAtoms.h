#pragma once
// The atoms of the incremental effect runtime: the root, one emitter atom
// per emitter node instance and one particle atom per live particle. Each
// keeps its own state and is advanced by a time step; atoms are slots of the
// renderer's pools, so nothing here allocates. The atoms reach the renderer
// that drives them (app/effectrender) only through MoEffectAtomRuntime.

#include "app/effects/MoEffectEmitter.h"
#include "app/effects/MoEffectNode.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"

#include <cstdint>
#include <list>

class MoCell;
class MoEffectRenderAtom;
class MoTransformMatrix;
struct MoEffectDrawBatch;

// What the atoms ask of the renderer that drives them: atoms from its
// pools, the step of the update under way and the drawing of a cell.
class MoEffectAtomRuntime {
public:
    // A fresh atom of the node's kind under the parent, or null when the
    // kind creates none or its pool is used up.
    virtual MoEffectRenderAtom* CreateAtom(std::uint32_t atomSeed, MoEffectRenderAtom* parent, MoEffectNode* node) = 0;
    virtual float getFrameDelta() const = 0;
    virtual const MoEffectRenderAtom* getRoot() const = 0;
    // The world matrix of the part the effect is drawn under; false, and
    // the matrix untouched, without one.
    virtual bool getParentMatrix(MoTransformMatrix& matrix) const = 0;
    // The cell's quad, centred on its pivot, under the matrix.
    virtual void drawCell(const MoCell* cell, const MoTransformMatrix& matrix, const MoRgba<float>& color) = 0;

protected:
    ~MoEffectAtomRuntime() = default;
};

class MoEffectRenderAtom {
public:
    MoEffectRenderAtom() = default;
    virtual ~MoEffectRenderAtom() = default;

    // Back to the initial values.
    virtual void Initialize();
    virtual bool genarate(MoEffectAtomRuntime* renderer) { return true; }
    virtual void update(float delta) {}
    virtual void draw(MoEffectAtomRuntime* renderer) {}
    virtual void debugdraw() {}
    virtual void count() {}

    MoVector3 position{0.0f, 0.0f, 0.0f};
    float rotation = 0.0f;
    MoVector2 scale{1.0f, 1.0f};
    MoEffectRenderAtom* parent = nullptr;
    MoEffectNode* node = nullptr;
    bool alive = true;
    bool initialized = false;
    bool childrenCreated = false;
    float lifetime = 10.0f;
    float existTime = 0.0f;
    float lifeLeft = 1.0f;
    // The root's only: alpha of the part the effect is drawn under.
    float alpha = 1.0f;
};

class MoEffectRenderEmitter : public MoEffectRenderAtom {
public:
    void Initialize() override;
    bool genarate(MoEffectAtomRuntime* renderer) override;
    void update(float delta) override;
    void debugdraw() override;
    void count() override { particleCount = 0; }

    // Seeds 0 to 31 start from the seed table.
    void setSeed(std::uint32_t s);
    void TrushRandom(int n);
    // 32-bit xorshift with the shifts 13 left, 17 right, 15 left.
    std::uint32_t rand_uint32() { return rand.next(); }

    // Draws of the elements, each from this emitter's generator.
    float randomRange(float a, float b);
    float randomVariance(float a, float v);
    // hi itself is never reached; equal bounds take no draw.
    unsigned char randomByte(unsigned char a, unsigned char b);
    MoRgba<unsigned char> randomColor(const MoRgba<unsigned char>& a, const MoRgba<unsigned char>& b);

    std::uint32_t seed = 0;
    MoCell* cell = nullptr;
    MoEffectNode* particleNode = nullptr;
    MoXorShift32 rand;
    int maximumParticle = 0;
    int delayTime = 0;
    float interval = 0.0f;
    float emissionClock = 0.0f;
    int attimeCreate = 0;
    int particleCount = 0;
    bool generateEnabled = true;
    int priority = 0;
    MoEffectDrawBatch* drawBatch = nullptr;

    static const std::uint32_t seedTable[32];
    // Bursts one genarate emits at most beyond the first.
    static constexpr int kMaxBursts = 200;
};

// The renderer's batch of one emitter's particles, which the emitter keeps
// up to date with its priority, cell and blend type.
struct MoEffectDrawBatch {
    int priority = 0;
    MoCell* cell = nullptr;
    MoRenderBlendType blendType = MoRenderBlendType::mix;
    std::list<MoEffectRenderAtom*> atoms;   // in creation order
};

class MoEffectRenderParticle : public MoEffectRenderAtom {
public:
    void Initialize() override;
    bool genarate(MoEffectAtomRuntime* renderer) override;
    void update(float delta) override;
    void draw(MoEffectAtomRuntime* renderer) override;
    void count() override;
    virtual void updateForces(float delta);
    virtual void updatePosition(float delta);

    MoCell* cell = nullptr;
    MoEffectRenderEmitter* emitter = nullptr;
    MoEffectBehavior* behavior = nullptr;
    MoVector2 startPosition{0.0f, 0.0f};
    MoVector2 previousPosition{0.0f, 0.0f};
    MoVector2 particlePosition{0.0f, 0.0f};
    float particleRotation = 0.0f;
    float rotationAdd = 0.0f;
    float endRotationAdd = 0.0f;
    float startRotationAdd = 0.0f;
    MoVector2 particleScale{1.0f, 1.0f};
    MoVector2 startScale{1.0f, 1.0f};
    MoVector2 scaleRate{0.0f, 0.0f};
    MoRgba<unsigned char> color{255, 255, 255, 255};
    MoRgba<unsigned char> startColor{255, 255, 255, 255};
    MoRgba<unsigned char> endColor{255, 255, 255, 255};
    float speed = 0.0f;
    float firstSpeed = 0.0f;
    float endSpeed = 0.0f;
    MoVector2 direction{0.0f, 0.0f};
    MoVector2 gravityVelocity{0.0f, 0.0f};
    float tangentialAcceleration = 0.0f;
    float directionAngle = 0.0f;
    bool turnToDirection = false;
    MoVector2 acceleration{0.0f, 0.0f};

    // Child emitters one particle creates at most.
    static constexpr int kMaxChildren = 201;
};
