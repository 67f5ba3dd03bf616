#pragma once
// Paths a reader may be handed that name no regular file: a pipe nobody
// writes to, a folder, a device and a socket (the last two through links,
// which readers follow); beside them a link to a regular file, read as the
// file, and a path with nothing there. And a way to run a reader on them
// without the suite waiting for ever on a reader that waits on the pipe.
//
// The device is a node of the folder's own, never the machine's: a test
// must not write to or rename over /dev/null, and a writer that replaced
// the node fails the test.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Makes at path a character device of the kind of the machine's null
// device (1, 3), which takes every write and reads as empty; false where
// nodes cannot be made (not root): a test then skips what needs one.
inline bool MoMakeNullNode(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Whether path is still such a node.
inline bool MoIsNullNode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}

// A socket bound at folder/name, its descriptor (-1 when it cannot be made);
// bound through the folder's descriptor, since a socket's path must be short.
inline int MoBindSocket(const std::filesystem::path& folder, const std::string& name) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", dir, name.c_str());
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (dir >= 0) ::close(dir);
    return fd;
}

// Reads a pipe to its end on a thread of its own, as the reader of an
// output a user named. take() waits for the end; a writer that never opened
// the pipe (one that put a file in its place) leaves the reader waiting,
// and take() then sets it free through a descriptor of the pipe held from
// the start, so the test fails rather than hangs.
class MoPipeReader {
public:
    explicit MoPipeReader(const std::string& path)
        : held_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), thread_([this, path] {
              const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
              char buffer[4096];
              for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
                  if (n > 0) got_.append(buffer, std::size_t(n));
                  else if (errno != EINTR) break;
              }
              if (fd >= 0) ::close(fd);
              std::lock_guard lock(mutex_);
              done_ = true;
              changed_.notify_all();
          }) {}
    ~MoPipeReader() { take(); }
    MoPipeReader(const MoPipeReader&) = delete;
    MoPipeReader& operator=(const MoPipeReader&) = delete;

    std::string take(std::chrono::seconds deadline = std::chrono::seconds(10)) {
        if (!thread_.joinable()) return got_;
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, deadline, [&] { return done_; }) && held_ >= 0) {
            const int writer =
                ::open(("/proc/self/fd/" + std::to_string(held_)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
        lock.unlock();
        thread_.join();
        if (held_ >= 0) ::close(held_);
        return got_;
    }

private:
    int held_;
    std::string got_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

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
    // ("pipe.png"); the link leads to a regular file of that content. The
    // device is left out where no node can be made.
    MoHostileFiles(const std::filesystem::path& folder, const std::string& extension, const std::string& content)
        : folder_(folder) {
        const auto at = [&](const char* name) { return (folder / (name + extension)).string(); };
        pipe_ = at("pipe");
        if (::mkfifo(pipe_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << pipe_;
        std::filesystem::create_directory(at("folder"));
        node_ = (folder / ".null").string();
        const bool device = MoMakeNullNode(node_);
        if (device) std::filesystem::create_symlink(".null", at("device"));
        socket_ = MoBindSocket(folder, ".socket");
        if (socket_ < 0) ADD_FAILURE() << "cannot bind a socket in " << folder;
        std::filesystem::create_symlink(".socket", at("socket"));
        std::ofstream((folder / ("regular" + extension)).string(), std::ios::binary) << content;
        std::filesystem::create_symlink("regular" + extension, at("link"));
        entries_ = {{"a pipe nobody writes to", pipe_, EINVAL},
                    {"a folder", at("folder"), EISDIR},
                    {"a device", at("device"), EINVAL},
                    {"a socket", at("socket"), EINVAL},
                    {"a link to a regular file", at("link"), 0},
                    {"a path with nothing there", at("missing"), ENOENT}};
        if (!device) entries_.erase(entries_.begin() + 2);
        else device_ = at("device");
    }
    ~MoHostileFiles() {
        if (socket_ >= 0) ::close(socket_);
        if (!device_.empty()) {
            EXPECT_TRUE(MoIsNullNode(node_)) << node_ << " was replaced";
            EXPECT_TRUE(std::filesystem::is_symlink(device_)) << device_ << " was replaced";
        }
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
    std::filesystem::path folder_;
    std::string pipe_;
    std::string node_;
    std::string device_;   // empty without a node
    int socket_ = -1;
    std::vector<MoHostileEntry> entries_;
};
