#pragma once
// One HTTP/1.1 exchange over an open connection. A reply's header block is
// bounded by kMoNetHeaderLimit bytes and its body by kMoNetBodyLimit; past
// either the exchange fails with MoNetError.

#include "platform/net/MoNetConnection.h"

#include <string>
#include <utility>
#include <vector>

inline constexpr std::size_t kMoNetHeaderLimit = 64 * 1024;
inline constexpr std::size_t kMoNetBodyLimit = 16 * 1024 * 1024;

using MoNetHeaders = std::vector<std::pair<std::string, std::string>>;

struct MoNetReply {
    int status = 0;
    std::string body;
};

// Sends "GET target HTTP/1.1" with a Host line and the header lines, waits
// at most the limit for the reply's first bytes and reads the body framed
// by chunked coding, Content-Length or the end of the connection. False
// when no reply came: nothing in time, or no readable status and headers.
bool moNetHttpGet(MoNetConnection& connection, const std::string& target, const std::string& host,
                  const MoNetHeaders& headers, MoNetConnection::Limit limit, MoNetReply& reply);
// Sends the text as it stands and reads the reply's status line and header
// lines only; false when they did not come.
bool moNetRawRequest(MoNetConnection& connection, const std::string& text, MoNetConnection::Limit limit,
                     int& status);
