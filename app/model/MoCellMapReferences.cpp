// The effect files that draw particles from a cell map: the owning project
// knows its effects.
#include "app/model/MoCellMap.h"
#include "app/serialization/MoDocumentOwner.h"

#include <algorithm>

std::int32_t MoCellMap::getEffectReferences(std::vector<MoEffectFile*>* out) const {
    std::vector<MoEffectFile*> own;
    std::vector<MoEffectFile*>& files = out ? *out : own;
    if (project) project->getEffectsDrawingFrom(filename(), files);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return static_cast<std::int32_t>(files.size());
}
