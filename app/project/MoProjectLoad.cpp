// Opening a project: the project file, migrations of old settings, the
// signal settings, every resource it names and the last selections.
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoLocationString.h"
#include "app/model/MoModel.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoSerializable.h"
#include "app/model/MoSignal.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectDocuments.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoXmlParseAhead.h"

namespace {

// Effect files older than 1.00.02 are rewritten in the current format.
constexpr std::int32_t kCurrentEffectFormat = 0x010002;
// Limits the names shown in the warning, not the number of files marked for saving.
constexpr std::size_t kListedObsoleteEffects = 16;

// Restores the process's current directory on every exit.
class CurrentDirectoryKeeper {
public:
    // The folder is taken at construction, so the object must be created before anything changes
    // the current directory.
    CurrentDirectoryKeeper() : previous_(MoPath::currentDirectory()) {}
    ~CurrentDirectoryKeeper() { MoPath::setCurrentDirectory(previous_); }

private:
    UnicodeString previous_;
};

// Tells whether the registry took this very document. If another one already holds the path, the
// lookup succeeds but the pointers differ, and the caller still owns its document.
template <typename Document>
bool registeredAs(const std::map<UnicodeString, Document*>& registry, const MoDocumentBase* document) {
    const auto it = registry.find(document->path);
    return it != registry.end() && it->second == document;
}

bool isInside(const UnicodeString& folder, const UnicodeString& candidate) {
    const UnicodeString relative = MoPath::makeRelative(folder, candidate);
    // Pos counts from 1, so 1 means the path starts with "..". "art/cells" gives 0 and is inside;
    // "../shared" gives 1 and is outside. A path that stays absolute, as on another disk, is
    // outside too, and so is an empty one.
    return !relative.IsEmpty() && !MoPath::isAbsolute(relative) && relative.Pos(u"..") != 1;
}

// How the message of files not loaded names an entry: as listed, and an
// empty one, which would show as nothing, as the folder it leads to.
UnicodeString shownEntry(const UnicodeString& name, const UnicodeString& projectFolder, const UnicodeString& baseFolder) {
    if (!name.IsEmpty()) return name;
    // With the project in /p and the base folder /p/anim, an empty entry shows as "anim/"; with
    // the base folder equal to the project folder it shows as "./".
    UnicodeString folder = MoPath::makeRelative(projectFolder, baseFolder);
    if (folder.IsEmpty() || folder == u".") folder = u"./";
    if (!folder.EndsWith(u"/")) folder += u"/";
    return folder;
}

} // namespace

