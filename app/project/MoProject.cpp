/*
 * Keeps a project's documents in one map per kind, keyed by path, and owns whatever is registered
 * there. Adding goes through registerDocument, which refuses a taken path and sets the document's
 * link back to the project. removeResource goes through unregister, which insists on the very same
 * object. The key is the path at registration, so a registered document whose path changes can no
 * longer be found or removed under the new one. The project's settings live beside the maps, and a
 * pending copy of them can wait until the project closes.
 */
#include "app/project/MoProject.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoResourceType.h"
#include "app/model/MoSerializable.h"
#include "app/project/MoProjectDefaults.h"
#include "app/project/MoSequencePack.h"
#include "app/undo/MoUndoBuffer.h"

#include <algorithm>

namespace {

// The map still holds deleted pointers until clear runs, so a document's destructor must not look
// anything up in the same registry.
template <typename Document>
void deleteAll(std::map<UnicodeString, Document*>& registry) {
    for (auto& [documentPath, document] : registry) delete document;
    registry.clear();
}

template <typename Document>
Document* lookUp(const std::map<UnicodeString, Document*>& registry, const UnicodeString& documentPath) {
    const auto it = registry.find(documentPath);
    return it == registry.end() ? nullptr : it->second;
}

void checkPath(const UnicodeString& documentPath) {
    if (documentPath.IsEmpty()) assertFailed(u"!path.IsEmpty() && path.Length() > 0");
}

// Registers the document under its path unless the path is taken.
template <typename Document>
bool registerDocument(MoProject* project, std::map<UnicodeString, Document*>& registry, Document* document,
                      const char16_t* emptyAssertion, const char16_t* takenWarning) {
    if (document->path.IsEmpty()) assertFailed(emptyAssertion);
    // A refused document is left untouched: its project link is not set, and it stays with the
    // caller, since the project deletes only what is in its maps.
    if (registry.count(document->path) != 0) {
        if (takenWarning) writeLog(MoLogLevel::warning, takenWarning, {document->path});
        return false;
    }
    registry[document->path] = document;
    document->project = project;
    return true;
}

// Removes the entry of the document; reports a document not registered.
template <typename Document>
bool unregister(std::map<UnicodeString, Document*>& registry, MoDocumentBase* document, const char16_t* assertion) {
    const auto it = registry.find(document->path);
    // Compares the object as well as the path. A second document with the path of a registered
    // one, such as one refused as a duplicate, must not remove the first one's entry.
    if (it == registry.end() || it->second != document) {
        assertFailed(assertion);
        return false;
    }
    // Only the entry goes; deleting the document is up to the caller.
    registry.erase(it);
    return true;
}

} // namespace

MoProject::MoProject() { init_(getProductDataFolder(false), u"NewProject"); }

MoProject::MoProject(const UnicodeString& projectPath) {
    init_(MoPath::getDirectory(projectPath), MoPath::getFilenameWithoutExtension(projectPath));
}

void MoProject::init_(const UnicodeString& folder, const UnicodeString& newName) {
    classId = MoClassId::project;
    undoBuf = new MoUndoBuffer(this, 0);
    if (!MoPath::isAbsolute(folder)) assertFailed(u"Project directory must be absolute path.");
    const MoProjectDefaultsSource* defaults = MoGetProjectDefaultsSource();
    // Only the project settings are tested for null. A source that provides them must provide the
    // animation and texture pack settings too, as both are dereferenced below.
    if (defaults && defaults->projectSettings()) {
        setDirty(true);
        settings_ = *defaults->projectSettings();
        setDirty(true);
        animeSettings_ = *defaults->animationSettings();
        setDirty(true);
        texPackSettings_ = *defaults->texPackSettings();
    }
    updatePlayerSupport();
    changeDirAndName(folder, newName);
}

// Cell maps are deleted before images, so no registered cell map outlives the texture it points
// to.
MoProject::~MoProject() {
    deleteAll(animepacks_);
    deleteAll(cellmaps_);
    deleteAll(images_);
    deleteAll(effects_);
    deleteAll(sequencepacks_);
}

