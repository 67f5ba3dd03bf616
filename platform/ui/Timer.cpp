#include "platform/ui/Timer.h"

#include "platform/ui/Forms.h"
#include "platform/ui/UiThread.h"

#include <QTimer>

MO_DEFINE_CLASS(TTimer, TFmxObject)

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TFmxObject(owner), impl_(std::make_unique<Impl>()) {
    Application->Initialize();
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        // A wake from here on is one this tick has not seen.
        Phase woken = Phase::woken;
        phase_.compare_exchange_strong(woken, Phase::running);
        Application->Guard(this, [this] { DoOnTimer(); });
    });
    update();
}

TTimer::~TTimer() { impl_->timer.stop(); }

void TTimer::SetEnabled(bool enabled) {
    if (!enabled) {
        phase_ = Phase::resting;
    } else {
        // Switching on a running timer keeps the wake it has seen.
        Phase resting = Phase::resting;
        phase_.compare_exchange_strong(resting, Phase::running);
    }
    update();
}

void TTimer::SetInterval(unsigned ms) {
    interval_ = ms;
    update();
}

void TTimer::Wake() {
    Phase seen = phase_.load();
    do {
        if (seen == Phase::woken)
            return;
    } while (!phase_.compare_exchange_weak(seen, seen == Phase::resting ? Phase::running : Phase::woken));
    if (seen != Phase::resting)
        return;
    if (MoIsUiThread()) {
        start();
        return;
    }
    // A timer starts on its own thread only; the call is dropped with it.
    QMetaObject::invokeMethod(
        &impl_->timer,
        [this] {
            if (Enabled() && !impl_->timer.isActive())
                start();
        },
        Qt::QueuedConnection);
}

void TTimer::Rest() {
    Phase running = Phase::running;
    if (phase_.compare_exchange_strong(running, Phase::resting)) {
        impl_->timer.stop();
        return;
    }
    // Woken while its handler found nothing: a wake of the resting timer.
    Phase woken = Phase::woken;
    if (phase_.compare_exchange_strong(woken, Phase::running))
        start();
}

void TTimer::start() {
    if (OnWake)
        Application->Guard(this, [this] { OnWake(this); });
    update();
}

void TTimer::Loaded() {
    TFmxObject::Loaded();
    update();
}

void TTimer::update() {
    // Set properties from a resource take effect once it is loaded.
    if (Enabled() && interval_ > 0 && !IsLoading())
        impl_->timer.start(int(interval_));
    else
        impl_->timer.stop();
}

void TTimer::DoOnTimer() {
    if (OnTimer)
        OnTimer(this);
}
