// Starting a render from the dialog, following it, and what else its
// buttons and keys do.
#include "app/dialogs/TRenderingSettingFrm.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/dialogs/MoMainViewRendering.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/export/MoPreviewExporter.h"
#include "app/export/MoRenderFrameTask.h"
#include "app/export/MoRenderRequest.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoStringUtil.h"
#include "app/gl/MoGLTask.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

// Year, month, day, hour, minute and second of the local time: 14 digits.
UnicodeString timeStampFolderName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections. Padding to two digits
    // makes the names sort by time: tm_mon 2, day 5, 09:07:02 ends in 0305090702.
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return UnicodeString(std::string(text));
}

}  // namespace

bool TRenderingSettingFrm::prepareOutput(MoRenderRequest& request) {
    MoAnime* anime = MoPreviewExporter::playerAnime();
    // The typed folder is kept apart from the extended one, because the check for invalid
    // characters below looks at the user's own text.
    const UnicodeString typed = request.outputFolder;
    UnicodeString folder = typed;
    if (!ObjectNameChack(request.baseName)) {
        MoShowMessageDirect_(u"Message_WarningRenameObjectName", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {gMoNoArgsId});
        return false;
    }
    // The names are parts of the path: nothing of them may lead out of it.
    if (CheckAddAnimeNameFolder->IsChecked()) folder = folder + u"\\" + MoPreviewExporter::outputNamePart(anime->name);
    if (CheckAddTimeStampFolder->IsChecked()) folder = folder + u"\\" + timeStampFolderName();
    if (MoPath::containsInvalidPathChars(typed)) {
        MoBeep();
        showMessage(MoMessageId::ErrorFileNameInvalid, {MoPath::invalidPathChars()});
        return false;
    }
    // Equal frames pass and render a single one. This check stands before the directory is made,
    // so a wrong range leaves no folder behind.
    if (request.startFrame > request.endFrame) {
        MoBeep();
        return false;
    }
    folder = MoPath::toMessagePath(folder);
    if (!MoPath::createDirectory(folder) || !MoPath::isWritable(folder)) {
        MoBeep();
        showMessage(MoMessageId::ErrorCreateFilePathInvalid, {folder});
        return false;
    }
    // Set before the question below, so the request is changed even if the user declines;
    // BtnOKClick then discards it. The folder just made stays.
    request.outputFolder = folder;
    // The kind's row names one file that stands for the whole output, so the user is asked at most
    // once, not for each file of a sequence.
    const UnicodeString decisive = MoRenderKindOf(request.kind).decisiveFile(folder, request.baseName);
    if (MoFile::exists(decisive, true) &&
        MoShowMessageDirect_(u"Message_QueryOverwriteFile", MoMsgDlgType::Confirmation,
                             MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {decisive}) != MoQueryResult::Yes)
        return false;
    return true;
}

void TRenderingSettingFrm::BtnOKClick(TObject*) {
    // Comes before any check, so that the sizes are remembered even if no render starts.
    takeSizesFromBoxes();
    MoAnime* anime = MoPreviewExporter::playerAnime();
    if (!anime || !MoGLTaskRunner::myInst || isRendering()) return;
    MoRenderRequest asked = request();
    if (!prepareOutput(asked)) return;
    // Holds the full folder with the added parts; jobEnded opens this one when the job is over.
    lastOutputFolder_ = asked.outputFolder;
    startJob(asked, *anime);

    bool changed = false;
    // The first file number belongs to the animation and the other settings to the project, so
    // they are compared and stored separately. A start that changes neither leaves the project
    // unmodified.
    if (asked.startFileNumber != anime->settings.outStartNum) {
        anime->settings.outStartNum = asked.startFileNumber;
        if (anime->animePack && anime->animePack->undoBuffer()) anime->animePack->undoBuffer()->markModified();
        changed = true;
    }
    if (project_ && !(working_ == project_->projectSettings().renderingSettings)) {
        project_->setRenderingSettings(working_);
        changed = true;
    }
    if (changed && project_) {
        project_->setDirty(true);
        MoViewUpdater::UpdateProjectModified(project_);
    }
}

void TRenderingSettingFrm::startJob(const MoRenderRequest& request, const MoAnime& anime) {
    enableUIs(false);
    Timer1->SetEnabled(true);
    stopRequested_ = false;
    started_ = request;
    std::unique_ptr<MoRenderFrameTask> job = MoMakeRenderJob(request, anime);
    // Id and outcome are taken before release, since from Add on the job belongs to the runner and
    // may be gone at any moment. The outcome is shared, so it can still be read after the job has
    // ended.
    jobId_ = job->getId();
    outcome_ = job->outcome;
    MoGLTaskRunner::myInst->Add(job.release());
    MoSetMainViewAlwaysRendering(true);
}

// Without the GL lock: a render pass may hold it for long (its frame waits
// for the writers), and the progress must keep up with the job.
void TRenderingSettingFrm::Timer1Timer(TObject*) {
    if (!project_ || !MoPreviewExporter::playerAnime()) return;
    if (MoGLTaskRunner::myInst) MoGLTaskRunner::myInst->requestWake();
    // The end of a job is noticed here, by its absence from the runner; no call comes from the
    // render thread.
    if (!isRendering()) {
        jobEnded();
        return;
    }
    const int current = outcome_->currentFrame.load(), end = started_.endFrame;
    // The last frame plus one is the divisor, so a render ending at frame 0 does not divide by
    // zero. Frame 30 with end 119 gives 30 / 120, shown as 25 percent.
    const float done = static_cast<float>(current) / static_cast<float>(end + 1) * 100.0f;
    ProgressBar1->SetValue(std::min(std::trunc(done), 100.0f));
    progressLabel->SetText(IntToStr(current) + u"/" + IntToStr(end));
}

