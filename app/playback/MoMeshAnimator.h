#pragma once
// Bone numbering of a model for mesh skinning.

class MoModel;

class MoMeshAnimator {
public:
    // Numbers every bone part without a number with the next free one and
    // refills the model's bone list from the bone parts.
    static void makeMeshBoneList(MoModel* model);
};
