#pragma once
// The sender's working state and its send thread: the queue of received
// record lines, the hourly log files of the data folder, and the upload of
// those files to the statistics server. The main thread pushes lines, sets
// the sending state and stops the thread; everything else runs on the
// send thread.

#include "libqdlog/qdlogsend/MachineId.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qdlogsend {

// The command line's settings, written before the thread starts.
struct SendSettings {
    std::string g_AppID;
    std::string g_Prefix;
    std::string g_ReportHost;  // empty: never connect
    std::int32_t g_ReportPort = 0;
    std::int32_t gReportSendInterval = 3600000;  // ms between upload rounds
};

// What the sender reaches outside itself; tests shorten the times.
struct SendEnvironment {
    std::string home;  // the data folder is <home>/Documents/Quendrith/qdlog/<AppID>
    std::function<std::chrono::system_clock::time_point()> now;
    MacSource mac;
    std::function<void(const std::string& line)> systemLog;
    std::chrono::milliseconds pause{5000};           // after each store round
    std::chrono::milliseconds connectLimit{5000};    // making the upload connection
    std::chrono::milliseconds transferLimit{30000};  // sending the upload, and again its reply
};

// The real system: the user's home, the system clock, /sys/class/net, syslog.
SendEnvironment systemSendEnvironment();

// How one upload ended.
enum class UploadResult {
    Accepted,  // the server answered four zero bytes
    Failed,    // no connection, an error, another answer, or none
    TimedOut,  // the server did not take the upload or answer in time
};

constexpr std::uint64_t kMaxLogSize = 524288000;     // a log file never grows beyond
constexpr std::uint64_t kMinLogSize = 64;            // smaller logs are not worth an upload
constexpr std::uint64_t kMaxArchiveSize = 104857600;
constexpr std::size_t kKeptLogs = 10;
constexpr std::size_t kKeptArchives = 20;
constexpr std::size_t kMaxListed = 1000;
constexpr std::size_t kMaxQueuedBytes = std::size_t(64) << 20;

class SendThread {
public:
    SendThread(SendSettings settings, SendEnvironment environment);
    // Stops and waits for the thread when it still runs.
    ~SendThread();
    SendThread(const SendThread&) = delete;
    SendThread& operator=(const SendThread&) = delete;

    const SendSettings& settings() const { return settings_; }

    // Main thread.
    void Start();          // runs SendThreadProc on a thread of its own
    void SetThreadStop();  // the thread ends after one more store and upload round
    void Join();
    bool running() const { return sg_thread.joinable(); }
    // Queues a line (an empty one is ignored); beyond 64 MiB queued the
    // oldest lines are dropped.
    void LogPush(std::string line);
    // The client's sending state. Uploads happen only while it is enabled;
    // until a client says so they are off. Disabling drops the queued lines
    // and has the thread delete the log files not yet uploaded.
    void SetSendingState(bool enabled);
    bool sendingEnabled() const { return sg_sending == Sending::Enabled; }
    bool sendingDisabled() const { return sg_sending == Sending::Disabled; }

    // Send thread (public for tests).
    bool LogPop(std::string& line);
    void SendThreadProc();
    void SetDirectory(const std::string& path);
    const std::string& directory() const { return sg_Directory; }
    const std::string& directorySent() const { return sg_DirectorySent; }
    std::string MakeFileName(const std::string& prefix) const;
    std::string MakePath(const std::string& prefix) const;
    void Output();
    std::string AddMacAddress(const std::string& line) const;
    std::string GetHash() const;

    void SendFiles();
    std::vector<std::string> GetReportFilenames(bool sent) const;
    UploadResult ArchiveAndSend(const std::string& path);
    std::string CopyDetail(const std::string& path) const;
    std::string MakeDetailFileName(const std::string& path, bool withMachineId, bool zip) const;
    UploadResult Send(const std::vector<unsigned char>& archive) const;
    // Deletes the log files of the data folder that wait for an upload,
    // with copies and archives left by an interrupted round.
    void DeleteWaitingLogs();

private:
    enum class Sending { Unknown, Disabled, Enabled };
    void appendLine(const std::string& path, const std::string& line) const;
    std::int64_t elapsedMs() const;
    bool pauseOrWake();  // false once stopping

    SendSettings settings_;
    SendEnvironment env_;

    std::deque<std::string> sg_queueLog;
    std::size_t queuedBytes_ = 0;
    std::mutex sg_mtx;

    std::string sg_Directory;      // data folder and "/"
    std::string sg_DirectorySent;  // sg_Directory and "sent/"
    std::chrono::steady_clock::time_point sg_sendtimer;

    std::atomic<bool> sg_stopflag{false};
    std::atomic<Sending> sg_sending{Sending::Unknown};
    std::atomic<bool> purgeAsked_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::thread sg_thread;
};

// Files the upload leaves alone: true only when the system says the item
// exists and this user may not write it.
bool IsReadOnly(const std::string& path);

// Whether a file name has the form of a log file ("json") or an archive
// ("zip"): eight characters, "_", two, "_", any, then "." and the extension;
// no character but the underscores' is a line feed.
bool MatchesReportName(const std::string& name, const char* extension);
// Any file the store or the upload made in the data folder: the above, and
// the hourly file of an empty prefix ("YYYYMMDD_HH.json").
bool IsSenderFileName(const std::string& name);

// Deletes the first entries, from disk and from the list, until no more
// than keep remain.
void DeleteOldFiles(std::vector<std::string>& files, std::size_t keep);
// True for 64 to 524,288,000 bytes, and when the size cannot be read.
bool CheckFileSize(const std::string& path);
// The whole file, when it has 1 byte to limit (0: any number).
bool FileAllRead(const std::string& path, std::vector<unsigned char>& bytes, std::uint64_t limit);

}  // namespace qdlogsend
