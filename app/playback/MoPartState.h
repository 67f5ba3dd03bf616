#pragma once
// The run-time state of one model part while an animation plays: its world
// placement, what the effect renderers read of the part they are drawn
// under, and the runtime mesh of a mesh part with its per-vertex bone
// weights.

#include "app/serialization/MoGeometry.h"
#include "app/serialization/MoVector.h"

#include <cstdint>
#include <vector>

class MoPart;
class MoPartState;

// The bone influences of one vertex as the skinning reads them: the first
// count slots, a slot without bone state skipped, weight times 0.01.
struct StBoneWeight {
    static constexpr int kSlots = 128;

    std::int32_t weight[kSlots] = {};
    MoPartState* bone[kSlots] = {};
    MoVector3 offset[kSlots];
    std::int32_t count = 0;
};

class MoMeshPart {
public:
    std::int32_t vertexCount() const { return static_cast<std::int32_t>(boneWeights.size()); }

    std::vector<StBoneWeight> boneWeights;   // one per vertex
    bool bound = false;                      // some vertex has a bone
};

class MoPartState {
public:
    MoPartState() = default;
    explicit MoPartState(MoPart* part_) : part(part_) {}
    virtual ~MoPartState() = default;

    // Alpha the part's children and companions draw with: the local alpha
    // when a local-alpha key was evaluated this frame.
    float effectiveAlpha() const { return localAlphaSet ? localAlpha : alpha; }
    const MoVector3& getWorldPosition() const { return worldPosition; }

    MoPart* part = nullptr;        // not owned
    MoMeshPart* mesh = nullptr;    // not owned
    float alpha = 1.0f;
    float localAlpha = 1.0f;
    bool localAlphaSet = false;
    MoTransformMatrix worldMatrix;
    MoVector3 worldPosition;
};
