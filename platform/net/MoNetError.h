#pragma once
// The three failures of the network layer. Every operation reports by
// throwing one of them; callers tell them apart by type.

#include <stdexcept>
#include <string>

// Any run-time failure that is neither of the two below: a failed TLS
// handshake or certificate check, a reply past its size bounds.
class MoNetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed socket, connect, send, receive or wait call.
class MoNetSystemError : public MoNetError {
public:
    using MoNetError::MoNetError;
};

// A host name that gives no address.
class MoNetAddressError : public MoNetError {
public:
    using MoNetError::MoNetError;
};
