/*
 * Finds the user's home folder and prepares folders that only this user may enter. The link
 * folder's path comes from the environment or the home folder, then goes through creation and an
 * ownership check before it is returned. Failure is reported as an empty string or false.
 */
#include "platform/ipc/MoIpcFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string moIpcHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size. The strings in
    // entry point into this buffer, so pw_dir is copied out before it goes.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

namespace {

bool makeMissingFolder(const std::string& path) {
    // EEXIST also covers a file or link at this path; the caller's open and fstat reject those.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
    if (errno != ENOENT) return false;
    // With only /a present, /a/b/c first recurses to make /a/b, then makes c below.
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    if (!makeMissingFolder(path.substr(0, slash))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool moIpcMakePrivateFolder(const std::string& path) {
    if (path.empty() || !makeMissingFolder(path)) return false;
    // Opened without following a link, so the checks and the mode change
    // apply to the folder itself and not to whatever a link points at.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // The mask includes the setuid, setgid and sticky bits, so 02700 is reset too.
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

std::string moIpcLinkFolder() {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        folder = std::string(runtime) + "/qdlog";
    } else {
        std::string home = moIpcHomeFolder();
        if (home.empty()) return {};
        folder = home + "/.cache/qdlog";
    }
    return moIpcMakePrivateFolder(folder) ? folder : std::string();
}
