#pragma once
// The update check of a start: a worker that fills a result record shared
// with the main window, then hands its end to the user-interface thread.
// The worker never touches the main window: the record outlives whichever of
// the two ends last, and the thread object is freed on the user-interface
// thread right after its end handler ran. A check still running at shut-down
// is left to finish on its own.

#include "app/update/MoUpdateCheck.h"
#include "platform/ui/Events.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The record and whether the worker has filled it.
struct MoUpdateCheckState {
    MoUpdateCheckParams params;
    std::atomic<bool> done{false};
};

class MoUpdateCheckThread {
public:
    // Suspended until Start; sets gUpdateCheckThread.
    MoUpdateCheckThread(bool createSuspended, std::shared_ptr<MoUpdateCheckState> state);
    MoUpdateCheckThread(const MoUpdateCheckThread&) = delete;
    MoUpdateCheckThread& operator=(const MoUpdateCheckThread&) = delete;

    void Start();
    // Runs on the user-interface thread after the check; the object is
    // freed right after it. Clear it when its target goes first.
    TNotifyEvent OnTerminate;

private:
    ~MoUpdateCheckThread() = default;
    void Execute();

    std::shared_ptr<MoUpdateCheckState> state_;
    bool started_ = false;
};

// The running check; null when none runs (cleared by the worker at its end).
extern std::atomic<MoUpdateCheckThread*> gUpdateCheckThread;
// Set when the end of the check has been handled on the user-interface thread.
extern bool gUpdateCheckFinished;
// This start is the first of a new day.
extern bool gDayChanged;
// Today as a whole day number (days since 30 December 1899).
std::int32_t MoTodayDayNumber();
