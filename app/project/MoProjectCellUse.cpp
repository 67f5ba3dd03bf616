// Whether a cell may be deleted or switched between mesh and rectangle
// without breaking what uses it: part animations through their cell keys,
// effect emitters through the cell-map and cell names of their behaviour.
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

void MoProject::getEffectsDrawingFrom(const UnicodeString& cellMapFile, std::vector<MoEffectFile*>& out) const {
    for (const auto& [effectPath, effect] : effects_) {
        MoEffectModel* model = effect ? effect->effectData : nullptr;
        if (!model) continue;
        model->updateNodeList();
        for (MoEffectNode* node : model->getNodeList()) {
            const MoEffectBehavior* behavior = node->GetType() == u"Emitter" ? node->getBehavior() : nullptr;
            if (behavior && behavior->CellMapName == cellMapFile) out.push_back(effect);
        }
    }
}

namespace {

bool usedByEmitter(const MoProject& project, const MoCell* cell) {
    if (!cell->cellMap) return false;
    const UnicodeString cellMapFile = cell->cellMap->filename();
    for (const auto& [effectPath, file] : project.effects_) {
        MoEffectModel* model = file->effectData;
        if (!model) continue;
        model->updateNodeList();
        for (MoEffectNode* node : model->getNodeList()) {
            if (node->GetType() != u"Emitter") continue;
            const MoEffectBehavior* behavior = node->getBehavior();
            if (behavior && !behavior->CellMapName.IsEmpty() && behavior->CellMapName == cellMapFile &&
                behavior->cell == cell)
                return true;
        }
    }
    return false;
}

} // namespace

bool MoProject::chackDeleteUseCell(const MoCell* cell) const {
    if (!cell) return true;
    bool result = true;
    if (cell->getReferencingPartAnimes(nullptr) > 0) result = false;
    if (usedByEmitter(*this, cell)) result = false;
    return result;
}

bool MoProject::chackCellEnableMesh(const MoCell* cell) const { return !cell || !usedByEmitter(*this, cell); }

bool MoProject::chackCellDisenabledMesh(const MoCell* cell) const {
    if (!cell || !cell->ismesh) return true;
    std::vector<MoPartAnime*> users;
    cell->getReferencingPartAnimes(&users);
    for (const MoPartAnime* partAnime : users)
        if (partAnime->part && partAnime->part->type == MoPartType::mesh) return false;
    return true;
}
