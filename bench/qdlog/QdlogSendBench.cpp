// The sender's work: storing lines into the hourly file, packing a 100 MB
// log beside Debian's zip on the same file, and one upload of the packed
// log to a statistics server on loopback.
#include "libqdlog/qdlogsend/Compress.h"
#include "libqdlog/qdlogsend/ReportConnection.h"
#include "libqdlog/qdlogsend/SendThread.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Three workloads run under gFolder, a string defined in another source that main fills before any
// case starts, so paths are built inside functions and not during static initialization. Generated
// record lines feed both the store case, which queues them in memory, and one large log that the
// packing and upload cases share. The upload case packs that log first, then sends the bytes to a
// server thread in this same process. Each case prepares what it needs, so it can run alone under
// a filter.
extern std::string gFolder;
extern char** environ;

namespace {

// Command names repeat after 97 lines while the count differs on each line: 100 gives Command3,
// count 100 and time 14:05:40. Seconds are not padded, so 65 ends in 14:05:5. The closing newline
// lets callers join lines as they are.
std::string recordLine(int i) {
    return "{ \"ver\":100, \"build\":\"1133\", \"operation\":{\"command\":\"Command" + std::to_string(i % 97) +
           "\",\"count\":\"" + std::to_string(i) + "\",\"time\":\"2015/03/07 14:05:" + std::to_string(i % 60) +
           "\"} }\n";
}

// Keeps the system's environment but moves home into the run's folder and drops system log
// messages.
qdlogsend::SendEnvironment benchEnvironment() {
    qdlogsend::SendEnvironment env = qdlogsend::systemSendEnvironment();
    env.home = gFolder;
    env.systemLog = [](const std::string&) {};
    return env;
}

void BM_StoreLines(benchmark::State& state) {
    qdlogsend::SendSettings settings;
    settings.g_AppID = "bench-store";
    settings.g_Prefix = "bench";
    qdlogsend::SendThread thread(settings, benchEnvironment());
    thread.SetDirectory(gFolder + "/Documents/Quendrith/qdlog/bench-store");
    std::vector<std::string> lines;
    for (int i = 0; i < 100000; ++i) lines.push_back(recordLine(i));
    for (auto _ : state) {
        // Clearing the folder and queueing the lines stay off the clock, and each round starts
        // without the files of the round before.
        state.PauseTiming();
        std::filesystem::remove_all(thread.directory());
        for (const std::string& line : lines) thread.LogPush(line);
        state.ResumeTiming();
        thread.Output();  // one store round of 100,000 lines
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(lines.size()));
}
BENCHMARK(BM_StoreLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

const std::string& bigLog() {
    // The static's initializer runs once, on the first call; later calls only return the path.
    static std::string path = [] {
        std::string file = gFolder + "/01150207_14_bench.json";
        std::ofstream out(file, std::ios::binary);
        std::uint64_t written = 0;
        // Stops after the first line that reaches 100,000,000 bytes, so the file ends on a whole
        // line and exceeds the mark by less than one line.
        for (int i = 0; written < 100000000; ++i) {
            std::string line = recordLine(i);
            out << line;
            written += line.size();
        }
        // The stream closes as the lambda returns, so the file is flushed before a caller gets its
        // path.
        return file;
    }();
    return path;
}

void BM_PackLog100MB_Compress(benchmark::State& state) {
    std::string archive = gFolder + "/packed.zip";
    for (auto _ : state) {
        ::unlink(archive.c_str());
        if (!qdlogsend::Compress(archive, bigLog())) state.SkipWithError("Compress failed");
    }
    // The rate counts log bytes read, not archive bytes written, which keeps it comparable with
    // the zip case whatever the compression.
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(bigLog())));
    state.counters["archive_MB"] = double(std::filesystem::file_size(archive)) / 1e6;
}
BENCHMARK(BM_PackLog100MB_Compress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PackLog100MB_DebianZip(benchmark::State& state) {
    std::string archive = gFolder + "/debian.zip";
    std::string log = bigLog();
    // The old archive has to go first, because zip would update an existing one instead of
    // creating it.
    for (auto _ : state) {
        ::unlink(archive.c_str());
        std::string program = "/usr/bin/zip";
        std::string quiet = "-qj";
        char* argv[] = {program.data(), quiet.data(), archive.data(), log.data(), nullptr};
        pid_t pid = 0;
        // Starts as a failure, so a spawn that never happens is reported like a bad exit.
        int status = 1;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) ::waitpid(pid, &status, 0);
        if (status != 0) state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(log)));
    state.counters["archive_MB"] = double(std::filesystem::file_size(archive)) / 1e6;
}
// Real time: the work happens in the child process.
BENCHMARK(BM_PackLog100MB_DebianZip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Reads each upload whole and answers four zero bytes.
class LoopbackServer {
public:
    // Port 0 lets the kernel choose a free port, which getsockname reads back. Listening begins
    // before the thread starts, so a client may connect as soon as the constructor returns.
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            for (;;) {
                int peer = ::accept(fd_, nullptr, nullptr);
                if (peer < 0) return;
                std::vector<char> buffer(1 << 20);
                unsigned char header[28];
                // MSG_WAITALL waits for the whole header; a peer that closes earlier gets no
                // answer.
                if (::recv(peer, header, 28, MSG_WAITALL) == 28) {
                    // The last four header bytes are the body length, high byte first: 0, 1, 0, 2
                    // means 65538. The first is widened before its shift, since 0x80 or more would
                    // not fit a signed int.
                    std::uint64_t left = (std::uint64_t(header[24]) << 24) | (header[25] << 16) | (header[26] << 8) | header[27];
                    while (left > 0) {
                        ssize_t n = ::recv(peer, buffer.data(), std::min<std::uint64_t>(left, buffer.size()), 0);
                        if (n <= 0) break;
                        left -= std::uint64_t(n);
                    }
                    unsigned char ok[4] = {0, 0, 0, 0};
                    ::send(peer, ok, 4, MSG_NOSIGNAL);
                }
                ::close(peer);
            }
        });
    }
    // Shutdown wakes the blocked accept, whose failure ends the thread; without it the join could
    // wait forever.
    ~LoopbackServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
    // The thread holds this object's address, so the object must stay in place until the
    // destructor has joined it.
    std::thread thread_;
};

void BM_UploadPackedLog(benchmark::State& state) {
    std::string archive = gFolder + "/upload.zip";
    ::unlink(archive.c_str());
    qdlogsend::Compress(archive, bigLog());
    std::vector<unsigned char> bytes;
    qdlogsend::FileAllRead(archive, bytes, 0);
    LoopbackServer server;
    for (auto _ : state) {
        auto result = qdlogsend::SendReport("127.0.0.1", server.port(), bytes, std::chrono::seconds(5),
                                            std::chrono::seconds(30));
        if (result != qdlogsend::UploadResult::Accepted) state.SkipWithError("upload failed");
    }
    // Counts packed bytes, so this rate is not comparable with the packing cases.
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}
BENCHMARK(BM_UploadPackedLog)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
