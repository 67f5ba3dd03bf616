/*
 * Opens a non-blocking Unix stream socket to a service's socket file, asks the kernel which user
 * is at the other end, and pushes bytes through until a deadline. The factory hands out an object
 * only after the user check has passed, so sending can rely on a connected descriptor. The object
 * owns that descriptor and closes it when destroyed.
 */
#include "platform/ipc/MoIpcConnection.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

bool moIpcPeerUid(int fd, uid_t& uid) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    uid = credentials.uid;
    return true;
}

std::unique_ptr<MoIpcConnection> MoIpcConnection::connect(const MoIpcLink& link, std::string_view name) {
    if (link.folder.empty()) return nullptr;
    std::string path = moIpcNamePath(link.folder, name, ".sock");
    sockaddr_un address{};
    // sun_path must also hold the closing null, so a path that exactly fills it is refused and the
    // copy of size + 1 bytes fits.
    if (path.size() >= sizeof address.sun_path) return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    uid_t peer = 0;
    if (rc != 0 || !moIpcPeerUid(fd, peer) || peer != link.peerUid) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MoIpcConnection>(new MoIpcConnection(fd));
}

MoIpcConnection::~MoIpcConnection() { ::close(fd_); }

bool MoIpcConnection::send(std::string_view bytes, Deadline deadline) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(size_t(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // Rounds down to whole milliseconds: with 0.9 ms left the count is 0 and the call gives
        // up. The check below also keeps a negative timeout, which means no limit, away from poll.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{fd_, POLLOUT, 0};
        if (::poll(&wait, 1, int(left.count())) < 0 && errno != EINTR) return false;
    }
    return true;
}
