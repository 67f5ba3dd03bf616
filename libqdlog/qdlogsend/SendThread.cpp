#include "libqdlog/qdlogsend/SendThread.h"

#include "platform/ipc/MoIpcFolder.h"

#include <syslog.h>

namespace qdlogsend {

SendEnvironment systemSendEnvironment() {
    SendEnvironment env;
    env.home = moIpcHomeFolder();
    env.now = [] { return std::chrono::system_clock::now(); };
    env.systemLog = [](const std::string& line) { ::syslog(LOG_USER | LOG_DEBUG, "%s", line.c_str()); };
    return env;
}

SendThread::SendThread(SendSettings settings, SendEnvironment environment)
    : settings_(std::move(settings)), env_(std::move(environment)), sg_sendtimer(std::chrono::steady_clock::now()) {}

SendThread::~SendThread() {
    if (running()) {
        SetThreadStop();
        Join();
    }
}

void SendThread::Start() { sg_thread = std::thread([this] { SendThreadProc(); }); }

void SendThread::SetThreadStop() {
    {
        std::lock_guard lock(wakeMutex_);
        sg_stopflag = true;
    }
    wake_.notify_all();
}

void SendThread::Join() {
    if (sg_thread.joinable()) sg_thread.join();
}

void SendThread::LogPush(std::string line) {
    if (line.empty()) return;
    std::lock_guard lock(sg_mtx);
    queuedBytes_ += line.size();
    sg_queueLog.push_back(std::move(line));
    while (queuedBytes_ > kMaxQueuedBytes) {
        queuedBytes_ -= sg_queueLog.front().size();
        sg_queueLog.pop_front();
    }
}

bool SendThread::LogPop(std::string& line) {
    std::lock_guard lock(sg_mtx);
    if (sg_queueLog.empty()) return false;
    line = std::move(sg_queueLog.front());
    sg_queueLog.pop_front();
    queuedBytes_ -= line.size();
    return true;
}

void SendThread::SetSendingState(bool enabled) {
    sg_sending = enabled ? Sending::Enabled : Sending::Disabled;
    if (enabled) return;
    {
        std::lock_guard lock(sg_mtx);
        sg_queueLog.clear();
        queuedBytes_ = 0;
    }
    {
        std::lock_guard lock(wakeMutex_);
        purgeAsked_ = true;
    }
    wake_.notify_all();
}

std::int64_t SendThread::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sg_sendtimer)
        .count();
}

bool SendThread::pauseOrWake() {
    std::unique_lock lock(wakeMutex_);
    // A stop or a disabled state need not wait out the pause.
    wake_.wait_for(lock, env_.pause, [this] { return sg_stopflag || purgeAsked_; });
    return !sg_stopflag;
}

void SendThread::SendThreadProc() {
    if (!env_.home.empty()) SetDirectory(env_.home + "/Documents/Quendrith/qdlog/" + settings_.g_AppID);
    sg_sendtimer = std::chrono::steady_clock::now();
    for (;;) {
        if (purgeAsked_.exchange(false)) DeleteWaitingLogs();
        if (sg_stopflag) break;
        Output();
        if (!pauseOrWake()) break;
    }
    Output();
    if (purgeAsked_.exchange(false)) DeleteWaitingLogs();
    SendFiles();
}

}  // namespace qdlogsend
