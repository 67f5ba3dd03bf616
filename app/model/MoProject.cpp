#include "app/model/MoProject.h"

UnicodeString MoProject::getBaseDirectory(MoBaseDirType) const { return projectDirectory; }

MoCellMap* MoProject::findCellMap(const UnicodeString& cellMapPath) const {
    const auto it = cellmaps_.find(cellMapPath);
    return it == cellmaps_.end() ? nullptr : it->second;
}

void MoProject::addCellMap(MoCellMap* cellMap) {
    cellMap->project = this;
    cellmaps_[cellMap->path] = cellMap;
}

bool MoProject::supportsAttribute(MoAttributeKind kind) const {
    for (MoAttributeKind k : supportedAttributes) {
        if (k == MoAttributeKind::invalid) return false;
        if (k == kind) return true;
    }
    return false;
}
