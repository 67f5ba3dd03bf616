/*
 * Runs a job on the calling thread between showing and hiding a view, and carries message prefixes
 * to that view. SetMessagePrefix only queues text under the locks; Pump, called while the job
 * works, hands the latest text to the view at most once per 200 ms. The state of a run lives on
 * Execute's stack and is reached through a global pointer that is set only during the run.
 */
#include "app/dialogs/TLoadProgressDlg.h"

#include "app/foundation/MoStringTable.h"
#include "app/shell/GxGuiShell.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace {

struct ProgressDialog {
    std::mutex lock;
    std::optional<UnicodeString> queuedPrefix;   // a queued command
    UnicodeString prefix;                        // latest prefix, queued or shown
    bool applying = false;
    std::chrono::steady_clock::time_point lastApplied{};
};

MoProgressDialogView* gView = nullptr;
ProgressDialog* gLoadProgressDlg = nullptr;
std::mutex gInstanceLock;

} // namespace

MoProgressDialogView* TLoadProgressDlg::SetView(MoProgressDialogView* view) {
    MoProgressDialogView* previous = gView;
    gView = view;
    return previous;
}

bool TLoadProgressDlg::Execute(TLoadProgressJob job, std::intptr_t argument, bool loading,
                               const UnicodeString& caption, bool modal) {
    // Without the shell the job is not run at all, and false tells the caller so.
    if (!gGxGuiShell) return false;
    ProgressDialog dialog;
    {
        std::lock_guard<std::mutex> guard(gInstanceLock);
        gLoadProgressDlg = &dialog;
    }
    const UnicodeString shownCaption =
        !caption.IsEmpty() ? caption
                           : stringTableText(loading ? u"ProgressDialogCaptionLoading" : u"ProgressDialogCaptionSaving");
    if (gView) gView->show(shownCaption, modal);
    // A destructor does the closing so that it also happens when the job throws. Declared after
    // dialog, it is destroyed first, so the global pointer is cleared before the state it points
    // to ends.
    struct Close {
        ~Close() {
            if (gView) gView->hide();
            std::lock_guard<std::mutex> guard(gInstanceLock);
            gLoadProgressDlg = nullptr;
        }
    } close;
    job(argument);
    return true;
}

bool TLoadProgressDlg::IsActive() { return gLoadProgressDlg != nullptr; }

void TLoadProgressDlg::Pump() {
    ProgressDialog* dialog = gLoadProgressDlg;
    // processMessages below can run handlers that call Pump again; the applying flag makes such a
    // call return at once.
    if (!dialog || dialog->applying) return;
    const auto now = std::chrono::steady_clock::now();
    std::optional<UnicodeString> prefix;
    {
        std::lock_guard<std::mutex> guard(dialog->lock);
        // Text that comes too early stays queued, and newer text replaces it. Of prefixes set 50
        // and 100 ms after the last update, only the second is shown.
        if (!dialog->queuedPrefix || now - dialog->lastApplied < std::chrono::milliseconds(200)) return;
        dialog->lastApplied = now;
        prefix.swap(dialog->queuedPrefix);
    }
    // The view is called with the lock released, since a handler run by processMessages may set a
    // prefix and the mutex is not recursive.
    dialog->applying = true;
    if (gView) {
        gView->setMessagePrefix(*prefix);
        gView->processMessages();
    }
    dialog->applying = false;
}

void TLoadProgressDlg::SetMessagePrefix(const UnicodeString& text) {
    // Held throughout, as Execute must take this lock to clear the pointer and so cannot end the
    // state meanwhile. Take it before the dialog's own lock, as MessagePrefix does too.
    std::lock_guard<std::mutex> instance(gInstanceLock);
    if (!gLoadProgressDlg) return;
    std::lock_guard<std::mutex> guard(gLoadProgressDlg->lock);
    gLoadProgressDlg->queuedPrefix = text;
    gLoadProgressDlg->prefix = text;
}

UnicodeString TLoadProgressDlg::MessagePrefix() {
    std::lock_guard<std::mutex> instance(gInstanceLock);
    if (!gLoadProgressDlg) return UnicodeString();
    std::lock_guard<std::mutex> guard(gLoadProgressDlg->lock);
    return gLoadProgressDlg->prefix;
}
