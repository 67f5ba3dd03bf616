// The deferred-call queue and the main form's one-shot timers.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoProjectOpen.h"
#include "app/editing/MoVersionCompatibility.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiThread.h"

#include <algorithm>

namespace {
// A callback that re-entered the event loop (a modal dialog) is not run again.
bool gDispatchBusy = false;
} // namespace

void TMainForm::PostTimerProc(void* context, std::function<bool(void*)> proc, std::int32_t interval, bool runOnce) {
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        m_TimerProcQueue.push_back(TimerProcItem{context, std::move(proc), interval, runOnce});
    }
    if (MoIsUiThread()) {
        armDialogTimer();
        return;
    }
    std::weak_ptr<bool> alive = m_Alive;
    MoQueueOnUiThread([this, alive] {
        if (alive.lock()) armDialogTimer();
    });
}

void TMainForm::armDialogTimer() {
    std::int32_t interval;
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        if (m_TimerProcQueue.empty()) return;
        interval = m_TimerProcQueue.front().interval;
    }
    DialogTimer->SetEnabled(true);
    DialogTimer->SetInterval(unsigned(std::max<std::int32_t>(interval, 1)));
}

std::size_t TMainForm::TimerProcCount() const {
    std::lock_guard<std::mutex> lock(m_TimerProcLock);
    return m_TimerProcQueue.size();
}

void TMainForm::DialogTimerTimer(TObject*) {
    if (gDispatchBusy) return;
    TimerProcItem item;
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        if (m_TimerProcQueue.empty()) return;
        item = m_TimerProcQueue.front();
    }
    gDispatchBusy = true;
    struct BusyEnd {
        ~BusyEnd() { gDispatchBusy = false; }
    } busyEnd;
    if (item.proc && !item.proc(item.context) && !item.runOnce) return;
    std::int32_t next = 0;
    {
        std::lock_guard<std::mutex> lock(m_TimerProcLock);
        m_TimerProcQueue.pop_front();
        if (m_TimerProcQueue.empty()) return;
        next = m_TimerProcQueue.front().interval;
    }
    DialogTimer->SetInterval(unsigned(std::max<std::int32_t>(next, 1)));
}

void TMainForm::DelegateFileOpen(const UnicodeString& path) {
    FileOpenDelegateTimer->SetTagString(path);
    FileOpenDelegateTimer->SetEnabled(true);
}

void TMainForm::FileOpenDelegateTimerTimer(TObject*) {
    FileOpenDelegateTimer->SetEnabled(false);
    const UnicodeString path = FileOpenDelegateTimer->TagString();
    if (!path.IsEmpty() && querySaveModifiedProject(MoMessageId::QuerySaveAllFiles)) openProject(path);
}

void TMainForm::OnDropFilesTimerTimer(TObject*) { OnDropFilesTimer->SetEnabled(false); }

void TMainForm::RecentFileProcessTimerTimer(TObject*) { RecentFileProcessTimer->SetEnabled(false); }

void TMainForm::OpenGLUpdateTimerTimer(TObject*) { OpenGLUpdateTimer->SetEnabled(false); }

bool TMainForm::QuerySaveBeforeQuit() {
    return querySaveModifiedProject(m_SaveQueryHadCancel ? MoMessageId::QuerySaveAllFiles
                                                         : MoMessageId::QuerySaveAllFilesNoCancel);
}

void TMainForm::OnUpdateCheckThreadTerminate(TObject*) {
    // The thread object goes right after this handler.
    m_UpdateCheckThread = nullptr;
    gUpdateCheckFinished = true;
    if (m_UpdateCheckParams->params.succeeded && gOptions) gOptions->lastUpdateCheckDate = MoTodayDayNumber();
}

void TMainForm::ShowUpdateCheckResult(bool) {}
