#pragma once
// Notices from the log: information, warning and error lines written on any
// thread become notices that the notifier bar of the main window shows on
// the user-interface thread. The queue between them is locked and drops
// nothing.

#include "app/foundation/MoLogCapture.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TShape;

namespace MoNotice {
enum Level : std::int32_t { Information = 0, Warning = 1, Error = 2 };

struct LevelDesign {
    TAlphaColor stroke;
    TAlphaColor fill;
};
// The level mark's colours: invisible for information (and unknown
// levels), yellow for warnings, coral for errors, outlined in black.
LevelDesign DesignOf(std::int32_t level);
void SetLevelDesign(TShape* mark, std::int32_t level);
}  // namespace MoNotice

class MoNotifier {
public:
    struct PushNoticeParam {
        UnicodeString message;
        MoNotice::Level level = MoNotice::Information;
        UnicodeString link;
    };

    // Feeds the notifier with the log's lines.
    class LogListener : public MoLogListener {
    public:
        explicit LogListener(MoNotifier* notifier) : notifier_(notifier) {}
        ~LogListener() override { notifier_ = nullptr; }
        void OnCatchLog(MoLogLevel level, const UnicodeString& message) override;

    private:
        MoNotifier* notifier_;
    };

    MoNotifier();
    ~MoNotifier();

    // Any thread.
    void PushNotice(const UnicodeString& message, MoNotice::Level level, const UnicodeString& link);
    void SetLogCaptureEnable(bool on);
    bool IsLogCaptureEnabled() const { return static_cast<bool>(listener_); }
    // The queued notices in order, emptying the queue (the timer tick).
    std::vector<PushNoticeParam> TakeQueued();

private:
    std::mutex mutex_;
    std::vector<PushNoticeParam> queue_;
    std::unique_ptr<LogListener> listener_;
};
