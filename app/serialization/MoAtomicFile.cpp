/*
 * Writes to a temporary file beside the target and renames it over the target in commit, so a save
 * that fails before then leaves the old file in place. Calls run open, write, commit; the first
 * error sticks, turns later writes into no-ops and makes commit remove the temporary file.
 */
#include "app/serialization/MoAtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Renaming onto a symbolic link would replace the link itself, so the file it leads to becomes the
// target. A link that cannot be resolved is used as given.
std::string resolveLink(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Makes the rename itself durable. Errors are ignored, as the new file is already in place.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

} // namespace

MoAtomicFile::~MoAtomicFile() { abandon(); }

// Keeps the first error, since later ones tend to be its consequences.
void MoAtomicFile::fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
}

bool MoAtomicFile::open(const std::string& path) {
    abandon();
    error_ = 0;
    if (path.empty() || path.back() == '/') {
        fail(path.empty() ? ENOENT : EISDIR);
        return false;
    }
    target_ = resolveLink(path);
    const std::string folder = folderOf(target_);
    static std::atomic<unsigned> counter{0};
    // O_EXCL with mode 0666 gives the permissions a newly created file gets
    // (the umask applies); an existing target's mode is copied below.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "/.mo-save-%d-%u-%lx", static_cast<int>(getpid()), counter++,
                      static_cast<unsigned long>(std::time(nullptr)) + static_cast<unsigned long>(attempt));
        // Same folder as the target, because rename cannot cross file systems.
        temp_ = folder + name;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name collision is worth another attempt.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(errno);
        temp_.clear();
        return false;
    }
    struct stat st;
    if (stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd_, st.st_mode & 07777);
    buffer_.reserve(kBufferSize);
    return true;
}

bool MoAtomicFile::flushBuffer() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    // write may take only part of the data, so the loop continues from where it stopped.
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        } else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    buffer_.clear();
    return error_ == 0;
}

void MoAtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return;
    const char* p = static_cast<const char*>(data);
    // With 60000 bytes buffered, another 10000 would pass 65536, so the 60000 are written out
    // first.
    if (buffer_.size() + size > kBufferSize && !flushBuffer()) return;
    if (size >= kBufferSize) {
        buffer_.assign(p, p + size);
        flushBuffer();
        return;
    }
    buffer_.insert(buffer_.end(), p, p + size);
}

bool MoAtomicFile::commit() {
    if (fd_ < 0) {
        fail(EBADF);
        return false;
    }
    // Synced before the rename, or a crash could leave the target name on incomplete data.
    if (flushBuffer() && fsync(fd_) != 0) fail(errno);
    if (::close(fd_) != 0) fail(errno);
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    if (error_ != 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    syncFolder(folderOf(target_));
    return true;
}

// Does nothing after a commit, which has already cleared fd_ and temp_.
void MoAtomicFile::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    buffer_.clear();
}
