// The "moae" file of an animation pack: writer, reader, the cell-map name
// table behind the map index of CELL keys, and the load-time repair.

#include "app/model/MoAnimePack.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapAutoLoad.h"
#include "app/model/MoLocationString.h"
#include "app/model/MoModel.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/undo/MoUndoRecording.h"

#include <algorithm>
#include <memory>

// Set for the duration of saveBody and loadBody, which lets the static getCellMapIndex find the
// right index table without being given a pack.
MoAnimePack* MoAnimePack::currentSerializing = nullptr;
// Until a document is read, bindings made in memory use the current format.
MoVersionNumber MoAnimePack::loadingFileVersion(u"2.00.04", MoVersionNumber::ThreePart);
// When false, loadBody leaves the animations as read, with no root HIDE key or setup animation
// added.
bool MoAnimePack::enableCorrectInvalidDataAfterLoading = true;

namespace {

const UnicodeString kAnimePackRootName(u"MotiloomAnimePack");
const UnicodeString kAnimePackNamespace(u"http://www.motiloom.org/Motiloom/XML/AnimePack");

// The version follows the editor version chosen for saving, not the version the pack was read
// with.
UnicodeString animePackVersionText() {
    return MoGetFileVersionDesc(MoGetEditorVersionToSave()).animePackVersion.string(MoVersionNumber::ThreePart);
}

bool createRoot(MoXmlOutputArchive& archive) {
    return archive.createRootElement(kAnimePackRootName, kAnimePackNamespace, animePackVersionText(),
                                     UnicodeString(MoGetBuildEditionName()));
}

} // namespace

std::int32_t MoAnimePack::getCellMapIndex(const MoCellMap* cellMap) {
    if (!currentSerializing) return -1;
    const auto& indexes = currentSerializing->cellMapIndexes_;
    const auto it = indexes.find(cellMap);
    // A map missing from the table gives -1, the same answer as when no pack is being written or
    // read.
    return it == indexes.end() ? -1 : it->second;
}

// ---- writing ----

bool MoAnimePack::writeDocument(MoXmlOutputArchive& archive) {
    if (!createRoot(archive)) return false;
    return save(archive, 0);
}

bool MoAnimePack::save(MoXmlOutputArchive& archive, unsigned int) const { return saveBody(archive, nullptr); }

bool MoAnimePack::saveBody(MoXmlOutputArchive& archive, const std::vector<UnicodeString>* names) const {
    // Writing goes through mutable references, and makeCellmapNames fills cellMapIndexes_, so the
    // const is lifted here.
    auto& self = const_cast<MoAnimePack&>(*this);
    MoScopedValue<MoAnimePack*> serializing(&currentSerializing, &self);
    archive & makeXmlNameValue(u"settings", self.settings_);
    MoDocumentBase::save(archive, 0);
    {
        const auto element = archive.enterElement(u"Model");
        model->save(archive, 0);
        archive.popNode(element);
    }
    // Must come before the animations: building the table also records the map indexes that
    // getCellMapIndex hands out. With names given, no table is built and cellMapIndexes_ stays as
    // it was.
    std::vector<UnicodeString> table = names ? *names : self.makeCellmapNames();
    archive & makeXmlNameValue(u"cellmapNames", table);
    MoAnimeList list(&self);
    archive & makeXmlNameValue(u"animeList", list);
    return true;
}

bool MoAnimeList::save(MoXmlOutputArchive& archive, unsigned int) const {
    for (const auto& [animeName, animation] : pack->animes_) {
        const auto element = archive.enterElement(u"anime");
        animation->save(archive, 0);
        archive.popNode(element);
    }
    return true;
}

void MoAnimePack::collectReferencedCellMaps(std::vector<MoCellMap*>* maps, std::set<int>* missingMapIds) const {
    for (const auto& [animeName, animation] : animes_) animation->collectReferencedCellMaps(maps, missingMapIds);
    // By path, so that the numbering does not depend on where maps live in memory.
    std::sort(maps->begin(), maps->end(), [](const MoCellMap* a, const MoCellMap* b) {
        // The pointer breaks ties between different maps of the same path, so that repeats of one
        // map end up next to each other, as std::unique below requires.
        return a->path != b->path ? a->path < b->path : a < b;
    });
    maps->erase(std::unique(maps->begin(), maps->end()), maps->end());
}

