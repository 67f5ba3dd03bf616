// The store round: queued lines, with the machine id, into the hourly log
// files of the data folder.
#include "libqdlog/qdlogsend/SendThread.h"

#include "platform/ipc/MoIpcFolder.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdlogsend {

bool IsReadOnly(const std::string& path) {
    if (::access(path.c_str(), W_OK) == 0) return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

void SendThread::SetDirectory(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    sg_Directory = folder + "/";
    sg_DirectorySent = sg_Directory + "sent/";
    env_.systemLog("SetDirectory:" + sg_Directory);
}

std::string SendThread::MakeFileName(const std::string& prefix) const {
    std::time_t now = std::chrono::system_clock::to_time_t(env_.now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char name[64];
    // The year from 1900 and the month from 0, as the files have always
    // been named: 7 March 2015 is 01150207.
    std::snprintf(name, sizeof name, "%04u%02u%02u_%02u", unsigned(local.tm_year), unsigned(local.tm_mon),
                  unsigned(local.tm_mday), unsigned(local.tm_hour));
    std::string result = name;
    if (!prefix.empty()) result += "_" + prefix;
    return result + ".json";
}

std::string SendThread::MakePath(const std::string& prefix) const {
    if (sg_Directory.empty()) return {};
    moIpcMakePrivateFolder(sg_Directory.substr(0, sg_Directory.size() - 1));
    return sg_Directory + MakeFileName(prefix);
}

std::string SendThread::GetHash() const {
    unsigned char address[6];
    if (!GetMacAddress(env_.mac, address)) return {};
    return GetSHA1String(address, sizeof address);
}

std::string SendThread::AddMacAddress(const std::string& line) const {
    std::string copy = line;
    if (copy.size() < 3) return copy;
    std::string hash = GetHash();
    if (hash.empty()) return copy;
    copy.insert(copy.size() - 3, ", \"mid\":\"" + hash + "\"");
    return copy;
}

void SendThread::appendLine(const std::string& path, const std::string& line) const {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (std::uint64_t(st.st_size) + line.size() > kMaxLogSize) return;
        if (IsReadOnly(path)) return;
    }
    // Never through a link, never blocking on something that is not a file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_size) + line.size() > kMaxLogSize) {
        ::close(fd);
        return;
    }
    if ((st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    const char* at = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // No half line stays behind for the next one to run into.
            if (::ftruncate(fd, st.st_size) != 0) {}
            break;
        }
        at += written;
        left -= std::size_t(written);
    }
    ::close(fd);
}

void SendThread::Output() {
    if (elapsedMs() > settings_.gReportSendInterval) {
        SendFiles();
        sg_sendtimer = std::chrono::steady_clock::now();
    }
    std::string line;
    while (LogPop(line)) {
        std::string stored = AddMacAddress(line);
        std::string path = MakePath(settings_.g_Prefix);
        if (path.empty()) return;
        appendLine(path, stored);
    }
}

}  // namespace qdlogsend
