/*
 * Carries progress changes from any thread to the view on the user-interface thread. Execute keeps
 * a ProgressDialog on its stack and publishes it through gLoadProgressDlg while the job runs. The
 * queueing calls fill the dialog's slots, and Pump takes them out as one batch and passes them to
 * gView. Where both locks are needed, gInstanceLock is taken before the dialog's own lock, and the
 * view is called with neither held.
 */
#include "app/progress/TLoadProgressDlg.h"

#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoTick.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// One slot per kind of change; a queued change replaces an unapplied one
// of its kind.
struct QueuedChanges {
    std::optional<bool> barVisible;
    std::optional<std::pair<float, float>> range;
    std::optional<UnicodeString> message;
    std::optional<UnicodeString> prefix;
    std::optional<float> value;

    bool empty() const { return !barVisible && !range && !message && !prefix && !value; }
};

// The dialog while a job runs. Everything a queueing thread may touch is
// under `lock`, the shadows of what is shown included: workers never read
// the widgets.
struct ProgressDialog {
    std::mutex lock;
    QueuedChanges queued;
    UnicodeString prefix;  // latest prefix, queued or shown
    // The state last taken by Pump; a change still in the queue does not show here.
    bool barVisible = false;
    bool visible = true;
};

MoProgressDialogView* gView = nullptr;
// Points to a local of Execute. It is atomic so that Pump and IsActive can read it without
// gInstanceLock.
std::atomic<ProgressDialog*> gLoadProgressDlg{nullptr};
std::mutex gInstanceLock;  // held while a thread works on the dialog
std::uint32_t (*gTick)() = MoGetTickCount;
// User-interface thread only.
std::uint32_t gLastApplied = 0;
// Set while Pump talks to the view. Processing messages can run code that calls Pump again, and
// that inner call then returns at once.
bool gApplying = false;

// Runs the change on the open dialog under its lock.
template <typename Change>
void withDialog(Change change) {
    // Held for the whole change, so Execute cannot withdraw and destroy the dialog in the middle
    // of it. Neither mutex is recursive: a change must not call another queueing operation.
    std::lock_guard<std::mutex> instance(gInstanceLock);
    ProgressDialog* dialog = gLoadProgressDlg.load();
    if (!dialog) return;
    std::lock_guard<std::mutex> guard(dialog->lock);
    change(*dialog);
}

} // namespace

void MoProgressDialogView::run(const UnicodeString& caption, bool modal, const std::function<void()>& job) {
    show(caption, modal);
    // Created only after show has returned, so hide runs after the job ends or throws, but not
    // when show itself throws.
    struct Hide {
        MoProgressDialogView* view;
        ~Hide() { view->hide(); }
    } hideAfter{this};
    job();
}

MoProgressDialogView* TLoadProgressDlg::SetView(MoProgressDialogView* view) { return std::exchange(gView, view); }

std::uint32_t (*TLoadProgressDlg::SetTickSource(std::uint32_t (*tick)()))() {
    return std::exchange(gTick, tick ? tick : MoGetTickCount);
}

bool TLoadProgressDlg::Execute(TLoadProgressJob job, std::intptr_t argument, bool loading,
                               const UnicodeString& caption, bool modal) {
    if (!MoGetShellHost()) return false;
    ProgressDialog dialog;
    {
        std::lock_guard<std::mutex> guard(gInstanceLock);
        gLoadProgressDlg = &dialog;
    }
    // Declared after dialog and therefore destroyed before it: the pointer is null before the
    // object it names goes away, even when the job throws.
    struct Clear {
        ~Clear() {
            std::lock_guard<std::mutex> guard(gInstanceLock);
            gLoadProgressDlg = nullptr;
        }
    } clear;
    const UnicodeString shownCaption =
        !caption.IsEmpty() ? caption
                           : stringTableText(loading ? u"ProgressDialogCaptionLoading" : u"ProgressDialogCaptionSaving");
    // Captures the locals by reference, so a view has to run it before its own run returns and
    // must not keep it.
    const std::function<void()> run = [&] { job(argument); };
    if (gView) gView->run(shownCaption, modal, run);
    else run();
    return true;
}

bool TLoadProgressDlg::IsActive() { return gLoadProgressDlg.load() != nullptr; }

