/*
 * Builds one state per model part, evaluates them frame by frame and keeps the lists that drawing
 * walks through. initialize binds an animation and calls rebuild, which allocates the states in
 * model order and links them to their parents. update then evaluates the states in that order,
 * notes a sort key for each, sorts the draw and mask lists and finally runs the mesh animator. The
 * lists and the part lookup hold bare pointers into the state array, so a rebuild makes pointers
 * kept outside invalid. Instance parts carry child decoders, into which restart, stop and camera
 * lookup reach.
 */
#include "app/playback/MoAnimeDecoder.h"

#include "app/effects/IMoEffectRenderer.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoMeshBindStates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A NaN depth would break the ordering the sort relies on: it goes in front.
float depthOf(const MoPartState* state) {
    // Element 14 is the Z translation of a column-major matrix. In the depth sort, minus infinity
    // comes last, which means it is drawn on top.
    const float z = state->worldMatrix.m[14];
    return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z;
}

// Ties keep model order: the index decides between equal keys, so the order
// is total and any sort gives the same list.
constexpr auto byPriority = [](const MoAnimeDecoder::DrawKey& a, const MoAnimeDecoder::DrawKey& b) {
    // Lower priorities come first and are painted over by higher ones. Priorities 5, 2, 5 at
    // indices 0, 1, 2 give the order 1, 0, 2.
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.index < b.index;
};

// Larger Z lies further back and is drawn first.
constexpr auto byDepth = [](const MoAnimeDecoder::DrawKey& a, const MoAnimeDecoder::DrawKey& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
};

// Shared by restart and stop, so that both rewind a state to the same point.
void resetTiming(MoPartState* state) {
    state->instanceKeyFrame = 0;
    state->lastPlayerFrame = 0.0f;
    state->localTime = 0.0f;
    state->playTime = 0.0f;
}

} // namespace

MoAnimeDecoder::MoAnimeDecoder() { std::copy(kIdentity, kIdentity + 16, cameraMatrix); }

// Defined here because the header only declares MoMeshAnimator, and its unique_ptr needs the
// complete type to delete it.
MoAnimeDecoder::~MoAnimeDecoder() = default;

void MoAnimeDecoder::initialize(MoAnime* anime) {
    anime_ = anime;
    currentFrame = 0.0f;
    lastStep = 0.0f;
    // Created before rebuild, which hands it the new states; a second initialize keeps the
    // existing animator.
    if (!meshAnimator) meshAnimator = std::make_unique<MoMeshAnimator>();
    rebuild();
}

void MoAnimeDecoder::rebuild() {
    MoGLContextLock lock;
    MoModel* model = anime_ ? anime_->model : nullptr;
    // An animation without a model of its own uses that of its pack. With neither, the part list
    // is empty and the decoder has no states.
    if (!model && anime_ && anime_->animePack) model = anime_->animePack->model;
    static const std::vector<MoPart*> kNoParts;
    const std::vector<MoPart*>& parts = model ? model->getPartList() : kNoParts;
    stateCount = static_cast<int>(parts.size());
    // These lists point into the old array, so they are emptied before it is freed.
    drawList.clear();
    statesByPart.clear();
    maskList.clear();
    sortedMasks.clear();
    // States point at each other and at their parts' companions: build the
    // whole new array before the old one goes.
    std::unique_ptr<MoPartState[]> states(new MoPartState[stateCount]);
    std::map<const MoPart*, int> indexOf;
    drawList.reserve(stateCount);
    stateKeys.assign(stateCount, DrawKey{});
    for (int i = 0; i < stateCount; ++i) {
        MoPart* part = parts[i];
        MoPartState& state = states[i];
        state.initialize(this, part, anime_ ? anime_->anime(part) : nullptr);
        state.index = i;
        indexOf[part] = i;
        if (const MoPart* parent = part->parentPart()) {
            // Only parts already visited are in indexOf, so a parent must precede its children in
            // the part list; otherwise the child gets no parent state here.
            const auto it = indexOf.find(parent);
            if (it != indexOf.end()) {
                state.parentState = &states[it->second];
                // The parent's own rates were settled in an earlier pass of the loop, so inherited
                // rates travel down several levels.
                if (part->inheritType == MoInheritType::parent) {
                    if (state.parentState->inheritRates) state.inheritRates = state.parentState->inheritRates;
                    else assertFailed(u"must exist->%s", {u"parent->inheritRates"});
                }
            }
        }
        drawList.push_back(&state);
        if (part->type == MoPartType::mask) maskList.push_back(&state);
    }
    // The old states are destroyed here, once the new ones are complete.
    partStates = std::move(states);
    for (int i = 0; i < stateCount; ++i) statesByPart.emplace(partStates[i].part, &partStates[i]);
    if (model && stateCount > 0) {
        // Ties a nested decoder to the state it was attached to; without one, the root's parent is
        // null.
        if (MoPartState* root = getPartState(model->getRootPart())) root->parentState = outerParentState;
    }
    if (meshAnimator) {
        meshAnimator->setAnimeState(this);
        meshAnimator->makeMeshBoneList();
        // With rebindMeshes set, the next update binds the meshes itself, so the load is skipped.
        if (!rebindMeshes) meshAnimator->modelLoad();
    }
}

