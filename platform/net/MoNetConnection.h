#pragma once
// One TCP connection, optionally carrying TLS, with a time limit on every
// wait. Certificates are always verified: against the system's trusted
// roots, or against the trust file a test names.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/MoNetError.h"

// No bytes arrived within the time limit.
class MoNetTimeout : public MoNetError {
public:
    using MoNetError::MoNetError;
};

// Host name to address texts (IPv4 or IPv6); an empty list is an address
// error. The default asks the system's resolver.
using MoNetResolver = std::function<std::vector<std::string>(const std::string& host)>;
// Tests answer names of a test domain with loopback addresses; an empty
// resolver puts the system's back. Returns the previous one.
MoNetResolver MoSetNetResolver(MoNetResolver resolver);
// Tests trust the certificate authority of this PEM file in place of the
// system's roots; an empty path restores the system's.
void moNetSetTrustFileForTests(const std::string& pemPath);

class MoNetConnection {
public:
    using Limit = std::chrono::milliseconds;

    // Connects to the first address of the host that accepts within the
    // limit.
    MoNetConnection(const std::string& host, std::uint16_t port, Limit limit);
    ~MoNetConnection();
    MoNetConnection(const MoNetConnection&) = delete;
    MoNetConnection& operator=(const MoNetConnection&) = delete;

    // Runs TLS 1.2 or newer with the host over this connection (direct or
    // a tunnel): SNI, chain and host-name check.
    void startTls(const std::string& host, Limit limit);
    void write(const std::string& bytes, Limit limit);
    // Some bytes, at most size; 0 at the end of the stream. MoNetTimeout
    // when nothing arrives within the limit.
    std::size_t read(char* buffer, std::size_t size, Limit limit);

private:
    struct State;
    std::unique_ptr<State> state_;
};
