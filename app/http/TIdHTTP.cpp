/*
 * Performs one blocking GET and leaves the outcome in the object's fields and the caller's stream.
 * splitAddress cuts the address into a Target, hostHeader writes its Host value, and Get takes one
 * of four routes: http or https, each direct or through a proxy. Proxied http sends the proxy the
 * absolute address; proxied https opens a CONNECT tunnel and starts TLS inside it. A missing reply
 * is raised for proxied http and direct https and passed over quietly for the other two.
 */
#include "app/http/TIdHTTP.h"

#include "app/foundation/MoLog.h"
#include "platform/net/MoNetHttp.h"
#include "platform/net/MoNetText.h"
#include "platform/os/MoUrl.h"
#include "platform/rtl/Classes.h"

#include <chrono>
#include <map>
#include <string>

namespace {

constexpr std::chrono::seconds kTunnelLimit{60};

// The address's parts as the request needs them.
struct Target {
    bool tls = false;
    std::string host;
    std::uint16_t port = 0;
    std::string path;
};

// The scheme is the address's prefix; host and port come from the URL
// parser, so what is contacted is what a domain check saw. The path keeps
// the pieces between "/" that are not empty, the query included.
bool splitAddress(const std::string& address, Target& target) {
    MoUrlParts parts;
    if (!moParseUrl(address, parts) || !parts.hasAuthority || parts.host.empty()) return false;
    if (parts.scheme == "https")
        target.tls = true;
    else if (parts.scheme != "http")
        return false;
    target.host = parts.host;
    // An IPv6 literal loses its brackets for connecting; hostHeader knows it by its colon and puts
    // them back.
    if (target.host.front() == '[') target.host = target.host.substr(1, target.host.size() - 2);
    unsigned long port = target.tls ? 443 : 80;
    if (!parts.port.empty()) {
        // More than five digits count as 0 and are refused, so stoul cannot overflow; 99999 fails
        // the range test instead.
        port = parts.port.size() > 5 ? 0 : std::stoul(parts.port);
        if (port == 0 || port > 65535) return false;
    }
    target.port = static_cast<std::uint16_t>(port);
    std::string rest = address.substr(address.find("//") + 2);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    rest = authorityEnd == std::string::npos ? std::string() : rest.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#'));
    std::string path;
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t slash = rest.find('/', start);
        const std::string piece = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A query straight after the host gets no slash here; the line after the loop adds it, so
        // "?q=1" becomes "/?q=1" and an empty path "/".
        if (!piece.empty()) path += (path.empty() && piece[0] == '?' ? "" : "/") + piece;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (path.empty() || path[0] == '?') path = "/" + path;
    target.path = path;
    return true;
}

// "host" or "host:port" as the Host header names it.
std::string hostHeader(const Target& target) {
    const std::string host = target.host.find(':') != std::string::npos ? "[" + target.host + "]" : target.host;
    // The scheme's default port is left out: https on 443 gives "host", on 8443 "host:8443".
    return target.port == (target.tls ? 443 : 80) ? host : host + ":" + std::to_string(target.port);
}

}  // namespace

TIdTCPClient::~TIdTCPClient() = default;

void TIdTCPClient::init() { Request = std::make_unique<TIdRequest>(); }

// The base constructor has already run its own init, which makes Request; this one makes the other
// parts. The argument is not used.
TIdHTTP::TIdHTTP(void*) { init(); }

TIdHTTP::~TIdHTTP() = default;

void TIdHTTP::init() {
    ProxyParams = std::make_unique<TIdProxyParams>();
    URL = std::make_unique<TIdURLParams>();
    Response = std::make_unique<TIdResponse>();
}

void TIdHTTP::Get(const UnicodeString& address, TStream* stream) {
    const std::string text = address.ToUtf8();
    std::map<std::string, std::string> headers;
    if (!Request->UserAgent.IsEmpty()) headers["User-Agent"] = Request->UserAgent.ToUtf8();
    if (!Request->ContentType.IsEmpty()) headers["Content-Type"] = Request->ContentType.ToUtf8();
    if (Request->BasicAuthentication)
        headers["Authorization"] = "Basic " + moNetBase64(Request->Username.ToUtf8() + ":" + Request->Password.ToUtf8());
    const MoNetHeaders headerLines(headers.begin(), headers.end());
    const MoNetConnection::Limit limit{ReadTimeout};
    // Reset for each call, so a reused object does not show an earlier failure.
    SocketErrorKind = 0;
    bool raiseNoReply = false;
    try {
        Target target;
        // Caught below like a network failure: an address that cannot be used ends as
        // SocketErrorKind 4, not as an exception for the caller.
        if (!splitAddress(text, target)) throw MoNetError("not an http or https address");
        const std::string path = moNetPercentEncode(target.path);
        MoNetReply reply;
        bool replied = false;
        if (!ProxyParams->ProxyServer.IsEmpty()) {
            const int proxyPort = ProxyParams->ProxyPort;
            if (proxyPort <= 0 || proxyPort > 65535) throw MoNetError("bad proxy port");
            MoNetConnection connection(ProxyParams->ProxyServer.ToUtf8(), static_cast<std::uint16_t>(proxyPort), limit);
            if (!target.tls) {
                raiseNoReply = true;
                const std::string absolute = moNetPercentEncode("http://" + hostHeader(target) + target.path);
                replied = moNetHttpGet(connection, absolute, hostHeader(target), headerLines, limit, reply);
            } else {
                // The proxy's answer to CONNECT is not judged: a refusal shows
                // in the TLS run that follows.
                const std::string authority = hostHeader(Target{true, target.host, target.port, ""}) +
                                              (target.port == 443 ? ":443" : "");
                // CONNECT has to name the port, and hostHeader leaves 443 out, so it was added
                // back above: "host:443".
                int status = 0;
                moNetRawRequest(connection, "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n",
                                kTunnelLimit, status);
                // The handshake names the target, not the proxy. From here the connection speaks
                // to the target, which is why the request carries the plain path and not the
                // absolute address.
                connection.startTls(target.host, limit);
                replied = moNetHttpGet(connection, path, hostHeader(target), headerLines, limit, reply);
            }
        } else {
            MoNetConnection connection(target.host, target.port, limit);
            if (target.tls) {
                raiseNoReply = true;
                connection.startTls(target.host, limit);
            }
            replied = moNetHttpGet(connection, path, hostHeader(target), headerLines, limit, reply);
        }
        // On both ways out, ResponseCode and Response keep what they held before the call.
        if (!replied) {
            if (raiseNoReply) throw EIdNoReply();
            return;
        }
        ResponseCode = reply.status;
        Response->ResponseCode = reply.status;
        // c_str ends the text at the first zero byte, so a binary body is cut short here, while
        // the stream receives all of its bytes.
        Response->ResponseText = UnicodeString::FromUtf8(std::string(reply.body.c_str()));
        if (!reply.body.empty()) stream->WriteBuffer(reply.body.data(), static_cast<int>(reply.body.size()));
    } catch (const MoNetAddressError&) {
        SocketErrorKind = 3;
    } catch (const MoNetSystemError&) {
        SocketErrorKind = 2;
    } catch (const MoNetError&) {
        SocketErrorKind = 4;
    }
    if (SocketErrorKind != 0) writeLog(MoLogLevel::error, u"  socket error :%d", {SocketErrorKind});
}
