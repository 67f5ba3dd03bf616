#pragma once
// Mesh skinning of one decoder: the lists of its mesh, bone and joint part
// states, stable bone numbers, the stored bindings of the meshes, automatic
// binding to the bones of a mesh's joint, and the per-frame skinning.

#include <cstdint>
#include <functional>
#include <vector>

class MoAnimeDecoder;
class MoPart;
class MoPartState;

class MoMeshAnimator {
public:
    MoMeshAnimator() = default;
    virtual ~MoMeshAnimator() = default;

    void setAnimeState(MoAnimeDecoder* decoder) { animeState = decoder; }
    // The largest bone index among the decoder's bone states, -1 for none.
    std::int32_t getMaxBoneID() const;
    // Sorts the decoder's states into the three lists, numbers new bones
    // above the largest number in use and refills the model's bone list.
    void makeMeshBoneList();
    // Builds every mesh and copies the stored bindings into it.
    void modelLoad();
    // The nearest joint above the part, stopping at the root: the joint
    // whose bones weigh the part when it is a mesh.
    static MoPart* getParentJoint(const MoPart* part);
    // The bones of the mesh's joint (not those below a nested joint), at
    // most 128; false without decoder or animation.
    bool getBindableBoneList(MoPartState* mesh, std::vector<MoPartState*>& bones) const;
    bool bindMesh(MoPartState* mesh);
    void bindAll();
    // Skins or places every mesh for this frame.
    void update();

    // The bone index the manual-weight view filters on, -1 when it does not;
    // the weight editor installs the real query.
    static std::function<std::int32_t()> manualWeightFilterBoneId;

    MoAnimeDecoder* animeState = nullptr;   // not owned
    std::vector<MoPartState*> meshList;    // in the decoder's state order
    std::vector<MoPartState*> boneList;
    std::vector<MoPartState*> jointList;
};

// Appends the states of the armature parts below the joint, depth first,
// not entering nested joints, up to 128.
void getBoneList3(MoPartState* mesh, MoPart* joint, std::vector<MoPartState*>& bones);
