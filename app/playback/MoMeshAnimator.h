#pragma once
// Mesh skinning of one decoder: the lists of its mesh, bone and joint part
// states, the bone numbering of the model, the stored bindings and the
// per-frame deformation.

#include <vector>

class MoAnimeDecoder;
class MoPartState;

class MoMeshAnimator {
public:
    virtual ~MoMeshAnimator() = default;

    void setAnimeState(MoAnimeDecoder* decoder) { animeState = decoder; }
    // The largest bone index among the decoder's bone states; -1 for none.
    int getMaxBoneID() const;
    // Refills the lists; bones without a number get the next free ones, and
    // the model's bone list is rebuilt from them.
    void makeMeshBoneList();
    // Builds every mesh and loads its stored binding.
    void modelLoad();
    void bindAll();
    // Deforms every mesh for the frame.
    void update();

    MoAnimeDecoder* animeState = nullptr;   // not owned
    std::vector<MoPartState*> meshList;
    std::vector<MoPartState*> boneList;
    std::vector<MoPartState*> jointList;
};
