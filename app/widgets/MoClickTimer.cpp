#include "app/widgets/MoClickTimer.h"

#include "platform/ui/Timer.h"

float MoClickTimer::LEAVE_DIS_SQ() {
    static const float squared = LEAVE_DIS * LEAVE_DIS;
    return squared;
}

MoClickTimer::MoClickTimer() : clickTimer(std::make_unique<TTimer>(nullptr)), disableTimer(std::make_unique<TTimer>(nullptr)) {
    clickTimer->SetEnabled(false);
    clickTimer->SetInterval(DEFAULT_INTERVAL);
    clickTimer->OnTimer = TNotifyEvent(this, &MoClickTimer::TimerOnTimer);
    disableTimer->SetEnabled(false);
    disableTimer->SetInterval(DEFAULT_DISABLE_INTERVAL);
    disableTimer->OnTimer = TNotifyEvent(this, &MoClickTimer::DisableTimerOnTimer);
}

MoClickTimer::~MoClickTimer() = default;

bool MoClickTimer::IsPending() const { return clickTimer->Enabled(); }

void MoClickTimer::stopClickTimer() {
    clickTimer->SetEnabled(false);
    clickTimer->SetInterval(DEFAULT_INTERVAL);
}

void MoClickTimer::DoMouseDown(TMouseButton, TShiftState shift, float x, float y) {
    if (disabled)
        return;
    stopClickTimer();
    armed = !shift.Contains(ssDouble);
    downX = x;
    downY = y;
}

void MoClickTimer::DoMouseMove(TShiftState, float x, float y) {
    if (!armed && !clickTimer->Enabled())
        return;
    const float dx = x - downX, dy = y - downY;
    if (dx * dx + dy * dy >= LEAVE_DIS_SQ()) {
        stopClickTimer();
        armed = false;
    }
}

void MoClickTimer::DoMouseUp(TMouseButton, TShiftState, float, float) {
    if (!armed)
        return;
    clickTimer->SetInterval(CLICK_INTERVAL);
    clickTimer->SetEnabled(true);
    armed = false;
}

void MoClickTimer::DoMouseLeave() {
    if (armed || clickTimer->Enabled()) {
        stopClickTimer();
        armed = false;
    }
}

void MoClickTimer::DoKeyDown(Word, char16_t, TShiftState) {
    stopClickTimer();
    armed = false;
}

void MoClickTimer::TimerOnTimer(TObject*) {
    stopClickTimer();
    armed = false;
    if (onClick)
        onClick(this);
}

void MoClickTimer::SetDisable() {
    disableTimer->SetInterval(DEFAULT_DISABLE_INTERVAL);
    disableTimer->SetEnabled(true);
    disabled = true;
}

void MoClickTimer::DisableTimerOnTimer(TObject*) {
    disableTimer->SetEnabled(false);
    disableTimer->SetInterval(DEFAULT_DISABLE_INTERVAL);
    disabled = false;
}