bool MoProject::addResource(MoDocumentBase* resource) {
    // A document must be of the class its id names to enter a typed registry.
    bool known = true;
    // A failed cast is handled like an unknown id: nothing is registered and the call returns
    // false.
    switch (resource->classId) {
    case MoClassId::animePack:
        if (auto* pack = dynamic_cast<MoAnimePack*>(resource)) addAnimePack(pack);
        else known = false;
        break;
    case MoClassId::cellMap:
        if (auto* cellMap = dynamic_cast<MoCellMap*>(resource)) addCellMap(cellMap);
        else known = false;
        break;
    case MoClassId::image:
        if (auto* image = dynamic_cast<MoCellMapTexture*>(resource)) addImage(image);
        else known = false;
        break;
    case MoClassId::effect:
        if (auto* file = dynamic_cast<MoEffectFile*>(resource)) addEffect(file);
        else known = false;
        break;
    case MoClassId::sequencePack:
        if (auto* pack = dynamic_cast<MoSequencePack*>(resource)) addSequencePack(pack);
        else known = false;
        break;
    default:
        known = false;
    }
    if (!known) {
        assertFailed(u"invalid ID %s=%d", {u"obj->classId", static_cast<int>(resource->classId)});
        return false;
    }
    setDirty(true);
    return true;
}

void MoProject::addAnimePack(MoAnimePack* pack) {
    if (registerDocument(this, animepacks_, pack, u"!ap->filePath.IsEmpty() && ap->filePath.Length() > 0",
                         u"Already anime pack is added: %s"))
        setDirty(true);
}

MoCellMap* MoProject::loadMissingCellMap(const UnicodeString& cellMapName) {
    // The file is read by its absolute path, but the map is registered under the name as given.
    // The path must be replaced before addCellMap, which uses it as the key.
    const UnicodeString absolute = MoPath::makeAbsolute(getBaseDirectory(MoBaseDirType::cellMap), cellMapName);
    MoCellMap* cellMap = MoCellMap::createFromFile(absolute, MoSerializable(false), {}, this);
    cellMap->path = cellMapName;
    addCellMap(cellMap);
    setModifiedOnLoad();
    return cellMap;
}

void MoProject::addCellMap(MoCellMap* cellMap) {
    // A map refused for its path adds no tags to the project either.
    if (!registerDocument(this, cellmaps_, cellMap,
                          u"!cellMap->filePath.IsEmpty() && cellMap->filePath.Length() > 0",
                          u"Already cell map is added: %s"))
        return;
    setDirty(true);
    // The tags the map's cells carry join the project's cell tags.
    for (const MoCell* cell : cellMap->cellList) {
        for (const UnicodeString& tagName : cell->tags) {
            // Looks in the list that this loop extends, so each name goes in once. Starting from
            // an empty list, cells tagged a, b and b, c give a, b, c.
            if (cellTagNamed(tagName)) continue;
            MoTag tag;
            tag.name = tagName;
            settings_.cellTags.push_back(tag);
        }
    }
}

void MoProject::addEffect(MoEffectFile* file) {
    if (registerDocument(this, effects_, file, u"!file->filePath.IsEmpty() && file->filePath.Length() > 0",
                         u"Already effect is added: %s"))
        setDirty(true);
}

void MoProject::addSequencePack(MoSequencePack* pack) {
    if (registerDocument(this, sequencepacks_, pack, u"!sp->filePath.IsEmpty() && sp->filePath.Length() > 0",
                         u"Already sequence pack is added: %s"))
        setDirty(true);
}

// Unlike the other add methods, this one passes over a taken path without a warning and does not
// mark the project as changed.
void MoProject::addImage(MoCellMapTexture* image) {
    registerDocument(this, images_, image, u"!img->filePath.IsEmpty() && img->filePath.Length() > 0", nullptr);
}

