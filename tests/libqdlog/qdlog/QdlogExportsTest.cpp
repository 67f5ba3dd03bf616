// The exported functions of the shared library, as the main program calls
// them: the process's client on this user's link, a real launch.
#include "libqdlog/qdlog/qdlog.h"
#include "platform/ipc/MoIpcFrame.h"
#include "tests/platform/ipc/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

// Each test runs in a process of its own: the process's client finds its
// link in the folder set here before its first call.
class QdlogExports : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
        ::setenv("QDLOG_STUB_RECORD", record().c_str(), 1);
    }
    // A sender launched late would make the link folder anew once the
    // test's folder is gone: the test ends when the last of its own has.
    void TearDown() override {
        EXPECT_TRUE(waitUntil([&] { return !senderRunning(); }, 30s)) << "a sender of the test runs on";
    }
    bool senderRunning() const {
        const std::string mine = "QDLOG_STUB_RECORD=" + record();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            std::ifstream in(entry.path() / "environ", std::ios::binary);
            for (std::string variable; std::getline(in, variable, '\0');)
                if (variable == mine) return true;
        }
        return false;
    }
    std::string record() const { return temp / "record.txt"; }
    std::vector<std::string> recordLines() const {
        std::ifstream in(record());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    MoIpcLink link() const { return testLink(temp / "qdlog"); }

    TempFolder temp;
};

bool noChildLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

}  // namespace

TEST_F(QdlogExports, AddDeliversTheRecordLine) {
    qdlogInit2("", "test", "127.0.0.1", 16412, "", "1133", 0);
    FakeService sender(link(), "test");
    ASSERT_TRUE(sender.registered());
    qdlogLogAdd("k", "{}");
    ASSERT_TRUE(sender.waitForFrames(2));
    EXPECT_EQ(payloadsOf(sender.frames(), MoIpcFrameKind::Line),
              std::vector<std::string>{"{ \"ver\":100, \"build\":\"1133\", \"k\":{} }\n"});
    qdlogRelease();
}

TEST_F(QdlogExports, InitStartsTheSenderDetachedWithItsArguments) {
    qdlogInit2(QDLOG_STUB_SENDER, "test", "127.0.0.1", 16412, "", "1133", 0);
    ASSERT_TRUE(waitUntil([&] { return recordLines().size() >= 6; }));
    EXPECT_EQ(recordLines(), (std::vector<std::string>{QDLOG_STUB_SENDER, "/AppID:test", "/Prefix:qdlog",
                                                       "/Host:127.0.0.1", "/Port:16412", "run"}));
    EXPECT_TRUE(noChildLeft()) << "the sender is nobody's child here, running or ended";
    qdlogRelease();
}

TEST_F(QdlogExports, OneSenderRunsHoweverManyLaunches) {
    qdlogInit2(QDLOG_STUB_SENDER, "test", "127.0.0.1", 16412, "", "1", 0);
    for (int i = 0; i < 20; ++i) qdlogLogAdd("k", "{}");
    ASSERT_TRUE(waitUntil([&] {
        auto lines = recordLines();
        return std::count(lines.begin(), lines.end(), "run") == 1;
    }));
    auto lines = recordLines();
    std::size_t launched = std::count(lines.begin(), lines.end(), "/AppID:test");
    std::size_t busy = std::count(lines.begin(), lines.end(), "busy");
    EXPECT_EQ(busy + 1, launched) << "every later sender found the name taken";
    EXPECT_TRUE(noChildLeft());
    qdlogRelease();
}

TEST_F(QdlogExports, DataPathIsCutToTheBuffer) {
    qdlogInit("", "test", "", 0);
    std::string expected = std::string(std::getenv("HOME")) + "/Documents/Quendrith/qdlog/test";
    char full[4096];
    EXPECT_EQ(qdlogGetDataPath(full, sizeof full), 1);
    EXPECT_EQ(full, expected);
    char ten[10];
    EXPECT_EQ(qdlogGetDataPath(ten, sizeof ten), 1);
    EXPECT_EQ(std::string(ten), expected.substr(0, 9));
    char untouched = '#';
    EXPECT_EQ(qdlogGetDataPath(&untouched, 0), 1);
    EXPECT_EQ(untouched, '#');
}

TEST_F(QdlogExports, NullTextsAreEmptyTexts) {
    qdlogInit2(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0);
    qdlogLogAdd(nullptr, nullptr);
    qdlogLogBootTime();
    qdlogLogExitTime();
    qdlogDisable(true);
    qdlogRelease();
    qdlogRelease();
    EXPECT_TRUE(noChildLeft());
}
