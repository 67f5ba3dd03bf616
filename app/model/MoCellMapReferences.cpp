// The effect files that draw particles from a cell map.
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoProject.h"

#include <algorithm>

std::int32_t MoCellMap::getEffectReferences(std::vector<MoEffectFile*>* out) const {
    std::vector<MoEffectFile*> own;
    std::vector<MoEffectFile*>& files = out ? *out : own;
    if (project) {
        const UnicodeString file = filename();
        for (const auto& [effectPath, effect] : project->effects_) {
            MoEffectModel* model = effect ? effect->effectData : nullptr;
            if (!model) continue;
            model->updateNodeList();
            for (MoEffectNode* node : model->getNodeList()) {
                const MoEffectBehavior* behavior = node->GetType() == u"Emitter" ? node->getBehavior() : nullptr;
                if (behavior && behavior->CellMapName == file) files.push_back(effect);
            }
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return static_cast<std::int32_t>(files.size());
}
