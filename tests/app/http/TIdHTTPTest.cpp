/*
 * Runs the HTTP client against loopback servers that play scripted peers, and checks both the
 * bytes it sends and what it leaves in its stream, status and error fields. The fixture redirects
 * name lookup, certificate trust and logging for the length of one test and puts them back
 * afterwards. Most tests are tables of cases with a fresh client for each, so no state carries
 * over from one request to the next. Replies with any status count as success; failures appear as
 * an error kind or, on some routes, as an exception.
 */
#include "app/http/TIdHTTP.h"

#include "app/foundation/MoLog.h"
#include "platform/net/MoNetConnection.h"
#include "platform/rtl/Classes.h"
#include "tests/platform/net/MoLoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The https cases use this name because the host name is checked against the certificate, and the
// "trusted" one is accepted for it.
const std::string kHost = "updates.motiloom.example";

std::string reply(const std::string& body, const std::string& status = "200 OK") {
    return MoLoopbackServer::reply(body, status);
}

// Names of the test domain resolve to the loopback address, unknown names
// to nothing; the log goes to a file of the test's own.
class TIdHTTPTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = MoSetNetResolver([](const std::string& host) {
            return host == kHost || host == "other.motiloom.example" || host == "127.0.0.1"
                       ? std::vector<std::string>{"127.0.0.1"}
                       : std::vector<std::string>();
        });
        // Makes the test authority the trusted one, so that the "trusted" server certificate
        // verifies.
        moNetSetTrustFileForTests(MoTestPki::get().caFile);
        // Tests of one program may run at once.
        log_ = std::filesystem::path(std::getenv("TMPDIR")) /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
        setLogFilePath(UnicodeString::FromUtf8(log_.string()));
    }
    void TearDown() override {
        MoSetNetResolver(previous_);
        moNetSetTrustFileForTests(std::string());
        // The log is pointed away from the file before the file is removed.
        setLogFilePath(UnicodeString());
        std::filesystem::remove(log_);
    }
    // A log file that does not exist reads as an empty text.
    std::string logText() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // One Get; the stream's bytes.
    std::string get(TIdHTTP& http, const std::string& address) {
        TMemoryStream stream;
        http.Get(UnicodeString::FromUtf8(address), &stream);
        return stream.Bytes();
    }

    MoNetResolver previous_;
    std::filesystem::path log_;
};

// An empty path is sent as "/", and repeated slashes collapse to one, while the query goes out
// unchanged. The whole head is compared, so any additional header line fails the test; the Host
// line carries the port because it is not the default one.
TEST_F(TIdHTTPTest, RequestTargetsAndHeaderLines) {
    const struct {
        std::string path, target;
    } cases[] = {
        {"/dir/file.xml?a=1&b=2", "/dir/file.xml?a=1&b=2"},
        {"", "/"},
        {"//dir//f", "/dir/f"},
        {"/q?x=https", "/q?x=https"},  // "https" in the query keeps plain http
    };
    for (const auto& c : cases) {
        MoLoopbackServer server([](MoLoopbackServer::Peer& peer) {
            peer.readHead();
            peer.write(reply("ok"));
        });
        TIdHTTP http(nullptr);
        http.Request->UserAgent = u"agent";
        const std::string host = kHost + ":" + std::to_string(server.port());
        EXPECT_EQ(get(http, "http://" + host + c.path), "ok") << c.path;
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0], "GET " + c.target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: agent\r\n\r\n")
            << c.path;
    }
}

TEST_F(TIdHTTPTest, BasicAuthenticationGoesFirstInNameOrder) {
    MoLoopbackServer server([](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        peer.write(reply(""));
    });
    TIdHTTP http(nullptr);
    http.Request->UserAgent = u"agent";
    http.Request->ContentType = u"text/xml";
    http.Request->BasicAuthentication = true;
    http.Request->Username = u"me";
    http.Request->Password = u"pw";
    get(http, "http://127.0.0.1:" + std::to_string(server.port()) + "/");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string head = server.requests()[0];
    // The credentials are "me:pw" in Base64. The search text spans three adjacent lines, which
    // fixes their order and leaves no room for another line between them.
    EXPECT_NE(head.find("\r\nAuthorization: Basic bWU6cHc=\r\nContent-Type: text/xml\r\nUser-Agent: agent\r\n"),
              std::string::npos)
        << head;
}

