// Mesh weights of the edit facade: bindings computed by the player's mesh
// animator stored in the model, and the attribute-window refresh step.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoMeshWeightSetUndo.h"
#include "app/playback/MoMeshBindStates.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"

namespace {

// Changes nothing; its undo and redo refresh the attribute views.
class AttributeUpdateSetUndo : public MoUndoCommand {
public:
    void onPerform() override {}
    void onRevert() override {}
    void onUpdate() override {
        requestUpdateAnimationViews(1);
        if (MoPart* part = gController.getPart_()) requestUpdatePart(part);
    }
};

MoManualWeightWindow* gManualWeightWindow = nullptr;

// Binds the mesh state to its nearest bones and records the new binding in
// the model; nothing for a model without bones.
void storeComputedBinding(MoMeshAnimator* animator, MoPartState* state, const MoModel* model, MoAnimePack* pack) {
    if (!state || !state->part || !animator->bindMesh(state)) return;
    if (!model || model->boneList.empty()) return;
    MoMeshBind computed;
    copyFromMoMeshPart(computed, state, state->meshPart.get());
    MoMeshBind& current = state->part->meshBind;
    computed.resetEdit();
    current.resetEdit();
    MoEditOperations::executeCommand(pack, new MoMeshWeightSetUndo(current, computed, &current));
}

// The player's decoder brought to its current frame, with its mesh animator.
MoMeshAnimator* updatedMeshAnimator(MoAnimePlayer* player) {
    MoAnimeDecoder* decoder = player->decoder;
    MoMeshAnimator* animator = decoder ? decoder->getMeshAnimator() : nullptr;
    if (animator) decoder->update();
    return animator;
}

// The weights belong to the model of the player's animation: its pack keeps
// the record and is marked modified, also when another pack's animation is
// current (the resize after an image size change shows each pack's setup).
MoAnimePack* packOfWeights(const MoAnime* shown) {
    if (shown && shown->animePack) return shown->animePack;
    const MoAnime* current = gController.getAnimation_();
    return current ? current->animePack : nullptr;
}

// The player's decoder brought to its frame; the mesh states `chosen` lists
// of it bound to their nearest bones, recorded in the weights' pack as one
// undo step.
template <class Choose>
void storeComputedBindings(Choose&& chosen) {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    MoMeshAnimator* animator = updatedMeshAnimator(player);
    if (!animator) return;
    const MoAnime* anime = player->anime();
    const MoModel* model = anime ? anime->model : nullptr;
    MoAnimePack* pack = packOfWeights(anime);
    MoUndoGroupSection group;
    for (MoPartState* state : chosen(*player->decoder, *animator)) storeComputedBinding(animator, state, model, pack);
}

} // namespace

MoManualWeightWindow* MoSetManualWeightWindow(MoManualWeightWindow* window) {
    MoManualWeightWindow* previous = gManualWeightWindow;
    gManualWeightWindow = window;
    return previous;
}

MoManualWeightWindow* MoGetManualWeightWindow() { return gManualWeightWindow; }

void MoEditOperations::applyMeshWeightAll() {
    storeComputedBindings([](MoAnimeDecoder&, MoMeshAnimator& animator) { return animator.meshList; });
}

void MoEditOperations::applyMeshWeightSelection(const std::vector<MoPart*>& parts) {
    storeComputedBindings([&parts](MoAnimeDecoder& decoder, MoMeshAnimator&) {
        std::vector<MoPartState*> states;
        for (const MoPart* part : parts)
            if (part && part->type == MoPartType::mesh) states.push_back(decoder.getPartState(part));
        return states;
    });
}

void MoEditOperations::applyMeshWeightForceAll() {
    MoProject* project = getProject_();
    if (!project) return;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    MoAnimePlayerDetour detour(*player);
    const bool wasSetup = gController.IsModeSetup();
    gController.ChangeSetupMode(true);
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* resource : resources) {
        auto* pack = dynamic_cast<MoAnimePack*>(resource);
        if (!pack) continue;
        bool changed = false;
        if (MoAnime* setup = pack->getSetupAnimation()) {
            detour.show(setup);
            if (MoMeshAnimator* animator = updatedMeshAnimator(player)) {
                changed = !animator->meshList.empty();
                const bool hasBones = pack->model && !pack->model->boneList.empty();
                for (MoPartState* state : animator->meshList) {
                    if (!state->part || !animator->bindMesh(state) || !hasBones) continue;
                    copyFromMoMeshPart(state->part->meshBind, state, state->meshPart.get());
                }
            }
        }
        // The mark of the load: the recalculation above has mended the bone list.
        if (pack->model && pack->model->meshBindingError) changed = true;
        if (changed && pack->undoBuffer()) pack->undoBuffer()->markModified();
    }
    gController.ChangeSetupMode(wasSetup);
    detour.end();
    player->requestRedraw();
}

int MoEditOperations::GetManualWeightViewFilterBoneId() {
    const bool shown = gOptions && gOptions->layoutViewSettings.manualWeight;
    if (!shown || !gManualWeightWindow || !gManualWeightWindow->IsViewFilter()) return -1;
    return gManualWeightWindow->GetCurrentBoneIndex();
}

void MoEditOperations::UpdateAttibuteWindowsRequest(MoProjectItem* item) {
    executeCommand(item, new AttributeUpdateSetUndo());
}