// Missing maps first reserve their old index and name, then each map in use takes the entry with
// its path or else the lowest free index. With old names a, b, c, where b is missing and c and d
// are in use, b stays at 1, c takes 0 and d takes 2, which gives c, b, d.
std::vector<UnicodeString> MoAnimePack::makeCellmapNames() {
    std::vector<MoCellMap*> maps;
    std::set<int> lostIds;
    collectReferencedCellMaps(&maps, &lostIds);
    std::map<int, UnicodeString> table;
    for (int id : lostIds)
        if (id < static_cast<int>(cellmapNames_.size())) table[id] = cellmapNames_[id];
    for (MoCellMap* map : maps) {
        int index = -1;
        for (const auto& [i, name] : table)
            if (name == map->path) {
                index = i;
                break;
            }
        if (index < 0) {
            index = 0;
            while (table.count(index)) ++index;
            table[index] = map->path;
        }
        // Recorded along with the name, so that the index given out for this map matches its place
        // in the returned list.
        cellMapIndexes_[map] = index;
    }
    // Every index up to the highest one stays in place: a gap would move the
    // names above it, and CELL keys address the list by position.
    std::vector<UnicodeString> names;
    // The count comes from the highest index, not from the number of entries. With only index 2 in
    // the table it is 3, and places 0 and 1 are filled with their old names.
    const int count = table.empty() ? 0 : table.rbegin()->first + 1;
    for (int i = 0; i < count; ++i) {
        const auto it = table.find(i);
        if (it != table.end()) names.push_back(it->second);
        else names.push_back(i < static_cast<int>(cellmapNames_.size()) ? cellmapNames_[i] : UnicodeString());
    }
    return names;
}

bool MoAnimePack::writeIndependently(MoXmlOutputArchive& archive, const std::vector<UnicodeString>* names) const {
    return createRoot(archive) && saveBody(archive, names);
}

bool MoAnimePack::saveToFileIndependently(const UnicodeString& filePath, const std::vector<UnicodeString>* names) {
    MoXmlOutputArchive archive(filePath);
    bool ok;
    try {
        // saveDocument runs only once the whole document has been built; an exception on the way
        // counts as a failed save and is logged like one.
        ok = writeIndependently(archive, names) && archive.saveDocument();
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        MoLogId_(MoLogLevel::error, u"ErrorFileSaveFailed",
                 {MoPath::toMessagePath(filePath), archive.errorCode(), archive.errorMessage()});
        return false;
    }
    return true;
}

// ---- reading ----

bool MoAnimePack::readDocument(MoXmlInputArchive& archive) {
    UnicodeString rootName, versionText;
    if (!archive.readRootElement(&rootName, nullptr, &versionText, nullptr) || rootName != kAnimePackRootName)
        throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
    const MoVersionNumber fileVersion(versionText, MoVersionNumber::ThreePart);
    const MoVersionNumber newest = MoGetFileVersionDesc(MoEditorVersionId::v6_5).animePackVersion;
    bool cancelled = false;
    // Only a cancelled check stops the read; a version that fails the check without being
    // cancelled is still loaded.
    if (!checkFileVersion(fileVersion, newest, &cancelled) && cancelled) return false;
    // Has to be set before load, whose readers depend on it. It is static and keeps this value
    // after the read, until another pack file is read.
    loadingFileVersion = fileVersion;
    return load(archive, 0);
}

bool MoAnimePack::load(MoXmlInputArchive& archive, unsigned int) { return loadBody(archive, true, nullptr); }

// The order of the steps matters: the animations come last because they refer to parts of the
// model and, by index, to the cell maps of the name table.
bool MoAnimePack::loadBody(MoXmlInputArchive& archive, bool resolve, loadFromFileIndependentlyResult* result) {
    MoScopedValue<MoAnimePack*> serializing(&currentSerializing, this);
    // resolveCellMaps appends, so entries left from an earlier read would shift the positions.
    cellMaps_.clear();
    MoDocumentBase::load(archive, 0);
    archive & makeXmlNameValue(u"settings", settings_);
    {
        const auto element = archive.enterElement(u"Model");
        // A missing Model element counts as a failure just like an unreadable one; the element is
        // popped before returning in either case.
        const bool ok = element && model->load(archive, 0);
        if (element) archive.popNode(element);
        if (!ok) {
            writeLog(MoLogLevel::error, u"Failed to read Model section: %s", {path});
            return false;
        }
    }
    cellmapNames_.clear();
    {
        // A file without the name list is accepted without a log entry, and the list stays empty
        // from the clear above.
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        archive & makeXmlNameValue(u"cellmapNames", cellmapNames_);
    }
    // Handed out before the animations are read, so the caller gets the names even if one of those
    // fails.
    if (result) result->cellmapNames = cellmapNames_;
    if (resolve) resolveCellMaps();

    MoAnimeList list(this);
    {
        // Reading animations never changes the parts.
        MoPartLookupScope lookup(model);
        archive & makeXmlNameValue(u"animeList", list);
    }
    // Runs before the failure check, so a pack that lost some animations is repaired too, although
    // the load still reports false.
    if (enableCorrectInvalidDataAfterLoading) correctInvalidData();
    if (list.failed) {
        writeLog(MoLogLevel::error, u"Failed to read anime file: %s", {path});
        return false;
    }
    return true;
}

