#include "platform/rtl/MoAtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr char kPrefix[] = ".mo-save-";

std::atomic<unsigned> gCounter{0};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a link at path leads to, where the new file goes: the link's
// own file, or one it names that is not made yet, found link by link as the
// system follows them. False (errno set) for links that run in a loop.
bool resolveLink(const std::string& path, std::string& file) {
    file = path;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) {
        file = resolved;
        return true;
    }
    for (int hop = 0; hop < 40; ++hop) {
        if (lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char to[PATH_MAX];
        const ssize_t n = readlink(file.c_str(), to, sizeof to);
        if (n <= 0 || n == ssize_t(sizeof to)) {
            if (n >= 0) errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(to, std::size_t(n));
        file = next[0] == '/' ? next : folderOf(file) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Eight hex digits of the host name, so that a folder shared between
// machines never has one machine judge the processes of another.
const std::string& hostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        gethostname(name, sizeof name - 1);
        std::uint32_t hash = 2166136261u;
        for (const char* p = name; *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
        char text[16];
        std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
        return std::string(text);
    }();
    return tag;
}

// An unnamed file is named through its /proc entry; without /proc mounted
// it could never be named, so none is made.
bool unnamedFilesUsable() {
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

int openUnnamed(const std::string& folder, mode_t mode) {
    return unnamedFilesUsable() ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
}

// Creates a new named temporary file in the folder; its path goes to path.
int openNamed(const std::string& folder, mode_t mode, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + "/" + MoAtomicFile::temporaryName(static_cast<int>(getpid()), gCounter++);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process id in a temporary name of this host, or 0 for any other name.
int pidOfTemporary(const char* name) {
    if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return 0;
    const char* p = name + sizeof kPrefix - 1;
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0 || pid > INT_MAX) return 0;
    p = end + 1;
    std::strtoul(p, &end, 10);
    if (end == p || *end != '-') return 0;
    return hostTag() == end + 1 ? static_cast<int>(pid) : 0;
}

// The new file takes the mode of the file it is to replace.
void keepModeOf(const std::string& target, int fd) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
}

bool processRuns(int pid) { return pid == getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// What a file of the program's own found at its path is called in the log.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISFIFO(mode)) return "a pipe";
    return "a device";
}

// A device or a pipe takes writes in place; a folder or a socket none.
bool writableInPlace(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode); }

std::atomic<MoWriteReport*>& installedReport() {
    static std::atomic<MoWriteReport*> report{nullptr};
    return report;
}

MoWriteReport& report() {
    static MoWriteReport neutral;
    MoWriteReport* const installed = installedReport().load(std::memory_order_acquire);
    return installed ? *installed : neutral;
}

} // namespace

MoWriteReport* MoSetWriteReport(MoWriteReport* report) {
    return installedReport().exchange(report, std::memory_order_acq_rel);
}

const char* MoNoRegularFileAt(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? kindOf(st.st_mode) : nullptr;
}

bool MoWriteWholeFile(const std::string& path, const void* data, std::size_t size, MoWriteTarget target) {
    MoAtomicFile out;
    if (out.open(path, target, false)) {
        out.write(data, size);
        if (out.commit()) return true;
    }
    if (!out.leftAsFound()) report().cannotWrite(path, out.errorCode());
    errno = out.errorCode();
    return false;
}

bool MoWriteWholeFile(const UnicodeString& path, const void* data, std::size_t size, MoWriteTarget target) {
    return MoWriteWholeFile(path.ToUtf8(), data, size, target);
}

std::string MoAtomicFile::temporaryName(int pid, unsigned n) {
    return kPrefix + std::to_string(pid) + "-" + std::to_string(n) + "-" + hostTag();
}

