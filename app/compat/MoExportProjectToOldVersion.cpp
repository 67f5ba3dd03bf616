// The export of a project for an older editor version: the working copy,
// the duplicate of every resource and the project-level adjustments.

#include "app/compat/MoOldVersionExporter.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoLocationString.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/rtl/SysUtils.h"

#include <cerrno>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both directions go through UTF-8: paths are built from it here and turned back with FromUtf8
// wherever a UnicodeString is needed.
fs::path pathOf(const UnicodeString& text) { return fs::path(MoPath::normalizeSeparators(text).ToUtf8()); }

// The same file on disk, whether it exists yet or not.
fs::path identityOf(const UnicodeString& text) {
    // weakly_canonical resolves links in the part of the path that exists and appends the rest, so
    // a destination that is not written yet can be compared with an existing source. If the file
    // system reports an error, the purely textual form is used instead of throwing.
    std::error_code error;
    const fs::path plain = pathOf(text).lexically_normal();
    const fs::path real = fs::weakly_canonical(plain, error);
    return error ? plain : real;
}

bool isBelow(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, not characters: below /out, /out/a/b is inside, while
    // /output/a is not, since "output" differs from "out". The folder itself does not count as
    // below itself, because nothing of the path is left over. Pass both sides through identityOf
    // first, or a link could hide a match.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end(),
                                           [](const fs::path& a, const fs::path& b) { return a == b || a.empty(); });
    return end == folder.end() && rest != path.end();
}

// A folder only this user reaches, made anew for the run in the temporary
// folder and removed with everything in it; each duplicate passes through
// it under its own name.
class PrivateFolder {
public:
    PrivateFolder() : parent_(MoPath::tempDirectory()) {
        // mkdtemp overwrites the X's in the buffer with the name it chose and creates the folder
        // with access for its owner only. The buffer must therefore be writable, and folder_ is
        // taken from it only after success; an empty folder_ is what made() and the destructor
        // read as failure.
        std::string pattern = (pathOf(parent_) / "motiloom-export-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        else error_ = errno;
    }
    ~PrivateFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor; what
        // cannot be removed stays in the temporary folder.
        std::error_code error;
        if (!folder_.empty()) fs::remove_all(folder_, error);
    }
    // Not copyable, since the first copy destroyed would remove the folder under the other.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool made() const { return !folder_.empty(); }
    // Where it is made, and the errno why it could not be (0 once made).
    const UnicodeString& parent() const { return parent_; }
    int error() const { return error_; }
    // Keeps only the last component of the name, so sub/a.dat and other/a.dat share one path here.
    // That works because each user deletes its file before the next resource is duplicated.
    UnicodeString file(const UnicodeString& name) const {
        return UnicodeString::FromUtf8((folder_ / pathOf(MoPath::getFilename(name)).filename()).string());
    }

private:
    UnicodeString parent_;
    fs::path folder_;
    int error_ = 0;
};

// The run's process-wide changes, put back on every way out.
class ExportRunScope {
public:
    // Clears the result of an earlier run before anything can fail, so that an early return does
    // not leave old counts in the settings. The mask 0xC has bits 2 and 3 set, warnings and
    // errors; 0xE adds bit 1 when more than warnings is to be logged.
    ExportRunScope(MoOldVersionExporterSettings& settings) {
        settings.initResult();
        gOldVersionExportRun = {0, 0, settings.logWarningOnly};
        beginLogCapture(settings.logWarningOnly ? 0xCu : 0xEu, 0);
    }
    // Sets v6_5 outright instead of an earlier value, whatever target the run had chosen. lock_ is
    // a member, so it is taken before the constructor's body and released after this one.
    ~ExportRunScope() {
        MoSetEditorVersionToSave(MoEditorVersionId::v6_5);
        MoSetProjectLocationString(nullptr);
        endLogCapture();
    }
    ExportRunScope(const ExportRunScope&) = delete;
    ExportRunScope& operator=(const ExportRunScope&) = delete;

private:
    MoGLContextLock lock_;
};

