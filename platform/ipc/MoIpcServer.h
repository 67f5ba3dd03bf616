#pragma once
// The serving side of the local link: a named service that takes frames
// from the callers of one user.

#include "platform/ipc/MoIpcFrame.h"
#include "platform/ipc/MoIpcName.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class MoIpcServer {
public:
    using FrameHandler = std::function<void(const MoIpcFrame&)>;

    // Registers the name and listens under it. Null when another live
    // process holds the name or the socket cannot be made.
    static std::unique_ptr<MoIpcServer> open(const MoIpcLink& link, std::string_view name);
    ~MoIpcServer();
    MoIpcServer(const MoIpcServer&) = delete;
    MoIpcServer& operator=(const MoIpcServer&) = delete;

    // Waits up to timeoutMs for callers and their frames and hands each
    // whole frame to onFrame, in the order each caller sent them. Callers
    // running as another user than link.peerUid are closed unread, and so
    // is a caller whose frame is over the size limit; a frame cut off by its
    // caller's end is dropped. True when wakeFd (if not -1) became readable.
    bool serve(int timeoutMs, const FrameHandler& onFrame, int wakeFd = -1);

    // Callers taken now; more wait in the system's queue, and a caller
    // finding that full too is refused at connect.
    std::size_t peerCount() const { return peers_.size(); }
    static constexpr std::size_t kMaxPeers = 16;
    // Callers the system holds for us beyond those.
    static constexpr int kBacklog = 128;

private:
    struct Peer {
        int fd;
        MoIpcFrameReader reader;
    };
    MoIpcServer(const MoIpcLink& link, std::unique_ptr<MoIpcRegistration> name, std::string path, int fd);
    void acceptWaiting();
    bool readPeer(Peer& peer, const FrameHandler& onFrame);

    MoIpcLink link_;
    std::unique_ptr<MoIpcRegistration> name_;
    std::string path_;
    int fd_;
    std::vector<Peer> peers_;
};
