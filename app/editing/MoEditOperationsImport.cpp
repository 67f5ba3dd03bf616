// Importing files into the project and creating new documents. None of it
// is undoable: each change ends the undo history.
#include "app/editing/MoEditOperations.h"

#include "app/editing/MoController.h"
#include "app/editing/MoProjectFileSupport.h"
#include "app/editing/MoProjectOpener.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/gl/MoGLTexture.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoImageFileDialogs.h"
#include "app/model/MoResourceType.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectWarnings.h"
#include "app/project/MoSequencePack.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoCommand.h"

namespace {

constexpr std::uint32_t kWarningsAndErrors = 12;
constexpr int kImportCapturedLinesPerLevel = 8;

MoProject* projectToImportInto() {
    MoProject* project = MoEditOperations::getProject_();
    if (!project) assertFailed(u"must exist->%s", {u"project", UnicodeString()});
    return project;
}

bool isImageOrArchive(const UnicodeString& path) {
    return MoBgImage::isSupportedImageFile(path) || MoPath::getExtension(path, false).LowerCase() == u"moax";
}

struct ResourceCounts {
    explicit ResourceCounts(const MoProject& project)
        : total(project.getResourceCount()), cellMaps(project.cellmaps_.size()), packs(project.animepacks_.size()),
          effects(project.effects_.size()), sequences(project.sequencepacks_.size()) {}
    int total;
    std::size_t cellMaps, packs, effects, sequences;
};

void showNewDocument(MoProjectItem* document) {
    MoUndoCommand::requestAddProjectItem(nullptr, document);
    MoUndoCommand::requestUpdateProjectModified();
}

} // namespace

void MoEditOperations::loadImportedFilesProc(long param) {
    auto* job = reinterpret_cast<ImportJob*>(param);
    gEditOperations->loadImportedFiles(job->files, job->isImport, &job->errorText, &job->resultItem);
}

void MoEditOperations::importFiles(const std::vector<UnicodeString>& files, bool isImport) {
    if (files.empty()) return;
    MoResourceType type;
    MoFileFormat format;
    // A project file is opened in place of the current project, never imported.
    if (getResourceTypeFromPath(files.front(), &type, &format) && type == MoResourceType::project) {
        if (format == MoFileFormat::mopj) MoOpenProjectInPlace(files.front());
        return;
    }
    MoProject* project = getProject_();
    if (!project) return;

    const ResourceCounts before(*project);
    beginLogCapture(kWarningsAndErrors, kImportCapturedLinesPerLevel);
    ImportJob job;
    job.files = files;
    job.isImport = isImport;
    // Without the dialog (no user interface) the job runs all the same.
    const auto argument = reinterpret_cast<std::intptr_t>(&job);
    if (!TLoadProgressDlg::Execute(&loadImportedFilesProc, argument, true, UnicodeString(), true))
        loadImportedFilesProc(argument);
    if (MoGLTextureManager::exists()) MoGLTextureManager::instance()->requestRun();
    if (!job.errorText.IsEmpty())
        showMessage(MoMessageId::ErrorFileLoadFailed, {MoPath::toMessagePath(job.errorText)});
    showCapturedLogSummary(false, UnicodeString());
    endLogCapture();

    const ResourceCounts after(*project);
    if (after.total != before.total) {
        MoUndoCommand::requestUpdateSourceList(project);
        MoUndoCommand::requestUpdateProjectModified();
        gController.ClearUndo();
    }
    if (job.resultItem) MoUndoCommand::requestChangeProjectItem(job.resultItem);
    MoRunViewPasses();
    if (after.packs > before.packs) MoWarnOverlappedAnimeFilename(*project);
    if (after.effects > before.effects) MoWarnOverlappedEffectFilename(*project);
    if (after.sequences > before.sequences) MoWarnOverlappedSequenceFilename(*project);
}

