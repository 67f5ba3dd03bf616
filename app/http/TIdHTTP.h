#pragma once
// The program's HTTP client: one blocking GET of an http or https address,
// directly or through an HTTP proxy, on the network layer of platform/net.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

class TStream;

// Raised by Get when a request on the proxy route or the direct TLS route
// gets no reply; carries the integer 1.
class EIdNoReply : public std::runtime_error {
public:
    EIdNoReply() : std::runtime_error("no reply") {}
    int code() const { return 1; }
};

struct TIdRequest {
    virtual ~TIdRequest() = default;
    UnicodeString Host;
    UnicodeString Username;
    UnicodeString Password;
    UnicodeString UserAgent;
    UnicodeString ContentType;
    bool BasicAuthentication = false;
};

class TIdTCPClient {
public:
    TIdTCPClient() { init(); }
    virtual ~TIdTCPClient();

    std::unique_ptr<TIdRequest> Request;
    std::int32_t ReadTimeout = 20000;

private:
    void init();
};

struct TIdProxyParams {
    UnicodeString ProxyServer;
    std::int32_t ProxyPort = 0;
};

struct TIdURLParams {
    UnicodeString URL;
};

struct TIdResponse {
    UnicodeString ResponseText;
    std::int32_t ResponseCode = 0;
};

class TIdHTTP : public TIdTCPClient {
public:
    explicit TIdHTTP(void* application);
    ~TIdHTTP() override;

    // Fetches the address, appending the body of any status to the stream.
    // A socket-layer failure sets SocketErrorKind (2 system, 3 address,
    // 4 other) and logs "  socket error :%d"; no reply raises EIdNoReply on
    // the proxy and direct TLS routes and returns quietly on the others.
    void Get(const UnicodeString& address, TStream* stream);

    std::int32_t SocketErrorKind = 0;
    std::unique_ptr<TIdProxyParams> ProxyParams;
    std::unique_ptr<TIdURLParams> URL;
    std::unique_ptr<TIdResponse> Response;
    std::int32_t ResponseCode = 0;

private:
    void init();
};
