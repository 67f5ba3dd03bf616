// Whether a cell may be deleted or switched between mesh and rectangle
// without breaking what uses it: part animations through their cell keys,
// effect emitters through the cell-map and cell names of their behaviour;
// and the emitters that draw a renamed cell.
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoCommand.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The cell name in emitters that draw a renamed cell: undo names them back.
class MoEmitterCellNameUndo : public MoUndoCommand {
public:
    // Building the command already performs the rename, so the caller gets a step whose change is
    // in effect and only has to be recorded. The virtual call resolves to this class's own
    // onPerform, because it is made from this class's constructor. The members it reads are set by
    // then.
    MoEmitterCellNameUndo(std::vector<MoEffectBehavior*> behaviors, const UnicodeString& oldName,
                          const UnicodeString& newName)
        : behaviors_(std::move(behaviors)), oldName_(oldName), newName_(newName) {
        onPerform();
    }
    void onPerform() override {
        for (MoEffectBehavior* behavior : behaviors_) behavior->CellName = newName_;
    }
    void onRevert() override {
        for (MoEffectBehavior* behavior : behaviors_) behavior->CellName = oldName_;
    }

private:
    // Not owned: these point into the node trees of the effect files, so the command is usable
    // only while those nodes exist.
    std::vector<MoEffectBehavior*> behaviors_;
    UnicodeString oldName_;
    UnicodeString newName_;
};

} // namespace

// Appends two commands for each effect file that has a match: the rename of all its matching
// emitters and the step that sets the file dirty. A file without a match adds nothing. The
// emitters already carry the new name when this returns.
void MoProject::renameCellInEmitters(const UnicodeString& cellMapName, const UnicodeString& oldName,
                                     const UnicodeString& newName, std::vector<MoUndoCommand*>& steps) {
    std::vector<MoEffectFile*> files;
    std::vector<MoDocumentBase*> resources;
    getResources(resources);
    for (MoDocumentBase* resource : resources)
        if (resource->classId == MoClassId::effect) files.push_back(static_cast<MoEffectFile*>(resource));
    // Sorting by path makes the order of the steps follow the files' paths, whatever order
    // getResources returned them in.
    std::stable_sort(files.begin(), files.end(),
                     [](const MoEffectFile* a, const MoEffectFile* b) { return a->path < b->path; });
    for (MoEffectFile* file : files) {
        if (!file->effectData) continue;
        // The node list is refreshed before it is read; the other walks in this file do the same.
        file->effectData->updateNodeList();
        std::vector<MoEffectBehavior*> behaviors;
        for (MoEffectNode* node : file->effectData->getNodeList()) {
            MoEffectBehavior* behavior = node->GetType() == u"Emitter" ? node->getBehavior() : nullptr;
            // The emitter stores a file name with extension while cellMapName has none, so the
            // extension is stripped for the comparison: an emitter naming "body.ext" matches
            // "body". Both map and cell must match, because cells of different maps may share a
            // name.
            if (behavior && MoPath::getFilenameWithoutExtension(behavior->CellMapName) == cellMapName &&
                behavior->CellName == oldName)
                behaviors.push_back(behavior);
        }
        if (behaviors.empty()) continue;
        steps.push_back(new MoEmitterCellNameUndo(std::move(behaviors), oldName, newName));
        steps.push_back(MoProjectItem::createSetDirtyUndo(file));
    }
}

// Here cellMapFile is compared with the stored name as it is, extension included. An effect is
// appended once for each matching emitter, so one with two such emitters appears twice in out.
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

// An emitter counts as a user only when its stored map name equals the file name of the cell's map
// and its resolved cell pointer is this very cell. A cell that belongs to no map is therefore
// never in use here.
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

// A null cell has no users and may be deleted. Passing nullptr asks getReferencingPartAnimes for
// the count alone, without collecting the animations.
bool MoProject::chackDeleteUseCell(const MoCell* cell) const {
    if (!cell) return true;
    bool result = true;
    if (cell->getReferencingPartAnimes(nullptr) > 0) result = false;
    if (usedByEmitter(*this, cell)) result = false;
    return result;
}

bool MoProject::chackCellEnableMesh(const MoCell* cell) const { return !cell || !usedByEmitter(*this, cell); }

// Only parts of the mesh type stand in the way. If a cell is shown by one normal part and one mesh
// part, the mesh part gives false; with the normal part alone the result is true.
bool MoProject::chackCellDisenabledMesh(const MoCell* cell) const {
    if (!cell || !cell->ismesh) return true;
    std::vector<MoPartAnime*> users;
    cell->getReferencingPartAnimes(&users);
    for (const MoPartAnime* partAnime : users)
        if (partAnime->part && partAnime->part->type == MoPartType::mesh) return false;
    return true;
}

// Null and non-mesh cells are never bound. One bone-bound part among the users is enough for true,
// whatever the part's type.
bool MoProject::isCellBinded(const MoCell* cell) const {
    if (!cell || !cell->ismesh) return false;
    std::vector<MoPartAnime*> users;
    cell->getReferencingPartAnimes(&users);
    for (const MoPartAnime* partAnime : users)
        if (partAnime->part && partAnime->part->meshBind.isBoneBinded()) return true;
    return false;
}
