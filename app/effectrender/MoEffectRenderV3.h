#pragma once
// The deterministic effect runtime (render version 2): one emitter per
// emitter node, every particle computed in closed form from the frame, so
// any frame can be drawn directly and nothing carries over between draws.

#include "app/effects/IMoEffectRenderer.h"
#include "app/effects/MoEffectEmitter.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoRgba.h"

#include <cstdint>
#include <memory>
#include <vector>

class MoEffectRenderV3 : public IMoEffectRenderer {
public:
    MoEffectRenderV3() = default;
    MoEffectRenderV3(const MoEffectRenderV3&) = delete;
    MoEffectRenderV3& operator=(const MoEffectRenderV3&) = delete;
    ~MoEffectRenderV3() override;

    void update(float delta) override;
    void draw() override;
    void reload() override;
    void setSeed(std::uint32_t value) override { seed = value * MoEffectEmitter::kSeedFactor; }
    void setEffectData(MoEffectModel* model) override;
    void setParentAnimeState(MoPartState* state) override { parentState = state; }
    void setFrame(float value) override { frame = value; }
    float getFrame() override { return frame; }
    int getCurrentFPS() override;
    void debugDraw() override { debugDrawRequest = true; }
    bool isplay() override { return effectData && playing; }
    int getVersion() override { return 2; }
    int getLayoutDrawParticleNum() override { return layoutDrawParticleNum; }
    int getDrawParticleNum() override { return drawParticleNum; }
    int getUpdateTime() override { return updateTime; }
    int getUpdateParticleNum() override { return updateParticleNum; }
    int getMaxDrawParticle() override { return maxDrawParticle; }
    bool isInfinity() override { return infinite; }
    bool knowsTimeLength() override { return true; }
    int getEffectTimeLength() override { return effectTimeLength; }
    virtual bool isWarning() { return warning; }

    void initEmitter(MoEffectEmitter* emitter, MoEffectNode* node);
    void clearEmitterList();
    void particleDraw(MoEffectEmitter* emitter, double time, MoEffectEmitter* parent,
                      const MoEffectEmitter::particleDrawData* parentData);
    void drawSprite(MoCell* cell, const MoVector2& pos, const MoVector2& scale, float rot, float direc,
                    const MoRgba<float>& color, MoRenderBlendType blend);

    // Draw time in milliseconds per whole frame, for the editor's graph.
    const float* getFrameTimeTable() const { return frameTimeTable.get(); }
    int getFrameTimeTableSize() const { return frameTimeTableSize; }
    const std::vector<MoEffectEmitter*>& getDrawList() const { return drawList; }

    // Emitters at most under the root and under one parent emitter.
    static constexpr int kMaxChildEmitters = 10;
    static constexpr int kMaxFrameTimeTable = 4096;

private:
    void drawMarkers(const MoEffectEmitter* emitter, float x, float y, float turn);

    MoEffectModel* effectData = nullptr;
    std::vector<MoEffectEmitter*> emitterList;   // owned, indexed by node
    std::vector<MoEffectEmitter*> drawList;
    std::uint32_t seed = 0;
    float layoutScale[2] = {0.0f, 0.0f};
    float frame = 0.0f;
    int effectTimeLength = 0;
    bool infinite = false;
    MoPartState* parentState = nullptr;
    bool warning = false;
    int updateParticleNum = 0;
    int drawParticleNum = 0;
    int layoutDrawParticleNum = 0;
    int updateTime = 0;
    int maxDrawParticle = 0;
    std::unique_ptr<float[]> frameTimeTable;
    int frameTimeTableSize = 0;
    bool debugDrawRequest = false;
};

// Draw order: ascending priority, then ascending uid.
bool compare_priority(const MoEffectEmitter* a, const MoEffectEmitter* b);
