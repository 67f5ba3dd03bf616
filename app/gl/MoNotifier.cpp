/*
 * Collects log lines as notices in a locked queue, which the user-interface side empties in one go
 * through TakeQueued. The listener feeds the queue while capture is on; the colour helpers style a
 * notice's mark by its level.
 */
#include "app/gl/MoNotifier.h"

#include "platform/ui/Shapes.h"

namespace MoNotice {

LevelDesign DesignOf(std::int32_t level) {
    switch (level) {
    case Warning: return {TAlphaColorRec::Make(0, 0, 0, 255), TAlphaColorRec::Make(255, 255, 0, 255)};
    case Error: return {TAlphaColorRec::Make(0, 0, 0, 255), TAlphaColorRec::Make(255, 127, 80, 255)};
    default: return {TAlphaColorRec::Make(0, 0, 0, 0), TAlphaColorRec::Make(0, 0, 0, 0)};
    }
}

void SetLevelDesign(TShape* mark, std::int32_t level) {
    if (!mark)
        return;
    const LevelDesign design = DesignOf(level);
    mark->Stroke()->SetColor(design.stroke);
    mark->Fill()->SetColor(design.fill);
}

}  // namespace MoNotice

MoNotifier::MoNotifier() = default;

MoNotifier::~MoNotifier() {
    // The listener goes before the queue it pushes into.
    listener_.reset();
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void MoNotifier::PushNotice(const UnicodeString& message, MoNotice::Level level, const UnicodeString& link) {
    std::lock_guard lock(mutex_);
    queue_.push_back({message, level, link});
}

std::vector<MoNotifier::PushNoticeParam> MoNotifier::TakeQueued() {
    std::lock_guard lock(mutex_);
    std::vector<PushNoticeParam> taken;
    // The swap keeps the lock short: the caller works through the notices without holding up
    // threads that log.
    taken.swap(queue_);
    return taken;
}

// Repeating the current setting changes nothing, so an existing listener is kept.
void MoNotifier::SetLogCaptureEnable(bool on) {
    if (on && !listener_)
        listener_ = std::make_unique<LogListener>(this);
    else if (!on)
        listener_.reset();
}

void MoNotifier::LogListener::OnCatchLog(MoLogLevel level, const UnicodeString& message) {
    if (!notifier_ || level == MoLogLevel::debug)
        return;
    // Debug lines have already left, so whatever is neither info nor warning counts as an error.
    const MoNotice::Level mapped = level == MoLogLevel::info      ? MoNotice::Information
                                   : level == MoLogLevel::warning ? MoNotice::Warning
                                                                  : MoNotice::Error;
    // The queue is locked: a line written while the timer drains it waits
    // for the lock instead of being dropped.
    notifier_->PushNotice(message, mapped, UnicodeString());
}
