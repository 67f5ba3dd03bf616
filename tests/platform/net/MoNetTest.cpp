/*
 * Checks the text encoders against fixed tables and the HTTP client against a real server on
 * 127.0.0.1. Each HTTP case starts a server whose handler reads the request and then sends a
 * prepared answer or stays silent. The tests tell three outcomes apart: a reply, no reply (false)
 * and a failure (an exception). Connection errors are provoked with a port that was just closed
 * and a resolver that finds nothing.
 */
#include "platform/net/MoNetHttp.h"
#include "platform/net/MoNetText.h"
#include "tests/platform/net/MoLoopbackServer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(MoNetText, PercentEncodingKeepsTheAddressAlphabet) {
    // A percent sign is encoded too, so text that is already encoded gets encoded again: "%20"
    // becomes "%2520". The last row needs its explicit size because it begins with a zero byte.
    const struct {
        std::string in, out;
    } cases[] = {
        {"/dir/file.xml?a=1&b=2", "/dir/file.xml?a=1&b=2"},
        {"!#$&'()*+,-./:;=?@_~AZaz09", "!#$&'()*+,-./:;=?@_~AZaz09"},
        {"a b%\"<>\\^`{|}", "a%20b%25%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("\x00\x7f\x80\xff", 4), "%00%7F%80%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(moNetPercentEncode(c.in), c.out) << c.in;
}

// One byte left over gives two characters and "==", two give three and "=". For "f", the bits
// 01100110 split into 011001 (Z) and, filled up with zeros, 100000 (g). The last row has bytes
// above 0x7F, which must not be treated as negative numbers.
TEST(MoNetText, Base64AsRfc4648) {
    const struct {
        const char *in, *out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"me:p\xc3\xa4ss", "bWU6cMOkc3M="}};
    for (const auto& c : cases) EXPECT_EQ(moNetBase64(c.in), c.out) << c.in;
}

// A reply that is no HTTP, or nothing at all within the limit, is no reply;
// a reply that stops inside its body is a failure.
TEST(MoNetHttp, TellsNoReplyFromABrokenReply) {
    const struct {
        const char* what;
        std::string answer;
        bool replied;
        bool throws;
    } cases[] = {
        {"closed at once", "", false, false},
        {"no status line", "hello\r\n\r\n", false, false},
        {"bad header line", "HTTP/1.1 200 OK\r\nno colon\r\n\r\n", false, false},
        {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, true},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true, true},
        {"no body for 204", "HTTP/1.1 204 No Content\r\n\r\n", true, false},
    };
    for (const auto& c : cases) {
        MoLoopbackServer server([&](MoLoopbackServer::Peer& peer) {
            peer.readHead();
            // The server closes the connection once the handler returns. That ends the short body
            // after 3 of its 10 bytes, and makes the empty answer a plain close.
            peer.write(c.answer);
        });
        MoNetConnection connection("127.0.0.1", server.port(), 2000ms);
        MoNetReply reply;
        // A call that throws returns nothing, so replied is not looked at for these rows.
        if (c.throws) {
            EXPECT_THROW(moNetHttpGet(connection, "/", "h", {}, 2000ms, reply), MoNetError) << c.what;
        } else {
            EXPECT_EQ(moNetHttpGet(connection, "/", "h", {}, 2000ms, reply), c.replied) << c.what;
        }
    }
}

TEST(MoNetHttp, SilentServerIsNoReplyAfterTheLimit) {
    MoLoopbackServer server([](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        // Longer than the client's limit of 200 ms, so the connection is still open and silent
        // when the client gives up.
        std::this_thread::sleep_for(600ms);
    });
    MoNetConnection connection("127.0.0.1", server.port(), 2000ms);
    MoNetReply reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(moNetHttpGet(connection, "/", "h", {}, 200ms, reply));
    // Below the 600 ms of the handler, which proves that the limit ended the call and not the
    // server closing.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 550ms);
}

TEST(MoNetConnection, RefusedConnectIsASystemErrorAndAnUnknownNameAnAddressError) {
    // The server below is a temporary that is gone at the end of its statement. Its port was free
    // a moment ago and nobody listens there now.
    unsigned short closedPort = 0;
    { closedPort = MoLoopbackServer([](MoLoopbackServer::Peer&) {}).port(); }
    EXPECT_THROW(MoNetConnection("127.0.0.1", closedPort, 1000ms), MoNetSystemError);
    // An empty address list stands for an unknown name, so the result does not depend on a real
    // name server.
    const MoNetResolver previous = MoSetNetResolver([](const std::string&) { return std::vector<std::string>(); });
    EXPECT_THROW(MoNetConnection("nowhere.motiloom.example", 80, 1000ms), MoNetAddressError);
    // The resolver is shared beyond this test, so the previous one is put back.
    MoSetNetResolver(previous);
}

}  // namespace