// The order matters: the settings must be read and migrated before the base folders are worked out
// from them, the folders before the resources, and the resources before the selections that point
// into them. Resources that fail to load are reported but do not make this return false.
bool MoProject::loadFromFile(const UnicodeString& sourcePath, const MoDocumentIoOptions& options) {
    // loadNames leaves a list alone when its element is missing, so names from an earlier load
    // would otherwise survive into this one.
    serializerCache_ = SerializerCache();
    if (!MoDocumentBase::loadFromFile(sourcePath, options)) {
        // The document base stays silent about a missing file (resources
        // report theirs together); a missing project is the user's to know.
        if (fileMissing)
            showMessage(MoMessageId::ErrorFileLoadFailed,
                        {MoPath::toMessagePath(&sourcePath == &defaultPathSentinel ? path : sourcePath)});
        return false;
    }

    bool migrated = false;
    // One flag being off is enough to set both. Migrations change only the settings in memory;
    // migrated later marks the project as modified so that the user can save them.
    if (!settings_.interpolateColorBlendAsVer4 || !settings_.interpolateVertexOffsetAsVer4) {
        MoLogId_(MoLogLevel::info, u"InfoFixedDegradeOfWeightedInterpolation", {});
        settings_.interpolateColorBlendAsVer4 = true;
        settings_.interpolateVertexOffsetAsVer4 = true;
        migrated = true;
    }
    // "any" and "custom" are accepted without a lookup; any other name must be known to
    // MoPlayerSettings or it falls back to "any".
    if (settings_.player != u"any" && settings_.player != u"custom" && !MoPlayerSettings::get(settings_.player)) {
        writeLog(MoLogLevel::warning, u"%s%s",
                 {MoMakeProjectLocationString(nullptr),
                  MoGetMessageDirect_(u"Message_WarningUnknownPlatformFound", {settings_.player})});
        settings_.player = u"any";
        migrated = true;
    }
    // A name that is not a plain file name gives the default file: nothing
    // outside the signal settings folder is read or written.
    gSignalFilePath = MoSignal::filePathForName(settings_.signal);
    // The signal settings are global, so those of a project opened before are dropped before this
    // project's are read.
    MoSignal::destroy();
    MoDocumentIoOptions signalOptions(false);
    // Opening a project read-only carries over to its signal file.
    signalOptions.readOnly = options.readOnly;
    MoSignal::loadFromFile(gSignalFilePath, &signalOptions);

    // Any one of the four options raises the question, and Yes turns all four off. No, the default
    // button, ends the load before any folder is made or resource read, though the project's own
    // fields have already been replaced.
    if (settings_.strictVer4 || settings_.dontUseMatrixForTransform || settings_.rootPartFunctionAsVer4 ||
        settings_.restrictXYAsInteger) {
        const int answer = MoShowMessageDirect_(u"Message_WarningMO6strictVer4OptionLoad", MoMsgDlgType::Confirmation,
                                                MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::No, {});
        if (answer != MoQueryResult::Yes) return false;
        settings_.strictVer4 = false;
        settings_.dontUseMatrixForTransform = false;
        settings_.rootPartFunctionAsVer4 = false;
        settings_.restrictXYAsInteger = false;
        migrated = true;
    }

    // Base folders are made only inside the project folder; a missing one
    // elsewhere (another disk, a shared folder) is the user's to create.
    for (MoBaseDirType kind :
         {MoBaseDirType::animation, MoBaseDirType::cellMap, MoBaseDirType::image, MoBaseDirType::effect}) {
        const UnicodeString folder = getBaseDirectory(kind);
        // A read-only opening creates no folders and asks no questions.
        if (options.readOnly || MoPath::exists(folder, true)) continue;
        // The project folder itself is compared separately, because isInside refuses an empty
        // relative path.
        if (isInside(projectDirectory, folder) || folder == projectDirectory) {
            MoPath::createDirectory(folder);
            continue;
        }
        // Answering No does not stop the load; resources that cannot be read from there end up in
        // the message of loadResources.
        writeLog(MoLogLevel::warning, u"Base folder outside the project does not exist: %s", {folder});
        if (MoShowMessageDirect_(u"Message_QueryNewFolderCreate", MoMsgDlgType::Confirmation,
                                 MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::No, {MoPath::toMessagePath(folder)}) ==
            MoQueryResult::Yes)
            MoPath::createDirectory(folder);
    }

    // The project's image limits hold while its cell maps decode their images.
    settings_.applyImageLoadLimits();
    // Lives to the end of the function, so the directory is restored only after the resources and
    // selections are done.
    CurrentDirectoryKeeper currentDirectory;
    const bool barWasVisible = TLoadProgressDlg::ShowProgressBar(true);
    const SerializerCache& lists = serializerCache_;
    // One step for each listed name. With 3 cell maps, 2 animation packs and 1 effect the range is
    // 0 to 6, and loadResources counts up to 6.
    const std::size_t total = lists.cellmapNames.size() + lists.animepackNames.size() + lists.effectFileNames.size() +
                              lists.sequencepackNames.size();
    TLoadProgressDlg::SetProgressRange(0.0f, static_cast<float>(total));
    loadResources();
    TLoadProgressDlg::SetMessage(UnicodeString());
    // Set after the resources are in, so the flag tells whether settings were migrated, whatever
    // adding the resources did to it.
    setDirty(migrated);
    updatePlayerSupport();

    // The last selections, without notifying anybody.
    const SerializerCache& cache = serializerCache_;
    if (!cache.lastAnimeFile.IsEmpty()) {
        // If the pack is not found, both selections stay as they were. If only the animation is
        // gone, it becomes null, while the part is still looked up in the pack's model.
        if (MoAnimePack* pack = findAnimePack(cache.lastAnimeFile)) {
            const auto anime = pack->animes_.find(cache.lastAnimeName);
            currentAnime_ = anime == pack->animes_.end() ? nullptr : anime->second;
            currentPart_ = pack->model ? pack->model->findPart(cache.lastPart) : nullptr;
        }
    }
    if (!cache.lastCellMapFile.IsEmpty()) {
        currentCellMap_ = findCellMap(cache.lastCellMapFile);
        // Cells are looked up by name inside the selected map, so the map has to be settled first.
        if (currentCellMap_ && !cache.lastCell.IsEmpty()) currentCell_ = currentCellMap_->findCellByName(cache.lastCell);
    }
    if (!cache.lastEffectFile.IsEmpty()) currentEffect_ = findEffect(cache.lastEffectFile);
    // The bar ends one step past its range.
    TLoadProgressDlg::SetProgressValue(static_cast<float>(total + 1));
    TLoadProgressDlg::Pump();
    TLoadProgressDlg::ShowProgressBar(barWasVisible);
    return true;
}

