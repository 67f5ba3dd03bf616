/*
 * Keeps a map's cells in two structures at once: a registry from name to cell, which settles name
 * clashes, and a list of the same pointers, which holds their order and drives the next and
 * previous lookups. Adding and removing change both, while renaming touches only the registry.
 * Removal and renaming look a cell up by its name field, so that field must match its key at all
 * times. The mode getters, the reference query and the packed check leave both structures as they
 * are.
 */
#include "app/model/MoCellMap.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoCell.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTexPackSettings.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/serialization/MoUniqueName.h"
#include "app/undo/MoUndoBuffer.h"

#include <algorithm>

namespace {

// Undo steps each cell map keeps.
constexpr int kCellMapUndoCapacity = 100;
constexpr int kMaxCellNameLength = 32;

} // namespace

// The packing settings are copied only when there is a current project; without one they keep
// their defaults.
MoCellMap::MoCellMap() : generator(u"Motiloom") {
    classId = MoClassId::cellMap;
    undoBuf = new MoUndoBuffer(this, kCellMapUndoCapacity);
    if (const MoDocumentOwner* current = MoCurrentProject()) texPackSettings = current->texPackSettings();
}

MoCellMap::~MoCellMap() {
    while (!cells.empty()) {
        const auto first = cells.begin();
        MoCell* cell = first->second;
        // The entry goes before the delete, so the registry never holds a pointer to a freed cell,
        // even while the cell's destructor runs.
        cells.erase(first);
        delete cell;
    }
    cellList.clear();
}

UnicodeString MoCellMap::defaultExtension() { return u"moce"; }

UnicodeString MoCellMap::defaultFileFilter() { return u"CellMap files (*.moce)|*.moce"; }

UnicodeString MoCellMap::relativePath() const {
    if (!project) return UnicodeString();
    UnicodeString absolute = path;
    if (!MoPath::isAbsolute(absolute))
        absolute = MoPath::makeAbsolute(project->getBaseDirectory(MoBaseDirType::cellMap), absolute);
    return MoPath::makeRelative(project->ownerDirectory(), absolute);
}

MoCell* MoCellMap::findCellByName(const UnicodeString& cellName) const {
    const auto it = cells.find(cellName);
    return it == cells.end() ? nullptr : it->second;
}

MoCell* MoCellMap::nextCell(const MoCell* cell) const {
    if (!cell) return nullptr;
    const auto it = std::find(cellList.begin(), cellList.end(), cell);
    if (it == cellList.end() || it + 1 == cellList.end()) return nullptr;
    return *(it + 1);
}

MoCell* MoCellMap::prevCell(const MoCell* cell) const {
    if (!cell) return nullptr;
    const auto it = std::find(cellList.begin(), cellList.end(), cell);
    if (it == cellList.end() || it == cellList.begin()) return nullptr;
    return *(it - 1);
}

UnicodeString MoCellMap::makeUniqueCellName(const UnicodeString& wanted) const {
    return makeUniqueName(cells, wanted, false, kMaxCellNameLength, true);
}

void MoCellMap::addCell(MoCell* cell, MoCell* before) {
    // The insertion is also the test for a taken name. On a refusal the cell is left untouched,
    // and loadCells relies on its cellMap still being unset to know that it must free the cell.
    if (!cells.try_emplace(cell->name, cell).second) {
        writeLog(MoLogLevel::error, u"The cell named \"%s\" already exists, ignored.", {cell->name});
        return;
    }
    cell->cellMap = this;
    cell->removed = false;
    // A before that is not in this list gives end(), so the cell is appended.
    const auto at = before ? std::find(cellList.begin(), cellList.end(), before) : cellList.end();
    cellList.insert(at, cell);
}

void MoCellMap::removeCell(MoCell* cell) {
    const auto it = cells.find(cell->name);
    if (it == cells.end()) assertFailed(u"it != cells.end()");
    else cells.erase(it);
    cell->cellMap = nullptr;
    cell->removed = true;
    const auto at = std::find(cellList.begin(), cellList.end(), cell);
    if (at != cellList.end()) cellList.erase(at);
}

bool MoCellMap::renameCell(MoCell* cell, const UnicodeString& newName, UnicodeString* suggestion) {
    // The cell's own current name counts as taken too, so renaming "a" to "a" returns false with a
    // suggestion.
    if (findCellByName(newName)) {
        if (suggestion) *suggestion = makeUniqueCellName(newName);
        return false;
    }
    // The old entry must go while the name field still holds its key; the list stores pointers, so
    // the order survives a rename.
    const auto it = cells.find(cell->name);
    if (it == cells.end()) assertFailed(u"it != cells.end()");
    else cells.erase(it);
    cell->name = newName;
    cells.emplace(newName, cell);
    return true;
}

MoTexWrapMode MoCellMap::getWrapMode() const {
    if (overrideTexSettings) return wrapMode;
    return project ? project->projectSettings().wrapMode : MoTexWrapMode::clamp;
}

MoTexFilterMode MoCellMap::getFilterMode() const {
    if (overrideTexSettings) return filterMode;
    return project ? project->projectSettings().filterMode : MoTexFilterMode::linear;
}

std::int32_t MoCellMap::getReferencingAnimes(std::vector<MoAnime*>* out) const {
    std::vector<MoAnime*> own;
    std::vector<MoAnime*>& animes = out ? *out : own;
    for (const auto& [cellName, cell] : cells) cell->getReferencingAnimes(&animes);
    // Works on the caller's vector: entries already in it are sorted by address and counted too.
    // With A passed in and cells used by A and B, the result is 2.
    std::sort(animes.begin(), animes.end());
    animes.erase(std::unique(animes.begin(), animes.end()), animes.end());
    return static_cast<std::int32_t>(animes.size());
}

bool MoCellMap::validateEditable(MoCellMap* cellMap) {
    if (!cellMap) return false;
    if (!cellMap->packed) return true;
    if (showMessage(MoMessageId::WarningCellmapIsPacked, {}) != MoQueryResult::Yes) return false;
    // Cleared before the edit takes place, so later calls for this map return true without asking.
    cellMap->packed = false;
    return true;
}
