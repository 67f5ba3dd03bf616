/*
 * Moves files to the user's trash and passes folder dialogs and event positions on to the
 * installed display services. Recycling makes the path absolute, picks a trash folder with
 * findTrash, writes an information file that reserves a free name, and renames the file into place
 * last. The move is a rename, which cannot cross file systems, so much of the code compares device
 * numbers. The dialog and event functions only check arguments and convert results.
 */
#include "platform/os/MoCoreLib.h"

#include "platform/os/MoDisplayServices.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TrashDir {
    std::string root;       // holds files/ and info/
    std::string pathBase;   // the Path key is relative to this; empty for absolute
};

// For an absolute path: "/a/b" gives "/a", while "/a" and "/" give "/", which is where the upward
// walks stop.
std::string parentOf(const std::string& path) {
    std::size_t sep = path.rfind('/');
    return sep == 0 ? "/" : path.substr(0, sep);
}

bool makeDir(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) == 0) return true;
    struct stat st {};
    // A folder that exists already is a success, but lstat does not follow links, so a link to a
    // folder is refused.
    return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirs(const std::string& path) {
    if (path.empty() || path == "/") return true;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Recursion creates the missing parents from the top down, readable by the owner alone.
    return makeDirs(parentOf(path)) && makeDir(path, 0700);
}

bool prepare(const std::string& root) {
    return makeDirs(root) && makeDir(root + "/files", 0700) && makeDir(root + "/info", 0700);
}

dev_t deviceOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : static_cast<dev_t>(-1);
}

// The top folder of the mount that holds the folder.
std::string mountTop(const std::string& folder) {
    // Climbs while the parent is on the same device. With a volume mounted at /mnt/usb,
    // "/mnt/usb/a/b" climbs to "/mnt/usb" and stops, since /mnt has another device number.
    std::string top = folder;
    const dev_t dev = deviceOf(folder);
    while (top != "/") {
        std::string up = parentOf(top);
        if (deviceOf(up) != dev) break;
        top = up;
    }
    return top;
}

bool findTrash(const std::string& file, dev_t fileDevice, TrashDir& trash) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset.
    std::string homeTrash = dataHome && *dataHome ? std::string(dataHome) + "/Trash"
                          : home && *home         ? std::string(home) + "/.local/share/Trash"
                                                  : std::string();
    // The folders are created before the device is asked for, because the query needs an existing
    // path. As a result the home trash may be created even when the file then goes elsewhere.
    if (!homeTrash.empty() && prepare(homeTrash) && deviceOf(homeTrash) == fileDevice) {
        trash = {homeTrash, {}};
        return true;
    }
    const std::string top = mountTop(parentOf(file));
    const std::string uid = std::to_string(::getuid());
    // Kept empty for the root so that the joined paths start with one slash and not two.
    const std::string topBase = top == "/" ? "" : top;
    // A shared $top/.Trash counts only when it is a real sticky folder.
    struct stat st {};
    const std::string shared = topBase + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        prepare(shared + "/" + uid)) {
        trash = {shared + "/" + uid, top};
        return true;
    }
    const std::string own = topBase + "/.Trash-" + uid;
    // The folder may have existed before, so its owner is compared with the current user as well
    // as its device with the file's.
    if (prepare(own) && ::lstat(own.c_str(), &st) == 0 && st.st_uid == ::getuid() && deviceOf(own) == fileDevice) {
        trash = {own, top};
        return true;
    }
    return false;
}

// The slash stays plain, so the encoded path keeps its structure; a space becomes "%20".
std::string percentEncode(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Trailing slashes must go: with one, lstat would follow a link to a folder, and the name after
// the last slash would be empty. The result is empty when the current folder cannot be read.
std::string absoluteOf(const std::string& path) {
    std::string abs = path;
    if (abs.empty() || abs[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return {};
        abs = std::string(cwd) + "/" + abs;
    }
    while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
    return abs;
}

}  // namespace

bool MoCoreLib_recycleFile(const char* path) {
    if (!path || !*path) return false;
    const std::string file = absoluteOf(path);
    struct stat st {};
    if (file.empty() || file == "/" || ::lstat(file.c_str(), &st) != 0) return false;

    TrashDir trash;
    if (!findTrash(file, st.st_dev, trash)) return false;

    std::string stored = file;
    // Skips the base and its slash: with base "/mnt/usb", "/mnt/usb/a/b.txt" is stored as
    // "a/b.txt". In the home trash the path stays absolute.
    if (!trash.pathBase.empty() && trash.pathBase != "/") stored = file.substr(trash.pathBase.size() + 1);
    else if (trash.pathBase == "/") stored = file.substr(1);

    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info = "[Trash Info]\nPath=" + percentEncode(stored) + "\nDeletionDate=" + date + "\n";

    const std::string name = file.substr(file.rfind('/') + 1);
    std::string stem = name, ext;
    // A counter goes before the last extension, so a second "report.txt" becomes "report.2.txt". A
    // leading dot starts no extension: ".profile" becomes ".profile.2".
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string entry = n == 1 ? name : stem + "." + std::to_string(n) + ext;
        const std::string infoPath = trash.root + "/info/" + entry + ".trashinfo";
        const std::string target = trash.root + "/files/" + entry;
        // The information file is made first and exclusively: it reserves the name.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A taken name leads to the next number; other errors would repeat for each name, so
            // they end the attempt.
            if (errno == EEXIST) continue;
            return false;
        }
        // An entry may lie in files/ without an information file, and rename would silently
        // replace it. The reservation is withdrawn and the next number tried.
        struct stat existing {};
        if (::lstat(target.c_str(), &existing) == 0) {
            ::close(fd);
            ::unlink(infoPath.c_str());
            continue;
        }
        const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        const bool closed = ::close(fd) == 0;
        // The file moves only after its information is completely written and closed. If any of
        // these steps fails, the information file is removed and the original stays where it was.
        if (written && closed && ::rename(file.c_str(), target.c_str()) == 0) return true;
        ::unlink(infoPath.c_str());
        return false;
    }
    return false;
}

bool MoCoreLib_BrowseFolderDialogImpl(void*, const char* title, const char* startFolder, char* result,
                                      std::size_t resultSize) {
    if (!result || resultSize == 0) return false;
    std::string chosen;
    if (!moDisplayServices().browseFolder(title ? title : "", startFolder ? startFolder : "", chosen)) return false;
    // The terminating zero needs room too: a path of 10 bytes takes a buffer of 11. A longer path
    // is refused, not cut.
    if (chosen.size() + 1 > resultSize) return false;
    chosen.copy(result, chosen.size());
    // std::string::copy writes no terminator.
    result[chosen.size()] = '\0';
    return true;
}

MoEventPoint MoEventLocationInView(void* event, void* view) {
    MoEventPoint point;
    if (event && view) moDisplayServices().eventLocationInView(event, view, point.x, point.y);
    return point;
}

void MoInstallSpotlight(void*) {}
