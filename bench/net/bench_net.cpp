// One update-sized download as the user waits for it: a 4 MiB body from a
// server on the loopback address, over plain HTTP and over TLS, through
// the program's HTTP client and, as the peer in the same run, through curl
// on the same addresses (its start-up included, as a fetch of ours
// includes its connection).

#include "app/http/TIdHTTP.h"
#include "platform/net/MoNetConnection.h"
#include "platform/rtl/Classes.h"
#include "tests/platform/net/MoLoopbackServer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The loopback address itself: the test certificate names it too.
const std::string kHost = "127.0.0.1";
const std::string kBody(4 * 1024 * 1024, 'x');

MoLoopbackServer::Handler serving() {
    return [](MoLoopbackServer::Peer& peer) {
        peer.readHead();
        peer.write(MoLoopbackServer::reply(kBody));
    };
}

void useLoopback() { moNetSetTrustFileForTests(MoTestPki::get().caFile); }

void fetch(benchmark::State& state, bool tls) {
    useLoopback();
    MoLoopbackServer server(serving(), tls ? "trusted" : "");
    const std::string address =
        std::string(tls ? "https://" : "http://") + kHost + ":" + std::to_string(server.port()) + "/big";
    for (auto _ : state) {
        TIdHTTP http(nullptr);
        TMemoryStream stream;
        http.Get(UnicodeString::FromUtf8(address), &stream);
        if (stream.Bytes().size() != kBody.size()) state.SkipWithError("short body");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBody.size()));
}

void curl(benchmark::State& state, bool tls) {
    useLoopback();
    MoLoopbackServer server(serving(), tls ? "trusted" : "");
    const std::string port = std::to_string(server.port());
    const std::string command = std::string("curl -s -o /dev/null") +
                                (tls ? " --cacert " + MoTestPki::get().caFile : std::string()) + " " +
                                (tls ? "https://" : "http://") + kHost + ":" + port + "/big";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBody.size()));
}

BENCHMARK_CAPTURE(fetch, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(curl, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(fetch, tls, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(curl, tls, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
