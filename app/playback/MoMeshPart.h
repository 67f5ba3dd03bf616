#pragma once
// The deformable mesh of one mesh part state: its per-vertex bone weights
// and the vertices the skinning and the drawing work on.

#include "app/serialization/MoVector.h"

#include <cstdint>
#include <vector>

class MoCell;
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
    MoMeshPart() = default;
    MoMeshPart(MoPartState* owner_, MoCell* cell_) : cell(cell_), owner(owner_) {}
    MoMeshPart(const MoMeshPart&) = delete;
    MoMeshPart& operator=(const MoMeshPart&) = delete;

    // Builds the vertices and empty bindings from the cell's mesh.
    void makeMesh();
    // Places the vertices for this frame: skinned when bound, else rigidly.
    void updateTransformMesh();
    // Places the vertices rigidly by the matrix (16 floats, row vectors).
    void updateMatrix(const float* matrix);

    std::int32_t vertexCount() const { return static_cast<std::int32_t>(boneWeights.size()); }

    std::vector<StBoneWeight> boneWeights;   // one per vertex
    MoCell* cell = nullptr;                  // not owned
    MoPartState* owner = nullptr;            // not owned
    bool bound = false;                      // some vertex has a bone
};