void TRenderingSettingFrm::jobEnded() {
    // Stopped first, because the messages below wait for the user and a further tick would enter
    // this method again.
    Timer1->SetEnabled(false);
    const std::shared_ptr<MoRenderOutcome> outcome = std::move(outcome_);
    jobId_ = -1;
    const MoRenderKindRow& kind = MoRenderKindOf(started_.kind);
    if (kind.warnsOfFourGiB) {
        std::error_code error;
        const UnicodeString movie = kind.decisiveFile(started_.outputFolder, started_.baseName);
        const auto size = std::filesystem::file_size(movie.ToUtf8(), error);
        // Either the job reported the limit or the file has reached 2^32 bytes, 4294967296. The
        // error is tested first because file_size returns the largest possible number when it
        // fails, which would pass as too big.
        if ((outcome && outcome->sizeLimitReached) || (!error && size >= (std::uintmax_t(1) << 32)))
            MoShowMessageDirect_(u"Message_WarningAVISizeOver", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {gMoNoArgsId});
    }
    // A job that could not write its files is not done: the dialog stays as
    // it was, for another start, and no folder opens.
    if (outcome && outcome->failed) {
        enableUIs(true);
        // A movie, which goes back to its start, was refused a pipe or a
        // device before its first frame: the user is told why.
        if (outcome->failedError == ESPIPE)
            MoShowMessageDirect_(u"Message_ErrorMovieNeedsFile", MoMsgDlgType::Error, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK,
                                 {MoPath::toMessagePath(outcome->failedPath)});
        else
            showMessage(MoMessageId::ErrorFileCreateFailed, {MoPath::toMessagePath(outcome->failedPath)});
        return;
    }
    // About a second later, when the files are surely closed.
    const UnicodeString folder = lastOutputFolder_;
    // After a stop the dialog stays open for another start, but the folder still opens, as files
    // may have been written.
    if (stopRequested_) {
        enableUIs(true);
        MoPostTimerProc([folder] { return openOutputFolderProc(folder); }, false, 1000);
        return;
    }
    MoSetMainViewAlwaysRendering(false);
    // The folder is captured by value: the call comes a second later, when the dialog is closed
    // and its member may already belong to another start.
    MoPostTimerProc([folder] { return openOutputFolderProc(folder); }, false, 1000);
    Close();
}

bool TRenderingSettingFrm::openOutputFolderProc(const UnicodeString& folder) {
    MoOpenURL(folder, false);
    return true;
}

// The job sees the stop at the end of the frame it renders; nothing here
// waits for that.
void TRenderingSettingFrm::BtnStopClick(TObject*) {
    // Remembered here because jobEnded sees only that the job has gone, and needs this to tell a
    // stop from a normal end.
    stopRequested_ = true;
    if (MoGLTaskRunner::myInst) MoGLTaskRunner::myInst->stop();
}

void TRenderingSettingFrm::BtnFindClick(TObject*) {
    UnicodeString folder = outFilepath->Text();
    if (project_) folder = project_->getFolderOpenDialogPath(folder);
    // The folder goes in as the starting place and comes back as the choice; a cancelled selection
    // leaves the box untouched.
    if (MoSelectFolder(this, formatStringTableText(u"FolderDialogTitleOutDest"), folder)) outFilepath->SetText(folder);
}

void TRenderingSettingFrm::BtnApplyToDefaultClick(TObject*) {
    // Read again from the boxes because takeSizesFromBoxes copies the expansions from remembered_
    // and not from the controls.
    for (int side = 0; side < 4; ++side) remembered_.expansion[side] = truncated(CanvasSizeNumberBox[side]);
    takeSizesFromBoxes();
    if (!gOptions) return;
    // Stores the program's defaults for later use; the open project gets these settings only with
    // a start.
    gOptions->projectSettings.renderingSettings = working_;
    gOptions->saveToFile();
}

void TRenderingSettingFrm::BtnRestoreFromDefaultClick(TObject*) {
    MoAnime* anime = MoPreviewExporter::playerAnime();
    if (!gOptions || !anime) return;
    const MoRenderingSettings& defaults = gOptions->projectSettings.renderingSettings;
    restoreSettings_(defaults, MoRenderRequestFor(defaults, *anime, chosenKind()));
}

void TRenderingSettingFrm::HelpButtonClick(TObject*) { showHelpPage(u"Rendering"); }

// Return starts a render as Output does, none while one runs.
void TRenderingSettingFrm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCancelOrAcceptByKey(this, key, keyChar, [this] {
        // enableUIs disables this button when a job starts, so testing it is enough to ignore the
        // key during a render.
        if (BtnOK->Enabled()) BtnOKClick(BtnOK);
    });
}

void TRenderingSettingFrm::FormClose(TObject* sender, TCloseAction& action) {
    MoDialog::FormClose(sender, action);
    // Covers closings that do not come through jobEnded; after a normal end it merely repeats the
    // switch-off.
    MoSetMainViewAlwaysRendering(false);
}
