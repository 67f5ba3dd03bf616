/*
 * Saves copies of a project's modified documents into a backup folder, leaving the originals
 * alone. A timer drives the automatic path: each tick checks that the program is not busy, then
 * doBackup picks the folder, collects the documents and hands them to saveDocuments.
 * MoSimpleBackup does the same job on demand, into a folder the caller names and without a
 * progress bar. Both paths share the selection, the naming and saveCopy, and rely on names and
 * documents having the same order. The init method must run before start or stop, since these use
 * the timer it creates.
 */
#include "app/backup/MoAutoBackup.h"

#include "app/editing/MoController.h"
#include "app/backup/MoProgressBar.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoTick.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Timer.h"

#include <memory>
#include <set>

// Made on the first call of instance and owned here until destroy; a later instance call makes a
// new one without a timer setup, so init is needed again.
MoAutoBackup* gAutoBackup = nullptr;
std::uint32_t MoAutoBackup::lastCommandTime = 0;

namespace {

// The trace lines of the scheduler are kept out of the log.
void trace(const UnicodeString&) {}

// Saves one copy; an exception counts as a failure. The project's own
// saving of its modified resources stays off meanwhile.
bool saveCopy(MoDocumentBase* document, MoProject* project, const UnicodeString& destination) {
    // A destination equal to the document's own path would overwrite the user's file, so it is
    // refused and counts as a failure. Separators are normalized first, so a different slash style
    // does not hide the match.
    if (MoPath::normalizeSeparators(document->path) == MoPath::normalizeSeparators(destination)) return false;
    // Remembered so that the project's setting can be put back below. Since the catch lets no
    // exception out of the save, the restoring line is reached after a failure too.
    const bool saveAll = project ? project->saveAllModifiedFilesWhenSaveProject() : true;
    if (project) project->setSaveAllModifiedFilesWhenSaveProject(false);
    bool saved = false;
    // A backup is the program's own file, whoever's the document is.
    MoDocumentIoOptions options(false);
    options.target = MoWriteTarget::ownFile;
    try {
        saved = document->saveToFile(destination, options, false);
    } catch (...) {
        saved = false;
    }
    if (project) project->setSaveAllModifiedFilesWhenSaveProject(saveAll);
    return saved;
}

} // namespace

UnicodeString MoBackupTag(const MoProject& project) {
    // The directory is part of the tag, so that projects with the same base name in different
    // directories are not told apart by name alone.
    const UnicodeString projectFile = MoPath::combine(MoPath::getDirectory(project.path), project.baseName());
    return MoFitFileName(MoPath::replaceInvalidChars(projectFile, UnicodeString(), UnicodeString()));
}

std::vector<MoDocumentBase*> MoModifiedDocuments(MoProject& project) {
    std::vector<MoDocumentBase*> candidates;
    project.getResources(candidates);
    // The project comes last, after its resources, and passes through the same filter. The
    // returned pointers are not owned.
    candidates.push_back(&project);
    std::vector<MoDocumentBase*> kept;
    for (MoDocumentBase* document : candidates)
        if (document->modified && !document->fileMissing) kept.push_back(document);
    return kept;
}

// Returns one name per document in the same order, so callers can pair them by index.
std::vector<UnicodeString> MoBackupFileNames(const std::vector<MoDocumentBase*>& documents,
                                             const MoProject* project) {
    std::vector<UnicodeString> names;
    std::set<UnicodeString> used;
    for (const MoDocumentBase* document : documents) {
        const UnicodeString name =
            MoFitFileName(document == project ? document->filename() : replaceFilename(document->path));
        UnicodeString unique = name;
        // Documents from different folders can share a file name, and would overwrite each other
        // in the one backup folder. Three that come out as hero.png become hero.png, hero_2.png
        // and hero_3.png; the number is always added to the original name, not to the previous
        // attempt.
        for (int n = 2; used.count(unique); ++n)
            unique = MoFitFileName(MoPath::removeExtension(name) + u"_" + IntToStr(n) +
                                   MoPath::getExtension(name, true));
        used.insert(unique);
        names.push_back(unique);
    }
    return names;
}

MoAutoBackup* MoAutoBackup::instance() {
    if (!gAutoBackup) gAutoBackup = new MoAutoBackup;
    return gAutoBackup;
}

void MoAutoBackup::destroy() {
    delete gAutoBackup;
    gAutoBackup = nullptr;
}

MoAutoBackup::~MoAutoBackup() { delete timer; }

// Can be called again with new settings: the timer is reused, its interval is recomputed from
// seconds to milliseconds, and it is left off until start.
void MoAutoBackup::init(const MoBackupSettings& newSettings) {
    trace(u"[AutoBackup]Init.");
    settings = newSettings;
    if (!timer) {
        timer = new TTimer(nullptr);
        timer->OnTimer = [this](TObject* sender) { onTimer_(sender); };
    }
    timer->SetEnabled(false);
    timer->SetInterval(static_cast<unsigned>(interval_()) * 1000u);
}

// Returns the earlier state, as stop does, so a caller can pause the timer and later restore what
// it found.
bool MoAutoBackup::start() {
    trace(u"[AutoBackup]Start.");
    const bool wasEnabled = timer->Enabled();
    timer->SetEnabled(true);
    return wasEnabled;
}

bool MoAutoBackup::stop() {
    trace(u"[AutoBackup]Stop.");
    const bool wasEnabled = timer->Enabled();
    timer->SetEnabled(false);
    return wasEnabled;
}

UnicodeString MoAutoBackup::savePath() const {
    return MoPath::makeAbsolute(getProductDataFolder(false), settings.folderName);
}