// Saves at v6_5 (every duplicate is read back as the newest program wrote
// it) and restores the version to save.
class NewestVersion {
public:
    // previous_ is initialised before the body changes the version, so instances nest: inside an
    // export the target version comes back when the scope ends.
    NewestVersion() : previous_(MoGetEditorVersionToSave()) { MoSetEditorVersionToSave(MoEditorVersionId::v6_5); }
    ~NewestVersion() { MoSetEditorVersionToSave(previous_); }
    NewestVersion(const NewestVersion&) = delete;
    NewestVersion& operator=(const NewestVersion&) = delete;

private:
    MoEditorVersionId previous_;
};

// What is written for one resource kind: its duplicate (null when it cannot
// be made), which the kind's conversion then changes, and its writer.
struct ResourceKind {
    // With copyOnly set, the file is copied unchanged and none of the three functions is called,
    // so they may be null. Otherwise duplicate and write must be set, and convert alone may be
    // null for a kind whose older form needs no change to the document.
    MoBaseDirType baseDir;
    bool copyOnly;
    std::function<std::unique_ptr<MoDocumentBase>(MoDocumentBase* resource, const PrivateFolder& temp)> duplicate;
    std::function<void(MoDocumentBase* duplicate, MoDocumentBase* resource)> convert;
    std::function<void(MoDocumentBase* duplicate, MoDocumentBase* resource, const UnicodeString& path)> write;
};

// One resource and where its file goes; an empty destination means the
// resource would leave the output folder.
struct Planned {
    // Points into the exported project's registry and does not own the resource; the project must
    // outlive the plan.
    MoDocumentBase* resource;
    UnicodeString source;
    UnicodeString destination;
};

// Resolves each stored path twice, in the project for the source and in the copy for the
// destination. The copy must already have its output folder and its relative base folders, or the
// destinations would be computed for the wrong place. Nothing is written here.
template <typename Map>
std::vector<Planned> plan(const Map& registry, const MoProject& project, const MoProject& copy, MoBaseDirType kind,
                          const fs::path& outputFolder) {
    std::vector<Planned> out;
    for (const auto& [stored, resource] : registry) {
        Planned item{resource, project.resolveResourcePath(stored, kind), UnicodeString()};
        // An absolute path would resolve to the original file in both projects, so it gets no
        // destination.
        if (!MoPath::isAbsolute(stored)) {
            const UnicodeString destination = copy.resolveResourcePath(stored, kind);
            // A relative path can still climb out with ".." steps. For an output folder /out with
            // the base folder at /out/img, a.png gives /out/img/a.png and is kept, while
            // ../../a.png gives /a.png and is left without a destination.
            if (isBelow(identityOf(destination), outputFolder)) item.destination = destination;
        }
        out.push_back(item);
    }
    return out;
}

// Takes the planned items one at a time: duplicate, convert, write. A test run (dontPerform) still
// duplicates and converts, so its log and counts show what a real run would change, but it writes
// nothing to the destinations. An item that fails is logged and skipped, and the others go on.
void processResource(const std::vector<Planned>& items, MoProject& copy, const ResourceKind& kind,
                     const MoOldVersionExporterSettings& settings, const PrivateFolder& temp) {
    if (!settings.dontPerform) MoPath::createDirectory(copy.getBaseDirectory(kind.baseDir));
    for (const Planned& item : items) {
        // Covers absolute paths as well as relative ones that end outside the output folder.
        if (item.destination.IsEmpty()) {
            logExportResult(false, UnicodeString(), u"ResourceFilePathIsAbsolute",
                            {MoPath::toMessagePath(item.resource->path), gMoNoArgsId});
            continue;
        }
        if (kind.copyOnly) {
            if (settings.dontPerform) continue;
            MoPath::createDirectory(MoPath::getDirectory(item.destination));
            MoFile::copy(item.source, item.destination, false);
            continue;
        }
        // A resource that did not load has no complete content in memory, and a duplicate saved
        // from it would pass for a good file.
        if (MoProject::isLoadFailed(item.resource)) {
            MoLogId_(MoLogLevel::error, u"ErrorFileLoadFailed", {MoPath::toMessagePath(item.source)});
            continue;
        }
        std::unique_ptr<MoDocumentBase> duplicate;
        {
            // The braces end NewestVersion before the conversion and the write, which need the
            // target version; only the round trip through the temporary file uses v6_5.
            NewestVersion newest;
            duplicate = kind.duplicate(item.resource, temp);
        }
        if (!duplicate) {
            MoLogId_(MoLogLevel::error, u"ErrorFileLoadFailed", {MoPath::toMessagePath(item.source)});
            continue;
        }
        // The duplicate was read from a temporary file, so it gets the resource's stored path and
        // the copy as its project before the conversion uses it. It lives for this pass of the
        // loop only.
        duplicate->path = item.resource->path;
        duplicate->project = &copy;
        if (kind.convert) kind.convert(duplicate.get(), item.resource);
        // Comes after the conversion, because the conversion is what reports the changes.
        if (settings.dontPerform) continue;
        MoPath::createDirectory(MoPath::getDirectory(item.destination));
        // Written in the format of the version to save that the export set before the first
        // resource.
        kind.write(duplicate.get(), item.resource, item.destination);
    }
}

