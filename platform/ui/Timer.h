#pragma once
// Timers of the user-interface thread: OnTimer runs every Interval
// milliseconds from the event loop while Enabled.
//
// A timer rests while it has nothing to do: its handler calls Rest when it
// finds nothing left, and Wake (a post, a notice, a show; from any thread)
// starts it again, OnWake first. A wake that comes while the handler is
// deciding to rest is not lost: the timer goes on as if woken then. Waking
// a running timer changes nothing: its ticks keep their period.

#include "platform/ui/Component.h"

#include <atomic>
#include <memory>

class TTimer : public TFmxObject {
    MO_DECLARE_CLASS(TTimer)
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    // Any thread may ask; the rest are the user-interface thread's.
    bool Enabled() const { return phase_.load() != Phase::resting; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    // Any thread. The caller keeps the timer alive while it wakes it.
    void Wake();
    // Nothing left to do: off until the next wake, unless one came since
    // this tick began.
    void Rest();
    TNotifyEvent OnTimer;
    // As a wake starts the timer, on the user-interface thread: where the
    // period follows what the timer serves, it is set here.
    TNotifyEvent OnWake;
    virtual void DoOnTimer();
    void Loaded() override;

private:
    // woken: running, and woken since its tick began.
    enum class Phase { resting, running, woken };
    void update();
    void start();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::atomic<Phase> phase_{Phase::running};
    unsigned interval_ = 1000;
};
