// Project and file commands: leaving the program, creating, opening,
// closing and saving projects, the global undo, adding and creating files,
// rendering, the cell-map settings and the update check.

#include "app/commands/MoCommandContext.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/compat/MoProjectOpen.h"
#include "app/editing/MoQueryGoNotUndoable.h"
#include "app/compat/MoVersionCompatibility.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectWarnings.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoUniqueName.h"
#include "app/settings/MoOptions.h"

#include <chrono>
#include <thread>

namespace {

// The document of the source-list selection: an animation gives its pack, a
// sequence its sequence pack; documents give themselves.
MoDocumentBase* selectedDocument() {
    // Required by the call; the kind it receives is not used here, since the item's class id
    // decides below.
    UnicodeString kind;
    MoProjectItem* item = gController.GetSourceListSelection(kind, nullptr);
    if (!item) return nullptr;
    // The class id is what justifies each static_cast, so a new document class needs its own case
    // here. Other items, such as a folder entry, give null. An animation or sequence without a
    // pack can give null too, so callers must test the result.
    switch (item->classId) {
    case MoClassId::animation: return static_cast<MoAnime*>(item)->animePack;
    case MoClassId::sequence: return static_cast<MoSequence*>(item)->pack_;
    case MoClassId::animePack:
    case MoClassId::sequencePack:
    case MoClassId::cellMap:
    case MoClassId::effect: return static_cast<MoDocumentBase*>(item);
    default: return nullptr;
    }
}

// Where a new document goes: the selected folder of the source list, else
// the project's base folder of the kind.
UnicodeString newDocumentFolder(const MoProject& project, MoBaseDirType kind) {
    // Stays empty when there is no source list or when the selection gives no path. In both cases
    // the project's base folder for this kind is used.
    UnicodeString folder;
    if (const MoSourceListHost* sources = MoGetControllerHosts().sourceList) folder = sources->fullPathOfSelection(false);
    return folder.IsEmpty() ? project.getBaseDirectory(kind) : folder;
}

// An empty folder stays empty, because adding a slash would turn it into the root directory. A
// path such as C:/Work becomes C:/Work/, and one that already ends in a slash is returned
// unchanged.
UnicodeString withTrailingSeparator(const UnicodeString& folder) {
    return folder.IsEmpty() || folder.str().back() == u'/' ? folder : folder + u"/";
}

UnicodeString text(const char16_t* id) { return stringTableText(id); }

// Asks before a file is replaced and gives false when the answer is No. The path goes into the
// message, so the caller decides whether the full path or just the file name is shown.
bool askOverwrite(const UnicodeString& path) {
    return MoShowMessageDirect_(u"Message_QueryOverwriteFile", MoMsgDlgType::Confirmation,
                                MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {path}) != MoQueryResult::No;
}

// The order matters: the timeline lets go of its animation and the player stops before the GL lock
// is released, and the lock is free during the pause, so other threads can take it and finish. The
// application is ended last.
void exitProgram(MoCommandContext& context) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.timeline) hosts.timeline->clearShownAnime();
    if (hosts.player) hosts.player->stop();
    context.releaseGLLock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (MoShellHost* shell = MoGetShellHost()) shell->TerminateApplication();
}

