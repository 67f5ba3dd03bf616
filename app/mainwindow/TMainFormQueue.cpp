// The deferred-call queue and the main form's one-shot timers.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TUpdateForm.h"
#include "app/editing/MoEditOperations.h"
#include "app/compat/MoProjectOpen.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellUtil.h"
#include "app/shell/MoGLImageHost.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/compat/MoVersionCompatibility.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Timer.h"

#include <algorithm>

// Runs posted calls one after another on the form's DialogTimer and holds the handlers of several
// one-shot timers, the save query and the update result. PostTimerProc appends under
// m_TimerProcLock, and a tick serves the head until it reports true, or once only if runOnce is
// set. Calls behind the head wait for it, so one that keeps returning false holds up the rest. The
// one-shot handlers switch their timer off first, then open files, import or refresh.
void TMainForm::PostTimerProc(void* context, std::function<bool(void*)> proc, std::int32_t interval, bool runOnce) {
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        m_TimerProcQueue.push_back(TimerProcItem{context, std::move(proc), interval, runOnce});
    }
    // Switched on at the head's interval (DialogTimerWake) on the
    // user-interface thread, whoever posts; a running timer has it already.
    DialogTimer->Wake();
}

void TMainForm::DialogTimerWake(TObject*) {
    // A queue emptied meanwhile is looked at once more, and the timer rests.
    std::int32_t interval = 1;
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        if (!m_TimerProcQueue.empty()) interval = m_TimerProcQueue.front().interval;
    }
    // An interval of 0 or less becomes 1. The clamp comes before the cast, since -5 cast to
    // unsigned would be a huge delay.
    DialogTimer->SetInterval(unsigned(std::max<std::int32_t>(interval, 1)));
}

std::size_t TMainForm::TimerProcCount() const {
    std::lock_guard<std::mutex> lock(m_TimerProcLock);
    return m_TimerProcQueue.size();
}

void TMainForm::DialogTimerTimer(TObject*) {
    // A served call may open a modal box whose event loop lets the timer tick again. Such a nested
    // tick leaves here, so the head is not started twice.
    if (m_DispatchBusy) return;
    TimerProcItem item;
    bool empty;
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        empty = m_TimerProcQueue.empty();
        // Copied, so the call runs with the lock released and may itself post. A retry starts from
        // a fresh copy of the queued function, so changes to values it captured by copy are not
        // carried over.
        if (!empty) item = m_TimerProcQueue.front();
    }
    // Nothing to serve: the timer rests until a post wakes it (outside the
    // lock, which its wake takes).
    if (empty) {
        DialogTimer->Rest();
        return;
    }
    MoScopedValue<bool> busy(&m_DispatchBusy, true);
    // Only a call that returns false without runOnce stays at the head for the next tick. An empty
    // proc, a true result or runOnce goes on to the removal below.
    if (item.proc && !item.proc(item.context) && !item.runOnce) return;
    std::int32_t next = 0;
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        // The front is still the item just served: posts go to the back, and m_DispatchBusy keeps
        // nested ticks from removing anything.
        m_TimerProcQueue.pop_front();
        empty = m_TimerProcQueue.empty();
        if (!empty) next = m_TimerProcQueue.front().interval;
    }
    // Resting while the queue is empty, the timer runs at the head's
    // interval whenever it runs.
    if (empty) DialogTimer->Rest();
    else DialogTimer->SetInterval(unsigned(std::max<std::int32_t>(next, 1)));
}

// Holds one path only: a second request before the tick replaces the first.
void TMainForm::DelegateFileOpen(const UnicodeString& path) {
    FileOpenDelegateTimer->SetTagString(path);
    FileOpenDelegateTimer->SetEnabled(true);
}

void TMainForm::FileOpenDelegateTimerTimer(TObject*) {
    FileOpenDelegateTimer->SetEnabled(false);
    // A request while one of our file dialogs is open is dropped.
    if (gDoesAnyDialogShowModal) return;
    // Taken before the save query, during which another request could set a new tag. An empty path
    // ends the handler without asking the user.
    const UnicodeString path = FileOpenDelegateTimer->TagString();
    if (path.IsEmpty() || !confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFiles)) return;
    openProject(path);
}

