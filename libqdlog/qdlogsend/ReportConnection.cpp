#include "libqdlog/qdlogsend/ReportConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qdlogsend {

namespace {

void putBigEndian(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// Waits for the events until the deadline; false (timedOut set) when the
// time is up first.
bool waitFor(int fd, short events, Deadline deadline, bool& timedOut) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            return false;
        }
        pollfd wait{fd, events, 0};
        int rc = ::poll(&wait, 1, int(std::min<long long>(left.count(), 1 << 30)));
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
    }
}

}  // namespace

std::array<unsigned char, 28> MakeReportHeader(std::uint32_t length) {
    std::array<unsigned char, 28> header{};
    std::memcpy(header.data(), "qdlog report", 12);
    putBigEndian(header.data() + 12, 1);
    putBigEndian(header.data() + 24, length);
    return header;
}

int Connect(const std::string& host, std::int32_t port, Deadline deadline, bool& timedOut) {
    timedOut = false;
    if (host.empty()) return -1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return -1;
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    address.sin_port = htons(static_cast<std::uint16_t>(port));

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline, timedOut)) {
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
    }
    ::close(fd);
    return -1;
}

bool SendAll(int fd, const unsigned char* bytes, std::size_t length, Deadline deadline, bool& timedOut) {
    while (length > 0) {
        ssize_t sent = ::send(fd, bytes, length, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            length -= std::size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!waitFor(fd, POLLOUT, deadline, timedOut)) return false;
    }
    return true;
}

bool ReceiveReply(int fd, unsigned char reply[4], Deadline deadline, bool& timedOut) {
    std::size_t got = 0;
    while (got < 4) {
        ssize_t n = ::recv(fd, reply + got, 4 - got, 0);
        if (n > 0) {
            got += std::size_t(n);
            continue;
        }
        if (n == 0) return false;  // closed before a whole answer
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!waitFor(fd, POLLIN, deadline, timedOut)) return false;
    }
    return true;
}

UploadResult SendReport(const std::string& host, std::int32_t port, const std::vector<unsigned char>& archive,
                        std::chrono::milliseconds connectLimit, std::chrono::milliseconds transferLimit) {
    if (archive.empty() || archive.size() > 0xFFFFFFFFu) return UploadResult::Failed;
    bool timedOut = false;
    int fd = Connect(host, port, std::chrono::steady_clock::now() + connectLimit, timedOut);
    if (fd < 0) return timedOut ? UploadResult::TimedOut : UploadResult::Failed;
    auto header = MakeReportHeader(std::uint32_t(archive.size()));
    Deadline sending = std::chrono::steady_clock::now() + transferLimit;
    unsigned char reply[4] = {1, 1, 1, 1};
    bool answered = SendAll(fd, header.data(), header.size(), sending, timedOut) &&
                    SendAll(fd, archive.data(), archive.size(), sending, timedOut) &&
                    ReceiveReply(fd, reply, std::chrono::steady_clock::now() + transferLimit, timedOut);
    ::close(fd);
    if (!answered) return timedOut ? UploadResult::TimedOut : UploadResult::Failed;
    bool accepted = reply[0] == 0 && reply[1] == 0 && reply[2] == 0 && reply[3] == 0;
    return accepted ? UploadResult::Accepted : UploadResult::Failed;
}

}  // namespace qdlogsend
