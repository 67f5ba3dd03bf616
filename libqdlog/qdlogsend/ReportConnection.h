#pragma once
// The upload of one archive to the statistics server over TCP: a 28-byte
// header ("qdlog report", big-endian version 1, eight zero bytes, big-endian
// length), the archive, and the server's 4-byte answer, all zero when it
// took the archive. Every wait has a time limit.

#include "libqdlog/qdlogsend/SendThread.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qdlogsend {

using Deadline = std::chrono::steady_clock::time_point;

std::array<unsigned char, 28> MakeReportHeader(std::uint32_t length);

// A TCP connection to the first IPv4 address of host at the low 16 bits of
// port, made before the deadline; -1 when the host is empty or unknown, the
// connection is refused or not made in time (timedOut then true). The
// socket is non-blocking and close-on-exec.
int Connect(const std::string& host, std::int32_t port, Deadline deadline, bool& timedOut);

// Writes every byte before the deadline (a short send is carried on, never
// taken for done); no SIGPIPE.
bool SendAll(int fd, const unsigned char* bytes, std::size_t length, Deadline deadline, bool& timedOut);

// Reads exactly the 4 reply bytes before the deadline and nothing more.
bool ReceiveReply(int fd, unsigned char reply[4], Deadline deadline, bool& timedOut);

// One upload of the archive: connect, header and archive, reply.
UploadResult SendReport(const std::string& host, std::int32_t port, const std::vector<unsigned char>& archive,
                        std::chrono::milliseconds connectLimit, std::chrono::milliseconds transferLimit);

}  // namespace qdlogsend
