// Cell edits of the edit facade, each on the cell map's own undo buffer, and
// the repair that re-links CELL keys after cell maps were added.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoPartOperations.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include <set>

namespace {

// The map an edit works on and its cell (defaults: the current ones); false
// when either is missing or the cell is not in the map.
bool resolveCell(MoCell*& cell, MoCellMap*& cellMap) {
    // Each argument falls back on its own, so a caller may pass just one of them. Passing a cell
    // of map A while map B is current gives false, because the pair must belong together. Both
    // references are overwritten even when the result is false.
    if (!cellMap) cellMap = gController.getCellMap_();
    if (!cell) cell = gController.getCell_();
    return cellMap && cell && cell->cellMap == cellMap;
}

} // namespace

// The record goes to the map that owns the cell, which need not be the current one. Values are not
// compared with the old ones, so identical values still make an undo step; callers that care must
// test first, as SetCellMeshFlag does.
bool MoEditOperations::ChangeCell(MoCell* cell, const MoCell* values) {
    if (!cell || !values || !cell->cellMap) return false;
    executeCommand(cell->cellMap, MoCell::createModifyUndo(cell, values));
    return true;
}

// Edits the current cell. A null pointer means that the attribute keeps its value, so callers pass
// only what they change.
bool MoEditOperations::ChangeCellAttributes(const UnicodeString* name, const MoIntPoint* position,
                                            const MoIntPoint* size, const MoVector2* pivot) {
    MoCell* cell = gController.getCell_();
    if (!gController.getCellMap_() || !cell) return false;
    // The edit is made on a copy and the cell itself stays untouched until the record runs.
    // Copying first is what keeps the attributes that were not passed in.
    MoCell values;
    values.copyFrom(*cell);
    if (name) values.name = *name;
    if (position) values.pos = *position;
    if (size) values.size = *size;
    if (pivot) values.pivot = *pivot;
    return ChangeCell(cell, &values);
}

bool MoEditOperations::RenameCell(const UnicodeString& name) {
    const MoCell* cell = gController.getCell_();
    if (!cell || !cell->cellMap) return false;
    // The name is made unique within the map that owns the cell, so the stored name can differ
    // from the one asked for.
    const UnicodeString unique = cell->cellMap->makeUniqueCellName(name);
    return ChangeCellAttributes(&unique, nullptr, nullptr, nullptr);
}

bool MoEditOperations::ChangeCellPivot(const MoVector2& pivot) {
    return ChangeCellAttributes(nullptr, nullptr, nullptr, &pivot);
}

// Returns the new cell, or null when there is no map to add it to. The source and the before cell
// are handed to the record unchecked.
MoCell* MoEditOperations::AddCell(const MoCell* source, MoCellMap* cellMap, MoCell* before) {
    if (!cellMap) cellMap = gController.getCellMap_();
    if (!cellMap) return nullptr;
    // The record gets the address of this pointer to report the cell it creates, so the value is
    // meaningful only after executeCommand has run.
    MoCell* added = nullptr;
    executeCommand(cellMap, MoCellMap::createAddCellUndo(cellMap, source, before, &added));
    return added;
}

bool MoEditOperations::DeleteCell(MoCell* cell, MoCellMap* cellMap) {
    // Besides filling in the defaults, this keeps a cell from being deleted through a map that
    // does not own it.
    if (!resolveCell(cell, cellMap)) return false;
    executeCommand(cellMap, MoCellMap::createDeleteCellUndo(cellMap, cell));
    return true;
}

// Only the moved cell is checked against the map; before goes to the record as given.
bool MoEditOperations::MoveCellIndex(MoCell* cell, MoCell* before, MoCellMap* cellMap) {
    if (!resolveCell(cell, cellMap)) return false;
    executeCommand(cellMap, MoCellMap::createMoveCellUndo(cellMap, cell, before));
    return true;
}

bool MoEditOperations::SortCellList(MoCellMap* cellMap, const CellOrder& order) {
    if (!cellMap) cellMap = gController.getCellMap_();
    if (!cellMap) return false;
    // An empty order function falls back to sorting by name. The explicit CellOrder gives both
    // branches of the conditional the same type.
    executeCommand(cellMap, MoCellMap::createSortCellsUndo(cellMap, order ? order : CellOrder(MoCellNameLess)));
    return true;
}

void MoEditOperations::SetCellMeshFlag(MoCell* cell, bool mesh) {
    // An unchanged flag is dropped here because ChangeCell would record it all the same.
    if (!cell || cell->ismesh == mesh) return;
    MoCell values;
    values.copyFrom(*cell);
    values.ismesh = mesh;
    ChangeCell(cell, &values);
}

