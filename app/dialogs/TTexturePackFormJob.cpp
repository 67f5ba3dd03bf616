// Starting a sprite-sheet job from the dialog, following it, and showing
// and writing the sheet once it has gone; the checks of Output.
#include "app/dialogs/TTexturePackForm.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/dialogs/MoMainViewRendering.h"
#include "app/editing/MoController.h"
#include "app/export/MoPackedTextureBuilder.h"
#include "app/export/MoPreviewExporter.h"
#include "app/export/MoSpriteSheetFiles.h"
#include "app/export/SpriteSheetFrameHook.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoStringUtil.h"
#include "app/gl/MoGLTask.h"
#include "app/model/MoAnime.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <exception>

namespace {

// The item's place in the list picks the power of two: index 0 gives 1 << 5 = 32, index 4 gives
// 512. An index of -1, nothing chosen, counts as 0; unclamped it would give 16.
int sheetSide(const TPopupBox* choice) { return 1 << (std::max(choice->ItemIndex(), 0) + 5); }

}  // namespace

bool TTexturePackForm::isRendering() const {
    return renderTaskId >= 0 && MoGLTaskRunner::myInst && MoGLTaskRunner::myInst->isLive(renderTaskId);
}

// The four buttons are switched together: startSheetRender turns them off once a job is queued,
// and jobEnded turns them on again.
void TTexturePackForm::enableButtons(bool enable) {
    for (TControl* button : {static_cast<TControl*>(BtnApply), static_cast<TControl*>(Button3),
                             static_cast<TControl*>(Button2), static_cast<TControl*>(Button1)})
        button->SetEnabled(enable);
}

void TTexturePackForm::BtnApplyClick(TObject*) { startSheetRender(false); }

// Queues one job for the present options. With no animation, no runner or a job still live it
// returns before changing any state, so a running job keeps its builder and its outcome.
void TTexturePackForm::startSheetRender(bool writeAfter) {
    MoAnime* anime = MoPreviewExporter::playerAnime();
    if (!anime || !MoGLTaskRunner::myInst || isRendering()) return;
    const float canvasWidth = static_cast<float>(anime->settings.canvasSize.x);
    const float canvasHeight = static_cast<float>(anime->settings.canvasSize.y);
    renderError = 0;

    auto builder = std::make_shared<MoPackedTextureBuilder>();
    builder->sheetWidth = sheetSide(_TextureWidth);
    builder->sheetHeight = sheetSide(_TextureHeight);
    builder->borderPadding = truncated(NumBorder);
    builder->shapePadding = truncated(NumShape);
    builder->margin = truncated(NumInner);
    // The form lets go of its previous sheet before the new one is allocated. If that fails,
    // sheetBuilder stays empty and neither the timer nor the buttons have been touched.
    sheetBuilder.reset();
    if (!builder->createSheet()) {
        showMessage(MoMessageId::ErrorMemAllocFailed, {gMoNoArgsId});
        return;
    }
    sheetBuilder = builder;

    auto* hook = new SpriteSheetFrameHook;
    hook->request.startFrame = truncated(NumStartFrame);
    hook->request.endFrame = truncated(NumEndFrame);
    hook->request.frameStep = truncated(NumFrameStep);
    // The clamp keeps the index inside kRenderScales, so no choice means full size. The size is
    // cut to whole pixels: a canvas 1001 wide at 0.5 gives 500.
    const int scaleIndex = std::clamp(RenderScale->ItemIndex(), 0, 2);
    const float scale = kRenderScales[scaleIndex];
    hook->request.width = static_cast<int>(canvasWidth * scale);
    hook->request.height = static_cast<int>(canvasHeight * scale);
    hook->request.alpha = true;   // no background drawn
    hook->sheetBuilder = builder;
    // The form keeps its own share of the outcome, since the hook may be gone by the time jobEnded
    // reads it.
    outcome_ = hook->outcome;
    {
        // The lock is held until the id and the raw pointer are stored. Otherwise the render
        // thread could run the job to its end while the form was still reading the hook.
        MoGLContextLock lock;
        hook->requeue();
        MoGLTaskRunner::myInst->Add(hook);
        renderTaskId = hook->getId();
        frameHook = hook;
        MoSetMainViewAlwaysRendering(true);
    }
    // Started only after the job is queued: a tick that finds no live job is taken as its end and
    // calls jobEnded.
    Timer1->SetEnabled(true);
    enableButtons(false);
    writeAfterRender = writeAfter;
    TrackBar1->SetEnabled(true);
}

void TTexturePackForm::Timer1Timer(TObject*) {
    bool live;
    {
        MoGLContextLock lock;
        if (MoGLTaskRunner::myInst) MoGLTaskRunner::myInst->requestWake();
        live = isRendering();
        // The order of the tests matters: frameHook may be followed only while the runner still
        // has the job, as afterwards the object it points to may be deleted.
        if (live && frameHook && frameHook->abortFlag != 0) renderError = frameHook->abortFlag;
    }
    // The sheet, the files and the messages come with the lock released:
    // the render thread draws on meanwhile.
    if (!live) jobEnded();
}

