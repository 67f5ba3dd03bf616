// Portable part of the client: the queue, record lines, boot and exit
// records, the sending switch.
#include "libqdlog/qdlog/Client.h"

#include "platform/ipc/MoIpcFrame.h"
#include "platform/ipc/MoUtf8.h"
#include "platform/rtl/MoDecimalText.h"

namespace qdlog {

std::string MakeRecordLine(std::string_view build, std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(32 + build.size() + key.size() + value.size());
    line += "{ \"ver\":100, \"build\":\"";
    line += build;
    line += "\", \"";
    line += key;
    line += "\":";
    line += value;
    line += " }\n";
    return line;
}

std::string MakeTimeObject(const std::tm& local, const long long* period) {
    struct Member {
        const char* key;
        double value;
    };
    std::vector<Member> members = {
        {"day", double(local.tm_mday)},
        {"hour", double(local.tm_hour)},
        {"minute", double(local.tm_min)},
        {"month", double(local.tm_mon + 1)},
    };
    if (period) members.push_back({"period", double(*period)});
    members.push_back({"second", double(local.tm_sec)});
    members.push_back({"year", double(local.tm_year + 1900)});
    std::string text = "{";
    for (const Member& member : members) {
        if (text.size() > 1) text += ',';
        text += '"';
        text += member.key;
        text += "\":";
        text += MoPrintfDecimal(member.value, 'f');
    }
    return text + "}";
}

namespace {

// Seconds of the local calendar and wall clock, so that differences are
// those of the clock on the wall.
std::int64_t localSeconds(std::time_t t, std::tm& local) {
    ::localtime_r(&t, &local);
    std::tm copy = local;
    return std::int64_t(::timegm(&copy));
}

}  // namespace

void Client::LogPush(std::string line) {
    if (line.empty()) return;
    std::lock_guard lock(sg_mutex);
    if (sg_queueLog.size() >= kQueueLimit) sg_queueLog.pop_front();
    sg_queueLog.push_back(std::move(line));
}

std::string Client::LogPop() {
    std::lock_guard lock(sg_mutex);
    if (sg_queueLog.empty()) return {};
    std::string line = std::move(sg_queueLog.front());
    sg_queueLog.pop_front();
    return line;
}

std::size_t Client::queuedCount() const {
    std::lock_guard lock(sg_mutex);
    return sg_queueLog.size();
}

void Client::LogSend(std::string_view key, std::string_view value) {
    if (sg_bLogSendDisable) return;
    if (key.empty() || value.empty()) return;
    std::string line = MakeRecordLine(g_strLogBuild, key, value);
    // The link carries whole UTF-8 lines of at most one frame; anything else
    // would only be refused by the sender.
    if (line.size() > kMoIpcMaxPayload || !moIsValidUtf8(line)) return;
    LogPush(std::move(line));
    qdlog_SendData();
}

void Client::logAdd(const char* key, const char* value) {
    if (!key || !value) return;
    LogSend(key, value);
}

void Client::logBootTime() {
    std::tm local{};
    sg_timeBoot = localSeconds(env_.now(), local);
    LogSend("boot", MakeTimeObject(local, nullptr));
}

void Client::logExitTime() {
    std::tm local{};
    std::int64_t now = localSeconds(env_.now(), local);
    std::int64_t boot = sg_timeBoot;
    long long period = boot == kUnset ? 0 : now - boot;
    LogSend("exit", MakeTimeObject(local, &period));
}

void Client::disable(bool disable) {
    sg_bLogSendDisable = disable;
    qdlog_SendState();
}

void Client::release() {
    qdlog_SendData();
    qdlog_PlatformRelease();
}

}  // namespace qdlog
