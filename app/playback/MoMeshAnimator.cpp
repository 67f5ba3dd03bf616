#include "app/playback/MoMeshAnimator.h"

#include "app/model/MoModel.h"
#include "app/model/MoPart.h"

#include <algorithm>

void MoMeshAnimator::makeMeshBoneList(MoModel* model) {
    std::int32_t next = 0;
    for (const MoPart* part : model->getPartList())
        if (part->type == MoPartType::armature) next = std::max(next, part->boneIndex + 1);
    model->boneList.clear();
    for (MoPart* part : model->getPartList()) {
        if (part->type != MoPartType::armature) continue;
        if (part->boneIndex < 0) part->boneIndex = next++;
        model->boneList[part->name] = part->boneIndex;
    }
}
