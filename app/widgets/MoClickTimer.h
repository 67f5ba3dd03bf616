#pragma once
// Tells a slow second click on a list row from a double click or a drag:
// a press and release without moving reports a click 250 ms later, unless
// a move, a key, leaving the control or a new press cancels it. Lists use it
// to start renaming the row that was already selected.

#include "platform/ui/Events.h"

#include <functional>
#include <memory>

class TTimer;

class MoClickTimer {
public:
    static constexpr float LEAVE_DIS = 4.0f;
    static float LEAVE_DIS_SQ();
    static constexpr unsigned DEFAULT_INTERVAL = 1000;
    static constexpr unsigned CLICK_INTERVAL = 250;
    static constexpr unsigned DEFAULT_DISABLE_INTERVAL = 50;

    MoClickTimer();
    ~MoClickTimer();
    MoClickTimer(const MoClickTimer&) = delete;
    MoClickTimer& operator=(const MoClickTimer&) = delete;

    void SetOnClick(std::function<void(MoClickTimer*)> handler) { onClick = std::move(handler); }
    void SetTarget(void* value) { target = value; }
    void* GetTarget() const { return target; }

    void DoMouseDown(TMouseButton button, TShiftState shift, float x, float y);
    void DoMouseMove(TShiftState shift, float x, float y);
    void DoMouseUp(TMouseButton button, TShiftState shift, float x, float y);
    void DoMouseLeave();
    void DoKeyDown(Word key, char16_t keyChar, TShiftState shift);
    // Ignores presses for DEFAULT_DISABLE_INTERVAL.
    void SetDisable();

    void TimerOnTimer(TObject* sender);
    void DisableTimerOnTimer(TObject* sender);

    bool IsArmed() const { return armed; }
    bool IsPending() const;
    bool IsDisabled() const { return disabled; }

private:
    void stopClickTimer();

    bool armed = false;
    float downX = 0;
    float downY = 0;
    bool disabled = false;
    void* target = nullptr;
    std::unique_ptr<TTimer> clickTimer;
    std::function<void(MoClickTimer*)> onClick;
    std::unique_ptr<TTimer> disableTimer;
};
