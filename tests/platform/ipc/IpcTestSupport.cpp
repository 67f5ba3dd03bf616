/*
 * Helpers that let the link tests run against real sockets, files and processes. A test makes a
 * temporary folder, wraps it in a link for the current user, and starts a service whose thread
 * appends each received frame to a vector. The test thread reads that vector through copies taken
 * under the same mutex, polling until enough frames are there. Where a test needs a second
 * process, a forked child reports one byte through a pipe and then stays alive until it is killed.
 */
#include "tests/platform/ipc/IpcTestSupport.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "motest-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // One last look after the limit: the condition may have come true between the check above
        // and reading the clock.
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

MoIpcLink testLink(const std::string& folder, std::chrono::milliseconds timeLimit) {
    MoIpcLink link;
    link.folder = folder;
    link.peerUid = ::getuid();
    link.timeLimit = timeLimit;
    return link;
}

FakeService::FakeService(const MoIpcLink& link, const std::string& name) : server_(MoIpcServer::open(link, name)) {
    if (!server_) return;
    // Started last, when the members the thread uses exist. Without a server no thread starts,
    // which is why the destructor asks joinable().
    thread_ = std::thread([this] {
        while (running_) {
            if (!reading_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            server_->serve(10, [this](const MoIpcFrame& frame) {
                std::lock_guard lock(mutex_);
                frames_.push_back(frame);
            });
        }
    });
}

FakeService::~FakeService() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

std::vector<MoIpcFrame> FakeService::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

bool FakeService::waitForFrames(std::size_t count, std::chrono::milliseconds limit) const {
    return waitUntil([&] { return frames().size() >= count; }, limit);
}

pid_t forkAndHold(const std::function<bool()>& body, bool& result, const std::function<void()>& inParent) {
    result = false;
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
    const pid_t parent = ::getpid();
    pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come. A changed
        // parent id shows that case.
        if (::getppid() != parent) ::_exit(1);
        ::close(ready[0]);
        char c = body() ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        // Whatever body acquired stays held by this process until it is killed.
        for (;;) ::pause();
    }
    // Only the child writes: a child that ends without a word reads as the
    // end of the pipe.
    ::close(ready[1]);
    if (child > 0) {
        if (inParent) inParent();
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        // False on a timeout (poll gives 0), on a child that ended early (read gives 0) and on a
        // body that returned false ('0').
        result = ::poll(&wait, 1, 60000) == 1 && ::read(ready[0], &c, 1) == 1 && c == '1';
    }
    ::close(ready[0]);
    return child;
}

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::vector<std::string> payloadsOf(const std::vector<MoIpcFrame>& frames, MoIpcFrameKind kind) {
    std::vector<std::string> payloads;
    for (const MoIpcFrame& frame : frames)
        if (frame.kind == std::uint8_t(kind)) payloads.push_back(frame.payload);
    return payloads;
}
