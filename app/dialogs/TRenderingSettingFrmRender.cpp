// Starting a render from the dialog, following it, and what else its
// buttons and keys do.
#include "app/dialogs/TRenderingSettingFrm.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/export/AVIRenderer.h"
#include "app/export/MoRenderRequest.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoStringUtil.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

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
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return UnicodeString(std::string(text));
}

void setAlwaysRendering(bool on) {
    MoGLContextLock lock;
    if (gGLViewManager) gGLViewManager->EnableAlwaysRendering(on, 0);
}

}  // namespace

bool TRenderingSettingFrm::prepareOutput(UnicodeString& folder) {
    MoAnime* anime = MoPreviewExporter::playerAnime();
    const UnicodeString typed = outFilepath->Text();
    folder = typed;
    if (!ObjectNameChack(BaseFilename->Text())) {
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
    if (truncated(startFrame) > truncated(endFrame)) {
        MoBeep();
        return false;
    }
    folder = MoPath::toMessagePath(folder);
    if (!MoPath::createDirectory(folder) || !MoPath::isWritable(folder)) {
        MoBeep();
        showMessage(MoMessageId::ErrorCreateFilePathInvalid, {folder});
        return false;
    }
    baseName_ = BaseFilename->Text();
    outputFolder_ = folder;
    UnicodeString decisive;
    if (rbOutAVI->IsChecked() || rbOutAVI2->IsChecked())
        decisive = AVIRenderer::moviePath(folder, baseName_);
    else if (rbOutGIF->IsChecked())
        decisive = MoPreviewExporter::outputFilePath(folder, baseName_ + u"_gif.html");
    else if (rbOutAPNG->IsChecked())
        decisive = MoPreviewExporter::outputFilePath(folder, baseName_ + u"_png.html");
    else
        decisive = MoPreviewExporter::outputFilePath(folder, baseName_ + u".html");
    if (MoFile::exists(decisive, true) &&
        MoShowMessageDirect_(u"Message_QueryOverwriteFile", MoMsgDlgType::Confirmation,
                             MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {decisive}) != MoQueryResult::Yes)
        return false;
    return true;
}

void TRenderingSettingFrm::BtnOKClick(TObject*) {
    takeSizesFromBoxes();
    MoAnime* anime = MoPreviewExporter::playerAnime();
    if (!anime || !MoGLTaskRunner::myInst || isRendering()) return;
    UnicodeString folder;
    if (!prepareOutput(folder)) return;
    lastOutputFolder_ = folder;
    startJob(folder, *anime);

    bool changed = false;
    if (truncated(startNumber) != anime->settings.outStartNum) {
        anime->settings.outStartNum = truncated(startNumber);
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

void TRenderingSettingFrm::startJob(const UnicodeString& folder, const MoAnime& anime) {
    enableUIs(false);
    Timer1->SetEnabled(true);
    stopRequested_ = false;

    MoRenderRequest request;
    request.kind = chosenKind();
    request.outputFolder = folder;
    request.baseName = baseName_;
    request.startFrame = truncated(startFrame);
    request.endFrame = truncated(endFrame);
    request.frameStep = truncated(outInterval);
    request.startFileNumber = truncated(startNumber);
    request.alpha = ChkAddAlpha->IsChecked();
    request.background.fromARGB(renderBackground->Fill()->Color());
    request.width = truncated(NumberBox1);
    request.height = truncated(NumberBox2);
    for (int side = 0; side < 4; ++side) request.expansion[side] = truncated(CanvasSizeNumberBox[side]);
    request.loopCount = truncated(NumberBox_loopcount);
    MoRenderFrameTask* job = MoMakeRenderJob(request, anime).release();
    job->requeue();
    job_ = job;
    jobId_ = job->getId();
    outcome_ = job->outcome;
    MoGLTaskRunner::myInst->Add(job);
    setAlwaysRendering(true);
}

void TRenderingSettingFrm::Timer1Timer(TObject*) {
    if (!project_ || !MoPreviewExporter::playerAnime()) return;
    bool live;
    int current = 0, end = 0;
    {
        MoGLContextLock lock;
        if (MoGLTaskRunner::myInst) MoGLTaskRunner::myInst->requestWake();
        live = isRendering();
        if (live) {
            current = job_->currentFrame;
            end = job_->endFrame;
        }
    }
    // Messages and closing come with the lock released: the render thread
    // draws on meanwhile.
    if (!live) {
        jobEnded();
        return;
    }
    const float done = static_cast<float>(current) / static_cast<float>(end + 1) * 100.0f;
    ProgressBar1->SetValue(std::min(std::trunc(done), 100.0f));
    progressLabel->SetText(IntToStr(current) + u"/" + IntToStr(end));
}

void TRenderingSettingFrm::jobEnded() {
    Timer1->SetEnabled(false);
    job_ = nullptr;
    const std::shared_ptr<MoRenderOutcome> outcome = std::move(outcome_);
    jobId_ = -1;
    if (rbOutAVI->IsChecked()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(AVIRenderer::moviePath(outputFolder_, baseName_).ToUtf8(), error);
        if ((outcome && outcome->sizeLimitReached) || (!error && size >= (std::uintmax_t(1) << 32)))
            MoShowMessageDirect_(u"Message_WarningAVISizeOver", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                                 MoMsgDlgBtn::OK, {gMoNoArgsId});
    }
    // A job that could not write its files is not done: the dialog stays as
    // it was, for another start, and no folder opens.
    if (outcome && outcome->failed) {
        enableUIs(true);
        showMessage(MoMessageId::ErrorFileCreateFailed, {MoPath::toMessagePath(outcome->failedPath)});
        return;
    }
    // About a second later, when the files are surely closed.
    const UnicodeString folder = lastOutputFolder_;
    if (stopRequested_) {
        enableUIs(true);
        MoPostTimerProc([folder] { return openOutputFolderProc(folder); }, false, 1000);
        return;
    }
    setAlwaysRendering(false);
    MoPostTimerProc([folder] { return openOutputFolderProc(folder); }, false, 1000);
    Close();
}

bool TRenderingSettingFrm::openOutputFolderProc(const UnicodeString& folder) {
    MoOpenURL(folder, false);
    return true;
}

void TRenderingSettingFrm::BtnStopClick(TObject*) {
    stopRequested_ = true;
    if (MoGLTaskRunner::myInst) MoGLTaskRunner::myInst->stop();
}

void TRenderingSettingFrm::BtnFindClick(TObject*) {
    UnicodeString folder = outFilepath->Text();
    if (project_) folder = project_->getFolderOpenDialogPath(folder);
    if (MoSelectFolder(this, formatStringTableText(u"FolderDialogTitleOutDest"), folder)) outFilepath->SetText(folder);
}

void TRenderingSettingFrm::BtnApplyToDefaultClick(TObject*) {
    for (int side = 0; side < 4; ++side) remembered_.expansion[side] = truncated(CanvasSizeNumberBox[side]);
    takeSizesFromBoxes();
    if (!gOptions) return;
    gOptions->projectSettings.renderingSettings = working_;
    gOptions->saveToFile();
}

void TRenderingSettingFrm::BtnRestoreFromDefaultClick(TObject*) {
    if (gOptions) restoreSettings_(gOptions->projectSettings.renderingSettings);
}

void TRenderingSettingFrm::HelpButtonClick(TObject*) { showHelpPage(u"Rendering"); }

void TRenderingSettingFrm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if ((FormState() & fsModal) == 0) return;
    if (key == vkEscape) {
        key = 0;
        keyChar = 0;
        Close();
    } else if (key == vkReturn) {
        key = 0;
        keyChar = 0;
        if (BtnOK->Enabled()) BtnOKClick(BtnOK);
    }
}

void TRenderingSettingFrm::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TForm::KeyDown(key, keyChar, shift);
    if (key == vkTab) key = 0;
}

void TRenderingSettingFrm::FormClose(TObject*, TCloseAction&) {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
    setAlwaysRendering(false);
}
