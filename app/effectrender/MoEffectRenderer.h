#pragma once
// The incremental effect runtime (render version 1): atoms created from the
// node tree into fixed pools, advanced by each update's time step, drawn in
// batches by emitter priority. A frame is reached only by replaying from
// the start in half-frame steps.

#include "app/effects/IMoEffectRenderer.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectRenderAtoms.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class MoEffectRenderer : public IMoEffectRenderer, public MoEffectAtomRuntime {
public:
    MoEffectRenderer();
    MoEffectRenderer(const MoEffectRenderer&) = delete;
    MoEffectRenderer& operator=(const MoEffectRenderer&) = delete;
    ~MoEffectRenderer() override;

    void update(float delta) override;
    void draw() override;
    void reload() override;
    void setSeed(std::uint32_t value) override { seed = value; }
    void setEffectData(MoEffectModel* model) override;
    void setParentAnimeState(MoPartState* state) override { parentState = state; }
    void setFrame(float frame) override;
    int getCurrentFPS() override;
    void debugDraw() override;
    void play() override {
        playing = true;
        paused = false;
    }
    void stop() override { playing = false; }
    void pause() override { paused = true; }
    void setLoop(bool value) override { loop = value; }
    int getVersion() override { return 1; }
    int getAnimeFrameOffset() override { return static_cast<int>(animeFrameOffset); }
    void setAnimeFrameOffset(unsigned int offset) override { animeFrameOffset = offset; }

    MoEffectRenderAtom* CreateAtom(std::uint32_t atomSeed, MoEffectRenderAtom* parent, MoEffectNode* node) override;
    float getFrameDelta() const override { return frameDelta; }
    const MoEffectRenderAtom* getRoot() const override { return root.get(); }
    bool getParentMatrix(MoTransformMatrix& matrix) const override;
    void drawCell(const MoCell* cell, const MoTransformMatrix& matrix, const MoRgba<float>& color) override;

    // Gives every slot back; atoms are not freed.
    void clearUpdateList();

    const std::vector<MoEffectRenderAtom*>& getUpdateList() const { return updateList; }
    const std::list<MoEffectDrawBatch*>& getDrawBatchList() const { return drawBatchList; }
    int getEmitterCount() const { return emitterCount; }
    int getParticleCount() const { return particleCount; }

    static constexpr int kMaxEmitters = 1024;
    static constexpr int kMaxParticles = 4096;
    static constexpr int kSpareSlots = 16;

private:
    MoEffectModel* effectData = nullptr;
    std::uint32_t seed = 0;
    std::unique_ptr<MoEffectRenderEmitter[]> emitterPool;
    std::unique_ptr<MoEffectRenderParticle[]> particlePool;
    std::unique_ptr<MoEffectDrawBatch[]> drawBatchPool;
    int emitterCount = 0;
    int particleCount = 0;
    int drawBatchCount = 0;
    std::unique_ptr<MoEffectRenderAtom> root;
    unsigned int animeFrameOffset = 0;
    float frameDelta = 0.0f;
    MoPartState* parentState = nullptr;
    std::vector<MoEffectRenderAtom*> updateList;
    std::list<MoEffectDrawBatch*> drawBatchList;
};

// Draw order of batches: ascending priority.
bool compare_priority(const MoEffectDrawBatch* a, const MoEffectDrawBatch* b);
// Initialized, and dead or out of life (which clears alive).
bool isAtomFinished(MoEffectRenderAtom* atom);
