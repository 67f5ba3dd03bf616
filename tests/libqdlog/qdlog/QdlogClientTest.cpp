// The usage-log client against an in-process fake sender.
#include "libqdlog/qdlog/Client.h"
#include "platform/ipc/MoIpcFrame.h"
#include "tests/platform/ipc/IpcTestSupport.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Launch {
    std::string path;
    std::vector<std::string> arguments;
};

class QdlogClient : public ::testing::Test {
protected:
    std::unique_ptr<qdlog::Client> makeClient(MoIpcLink link) {
        qdlog::ClientEnvironment env;
        env.link = std::move(link);
        env.now = [this] { return now; };
        env.launch = [this](const std::string& path, const std::vector<std::string>& arguments) {
            launches.push_back({path, arguments});
            return std::string();
        };
        env.systemLog = [](const char*) {};
        return std::make_unique<qdlog::Client>(std::move(env));
    }
    std::unique_ptr<qdlog::Client> makeClient() { return makeClient(testLink(temp.path())); }

    TempFolder temp;
    std::vector<Launch> launches;
    std::time_t now = localTime(2015, 3, 7, 14, 5, 0);
};

std::vector<std::string> lines(const FakeService& sender) { return payloadsOf(sender.frames(), MoIpcFrameKind::Line); }
std::vector<std::string> states(const FakeService& sender) {
    return payloadsOf(sender.frames(), MoIpcFrameKind::SendingState);
}

}  // namespace

TEST_F(QdlogClient, DeliversTheRecordLineToARunningSender) {
    FakeService sender(testLink(temp.path()), "test");
    auto client = makeClient();
    client->init2("/opt/qdlogsend", "test", "127.0.0.1", 16412, "", "1133", 0);
    client->logAdd("k", "{}");
    ASSERT_TRUE(sender.waitForFrames(2));
    auto frames = sender.frames();
    EXPECT_EQ(frames[0].kind, std::uint8_t(MoIpcFrameKind::SendingState)) << "the state opens the connection";
    EXPECT_EQ(frames[0].payload, "\1");
    EXPECT_EQ(lines(sender), std::vector<std::string>{"{ \"ver\":100, \"build\":\"1133\", \"k\":{} }\n"});
    EXPECT_TRUE(launches.empty()) << "a sender runs";
    EXPECT_EQ(client->queuedCount(), 0u);
}

