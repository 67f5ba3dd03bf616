// The upload round: the waiting log files, oldest first, each copied under
// a name with the time and the machine id, zipped, uploaded and, once the
// server took it, kept in sent/ as an archive.
#include "libqdlog/qdlogsend/Compress.h"
#include "libqdlog/qdlogsend/ReportConnection.h"
#include "libqdlog/qdlogsend/SendThread.h"

#include "platform/ipc/MoIpcFolder.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/MoFileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdlogsend {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string fileName(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Listed {
    std::string path;
    struct timespec modified;
};

}  // namespace

bool MatchesReportName(const std::string& name, const char* extension) {
    std::string end = std::string(".") + extension;
    if (name.size() < 12 + end.size() || !endsWith(name, end)) return false;
    if (name[8] != '_' || name[11] != '_') return false;
    // "." of the pattern takes any character but a line feed.
    return name.find('\n') == std::string::npos;
}

bool IsSenderFileName(const std::string& name) {
    if (MatchesReportName(name, "json") || MatchesReportName(name, "zip")) return true;
    return name.size() == 16 && name[8] == '_' && endsWith(name, ".json") && name.find('\n') == std::string::npos;
}

std::vector<std::string> SendThread::GetReportFilenames(bool sent) const {
    const std::string& folder = sent ? sg_DirectorySent : sg_Directory;
    const char* extension = sent ? "zip" : "json";
    std::vector<Listed> listed;
    if (folder.empty()) return {};
    moIpcMakePrivateFolder(sg_Directory.substr(0, sg_Directory.size() - 1));
    if (DIR* entries = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(entries)) {
            std::string name = entry->d_name;
            if (!MatchesReportName(name, extension)) continue;
            std::string path = folder + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) break;
            // Regular files only: a link would upload, or delete, what it
            // points at.
            if (!S_ISREG(st.st_mode) || IsReadOnly(path)) continue;
            listed.push_back({path, st.st_mtim});
            if (listed.size() >= kMaxListed) break;
        }
        ::closedir(entries);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return a.modified.tv_sec != b.modified.tv_sec ? a.modified.tv_sec < b.modified.tv_sec
                                                      : a.modified.tv_nsec < b.modified.tv_nsec;
    });
    std::vector<std::string> paths;
    for (Listed& file : listed) paths.push_back(std::move(file.path));
    return paths;
}

void DeleteOldFiles(std::vector<std::string>& files, std::size_t keep) {
    while (files.size() > keep) {
        ::unlink(files.front().c_str());
        files.erase(files.begin());
    }
}

bool CheckFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    return std::uint64_t(st.st_size) >= kMinLogSize && std::uint64_t(st.st_size) <= kMaxLogSize;
}

bool FileAllRead(const std::string& path, std::vector<unsigned char>& bytes, std::uint64_t limit) {
    int fd = MoOpenToRead(path.c_str(), O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0 &&
              (limit == 0 || std::uint64_t(st.st_size) <= limit);
    if (ok) {
        bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        ok = got == bytes.size();
    }
    ::close(fd);
    return ok;
}

std::string SendThread::MakeDetailFileName(const std::string& path, bool withMachineId, bool zip) const {
    auto now = env_.now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    std::string::size_type slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string name = fileName(path);
    std::string::size_type dot = name.find_last_of('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string hash = withMachineId ? GetHash() : std::string();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%02d%02d_%03d", local.tm_min, local.tm_sec, int(micros / 1000));
    return folder + "/" + stem + stamp + (hash.empty() ? "" : "_" + hash) + (zip ? ".zip" : ".json");
}

std::string SendThread::CopyDetail(const std::string& path) const {
    std::string copy = MakeDetailFileName(path, true, false);
    int input = MoOpenToRead(path.c_str(), O_NOFOLLOW);
    if (input < 0) return {};
    int output = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0) {
        ::close(input);
        return {};
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t at = 0; at < got && ok;) {
            ssize_t written = ::write(output, buffer + at, std::size_t(got - at));
            if (written < 0 && errno == EINTR) continue;
            ok = written > 0;
            at += written;
        }
        if (!ok) break;
    }
    ok = ::close(output) == 0 && ok;
    ::close(input);
    if (!ok) {
        ::unlink(copy.c_str());
        return {};
    }
    return copy;
}

UploadResult SendThread::Send(const std::vector<unsigned char>& archive) const {
    return SendReport(settings_.g_ReportHost, settings_.g_ReportPort, archive, env_.connectLimit,
                      env_.transferLimit);
}

UploadResult SendThread::ArchiveAndSend(const std::string& path) {
    std::string copy = CopyDetail(path);
    UploadResult result = UploadResult::Failed;
    std::string archive;
    if (!copy.empty() && copy.size() < 1024) {
        archive = copy.substr(0, copy.size() - std::strlen(".json")) + ".zip";
        std::vector<unsigned char> bytes;
        if (Compress(archive, copy) && FileAllRead(archive, bytes, kMaxArchiveSize)) result = Send(bytes);
    }
    if (!copy.empty()) ::unlink(copy.c_str());
    if (!archive.empty()) {
        std::string name = fileName(path);
        if (result == UploadResult::Accepted && !sg_DirectorySent.empty() &&
            sg_DirectorySent.size() + name.size() <= 1023) {
            std::string kept = MakeDetailFileName(sg_DirectorySent + name, false, true);
            moIpcMakePrivateFolder(sg_DirectorySent.substr(0, sg_DirectorySent.size() - 1));
            try {
                TFile::Move(UnicodeString(archive), UnicodeString(kept));
            } catch (const Exception&) {
            }
        }
        ::unlink(archive.c_str());
    }
    return result;
}

void SendThread::SendFiles() {
    // Nothing leaves the machine before the client has said that the user
    // lets it, nor after the user said no.
    if (!sendingEnabled()) return;
    std::vector<std::string> logs = GetReportFilenames(false);
    DeleteOldFiles(logs, kKeptLogs);
    for (const std::string& log : logs) {
        if (!sendingEnabled()) break;
        if (!CheckFileSize(log)) {
            ::unlink(log.c_str());
            continue;
        }
        UploadResult result = ArchiveAndSend(log);
        if (result == UploadResult::Accepted) ::unlink(log.c_str());
        // A server that does not answer in time will not for the next file
        // either; the logs wait for the next round.
        if (result == UploadResult::TimedOut) break;
    }
    std::vector<std::string> archives = GetReportFilenames(true);
    DeleteOldFiles(archives, kKeptArchives);
}

void SendThread::DeleteWaitingLogs() {
    if (sg_Directory.empty()) return;
    DIR* entries = ::opendir(sg_Directory.c_str());
    if (!entries) return;
    std::vector<std::string> doomed;
    while (dirent* entry = ::readdir(entries)) {
        std::string name = entry->d_name;
        if (!IsSenderFileName(name)) continue;
        std::string path = sg_Directory + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !IsReadOnly(path)) doomed.push_back(path);
    }
    ::closedir(entries);
    for (const std::string& path : doomed) ::unlink(path.c_str());
}

}  // namespace qdlogsend