void TLoadProgressDlg::Pump() {
    ProgressDialog* dialog = gLoadProgressDlg.load();
    if (!dialog || gApplying) return;
    const std::uint32_t now = gTick();
    // The unsigned difference stays right when the clock wraps. From 4294967200 to 100 it is 196,
    // still too early; at 104 it is 200 and the batch goes out.
    if (static_cast<std::uint32_t>(now - gLastApplied) < 200) return;
    QueuedChanges changes;
    {
        std::lock_guard<std::mutex> guard(dialog->lock);
        // Leaves gLastApplied alone, so the first change after a quiet spell does not wait another
        // 200 ms.
        if (dialog->queued.empty()) return;
        // Takes the whole batch and leaves empty slots, so other threads can go on queueing while
        // the view draws without the lock.
        std::swap(changes, dialog->queued);
        if (changes.barVisible) dialog->barVisible = *changes.barVisible;
    }
    gLastApplied = now;
    gApplying = true;
    struct Done {
        ~Done() { gApplying = false; }
    } done;
    // Without a view the batch is dropped, but the bar's shadow state has already been updated.
    if (!gView) return;
    if (changes.barVisible) gView->setProgressBarVisible(*changes.barVisible);
    // The range goes before the value, so a value queued together with a new range is set within
    // that range.
    if (changes.range) gView->setProgressRange(changes.range->first, changes.range->second);
    if (changes.message) gView->setMessage(*changes.message);
    if (changes.prefix) gView->setMessagePrefix(*changes.prefix);
    if (changes.value) gView->setProgressValue(*changes.value);
    gView->applied();
    gView->processMessages();
}

void TLoadProgressDlg::SetMessagePrefix(const UnicodeString& text) {
    withDialog([&](ProgressDialog& dialog) {
        dialog.queued.prefix = text;
        dialog.prefix = text;
    });
}

void TLoadProgressDlg::SetMessage(const UnicodeString& text) {
    constexpr int kShownCharacters = 30;
    // Positions count from 1: a text of 50 characters is cut from position 21, which leaves 21 to
    // 50.
    const UnicodeString tail = text.Length() > kShownCharacters
                                   ? text.SubString(text.Length() - kShownCharacters + 1, kShownCharacters)
                                   : text;
    withDialog([&](ProgressDialog& dialog) { dialog.queued.message = tail; });
}

bool TLoadProgressDlg::ShowProgressBar(bool show) {
    bool visible = false;
    withDialog([&](ProgressDialog& dialog) {
        // Reads the applied state, not the queued one. With a hidden bar, two calls with true
        // before the next Pump both return false.
        visible = dialog.barVisible;
        dialog.queued.barVisible = show;
    });
    return visible;
}

void TLoadProgressDlg::SetProgressRange(float minimum, float maximum) {
    withDialog([&](ProgressDialog& dialog) { dialog.queued.range = std::make_pair(minimum, maximum); });
}

void TLoadProgressDlg::SetProgressValue(float value) {
    withDialog([&](ProgressDialog& dialog) { dialog.queued.value = value; });
}

UnicodeString TLoadProgressDlg::MessagePrefix() {
    UnicodeString prefix;
    withDialog([&](ProgressDialog& dialog) { prefix = dialog.prefix; });
    return prefix;
}

bool TLoadProgressDlg::SetVisibility(bool visible) {
    bool shown = false, exists = false;
    withDialog([&](ProgressDialog& dialog) {
        exists = true;
        shown = std::exchange(dialog.visible, visible);
    });
    // Called after withDialog has released its locks, so the view may use the queueing operations
    // itself.
    if (exists && gView) gView->setVisible(visible);
    return shown;
}

void TLoadProgressDlg::SetCaption(const UnicodeString& caption) {
    if (gLoadProgressDlg.load() && gView) gView->setCaption(caption);
}

MoProgressDlgDetachSection::MoProgressDlgDetachSection() {
    std::lock_guard<std::mutex> guard(gInstanceLock);
    // Waits for gInstanceLock, so no thread is still changing the dialog once it is detached.
    detached_ = gLoadProgressDlg.exchange(nullptr);
}

MoProgressDlgDetachSection::~MoProgressDlgDetachSection() {
    std::lock_guard<std::mutex> guard(gInstanceLock);
    // Puts the saved pointer back unchecked, so the section must end before the Execute that owns
    // the dialog returns.
    gLoadProgressDlg.store(static_cast<ProgressDialog*>(detached_));
}

MoProgressDlgShowSection::MoProgressDlgShowSection(bool visible) : previous_(TLoadProgressDlg::SetVisibility(visible)) {}

MoProgressDlgShowSection::~MoProgressDlgShowSection() { TLoadProgressDlg::SetVisibility(previous_); }

MoProgressBarShowSection::MoProgressBarShowSection(bool visible)
    : previous_(TLoadProgressDlg::ShowProgressBar(visible)) {}

MoProgressBarShowSection::~MoProgressBarShowSection() {
    TLoadProgressDlg::ShowProgressBar(previous_);
    // The restored state is only queued by the line above. Pump shows it now if 200 ms have passed
    // since the last batch, otherwise a later Pump does. This ties the section to the
    // user-interface thread.
    TLoadProgressDlg::Pump();
}