TEST_F(QdlogClient, RecordLinesEndInBlankBraceLineFeed) {
    struct Case {
        const char* what;
        const char* build;
        const char* key;
        const char* value;
        const char* line;
    } cases[] = {
        {"object value", "1133", "operation", "{\"a\":\"1\"}", "{ \"ver\":100, \"build\":\"1133\", \"operation\":{\"a\":\"1\"} }\n"},
        {"empty build", "", "k", "1", "{ \"ver\":100, \"build\":\"\", \"k\":1 }\n"},
        {"value ending in a blank", "b", "k", "[] ", "{ \"ver\":100, \"build\":\"b\", \"k\":[]  }\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(qdlog::MakeRecordLine(c.build, c.key, c.value), c.line) << c.what;
}

TEST_F(QdlogClient, IgnoredRecordsDeliverAndLaunchNothing) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        bool disabled;
    } cases[] = {
        {"null key", nullptr, "{}", false},  {"null value", "k", nullptr, false}, {"empty key", "", "{}", false},
        {"empty value", "k", "", false},     {"sending disabled", "k", "{}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = makeClient();
        client->init2("/opt/qdlogsend", "test", "h", 1, "p", "b", 0);
        if (c.disabled) client->disable(true);
        launches.clear();
        client->logAdd(c.key, c.value);
        EXPECT_TRUE(launches.empty());
        EXPECT_EQ(client->queuedCount(), 0u);

        FakeService sender(testLink(temp.path()), "test");
        client->logAdd(c.key, c.value);
        client->release();
        ASSERT_TRUE(sender.waitForFrames(1));
        EXPECT_FALSE(sender.waitForFrames(2, 50ms));
        EXPECT_TRUE(lines(sender).empty());
    }
}

TEST_F(QdlogClient, KeepsTheNewest101UntilASenderAppears) {
    auto client = makeClient();
    client->init2("", "test", "h", 1, "", "b", 0);
    for (int i = 0; i < 150; ++i) client->logAdd("k", std::to_string(i).c_str());
    EXPECT_EQ(client->queuedCount(), 101u);

    FakeService sender(testLink(temp.path()), "test");
    client->release();
    ASSERT_TRUE(sender.waitForFrames(102));
    std::vector<std::string> expected;
    for (int i = 49; i < 150; ++i) expected.push_back(qdlog::MakeRecordLine("b", "k", std::to_string(i)));
    EXPECT_EQ(lines(sender), expected) << "oldest first";
    EXPECT_EQ(client->queuedCount(), 0u);
}

TEST_F(QdlogClient, AsksForALaunchAtEverySendThatFindsNoSender) {
    struct Case {
        const char* what;
        const char* prefix;
        std::uint32_t interval;
        std::vector<std::string> arguments;
    } cases[] = {
        {"empty prefix, interval 0", "", 0,
         {"/opt/qd log/qdlogsend", "/AppID:test", "/Prefix:qdlog", "/Host:127.0.0.1", "/Port:16412"}},
        {"prefix and interval", "mo6", 4000000000u,
         {"/opt/qd log/qdlogsend", "/AppID:test", "/Prefix:mo6", "/Host:127.0.0.1", "/Port:16412",
          "/Interval:4000000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launches.clear();
        auto client = makeClient();
        client->init2("/opt/qd log/qdlogsend", "test", "127.0.0.1", 16412, c.prefix, "b", c.interval);
        ASSERT_EQ(launches.size(), 1u) << "init starts the sender";
        EXPECT_EQ(launches[0].path, "/opt/qd log/qdlogsend");
        EXPECT_EQ(launches[0].arguments, c.arguments);
        client->logAdd("k", "{}");
        EXPECT_EQ(launches.size(), 2u) << "a send that finds no sender asks again";
        EXPECT_EQ(client->queuedCount(), 1u);
        {
            FakeService sender(testLink(temp.path()), "test");
            client->logAdd("k", "{}");
            EXPECT_EQ(launches.size(), 2u);
            EXPECT_TRUE(sender.waitForFrames(3));
        }
    }
    launches.clear();
    auto client = makeClient();
    client->init2("", "test", "h", 1, "", "b", 0);
    client->logAdd("k", "{}");
    EXPECT_TRUE(launches.empty()) << "an empty sender path never launches";
}

TEST_F(QdlogClient, BootAndExitRecordsCarryTheLocalTime) {
    FakeService sender(testLink(temp.path()), "test");
    auto client = makeClient();
    client->init2("", "test", "h", 1, "", "b", 0);
    now = localTime(2015, 3, 31, 23, 59, 55);
    client->logBootTime();
    now = localTime(2015, 4, 1, 0, 0, 5);
    client->logExitTime();
    ASSERT_TRUE(sender.waitForFrames(4));
    EXPECT_EQ(lines(sender), (std::vector<std::string>{
        "{ \"ver\":100, \"build\":\"b\", \"boot\":{\"day\":31.000000,\"hour\":23.000000,\"minute\":59.000000,"
        "\"month\":3.000000,\"second\":55.000000,\"year\":2015.000000} }\n",
        "{ \"ver\":100, \"build\":\"b\", \"exit\":{\"day\":1.000000,\"hour\":0.000000,\"minute\":0.000000,"
        "\"month\":4.000000,\"period\":10.000000,\"second\":5.000000,\"year\":2015.000000} }\n"}));

    auto fresh = makeClient();
    fresh->init2("", "test", "h", 1, "", "b", 0);
    fresh->logExitTime();
    ASSERT_TRUE(sender.waitForFrames(6));
    EXPECT_NE(lines(sender)[2].find("\"period\":0.000000"), std::string::npos) << "no boot record yet";

    // A boot while sending is off still counts for the exit record.
    fresh->disable(true);
    now = localTime(2015, 4, 1, 10, 0, 0);
    fresh->logBootTime();
    fresh->disable(false);
    now = localTime(2015, 4, 1, 10, 1, 30);
    fresh->logExitTime();
    ASSERT_TRUE(waitUntil([&] { return lines(sender).size() == 4; }));
    EXPECT_NE(lines(sender)[3].find("\"period\":90.000000"), std::string::npos);
}

TEST_F(QdlogClient, DataPathIsCutToTheBuffer) {
    ::setenv("HOME", "/home/ann", 1);
    auto client = makeClient();
    char buffer[64];
    ASSERT_EQ(client->getDataPath(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "/home/ann/Documents/Quendrith/qdlog/") << "before init the id is empty";
    client->init2("", "test", "h", 1, "", "b", 0);
    ASSERT_EQ(client->getDataPath(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "/home/ann/Documents/Quendrith/qdlog/test");

    char small[12];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(client->getDataPath(small, 10), 1);
    EXPECT_EQ(std::string(small, 10), std::string("/home/ann", 9) + '\0');
    EXPECT_EQ(small[10], '#');
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(client->getDataPath(small, 0), 1);
    EXPECT_EQ(small[0], '#') << "size 0 writes nothing";
}

TEST_F(QdlogClient, NothingGoesToASenderOfAnotherUser) {
    FakeService sender(testLink(temp.path()), "test");
    MoIpcLink foreign = testLink(temp.path());
    foreign.peerUid = ::getuid() + 1;
    auto client = makeClient(foreign);
    client->init2("", "test", "h", 1, "", "b", 0);
    client->logAdd("k", "{}");
    client->disable(true);
    EXPECT_FALSE(sender.waitForFrames(1, 100ms));
    EXPECT_EQ(client->queuedCount(), 1u) << "the line waits for a sender of this user";
}

TEST_F(QdlogClient, LinesTheLinkCannotCarryAreNeverSent) {
    FakeService sender(testLink(temp.path()), "test");
    auto client = makeClient();
    client->init2("", "test", "h", 1, "", "b", 0);
    std::string huge = "\"" + std::string(2 << 20, 'x') + "\"";
    client->logAdd("k", huge.c_str());
    client->logAdd("k", "\"caf\xE9\"");
    EXPECT_EQ(client->queuedCount(), 0u);
    client->logAdd("k", "\"caf\xC3\xA9\"");
    ASSERT_TRUE(sender.waitForFrames(2));
    EXPECT_FALSE(sender.waitForFrames(3, 50ms));
    EXPECT_EQ(lines(sender), std::vector<std::string>{qdlog::MakeRecordLine("b", "k", "\"caf\xC3\xA9\"")});
}

TEST_F(QdlogClient, DisablingTellsTheSenderAtOnceAndEveryLaterOne) {
    auto client = makeClient();
    client->init2("", "test", "h", 1, "", "b", 0);
    {
        FakeService sender(testLink(temp.path()), "test");
        client->disable(true);
        ASSERT_TRUE(sender.waitForFrames(1));
        client->logAdd("k", "{}");
        client->release();
        ASSERT_TRUE(sender.waitForFrames(2));
        EXPECT_EQ(states(sender), (std::vector<std::string>{std::string(1, '\0'), std::string(1, '\0')}));
        EXPECT_TRUE(lines(sender).empty());
    }
    // Lines queued while sending was on stay with the client while it is off.
    client->disable(false);
    client->logAdd("k", "1");
    client->disable(true);
    EXPECT_EQ(client->queuedCount(), 1u);

    FakeService later(testLink(temp.path()), "test");
    client->release();
    ASSERT_TRUE(later.waitForFrames(1));
    EXPECT_EQ(later.frames()[0].kind, std::uint8_t(MoIpcFrameKind::SendingState));
    EXPECT_EQ(later.frames()[0].payload, std::string(1, '\0')) << "the sender learns the state first";
    EXPECT_FALSE(later.waitForFrames(2, 50ms));

    client->disable(false);
    ASSERT_TRUE(later.waitForFrames(2));
    EXPECT_EQ(later.frames()[1].payload, "\1");
    client->logAdd("k", "2");
    ASSERT_TRUE(later.waitForFrames(5));
    EXPECT_EQ(lines(later), (std::vector<std::string>{qdlog::MakeRecordLine("b", "k", "1"),
                                                       qdlog::MakeRecordLine("b", "k", "2")}));
}

TEST_F(QdlogClient, ASenderThatStopsReadingHoldsNoCallerBeyondTheTimeLimit) {
    FakeService sender(testLink(temp.path()), "test");
    sender.setReading(false);
    auto client = makeClient(testLink(temp.path(), 200ms));
    client->init2("", "test", "h", 1, "", "b", 0);
    std::string value = "\"" + std::string(512 << 10, 'x') + "\"";
    auto longest = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < 6; ++i) {
        auto start = std::chrono::steady_clock::now();
        client->logAdd("k", value.c_str());
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    EXPECT_GE(longest, 190ms) << "the sender's buffers did fill";
    EXPECT_LT(longest, 600ms);
}

TEST_F(QdlogClient, ClientNameLivesWithTheClient) {
    std::unique_ptr<qdlog::Client> killed;
    bool registered = false;
    pid_t child = forkAndHold(
        [&] {
            killed = makeClient();
            killed->init2("", "test", "h", 1, "", "b", 0);
            return killed->registered();
        },
        registered);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(moIpcIsRegistered(temp.path(), "test_client"));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "test_client")) << "gone with a killed client";

    auto client = makeClient();
    client->init2("", "test", "h", 1, "", "b", 0);
    client->init2("", "test", "h", 1, "", "b", 0);
    EXPECT_TRUE(moIpcIsRegistered(temp.path(), "test_client")) << "a second init registers again";
    client->release();
    EXPECT_FALSE(moIpcIsRegistered(temp.path(), "test_client")) << "gone at release";
    client->release();
}

// The main program runs under the user's locale: its records still write
// their numbers with a point, as JSON has them.
TEST(QdlogRecords, TimeObjectsKeepThePointUnderACommaLocale) {
    MoUserLocale locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.ok());
    std::tm local{};
    local.tm_year = 115;
    local.tm_mon = 2;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 55;
    const long long period = 10;
    EXPECT_EQ(qdlog::MakeTimeObject(local, &period),
              "{\"day\":31.000000,\"hour\":23.000000,\"minute\":59.000000,\"month\":3.000000,"
              "\"period\":10.000000,\"second\":55.000000,\"year\":2015.000000}");
}