void MoAnimeDecoder::update() {
    // The outer state comes first because the root state has it as its parent.
    if (outerParentState) outerParentState->update();
    ResetCameraMatrix();
    // Two states ahead the state itself is fetched, one ahead the keys it
    // points at: at a thousand parts they no longer stay in the caches
    // from one frame to the next.
    const int frame = static_cast<int>(currentFrame);
    // The loop only fetches from index 2 onwards, so the first two states are fetched beforehand.
    for (int i = 0; i < std::min(stateCount, 2); ++i) partStates[i].prefetchState();
    if (stateCount > 0) partStates[0].prefetchKeys(frame);
    for (int i = 0; i < stateCount; ++i) {
        MoPartState& state = partStates[i];
        if (i + 2 < stateCount) partStates[i + 2].prefetchState();
        if (i + 1 < stateCount) partStates[i + 1].prefetchKeys(frame);
        state.update();
        // Its sort key while the state is at hand.
        stateKeys[i] = {state.priority, depthOf(&state), state.index};
        // The camera is taken from a visible instance after its update. If several child decoders
        // have a camera, the last one in model order wins.
        if (state.part->type == MoPartType::instance && !state.hide && state.childDecoder && state.partAnime &&
            state.childDecoder->IsCameraEnable()) {
            float matrix[16];
            state.childDecoder->GetCameraMatrix(matrix);
            SetCameraMatrix(matrix);
        }
    }
    const bool byPrio = !anime_ || anime_->settings.sortMode == MoSortMode::prio;
    // Sorting waits until the loop has ended, as it needs the keys of all states from this frame.
    sortDrawOrder(&drawList, byPrio);
    sortDrawOrder(&maskList, byPrio);
    sortedMasks = maskList;
    if (meshAnimator) {
        meshAnimator->update();
        if (rebindMeshes) {
            // Runs once per request: the meshes are bound, the bindings are copied back to the
            // parts, and the flag is cleared.
            meshAnimator->bindAll();
            MeshBindArrayRebuild();
            rebindMeshes = false;
        }
    }
}