// An absolute base folder would send the copy's documents back into the
// project's own folders: the copy keeps it relative, inside the output
// folder (the same place below the project folder, else the folder's name).
void mapAbsoluteBaseFolders(MoProjectSettings& settings, const MoProject& project) {
    // Changes the settings in place through pointers; relative settings are left as they are. With
    // the project in /p, /p/art/img becomes art/img, and /data/img, which lies outside, becomes
    // img. The root folder has no file name, so it becomes ".".
    for (UnicodeString* setting : {&settings.animeBaseDirectory, &settings.cellMapBaseDirectory,
                                   &settings.imageBaseDirectory, &settings.effectBaseDirectory}) {
        if (!MoPath::isAbsolute(*setting)) continue;
        const fs::path folder = identityOf(*setting);
        const fs::path home = identityOf(project.projectDirectory);
        const fs::path inside = isBelow(folder, home) ? folder.lexically_relative(home) : folder.filename();
        *setting = UnicodeString::FromUtf8((inside.empty() ? fs::path(".") : inside).generic_string());
    }
}

// A kind that is not in the list is passed over, and the remaining entries keep their order.
void removeAttrsInList(std::vector<MoAttributeKind>& list, const std::set<MoAttributeKind>& kinds) {
    for (const MoAttributeKind kind : kinds)
        if (auto it = std::find(list.begin(), list.end(), kind); it != list.end()) list.erase(it);
}

// The project file read back from a save of it, as a project of its own.
std::unique_ptr<MoProject> makeWorkingCopy(MoProject& project, const PrivateFolder& temp) {
    // Covers the save and the read together, so the copy holds the project in full, whatever
    // version is set to save.
    NewestVersion newest;
    const UnicodeString file = temp.file(project.path);
    MoProject::SerializerCache cache;
    project.makeSerializerCache(cache);
    std::unique_ptr<MoProject> copy;
    if (project.saveToFileIndependently(file, &cache)) {
        copy = std::make_unique<MoProject>(file);
        MoProject::SerializerCache read;
        // A copy that could not be read completely is dropped; the caller gets null and stops the
        // export.
        if (!copy->loadFromFileIndependently(file, &read)) copy.reset();
    }
    // The temporary file goes whether or not the round trip worked. The copy was constructed on
    // that path, so it is moved to the project's own folder and name before it is handed out.
    MoFile::del(file);
    if (copy) copy->changeDirAndName(project.projectDirectory, MoPath::getFilenameWithoutExtension(project.path));
    return copy;
}