TEST_F(TIdHTTPTest, BodiesOfEveryFramingAndStatusByteExact) {
    // The length is given because the literal would otherwise end at its zero byte.
    const std::string binary("ab\0cd", 5);
    const struct {
        const char* what;
        std::string answer, body, text;
        int status;
    } cases[] = {
        {"length", reply("<x/>\n"), "<x/>\n", "<x/>\n", 200},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;ext\r\nabc\r\nA\r\n0123456789\r\n0\r\nT: 1\r\n\r\n",
         "abc0123456789", "abc0123456789", 200},
        {"close", "HTTP/1.0 200 OK\r\n\r\nuntil the end", "until the end", "until the end", 200},
        {"not found", reply("missing", "404 Not Found"), "missing", "missing", 404},
        {"zero byte", reply(binary), binary, "ab", 200},
        {"redirect not followed", "HTTP/1.1 302 Found\r\nLocation: http://x/\r\nContent-Length: 2\r\n\r\nmv", "mv", "mv", 302},
    };
    // The stream receives the body byte for byte, but the response text ends at the first zero
    // byte: five bytes against "ab". In the chunked case the sizes are hexadecimal, 3 + A = 13
    // bytes, and the chunk extension and the trailer line do not reach the body.
    for (const auto& c : cases) {
        MoLoopbackServer server([&](MoLoopbackServer::Peer& peer) {
            peer.readHead();
            peer.write(c.answer);
        });
        TIdHTTP http(nullptr);
        TMemoryStream stream;
        // Get writes from the stream's current position and keeps what was there before.
        stream.Write("pre", 3);
        http.Get(UnicodeString::FromUtf8("http://127.0.0.1:" + std::to_string(server.port()) + "/f"), &stream);
        EXPECT_EQ(stream.Bytes(), "pre" + c.body) << c.what;
        EXPECT_EQ(http.ResponseCode, c.status) << c.what;
        EXPECT_EQ(http.Response->ResponseCode, c.status) << c.what;
        EXPECT_EQ(http.Response->ResponseText.ToUtf8(), c.text) << c.what;
        EXPECT_EQ(http.SocketErrorKind, 0) << c.what;
    }
}

TEST_F(TIdHTTPTest, SocketFailuresSetTheirKindAndLogIt) {
    // The temporary server is gone at the end of its statement, which leaves a port number that
    // nothing listens on.
    unsigned short closedPort = 0;
    { closedPort = MoLoopbackServer([](MoLoopbackServer::Peer&) {}).port(); }
    const std::string big(20 * 1024 * 1024, 'x');
    MoLoopbackServer bigBody([&](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        peer.write("HTTP/1.1 200 OK\r\n\r\n" + big);
    });
    MoLoopbackServer endlessHead([](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        peer.write("HTTP/1.1 200 OK\r\n");
        // Writes until the client gives up and closes the connection, so this peer ends only if
        // the client limits the size of a head.
        while (peer.write("X-Filler: " + std::string(1000, 'y') + "\r\n")) {}
    });
    // Announces 20 * 1024 * 1024 = 20971520 bytes but sends two, so the announced length alone has
    // to be enough for the refusal.
    MoLoopbackServer bigLength([](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        peer.write("HTTP/1.1 200 OK\r\nContent-Length: 20971520\r\n\r\nxx");
    });
    const struct {
        const char* what;
        std::string address;
        int kind;
    } cases[] = {
        {"unknown host", "http://nowhere.invalid/x", 3},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 2},
        {"20 MiB close-delimited body", "http://127.0.0.1:" + std::to_string(bigBody.port()) + "/", 4},
        {"20 MiB announced", "http://127.0.0.1:" + std::to_string(bigLength.port()) + "/", 4},
        {"endless header", "http://127.0.0.1:" + std::to_string(endlessHead.port()) + "/", 4},
        {"no http address", "ftp://127.0.0.1/x", 4},
        {"scheme only inside", "xhttp://127.0.0.1/", 4},
    };
    // An unresolved name gives kind 3 and a refused connection kind 2; oversized replies and
    // unusable addresses share kind 4. The stream stays empty in each case, also where part of a
    // body had already arrived.
    for (const auto& c : cases) {
        // Otherwise a line logged by an earlier case with the same kind would satisfy the search
        // below.
        std::filesystem::remove(log_);
        TIdHTTP http(nullptr);
        // A marker value: finding 7 again shows that a failed request leaves the response object
        // untouched.
        http.Response->ResponseCode = 7;
        EXPECT_EQ(get(http, c.address), "") << c.what;
        EXPECT_EQ(http.SocketErrorKind, c.kind) << c.what;
        EXPECT_EQ(http.Response->ResponseCode, 7) << c.what;
        EXPECT_NE(logText().find("  socket error :" + std::to_string(c.kind)), std::string::npos) << c.what;
    }
}

