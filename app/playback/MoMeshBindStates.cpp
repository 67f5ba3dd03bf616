/*
 * Converts bone influences between the stored binding, which names a bone by number, and the
 * runtime records, which point to its state. Both directions go vertex by vertex in index order,
 * and both close the gaps left by influences without a usable bone.
 */
#include "app/playback/MoMeshBindStates.h"

#include "app/model/MoMeshBind.h"

#include "app/model/MoPart.h"
#include "app/playback/MoPartState.h"

#include <algorithm>
#include <cstdint>
#include <map>

// The binding holds as many influences as the runtime record has room for.
static_assert(MoMeshBind::kMaxInfluences == StBoneWeight::kSlots);

// The stored count is taken from the influences kept, not from the record: three slots with one
// lacking a bone give 2.
void setBoneWeight(MoMeshBindInfo& info, const StBoneWeight& record) {
    info.params.clear();
    const int used = std::clamp(record.count, 0, StBoneWeight::kSlots);
    for (int k = 0; k < used; ++k) {
        const MoPartState* bone = record.bone[k];
        if (!bone || !bone->part) continue;
        MoMeshBindInfo::VerticesParam p;
        p.weight = record.weight[k];
        p.boneName = bone->part->name;
        p.boneIndex = bone->part->boneIndex;
        p.offset = record.offset[k];
        info.params.push_back(p);
    }
    info.bindBoneNum = static_cast<std::int32_t>(info.params.size());
}

// Influences whose bone has no state are left out and the others move up,
// so the record's first count slots are all complete and no slot keeps a
// bone of an earlier binding.
void putBoneWeight(MoMeshBindInfo& info, StBoneWeight* record, const std::vector<MoPartState*>& boneStates) {
    // Should two states share a bone number, the later one in the list is used.
    std::map<std::int32_t, MoPartState*> byIndex;
    for (MoPartState* state : boneStates)
        if (state && state->part) byIndex[state->part->boneIndex] = state;
    // Cleared before the null check, so an entry without a record also ends up unbound.
    info.isBind = false;
    if (!record) return;
    int found = 0;
    for (const MoMeshBindInfo::VerticesParam& p : info.params) {
        const auto it = byIndex.find(p.boneIndex);
        if (it == byIndex.end() || found == StBoneWeight::kSlots) continue;
        record->offset[found] = p.offset;
        record->weight[found] = p.weight;
        record->bone[found] = it->second;
        ++found;
        info.isBind = true;
    }
    for (int k = found; k < StBoneWeight::kSlots; ++k) record->bone[k] = nullptr;
    record->count = found;
}

void copyFromMoMeshPart(MoMeshBind& bind, const MoPartState* state, const MoMeshPart* mesh) {
    if (!mesh) return;
    // Without a part the name becomes empty, but the influences are still copied.
    bind.meshName = state && state->part ? state->part->name : UnicodeString();
    bind.bindInfos.clear();
    bind.bindInfos.reserve(mesh->boneWeights.size());
    for (const StBoneWeight& record : mesh->boneWeights) {
        MoMeshBindInfo info;
        setBoneWeight(info, record);
        bind.bindInfos.push_back(std::move(info));
    }
}

void copyToMoMeshPart(MoMeshBind& bind, MoMeshPart* mesh, const std::vector<MoPartState*>& boneStates) {
    if (!mesh) return;
    // Worked out anew: one bound vertex is enough to have the mesh skinned.
    mesh->bound = false;
    // The binding may have been stored for another number of points. Surplus entries are ignored,
    // and surplus vertices keep their records.
    const std::size_t n = std::min(bind.bindInfos.size(), mesh->boneWeights.size());
    for (std::size_t i = 0; i < n; ++i) {
        putBoneWeight(bind.bindInfos[i], &mesh->boneWeights[i], boneStates);
        if (bind.bindInfos[i].isBind) mesh->bound = true;
    }
}
