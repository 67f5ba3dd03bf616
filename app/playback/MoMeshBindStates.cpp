// The mesh binding's exchange with the runtime meshes of the player: the
// members of MoMeshBind and MoMeshBindInfo that read or fill part states and
// their bone-weight records live with the player, whose types they are.
#include "app/model/MoMeshBind.h"

#include "app/model/MoPart.h"
#include "app/playback/MoPartState.h"

#include <algorithm>
#include <cstdint>
#include <map>

// The binding holds as many influences as the runtime record has room for.
static_assert(MoMeshBind::kMaxInfluences == StBoneWeight::kSlots);

void MoMeshBindInfo::setBoneWeight(const StBoneWeight& record) {
    params.clear();
    const int used = std::clamp(record.count, 0, StBoneWeight::kSlots);
    for (int k = 0; k < used; ++k) {
        const MoPartState* bone = record.bone[k];
        if (!bone || !bone->part) continue;
        VerticesParam p;
        p.weight = record.weight[k];
        p.boneName = bone->part->name;
        p.boneIndex = bone->part->boneIndex;
        p.offset = record.offset[k];
        params.push_back(p);
    }
    bindBoneNum = static_cast<std::int32_t>(params.size());
}

// Influences whose bone has no state are left out and the others move up,
// so the record's first count slots are all complete and no slot keeps a
// bone of an earlier binding.
void MoMeshBindInfo::putBoneWeight(StBoneWeight* record, const std::vector<MoPartState*>& boneStates) {
    std::map<std::int32_t, MoPartState*> byIndex;
    for (MoPartState* state : boneStates)
        if (state && state->part) byIndex[state->part->boneIndex] = state;
    isBind = false;
    if (!record) return;
    int found = 0;
    for (const VerticesParam& p : params) {
        const auto it = byIndex.find(p.boneIndex);
        if (it == byIndex.end() || found == StBoneWeight::kSlots) continue;
        record->offset[found] = p.offset;
        record->weight[found] = p.weight;
        record->bone[found] = it->second;
        ++found;
        isBind = true;
    }
    for (int k = found; k < StBoneWeight::kSlots; ++k) record->bone[k] = nullptr;
    record->count = found;
}

void MoMeshBind::copyFromMoMeshPart(const MoPartState* state, const MoMeshPart* mesh) {
    if (!mesh) return;
    meshName = state && state->part ? state->part->name : UnicodeString();
    bindInfos.clear();
    bindInfos.reserve(mesh->boneWeights.size());
    for (const StBoneWeight& record : mesh->boneWeights) {
        MoMeshBindInfo info;
        info.setBoneWeight(record);
        bindInfos.push_back(std::move(info));
    }
}

void MoMeshBind::copyToMoMeshPart(MoMeshPart* mesh, const std::vector<MoPartState*>& boneStates) {
    if (!mesh) return;
    mesh->bound = false;
    const std::size_t n = std::min(bindInfos.size(), mesh->boneWeights.size());
    for (std::size_t i = 0; i < n; ++i) {
        bindInfos[i].putBoneWeight(&mesh->boneWeights[i], boneStates);
        if (bindInfos[i].isBind) mesh->bound = true;
    }
}
