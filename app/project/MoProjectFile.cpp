// The project file ("mopj", root MotiloomProject): the project's own fields,
// its resource lists and the last selections.
#include "app/effects/MoEffectFile.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/model/MoSerializable.h"
#include "app/serialization/MoEnumNames.h"

namespace {

// Checked on reading as well as written; readDocument asks for the root name and the version text
// and for nothing else of the root.
const UnicodeString kProjectRootName = u"MotiloomProject";
const UnicodeString kProjectNamespace = u"http://www.motiloom.org/Motiloom/XML/Project";

// Relies on MoEditorVersionId running from old to new. When saving for v6_0, a test against v6_4
// is false, so the sequence elements are left out.
bool writtenFor(MoEditorVersionId oldest) { return MoGetEditorVersionToSave() >= oldest; }

// An empty list writes no element at all, which loadNames takes as nothing to read.
void saveNames(MoXmlOutputArchive& archive, const char16_t* element, const std::vector<UnicodeString>& names) {
    if (!names.empty()) archive & makeXmlNameValue(element, names);
}

// A missing element is no error: the vector keeps what it held, so callers wanting a fresh list
// clear it first. One that is there but unreadable is logged, and loading goes on.
void loadNames(MoXmlInputArchive& archive, const char16_t* element, std::vector<UnicodeString>& names,
               const UnicodeString& projectPath) {
    if (!archive.existsNode(element)) return;
    if (!(archive & makeXmlNameValue(element, names)))
        writeLog(MoLogLevel::error, UnicodeString(u"Failed to read ") + element + u": %s", {projectPath});
}

// The last selections, written always and read when present.
template <typename Archive, typename Cache>
void serializeLastSelections(Archive& archive, Cache& cache) {
    // One template serves both directions, so the element names of save and load cannot drift
    // apart. The results are ignored: a missing selection does not fail the load.
    archive & makeXmlNameValue(u"lastAnimeFile", cache.lastAnimeFile);
    archive & makeXmlNameValue(u"lastAnimeName", cache.lastAnimeName);
    archive & makeXmlNameValue(u"lastPart", cache.lastPart);
    archive & makeXmlNameValue(u"lastCellMapFile", cache.lastCellMapFile);
    archive & makeXmlNameValue(u"lastCell", cache.lastCell);
    archive & makeXmlNameValue(u"lastEffectFile", cache.lastEffectFile);
}

} // namespace

// The root carries the project version belonging to the editor version being saved for, the same
// one that writtenFor tests while save writes the body.
bool MoProject::writeDocument(MoXmlOutputArchive& archive) {
    const MoFileVersionDesc& desc = MoGetFileVersionDesc(MoGetEditorVersionToSave());
    if (!archive.createRootElement(kProjectRootName, kProjectNamespace, desc.projectVersion.string(MoVersionNumber::ThreePart),
                                   UnicodeString(MoGetBuildEditionName())))
        return false;
    return save(archive, 0);
}

// Fails in two ways: a root that is unreadable or of another name throws the message id as an int,
// while a load cancelled at the version check returns false.
bool MoProject::readDocument(MoXmlInputArchive& archive) {
    UnicodeString root, versionText;
    if (!archive.readRootElement(&root, nullptr, &versionText, nullptr) || root != kProjectRootName)
        throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
    // num is the count entry after the last version, so num - 1 is the newest version known: with
    // three versions numbered 0 to 2, num is 3 and this picks 2.
    const MoVersionNumber& newest =
        MoGetFileVersionDesc(static_cast<MoEditorVersionId>(static_cast<int>(MoEditorVersionId::num) - 1))
            .projectVersion;
    bool cancelled = false;
    // A failed check alone does not stop the load; it must also have been cancelled.
    if (!checkFileVersion(MoVersionNumber(versionText, MoVersionNumber::ThreePart), newest, &cancelled) && cancelled)
        return false;
    return load(archive, 0);
}

// Takes the resource names and selections from serializerCache_, not from the live maps, so the
// cache must be filled before this runs, as saveToFileIndependently does.
bool MoProject::save(MoXmlOutputArchive& archive, unsigned int version) const {
    MoDocumentBase::save(archive, version);
    archive & makeXmlNameValue(u"settings", settings_);
    archive & makeXmlNameValue(u"animeSettings", animeSettings_);
    archive & makeXmlNameValue(u"texPackSettings", texPackSettings_);
    const SerializerCache& cache = serializerCache_;
    saveNames(archive, u"cellmapNames", cache.cellmapNames);
    saveNames(archive, u"animepackNames", cache.animepackNames);
    saveNames(archive, u"effectFileNames", cache.effectFileNames);
    if (writtenFor(MoEditorVersionId::v6_4)) saveNames(archive, u"sequencepackNames", cache.sequencepackNames);
    serializeLastSelections(archive, cache);
    if (writtenFor(MoEditorVersionId::v6_0)) archive & makeXmlNameValue(u"setupmode", setupMode_);
    archive & makeXmlNameValue(u"expandAnimation", expandAnimation_);
    if (writtenFor(MoEditorVersionId::v6_4)) archive & makeXmlNameValue(u"expandSequence", expandSequence_);
    return true;
}

