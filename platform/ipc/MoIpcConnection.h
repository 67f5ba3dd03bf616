#pragma once
// The calling side of the local link: one connection to a named service,
// used for a few oneway frames and then dropped.

#include "platform/ipc/MoIpcName.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

class MoIpcConnection {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Connects to the service registered under name. Null when none listens
    // (no socket, or one left by a crash), when its queue of waiting callers
    // is full, or when the process behind it runs as another user than
    // link.peerUid. Never waits.
    static std::unique_ptr<MoIpcConnection> connect(const MoIpcLink& link, std::string_view name);
    ~MoIpcConnection();
    MoIpcConnection(const MoIpcConnection&) = delete;
    MoIpcConnection& operator=(const MoIpcConnection&) = delete;

    // Hands the bytes over, waiting for room no later than the deadline.
    // False when the time is up or the peer went away; part of the bytes may
    // then have gone.
    bool send(std::string_view bytes, Deadline deadline);

private:
    explicit MoIpcConnection(int fd) : fd_(fd) {}
    int fd_;
};

// The user id of the process at the other end of a Unix socket; false when
// the system does not tell.
bool moIpcPeerUid(int fd, uid_t& uid);
