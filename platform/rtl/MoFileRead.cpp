/*
 * Opens files for reading only if they are regular, checking first by path and then by the open
 * descriptor. MoOpenToRead does both checks, and the stream and whole-file readers build on it.
 * Failures are reported through errno, so clean-up must not disturb it.
 */
#include "platform/rtl/MoFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int refusalOf(mode_t mode) { return S_ISREG(mode) ? 0 : S_ISDIR(mode) ? EISDIR : EINVAL; }

// close may overwrite errno, and the caller needs the error that came before it.
void closeKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

}  // namespace

int MoRefusalToRead(const char* path) {
    struct stat status {};
    if (!path || ::stat(path, &status) != 0) return 0;
    return refusalOf(status.st_mode);
}

int MoOpenToRead(const char* path, int flags) {
    if (!path) {
        errno = ENOENT;
        return -1;
    }
    if (const int refused = MoRefusalToRead(path)) {
        errno = refused;
        return -1;
    }
    // Between the look-up and the open the path may come to name a pipe:
    // opened without waiting, it is then found out by its descriptor.
    int fd;
    do fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat status {};
    int refused = ::fstat(fd, &status) != 0 ? errno : refusalOf(status.st_mode);
    if (refused == 0) {
        const int mode = ::fcntl(fd, F_GETFL);
        // Non-blocking mode was wanted for the open alone; the other status flags are kept.
        if (mode < 0 || ::fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0) refused = errno;
    }
    if (refused != 0) {
        ::close(fd);
        // Set after close, which could change it.
        errno = refused;
        return -1;
    }
    return fd;
}

std::FILE* MoOpenStreamToRead(const char* path) {
    const int fd = MoOpenToRead(path);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor, and fclose will close it.
    if (!stream) closeKeepingErrno(fd);
    return stream;
}

bool MoReadWholeFile(const char* path, std::string& bytes) {
    bytes.clear();
    const int fd = MoOpenToRead(path);
    if (fd < 0) return false;
    struct stat status {};
    // The size is only a hint for reserving memory: reading goes on until read returns 0.
    if (::fstat(fd, &status) == 0 && status.st_size > 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            closeKeepingErrno(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}
