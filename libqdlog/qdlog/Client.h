#pragma once
// The usage-log client: one per process behind the exported functions
// (exports.cpp); tests make their own with fakes in the environment. Two
// units share it: api.cpp (queue, record lines, boot and exit records) and
// qdlog.cpp (the link to the sender, its launch, the client's name and the
// data folder), the part a port replaces; api reaches the
// platform only through qdlog_SendData, qdlog_SendState and
// qdlog_PlatformRelease, and the platform reaches the queue only through
// LogPop.

#include "platform/ipc/MoIpcName.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qdlog {

// What the client reaches outside itself.
struct ClientEnvironment {
    MoIpcLink link;
    // The system clock in whole seconds.
    std::function<std::time_t()> now;
    // Starts the program with the arguments (the first is the program's
    // path) and does not wait for it; an empty text on success, else the
    // reason.
    std::function<std::string(const std::string& path, const std::vector<std::string>& arguments)> launch;
    // One line for the system log.
    std::function<void(const char* line)> systemLog;
};

// The real system: moIpcDefaultLink, time(), a detached launch, syslog.
ClientEnvironment systemEnvironment();

// The record line { "ver":100, "build":"<build>", "<key>":<value> } and a
// line feed; nothing escaped.
std::string MakeRecordLine(std::string_view build, std::string_view key, std::string_view value);

// A boot or exit object: the local date and time of `local`, and "period"
// when given, as {"day":7.000000,...} with keys in byte order.
std::string MakeTimeObject(const std::tm& local, const long long* period);

class Client {
public:
    explicit Client(ClientEnvironment environment);
    ~Client();

    // The exported functions (qdlog.h).
    void init2(const char* senderPath, const char* appId, const char* host, std::uint32_t port, const char* prefix,
               const char* build, std::uint32_t intervalMs);
    void logAdd(const char* key, const char* value);
    void logBootTime();
    void logExitTime();
    void disable(bool disable);
    std::int32_t getDataPath(char* buffer, std::uint32_t size) const;
    void release();

    // api
    void LogSend(std::string_view key, std::string_view value);
    void LogPush(std::string line);  // an empty line is ignored
    std::string LogPop();            // empty when the queue is
    std::size_t queuedCount() const;

    // qdlog
    void LogSendBoot();
    void qdlog_SendData();
    void qdlog_SendState();
    void qdlog_PlatformRelease();
    bool registered() const { return sg_conn != nullptr; }

    static constexpr std::size_t kQueueLimit = 101;

private:
    ClientEnvironment env_;

    // api
    std::string g_strLogBuild;
    std::atomic<bool> sg_bLogSendDisable{false};
    static constexpr std::int64_t kUnset = INT64_MIN;
    std::atomic<std::int64_t> sg_timeBoot{kUnset};  // local wall-clock seconds
    std::deque<std::string> sg_queueLog;
    mutable std::mutex sg_mutex;

    // qdlog
    std::string sg_apppath;
    std::string sg_appid;
    std::string sg_host;
    std::uint32_t sg_port = 0;
    std::string sg_prefix;
    std::uint32_t sg_interval = 0;
    // The client's name, appid + "_client", held while registered.
    std::unique_ptr<MoIpcRegistration> sg_conn;
};

// The process's client, made on first use.
Client& ProcessClient();

// Runs an export's body; no exception (out of memory, say) reaches the C
// caller. fallback is the result when one was thrown.
template <class R, class F>
R guarded(R fallback, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}
template <class F>
void guarded(F&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace qdlog
