// Mesh weights of the edit facade: bindings computed by the player's mesh
// animator stored in the model, and the attribute-window refresh step.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoMeshWeightSetUndo.h"
#include "app/editing/MoUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"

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

} // namespace

MoManualWeightWindow* MoSetManualWeightWindow(MoManualWeightWindow* window) {
    MoManualWeightWindow* previous = gManualWeightWindow;
    gManualWeightWindow = window;
    return previous;
}

int MoEditOperations::GetManualWeightViewFilterBoneId() {
    const bool shown = gOptions && gOptions->layoutViewSettings.manualWeight;
    if (!shown || !gManualWeightWindow || !gManualWeightWindow->IsViewFilter()) return -1;
    return gManualWeightWindow->GetCurrentBoneIndex();
}

void MoEditOperations::UpdateAttibuteWindowsRequest(MoProjectItem* item) {
    executeCommand(item, new AttributeUpdateSetUndo());
}
