// Platform part of the client on Linux: the local link to the sender, its
// launch, the client's own name and the data folder.
#include "libqdlog/qdlog/Client.h"
#include "libqdlog/qdlog/Spawn.h"

#include "platform/ipc/MoIpcConnection.h"
#include "platform/ipc/MoIpcFolder.h"
#include "platform/ipc/MoIpcFrame.h"

#include <algorithm>
#include <cstring>
#include <syslog.h>

namespace qdlog {

ClientEnvironment systemEnvironment() {
    ClientEnvironment env;
    env.link = moIpcDefaultLink();
    env.now = [] { return std::time(nullptr); };
    env.launch = SpawnDetached;
    // Debug level: a line per send is noise unless someone looks for it.
    env.systemLog = [](const char* line) { ::syslog(LOG_USER | LOG_DEBUG, "%s", line); };
    return env;
}

Client::Client(ClientEnvironment environment) : env_(std::move(environment)) {}

Client::~Client() = default;

Client& ProcessClient() {
    static Client client(systemEnvironment());
    return client;
}

namespace {

std::string text(const char* value) { return value ? value : ""; }

}  // namespace

void Client::init2(const char* senderPath, const char* appId, const char* host, std::uint32_t port,
                   const char* prefix, const char* build, std::uint32_t intervalMs) {
    sg_apppath = text(senderPath);
    sg_appid = text(appId);
    sg_host = text(host);
    sg_port = port;
    sg_interval = intervalMs;
    sg_prefix = text(prefix);
    if (sg_prefix.empty()) sg_prefix = "qdlog";
    g_strLogBuild = text(build);

    LogSendBoot();
    // A second init gives up the first name before taking it again.
    sg_conn.reset();
    sg_conn = MoIpcRegistration::acquire(env_.link.folder, sg_appid + "_client");
}

void Client::LogSendBoot() {
    env_.systemLog("LogSendBoot");
    if (moIpcIsRegistered(env_.link.folder, sg_appid)) return;
    if (sg_apppath.empty()) return;
    std::vector<std::string> arguments = {
        sg_apppath,
        "/AppID:" + sg_appid,
        "/Prefix:" + sg_prefix,
        "/Host:" + sg_host,
        "/Port:" + std::to_string(sg_port),
    };
    if (sg_interval != 0) arguments.push_back("/Interval:" + std::to_string(sg_interval));
    env_.systemLog("launchApplicationAtURL");
    std::string error = env_.launch(sg_apppath, arguments);
    if (!error.empty()) env_.systemLog(error.c_str());
}

namespace {

std::string stateFrame(bool enabled) {
    return moIpcEncodeFrame(MoIpcFrameKind::SendingState, enabled ? std::string_view("\1", 1) : std::string_view("\0", 1));
}

}  // namespace

void Client::qdlog_SendData() {
    LogSendBoot();
    auto sender = MoIpcConnection::connect(env_.link, sg_appid);
    if (!sender) return;
    auto deadline = MoIpcConnection::Deadline::clock::now() + env_.link.timeLimit;
    // Every connection opens with the sending state, so a sender started or
    // switched off meanwhile knows the user's choice before any line.
    bool enabled = !sg_bLogSendDisable;
    if (!sender->send(stateFrame(enabled), deadline) || !enabled) return;
    for (std::string line = LogPop(); !line.empty(); line = LogPop()) {
        // A line taken off is never put back: one the sender did not get in
        // time is gone.
        if (!sender->send(moIpcEncodeFrame(MoIpcFrameKind::Line, line), deadline)) return;
    }
}

void Client::qdlog_SendState() {
    auto sender = MoIpcConnection::connect(env_.link, sg_appid);
    if (!sender) return;
    sender->send(stateFrame(!sg_bLogSendDisable), MoIpcConnection::Deadline::clock::now() + env_.link.timeLimit);
}

void Client::qdlog_PlatformRelease() { sg_conn.reset(); }

std::int32_t Client::getDataPath(char* buffer, std::uint32_t size) const {
    std::string home = moIpcHomeFolder();
    if (home.empty()) return 0;
    std::string path = home + "/Documents/Quendrith/qdlog/" + sg_appid;
    if (size == 0 || !buffer) return 1;
    std::size_t length = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return 1;
}

}  // namespace qdlog