TEST_F(TIdHTTPTest, TlsVerifiesChainAndHostName) {
    const struct {
        const char* certificate;
        int kind;
        std::string body;
    } cases[] = {{"trusted", 0, "secret"}, {"selfSigned", 4, ""}, {"otherHost", 4, ""}};
    // Only the certificate that passes both checks yields the body. A self-signed one and one for
    // another host end with kind 4 and an empty stream, although the server has the same reply
    // ready.
    for (const auto& c : cases) {
        MoLoopbackServer server(
            [](MoLoopbackServer::Peer& peer) {
                peer.readHead();
                peer.write(reply("secret"));
            },
            c.certificate);
        TIdHTTP http(nullptr);
        EXPECT_EQ(get(http, "https://" + kHost + ":" + std::to_string(server.port()) + "/v.xml"), c.body)
            << c.certificate;
        EXPECT_EQ(http.SocketErrorKind, c.kind) << c.certificate;
    }
}

// Plain http sends the proxy one request with the full address as its target. https first asks for
// a tunnel to host and port 443, then sends an ordinary request with only the path inside TLS.
// That makes three heads for two calls.
TEST_F(TIdHTTPTest, ProxyRoutes) {
    MoLoopbackServer proxy([](MoLoopbackServer::Peer& peer) {
        const std::string head = peer.readHead();
        if (head.rfind("CONNECT ", 0) == 0) {
            // The tunnel must be confirmed in clear text before TLS starts, since the client waits
            // for this answer first.
            peer.write("HTTP/1.1 200 Connection established\r\n\r\n");
            if (!peer.startTls("trusted")) return;
            peer.readHead();
            peer.write(reply("tunnelled"));
        } else {
            peer.write(reply("proxied"));
        }
    });
    TIdHTTP plain(nullptr);
    plain.ProxyParams->ProxyServer = u"127.0.0.1";
    plain.ProxyParams->ProxyPort = proxy.port();
    EXPECT_EQ(get(plain, "http://" + kHost + "/p?q=1"), "proxied");
    TIdHTTP tls(nullptr);
    tls.ProxyParams->ProxyServer = u"127.0.0.1";
    tls.ProxyParams->ProxyPort = proxy.port();
    EXPECT_EQ(get(tls, "https://" + kHost + "/v.xml"), "tunnelled");
    const std::vector<std::string> heads = proxy.requests();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0].substr(0, heads[0].find("\r\n")), "GET http://" + kHost + "/p?q=1 HTTP/1.1");
    EXPECT_EQ(heads[1], "CONNECT " + kHost + ":443 HTTP/1.1\r\nHost: " + kHost + ":443\r\n\r\n");
    EXPECT_EQ(heads[2], "GET /v.xml HTTP/1.1\r\nHost: " + kHost + "\r\n\r\n");
}

// Without a reply the proxied http and the direct https routes raise; the
// direct http and tunnel routes return with nothing set.
TEST_F(TIdHTTPTest, NoReplyRaisesOnlyOnItsRoutes) {
    // Reads the request and returns without answering, so the client sees the connection end with
    // no reply.
    auto silent = [](MoLoopbackServer::Peer& peer) { peer.readHead(); };
    MoLoopbackServer plain(silent);
    MoLoopbackServer secure(silent, "trusted");
    // Completes the tunnel and the TLS handshake and falls silent only at the inner request, so
    // the case tests the missing reply and not a failed connection.
    MoLoopbackServer tunnel([](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        peer.write("HTTP/1.1 200 Connection established\r\n\r\n");
        if (peer.startTls("trusted")) peer.readHead();
    });
    const struct {
        const char* what;
        std::string address;
        unsigned short proxyPort;
        bool raises;
    } cases[] = {
        {"direct http", "http://127.0.0.1:" + std::to_string(plain.port()) + "/", 0, false},
        {"direct https", "https://" + kHost + ":" + std::to_string(secure.port()) + "/", 0, true},
        {"proxied http", "http://" + kHost + "/", plain.port(), true},
        {"tunnel", "https://" + kHost + "/", tunnel.port(), false},
    };
    for (const auto& c : cases) {
        TIdHTTP http(nullptr);
        // Port 0 in the table stands for a direct connection.
        if (c.proxyPort) {
            http.ProxyParams->ProxyServer = u"127.0.0.1";
            http.ProxyParams->ProxyPort = c.proxyPort;
        }
        TMemoryStream stream;
        const UnicodeString address = UnicodeString::FromUtf8(c.address);
        if (c.raises)
            EXPECT_THROW(http.Get(address, &stream), EIdNoReply) << c.what;
        else
            EXPECT_NO_THROW(http.Get(address, &stream)) << c.what;
        // A missing reply is not counted as a socket error on any route, so on those that do not
        // raise, a response code of 0 is the sign that nothing came.
        EXPECT_EQ(http.SocketErrorKind, 0) << c.what;
        EXPECT_EQ(http.ResponseCode, 0) << c.what;
        EXPECT_EQ(stream.Size(), 0) << c.what;
    }
}

}  // namespace
