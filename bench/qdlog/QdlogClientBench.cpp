// What one usage record costs the main program: qdlogLogAdd of a 2 KiB
// record with no sender (looked for, launch skipped, queued) and with a
// sender that reads everything at once.
#include "libqdlog/qdlog/qdlog.h"
#include "platform/ipc/MoIpcFolder.h"
#include "platform/ipc/MoIpcServer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

std::string gFolder;  // XDG_RUNTIME_DIR and HOME of the whole run

namespace {

std::string record2k() { return "{\"text\":\"" + std::string(2048 - 11, 'x') + "\"}"; }

void BM_LogAddNoSender(benchmark::State& state) {
    qdlogInit2("", "bench-none", "127.0.0.1", 16412, "", "1", 0);
    std::string value = record2k();
    for (auto _ : state) qdlogLogAdd("operation", value.c_str());
    qdlogRelease();
}
BENCHMARK(BM_LogAddNoSender);

void BM_LogAddReadingSender(benchmark::State& state) {
    auto server = MoIpcServer::open(moIpcDefaultLink(), "bench-reading");
    std::atomic<bool> running{true};
    std::atomic<long> lines{0};
    std::thread reader([&] {
        // After the last call, read on until the link has been quiet a while.
        long seen = -1;
        while (running || seen != lines) {
            seen = lines;
            server->serve(running ? 10 : 100, [&](const MoIpcFrame& frame) { lines += frame.kind == 1; });
        }
    });
    qdlogInit2("", "bench-reading", "127.0.0.1", 16412, "", "1", 0);
    std::string value = record2k();
    for (auto _ : state) qdlogLogAdd("operation", value.c_str());
    qdlogRelease();
    running = false;
    reader.join();
    state.counters["delivered"] = double(lines) / double(state.iterations());
}
BENCHMARK(BM_LogAddReadingSender);

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/motiloom-bench-XXXXXX";
    gFolder = ::mkdtemp(pattern);
    ::setenv("XDG_RUNTIME_DIR", gFolder.c_str(), 1);
    ::setenv("HOME", gFolder.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(gFolder);
    return 0;
}