void MoAutoBackup::onTimer_(TObject*) {
    // Off during the whole tick, because the backup pumps messages through the progress bar and a
    // further tick could otherwise enter here again.
    timer->SetEnabled(false);
    trace(u"[AutoBackup]OnTimer");
    bool ready = true;
    if (!gController.getProject()) {
        ready = false;
    } else if (gDoesAnyDialogShowModal) {
        trace(u"  Ignored by modal dialog.");
        ready = false;
    } else if (gShowsPopupMenu) {
        trace(u"  Ignored by context menu.");
        ready = false;
    } else if (gIsMouseDragging) {
        trace(u"  Ignored by mouse drag.");
        ready = false;
    } else if (MoAnimePlayer::instance()->playing) {
        trace(u"  Ignored by animation playback");
        ready = false;
    } else if (MoGLContextLock::Depth() > 0) {
        trace(u"  Ignored by GLCS.");
        ready = false;
    }
    if (ready && settings.performWhileIdling) {
        trace(u"  Idling?");
        const std::uint32_t now = MoGetTickCount();
        const std::uint32_t quiet = static_cast<std::uint32_t>(settings.timeToReady) * 1000u;
        // Unsigned differences stay right across a wrap of the tick count.
        const std::uint32_t sinceCommand = now - lastCommandTime;
        const std::uint32_t sinceChange = now - MoProjectItem::lastModifiedTime;
        // Both times must have passed: with timeToReady at 30, a command 40 seconds ago and a
        // change 10 seconds ago still means waiting.
        if (sinceCommand < quiet || sinceChange < quiet) ready = false;
        else trace(u"    Met the condition of idling!!");
    }
    if (ready) {
        trace(u"  Do now");
        doBackup();
        // After a backup the full interval applies again, replacing the short one that a refused
        // tick may have set.
        timer->SetInterval(static_cast<unsigned>(interval_()) * 1000u);
    } else {
        // A refused backup is tried again after one second instead of waiting a whole interval.
        timer->SetInterval(1000);
        trace(u"  Retry to meet.");
    }
    timer->SetEnabled(true);
}

void MoAutoBackup::doBackup() {
    trace(u"[AutoBackup]doBackup");
    MoProject* project = gController.getProject();
    if (!project) return;
    // Keeps the saving flag up for the rest of this scope, including the early return when nothing
    // is modified.
    MoScopedValue<bool> busy(&saving, true);
    MoGLContextLock lock;
    backupFolder = MoPath::addSeparator(MoPath::combine(savePath(), MoBackupTag(*project)));
    // Done before the documents are counted, so the folder can exist without any copy in it.
    if (!MoPath::exists(backupFolder, true)) MoPath::createDirectory(backupFolder);
    SaveThreadParam_ param{this, MoModifiedDocuments(*project)};
    if (param.documents.empty()) {
        trace(u"  No unsaved files.");
        return;
    }
    saveDocuments(&param);
}

void MoAutoBackup::saveDocuments(SaveThreadParam_* param) {
    MoProject* project = gController.getProject();
    // Fixed for the whole run before the loop, so a document skipped later does not shift the
    // names of the others.
    const std::vector<UnicodeString> names = MoBackupFileNames(param->documents, project);
    MoProgressBar* progress = MoProgressBar::instance();
    progress->setRange(0, static_cast<float>(param->documents.size()));
    progress->setVisible(true);
    for (std::size_t i = 0; i < param->documents.size(); ++i) {
        MoDocumentBase* document = param->documents[i];
        const UnicodeString display = document == project ? document->filename() : document->path;
        progress->setText(formatStringTableText(u"Backup_NowSaving", {display, UnicodeString()}));
        progress->pump();
        // A command run while the display repaints may have saved it.
        if (document->modified && !document->fileMissing) {
            const UnicodeString destination = MoPath::combine(param->owner->backupFolder, names[i]);
            // A failed copy is logged and the loop goes on, so one bad document does not cost the
            // others their backup.
            if (!saveCopy(document, project, destination))
                MoLogId_(MoLogLevel::error, u"FailedToBackupBySomeError", {document->path, UnicodeString()});
        }
        // Skipped and failed documents advance the bar too, so it reaches its end: 1 to 4 for four
        // documents.
        progress->update(static_cast<float>(i + 1));
        progress->pump();
    }
    progress->setVisible(false);
    trace(u"  Done.");
}

// True also when there is no project or nothing is modified; savedCount may be null and is zeroed
// before anything can fail.
bool MoSimpleBackup(MoProject* project, const UnicodeString& folder, std::int32_t* savedCount, bool lockHeld) {
    if (savedCount) *savedCount = 0;
    if (!project) return true;
    std::unique_ptr<MoGLContextLock> lock;
    // A caller that already holds the lock says so with lockHeld; otherwise a nonzero depth means
    // the context is in use, and the backup is refused. The pointer keeps a lock taken here until
    // the function returns.
    if (!lockHeld) {
        if (MoGLContextLock::Depth() > 0) {
            writeLog(MoLogLevel::error, u"Failed to save due to entering GLCS.");
            return false;
        }
        lock = std::make_unique<MoGLContextLock>();
    }
    const std::vector<MoDocumentBase*> documents = MoModifiedDocuments(*project);
    if (documents.empty()) return true;
    if (!MoPath::exists(folder, true)) MoPath::createDirectory(folder);
    const std::vector<UnicodeString> names = MoBackupFileNames(documents, project);
    int failures = 0;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (saveCopy(documents[i], project, MoPath::combine(folder, names[i]))) {
            if (savedCount) ++*savedCount;
        } else {
            MoLogId_(MoLogLevel::error, u"FailedToBackupBySomeError", {documents[i]->path, UnicodeString()});
            ++failures;
        }
    }
    // One failure is enough for false, though the other copies are kept: of three documents with
    // one failing, savedCount is 2.
    return failures == 0;
}