void newProject(MoCommandContext&) {
    // Asked before anything else, so that turning it down leaves the open project and its files as
    // they are.
    if (!confirmSaveModifiedFiles(MoMessageId::QuerySaveAllAndNewProject)) return;
    UnicodeString path;
    // Repeats until a path is free or may be overwritten. Cancelling the dialog leaves the
    // function, and the current project stays open.
    for (;;) {
        MoOpenFileDialogParams params;
        params.isSave = true;
        // The dialog's own question is turned off because the path can still change below. The
        // loop asks about the final path instead.
        params.noOverwritePrompt = true;
        params.title = text(u"FileDialogTitleNewProject");
        params.initialPath = MoPath::combine(getProductDataFolder(false), u"NewProject");
        params.defaultExt = MoProject::defaultExtension();
        params.filter = MoProject::defaultFileFilter();
        if (!MoOpenFileDialog(params)) return;
        path = params.fileName;
        // With this option the project gets a folder named after it: choosing /work/Demo.ext leads
        // to /work/Demo/Demo.ext. A folder that exists already is used as it is.
        if (gOptions && gOptions->newProjectCreateFolder) {
            const UnicodeString base = MoPath::getFilenameWithoutExtension(path);
            const UnicodeString name = MoPath::getFilename(path);
            const UnicodeString folder = MoPath::combine(MoPath::getDirectory(path), base);
            if (!MoPath::exists(folder, true)) MoPath::createDirectory(folder);
            path = MoPath::combine(folder, name);
        }
        // A folder created just above is empty, so the question arises only for a file that was
        // already there. Answering No opens the dialog again.
        if (!MoFile::exists(path, true) || askOverwrite(path)) break;
    }
    // Owned by this function until it is handed to the controller at the end, so a way out in
    // between has to delete it.
    auto* project = new MoProject(path);
    // The old project is closed before the new one is written. If that save fails, no project is
    // open afterwards.
    gController.SetCurrentProject(nullptr, false);
    if (const MoSaveResult saved = project->saveFile(false); !saved) {
        // A new project that cannot be written is never dropped silently.
        if (!saved.reported())
            showMessage(MoMessageId::ErrorFileSaveFailed, {MoPath::toMessagePath(path)});
        delete project;
        return;
    }
    project->hasMissingBaseDirectory();
    // The project's own file: its path is absolute (the project document has
    // no owning project to resolve it against).
    if (gOptions) gOptions->addRecentProject(project->path);
    // The project becomes current last, when its file exists and it is in the recent list, so the
    // rest of the program meets it in a finished state.
    gController.SetCurrentProject(project, false);
}

void openProjectCommand(MoCommandContext&) {
    if (!confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFiles)) return;
    MoOpenFileDialogParams params;
    // The slash at the end marks the path as a folder. Without it the last folder's name could be
    // taken for a file name in the folder above.
    if (gOptions) params.initialPath = withTrailingSeparator(gOptions->lastProjectDirectory);
    params.defaultExt = MoProject::defaultExtension();
    params.filter = MoProject::defaultFileFilter();
    if (!MoOpenFileDialog(params)) return;
    openProject(params.fileName);
}

// The project is closed only if the question about modified files lets the command go on; turning
// it down keeps everything open.
void closeProject(MoCommandContext& context) {
    if (!context.project || !confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFiles)) return;
    gController.SetCurrentProject(nullptr, false);
}

// Hands over the whole command name, for example RecentProject3, and leaves it to the main window
// to find the entry. The current project is closed before that starts.
void recentProject(MoCommandContext& context) {
    if (!confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFiles)) return;
    gController.SetCurrentProject(nullptr, false);
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow)
        mainWindow->startRecentFileProcess(context.name);
}

// Serves both SaveProject and SaveAll, which therefore do the same. It passes true to saveFile,
// where the first save of a new project passes false.
void saveProject(MoCommandContext& context) {
    if (!context.project) return;
    context.project->saveFile(true);
    gController.SetDirtyObject(context.project, nullptr, true);
}

void save(MoCommandContext& context) {
    if (!context.project) return;
    MoDocumentBase* document = selectedDocument();
    // The document's modified state is updated only after a successful save, so a failed one
    // leaves it marked as it was.
    if (!document || !context.project->saveResource(document)) return;
    gController.SetDirtyObject(context.project, document, false);
}

