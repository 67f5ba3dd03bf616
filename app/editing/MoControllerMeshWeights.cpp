// When the controller has mesh weights recalculated after part and key edits.
#include "app/editing/MoController.h"

#include "app/editing/MoEditOperations.h"
#include "app/model/MoPart.h"
#include "app/settings/MoOptions.h"

// Weights are redone automatically only in setup mode with both weight settings on; without
// options the answer is no.
bool MoController::needsModeRecalcMeshWeights() const {
    return IsModeSetup() && gOptions && gOptions->layoutViewSettings.autoWeight &&
           gOptions->layoutViewSettings.manualWeight;
}

bool MoController::needsPartRecalcMeshWeights(const MoPart* part) const {
    return part && (part->type == MoPartType::armature || part->type == MoPartType::mesh);
}

void MoController::performRecalcMeshWeights() {
    if (gEditOperations) gEditOperations->applyMeshWeightAll();
}

// One recalculation covers all meshes, so the first armature or mesh in the list settles it and
// the rest need no look. Null entries are allowed.
void MoController::performRecalcMeshWeightsInNeededByParts(std::vector<MoPart*> parts) {
    if (!needsModeRecalcMeshWeights()) return;
    for (const MoPart* part : parts) {
        if (!needsPartRecalcMeshWeights(part)) continue;
        performRecalcMeshWeights();
        return;
    }
}
