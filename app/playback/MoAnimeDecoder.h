#pragma once
// Evaluates one animation of an animation pack into one part state per
// model part, sorts them into drawing order by priority or depth, runs the
// mask passes, carries the camera matrix and drives the mesh skinning.

#include "app/playback/MoPartState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class MoAnime;
class MoMeshAnimator;
class MoPart;

class MoAnimeDecoder {
public:
    MoAnimeDecoder();
    MoAnimeDecoder(const MoAnimeDecoder&) = delete;
    MoAnimeDecoder& operator=(const MoAnimeDecoder&) = delete;

    // Binds the animation (frame 0) and builds the part states.
    virtual void initialize(MoAnime* anime);
    // True when some instance part leads back to its own pack; depth gets
    // the largest nesting depth any state reported.
    virtual bool checkInstanceStack(int* depth = nullptr);
    // Recreates every part state from the model, under the GL lock.
    virtual void rebuild();
    // Evaluates the current frame: every state in model order, then the
    // stable sort of the draw and mask lists, then the mesh skinning.
    virtual void update();
    virtual void draw(float alpha, bool destinationAlpha, bool withMasks);
    // The state of the part, null for a part of another model.
    virtual MoPartState* getPartState(const MoPart* part);
    virtual ~MoAnimeDecoder();
    virtual std::string GetType() const { return "MoAnimeState"; }
    // Fresh effect seeds and timing for a restart of playback.
    virtual void restartTriger();
    virtual void stopTriger();

    MoAnime* getAnime() const { return anime_; }
    MoPartState* getRootPart();
    // Makes the state the parent of the root part's state and rebuilds.
    void attachToParentState(MoPartState* state);
    // First mask pass: every visible mask, topmost first, into the stencil.
    void applyMask(float alpha, bool destinationAlpha);
    void setMaskFuncFlag(bool on) { masksOn = on; }
    void setMaskParentSetting(bool on) { maskInfluenceOn = on; }
    void MeshBindArrayRebuild();
    void meshUpdate();
    bool IsCameraEnable() const { return cameraOn; }
    void ResetCameraMatrix();
    void SetCameraMatrix(const float matrix[16]);
    void GetCameraMatrix(float out[16]) const;

    MoMeshAnimator* getMeshAnimator() const { return meshAnimator.get(); }
    const std::vector<MoPartState*>& getDrawList() const { return drawList; }
    const std::vector<MoPartState*>& getSortedMasks() const { return sortedMasks; }
    int getStateCount() const { return stateCount; }
    MoPartState* getState(int i) const { return &partStates[i]; }

    // What the draw order is sorted by: the priority or the depth, then the
    // model order.
    struct DrawKey {
        std::int32_t priority;
        float depth;
        int index;
    };

    float currentFrame = 0.0f;
    float lastStep = 0.0f;
    bool reverse = false;
    float speed = 1.0f;
    int drawnCount = 0;
    MoPartState* outerParentState = nullptr;   // not owned
    bool masksOn = true;
    bool maskInfluenceOn = true;
    bool rebindMeshes = false;

protected:
    MoAnime* anime_ = nullptr;   // not owned

private:
    // Root alpha of the draw passes; false when nothing may be drawn.
    bool rootAlpha(float* out);
    // Sorts states of this decoder into draw order.
    void sortDrawOrder(std::vector<MoPartState*>* list, bool byPrio);

    std::unique_ptr<MoMeshAnimator> meshAnimator;
    std::unique_ptr<MoPartState[]> partStates;
    std::vector<MoPartState*> maskList;
    std::vector<MoPartState*> sortedMasks;
    std::vector<MoPartState*> drawList;
    std::vector<DrawKey> drawKeys;   // reused by every sort
    std::vector<DrawKey> stateKeys;  // by state, taken as update goes
    // The state of each part, filled with the states: the canvas looks
    // parts up several times per part and frame.
    std::unordered_map<const MoPart*, MoPartState*> statesByPart;
    int stateCount = 0;
    bool cameraOn = false;
    float cameraMatrix[16];
};