void MoAtomicFile::removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const int pid = pidOfTemporary(entry->d_name);
        if (pid == 0 || processRuns(pid)) continue;
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool MoAtomicFile::canCreateIn(const std::string& folder) {
    int fd = openUnnamed(folder, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    std::string probe;
    fd = openNamed(folder, 0600, probe);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

MoAtomicFile::~MoAtomicFile() { abandon(); }

void MoAtomicFile::fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
}

bool MoAtomicFile::setTarget(const std::string& path, MoWriteTarget target) {
    abandon();
    error_ = 0;
    leftAsFound_ = false;
    ownFile_ = target == MoWriteTarget::ownFile;
    if (path.empty() || path.back() == '/') {
        fail(path.empty() ? ENOENT : EISDIR);
        return false;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (ownFile_) return refuseOwn(path, st.st_mode);
        if (!writableInPlace(st.st_mode)) {
            fail(S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
            return false;
        }
        target_ = path;
        inPlace_ = true;
        return true;
    }
    if (!resolveLink(path, target_)) {
        fail(errno);
        return false;
    }
    return true;
}

bool MoAtomicFile::refuseOwn(const std::string& path, unsigned mode) {
    leftAsFound_ = true;
    fail(EEXIST);
    report().leftAsFound(path, kindOf(mode));
    return false;
}

// Opened as it is, never created nor truncated; a pipe waits here for its
// reader. What turned into a regular file since it was looked at is
// replaced the usual way.
bool MoAtomicFile::openInPlace() {
    do fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        fail(errno);
        inPlace_ = false;
        return false;
    }
    struct stat st;
    if (::fstat(fd_, &st) == 0 && writableInPlace(st.st_mode)) {
        buffer_.reserve(kBufferSize);
        return true;
    }
    ::close(fd_);
    fd_ = -1;
    inPlace_ = false;
    const std::string found = target_;
    if (!resolveLink(found, target_)) fail(errno);
    return false;
}

MoWriteSink* MoAtomicFile::openForWriter(const std::string& path, MoWriteTarget target, MoSinkUse use) {
    if (!setTarget(path, target)) return nullptr;
    // Refused before a pipe is opened: its reader would get nothing.
    if (use == MoSinkUse::seeks && inPlace_) {
        inPlace_ = false;
        fail(ESPIPE);
        return nullptr;
    }
    return openTarget(false) ? this : nullptr;
}

bool MoAtomicFile::open(const std::string& path, MoWriteTarget target, bool durable) {
    return setTarget(path, target) && openTarget(durable);
}

bool MoAtomicFile::openTarget(bool durable) {
    durable_ = durable;
    position_ = 0;
    if (inPlace_ && (openInPlace() || error_ != 0)) return error_ == 0;
    const std::string folder = folderOf(target_);
    if (durable_) removeStaleTemporaries(folder);
    // Mode 0666 gives the permissions a newly created file gets (the umask
    // applies); an existing target's mode is copied below. A file system
    // without unnamed files, or any other refusal of one, takes the named
    // way, whose failure is the one reported.
    fd_ = openUnnamed(folder, 0666);
    if (fd_ < 0) fd_ = openNamed(folder, 0666, temp_);
    if (fd_ < 0) {
        fail(errno);
        temp_.clear();
        return false;
    }
    keepModeOf(target_, fd_);
    buffer_.reserve(kBufferSize);
    return true;
}

bool MoAtomicFile::setMode(unsigned mode) {
    if (inPlace_) return false;
    if (fd_ >= 0) return ::fchmod(fd_, mode & 07777) == 0;
    return !temp_.empty() && ::chmod(temp_.c_str(), mode & 07777) == 0;
}

bool MoAtomicFile::writeThrough(const char* data, std::size_t size) {
    while (size > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        } else {
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    return error_ == 0;
}

bool MoAtomicFile::flushBuffer() {
    writeThrough(buffer_.data(), buffer_.size());
    buffer_.clear();
    return error_ == 0;
}

bool MoAtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    const char* p = static_cast<const char*>(data);
    if (buffer_.size() + size > kBufferSize && !flushBuffer()) return false;
    position_ += std::int64_t(size);
    // A block as large as the buffer goes out from where it lies.
    if (size >= kBufferSize) return writeThrough(p, size);
    buffer_.insert(buffer_.end(), p, p + size);
    return true;
}

bool MoAtomicFile::flush() { return fd_ >= 0 && flushBuffer(); }

bool MoAtomicFile::seek(std::int64_t offset) {
    if (!seekable() || offset < 0 || !flushBuffer()) return false;
    if (::lseek(fd_, off_t(offset), SEEK_SET) != off_t(offset)) {
        fail(errno);
        return false;
    }
    position_ = offset;
    return true;
}

bool MoAtomicFile::truncate(std::int64_t size) {
    if (!seekable() || size < 0 || !flushBuffer()) return false;
    if (::ftruncate(fd_, off_t(size)) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

// Gives the complete unnamed file a temporary name beside the target.
bool MoAtomicFile::nameUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const std::string folder = folderOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + "/" + temporaryName(static_cast<int>(getpid()), gCounter++);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    fail(errno);
    return false;
}

bool MoAtomicFile::commit() {
    if (fd_ < 0) {
        fail(EBADF);
        return false;
    }
    if (inPlace_) {
        flushBuffer();
        if (::close(fd_) != 0) fail(errno);
        fd_ = -1;
        inPlace_ = false;
        buffer_.clear();
        return error_ == 0;
    }
    if (flushBuffer() && durable_ && fsync(fd_) != 0) fail(errno);
    if (error_ == 0 && temp_.empty()) nameUnnamed();
    if (::close(fd_) != 0) fail(errno);
    fd_ = -1;
    // Looked at again: what came to stand at the target meanwhile and is no
    // regular file is not renamed over.
    struct stat st;
    if (error_ == 0 && ::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (ownFile_) refuseOwn(target_, st.st_mode);
        else fail(EEXIST);
    }
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    if (error_ != 0) {
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    if (durable_) syncFolder(folderOf(target_));
    return true;
}

void MoAtomicFile::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    inPlace_ = false;
    buffer_.clear();
}
