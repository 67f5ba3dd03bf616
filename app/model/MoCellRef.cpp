#include "app/model/MoCellRef.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "platform/rtl/SysUtils.h"

bool gIgnoreCellmapValidationInCellAnimeLoader = false;

MoCellRef::MoCellRef(MoCell* cell) {
    if (cell) setCell(cell);
}

UnicodeString MoCellRef::ToString() const {
    const MoCell* cell = getCell();
    return cell ? u"cell->name: " + cell->name + u" " : UnicodeString(u"null");
}

MoCell* MoCellRef::getCell() const {
    // Evaluation asks every cell part for its cell several times a frame:
    // no atomic count goes up and down for it.
    if (cell_.expired() || cellPointer_->removed) return nullptr;
    return cellPointer_;
}

void MoCellRef::setCell(MoCell* cell) {
    // A live handle of the same cell is that cell's own: nothing to change.
    if (cell && cell == cellPointer_ && !cell_.expired()) return;
    cellPointer_ = cell;
    if (cell) cell_ = cell->self;
    else cell_.reset();
}

bool MoCellRef::save(MoXmlOutputArchive& archive, unsigned int) const {
    if (const MoCell* cell = getCell()) {
        mapId = MoAnimePack::getCellMapIndex(cell->cellMap);
        name = cell->name;
    } else if (isNoCell()) {
        // A key that shows no cell names no map: an empty value, not map id -1.
        return true;
    }
    archive.save(makeXmlNameValue(u"mapId", mapId));
    archive.save(makeXmlNameValue(u"name", name));
    return true;
}

namespace {

const UnicodeString kUnknownPlace(u"???");

// Where the problematic key is, for the resolution messages.
UnicodeString extraInfo() {
    const MoAnimePack* pack = MoAnimePack::currentSerializing;
    const MoAnime* anime = MoAnime::currentSerializing;
    const MoPartAnime* partAnime = MoPartAnime::currentSerializing;
    const MoKeyframe* key = MoKeyframe::currentSerializing;
    const UnicodeString file = pack ? pack->path : kUnknownPlace;
    const UnicodeString animeName = anime ? anime->name : kUnknownPlace;
    const UnicodeString partName = partAnime && partAnime->part ? partAnime->part->name : kUnknownPlace;
    const UnicodeString frame = key ? IntToStr(key->time) : kUnknownPlace;
    return MoGetMessageDirect_(u"Message_CellProblemExtraInfo", {file, animeName, partName, frame});
}

} // namespace

bool MoCellRef::load(MoXmlInputArchive& archive, unsigned int) {
    std::int32_t readId = -1;
    UnicodeString readName;
    archive.load(makeXmlNameValue(u"mapId", readId));
    archive.load(makeXmlNameValue(u"name", readName));
    mapId = readId;
    name = readName;
    if (gIgnoreCellmapValidationInCellAnimeLoader) return true;
    // The no-cell value: an empty one, or map id -1 without a name as
    // earlier versions wrote it.
    if (isNoCell()) return true;

    const UnicodeString shownName = name.IsEmpty() ? kUnknownPlace : name;
    const MoAnimePack* pack = MoAnimePack::currentSerializing;
    const int mapCount = pack ? static_cast<int>(pack->cellMaps_.size()) : 0;
    if (mapId < 0 || mapId >= mapCount) {
        MoLogId_(MoLogLevel::error, u"CellMapIdIsOutOflist", {mapId, shownName, extraInfo()});
        return true;
    }
    const MoCellMap* cellMap = pack->cellMaps_[mapId];
    if (!cellMap) {
        MoLogId_(MoLogLevel::error, u"CellMapFileDoesNotExist", {mapId, shownName, extraInfo()});
        return true;
    }
    if (cellMap->loadFailed) {
        MoLogId_(MoLogLevel::error, u"CellMapIsNotLoaded", {cellMap->path, shownName, mapId, extraInfo()});
        return true;
    }
    MoCell* cell = cellMap->findCellByName(name);
    if (!cell) {
        MoLogId_(MoLogLevel::error, u"CellNotFound", {cellMap->path, shownName, mapId, extraInfo()});
        return true;
    }
    setCell(cell);
    return true;
}
