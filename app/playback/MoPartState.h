#pragma once
// The runtime state of a part while an animation is evaluated, with the
// runtime mesh of a mesh part and its per-vertex bone weights.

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
    explicit MoPartState(MoPart* part_) : part(part_) {}
    virtual ~MoPartState() = default;

    const MoVector3& getWorldPosition() const { return worldPosition; }

    MoPart* part;   // not owned
    MoMeshPart* mesh = nullptr;   // not owned
    MoVector3 worldPosition;
    // World transform: x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5].
    double matrix[6] = {1, 0, 0, 0, 1, 0};
};
