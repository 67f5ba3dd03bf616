/*
 * Wraps a std::thread around the virtual Execute and offers a few clock and processor helpers.
 */
#include "platform/rtl/Thread.h"

#include "platform/rtl/Exceptions.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

TThread::~TThread() {
    Terminate();
    if (thread_.joinable()) thread_.join();
}

void TThread::Start() {
    // Finished threads count as started too, so an object runs once at most.
    if (Started()) throw EThread(u"Cannot call Start on a running or terminated thread");
    thread_ = std::thread([this] {
        try {
            Execute();
        } catch (...) {
            fatal_ = std::current_exception();
        }
        // Set after fatal_, so whoever sees Finished() as true can read the exception.
        finished_ = true;
    });
}

int TThread::WaitFor() {
    // A thread can't join itself; called from inside Execute, this returns the present
    // ReturnValue.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    return ReturnValue;
}

std::uint32_t TThread::GetTickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void TThread::Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int TThread::UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    // The affinity mask comes first, with the hardware count as fallback.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}