void MoAnimePack::resolveCellMaps() {
    MoDocumentOwner* owner = project ? project : MoCurrentProject();
    if (!owner) assertFailed(u"must exist->%s", {u"proj", UnicodeString()});
    for (const UnicodeString& cellMapName : cellmapNames_) {
        MoCellMap* map = owner ? owner->findCellMap(cellMapName) : nullptr;
        if (!map && owner) {
            const UnicodeString absolute =
                MoPath::makeAbsolute(owner->getBaseDirectory(MoBaseDirType::cellMap), cellMapName);
            // The absolute path serves only this query. If the answer is no, the map stays null
            // and nothing is loaded.
            if (MoQueryCellMapAutoLoad(absolute)) {
                writeLog(MoLogLevel::warning, u"CellMap is not found so try to load it: %s in AnimePack %s",
                         {cellMapName, path});
                map = owner->loadMissingCellMap(cellMapName);
            }
        }
        // Pushed even when null, because positions must match cellmapNames_: for a, b, c with b
        // missing the result is a, null, c.
        cellMaps_.push_back(map);
    }
}

bool MoAnimeList::load(MoXmlInputArchive& archive, unsigned int) {
    for (int i = 0;; ++i) {
        const auto element = archive.enterElement(i);
        if (!element) break;
        auto animation = std::make_unique<MoAnime>();
        // Both links are in place before load, so that the reader has the model and the pack at
        // hand; addAnime sets them again.
        animation->model = pack->model;
        animation->animePack = pack;
        const bool ok = animation->load(archive, 0);
        archive.popNode(element);
        if (!ok) {
            writeLog(MoLogLevel::error, u"Failed to read animation: count:%d", {i});
            // One unreadable animation does not end the list; the rest are still read, and
            // loadBody looks at this flag afterwards.
            failed = true;
            continue;
        }
        // Checked before ownership is released below, because addAnime ignores a taken name and
        // the animation would then have no owner. The first of two equal names stays, and the pack
        // is marked as modified.
        if (pack->anime(animation->name)) {
            MoLogWarn(u"An animation of the same name was dropped: " + animation->name);
            pack->setModifiedOnLoad();
            continue;
        }
        pack->addAnime(animation.release());
    }
    // True even if some animations failed; that is told through failed alone.
    return true;
}

void MoAnimePack::correctInvalidData(bool* changed) {
    bool anyChange = false;
    bool hasSetup = false;
    for (const auto& [animeName, animation] : animes_) {
        if (animation->ensureRootHideKey()) anyChange = true;
        if (animation->isSetup) hasSetup = true;
    }
    // The isSetup flag decides, not the name. If an ordinary animation is already called "Setup",
    // createAnime asks for a unique name for the new one.
    if (!hasSetup) {
        createAnime(u"Setup", true, true);
        writeLog(MoLogLevel::info, MoMakeAnimePackLocationString(this, nullptr) +
                                       MoGetMessageDirect_(u"Message_InfoAddedSetupInAnimeFile", {}));
        anyChange = true;
    }
    if (anyChange) setModifiedOnLoad();
    if (changed) *changed = anyChange;
}

MoAnimePack* MoAnimePack::createFromFile(const UnicodeString& filePath, const MoDocumentIoOptions& options,
                                         MoDocumentOwner* owner) {
    auto* pack = new MoAnimePack();
    // Path and project are set before loading, since resolveCellMaps looks in that project first
    // and the log messages name the path.
    pack->path = filePath;
    pack->project = owner;
    // A failure that has not set loadFailed is marked here, so the caller can rely on that flag
    // alone.
    if (!pack->loadFromFile(filePath, options) && !pack->loadFailed) {
        pack->loadFailed = true;
        pack->setDirty(false);
    }
    return pack;
}

bool MoAnimePack::loadFromFileIndependently(const UnicodeString& filePath, loadFromFileIndependentlyResult* result) {
    MoUndoRecordingGuard recordingOff;
    // Set before the checks, so the pack keeps this path even when the read fails.
    path = filePath;
    if (!MoFile::exists(filePath, true)) return false;
    try {
        MoXmlInputArchive archive;
        if (!archive.loadDocument(filePath)) return false;
        UnicodeString versionText;
        if (!archive.readRootElement(nullptr, nullptr, &versionText, nullptr)) return false;
        const MoVersionNumber fileVersion(versionText, MoVersionNumber::ThreePart);
        versionAtLoad_ = static_cast<std::int32_t>(fileVersion.integer(MoVersionNumber::ThreePart));
        // The model's readers depend on the version of the file they read.
        loadingFileVersion = fileVersion;
        // With resolving off, cellMaps_ stays empty and the name list is what tells which map an
        // index stands for. The repair step still applies.
        return loadBody(archive, false, result);
    } catch (...) {
        writeLog(MoLogLevel::error, u"Failed to read anime file: %s", {filePath});
        return false;
    }
}
