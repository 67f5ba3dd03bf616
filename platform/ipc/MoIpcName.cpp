/*
 * Maps names to files in the link's folder and uses a lock on one of them to show that a name is
 * taken. Registering opens the lock file and keeps the descriptor, and with it the lock, for the
 * object's lifetime. The query asks the kernel about the same file, so both must build the path
 * the same way.
 */
#include "platform/ipc/MoIpcName.h"

#include "platform/ipc/MoIpcFolder.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

MoIpcLink moIpcDefaultLink() {
    MoIpcLink link;
    link.folder = moIpcLinkFolder();
    link.peerUid = ::getuid();
    return link;
}

std::string moIpcNameStem(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string moIpcNamePath(const std::string& folder, std::string_view name, const char* suffix) {
    return folder + "/" + moIpcNameStem(name) + suffix;
}

namespace {

// Open-file-description locks: tied to this open of the file rather than to
// the process, so two holders in one process exclude each other too, and a
// look (F_OFD_GETLK) never takes the lock.
struct flock wholeFile(short type) {
    // Zero l_start and l_len cover the whole file at any length; the F_OFD commands also require
    // l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

std::unique_ptr<MoIpcRegistration> MoIpcRegistration::acquire(const std::string& folder, std::string_view name) {
    if (folder.empty()) return nullptr;
    std::string path = moIpcNamePath(folder, name, ".lock");
    // A write lock needs a descriptor open for writing, hence O_RDWR although nothing is written.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MoIpcRegistration>(new MoIpcRegistration(fd));
}

// The lock file stays on disk: if it were removed, one process could hold the old file while
// another locked a new one under the same name.
MoIpcRegistration::~MoIpcRegistration() { ::close(fd_); }

bool moIpcIsRegistered(const std::string& folder, std::string_view name) {
    if (folder.empty()) return false;
    std::string path = moIpcNamePath(folder, name, ".lock");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock lock = wholeFile(F_WRLCK);
    // When nothing conflicts, the kernel sets l_type to F_UNLCK; otherwise it describes the lock
    // in the way.
    bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
