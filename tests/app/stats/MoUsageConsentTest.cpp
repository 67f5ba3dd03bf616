// The user's consent end to end: the statistics hand their records to the
// real log client library, which starts the real sender, whose uploads go
// to a statistics server on loopback. HOME and the runtime folder are a
// folder of the test's own.
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"
#include "platform/ipc/MoIpcConnection.h"
#include "platform/ipc/MoIpcFolder.h"
#include "tests/libqdlog/qdlogsend/SenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdlib.h>

using namespace std::chrono_literals;

namespace {

// The log files waiting in the data folder (its sent/ folder aside).
std::vector<std::string> waitingLogs() {
    std::vector<std::string> logs = folderNames(getLogSavePath().ToUtf8());
    std::erase(logs, "sent");
    return logs;
}

// A home under /tmp itself: the sockets of the local link lie below it,
// and their paths must stay short whatever TMPDIR is.
class ShortHome {
public:
    ShortHome() {
        char pattern[] = "/tmp/mo-usage-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~ShortHome() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ShortHome(const ShortHome&) = delete;
    ShortHome& operator=(const ShortHome&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

bool senderListening() { return MoIpcConnection::connect(moIpcDefaultLink(), APP_NAME()) != nullptr; }

bool senderRunning() { return moIpcIsRegistered(moIpcDefaultLink().folder, APP_NAME()); }

// One run of the program's usage logging: the notice shown or not, sending
// on or off, towards the sender built beside the tests and the fake server.
class UsageConsent : public ::testing::Test {
protected:
    // The client library takes its link from the environment once per
    // process, so every case of the process shares one home.
    static void SetUpTestSuite() {
        home.emplace();
        ASSERT_FALSE(home->path().empty());
        ::setenv("HOME", home->path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (*home / "run").c_str(), 1);
        ASSERT_TRUE(moIpcMakePrivateFolder(*home / "run"));
    }
    static void TearDownTestSuite() { home.reset(); }

    void SetUp() override {
        if (!gOptions) gOptions = new MoOptions();
        gOptions->sendUsageStatistics = true;
    }
    void TearDown() override {
        MoLogsenderExit();
        EXPECT_TRUE(waitUntil([] { return !senderRunning(); }, 30s)) << "the sender ended";
        std::filesystem::remove_all(*home / "Documents");
        MoLogsenderSetNoticeShown(false);
    }

    void start(bool noticeShown, const std::string& host = "127.0.0.1") {
        MoLogsenderSetNoticeShown(noticeShown);
        MoLogsenderInit({QDLOGSEND_PATH, host, std::uint32_t(server.port())});
        // A program runs a while before its records: the sender is up.
        ASSERT_TRUE(waitUntil(senderListening, 20s)) << "the sender started";
    }
    // The environment and a closed project's record; the operation record
    // follows at the end.
    static void handTwoRecords() {
        makeEnvironmentInfo();
        MoProject project;
        makeProjectInfoJson(&project);
    }
    // The end of the program; true once the sender has ended after its
    // last rounds.
    static bool end() {
        MoLogsenderExit();
        return waitUntil([] { return !senderRunning(); }, 30s);
    }

    static inline std::optional<ShortHome> home;
    FakeStatisticsServer server;
};

TEST_F(UsageConsent, BeforeTheNoticeHasBeenShownNothingIsStoredOrSent) {
    start(false);
    handTwoRecords();
    MoSendCommandLog(u"ConsentTestCommand");
    ASSERT_TRUE(end());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(waitingLogs().empty());
}

TEST_F(UsageConsent, WithSendingOnAfterTheNoticeTheThreeRecordsArrive) {
    start(true);
    handTwoRecords();
    ASSERT_TRUE(end());
    ASSERT_EQ(server.uploads().size(), 1u);
    const std::string archive = *home / "upload.zip";
    writeFile(archive, server.uploads()[0].archive);
    const auto entries = zipEntries(archive);
    ASSERT_EQ(entries.size(), 1u);
    const std::string& lines = entries[0].second;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
    for (const char* key : {"environment", "project", "operation"}) {
        const std::string envelope = std::string("\"") + key + "\":{\"" + key + "\":{";
        EXPECT_NE(lines.find(envelope), std::string::npos) << key << " in " << lines;
    }
    EXPECT_NE(lines.find("\"build\":\"1133\""), std::string::npos) << lines;
}

// The records were stored; then the user says "do not send": the waiting
// logs go at once and the sender's last round after the end stays away.
TEST_F(UsageConsent, DoNotSendDeletesTheStoredLogsAndNothingConnectsAgain) {
    start(true);
    handTwoRecords();
    ASSERT_TRUE(waitUntil([] { return !waitingLogs().empty(); }, 20s)) << "a store round";
    gOptions->sendUsageStatistics = false;
    MoLogsenderSettingUpdate();
    EXPECT_TRUE(waitUntil([] { return waitingLogs().empty(); }, 10s)) << "the waiting logs were deleted";
    handTwoRecords();
    ASSERT_TRUE(end());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(waitingLogs().empty());
}

TEST_F(UsageConsent, WithoutAHostTheRecordsStayStoredAndNothingConnects) {
    start(true, "");
    handTwoRecords();
    ASSERT_TRUE(end());
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(waitingLogs().size(), 1u) << "the records were stored, not sent";
}

}  // namespace