void MoEditOperations::loadImportedFiles(const std::vector<UnicodeString>& files, bool isImport,
                                         UnicodeString* errorText, MoProjectItem** resultItem) {
    MoGLContextLock lock;
    MoProject* project = getProject_();
    if (!project) return;
    bool autoNaming = false;
    if (isImport && !files.empty()) {
        if (gOptions) gOptions->lastImportDirectory = MoPath::getDirectory(files.front());
        int images = 0;
        for (const UnicodeString& path : files) {
            if (isImageOrArchive(path)) ++images;
            if (MoPath::getExtension(path, false).LowerCase() == u"mow") autoNaming = true;
        }
        if (!autoNaming && images > 1)
            autoNaming = showMessage(MoMessageId::QueryAutoNamingFiles, {gMoNoArgsId}) == MoQueryResult::Yes;
    }
    UnicodeString imageFolder;
    UnicodeString cellMapFolder;
    if (autoNaming) {
        imageFolder = project->getBaseDirectory(MoBaseDirType::image);
        cellMapFolder = project->getBaseDirectory(MoBaseDirType::cellMap);
    }
    MoProjectItem* result = nullptr;
    for (const UnicodeString& path : files) {
        TLoadProgressDlg::SetMessagePrefix(path);
        TLoadProgressDlg::Pump();
        if (project->hasResource(path)) continue;
        bool ok = false;
        if (!MoBgImage::isSupportedImageFile(path)) {
            MoDocumentBase* document = project->loadResourceFile(path);
            // A file that could not be read stays out of the project.
            if (document && MoProject::isLoadFailed(document)) {
                project->removeResource(document, true, false);
                document = nullptr;
            }
            if (document) result = document;
            ok = document != nullptr;
        } else {
            bool cancelled = false;
            bool isNew = false;
            MoCellMapTexture* image = project->importImage(path, &cancelled, &isNew, autoNaming ? &imageFolder : nullptr);
            if (!image) {
                ok = cancelled;
            } else if (image->isLoaded()) {
                if (isNew) {
                    MoCellMap* cellMap =
                        project->createCellMap(image, autoNaming ? &cellMapFolder : nullptr, nullptr, true, nullptr);
                    if (!cellMap) {
                        project->removeResource(image, true, true);
                    } else {
                        cellMap->imagePathAtImport = path;
                        if (!project->settings_.allowNPOT) warnNonPowerOfTwoImage(image);
                        result = cellMap;
                    }
                }
                ok = true;
            }
        }
        if (!ok && errorText) *errorText += u"\n" + path;
    }
    if (resultItem) *resultItem = result;
}

MoAnimePack* MoEditOperations::CreateAnimationFile(const UnicodeString& path) {
    MoUndoRecordingGuard off;
    MoProject* project = projectToImportInto();
    if (!project) return nullptr;
    MoAnimePack* pack = project->createAnimePack(path, nullptr, true, true);
    if (!pack) return nullptr;
    pack->createAnime(u"Setup", true, true);
    MoAnime* first = pack->createAnime(u"anime_1", true, false);
    project->saveResource(pack);
    showNewDocument(pack);
    MoUndoCommand::requestChangeCurrentAnimation(first);
    gController.ClearUndo();
    MoRunViewPasses();
    return pack;
}

MoCellMap* MoEditOperations::CreateCellMapFile(const UnicodeString& path) {
    MoProject* project = projectToImportInto();
    if (!project) return nullptr;
    UnicodeString imagePath;
    if (!MoSelectRefImageFile(project->getBaseDirectory(MoBaseDirType::image) + u"/", imagePath)) return nullptr;
    bool isNew = false;
    MoCellMapTexture* image = project->findOrLoadImage(imagePath, &isNew, false);
    if (!image || !image->isLoaded()) {
        MoShowMessageDirect_(u"Message_ErrorFileLoadFailed", MoMsgDlgType::Error, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK,
                             {MoPath::toMessagePath(imagePath)});
        return nullptr;
    }
    beginLogCapture(kWarningsAndErrors, kImportCapturedLinesPerLevel);
    if (isNew && !project->settings_.allowNPOT) warnNonPowerOfTwoImage(image);
    MoCellMap* cellMap = nullptr;
    {
        MoUndoRecordingGuard off;
        const UnicodeString folder = MoPath::getDirectory(path);
        cellMap = project->createCellMap(image, nullptr, nullptr, true, &folder);
        if (!cellMap) {
            if (isNew) project->removeResource(image, true, true);
        } else {
            if (isNew) {
                MoUndoCommand::requestAddProjectItem(nullptr, image);
                MoRunViewPasses();
            }
            showNewDocument(cellMap);
            MoUndoCommand::requestChangeCurrentCellMap(cellMap);
            gController.ClearUndo();
            MoRunViewPasses();
        }
    }
    showCapturedLogSummary(false, UnicodeString());
    endLogCapture();
    return cellMap;
}

MoEffectFile* MoEditOperations::CreateEffectFile(const UnicodeString& path) {
    MoProject* project = projectToImportInto();
    if (!project) return nullptr;
    MoEffectFile* effect = project->createEffect(path, nullptr, true, true);
    if (!effect) return nullptr;
    MoUndoRecordingGuard off;
    showNewDocument(effect);
    MoUndoCommand::requestChangeProjectItem(effect);
    gController.ClearUndo();
    MoRunViewPasses();
    return effect;
}

MoSequencePack* MoEditOperations::CreateSequenceFile(const UnicodeString& path) {
    MoUndoRecordingGuard off;
    MoProject* project = projectToImportInto();
    if (!project) return nullptr;
    MoSequencePack* pack = project->createSequencePack(path, nullptr, true, true);
    if (!pack) return nullptr;
    pack->createSequence(UnicodeString(), 0, true);
    project->saveResource(pack);
    showNewDocument(pack);
    MoUndoCommand::requestChangeProjectItem(pack);
    gController.ClearUndo();
    MoRunViewPasses();
    return pack;
}
