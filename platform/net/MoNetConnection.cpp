/*
 * Gives blocking connect, TLS, write and read calls with time limits on top of Boost.Asio's
 * asynchronous operations. Each call passes a starter to State::run, which drives a private
 * io_context until the operation completes or the limit passes. The constructor resolves and
 * connects, and startTls may then wrap the same socket; from there on reads and writes go through
 * the TLS stream. Failures leave as exceptions whose type depends on the kind of error. The
 * resolver and the trust file are process-wide settings under one lock.
 */
#include "platform/net/MoNetConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <mutex>
#include <optional>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// Guards both settings below. Users copy the value under the lock and work with the copy after
// releasing it.
std::mutex gConfigLock;
MoNetResolver gResolver;
std::string gTrustFile;

std::vector<std::string> systemResolve(const std::string& host) {
    asio::io_context context;
    tcp::resolver resolver(context);
    error_code ec;
    const auto results = resolver.resolve(host, "", ec);
    std::vector<std::string> addresses;
    // A failed lookup gives an empty list, which the constructor turns into MoNetAddressError.
    if (ec) return addresses;
    for (const auto& entry : results) addresses.push_back(entry.endpoint().address().to_string());
    return addresses;
}

[[noreturn]] void raise(const error_code& ec, const char* what) {
    const std::string text = std::string(what) + ": " + ec.message();
    // Errors from the TLS layer, a truncated stream included, become MoNetError; the others, such
    // as a reset connection, become MoNetSystemError.
    if (ec.category() == asio::error::get_ssl_category() || ec == asio::ssl::error::stream_truncated)
        throw MoNetError(text);
    throw MoNetSystemError(text);
}

}  // namespace

MoNetResolver MoSetNetResolver(MoNetResolver resolver) {
    std::lock_guard<std::mutex> lock(gConfigLock);
    // After the swap the parameter holds the previous resolver, so the caller can put it back
    // later. An empty resolver selects the system lookup.
    std::swap(gResolver, resolver);
    return resolver;
}

void moNetSetTrustFileForTests(const std::string& pemPath) {
    std::lock_guard<std::mutex> lock(gConfigLock);
    gTrustFile = pemPath;
}

// The order of the members matters: they are destroyed last to first, so the TLS stream goes
// before the context and socket it refers to, and the socket before its io_context.
struct MoNetConnection::State {
    asio::io_context context;
    tcp::socket socket{context};
    std::optional<asio::ssl::context> tlsContext;
    std::unique_ptr<asio::ssl::stream<tcp::socket&>> tls;

    // Starts one asynchronous operation and waits for it at most the limit;
    // false on a timeout, after the operation was cancelled.
    template <class Start>
    bool run(Start start, Limit limit, error_code& ec, std::size_t& count) {
        bool done = false;
        // An io_context that ran out of work stays stopped; without the restart, the next run_for
        // would return at once.
        context.restart();
        start([&](const error_code& e, std::size_t n = 0) {
            done = true;
            ec = e;
            count = n;
        });
        context.run_for(limit);
        if (done) return true;
        error_code ignored;
        // Cancelling only makes the pending handler due. It holds references to done, ec and
        // count, and the operation may still use the caller's buffer, so the context is run until
        // the handler has been called before this returns.
        socket.cancel(ignored);
        context.restart();
        context.run();
        return false;
    }
};

MoNetConnection::MoNetConnection(const std::string& host, std::uint16_t port, Limit limit)
    : state_(std::make_unique<State>()) {
    MoNetResolver resolver;
    {
        std::lock_guard<std::mutex> lock(gConfigLock);
        resolver = gResolver;
    }
    // Called outside the lock, so a slow lookup holds up no other connection and a resolver may
    // itself change the settings.
    const std::vector<std::string> addresses = resolver ? resolver(host) : systemResolve(host);
    if (addresses.empty()) throw MoNetAddressError("no address for host " + host);
    // This value is reported when none of the address texts can be parsed.
    error_code ec = asio::error::host_not_found;
    for (const std::string& text : addresses) {
        error_code parseError;
        const auto address = asio::ip::make_address(text, parseError);
        if (parseError) continue;
        std::size_t count = 0;
        error_code closeError;
        // Drops the socket of a failed attempt. async_connect then opens a new one for the next
        // endpoint's protocol, so IPv4 and IPv6 addresses can follow each other.
        state_->socket.close(closeError);
        const tcp::endpoint endpoint(address, port);
        // The limit holds for each address: three silent addresses with a limit of 5 seconds can
        // take 15.
        const bool finished = state_->run(
            [&](auto handler) { state_->socket.async_connect(endpoint, [handler](const error_code& e) mutable { handler(e); }); },
            limit, ec, count);
        // A timed-out run leaves the cancellation's error in ec; it is replaced so that the final
        // message names the timeout.
        if (!finished) ec = asio::error::timed_out;
        if (!ec) return;
    }
    raise(ec, "connect");
}