// Only reports: one line for each mesh cell when the target is 5.8, with the duplicate left
// unchanged here. The location text is made with the exported project, not the copy.
void convertCellMap(MoCellMap* duplicate, const MoProject* project, const MoOldVersionExporterSettings& settings) {
    if (settings.destVersion != MoEditorVersionId::v5_8) return;
    for (const MoCell* cell : duplicate->cellList)
        if (cell->ismesh)
            logExportResult(false, MoMakeCellLocationString(cell, duplicate, project), u"MeshedCellChangedToNormalCell",
                            {gMoNoArgsId});
}

} // namespace

// Runs in three stages: build the working copy and plan every destination, refuse the run if a
// planned file would land on an original, then write the resources and last the project file. The
// checks need the complete plan, so nothing may be written to the output folder before them. The
// counts reach the settings only when the run gets to the end.
void MoExportProjectToOldVersion(MoProject* project, MoOldVersionExporterSettings& settings) {
    if (!project) return;
    ExportRunScope scope(settings);
    // A target outside the known range, below 5.8 or at num and beyond, is replaced by 5.8, and
    // the caller's settings keep that value.
    if (settings.destVersion < MoEditorVersionId::v5_8 || settings.destVersion >= MoEditorVersionId::num)
        settings.destVersion = MoEditorVersionId::v5_8;
    // Declared after the scope, so the folder is removed while the log capture and the GL lock
    // still hold.
    const PrivateFolder temp;
    if (!temp.made()) {
        MoLogId_(MoLogLevel::error, u"Error_OVE_CannotMakeWorkingFolder",
                 {MoPath::toMessagePath(temp.parent()), SysErrorMessage(temp.error())});
        return;
    }
    std::unique_ptr<MoProject> copy = makeWorkingCopy(*project, temp);
    if (!copy) {
        MoLogId_(MoLogLevel::error, u"ErrorFileCreateFailed", {MoPath::toMessagePath(project->path)});
        return;
    }

    // A relative output folder is taken from the project file's folder, not the process's current
    // one: for a project in /p, "out" means /p/out.
    const UnicodeString projectFolder = MoPath::getDirectory(MoPath::normalizeSeparators(project->path));
    const UnicodeString outputFolder = MoPath::normalizeSeparators(
        MoPath::isAbsolute(settings.outputFolder) ? settings.outputFolder
                                                  : MoPath::makeAbsolute(projectFolder, settings.outputFolder));
    const UnicodeString messageFolder = MoPath::toMessagePath(outputFolder);
    // Links are resolved here because plan compares this folder with destinations that went
    // through identityOf too.
    const fs::path output = identityOf(outputFolder);
    // The copy moves to the output folder and gets relative base folders before any plan is made,
    // since the plans resolve their destinations through it.
    copy->changeDirAndName(UnicodeString::FromUtf8(output.generic_string()),
                           MoPath::getFilenameWithoutExtension(project->path));
    mapAbsoluteBaseFolders(copy->settings_, *project);

    const std::vector<Planned> images = plan(project->images_, *project, *copy, MoBaseDirType::image, output);
    const std::vector<Planned> cellMaps = plan(project->cellmaps_, *project, *copy, MoBaseDirType::cellMap, output);
    const std::vector<Planned> packs = plan(project->animepacks_, *project, *copy, MoBaseDirType::animation, output);
    const std::vector<Planned> effects = plan(project->effects_, *project, *copy, MoBaseDirType::effect, output);
    // Targets before 6.4 get an empty plan for the sequences, so none is checked or written; the
    // removal is logged further down.
    const bool withSequences = settings.destVersion >= MoEditorVersionId::v6_4;
    const std::vector<Planned> sequences =
        withSequences ? plan(project->sequencepacks_, *project, *copy, MoBaseDirType::animation, output)
                      : std::vector<Planned>();

    // A written file that is one of the project's own would replace it with
    // its older-version form.
    std::set<fs::path> originals{identityOf(project->path)};
    // The project file counts as written too. Choosing the project's own folder as output makes
    // this path equal to the first entry of originals, so the run is refused.
    std::vector<fs::path> written{identityOf(copy->path)};
    for (const auto* list : {&images, &cellMaps, &packs, &effects, &sequences})
        for (const Planned& item : *list) {
            // Sources are entered even for items without a destination: they are still files of
            // the project that another item could hit.
            originals.insert(identityOf(item.source));
            if (!item.destination.IsEmpty()) written.push_back(identityOf(item.destination));
        }
    // Sequence packs are protected also when the target has no sequences and their plan is empty.
    // With a plan they are entered twice, which a set ignores.
    for (const auto& [stored, sequence] : project->sequencepacks_)
        originals.insert(identityOf(project->resolveResourcePath(stored, MoBaseDirType::animation)));
    const bool overwrites =
        std::any_of(written.begin(), written.end(), [&](const fs::path& file) { return originals.count(file) != 0; });
    // The order matters: the folder is created only once no original would be overwritten, and it
    // is tested for writing only once it exists.
    if (overwrites || !MoPath::createDirectory(outputFolder) || !MoPath::isWritable(outputFolder)) {
        MoLogId_(MoLogLevel::error, u"ErrorCreateFilePathInvalid", {messageFolder});
        return;
    }

    MoSetProjectLocationString(project);
    // In force for every later write; NewestVersion sets it aside for the round trips, and the
    // run's scope ends it on return.
    MoSetEditorVersionToSave(settings.destVersion);
    MoUndoRecordingGuard notRecorded;
    if (!settings.dontPerform) MoPath::createDirectory(copy->projectDirectory);

    // Images have no version of their own to convert, so the functions stay null.
    const ResourceKind imageKind{MoBaseDirType::image, true, nullptr, nullptr, nullptr};
    processResource(images, *copy, imageKind, settings, temp);

    const ResourceKind cellMapKind{
        MoBaseDirType::cellMap, false,
        [](MoDocumentBase* resource, const PrivateFolder& folder) -> std::unique_ptr<MoDocumentBase> {
            auto* cellMap = static_cast<MoCellMap*>(resource);
            const UnicodeString file = folder.file(cellMap->path);
            auto duplicate = std::make_unique<MoCellMap>();
            // Saving and reading back gives a document that shares nothing with the original, so
            // the conversion cannot reach the open project. A failed save skips the read, and the
            // file is deleted in both cases.
            const bool ok = cellMap->saveToFileIndependently(file) && duplicate->loadFromFileIndependently(file);
            MoFile::del(file);
            return ok ? std::move(duplicate) : nullptr;
        },
        [&](MoDocumentBase* duplicate, MoDocumentBase*) {
            convertCellMap(static_cast<MoCellMap*>(duplicate), project, settings);
        },
        [](MoDocumentBase* duplicate, MoDocumentBase*, const UnicodeString& path) {
            static_cast<MoCellMap*>(duplicate)->saveToFileIndependently(path);
        }};
    processResource(cellMaps, *copy, cellMapKind, settings, temp);

    {
        // Both flags are process-wide and change how packs are loaded. They are held for the whole
        // pass over the packs, because each one is read back inside it, and then get their former
        // values, not fixed ones.
        const bool validating = std::exchange(gIgnoreCellmapValidationInCellAnimeLoader, true);
        const bool correcting = std::exchange(MoAnimePack::enableCorrectInvalidDataAfterLoading, false);
        // Carries the cell map names of one pack from its duplication to its write. This relies on
        // processResource finishing an item before it duplicates the next, which overwrites the
        // list.
        std::vector<UnicodeString> cellMapNames;
        const ResourceKind packKind{
            MoBaseDirType::animation, false,
            [&](MoDocumentBase* resource, const PrivateFolder& folder) -> std::unique_ptr<MoDocumentBase> {
                auto* pack = static_cast<MoAnimePack*>(resource);
                const UnicodeString file = folder.file(pack->path);
                auto duplicate = std::make_unique<MoAnimePack>();
                MoAnimePack::loadFromFileIndependentlyResult references;
                const bool ok = pack->saveToFileIndependently(file, nullptr) &&
                                duplicate->loadFromFileIndependently(file, &references);
                MoFile::del(file);
                cellMapNames = references.cellmapNames;
                return ok ? std::move(duplicate) : nullptr;
            },
            [&](MoDocumentBase* duplicate, MoDocumentBase* resource) {
                // Gets the source pack as well, because local-scale conversions read their cells
                // from it.
                MoConvertAnimePackToOldVersion(static_cast<MoAnimePack*>(duplicate),
                                               static_cast<const MoAnimePack*>(resource), settings);
            },
            [&](MoDocumentBase* duplicate, MoDocumentBase*, const UnicodeString& path) {
                static_cast<MoAnimePack*>(duplicate)->saveToFileIndependently(path, &cellMapNames);
            }};
        processResource(packs, *copy, packKind, settings, temp);
        gIgnoreCellmapValidationInCellAnimeLoader = validating;
        MoAnimePack::enableCorrectInvalidDataAfterLoading = correcting;
    }

    const MoDocumentIoOptions quiet(false);
    const ResourceKind effectKind{
        MoBaseDirType::effect, false,
        [&](MoDocumentBase* resource, const PrivateFolder& folder) -> std::unique_ptr<MoDocumentBase> {
            const UnicodeString file = folder.file(resource->path);
            std::unique_ptr<MoDocumentBase> duplicate;
            if (resource->saveToFile(file, quiet, false)) {
                // Created with the exported project; processResource then sets the copy as its
                // project. An effect object can come back marked loadFailed, which counts as no
                // duplicate here, just like null.
                duplicate.reset(MoEffectFile::createFromFile(file, quiet, project));
                if (duplicate && duplicate->loadFailed) duplicate.reset();
            }
            MoFile::del(file);
            return duplicate;
        },
        nullptr,
        [&](MoDocumentBase* duplicate, MoDocumentBase*, const UnicodeString& path) {
            duplicate->saveToFile(path, quiet, false);
        }};
    processResource(effects, *copy, effectKind, settings, temp);

    if (withSequences) {
        const ResourceKind sequenceKind{
            MoBaseDirType::animation, false,
            [](MoDocumentBase* resource, const PrivateFolder& folder) -> std::unique_ptr<MoDocumentBase> {
                auto* pack = static_cast<MoSequencePack*>(resource);
                const UnicodeString file = folder.file(pack->path);
                auto duplicate = std::make_unique<MoSequencePack>();
                const bool ok = pack->saveToFileIndependently(file) && duplicate->loadFromFileIndependently(file);
                MoFile::del(file);
                return ok ? std::move(duplicate) : nullptr;
            },
            nullptr,
            [](MoDocumentBase* duplicate, MoDocumentBase*, const UnicodeString& path) {
                static_cast<MoSequencePack*>(duplicate)->saveToFileIndependently(path);
            }};
        processResource(sequences, *copy, sequenceKind, settings, temp);
    }

    // One line for the whole project, however many sequence packs it has.
    if (!withSequences && !project->sequencepacks_.empty())
        logExportResult(false, MoMakeProjectLocationString(project), u"RemovedSequence", {gMoNoArgsId});
    // Only the copy's settings lose the newer features and attributes. This has to come before the
    // project file is saved below.
    MoProjectSettings& copied = copy->settings_;
    for (const UnicodeString& feature : MoGetAddedFeaturesAfter(settings.destVersion))
        copied.availableFeatures.erase(feature);
    const std::set<MoAttributeKind> added = MoGetAddedAttributesAfter(settings.destVersion);
    removeAttrsInList(copied.availableAttributes, added);
    removeAttrsInList(copied.defaultSetAttributes, added);

    if (!settings.dontPerform) {
        // The cache is filled from the exported project, although it is the copy that is saved, as
        // when the working copy was made.
        MoProject::SerializerCache cache;
        project->makeSerializerCache(cache);
        copy->saveToFileIndependently(copy->path, &cache);
        // Revealing the written project file opens the output folder itself.
        if (settings.openOutputFolder) MoOpenURL(copy->path, false);
    }
    // Taken over before the scope ends, in a test run too.
    settings.infoCount = gOldVersionExportRun.infoCount;
    settings.warningCount = gOldVersionExportRun.warningCount;
}
