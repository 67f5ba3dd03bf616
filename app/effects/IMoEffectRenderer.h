#pragma once
// The one interface through which part states and the editors play an
// effect. Every operation has a default body; each runtime overrides what
// it needs.

#include <cstdint>
#include <memory>

class MoEffectModel;
class MoPartState;

class IMoEffectRenderer {
public:
    virtual ~IMoEffectRenderer() = default;

    virtual void update(float delta) {}
    virtual void draw() {}
    virtual void reload() {}
    virtual void setSeed(std::uint32_t seed) {}
    virtual void setEffectData(MoEffectModel* model) {}
    virtual void setParentAnimeState(MoPartState* state) {}
    virtual void setFrame(float frame) {}
    virtual float getFrame() { return 0.0f; }
    virtual int getCurrentFPS() { return 30; }
    virtual void debugDraw() {}
    virtual void play() {
        paused = false;
        playing = true;
    }
    virtual void stop() { playing = false; }
    virtual void pause() {
        paused = true;
        playing = false;
    }
    virtual void setLoop(bool value) { loop = value; }
    // Kept only; no runtime plays backwards.
    virtual void setReverse(bool value) { reverse = value; }
    virtual bool isplay() { return playing; }
    virtual bool ispause() { return paused; }
    virtual bool isloop() { return loop; }
    virtual int getVersion() { return 0; }
    virtual int getAnimeFrameOffset() { return 0; }
    virtual void setAnimeFrameOffset(unsigned int offset) {}
    virtual int getLayoutDrawParticleNum() { return 0; }
    virtual int getDrawParticleNum() { return 0; }
    virtual int getUpdateTime() { return 0; }
    virtual int getUpdateParticleNum() { return 0; }
    virtual int getMaxDrawParticle() { return 0; }
    virtual bool isInfinity() { return false; }
    // The effect's length in frames, for a runtime that knows it before
    // playing (the deterministic one).
    virtual bool knowsTimeLength() { return false; }
    virtual int getEffectTimeLength() { return 0; }

    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool reverse = false;
    // Write the destination alpha with separate blend functions.
    bool separateAlphaBlend = false;
};

// Makes the runtime an effect part plays with. The effect runtimes install
// their maker at start-up (MoServices); without one an effect part gets
// this interface's neutral runtime, which draws nothing.
using MoEffectRendererMaker = std::unique_ptr<IMoEffectRenderer> (*)();
// Returns the previous maker; null removes it.
MoEffectRendererMaker MoSetEffectRendererMaker(MoEffectRendererMaker maker);
std::unique_ptr<IMoEffectRenderer> MoMakeEffectRenderer();
