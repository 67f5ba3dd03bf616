/*
 * Keeps recent log lines in memory during an operation and passes messages on to registered
 * listeners. Between beginLogCapture and the matching endLogCapture, captureLogLine files an
 * accepted line both under its level and in a joint set; showCapturedLogSummary turns these into a
 * dialog and must run before the outermost end, which empties them. Listeners work whether or not
 * a capture is open. Both sides share one recursive lock, which writeLog takes while it already
 * holds the log's own.
 */
#include "app/foundation/MoLogCapture.h"

#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoShellUtil.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr int kLevels = 4;

struct CaptureState {
    int depth = 0;
    // Counts accepted lines, dropped ones included, so that the summary can tell when some are
    // missing.
    int total = 0;
    int limit = 100;
    std::uint32_t mask = 0;
    bool paused = false;
    MoCapturedLogLines perLevel[kLevels];
    MoCapturedLogLines all;

    void clearSets() {
        for (auto& set : perLevel) set.clear();
        all.clear();
    }
};

CaptureState gCapture;

// Lines are captured on whichever thread logs; listeners register on any.
std::recursive_mutex& captureMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// Drops the oldest lines first: with a limit of 2, lines A, B, C leave B and C.
void appendBounded(MoCapturedLogLines& set, const UnicodeString& line, int limit) {
    while (!set.empty() && static_cast<int>(set.size()) >= limit) set.pop_front();
    set.push_back(line);
}

class ShowCapturedLogMsgDlgHandler final : public MoMsgDlgHandler {
public:
    bool operator()(MoMsgDlgBtn pressed) override {
        if (pressed == MoMsgDlgBtn::Custom1) {
            MoOpenURL(MoLogGetFullPath(), true);
            return false;
        }
        return true;
    }
};
ShowCapturedLogMsgDlgHandler _ShowCapturedLogMsgDlgHandler;

}  // namespace

void beginLogCapture(std::uint32_t levelMask, int limit) {
    std::lock_guard lock(captureMutex());
    // A nested begin only deepens the count; the outer mask, limit and lines stay.
    if (++gCapture.depth >= 2) return;
    gCapture.mask = levelMask;
    gCapture.total = 0;
    gCapture.limit = limit == 0 ? 100 : limit;
    for (auto& set : gCapture.perLevel) set.clear();
}

void endLogCapture() {
    std::lock_guard lock(captureMutex());
    if (--gCapture.depth > 0) return;
    // An end without a begin would leave -1, and the next begin would then reach only 0 and
    // capture nothing.
    gCapture.depth = 0;
    gCapture.mask = 0;
    gCapture.clearSets();
}

void MoLogPauseCapture(bool paused) {
    std::lock_guard lock(captureMutex());
    // Not counted, and untouched by begin and end: a pause lasts until it is called off.
    gCapture.paused = paused;
}

// The reference is to the live set, which the outermost end empties; copy what must last longer.
const MoCapturedLogLines& capturedLogLines(int level) {
    static const MoCapturedLogLines none;
    if (level == -1) return gCapture.all;
    return level >= 0 && level < kLevels ? gCapture.perLevel[level] : none;
}

int capturedLogTotal() {
    std::lock_guard lock(captureMutex());
    return gCapture.total;
}

void captureLogLine(MoLogLevel level, const UnicodeString& line) {
    std::lock_guard lock(captureMutex());
    int index = static_cast<int>(level);
    if (gCapture.depth < 1 || gCapture.paused) return;
    // The range test comes before the shift. A mask of 12 (bits 2 and 3) takes warnings and
    // errors.
    if (index < 0 || index >= kLevels || !(gCapture.mask & (1u << index))) return;
    // A limit below 1 would keep nothing; keep one line at least.
    int limit = std::max(gCapture.limit, 1);
    appendBounded(gCapture.perLevel[index], line, limit);
    appendBounded(gCapture.all, line, limit);
    ++gCapture.total;
}

int showCapturedLogSummary(bool listAllLevels, const UnicodeString& messageId) {
    MoCapturedLogLines lines;
    MoMsgDlgType type = MoMsgDlgType::Information;
    bool found = false;
    bool errors = false;
    int total = 0;
    int limit = 0;
    {
        // Copied under the lock and shown after it, since an open dialog would otherwise block the
        // threads that log.
        std::lock_guard lock(captureMutex());
        // An error lists the lines of all levels, a warning without errors only the warnings;
        // listAllLevels changes the list but keeps the type.
        if (!gCapture.perLevel[3].empty()) {
            lines = gCapture.all;
            type = MoMsgDlgType::Error;
            found = errors = true;
        } else if (!gCapture.perLevel[2].empty()) {
            lines = gCapture.perLevel[2];
            type = MoMsgDlgType::Warning;
            found = true;
        }
        if (listAllLevels) {
            lines = gCapture.all;
            found = !lines.empty();
        }
        total = gCapture.total;
        limit = gCapture.limit;
    }
    if (!found) return 0;

    UnicodeString id = messageId;
    if (id.IsEmpty())
        id = type == MoMsgDlgType::Information ? u"Message_InfoSomeMessagesReportedDuringOperation"
                                               : u"Message_WarningSomeIssueFoundDuringOperation";
    const UnicodeString none;
    UnicodeString text = formatStringTableText(id, {none});
    if (total > limit)
        text += u"\n" + formatStringTableText(u"Message_InfoSnippedDueToTooManyMessages", {none});
    text += u"\n\n";
    for (const auto& line : lines) text += line + u"\n";

    std::vector<UnicodeString> captions{stringTableText(u"ButtonOpenLogfile"), stringTableText(u"ButtonClose")};
    MoMsgDlgBtn buttons = MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2;
    MoMsgDlgBtn focus = errors ? MoMsgDlgBtn::NoFocus : MoMsgDlgBtn::Custom2;
    MoOpenOwnMessageDialog(type, UnicodeString(), text, buttons, focus, &captions, &_ShowCapturedLogMsgDlgHandler);
    return static_cast<int>(lines.size());
}

MoLogObserver& MoLogObserver::instance() {
    static MoLogObserver observer;
    return observer;
}

void MoLogObserver::CatchLog(MoLogLevel level, const UnicodeString& message) {
    // Held during the calls, so RemoveListener on another thread returns only once no call is
    // running.
    std::lock_guard lock(captureMutex());
    // A copy, so that a listener may register or unregister listeners.
    std::vector<MoLogListener*> listeners = listeners_;
    // Checked against the live list, so a listener removed by an earlier one in this round is not
    // called.
    for (MoLogListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->OnCatchLog(level, message);
}

void MoLogObserver::AddListener(MoLogListener* listener) {
    std::lock_guard lock(captureMutex());
    listeners_.push_back(listener);
}

void MoLogObserver::RemoveListener(MoLogListener* listener) {
    std::lock_guard lock(captureMutex());
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

MoLogListener::MoLogListener() { MoLogObserver::instance().AddListener(this); }

MoLogListener::~MoLogListener() { stopListening(); }

void MoLogListener::stopListening() { MoLogObserver::instance().RemoveListener(this); }
