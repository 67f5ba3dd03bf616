// The store round: lines with the machine id into the hourly log files.
#include "libqdlog/qdlogsend/AppDelegate.h"
#include "platform/ipc/MoIpcConnection.h"
#include "platform/ipc/MoIpcFrame.h"
#include "tests/libqdlog/qdlogsend/SenderTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using qdlogsend::SendThread;

namespace {

std::string withMid(const std::string& line, const char* mid) {
    return line.substr(0, line.size() - 3) + ", \"mid\":\"" + mid + "\" }\n";
}

const std::string kLine1 = "{ \"ver\":100, \"build\":\"1133\", \"k\":{} }\n";
const std::string kLine2 = "{ \"ver\":100, \"build\":\"1133\", \"operation\":{\"a\":\"1\"} }\n";

}  // namespace

TEST_F(SenderTest, LinesLandInTheHourlyFileWithTheMachineId) {
    auto thread = makeThread(settings("mo6"), false);
    thread->LogPush(kLine1);
    thread->LogPush("");
    thread->LogPush(kLine2);
    thread->Output();
    std::string log = dataFolder() + "/01150207_14_mo6.json";
    EXPECT_EQ(readFile(log), withMid(kLine1, kMachineId) + withMid(kLine2, kMachineId));
    EXPECT_EQ(modeOf(dataFolder()), 0700u);
    EXPECT_EQ(modeOf(home / "Documents/Quendrith/qdlog"), 0700u);
    EXPECT_EQ(modeOf(log), 0600u);
    std::string line;
    EXPECT_FALSE(thread->LogPop(line)) << "the empty line was never queued";

    // A later sender of the same hour appends.
    auto restarted = makeThread(settings("mo6"), false);
    restarted->LogPush(kLine1);
    restarted->Output();
    EXPECT_EQ(readFile(log), withMid(kLine1, kMachineId) + withMid(kLine2, kMachineId) + withMid(kLine1, kMachineId));
}