MoNetConnection::~MoNetConnection() {
    // The overload with an error code keeps a failed close from throwing out of the destructor.
    error_code ignored;
    state_->socket.close(ignored);
}

void MoNetConnection::startTls(const std::string& host, Limit limit) {
    State& s = *state_;
    // The version floor, roots and verify mode are set before the stream is made, because a new
    // SSL object takes its settings from the context.
    s.tlsContext.emplace(asio::ssl::context::tls_client);
    SSL_CTX* native = s.tlsContext->native_handle();
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    std::string trustFile;
    {
        std::lock_guard<std::mutex> lock(gConfigLock);
        trustFile = gTrustFile;
    }
    error_code ec;
    if (trustFile.empty())
        s.tlsContext->set_default_verify_paths(ec);
    else
        s.tlsContext->load_verify_file(trustFile, ec);
    if (ec) throw MoNetError("trusted roots: " + ec.message());
    s.tlsContext->set_verify_mode(asio::ssl::verify_peer);
    // The stream borrows the socket by reference, so cancelling or closing the socket also ends
    // TLS operations.
    s.tls = std::make_unique<asio::ssl::stream<tcp::socket&>>(s.socket, *s.tlsContext);
    SSL* ssl = s.tls->native_handle();
    error_code notAddress;
    // Parsed only to learn whether host is a literal address; the result is dropped and the error
    // is the answer.
    asio::ip::make_address(host, notAddress);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (notAddress) {
        // A name: sent as SNI and matched against the certificate's names.
        if (!SSL_set_tlsext_host_name(ssl, host.c_str()) || !X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0))
            throw MoNetError("host name " + host);
        // A pattern such as f*.test no longer matches foo.test, while a * standing for the whole
        // label still matches.
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    } else if (!X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())) {
        throw MoNetError("address " + host);
    }
    std::size_t count = 0;
    const bool finished = s.run(
        [&](auto handler) {
            s.tls->async_handshake(asio::ssl::stream_base::client, [handler](const error_code& e) mutable { handler(e); });
        },
        limit, ec, count);
    if (!finished) throw MoNetError("TLS handshake timed out");
    if (ec) throw MoNetError("TLS handshake: " + ec.message());
}

void MoNetConnection::write(const std::string& bytes, Limit limit) {
    State& s = *state_;
    error_code ec;
    std::size_t count = 0;
    // The buffer refers to bytes without copying, which works because run returns only after the
    // handler was called. async_write completes once everything is sent or an error occurs, so
    // count needs no check.
    const bool finished = s.run(
        [&](auto handler) {
            if (s.tls)
                asio::async_write(*s.tls, asio::buffer(bytes), handler);
            else
                asio::async_write(s.socket, asio::buffer(bytes), handler);
        },
        limit, ec, count);
    if (!finished) throw MoNetSystemError("send timed out");
    if (ec) raise(ec, "send");
}

std::size_t MoNetConnection::read(char* buffer, std::size_t size, Limit limit) {
    State& s = *state_;
    error_code ec;
    std::size_t count = 0;
    // Completes as soon as some bytes are there, so a result shorter than size is normal and
    // callers must loop for more.
    const bool finished = s.run(
        [&](auto handler) {
            if (s.tls)
                s.tls->async_read_some(asio::buffer(buffer, size), handler);
            else
                s.socket.async_read_some(asio::buffer(buffer, size), handler);
        },
        limit, ec, count);
    if (!finished) throw MoNetTimeout("nothing received in time");
    // A peer that closes without TLS close-notify still ends the stream.
    if (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated) return 0;
    // The end of the stream was handled above, so what gets here is a real failure.
    if (ec) raise(ec, "receive");
    return count;
}