// Puts the form back in its idle state before showing anything. The timer must be off by then,
// because a message box lets timer events through and a further tick would enter this method
// again.
void TTexturePackForm::jobEnded() {
    MoSetMainViewAlwaysRendering(false);
    Timer1->SetEnabled(false);
    enableButtons(true);
    frameHook = nullptr;
    renderTaskId = -1;
    // The flag the job ended with, which the polls may have missed.
    if (outcome_ && outcome_->aborted) renderError = 1;
    outcome_.reset();
    // A job that ended with an error still has its sheet shown, and written if Output asked for
    // it; the error message comes after.
    if (sheetBuilder) {
        showPackedSheet();
        if (writeAfterRender) writeSheetFiles();
    }
    if (renderError != 0) showMessage(MoMessageId::ErrorMemAllocFailed, {gMoNoArgsId});
    sheetBuilder.reset();
}

void TTexturePackForm::showPackedSheet() {
    panOffset_ = MoIntPoint();
    sheetBuilder->MakeUp(chkDrawOutline->IsChecked(), chkAlphaClipping->IsChecked(), PopupBox1->ItemIndex());
    // Shown through its PNG, made in memory.
    std::vector<std::uint8_t> png;
    if (sheetBuilder->sheet && MoEncodeSheetPng(*sheetBuilder->sheet, png)) {
        try {
            TBitmap shown;
            MoBitmapFiles::LoadFromData(shown, png.data(), png.size());
            Image1->SetBitmap(&shown);
        } catch (const std::exception&) {
        }
    }
    // The new size is stored before applyViewScale runs, so that the preview is laid out for this
    // sheet and not for the one before.
    sheetViewWidth_ = static_cast<float>(sheetBuilder->sheetWidth);
    sheetViewHeight_ = static_cast<float>(sheetBuilder->sheetHeight);
    applyViewScale();
    Invalidate();
}

// Called only from jobEnded while sheetBuilder is set, as it is followed here without a test. Each
// path that failed gets its own message, and the folder is opened in either case.
void TTexturePackForm::writeSheetFiles() {
    const UnicodeString folder = outFilepath->Text();
    const std::vector<UnicodeString> failed =
        MoWriteSheetFiles(folder, outFilename->Text(), OutputFormat->ItemIndex(), *sheetBuilder);
    for (const UnicodeString& path : failed)
        showMessage(MoMessageId::ErrorFileCreateFailed, {MoPath::toMessagePath(path)});
    MoOpenURL(folder, false);
}

// Checks the name, the folder and the frame range in turn, and returns at the first failure, so no
// frame is rendered for an output that cannot be written. The folder is remembered as typed,
// before the checks.
void TTexturePackForm::Button3Click(TObject*) {
    lastSheetOutputFolder = outFilepath->Text();
    const UnicodeString name = outFilename->Text();
    if (name.IsEmpty()) return;
    if (!ObjectNameChack(name)) {
        MoShowMessageDirect_(u"Message_WarningRenameObjectName", MoMsgDlgType::Warning, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {gMoNoArgsId});
        return;
    }
    UnicodeString folder = outFilepath->Text();
    if (MoPath::containsInvalidPathChars(folder)) {
        MoBeep();
        showMessage(MoMessageId::ErrorFileNameInvalid, {folder});
        return;
    }
    // With the project in D:/work, "out" becomes D:/work/out. The full path goes back into the box
    // because writeSheetFiles reads the box again when the job has ended.
    if (!MoPath::isAbsolute(folder) && project) {
        folder = project->projectDirectory + u"/" + folder;
        outFilepath->SetText(folder);
    }
    if (MoPath::containsInvalidFileNameChars(name)) {
        MoBeep();
        showMessage(MoMessageId::ErrorFileNameInvalid, {name});
        return;
    }
    if (folder.IsEmpty()) return;
    // A missing folder is created only after a Yes; one that exists must be writable.
    if (!MoPath::exists(folder, true)) {
        if (showMessage(MoMessageId::QueryNewFolderCreate, {gMoNoArgsId}) != MoQueryResult::Yes) return;
        if (!MoPath::createDirectory(folder)) {
            showMessage(MoMessageId::ErrorCreateFilePathInvalid, {folder});
            return;
        }
    } else if (!MoPath::isWritable(folder)) {
        showMessage(MoMessageId::ErrorCreateFilePathInvalid, {folder});
        return;
    }
    // A start of 30 with an end of 10 makes the end 30, a single frame. The comparison uses whole
    // numbers, so 10.7 and 10.2 count as equal and stay as they are.
    if (truncated(NumStartFrame) > truncated(NumEndFrame)) NumEndFrame->SetValue(NumStartFrame->Value());
    startSheetRender(true);
}

void TTexturePackForm::Button1Click(TObject*) {
    UnicodeString path = outFilepath->Text();
    // The project fetched here is also the one Button3Click later resolves a relative folder
    // against.
    project = gController.getProject();
    if (project) path = project->getFolderOpenDialogPath(path);
    if (MoSelectFolder(this, formatStringTableText(u"FolderDialogTitleOutDest"), path)) outFilepath->SetText(path);
}

// Stop is called under the lock and only on a live job, since the pointer is good only then. The
// task id is kept, so isRendering still answers for the job until the runner drops it.
void TTexturePackForm::stopJob() {
    {
        MoGLContextLock lock;
        if (isRendering() && frameHook) frameHook->Stop();
    }
    frameHook = nullptr;
}

void TTexturePackForm::FormClose(TObject*, TCloseAction&) {
    // A job left running would fill a sheet nobody shows; the builder goes
    // with the job.
    stopJob();
    // With the timer off jobEnded is not reached, so closing during an Output writes no files. The
    // main view's constant rendering, which jobEnded would have ended, is ended here instead.
    Timer1->SetEnabled(false);
    MoSetMainViewAlwaysRendering(false);
}
