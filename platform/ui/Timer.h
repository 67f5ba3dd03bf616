#pragma once
// Timers of the user-interface thread: OnTimer runs every Interval
// milliseconds from the event loop while Enabled.

#include "platform/ui/Component.h"

#include <memory>

class TTimer : public TFmxObject {
    MO_DECLARE_CLASS(TTimer)
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    TNotifyEvent OnTimer;
    virtual void DoOnTimer();
    void Loaded() override;

private:
    void update();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
};
