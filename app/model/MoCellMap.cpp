#include "app/model/MoCellMap.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoCell.h"

#include <algorithm>

MoCellMap::~MoCellMap() {
    for (auto& [cellName, cell] : cells) delete cell;
}

bool MoCellMap::loadFromFile(const UnicodeString& sourcePath, const MoDocumentIoOptions& options) {
    const bool ok = MoDocumentBase::loadFromFile(sourcePath, options);
    loadFailed = !ok;
    return ok;
}

MoCell* MoCellMap::findCellByName(const UnicodeString& cellName) const {
    const auto it = cells.find(cellName);
    return it == cells.end() ? nullptr : it->second;
}

void MoCellMap::addCell(MoCell* cell, MoCell* before) {
    if (cells.count(cell->name)) {
        writeLog(MoLogLevel::error, u"The cell named \"%s\" already exists, ignored.", {cell->name});
        return;
    }
    cells.emplace(cell->name, cell);
    cell->cellMap = this;
    cell->removed = false;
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
