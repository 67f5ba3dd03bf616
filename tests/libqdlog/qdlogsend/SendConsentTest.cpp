// The user's choice reaches the send thread: no upload before a client has
// said yes, none after it said no, and the waiting logs go with the no.
#include "libqdlog/qdlogsend/AppDelegate.h"
#include "platform/ipc/MoIpcFrame.h"
#include "tests/libqdlog/qdlogsend/SenderTestSupport.h"

#include <filesystem>

using namespace std::chrono_literals;

namespace {

const std::string kLine = "{ \"ver\":100, \"build\":\"1\", \"k\":{} }\n";

MoIpcFrame lineFrame(const std::string& line) { return {std::uint8_t(MoIpcFrameKind::Line), line}; }
MoIpcFrame stateFrame(bool enabled) {
    return {std::uint8_t(MoIpcFrameKind::SendingState), std::string(1, enabled ? '\1' : '\0')};
}

bool hasLogs(const std::string& folder) {
    for (const std::string& name : folderNames(folder))
        if (name.size() > 5 && name.substr(name.size() - 5) == ".json") return true;
    return false;
}

}  // namespace

TEST_F(SenderTest, NothingIsUploadedBeforeTheClientSaysSo) {
    auto thread = makeThread(settings(), false);
    thread->LogPush(kLine);
    thread->Start();
    ASSERT_TRUE(waitUntil([&] { return hasLogs(dataFolder()); })) << "the rounds store";
    std::this_thread::sleep_for(50ms);  // a few more rounds of 10 ms, each with an upload check
    thread->SetThreadStop();
    thread->Join();
    EXPECT_EQ(server.connections(), 0) << "neither in the rounds nor in the last one";
    EXPECT_TRUE(hasLogs(dataFolder())) << "the logs wait for a yes";
}

TEST_F(SenderTest, SayingNoDeletesTheWaitingLogsAndSayingYesResumes) {
    auto thread = makeThread(settings(), false);
    auto service = qdlogsend::SendLogServer::open(testLink(interfaces.path()), "test", *thread);
    ASSERT_TRUE(service);
    writeLog("01150207_13_mo6.json", std::string(100, 'x'));
    writeLog("01150207_12_mo6_0101_001_abc.json", std::string(100, 'x'));  // a copy left behind
    writeLog("01150207_12_mo6_0101_001_abc.zip", "PK");
    writeLog("01150207_11.json", std::string(100, 'x'));
    writeLog("notes.txt", "mine");
    thread->Start();

    service->sendlog(stateFrame(false));
    service->sendlog(lineFrame(kLine));
    ASSERT_TRUE(waitUntil([&] { return folderNames(dataFolder()) == std::vector<std::string>{"notes.txt"}; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(folderNames(dataFolder()), std::vector<std::string>{"notes.txt"}) << "the line after the no was dropped";
    EXPECT_EQ(server.connections(), 0);

    service->sendlog(stateFrame(true));
    service->sendlog(lineFrame(kLine));
    service->sendlog(lineFrame("{ \"ver\":100, \"build\":\"1\", \"padding\":\"" + std::string(64, 'p') + "\" }\n"));
    ASSERT_TRUE(server.waitForUploads(1));
    thread->SetThreadStop();
    thread->Join();
    EXPECT_EQ(folderNames(sentFolder()).size(), 1u);
}

TEST_F(SenderTest, TheLastRoundUploadsWhateverTheInterval) {
    auto s = settings();
    s.gReportSendInterval = 3600000;
    auto thread = makeThread(s, true);
    thread->Start();
    thread->LogPush("{ \"ver\":100, \"build\":\"1\", \"padding\":\"" + std::string(64, 'p') + "\" }\n");
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(server.connections(), 0) << "the interval has not passed";
    thread->SetThreadStop();
    thread->Join();
    ASSERT_EQ(server.uploads().size(), 1u) << "stored at the last round and uploaded";
    EXPECT_FALSE(hasLogs(dataFolder()));
}
