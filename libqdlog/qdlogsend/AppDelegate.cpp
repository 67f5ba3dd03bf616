#include "libqdlog/qdlogsend/AppDelegate.h"

#include "platform/ipc/MoIpcFrame.h"
#include "platform/ipc/MoIpcServer.h"
#include "platform/ipc/MoUtf8.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdlogsend {

std::int32_t IntValue(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;  // enough to clamp either way
    }
    if (negative) value = -value;
    return std::int32_t(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    SendSettings& s = line.settings;
    auto value = [](const std::string& argument, const char* name) -> std::optional<std::string> {
        std::size_t length = std::strlen(name);
        if (argument.size() < length || ::strncasecmp(argument.c_str(), name, length) != 0) return std::nullopt;
        return argument.substr(length);
    };
    for (const std::string& argument : arguments) {
        if (auto v = value(argument, "/AppID:")) line.appid = s.g_AppID = *v;
        if (auto v = value(argument, "/Prefix:")) s.g_Prefix = *v;
        if (auto v = value(argument, "/Host:")) s.g_ReportHost = *v;
        if (auto v = value(argument, "/Port:")) s.g_ReportPort = IntValue(*v);
        if (auto v = value(argument, "/Interval:")) s.gReportSendInterval = IntValue(*v);
    }
    return line;
}

namespace {

bool hasPathOrControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

bool IsSafeAppId(const std::string& appid) {
    return appid != "." && appid != ".." && !hasPathOrControlCharacter(appid);
}

bool IsSafePrefix(const std::string& prefix) { return !hasPathOrControlCharacter(prefix); }

bool IsRecordLine(const std::string& text) {
    if (text.size() < 3 || text.compare(text.size() - 3, 3, " }\n") != 0) return false;
    if (text.find('\n') != text.size() - 1) return false;
    return moIsValidUtf8(text);
}

std::unique_ptr<SendLogServer> SendLogServer::open(const MoIpcLink& link, const std::string& appid,
                                                   SendThread& thread) {
    auto server = MoIpcServer::open(link, appid);
    if (!server) return nullptr;
    return std::unique_ptr<SendLogServer>(new SendLogServer(std::move(server), thread));
}

SendLogServer::SendLogServer(std::unique_ptr<MoIpcServer> server, SendThread& thread)
    : server_(std::move(server)), thread_(thread) {}

SendLogServer::~SendLogServer() = default;

bool SendLogServer::serve(int timeoutMs, int wakeFd) {
    return server_->serve(timeoutMs, [this](const MoIpcFrame& frame) { sendlog(frame); }, wakeFd);
}

void SendLogServer::sendlog(const MoIpcFrame& frame) {
    if (frame.kind == std::uint8_t(MoIpcFrameKind::SendingState) && frame.payload.size() == 1) {
        thread_.SetSendingState(frame.payload[0] == 1);
    } else if (frame.kind == std::uint8_t(MoIpcFrameKind::Line)) {
        // Lines that come while the user has sending off are not kept.
        if (!thread_.sendingDisabled() && IsRecordLine(frame.payload)) thread_.LogPush(frame.payload);
    }
}

int RunSender(const std::vector<std::string>& arguments, const std::function<MoIpcLink()>& makeLink,
              SendEnvironment environment, std::chrono::milliseconds liveness) {
    CommandLine line = ParseCommandLine(arguments);
    if (!line.appid) return kExitDone;
    if (!IsSafeAppId(*line.appid) || !IsSafePrefix(line.settings.g_Prefix)) {
        std::fputs("qdlogsend: refused an application id or prefix that names another folder\n", stderr);
        return kExitRefused;
    }

    // Taken here rather than by handlers; the send thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    int signals = ::signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);

    MoIpcLink link = makeLink();
    SendThread thread(line.settings, std::move(environment));
    auto server = SendLogServer::open(link, *line.appid, thread);
    if (!server) {
        if (signals >= 0) ::close(signals);
        return kExitNameTaken;
    }
    thread.Start();

    std::string client = *line.appid + "_client";
    auto nextCheck = std::chrono::steady_clock::now() + liveness;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextCheck - std::chrono::steady_clock::now());
        if (left.count() > 0) {
            if (server->serve(int(left.count()), signals)) break;
            continue;
        }
        if (!moIpcIsRegistered(link.folder, client)) break;
        nextCheck = std::chrono::steady_clock::now() + liveness;
    }
    thread.SetThreadStop();
    thread.Join();
    if (signals >= 0) ::close(signals);
    return kExitDone;
}

}  // namespace qdlogsend