// Writes the selected document to a new path and loads the result as a further resource of the
// project, while the original stays registered. Choosing the document's own path is an ordinary
// save instead.
void saveAs(MoCommandContext& context) {
    MoProject* project = context.project;
    if (!project) return;
    MoDocumentBase* document = selectedDocument();
    if (!document) return;
    UnicodeString path;
    for (;;) {
        MoOpenFileDialogParams params;
        params.isSave = true;
        params.noOverwritePrompt = true;
        params.title = text(u"FileDialogTitleSaveAs");
        // Proposes a name that is not taken yet, based on the document's present path. The
        // extension is cut off the proposal because the dialog gets it separately as the default
        // extension.
        const UnicodeString unique = MoGetUniqueFileName(document->absolutePath(), true, 999);
        params.initialPath = MoPath::combine(MoPath::getDirectory(unique), MoPath::getFilenameWithoutExtension(unique));
        params.defaultExt = document->fileExtension();
        params.filter = document->fileFilter();
        if (!MoOpenFileDialog(params)) return;
        path = params.fileName;
        // The document's own file is registered too: choosing it saves in place.
        if (path != document->absolutePath() && project->hasResource(path)) {
            showMessage(MoMessageId::ErrorProjectFileAlreadyRegisterd, {MoPath::toMessagePath(path)});
            continue;
        }
        // The document's own file exists as well, so saving in place goes through this question
        // too. A No brings the dialog back.
        if (!MoFile::exists(path, true) || askOverwrite(MoPath::getFilename(path))) break;
    }
    if (path == document->absolutePath()) {
        // A resource keeps its path relative to its base folder: save it
        // where the project keeps it, not beside the working directory.
        project->saveResource(document);
        return;
    }
    {
        // The document carries the new name only while the file is written, and gets its old one
        // back at the end of the block, also when the save fails. Saving walk as run thus writes a
        // file that says run, while the open document is still called walk.
        MoScopedValue<UnicodeString> newName(&document->name, MoPath::getFilenameWithoutExtension(path));
        if (!document->saveToFile(path, MoDocumentBase::defaultIoOptions, false)) return;
    }
    // Must come after the block above, which has put the original's name back by then. On failure
    // the new file stays on disk but is not made the current item.
    MoDocumentBase* copy = project->loadResourceFile(path);
    if (!copy) {
        showMessage(MoMessageId::ErrorFileLoadFailed, {MoPath::toMessagePath(path)});
        return;
    }
    // These checks look at the whole project, so they have to wait until the copy has been loaded
    // into it.
    if (copy->classId == MoClassId::animePack) MoWarnOverlappedAnimeFilename(*project);
    if (copy->classId == MoClassId::sequencePack) MoWarnOverlappedSequenceFilename(*project);
    // The copy is put into the source list before it is made current, so that there is an entry to
    // select.
    gController.AddToSourceList(copy);
    MoViewUpdater::UpdateProjectModified(project);
    gController.SetCurrentItem(copy);
}

// Both names lead here, and anything other than Undo counts as Redo. The state of the two commands
// is refreshed afterwards, since a step changes what can still be undone or redone.
void undoRedo(MoCommandContext& context) {
    if (!context.project || !gUndoBuffer) return;
    if (context.is(u"Undo"))
        gUndoBuffer->undo();
    else
        gUndoBuffer->redo();
    gController.RefreshUndoRedoCommand(true);
}

UnicodeString addFileFilter() {
    const UnicodeString extensions[] = {MoAnimePack::defaultExtension(), MoCellMap::defaultExtension(),
                                        MoEffectFile::defaultExtension, MoSequencePack::defaultExtension()};
    UnicodeString list;
    // The first extension gets "*." and the later ones ";*.", which gives a pattern of the form
    // *.a;*.b;*.c. The list then appears twice in the result: once in the text shown and once,
    // after the bar, as the pattern.
    for (const UnicodeString& extension : extensions) list += (list.IsEmpty() ? u"*." : u";*.") + extension;
    return u"Resouce files (" + list + u")|" + list;
}

// The image extensions are joined on with no further formatting, so they must already be a list of
// patterns separated by semicolons. The pattern also accepts *.moax and *.mow.
UnicodeString importFilter() {
    const UnicodeString& images = MoBgImage::supportedExtensions();
    return u"Resouce files (" + images + u")|*.moax;*.mow;" + images;
}