// Takes the document out of its registry first and deletes it only on request. With deleteDocument
// false, the document lives on and the caller becomes responsible for it. With releaseImage true,
// a cell map also gives up its use of its texture.
bool MoProject::removeResource(MoDocumentBase* resource, bool deleteDocument, bool releaseImage) {
    bool removed = false;
    switch (resource->classId) {
    case MoClassId::animePack: removed = unregister(animepacks_, resource, u"it != animepacks_.end()"); break;
    case MoClassId::cellMap: removed = unregister(cellmaps_, resource, u"it != cellmaps_.end()"); break;
    case MoClassId::image: removed = unregister(images_, resource, u"it != images_.end()"); break;
    case MoClassId::effect: removed = unregister(effects_, resource, u"it != effects_.end()"); break;
    case MoClassId::sequencePack: removed = unregister(sequencepacks_, resource, u"it != sequencepacks_.end()"); break;
    default:
        assertFailed(u"invalid ID %s=%d", {u"obj->classId", static_cast<int>(resource->classId)});
        return false;
    }
    // A document that is not registered here is not the project's to delete.
    if (!removed) return false;
    if (resource->classId == MoClassId::cellMap && releaseImage) {
        auto* cellMap = static_cast<MoCellMap*>(resource);
        if (MoCellMapTexture* image = cellMap->texture) {
            // Cleared before the image can be deleted, so a cell map that is kept does not point
            // to a deleted texture.
            cellMap->texture = nullptr;
            // The image goes with its last user: a count of 2 drops to 1 and the image stays, a
            // count of 1 drops to 0 and it is removed. It is then deleted even when the cell map
            // itself is kept.
            if (--image->useCount <= 0) removeResource(image, true, true);
        }
    }
    if (deleteDocument) delete resource;
    setDirty(true);
    return true;
}

// Deletes the image whether or not it is registered and without looking at its use count. No cell
// map may still point to it. The project is not marked as changed.
void MoProject::removeImage(MoCellMapTexture* image) {
    const auto it = images_.find(image->path);
    if (it != images_.end() && it->second == image) images_.erase(it);
    delete image;
}

// The texture pointers of the cell maps are not reset here, so they must not be followed after
// this call.
void MoProject::deleteImages() { deleteAll(images_); }

MoCellMapTexture* MoProject::findImage(const UnicodeString& imagePath) const {
    checkPath(imagePath);
    return lookUp(images_, imagePath);
}

MoCellMap* MoProject::findCellMap(const UnicodeString& cellMapPath) const {
    checkPath(cellMapPath);
    return lookUp(cellmaps_, cellMapPath);
}

MoAnimePack* MoProject::findAnimePack(const UnicodeString& packPath) const {
    checkPath(packPath);
    return lookUp(animepacks_, packPath);
}

// Has no check for an empty path, unlike the other lookups by path.
MoEffectFile* MoProject::findEffect(const UnicodeString& effectPath) const { return lookUp(effects_, effectPath); }

MoSequencePack* MoProject::getSequencePack(const UnicodeString& packPath) const {
    checkPath(packPath);
    return lookUp(sequencepacks_, packPath);
}

// Takes a file path, while the registries are keyed by relative paths. The type found from the
// path decides both the registry and the base folder to make it relative to. A path of no known
// type gives null.
MoDocumentBase* MoProject::findResource(const UnicodeString& filePath) const {
    MoResourceType type;
    if (!getResourceTypeFromPath(filePath, &type, nullptr)) return nullptr;
    switch (type) {
    case MoResourceType::animePack: return findAnimePack(makeRelativePath(filePath, MoBaseDirType::animation));
    case MoResourceType::cellMap: return findCellMap(makeRelativePath(filePath, MoBaseDirType::cellMap));
    case MoResourceType::image: return findImage(makeRelativePath(filePath, MoBaseDirType::image));
    case MoResourceType::effect: return findEffect(makeRelativePath(filePath, MoBaseDirType::effect));
    // Sequence packs have no base folder of their own here; their paths are relative to the
    // animation folder.
    case MoResourceType::sequencePack: return getSequencePack(makeRelativePath(filePath, MoBaseDirType::animation));
    default: return nullptr;
    }
}

// Names are not keys, so this walks the whole registry. When several cell maps share a name, the
// one whose path sorts first is returned.
MoCellMap* MoProject::getCellMapByName(const UnicodeString& cellMapName) const {
    if (cellMapName.IsEmpty()) assertFailed(u"!name.IsEmpty() && name.Length() > 0");
    for (const auto& [cellMapPath, cellMap] : cellmaps_)
        if (cellMap->name == cellMapName) return cellMap;
    return nullptr;
}

MoEffectFile* MoProject::getEffectByName(const UnicodeString& effectName) const {
    for (const auto& [effectPath, file] : effects_)
        if (file->name == effectName) return file;
    return nullptr;
}

bool MoProject::containsAnimePack(const MoAnimePack* pack) const {
    // Compares pointers only and never follows pack, so the question may be asked about a pack
    // that has already been deleted.
    return std::any_of(animepacks_.begin(), animepacks_.end(), [&](const auto& entry) { return entry.second == pack; });
}