void TMainForm::OnDropFilesTimerTimer(TObject*) {
    OnDropFilesTimer->SetEnabled(false);
    std::vector<UnicodeString> files;
    files.reserve(m_DroppedFiles.size());
    for (const UnicodeString& path : m_DroppedFiles) files.push_back(MoPath::normalizeSeparators(path));
    if (gEditOperations) gEditOperations->importFiles(files, true);
}

void TMainForm::RecentFileProcessTimerTimer(TObject*) {
    RecentFileProcessTimer->SetEnabled(false);
    const UnicodeString command = RecentFileProcessTimer->TagString();
    if (!confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFiles)) return;
    static const UnicodeString prefix = u"RecentProject";
    if (!command.StartsWith(prefix) || !gOptions) return;
    // The number follows the 13 letters of the prefix, so "RecentProject2" is read from position
    // 14 and gives 2.
    const int index = MoStringToInt(command.SubString(prefix.Length() + 1, command.Length()));
    const UnicodeString path = gOptions->getRecentProject(index);
    if (path.IsEmpty()) return;
    if (MoFile::exists(path, true)) {
        openProject(path);
        return;
    }
    showMessage(MoMessageId::ErrorFileNotFound, {MoPath::toMessagePath(path), UnicodeString()});
    // The missing file's entry goes after the message, so the next choice of it does not fail
    // again.
    gOptions->removeRecentProject(index);
}

void TMainForm::OpenGLUpdateTimerTimer(TObject*) {
    OpenGLUpdateTimer->SetEnabled(false);
    if (m_GLHost) m_GLHost->Refresh();
    if (LayoutFloating) LayoutFloating->updateViewVisibility();
}

bool TMainForm::QuerySaveBeforeQuit() {
    return confirmSaveModifiedFiles(m_SaveQueryHadCancel ? MoMessageId::QuerySaveAllFiles
                                                         : MoMessageId::QuerySaveAllFilesNoCancel);
}

void TMainForm::OnUpdateCheckThreadTerminate(TObject*) {
    // The thread object goes right after this handler.
    m_UpdateCheckThread = nullptr;
    gUpdateCheckFinished = true;
    // Only a check that got its answer counts as done today; a failed one leaves the old date.
    if (m_UpdateCheckParams->params.checked && gOptions) gOptions->lastUpdateCheckDate = MoTodayDayNumber();
}

void TMainForm::showUpdateCheckResult(const MoUpdateCheckParams& result, bool silent) {
    // A check run from the menu: its outcome replaces the start's.
    m_UpdateCheckParams->params = result;
    ShowUpdateCheckResult(silent);
}

// Reads m_UpdateCheckParams, filled by the start's check or by showUpdateCheckResult. Update mode
// 0 shows nothing, not even a failure.
void TMainForm::ShowUpdateCheckResult(bool quiet) {
    if (!gOptions || gOptions->updateMode == 0) return;
    const MoUpdateCheckParams& result = m_UpdateCheckParams->params;
    if (!result.checked) {
        if (!quiet && gGxGuiShell)
            MoMessageDlg(gGxGuiShell->StringTable(u"VerCheck_Failed"), MoMsgDlgType::Custom, MoMsgDlgBtn::OK, 0,
                         MoMsgDlgBtn::OK);
        return;
    }
    bool feedChanged = false;
    if (!result.feedDate.IsEmpty() && result.feedDate != gOptions->lastRSSBuildDate) {
        feedChanged = true;
        // Stored before the decision to show, so a feed change counts once even when the mode
        // keeps it hidden. An empty feed date is no change.
        gOptions->lastRSSBuildDate = result.feedDate;
    }
    // Mode 1 shows updates and feed changes, mode 2 updates only. With mode 2, no update and a
    // changed feed, show is false.
    const bool show = result.updateAvailable ? (gOptions->updateMode == 1 || gOptions->updateMode == 2)
                                                 : (feedChanged && gOptions->updateMode == 1);
    if (!show) return;
    auto* form = new TUpdateForm(nullptr, false);
    form->SetParent(this);
    MoShowModal(form);
    delete form;
}