TEST_F(SenderTest, FileNamesFollowTheLocalHour) {
    struct Case {
        const char* what;
        const char* prefix;
        std::chrono::system_clock::time_point when;
        const char* name;
    } cases[] = {
        {"prefix", "mo6", localTimePoint(2015, 3, 7, 14, 5, 0), "01150207_14_mo6.json"},
        {"empty prefix", "", localTimePoint(2015, 3, 7, 14, 5, 0), "01150207_14.json"},
        {"just before the hour", "p", localTimePoint(2015, 12, 31, 14, 59, 59), "01151131_14_p.json"},
        {"just after the hour", "p", localTimePoint(2015, 12, 31, 15, 0, 1), "01151131_15_p.json"},
        {"January", "p", localTimePoint(2000, 1, 1, 0, 0, 0), "01000001_00_p.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        now = c.when;
        auto thread = makeThread(settings(c.prefix), false);
        EXPECT_EQ(thread->MakeFileName(c.prefix), c.name);
        thread->LogPush(kLine1);
        thread->Output();
        EXPECT_TRUE(std::filesystem::exists(dataFolder() + "/" + c.name));
    }
}

TEST_F(SenderTest, WithoutAHardwareAddressLinesAreStoredAsReceived) {
    mac = makeMacSource(interfaces / "none", {}, "");
    auto thread = makeThread(settings("mo6"), false);
    thread->LogPush(kLine1);
    thread->Output();
    EXPECT_EQ(readFile(dataFolder() + "/01150207_14_mo6.json"), kLine1);
    EXPECT_EQ(thread->GetHash(), "");
}

TEST_F(SenderTest, ALogFileNeverGrowsBeyond500MiB) {
    mac = makeMacSource(interfaces / "none", {}, "");
    auto thread = makeThread(settings("mo6"), false);
    std::filesystem::create_directories(dataFolder());
    std::string log = dataFolder() + "/01150207_14_mo6.json";
    writeFile(log, "");
    ASSERT_EQ(::truncate(log.c_str(), 524287990), 0);  // sparse
    thread->LogPush("abcdefgh }\n");  // 11 bytes
    thread->LogPush("abcdefg }\n");   // 10 bytes
    thread->LogPush("abcdefg }\n");
    thread->Output();
    EXPECT_EQ(std::filesystem::file_size(log), 524288000u) << "the 11-byte line was dropped, one 10-byte line taken";
}

TEST_F(SenderTest, HardwareAddressOfTheDefaultRouteElseTheFirstByName) {
    struct Case {
        const char* what;
        std::vector<FakeInterface> interfaces;
        std::string defaultRoute;
        std::string expected;  // the digest, empty for none
    } cases[] = {
        {"default route", {{"eth0", "52:54:00:12:34:56"}, {"eth1", "02:42:ac:11:00:02"}}, "eth1", kMachineId},
        {"first by name without a default route",
         {{"wlan0", "52:54:00:12:34:56"}, {"eth0", "02:42:ac:11:00:02"}}, "", kMachineId},
        {"default route without an address",
         {{"tun0", ""}, {"eth0", "02:42:ac:11:00:02"}}, "tun0", kMachineId},
        {"loopback and zero addresses skipped",
         {{"aaa", "52:54:00:12:34:56", "772"}, {"bbb", "00:00:00:00:00:00"}, {"lo", "52:54:00:12:34:56"},
          {"ccc", "52:54:00:12:34:56"}}, "", "439a5c61fd4da259fe8acc35140141134b1e69ba"},
        {"malformed address", {{"eth0", "02:42:ac:11:00"}}, "", ""},
        {"none", {}, "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mac = makeMacSource(interfaces / std::to_string(n++), c.interfaces, c.defaultRoute);
        EXPECT_EQ(makeThread(settings())->GetHash(), c.expected);
    }
    EXPECT_EQ(qdlogsend::GetSHA1String("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// A route table or an interface's address that is a pipe reads as empty
// at once: the machine has no hardware address then.
TEST_F(SenderTest, AnAddressFileThatIsAPipeReadsAsNone) {
    mac = makeMacSource(interfaces / "piped", {{"eth0", "02:42:ac:11:00:02"}}, "eth0");
    for (const std::string& file : {mac.routeFile, mac.netFolder + "/eth0/address"}) {
        std::filesystem::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
    }
    std::string hash = "unread";
    auto thread = makeThread(settings());
    EXPECT_TRUE(MoReturnsWithoutWaiting([&] { hash = thread->GetHash(); },
                                        {mac.routeFile, mac.netFolder + "/eth0/address"}));
    EXPECT_EQ(hash, "");
}

TEST_F(SenderTest, OnlyWholeLinesFromThisUserAreStored) {
    auto thread = makeThread(settings("mo6"), false);
    MoIpcLink foreign = testLink(interfaces.path());
    foreign.peerUid = ::getuid() + 1;
    std::string good = moIpcEncodeFrame(MoIpcFrameKind::Line, kLine1);
    auto deadline = [] { return MoIpcConnection::Deadline::clock::now() + 1s; };
    {
        auto server = qdlogsend::SendLogServer::open(foreign, "test", *thread);
        ASSERT_TRUE(server);
        auto client = MoIpcConnection::connect(testLink(interfaces.path()), "test");
        ASSERT_TRUE(client);
        client->send(good, deadline());
        for (int i = 0; i < 10; ++i) server->serve(10);
    }
    auto server = qdlogsend::SendLogServer::open(testLink(interfaces.path()), "test", *thread);
    ASSERT_TRUE(server);
    for (const std::string& bad : {
             moIpcEncodeFrame(MoIpcFrameKind::Line, "{ \"k\":{}}\n"),
             moIpcEncodeFrame(MoIpcFrameKind::Line, kLine1 + kLine2),
             moIpcEncodeFrame(MoIpcFrameKind::Line, "{ \"k\":\"\xE9\" }\n"),
             // A 2 MiB frame: its header is enough to be dropped.
             moIpcEncodeFrame(MoIpcFrameKind::Line, std::string(2 << 20, 'x') + " }\n").substr(0, 1 << 16),
         }) {
        auto client = MoIpcConnection::connect(testLink(interfaces.path()), "test");
        ASSERT_TRUE(client);
        client->send(bad, deadline());
    }
    auto client = MoIpcConnection::connect(testLink(interfaces.path()), "test");
    ASSERT_TRUE(client);
    client->send(moIpcEncodeFrame(MoIpcFrameKind::Line, kLine2), deadline());
    client.reset();
    std::string line;
    ASSERT_TRUE(waitUntil([&] {
        server->serve(10);
        return thread->LogPop(line);
    }));
    EXPECT_EQ(line, kLine2) << "nothing before it was queued";
    for (int i = 0; i < 5; ++i) server->serve(10);
    EXPECT_FALSE(thread->LogPop(line));
}

TEST_F(SenderTest, TheQueueDropsItsOldestLinesBeyond64MiB) {
    auto thread = makeThread(settings());
    std::string mib(1 << 20, 'x');
    for (int i = 0; i < 66; ++i) thread->LogPush(std::to_string(i) + mib);
    std::string line;
    ASSERT_TRUE(thread->LogPop(line));
    EXPECT_EQ(line.substr(0, 2), "3x") << "64 MiB hold 63 of these lines";
}
