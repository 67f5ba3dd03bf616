/*
 * Shows the progress window around a job and gives the job's error back to the caller. In a modal
 * run, FormShow starts JobTimer, whose tick runs the job inside the modal loop; runJob then starts
 * CloseTimer, whose tick ends the loop. A run that is not modal calls runJob directly between Show
 * and Hide. The fields job_ and running_ tell the handlers which stage the run is in.
 */
#include "app/dialogs/TLoadProgressDlgForm.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Timer.h"

#include <cmath>
#include <optional>
#include <utility>

MO_DEFINE_CLASS(TLoadProgressDlgForm, MoDialog)

TLoadProgressDlgForm::TLoadProgressDlgForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"AniIndicator1", AniIndicator1);
    BindField(u"Label1", Label1);
    BindField(u"ProgressBar1", ProgressBar1);
    BindField(u"JobTimer", JobTimer);
    BindField(u"CloseTimer", CloseTimer);
    BindHandler(u"FormShow", &TLoadProgressDlgForm::FormShow);
    BindHandler(u"FormCloseQuery", &TLoadProgressDlgForm::FormCloseQuery);
    BindHandler(u"JobTimerTimer", &TLoadProgressDlgForm::JobTimerTimer);
    BindHandler(u"CloseTimerTimer", &TLoadProgressDlgForm::CloseTimerTimer);
    LoadResource(u"LoadProgressDlg");
    // Read right after loading, while the height still includes the bar; setProgressBarVisible
    // computes from it.
    fullHeight_ = ClientHeight();

    previousView_ = TLoadProgressDlg::SetView(this);
    if (dynamic_cast<TLoadProgressDlgForm*>(previousView_))
        assertFailed(u"must be empty->%s", {UnicodeString(u"gLoadProgressDlg")});
}

TLoadProgressDlgForm::~TLoadProgressDlgForm() {
    // Taking the view out also shows who was installed. If it was not this window, that view is
    // put back, so a later one is not displaced.
    MoProgressDialogView* installed = TLoadProgressDlg::SetView(previousView_);
    if (installed != this) TLoadProgressDlg::SetView(installed);
}

void TLoadProgressDlgForm::run(const UnicodeString& caption, bool modal, const std::function<void()>& job) {
    // A job started inside a job runs under the window that is up already.
    if (running_) {
        job();
        return;
    }
    if (gGxGuiShell) gGxGuiShell->RestoreMainWindow(true);
    // Only a pointer is kept; the caller's function outlives it because run returns after the job
    // has ended.
    job_ = &job;
    error_ = nullptr;
    SetCaption(caption);
    // Hidden directly: the window keeps its height until a queued change.
    ProgressBar1->SetVisible(false);
    if (TCommonCustomForm* main = Application ? Application->MainForm() : nullptr; main && main != this) {
        SetLeft(main->Left() + (main->Width() - Width()) / 2);
        SetTop(main->Top() + (main->Height() - Height()) / 2);
    }
    if (modal) {
        // Must be asked before the modal run, which lets go of the lock. In the other branch the
        // job stays on the caller's stack and under its lock, so the flag is not needed.
        jobLocked_ = MoGLContextLock::HeldByThisThread();
        MoShowModal(this);
    } else {
        Show();
        // Show may have started this timer through FormShow, but here the job is run directly.
        JobTimer->SetEnabled(false);
        runJob();
        // A late tick would set a modal result although no modal loop is running.
        CloseTimer->SetEnabled(false);
        Hide();
    }
    job_ = nullptr;
    // The job ran inside a timer event, so its error is rethrown only here, on the caller's stack
    // and with the window closed. The exchange empties the field for the next run.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void TLoadProgressDlgForm::FormShow(TObject*) {
    // Showing the window outside a run, or again while the job works, must not start the timer.
    if (!job_ || running_) return;
    MoRaiseWindowLevel(this, Application ? Application->MainForm() : nullptr);
    JobTimer->SetEnabled(true);
}

void TLoadProgressDlgForm::JobTimerTimer(TObject*) {
    JobTimer->SetEnabled(false);
    runJob();
}

void TLoadProgressDlgForm::runJob() {
    if (!job_ || running_) return;
    running_ = true;
    try {
        // Declared inside the try block, so the lock is released before the catch block and before
        // the window closes.
        std::optional<MoGLContextLock> lock;
        if (std::exchange(jobLocked_, false)) lock.emplace();
        (*job_)();
    } catch (...) {
        // The window closes all the same; Execute's caller gets the error.
        error_ = std::current_exception();
    }
    // Both are cleared before CloseTimer starts, because FormCloseQuery refuses to close while
    // either is set.
    running_ = false;
    job_ = nullptr;
    CloseTimer->SetEnabled(true);
}

void TLoadProgressDlgForm::CloseTimerTimer(TObject*) {
    CloseTimer->SetEnabled(false);
    SetModalResult(mrOk);
}

// Testing job_ as well covers the time between showing the window and the timer's tick, when the
// job has not begun.
void TLoadProgressDlgForm::FormCloseQuery(TObject*, bool& canClose) { canClose = !running_ && !job_; }

void TLoadProgressDlgForm::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    // No buttons: Escape ends nothing while the work goes on.
    if (key == vkEscape) {
        key = 0;
        keyChar = 0;
        return;
    }
    MoDialog::KeyDown(key, keyChar, shift);
}

void TLoadProgressDlgForm::setProgressBarVisible(bool visible) {
    // Computed from the full height each time, so repeated calls don't shrink the window further.
    // A full height of 120 and a bar of 20 give 92 without the bar.
    SetClientHeight(visible ? fullHeight_
                            : static_cast<int>(std::trunc(fullHeight_ - ProgressBar1->Height() - 8)));
    ProgressBar1->SetVisible(visible);
}

void TLoadProgressDlgForm::setProgressRange(float minimum, float maximum) {
    ProgressBar1->SetMin(minimum);
    ProgressBar1->SetMax(maximum);
}

void TLoadProgressDlgForm::setMessage(const UnicodeString& text) {
    message_ = text;
    UpdateMessageLabel();
}

void TLoadProgressDlgForm::setMessagePrefix(const UnicodeString& text) {
    prefix_ = text;
    UpdateMessageLabel();
}

void TLoadProgressDlgForm::setProgressValue(float value) { ProgressBar1->SetValue(value); }

void TLoadProgressDlgForm::applied() { Invalidate(); }

void TLoadProgressDlgForm::setVisible(bool visible) {
    if (visible) Show();
    else Hide();
}

void TLoadProgressDlgForm::processMessages() {
    // This can run other handlers while the job is still on the stack; running_ keeps them from
    // starting it a second time.
    if (Application) Application->ProcessMessages();
}

void TLoadProgressDlgForm::UpdateMessageLabel() {
    // Prefix "Loading" and message "page 2" give "Loading...page 2"; with an empty message the
    // dots remain.
    Label1->SetText(prefix_.IsEmpty() ? message_ : prefix_ + u"..." + message_);
}
