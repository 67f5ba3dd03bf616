#include "app/foundation/TLoadProgressDlg.h"

#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoShellHost.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace {

struct ProgressDialog;
MoProgressDialogView* gView = nullptr;
ProgressDialog* gLoadProgressDlg = nullptr;
std::mutex gInstanceLock;

// One slot per kind of change; a queued change replaces an unapplied one
// of its kind.
struct QueuedChanges {
    std::optional<bool> visible;
    std::optional<bool> barVisible;
    std::optional<std::pair<float, float>> range;
    std::optional<UnicodeString> message;
    std::optional<UnicodeString> prefix;
    std::optional<float> value;

    bool empty() const { return !visible && !barVisible && !range && !message && !prefix && !value; }
};

struct ProgressDialog {
    std::mutex lock;
    QueuedChanges queued;
    UnicodeString prefix;   // latest prefix, queued or shown
    bool visible = true;
    bool barVisible = false;
    bool applying = false;
    std::chrono::steady_clock::time_point lastApplied{};
};

// Runs the change on the open dialog under its lock.
template <typename Change>
void queue(Change change) {
    std::lock_guard<std::mutex> instance(gInstanceLock);
    if (!gLoadProgressDlg) return;
    std::lock_guard<std::mutex> guard(gLoadProgressDlg->lock);
    change(*gLoadProgressDlg);
}

} // namespace

MoProgressDialogView* TLoadProgressDlg::SetView(MoProgressDialogView* view) {
    MoProgressDialogView* previous = gView;
    gView = view;
    return previous;
}

bool TLoadProgressDlg::Execute(TLoadProgressJob job, std::intptr_t argument, bool loading,
                               const UnicodeString& caption, bool modal) {
    if (!MoGetShellHost()) return false;
    ProgressDialog dialog;
    {
        std::lock_guard<std::mutex> guard(gInstanceLock);
        gLoadProgressDlg = &dialog;
    }
    const UnicodeString shownCaption =
        !caption.IsEmpty() ? caption
                           : stringTableText(loading ? u"ProgressDialogCaptionLoading" : u"ProgressDialogCaptionSaving");
    if (gView) {
        gView->show(shownCaption, modal);
        gView->setProgressBarVisible(false);
    }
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
    if (!dialog || dialog->applying) return;
    const auto now = std::chrono::steady_clock::now();
    QueuedChanges changes;
    {
        std::lock_guard<std::mutex> guard(dialog->lock);
        if (dialog->queued.empty() || now - dialog->lastApplied < std::chrono::milliseconds(200)) return;
        dialog->lastApplied = now;
        std::swap(changes, dialog->queued);
    }
    dialog->applying = true;
    if (gView) {
        if (changes.visible) gView->setVisible(*changes.visible);
        if (changes.barVisible) gView->setProgressBarVisible(*changes.barVisible);
        if (changes.range) gView->setProgressRange(changes.range->first, changes.range->second);
        if (changes.message) gView->setMessage(*changes.message);
        if (changes.prefix) gView->setMessagePrefix(*changes.prefix);
        if (changes.value) gView->setProgressValue(*changes.value);
        gView->processMessages();
    }
    if (changes.visible) dialog->visible = *changes.visible;
    if (changes.barVisible) dialog->barVisible = *changes.barVisible;
    dialog->applying = false;
}

void TLoadProgressDlg::SetMessagePrefix(const UnicodeString& text) {
    queue([&](ProgressDialog& dialog) {
        dialog.queued.prefix = text;
        dialog.prefix = text;
    });
}

void TLoadProgressDlg::SetMessage(const UnicodeString& text) {
    constexpr int kShownCharacters = 30;
    const UnicodeString tail = text.Length() > kShownCharacters
                                   ? text.SubString(text.Length() - kShownCharacters + 1, kShownCharacters)
                                   : text;
    queue([&](ProgressDialog& dialog) { dialog.queued.message = tail; });
}

bool TLoadProgressDlg::SetVisibility(bool visible) {
    bool shown = false;
    queue([&](ProgressDialog& dialog) {
        shown = dialog.visible;
        dialog.queued.visible = visible;
    });
    return shown;
}

bool TLoadProgressDlg::ShowProgressBar(bool show) {
    bool visible = false;
    queue([&](ProgressDialog& dialog) {
        visible = dialog.barVisible;
        dialog.queued.barVisible = show;
    });
    return visible;
}

void TLoadProgressDlg::SetProgressRange(float minimum, float maximum) {
    queue([&](ProgressDialog& dialog) { dialog.queued.range = std::make_pair(minimum, maximum); });
}

void TLoadProgressDlg::SetProgressValue(float value) {
    queue([&](ProgressDialog& dialog) { dialog.queued.value = value; });
}

UnicodeString TLoadProgressDlg::MessagePrefix() {
    std::lock_guard<std::mutex> instance(gInstanceLock);
    if (!gLoadProgressDlg) return UnicodeString();
    std::lock_guard<std::mutex> guard(gLoadProgressDlg->lock);
    return gLoadProgressDlg->prefix;
}
