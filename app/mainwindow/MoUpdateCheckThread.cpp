#include "app/mainwindow/MoUpdateCheckThread.h"

#include "platform/ui/UiThread.h"

#include <chrono>
#include <ctime>
#include <thread>

std::atomic<MoUpdateCheckThread*> gUpdateCheckThread{nullptr};
bool gUpdateCheckFinished = false;
bool gDayChanged = false;

MoUpdateCheckThread::MoUpdateCheckThread(bool createSuspended, std::shared_ptr<MoUpdateCheckState> state)
    : state_(std::move(state)) {
    gUpdateCheckThread = this;
    if (!createSuspended) Start();
}

void MoUpdateCheckThread::Start() {
    if (started_) return;
    started_ = true;
    // Detached: shut-down never waits for a check that blocks on the network.
    std::thread([this] { Execute(); }).detach();
}

void MoUpdateCheckThread::Execute() {
    std::shared_ptr<MoUpdateCheckState> state = state_;
    checkForUpdate(state->params);
    state->done = true;
    MoUpdateCheckThread* self = this;
    gUpdateCheckThread.compare_exchange_strong(self, nullptr);
    // The end handler's call owns the object: freed after the handler, or
    // with the call when the event loop is gone.
    std::shared_ptr<MoUpdateCheckThread> owner(this, [](MoUpdateCheckThread* thread) { delete thread; });
    MoQueueOnUiThread([owner] {
        if (owner->OnTerminate) owner->OnTerminate(nullptr);
    });
}

std::int32_t MoTodayDayNumber() {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const sys_days today = year{local.tm_year + 1900} / month(unsigned(local.tm_mon + 1)) / day(unsigned(local.tm_mday));
    const sys_days epoch = year{1899} / December / day{30};
    return std::int32_t((today - epoch).count());
}
