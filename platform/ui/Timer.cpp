#include "platform/ui/Timer.h"

#include "platform/ui/Forms.h"

#include <QTimer>

MO_DEFINE_CLASS(TTimer, TFmxObject)

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TFmxObject(owner), impl_(std::make_unique<Impl>()) {
    if (Application)
        Application->Initialize();
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        if (Application)
            Application->Guard(this, [this] { DoOnTimer(); });
        else
            DoOnTimer();
    });
    update();
}

TTimer::~TTimer() { impl_->timer.stop(); }

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void TTimer::SetInterval(unsigned ms) {
    interval_ = ms;
    update();
}

void TTimer::Loaded() {
    TFmxObject::Loaded();
    update();
}

void TTimer::update() {
    // Set properties from a resource take effect once it is loaded.
    if (enabled_ && interval_ > 0 && !IsLoading())
        impl_->timer.start(int(interval_));
    else
        impl_->timer.stop();
}

void TTimer::DoOnTimer() {
    if (OnTimer)
        OnTimer(this);
}