// Returns false when nothing was replaced: no map, no texture, the same image path or a cancelled
// size question. The question is asked before any edit, so cancelling leaves everything as it was.
bool MoEditOperations::ChangeCellMapImage(MoCellMapTexture* texture, MoCellMap* cellMap) {
    if (!cellMap) cellMap = gController.getCellMap_();
    if (!cellMap || !texture) return false;
    MoCellMapTexture* current = cellMap->texture;
    if (current && current->absolutePath() == texture->absolutePath()) return false;
    bool scale = false;
    // Without a current texture, the pixel size stored in the map stands in as the old size, so a
    // size change can still be noticed.
    const MoIntPoint oldSize = current ? current->getSize() : cellMap->pixelSize;
    const MoIntPoint newSize = texture->getSize();
    if (!(oldSize == newSize)) {
        const int answer = MoCellMap::queryImageSizeModified(cellMap, oldSize, newSize);
        // There are three outcomes: Cancel stops, Yes scales the cells and the animations that use
        // the map, and any other answer swaps the image without scaling.
        if (answer == MoQueryResult::Cancel) return false;
        if (answer == MoQueryResult::Yes) {
            scale = true;
            std::vector<MoAnime*> animes;
            cellMap->getReferencingAnimes(&animes);
            // Going from 512 by 256 to 1024 by 256 gives 2.0 and 1.0. The cast keeps the division
            // from being an integer one, and an old size of 0 gives 1.0 instead of dividing by
            // zero.
            const auto ratio = [](int to, int from) { return from ? static_cast<float>(to) / from : 1.0f; };
            requestResizeAnimations(animes, MoVector3(ratio(newSize.x, oldSize.x), ratio(newSize.y, oldSize.y), 1.0f),
                                    cellMap);
        }
    }
    executeCommand(cellMap, MoCellMap::createChangeImageUndo(cellMap, texture, scale));
    return true;
}

// Walks every CELL key of every animation pack in the project and links those whose reference has
// no cell yet. Links are written straight into the keys, not through undo records, which is why
// the history is dealt with at the end.
void MoEditOperations::LinkMissingCellKeyToCellMap() {
    MoProject* project = getProject_();
    if (!project) return;
    // Both flags live outside the loops, so an answer for all holds for the remaining keys of
    // every pack, not just the current one.
    bool yesToAll = false;
    bool noToAll = false;
    std::set<MoAnimePack*> changed;
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* resource : resources) {
        auto* pack = dynamic_cast<MoAnimePack*>(resource);
        if (!pack) continue;
        const int mapCount = static_cast<int>(pack->cellmapNames_.size());
        for (const auto& [animeName, anime] : pack->animes_) {
            for (const auto& [part, partAnime] : anime->animes) {
                MoAttribute* track = partAnime->getAttribute(MoAttributeKind::CELL);
                if (!track) continue;
                for (const auto& [time, key] : track->keyframeDic_) {
                    if (!key->value || key->value->valueType != MoKeyValueType::cellRef) continue;
                    MoCellRef& ref = key->value->get<MoCellRef>();
                    // A key that already has its cell is left alone, so running this again only
                    // touches keys that are still unlinked.
                    if (ref.getCell()) continue;
                    // The map id is an index into the pack's list of map names. With 3 names, ids
                    // 0 to 2 pass; a negative or larger id names no map and the key is skipped.
                    if (ref.mapId < 0 || ref.mapId >= mapCount) continue;
                    const UnicodeString& storedName = pack->cellmapNames_[ref.mapId];
                    MoCellMap* target = project->findCellMap(storedName);
                    // When the map stored in the pack is present and loaded, the key is linked
                    // without asking, since this is the link the pack already describes.
                    const bool silent = target && !target->loadFailed;
                    if (!silent) {
                        // Otherwise a map with the same file name is looked up, ignoring folder
                        // and extension. Linking to it changes what the pack refers to, so it
                        // needs consent.
                        target = project->getCellMapByName(MoPath::getFilenameWithoutExtension(storedName));
                        // A no to all is tested only on this branch, so keys whose stored map is
                        // available are still linked after it.
                        if (!target || noToAll) continue;
                        if (!yesToAll) {
                            const int answer = showMessage(MoMessageId::QueryLinkMissingCellRefToOtherCellMap,
                                                           {pack->path, anime->name, part->name, storedName,
                                                            target->path});
                            if (answer == MoQueryResult::NoToAll) noToAll = true;
                            if (answer == MoQueryResult::YesToAll) yesToAll = true;
                            // Closing the box links nothing, like No.
                            if (answer != MoQueryResult::Yes && answer != MoQueryResult::YesToAll) continue;
                        }
                    }
                    ref.setCell(target->findCellByName(ref.name));
                    // The map may have no cell of that name, so the result is read back before the
                    // part animation is registered as a user of the cell.
                    if (MoCell* cell = ref.getCell()) cell->addReference(partAnime);
                    // Only packs with a link to a substitute map are noted. Silent links restore
                    // what the pack already says and do not mark it as modified.
                    if (!silent) changed.insert(pack);
                }
            }
        }
    }
    // If no substitute was accepted, the modified marks and the undo history stay as they are.
    if (changed.empty()) return;
    for (MoAnimePack* pack : changed)
        if (MoUndoBuffer* buffer = pack->undoBuffer()) buffer->markModified();
    // The substitute links have no records of their own, so the history from before them is
    // dropped once the packs are marked.
    gController.ClearUndo();
}
