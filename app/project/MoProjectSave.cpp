// Saving a project and single resources of it.
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoResourceType.h"
#include "app/model/MoSerializable.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectDocuments.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoEditorState.h"
#include "app/serialization/MoEditorVersion.h"

namespace {

// Makes the folder of the file to write; one that cannot be made fails the
// save with a log line.
bool makeFolderOf(const UnicodeString& absolutePath) {
    // A bare file name has no folder part, so there is nothing to create and the save goes on.
    const UnicodeString folder = MoPath::getDirectory(absolutePath);
    if (folder.IsEmpty() || MoPath::createDirectory(folder)) return true;
    writeLog(MoLogLevel::error, u"Cannot create the folder to save into: %s", {folder});
    return false;
}

// The flag given to failed tells whether the failure was already reported. A missing folder has
// only been logged, hence false.
MoSaveResult saveAt(MoDocumentBase* document, const UnicodeString& absolutePath) {
    if (!makeFolderOf(absolutePath)) return MoSaveResult::failed(false);
    return document->saveToFile(absolutePath, MoDocumentBase::defaultIoOptions, true);
}

// Sequence packs share the base folder of the animation packs. The value none marks a class that
// is not stored as a resource, which saveResource turns into a refusal.
MoBaseDirType baseDirOf(const MoDocumentBase* document) {
    switch (document->classId) {
    case MoClassId::animePack: return MoBaseDirType::animation;
    case MoClassId::cellMap: return MoBaseDirType::cellMap;
    case MoClassId::effect: return MoBaseDirType::effect;
    case MoClassId::sequencePack: return MoBaseDirType::animation;
    default: return MoBaseDirType::none;
    }
}

} // namespace

// Writes the modified resources first and the project file last. A resource that fails stops
// neither the remaining resources nor the project file, but the result is then a failure even if
// the project file was written.
MoSaveResult MoProject::saveToFile(const UnicodeString& targetPath, const MoDocumentIoOptions& options,
                                   bool markSaved) {
    makeSerializerCache(serializerCache_);
    std::vector<MoDocumentBase*> resources;
    for (const auto& [documentPath, document] : cellmaps_) resources.push_back(document);
    for (const auto& [documentPath, document] : animepacks_) resources.push_back(document);
    for (const auto& [documentPath, document] : effects_) resources.push_back(document);
    // Older versions know no sequence packs: they are neither written nor counted.
    if (MoGetEditorVersionToSave() >= MoEditorVersionId::v6_4)
        for (const auto& [documentPath, document] : sequencepacks_) resources.push_back(document);

    // The earlier visibility is kept so that the bar is put back as it was once the resources are
    // done.
    const bool barWasVisible = TLoadProgressDlg::ShowProgressBar(true);
    TLoadProgressDlg::SetProgressRange(0.0f, static_cast<float>(cellmaps_.size() + animepacks_.size() +
                                                                 effects_.size() + sequencepacks_.size()));
    bool resourcesSaved = true;
    // Stays true only while each failed resource has reported its failure. With one failure
    // reported and another only logged it ends false, so the caller learns that something is still
    // untold.
    bool resourceFailuresReported = true;
    int stepped = 0;
    for (MoDocumentBase* document : resources) {
        TLoadProgressDlg::SetMessage(document->filename());
        // A placeholder of a file that could not be read is never written.
        if (document->modified && !isLoadFailed(document) && saveAllModifiedFilesWhenSaveProject_) {
            // The path of a document is relative to the base folder of its class and must be
            // resolved before writing.
            const UnicodeString target = resolveResourcePath(document->path, baseDirOf(document));
            if (const MoSaveResult saved = saveAt(document, target); !saved) {
                writeLog(MoLogLevel::error, u"Failed to save a resource of the project: %s", {target});
                resourcesSaved = false;
                resourceFailuresReported = resourceFailuresReported && saved.reported();
            }
        }
        // Skipped documents advance the bar too, so the step follows the position in the list and
        // not the number of files written.
        TLoadProgressDlg::SetProgressValue(static_cast<float>(++stepped));
        TLoadProgressDlg::Pump();
    }
    // The source list shows the current project: its collapsed nodes are
    // this project's only when it is that one.
    const MoEditorStateSource& editor = MoEditorState();
    if (editor.currentProject() == this) editor.collapsedSourceNodes(expandAnimation_, expandSequence_);
    TLoadProgressDlg::ShowProgressBar(barWasVisible);
    // The default argument is recognised by its address, not by its text. Only passing that very
    // object means the project's own path; an empty string or an equal one is taken as a real
    // target.
    const UnicodeString target = &targetPath == &defaultPathSentinel ? path : targetPath;
    if (!makeFolderOf(target)) return MoSaveResult::failed(false);
    const MoSaveResult projectSaved = MoDocumentBase::saveToFile(target, options, markSaved);
    // A failure of the project file takes precedence over failed resources and is returned with
    // its own reported flag.
    if (!projectSaved || resourcesSaved) return projectSaved;
    // The project is saved, but it must not look so while a resource is not.
    if (markSaved) setDirty(true);
    return MoSaveResult::failed(resourceFailuresReported);
}