// The result points into settings_.cellTags. Adding tags or replacing the settings can invalidate
// it, so it should not be kept across such calls.
MoTag* MoProject::cellTagNamed(const UnicodeString& tagName) {
    for (MoTag& tag : settings_.cellTags)
        if (tag.name == tagName) return &tag;
    return nullptr;
}

// Appends to out without clearing it, grouped by kind and sorted by path within each. Images are
// left out.
void MoProject::getResources(std::vector<MoDocumentBase*>& out) const {
    for (const auto& [documentPath, document] : cellmaps_) out.push_back(document);
    for (const auto& [documentPath, document] : animepacks_) out.push_back(document);
    for (const auto& [documentPath, document] : effects_) out.push_back(document);
    for (const auto& [documentPath, document] : sequencepacks_) out.push_back(document);
}

void MoProject::getCellMaps(std::vector<MoCellMap*>& out) const {
    for (const auto& [mapPath, cellMap] : cellmaps_) out.push_back(cellMap);
}

void MoProject::getAnimePacks(std::vector<MoAnimePack*>& out) const {
    for (const auto& [packPath, pack] : animepacks_) out.push_back(pack);
}

// Counts images, which getResources does not list: with 2 images, 3 cell maps and 1 animation pack
// this gives 6, while getResources adds 4.
int MoProject::getResourceCount() const {
    return static_cast<int>(images_.size() + cellmaps_.size() + animepacks_.size() + effects_.size() +
                            sequencepacks_.size());
}

// Covers the project's own flag and its documents. A modified image does not count.
bool MoProject::isAnyModified() const {
    if (modified) return true;
    const auto anyModified = [](const auto& registry) {
        return std::any_of(registry.begin(), registry.end(), [](const auto& entry) { return entry.second->modified; });
    };
    return anyModified(animepacks_) || anyModified(cellmaps_) || anyModified(effects_) || anyModified(sequencepacks_);
}

// Leaves out the project's own flag: with only the settings changed this can be false while
// isAnyModified is true.
bool MoProject::hasModifiedResource() const {
    std::vector<MoDocumentBase*> resources;
    getResources(resources);
    return std::any_of(resources.begin(), resources.end(), [](const MoDocumentBase* d) { return d->modified; });
}

// Both lists are emptied first and filled in step, so names[i] belongs to documents[i]. The caller
// may pass null for documents when only the names are needed.
void MoProject::getEffectList(std::vector<UnicodeString>& names, std::vector<MoDocumentBase*>* documents) const {
    names.clear();
    if (documents) documents->clear();
    for (const auto& [effectPath, file] : effects_) {
        // The text's placeholder takes the name (one argument alone would
        // only look the text up).
        names.push_back(isLoadFailed(file) ? _MoString_Format_Safely(stringTableText(u"UnknownByMissingFile"), {file->name})
                                           : file->name);
        if (documents) documents->push_back(file);
    }
}

bool MoProject::isLoadFailed(const MoDocumentBase* document) { return document->loadFailed; }

void MoProject::setCurrentSequence(MoSequence* sequence) {
    currentSequence_ = sequence;
    // Clearing the sequence with null keeps the current pack.
    if (sequence) currentSequencePack_ = sequence->pack_;
}

// The settings in use stay as they are until onClose. A second call before then replaces the first
// copy.
void MoProject::setPendingProjectSettings(const MoProjectSettings& settings) {
    pendingSettings_ = settings;
    hasPendingSettings_ = true;
}

void MoProject::onClose() {
    if (!hasPendingSettings_) return;
    // Replaced before saving, so the save already works with the new settings. The flag is dropped
    // afterwards, and a second onClose does nothing.
    settings_ = pendingSettings_;
    saveFile(false);
    hasPendingSettings_ = false;
}

UnicodeString MoProject::getuseDecimalDigitString() const { return IntToStr(settings_.useDecimalDigit); }

MoSaveResult MoProject::saveFile(bool saveAll) {
    // The member carries the choice during saveToFile, next to the options object, and goes back
    // to false afterwards whatever the result, so it does not affect a later save.
    saveAllModifiedFilesWhenSaveProject_ = saveAll;
    const MoSaveResult result = saveToFile(defaultPathSentinel, MoDocumentIoOptions(saveAll), true);
    saveAllModifiedFilesWhenSaveProject_ = false;
    return result;
}