// AddFile and Import share the dialog and the call, and differ in the starting folder, the filter
// and the flag passed on. The question about a step that cannot be undone comes first, so a
// refusal opens no dialog.
void addFileOrImport(MoCommandContext& context) {
    MoProject* project = context.project;
    if (!project || !MoQueryGoNotUndoableCommand()) return;
    const bool isImport = context.is(u"Import");
    MoOpenFileDialogParams params;
    // Several files can be chosen at once, which is why the results list is used below rather than
    // the single file name.
    params.options = kMoOpenAllowMultiSelect;
    params.initialPath = isImport ? (gOptions ? gOptions->lastImportDirectory : UnicodeString())
                                  : project->projectDirectory;
    params.defaultExt = MoAnimePack::defaultExtension();
    params.filter = isImport ? importFilter() : addFileFilter();
    if (!MoOpenFileDialog(params)) return;
    gEditOperations->importFiles(*params.results, isImport);
}

// The shared start of the commands that create a file: it makes the checks, picks the folder and
// joins it with the default name. The callable gets the project and that path, which has no
// extension, and runs before this function returns.
template <typename Create>
void newFile(MoCommandContext& context, MoBaseDirType kind, const char16_t* name, Create create) {
    MoProject* project = context.project;
    if (!project || !MoQueryGoNotUndoableCommand()) return;
    create(*project, MoPath::combine(newDocumentFolder(*project, kind), name));
}

void newAnimationFile(MoCommandContext& context) {
    newFile(context, MoBaseDirType::animation, u"NewAnimation", [](MoProject& project, const UnicodeString& path) {
        // The warning about overlapping names is looked for only if a file was created, since
        // otherwise the project has not changed.
        if (gEditOperations->CreateAnimationFile(path)) MoWarnOverlappedAnimeFilename(project);
    });
}

// Has no check for overlapping names after the creation, unlike the other three kinds, so the
// project argument goes unused.
void newCellMapFile(MoCommandContext& context) {
    newFile(context, MoBaseDirType::cellMap, u"NewCellMap",
            [](MoProject&, const UnicodeString& path) { gEditOperations->CreateCellMapFile(path); });
}

void newEffectFile(MoCommandContext& context) {
    newFile(context, MoBaseDirType::effect, u"NewEffect", [](MoProject& project, const UnicodeString& path) {
        if (gEditOperations->CreateEffectFile(path)) MoWarnOverlappedEffectFilename(project);
    });
}

// Sequences use the base folder for animations when no folder is selected, so both kinds end up
// side by side by default.
void newSequenceFile(MoCommandContext& context) {
    newFile(context, MoBaseDirType::animation, u"NewSequence", [](MoProject& project, const UnicodeString& path) {
        if (gEditOperations->CreateSequenceFile(path)) MoWarnOverlappedSequenceFilename(project);
    });
}

void duplicateFile(MoCommandContext& context) {
    if (!context.project) return;
    UnicodeString kind;
    MoProjectItem* item = gController.GetSourceListSelection(kind, nullptr);
    // A dynamic_cast of null gives null, so one test covers both an empty selection and an item
    // that is not a document. This does not go from an animation to its pack, as selectedDocument
    // does.
    auto* document = dynamic_cast<MoDocumentBase*>(item);
    if (!document) return;
    gEditOperations->DuplicateFile(document);
    // Tests the original's class, which the duplicate shares, and looks for overlapping names once
    // the copy has been made.
    if (document->classId == MoClassId::animePack) MoWarnOverlappedAnimeFilename(*context.project);
    if (document->classId == MoClassId::sequencePack) MoWarnOverlappedSequenceFilename(*context.project);
}

// Acts on a selected document and ignores other items, with the same cast as duplicateFile. The
// local kind is there only because the call requires it.
void deleteFile(MoCommandContext& context) {
    if (!context.project) return;
    UnicodeString kind;
    if (auto* document = dynamic_cast<MoDocumentBase*>(gController.GetSourceListSelection(kind, nullptr)))
        gEditOperations->DeleteFile(document, false);
}