// Looks the image up by its path relative to the image folder, so different spellings that reduce
// to the same relative path share one image. With keepOnFailure an image that cannot be loaded is
// registered all the same, and the result is then not null.
MoCellMapTexture* MoProject::findOrLoadImage(const UnicodeString& imagePath, bool* created, bool keepOnFailure) {
    const UnicodeString relative = makeRelativePath(imagePath, MoBaseDirType::image);
    if (MoCellMapTexture* image = findImage(relative)) {
        if (created) *created = false;
        return image;
    }
    // Set before loading, so it is also true when loading fails and null is returned.
    if (created) *created = true;
    auto* image = new MoCellMapTexture;
    // Project and path must be in place before load, which receives no argument telling it what to
    // read.
    image->project = this;
    image->path = relative;
    // Loading is attempted in either case; keepOnFailure only decides what happens to an image
    // that failed.
    if (image->load() || keepOnFailure) {
        addImage(image);
        return image;
    }
    // The image was never registered, so nothing else holds it and it is released here.
    delete image;
    return nullptr;
}

// Creates the document for the file and registers it with the project. Returns null when the path
// gives no known type, or when the type comes with a format other than the one paired with it
// below.
MoDocumentBase* MoProject::loadResourceFile(const UnicodeString& filePath) {
    MoResourceType type;
    MoFileFormat format;
    // type and format have no initial value and may be read only after this call has succeeded.
    if (!getResourceTypeFromPath(filePath, &type, &format)) return nullptr;
    // The document registers under its path relative to its base folder.
    const auto load = [&](auto* kindTag, MoBaseDirType kind, auto add) -> MoDocumentBase* {
        using Document = std::remove_pointer_t<decltype(kindTag)>;
        // The path is reduced to its relative form and resolved again from there, so the document
        // is opened at the place its registered path will lead to later.
        const UnicodeString relative = makeRelativePath(filePath, kind);
        Document* document = MoCreateProjectDocument<Document>(resolveResourcePath(relative, kind), this);
        // Must precede the add call, as registration goes by this path.
        document->path = relative;
        (this->*add)(document);
        return document;
    };
    // The null pointers passed to load only carry the document class as a type and are never
    // dereferenced.
    MoDocumentBase* document = nullptr;
    if (type == MoResourceType::animePack && format == MoFileFormat::moae)
        document = load(static_cast<MoAnimePack*>(nullptr), MoBaseDirType::animation, &MoProject::addAnimePack);
    else if (type == MoResourceType::cellMap && format == MoFileFormat::moce)
        document = load(static_cast<MoCellMap*>(nullptr), MoBaseDirType::cellMap, &MoProject::addCellMap);
    else if (type == MoResourceType::effect && format == MoFileFormat::moee)
        document = load(static_cast<MoEffectFile*>(nullptr), MoBaseDirType::effect, &MoProject::addEffect);
    else if (type == MoResourceType::sequencePack && format == MoFileFormat::moqe)
        document = load(static_cast<MoSequencePack*>(nullptr), MoBaseDirType::animation, &MoProject::addSequencePack);
    return document;
}

// Writes the one resource whether or not it is marked modified. The reported flag of the save
// result is lost in the conversion to bool.
bool MoProject::saveResource(MoDocumentBase* resource) {
    const MoBaseDirType kind = baseDirOf(resource);
    if (kind == MoBaseDirType::none) {
        assertFailed(u"invalid ID %s=%d", {u"obj->classId", static_cast<int>(resource->classId)});
        return false;
    }
    return saveAt(resource, resolveResourcePath(resource->path, kind));
}
