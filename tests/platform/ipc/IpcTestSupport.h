#pragma once
// Test helpers for the local link and its users: a private temporary
// folder, a service that records what it receives, and bounded waiting.

#include "platform/ipc/MoIpcName.h"
#include "platform/ipc/MoIpcServer.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// A folder under /tmp (short, for socket paths), removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Polls the condition every few milliseconds until it holds or the time is
// up; the condition's last value.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// A link of this user in the folder, with the given time limit.
MoIpcLink testLink(const std::string& folder, std::chrono::milliseconds timeLimit = std::chrono::milliseconds(500));

// A service registered under a name that records every frame it receives,
// served on a thread of its own.
class FakeService {
public:
    FakeService(const MoIpcLink& link, const std::string& name);
    ~FakeService();
    bool registered() const { return server_ != nullptr; }

    std::vector<MoIpcFrame> frames() const;
    // Waits until at least count frames have come.
    bool waitForFrames(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;
    // Stops or resumes taking callers and reading; a stopped service lets
    // its callers' data pile up in the system's buffers.
    void setReading(bool reading) { reading_ = reading; }

private:
    std::unique_ptr<MoIpcServer> server_;
    mutable std::mutex mutex_;
    std::vector<MoIpcFrame> frames_;
    std::atomic<bool> running_{true};
    std::atomic<bool> reading_{true};
    std::thread thread_;
};

// Runs body in a child process that then waits to be killed, and dies with
// the test if the test ends first. inParent runs in the test once the child
// is made, before waiting for body. The child's id once body has run (or
// the child ended, or a minute passed), with body's result in result; -1
// when no child. Fork before the test starts a thread: a child forked
// while another thread holds a lock (the allocator's, say) waits for ever.
pid_t forkAndHold(const std::function<bool()>& body, bool& result, const std::function<void()>& inParent = {});

// The moment of a local date and time.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second);

// The texts of the frames of one kind, in order.
std::vector<std::string> payloadsOf(const std::vector<MoIpcFrame>& frames, MoIpcFrameKind kind);
