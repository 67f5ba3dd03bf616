/*
 * Keeps the registers of a project's documents: cell maps in a map keyed by path, the other kinds
 * in a list in order of registration, each document pointing back to this project.
 */
#include "app/model/MoProject.h"

#include "app/foundation/MoAssert.h"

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
        // The first invalid entry ends the list, so asking for invalid itself gives false.
        if (k == MoAttributeKind::invalid) return false;
        if (k == kind) return true;
    }
    return false;
}

void MoProject::addResource(MoDocumentBase* resource) {
    switch (resource->classId) {
    case MoClassId::cellMap:
        if (auto* cellMap = dynamic_cast<MoCellMap*>(resource)) {
            addCellMap(cellMap);
            return;
        }
        // An object with the cellMap id that is no MoCellMap joins the plain list.
        [[fallthrough]];
    case MoClassId::animePack:
    case MoClassId::image:
    case MoClassId::effect:
    case MoClassId::sequencePack:
        resource->project = this;
        resources_.push_back(resource);
        return;
    default:
        assertFailed(u"obj->classId");
    }
}

void MoProject::getResources(std::vector<MoDocumentBase*>& out) const {
    // Cell maps come first, in path order.
    for (const auto& [cellMapPath, cellMap] : cellmaps_) out.push_back(cellMap);
    out.insert(out.end(), resources_.begin(), resources_.end());
}