bool MoProject::loadResources() {
    std::vector<UnicodeString> failedFiles;
    std::vector<MoEffectFile*> obsoleteEffects;
    int loaded = 0;
    // A copy, so the lists being walked stay the same whatever adding a document does to the
    // member.
    const SerializerCache cache = serializerCache_;
    // Each file is parsed on a worker while the one before is being read.
    std::vector<UnicodeString> paths;
    const auto listPaths = [&](const std::vector<UnicodeString>& names, MoBaseDirType kind) {
        for (const UnicodeString& name : names) paths.push_back(resolveResourcePath(name, kind));
    };
    // The order of these four calls must match that of the loading loops below, because load uses
    // its running count as the index into paths.
    listPaths(cache.cellmapNames, MoBaseDirType::cellMap);
    listPaths(cache.animepackNames, MoBaseDirType::animation);
    listPaths(cache.effectFileNames, MoBaseDirType::effect);
    listPaths(cache.sequencepackNames, MoBaseDirType::animation);
    MoXmlParseAhead parseAhead(std::move(paths));
    // Declared after parseAhead and so destroyed before it, which keeps the installed object from
    // outliving what it refers to.
    const MoXmlParseAhead::Installed parsedAhead(parseAhead);
    // Each name resolves explicitly against the base folder of its kind; the
    // document registers under the name as listed.
    const auto load = [&](const UnicodeString& name, MoBaseDirType kind, auto* kindTag, auto&& add) {
        using Document = std::remove_pointer_t<decltype(kindTag)>;
        // loaded counts the files already done, so it is also the index of this one: after two
        // cell maps the first animation pack is at index 2.
        parseAhead.skipTo(static_cast<std::size_t>(loaded));
        TLoadProgressDlg::SetMessage(name);
        Document* document = MoCreateProjectDocument<Document>(resolveResourcePath(name, kind), this);
        // The file was read by its absolute path; from here on the document goes by the listed
        // name, which is the key registeredAs looks for.
        document->path = name;
        // Must come before add, which may delete the document. A failed document is still added,
        // so its entry stays in the project.
        if (isLoadFailed(document)) failedFiles.push_back(shownEntry(name, projectDirectory, getBaseDirectory(kind)));
        add(document);
        TLoadProgressDlg::SetProgressValue(static_cast<float>(++loaded));
        TLoadProgressDlg::Pump();
        return document;
    };
    // The null pointer passed to load only carries the document type for the template.
    for (const UnicodeString& name : cache.cellmapNames)
        load(name, MoBaseDirType::cellMap, static_cast<MoCellMap*>(nullptr), [&](MoCellMap* d) {
            addCellMap(d);
            // The registry may refuse a document, for example when a name is listed twice; it then
            // belongs to nobody and is deleted here.
            if (!registeredAs(cellmaps_, d)) delete d;
        });
    for (const UnicodeString& name : cache.animepackNames)
        load(name, MoBaseDirType::animation, static_cast<MoAnimePack*>(nullptr),
             [&](MoAnimePack* d) {
                 addAnimePack(d);
                 if (!registeredAs(animepacks_, d)) delete d;
             });
    for (const UnicodeString& name : cache.effectFileNames) {
        load(name, MoBaseDirType::effect, static_cast<MoEffectFile*>(nullptr), [&](MoEffectFile* d) {
            // Noted before addEffect, while the document surely exists. Files that failed to load
            // are left out, so they are not marked for rewriting.
            if (!isLoadFailed(d) && d->versionAtLoad() < kCurrentEffectFormat) obsoleteEffects.push_back(d);
            addEffect(d);
            if (!registeredAs(effects_, d)) {
                // Takes back the note just made, or the list would keep a pointer to a deleted
                // document. Only the last entry can be this one.
                if (!obsoleteEffects.empty() && obsoleteEffects.back() == d) obsoleteEffects.pop_back();
                delete d;
            }
        });
    }
    for (const UnicodeString& name : cache.sequencepackNames)
        load(name, MoBaseDirType::animation, static_cast<MoSequencePack*>(nullptr),
             [&](MoSequencePack* d) {
                 addSequencePack(d);
                 if (!registeredAs(sequencepacks_, d)) delete d;
             });

    if (!obsoleteEffects.empty()) {
        UnicodeString names;
        for (std::size_t i = 0; i < obsoleteEffects.size(); ++i) {
            // Every old effect is marked as modified, but only the first 16 are named: with 20 of
            // them, 20 are marked, 16 listed and the "Snip" text is added.
            obsoleteEffects[i]->setDirty(true);
            if (i < kListedObsoleteEffects) names += u"\n" + obsoleteEffects[i]->path;
        }
        if (obsoleteEffects.size() > kListedObsoleteEffects) names += u"\n" + stringTableText(u"Snip");
        MoLogId_(MoLogLevel::warning, u"ObsoleteEffectFile", {names});
    }
    // Failures are gathered into one message, so that a project with many missing files does not
    // open a dialog for each.
    if (!failedFiles.empty()) {
        UnicodeString names;
        for (const UnicodeString& name : failedFiles) names += u"\n" + name;
        showMessage(MoMessageId::ErrorFileLoadFailed, {MoPath::toMessagePath(names)});
    }
    return failedFiles.empty();
}
