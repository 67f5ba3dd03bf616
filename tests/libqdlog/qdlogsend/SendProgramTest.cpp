// The sender program as the client starts it: its command line, one sender
// per id, its end, and a record's whole way to the statistics server.
#include "libqdlog/qdlog/Client.h"
#include "libqdlog/qdlogsend/AppDelegate.h"
#include "platform/ipc/MoIpcConnection.h"
#include "platform/ipc/MoIpcFolder.h"
#include "platform/ipc/MoIpcFrame.h"
#include "tests/libqdlog/qdlogsend/SenderTestSupport.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class SendProgram : public ::testing::Test {
protected:
    std::vector<std::string> environment() const {
        return {"HOME=" + home.path(), "XDG_RUNTIME_DIR=" + (home / "run")};
    }
    MoIpcLink link() const { return testLink(home / "run/qdlog"); }
    std::string dataFolder() const { return home / "Documents/Quendrith/qdlog/test"; }
    pid_t start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), QDLOGSEND_PATH);
        return startProgram(arguments, environment());
    }

    TempFolder home;
};

const std::string kLine = "{ \"ver\":100, \"build\":\"1\", \"k\":{} }\n";

}  // namespace

TEST_F(SendProgram, WithoutAnAppIdItEndsAtOnceHavingMadeNothing) {
    EXPECT_EQ(waitProgram(start({"/Host:127.0.0.1", "/Port:1"}), 5s), 0);
    EXPECT_TRUE(folderNames(home.path()).empty());
}

TEST_F(SendProgram, NamesThatLeadOutOfItsFoldersAreRefused) {
    for (const char* argument : {"/AppID:../x", "/AppID:a/b", "/AppID:..", "/Prefix:../p"}) {
        SCOPED_TRACE(argument);
        std::vector<std::string> arguments = {"/AppID:test", argument};
        EXPECT_EQ(waitProgram(start(arguments), 5s), qdlogsend::kExitRefused);
        EXPECT_TRUE(folderNames(home.path()).empty());
    }
}

TEST_F(SendProgram, OneSenderPerIdAndAStopRequestEndsItAfterItsLastRounds) {
    ASSERT_TRUE(moIpcMakePrivateFolder(link().folder));
    auto client = MoIpcRegistration::acquire(link().folder, "test_client");
    pid_t first = start({"/AppID:test", "/Prefix:mo6", "/Host:", "/Port:1"});
    ASSERT_TRUE(waitUntil([&] { return moIpcIsRegistered(link().folder, "test"); }));
    EXPECT_EQ(waitProgram(start({"/AppID:test"}), 5s), qdlogsend::kExitNameTaken);
    EXPECT_TRUE(moIpcIsRegistered(link().folder, "test")) << "the first serves on";

    auto connection = MoIpcConnection::connect(link(), "test");
    ASSERT_TRUE(connection);
    connection->send(moIpcEncodeFrame(MoIpcFrameKind::Line, kLine), MoIpcConnection::Deadline::clock::now() + 1s);
    connection.reset();
    std::this_thread::sleep_for(50ms);  // let the line in before the stop
    ::kill(first, SIGTERM);
    EXPECT_EQ(waitProgram(first, 5s), qdlogsend::kExitDone);
    auto logs = folderNames(dataFolder());
    ASSERT_EQ(logs.size(), 1u) << "the queued line was stored at the last round";
    EXPECT_NE(readFile(dataFolder() + "/" + logs[0]).find("{ \"ver\":100, \"build\":\"1\", \"k\":{}"), std::string::npos);
    EXPECT_EQ(modeOf(dataFolder()), 0700u);
    EXPECT_EQ(modeOf(dataFolder() + "/" + logs[0]), 0600u);
    EXPECT_FALSE(moIpcIsRegistered(link().folder, "test"));
}

// The main program's way: the client starts the sender and hands it three
// records; once the client is killed, the sender stores, uploads and ends.
TEST_F(SendProgram, RecordsReachTheServerAfterTheClientIsKilled) {
    // The client is forked before the server's thread starts and learns the
    // server's port through a pipe.
    int portPipe[2];
    ASSERT_EQ(::pipe(portPipe), 0);
    std::optional<FakeStatisticsServer> server;
    bool ready = false;
    pid_t client = forkAndHold(
        [&] {
            ::close(portPipe[1]);
            int port = 0;
            if (::read(portPipe[0], &port, sizeof port) != sizeof port) return false;
            ::setenv("HOME", home.path().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
            static qdlog::Client log(qdlog::systemEnvironment());
            log.init2(QDLOGSEND_PATH, "test", "127.0.0.1", std::uint32_t(port), "", "1", 0);
            log.disable(false);
            // The sender holds its name a moment before it listens; records
            // added in between would wait in the client for the next one.
            bool listening =
                waitUntil([] { return MoIpcConnection::connect(moIpcDefaultLink(), "test") != nullptr; }, 60s);
            for (int i = 0; i < 3; ++i) log.logAdd("k", std::to_string(i).c_str());
            return listening && log.queuedCount() == 0;
        },
        ready,
        [&] {
            server.emplace();
            const int port = server->port();
            (void)!::write(portPipe[1], &port, sizeof port);
        });
    ::close(portPipe[0]);
    ::close(portPipe[1]);
    ASSERT_GT(client, 0);
    ASSERT_TRUE(ready) << "the sender started and took the records";

    // The default interval of an hour: nothing is uploaded before the end.
    ASSERT_TRUE(waitUntil([&] { return !folderNames(dataFolder()).empty(); }, 60s)) << "a store round";
    EXPECT_EQ(server->connections(), 0);
    ::kill(client, SIGKILL);
    ::waitpid(client, nullptr, 0);

    // At its next liveness check the sender finds the client gone.
    ASSERT_TRUE(waitUntil([&] { return !moIpcIsRegistered(link().folder, "test"); }, 60s)) << "the sender ended";
    ASSERT_EQ(server->uploads().size(), 1u);
    std::string archive = home / "upload.zip";
    writeFile(archive, server->uploads()[0].archive);
    auto entries = zipEntries(archive);
    ASSERT_EQ(entries.size(), 1u);
    std::string records = entries[0].second;
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 3);
    unsigned char address[6];
    std::string end = qdlogsend::GetMacAddress(qdlogsend::MacSource(), address) ? ", \"mid\":\"" : " }";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(records.find("\"k\":" + std::to_string(i) + end), std::string::npos) << records;
    EXPECT_EQ(folderNames(dataFolder() + "/sent").size(), 1u);
}
