#pragma once
// Paths a reader may be handed that name no regular file: a pipe nobody
// writes to, a folder, a device and a socket (the last two through links,
// which readers follow); beside them a link to a regular file, read as the
// file, and a path with nothing there. And a way to run a reader on them
// without the suite waiting for ever on a reader that waits on the pipe.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Runs the read on a thread of its own; true when it came back within the
// deadline. A read still waiting then is set free (each pipe gets writers
// that close at once, so it reads as an empty file) and the test goes on,
// failing rather than hanging.
inline bool MoReturnsWithoutWaiting(const std::function<void()>& read, const std::vector<std::string>& pipes,
                                    std::chrono::seconds deadline = std::chrono::seconds(10)) {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread reader([&] {
        read();
        std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    const bool inTime = changed.wait_for(lock, deadline, [&] { return done; });
    while (!done) {
        lock.unlock();
        for (const std::string& pipe : pipes) {
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
        lock.lock();
        changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; });
    }
    lock.unlock();
    reader.join();
    return inTime;
}

struct MoHostileEntry {
    const char* what;
    std::string path;
    // What the guard of every read says of it: EINVAL, EISDIR, 0 for the
    // link to a regular file, ENOENT for the path with nothing there.
    int refusal;
    bool refused() const { return refusal == EINVAL || refusal == EISDIR; }
};

class MoHostileFiles {
public:
    // Each entry is named after its kind with the extension given
    // ("pipe.png"); the link leads to a regular file of that content.
    MoHostileFiles(const std::filesystem::path& folder, const std::string& extension, const std::string& content)
        : folder_(folder) {
        const auto at = [&](const char* name) { return (folder / (name + extension)).string(); };
        pipe_ = at("pipe");
        if (::mkfifo(pipe_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << pipe_;
        std::filesystem::create_directory(at("folder"));
        std::filesystem::create_symlink("/dev/null", at("device"));
        makeSocket((folder / ".socket").string());
        std::filesystem::create_symlink(".socket", at("socket"));
        std::ofstream((folder / ("regular" + extension)).string(), std::ios::binary) << content;
        std::filesystem::create_symlink("regular" + extension, at("link"));
        entries_ = {{"a pipe nobody writes to", pipe_, EINVAL},
                    {"a folder", at("folder"), EISDIR},
                    {"a device", at("device"), EINVAL},
                    {"a socket", at("socket"), EINVAL},
                    {"a link to a regular file", at("link"), 0},
                    {"a path with nothing there", at("missing"), ENOENT}};
    }
    ~MoHostileFiles() {
        if (socket_ >= 0) ::close(socket_);
    }
    MoHostileFiles(const MoHostileFiles&) = delete;
    MoHostileFiles& operator=(const MoHostileFiles&) = delete;

    const std::vector<MoHostileEntry>& entries() const { return entries_; }
    const std::string& pipe() const { return pipe_; }

    // MoReturnsWithoutWaiting, freeing this pipe.
    bool returnsWithoutWaiting(const std::function<void()>& read) const {
        return MoReturnsWithoutWaiting(read, {pipe_});
    }

private:
    void makeSocket(const std::string& path) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Bound through the folder's descriptor: a socket's path must be short.
        const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", dir,
                      std::filesystem::path(path).filename().c_str());
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "cannot bind a socket at " << path;
        if (dir >= 0) ::close(dir);
    }

    std::filesystem::path folder_;
    std::string pipe_;
    int socket_ = -1;
    std::vector<MoHostileEntry> entries_;
};
