#include "platform/ipc/MoIpcServer.h"

#include "platform/ipc/MoIpcConnection.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

std::unique_ptr<MoIpcServer> MoIpcServer::open(const MoIpcLink& link, std::string_view name) {
    auto registration = MoIpcRegistration::acquire(link.folder, name);
    if (!registration) return nullptr;
    std::string path = moIpcNamePath(link.folder, name, ".sock");
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // Holding the name, any socket already there was left by a holder that
    // ended without tidying up.
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<MoIpcServer>(new MoIpcServer(link, std::move(registration), std::move(path), fd));
}

MoIpcServer::MoIpcServer(const MoIpcLink& link, std::unique_ptr<MoIpcRegistration> name, std::string path, int fd)
    : link_(link), name_(std::move(name)), path_(std::move(path)), fd_(fd) {}

MoIpcServer::~MoIpcServer() {
    for (Peer& peer : peers_) ::close(peer.fd);
    ::close(fd_);
    // The socket goes before the name, so a new holder never finds a live
    // name without its socket being ours to replace.
    ::unlink(path_.c_str());
}

void MoIpcServer::acceptWaiting() {
    // At the limit callers wait in the system's queue; once that is full
    // too, a caller's connect fails and it keeps its frames.
    while (peers_.size() < kMaxPeers) {
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        uid_t uid = 0;
        if (!moIpcPeerUid(fd, uid) || uid != link_.peerUid) {
            ::close(fd);
            continue;
        }
        peers_.push_back({fd, {}});
    }
}

bool MoIpcServer::readPeer(Peer& peer, const FrameHandler& onFrame) {
    char buffer[65536];
    ssize_t got = ::recv(peer.fd, buffer, sizeof buffer, 0);
    if (got < 0) return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    if (got == 0) return false;
    std::vector<MoIpcFrame> frames;
    bool intact = peer.reader.feed(buffer, size_t(got), frames);
    for (const MoIpcFrame& frame : frames) onFrame(frame);
    return intact;
}

bool MoIpcServer::serve(int timeoutMs, const FrameHandler& onFrame, int wakeFd) {
    std::vector<pollfd> waits;
    waits.push_back({fd_, short(peers_.size() < kMaxPeers ? POLLIN : 0), 0});
    for (const Peer& peer : peers_) waits.push_back({peer.fd, POLLIN, 0});
    if (wakeFd >= 0) waits.push_back({wakeFd, POLLIN, 0});
    if (::poll(waits.data(), waits.size(), timeoutMs) <= 0) return false;

    bool woken = wakeFd >= 0 && (waits.back().revents & POLLIN);
    // Peers first, so the accepted ones below are not yet in waits.
    std::vector<Peer> kept;
    for (std::size_t i = 0; i < peers_.size(); ++i) {
        Peer& peer = peers_[i];
        short events = waits[i + 1].revents;
        bool alive = true;
        if (events & POLLIN)
            alive = readPeer(peer, onFrame);
        else if (events & (POLLHUP | POLLERR | POLLNVAL))
            alive = false;
        if (alive)
            kept.push_back(std::move(peer));
        else
            ::close(peer.fd);
    }
    peers_ = std::move(kept);
    if (waits[0].revents & POLLIN) acceptWaiting();
    return woken;
}
