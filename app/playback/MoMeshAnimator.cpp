#include "app/playback/MoMeshAnimator.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"

#include <algorithm>

namespace {

MoModel* modelOf(const MoAnimeDecoder* decoder) {
    const MoAnime* anime = decoder ? decoder->getAnime() : nullptr;
    if (!anime) return nullptr;
    return anime->model ? anime->model : anime->animePack ? anime->animePack->model : nullptr;
}

} // namespace

int MoMeshAnimator::getMaxBoneID() const {
    int maximum = -1;
    if (!animeState) return maximum;
    for (int i = 0; i < animeState->getStateCount(); ++i) {
        const MoPart* part = animeState->getState(i)->part;
        if (part && part->type == MoPartType::armature) maximum = std::max(maximum, part->boneIndex);
    }
    return maximum;
}

void MoMeshAnimator::makeMeshBoneList() {
    meshList.clear();
    boneList.clear();
    jointList.clear();
    if (!animeState) return;
    int next = getMaxBoneID();
    for (int i = 0; i < animeState->getStateCount(); ++i) {
        MoPartState* state = animeState->getState(i);
        MoPart* part = state->part;
        if (!part) continue;
        switch (part->type) {
        case MoPartType::mesh: meshList.push_back(state); break;
        case MoPartType::armature:
            if (part->boneIndex == -1) part->boneIndex = ++next;
            boneList.push_back(state);
            break;
        case MoPartType::joint: jointList.push_back(state); break;
        default: break;
        }
    }
    if (MoModel* model = modelOf(animeState)) {
        model->boneList.clear();
        for (const MoPartState* bone : boneList) model->boneList[bone->part->name] = bone->part->boneIndex;
    }
}

void MoMeshAnimator::modelLoad() {
    if (!animeState || !animeState->getAnime()) return;
    for (MoPartState* state : meshList) {
        if (!state->meshPart) continue;
        state->meshPart->makeMesh();
        state->part->meshBind.copyToMoMeshPart(state->meshPart.get(), boneList);
    }
}

void MoMeshAnimator::bindAll() {}

void MoMeshAnimator::update() {
    if (!animeState) return;
    for (MoPartState* state : meshList)
        if (state->meshPart) state->meshPart->updateTransformMesh();
}