void removeFromProject(MoCommandContext& context) {
    if (!context.project) return;
    UnicodeString kind;
    if (auto* document = dynamic_cast<MoDocumentBase*>(gController.GetSourceListSelection(kind, nullptr)))
        gEditOperations->RemoveFromProject(document, false);
}

// Playback is stopped and the GL lock released before the settings open, so neither goes on while
// the dialog is up. RenderAll and RenderAllAM both come here and are not told apart.
void renderAll(MoCommandContext& context) {
    if (!context.project) return;
    MoControllerHosts& hosts = MoGetControllerHosts();
    if (hosts.player && hosts.player->isPlaying()) hosts.player->stop();
    context.releaseGLLock();
    if (hosts.dialogs) hosts.dialogs->openRenderingSettings();
}

void cellMapSetting(MoCommandContext& context) {
    if (!context.project) return;
    // The cell map is the controller's current one, not the source-list selection, so the command
    // can work while another item is selected there.
    MoCellMap* cellMap = gController.getCellMap_();
    if (!cellMap) return;
    if (MoDialogHost* dialogs = MoGetControllerHosts().dialogs) dialogs->cellMapSettings(cellMap);
}

void checkForUpdates(MoCommandContext&) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    // Without a statistics host no check is run, and a default result goes to the main window
    // instead. The result is shown only after the check has returned.
    const MoUpdateCheckParams result =
        hosts.usageStats ? hosts.usageStats->runUpdateCheckWithProgress() : MoUpdateCheckParams();
    if (hosts.mainWindow) hosts.mainWindow->showUpdateCheckResult(result, false);
}

}  // namespace

// Adds the rows for projects and files. Export and ExportAll are bound to a handler that does
// nothing, so their names are still found in the table. Numbered names such as RecentProject0 to
// RecentProject9 share one row, and the handler passes the name on. The last two rows also list
// the host operations that their handlers call.
void MoAddProjectCommands(MoCommandTable& table) {
    table.insert(table.end(), {
        {1, {u"Exit"}, exitProgram},
        {2, {u"NewProject"}, newProject},
        {3, {u"OpenProject"}, openProjectCommand},
        {4, {u"CloseProject"}, closeProject},
        {5,
         {u"RecentProject0", u"RecentProject1", u"RecentProject2", u"RecentProject3", u"RecentProject4",
          u"RecentProject5", u"RecentProject6", u"RecentProject7", u"RecentProject8", u"RecentProject9"},
         recentProject},
        {6, {u"SaveProject"}, saveProject},
        {7, {u"Save"}, save},
        {8, {u"SaveAs"}, saveAs},
        {9, {u"SaveAll"}, saveProject},
        {10, {u"Undo", u"Redo"}, undoRedo},
        {11, {u"AddFile", u"Import"}, addFileOrImport},
        {12, {u"NewAnimationFile"}, newAnimationFile},
        {13, {u"NewCellMapFile"}, newCellMapFile},
        {14, {u"NewEffectFile"}, newEffectFile},
        {15, {u"NewSequenceFile"}, newSequenceFile},
        {16, {u"DuplicateFile"}, duplicateFile},
        {17, {u"DeleteFile"}, deleteFile},
        {18, {u"RemoveFromProject"}, removeFromProject},
        {19, {u"Export"}, MoCommandDoesNothing},
        {20, {u"ExportAll"}, MoCommandDoesNothing},
        {21, {u"RenderAll", u"RenderAllAM"}, renderAll},
        {22, {u"CellMapSetting"}, cellMapSetting, {MO_HOST_OPERATION(dialogs, cellMapSettings)}},
        {23, {u"CheckForUpdates"}, checkForUpdates,
         {MO_HOST_OPERATION(usageStats, runUpdateCheckWithProgress), MO_HOST_OPERATION(mainWindow, showUpdateCheckResult)}},
    });
}
