#include "app/editing/MoController.h"

#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoProject.h"

#include <algorithm>
#include <set>

MoController gController;

MoController::~MoController() { delete project; }

MoAnime* MoController::getAnimation_() const { return project ? project->currentAnime_ : nullptr; }

MoAttributeKind MoController::getAttribute_() const {
    return project ? project->currentAttribute_ : MoAttributeKind::invalid;
}

bool MoController::isSetupMode() const { return project && project->setupMode_; }

void MoController::ExcludeChildSelection(MoFrameControlSelection* out) const {
    const std::vector<MoPart*>& selected = frameControlSelection.parts;
    const std::set<const MoTreeNode*> chosen(selected.begin(), selected.end());
    out->part = frameControlSelection.part;
    out->parts.clear();
    for (MoPart* part : selected) {
        bool ancestorSelected = false;
        for (const MoTreeNode* up = part->parent; up && !ancestorSelected; up = up->parent)
            ancestorSelected = chosen.count(up) != 0;
        if (!ancestorSelected) out->parts.push_back(part);
    }
}

MoPart* MoController::GetPartAtLowestLayer(const std::vector<MoPart*>& parts) const {
    MoPart* lowest = nullptr;
    int lowestIndex = -1;
    for (MoPart* part : parts) {
        const MoModel* model = part->ownerModel;
        int index = -1;
        if (model) {
            const auto& list = const_cast<MoModel*>(model)->getPartList();
            index = static_cast<int>(std::find(list.begin(), list.end(), part) - list.begin());
        }
        if (!lowest || index > lowestIndex) {
            lowest = part;
            lowestIndex = index;
        }
    }
    return lowest;
}