bool MoProject::load(MoXmlInputArchive& archive, unsigned int version) {
    MoDocumentBase::load(archive, version);
    bool lacked = false;
    // An absent or unreadable record only sets the flag, so up to three lacking records give one
    // warning and the project still opens.
    const auto readRecord = [&](const char16_t* element, auto& record) {
        if (!archive.existsNode(element) || !(archive & makeXmlNameValue(element, record))) lacked = true;
    };
    readRecord(u"settings", settings_);
    readRecord(u"animeSettings", animeSettings_);
    readRecord(u"texPackSettings", texPackSettings_);
    if (lacked) MoLogId_(MoLogLevel::warning, u"WarningLackOfSettings", {});
    SerializerCache& cache = serializerCache_;
    loadNames(archive, u"cellmapNames", cache.cellmapNames, path);
    loadNames(archive, u"animepackNames", cache.animepackNames, path);
    loadNames(archive, u"effectFileNames", cache.effectFileNames, path);
    // Needs no version test: a file written for an older version has no such element, and
    // loadNames then does nothing.
    loadNames(archive, u"sequencepackNames", cache.sequencepackNames, path);
    serializeLastSelections(archive, cache);
    archive & makeXmlNameValue(u"setupmode", setupMode_);
    if (archive.existsNode(u"expandAnimation")) {
        // Emptied only once the element is known to exist, so old entries cannot mix with those
        // read, and a file without the element leaves the current state alone.
        expandAnimation_.clear();
        archive & makeXmlNameValue(u"expandAnimation", expandAnimation_);
    }
    if (archive.existsNode(u"expandSequence")) {
        expandSequence_.clear();
        archive & makeXmlNameValue(u"expandSequence", expandSequence_);
    }
    return true;
}

// The names are the map keys, the names as registered, so each list comes out in key order and not
// in the order the resources were added.
void MoProject::makeSerializerCache(SerializerCache& cache) const {
    cache = SerializerCache();
    for (const auto& [cellMapPath, cellMap] : cellmaps_) cache.cellmapNames.push_back(cellMapPath);
    for (const auto& [packPath, pack] : animepacks_) cache.animepackNames.push_back(packPath);
    for (const auto& [effectPath, file] : effects_) cache.effectFileNames.push_back(effectPath);
    if (writtenFor(MoEditorVersionId::v6_4))
        for (const auto& [packPath, pack] : sequencepacks_) cache.sequencepackNames.push_back(packPath);
    if (currentAnime_) {
        // Compares pointers because packs may hold animations of the same name. If packs A and B
        // both have "walk" and B's is current, A's entry matches by name only and the search goes
        // on to B. If no pack holds it, both names stay empty.
        for (const auto& [packPath, pack] : animepacks_) {
            const auto it = pack->animes_.find(currentAnime_->name);
            if (it != pack->animes_.end() && it->second == currentAnime_) {
                cache.lastAnimeFile = pack->path;
                cache.lastAnimeName = currentAnime_->name;
                break;
            }
        }
    }
    if (currentCellMap_) cache.lastCellMapFile = currentCellMap_->path;
    if (currentEffect_) cache.lastEffectFile = currentEffect_->path;
    if (currentCell_) cache.lastCell = currentCell_->name;
    if (currentPart_) cache.lastPart = currentPart_->name;
}

bool MoProject::saveToFileIndependently(const UnicodeString& targetPath, const SerializerCache* cache) {
    // The member is overwritten either way, because save reads it from there; a null cache means
    // the live state is collected.
    if (cache) serializerCache_ = *cache;
    else makeSerializerCache(serializerCache_);
    // A bare file name has an empty folder, and then there is nothing to create.
    const UnicodeString folder = MoPath::getDirectory(targetPath);
    if (!folder.IsEmpty() && !MoPath::createDirectory(folder)) {
        writeLog(MoLogLevel::error, u"Cannot create the folder to save into: %s", {folder});
        return false;
    }
    // The document base's save alone: no resource is written.
    return MoDocumentBase::saveToFile(targetPath, MoSerializable(false), true);
}

bool MoProject::loadFromFileIndependently(const UnicodeString& sourcePath, SerializerCache* cache) {
    path = sourcePath;
    // The qualified call skips MoProject::loadFromFile, so no settings are migrated and no
    // resources loaded. On failure the caller's cache is left untouched, but path already holds
    // the new value.
    if (!MoDocumentBase::loadFromFile(sourcePath, MoSerializable(false))) return false;
    if (cache) *cache = serializerCache_;
    return true;
}
