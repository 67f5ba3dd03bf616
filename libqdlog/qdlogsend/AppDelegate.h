#pragma once
// The sender program around its send thread: the command line, the
// service that takes record lines from the client, the liveness check and
// the way out.

#include "libqdlog/qdlogsend/SendThread.h"

#include "platform/ipc/MoIpcName.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MoIpcServer;
struct MoIpcFrame;

namespace qdlogsend {

// The switches as read: every argument, the program path included, is
// tested against "/AppID:", "/Prefix:", "/Host:", "/Port:" and "/Interval:"
// ignoring case; a later one wins.
struct CommandLine {
    std::optional<std::string> appid;  // none: no "/AppID:" given
    SendSettings settings;
};
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Leading white space, a sign, decimal digits up to the first other
// character; 0 without digits, clamped to the 32-bit range.
std::int32_t IntValue(const std::string& text);

// Whether a text may name a folder below the data folders (the application
// id) or be part of a file name there (the prefix): no "/" or "\", no
// control character, and the id is not "." or "..".
bool IsSafeAppId(const std::string& appid);
bool IsSafePrefix(const std::string& prefix);

// Whether a frame's text is one record line as the client makes them:
// UTF-8, one line feed at its very end, " }" before it.
bool IsRecordLine(const std::string& text);

// The vended service: takes the client's frames and hands them on.
class SendLogServer {
public:
    // Registers the application id on the link; null when another sender
    // holds it (or the link cannot be had).
    static std::unique_ptr<SendLogServer> open(const MoIpcLink& link, const std::string& appid, SendThread& thread);
    ~SendLogServer();

    // Serves frames for up to timeoutMs; true when wakeFd became readable.
    bool serve(int timeoutMs, int wakeFd = -1);
    // A sending-state frame sets the thread's state; a record line is
    // queued unless sending is off or it is not a record line.
    void sendlog(const MoIpcFrame& frame);

private:
    SendLogServer(std::unique_ptr<MoIpcServer> server, SendThread& thread);
    std::unique_ptr<MoIpcServer> server_;
    SendThread& thread_;
};

// Exit statuses of the program.
enum : int {
    kExitDone = 0,       // ended after its client, or nothing to do
    kExitRefused = 2,    // an application id or prefix that could lead out of the data folder
    kExitNameTaken = 3,  // another sender serves this id
};

// The whole program: reads the command line, serves the client, checks
// every liveness interval that the client's name still lives, and ends
// after one more store and upload round when it does not, or on SIGTERM or
// SIGINT. Blocks those signals in the calling thread to take them itself.
// The link is asked for only once the command line is found good, so a
// sender with nothing to do creates nothing.
int RunSender(const std::vector<std::string>& arguments, const std::function<MoIpcLink()>& link,
              SendEnvironment environment, std::chrono::milliseconds liveness = std::chrono::milliseconds(5000));

}  // namespace qdlogsend
