/*
 * Sorts the part states of one decoder into mesh, bone and joint lists and drives the meshes from
 * them. makeMeshBoneList has to run first: loading, binding and the per-frame update all walk its
 * meshList, and modelLoad finds stored influences by the bone numbers it gives out. The lists hold
 * plain pointers to the decoder's states and own nothing.
 */
#include "app/playback/MoMeshAnimator.h"

#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoMeshBindStates.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"

#include <algorithm>

// Holds a callable from the start because modelLoad and bindBoneSmoth call it unchecked; an empty
// std::function would throw.
std::function<std::int32_t()> MoMeshAnimator::manualWeightFilterBoneId = [] { return -1; };

namespace {

// The animation's own model goes before that of its pack.
MoModel* modelOf(const MoAnimeDecoder* decoder) {
    const MoAnime* anime = decoder ? decoder->getAnime() : nullptr;
    if (!anime) return nullptr;
    return anime->model ? anime->model : anime->animePack ? anime->animePack->model : nullptr;
}

// A joint is skipped before its children are looked at, which keeps its whole subtree out. An
// armature without a state still has its children searched. At the limit only the current level
// returns; the levels above stop at their next armature.
void collectBones(const MoAnimeDecoder* decoder, MoPart* first, std::vector<MoPartState*>& bones) {
    for (MoTreeNode* node = first; node; node = node->next) {
        auto* part = static_cast<MoPart*>(node);
        if (part->type == MoPartType::joint) continue;
        if (part->type == MoPartType::armature) {
            if (bones.size() >= StBoneWeight::kSlots) return;
            if (MoPartState* state = const_cast<MoAnimeDecoder*>(decoder)->getPartState(part))
                bones.push_back(state);
        }
        if (part->firstChild) collectBones(decoder, static_cast<MoPart*>(part->firstChild), bones);
    }
}

} // namespace

// Starting at -1 makes the first number given out 0 when no bone has one yet.
std::int32_t MoMeshAnimator::getMaxBoneID() const {
    std::int32_t largest = -1;
    if (!animeState) return largest;
    for (int i = 0; i < animeState->getStateCount(); ++i) {
        const MoPart* part = animeState->getState(i)->part;
        if (part && part->type == MoPartType::armature) largest = std::max(largest, part->boneIndex);
    }
    return largest;
}

void MoMeshAnimator::makeMeshBoneList() {
    meshList.clear();
    boneList.clear();
    jointList.clear();
    if (!animeState) return;
    std::int32_t next = getMaxBoneID();
    for (int i = 0; i < animeState->getStateCount(); ++i) {
        MoPartState* state = animeState->getState(i);
        MoPart* part = state->part;
        if (!part) continue;
        switch (part->type) {
        case MoPartType::mesh: meshList.push_back(state); break;
        case MoPartType::armature:
            // Existing numbers stay, since stored bindings refer to them. With bones 0, 4, -1 and
            // -1 the new ones become 5 and 6.
            if (part->boneIndex == -1) part->boneIndex = ++next;
            boneList.push_back(state);
            break;
        case MoPartType::joint: jointList.push_back(state); break;
        default: break;
        }
    }
    if (MoModel* model = modelOf(animeState)) {
        model->boneList.clear();
        // Keyed by name: of two bones with one name the later number stays.
        for (const MoPartState* bone : boneList) model->boneList[bone->part->name] = bone->part->boneIndex;
    }
}

void MoMeshAnimator::modelLoad() {
    const std::int32_t filter = manualWeightFilterBoneId();
    if (!animeState || !animeState->getAnime()) return;
    for (MoPartState* state : meshList) {
        MoMeshPart* mesh = state->meshPart.get();
        if (!mesh) continue;
        // Has to come before the copy: makeMesh replaces the weight records, and the colours are
        // then computed from the copied weights.
        mesh->makeMesh();
        copyToMoMeshPart(state->part->meshBind, mesh, boneList);
        mesh->verticesWeightColorCalc(filter);
    }
}

MoPart* MoMeshAnimator::getParentJoint(const MoPart* part) {
    for (MoPart* p = part ? part->parentPart() : nullptr; p && !p->isRoot(); p = p->parentPart())
        if (p->type == MoPartType::joint) return p;
    return nullptr;
}

void getBoneList3(MoPartState* mesh, MoPart* joint, std::vector<MoPartState*>& bones) {
    if (!mesh || !joint || !joint->firstChild) return;
    // Starts at the child because collectBones would skip the joint itself.
    collectBones(mesh->decoder, static_cast<MoPart*>(joint->firstChild), bones);
}

bool MoMeshAnimator::getBindableBoneList(MoPartState* mesh, std::vector<MoPartState*>& bones) const {
    if (!animeState || !animeState->getAnime()) return false;
    // Without a joint above the mesh nothing is appended, and the result is still true.
    getBoneList3(mesh, getParentJoint(mesh->part), bones);
    return true;
}

bool MoMeshAnimator::bindMesh(MoPartState* mesh) {
    if (!animeState) return false;
    MoMeshPart* meshPart = mesh->meshPart.get();
    // A mesh outside any joint keeps the binding it has.
    if (!meshPart || !getParentJoint(mesh->part)) return true;
    std::vector<MoPartState*> bones;
    getBindableBoneList(mesh, bones);
    if (bones.empty()) {
        meshPart->bindBoneClear();
        return true;
    }
    // bindBoneSmoth measures from the world vertices, so they are brought up to date first.
    meshPart->updateTransformMesh();
    meshPart->bindBoneSmoth(bones);
    return true;
}

void MoMeshAnimator::bindAll() {
    for (MoPartState* mesh : meshList) bindMesh(mesh);
}

// Skinning reads the world matrices of the parts and bones, so those of the frame must be set
// before this.
void MoMeshAnimator::update() {
    if (!animeState) return;
    for (MoPartState* mesh : meshList)
        if (MoMeshPart* meshPart = mesh->meshPart.get()) meshPart->updateTransformMesh();
}