void MoAnimeDecoder::sortDrawOrder(std::vector<MoPartState*>* list, bool byPrio) {
    // The keys are read once, in the list's order, into adjacent records: a
    // sort of the pointers fetched two scattered states for every comparison.
    // They were taken as each state was updated: by now, at a thousand parts,
    // the first states have left the caches.
    drawKeys.clear();
    // The distance from the start of the array is the state's index, so the list may only hold
    // states of this decoder, and update must have filled stateKeys.
    for (const MoPartState* state : *list) drawKeys.push_back(stateKeys[state - partStates.get()]);
    const auto sortBy = [this](auto order) {
        // An order that already holds leaves the list untouched, which spares the sort and the
        // write-back on frames where nothing moved.
        if (std::is_sorted(drawKeys.begin(), drawKeys.end(), order)) return false;
        std::sort(drawKeys.begin(), drawKeys.end(), order);
        return true;
    };
    if (!(byPrio ? sortBy(byPriority) : sortBy(byDepth))) return;
    for (std::size_t i = 0; i < drawKeys.size(); ++i) (*list)[i] = &partStates[drawKeys[i].index];
}

MoPartState* MoAnimeDecoder::getPartState(const MoPart* part) {
    // rebuild calls this while holding the same kind of lock, so the lock has to allow nesting.
    MoGLContextLock lock;
    const auto it = statesByPart.find(part);
    return it == statesByPart.end() ? nullptr : it->second;
}

MoPartState* MoAnimeDecoder::getRootPart() {
    MoModel* model = anime_ ? anime_->model : nullptr;
    if (!model && anime_ && anime_->animePack) model = anime_->animePack->model;
    return model ? getPartState(model->getRootPart()) : nullptr;
}

void MoAnimeDecoder::attachToParentState(MoPartState* state) {
    // Set before rebuild, which reads it to link the root. The state isn't owned and update calls
    // it on each frame, so it must outlive the attachment.
    outerParentState = state;
    rebuild();
}

bool MoAnimeDecoder::checkInstanceStack(int* depth) {
    bool found = false;
    int deepest = 0;
    for (int i = 0; i < stateCount; ++i) {
        int d = 0;
        // The loop goes on after a hit, since the deepest nesting is wanted as well. Depths 1, 3
        // and 2 report 3.
        if (partStates[i].checkInstanceStack(&d)) found = true;
        deepest = std::max(deepest, d);
    }
    if (depth) *depth = deepest;
    return found;
}

void MoAnimeDecoder::ResetCameraMatrix() {
    cameraOn = false;
    std::copy(kIdentity, kIdentity + 16, cameraMatrix);
}

void MoAnimeDecoder::SetCameraMatrix(const float matrix[16]) {
    std::copy(matrix, matrix + 16, cameraMatrix);
    cameraOn = true;
}

// Copies 16 floats in either case; while no camera is on, this is the identity.
void MoAnimeDecoder::GetCameraMatrix(float out[16]) const { std::copy(cameraMatrix, cameraMatrix + 16, out); }

void MoAnimeDecoder::meshUpdate() {
    if (meshAnimator) meshAnimator->update();
}

void MoAnimeDecoder::MeshBindArrayRebuild() {
    if (!meshAnimator) return;
    // The bone list is renewed before the bindings are copied, and states without a part or mesh
    // part are passed over.
    meshAnimator->makeMeshBoneList();
    for (MoPartState* state : meshAnimator->meshList)
        if (state->part && state->meshPart) copyFromMoMeshPart(state->part->meshBind, state, state->meshPart.get());
}

void MoAnimeDecoder::restartTriger() {
    for (MoPartState* state : drawList) {
        if (state->part->type == MoPartType::effect) {
            // The new seed is in place before the renderer reloads, and clearing effectSeedStored
            // marks the part's seed as no longer a stored one.
            state->effectSeed = MoNextEffectSeed();
            state->part->effectSeedStored = false;
            if (state->effectRenderer) state->effectRenderer->reload();
        }
        resetTiming(state);
        // Nested animations restart along with this one, down through the instances.
        if (state->part->type == MoPartType::instance && state->childDecoder) state->childDecoder->restartTriger();
    }
}

void MoAnimeDecoder::stopTriger() {
    for (MoPartState* state : drawList) {
        // Stopping rewinds the timing only; effect seeds and renderers stay as they are.
        resetTiming(state);
        if (state->part->type == MoPartType::instance && state->childDecoder) state->childDecoder->stopTriger();
    }
}
