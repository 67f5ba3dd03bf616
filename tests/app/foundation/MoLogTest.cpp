#include "app/foundation/MoLog.h"

#include "app/foundation/MoAppVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path dataFolder() { return fs::path(std::getenv("HOME")) / "Documents/Motiloom"; }

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a check in a child process, whose log state starts fresh; returns its
// exit code (0 when every expectation held).
int inChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::string banner() {
    std::string rule(77, '-');
    return rule + "\n Velqar Motiloom Professional Version " + getAppVersionText(true).ToUtf8() + " \n" + rule + "\n";
}

class MoLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test cases run in parallel under one HOME: each gets its own.
        static const std::string base = std::getenv("HOME");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        setenv("HOME", (base + "/" + info->name()).c_str(), 1);
        fs::remove_all(dataFolder());
        fs::create_directories(dataFolder());
        logPath = dataFolder() / "Motiloom.log";
        setLogFilePath(UnicodeString(logPath.string()));
    }
    std::vector<std::string> lines() {
        std::string text = readAll(logPath);
        std::vector<std::string> out;
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(text.substr(at, end - at));
        return out;
    }
    fs::path logPath;
};

}  // namespace

TEST(MoLogFormat, SafelyNeverRaises) {
    UnicodeString text(u"walk");
    const UnicodeString percent(u"100% done %s");
    EXPECT_EQ(_MoString_Format_Safely(u"%d frames", {12}), u"12 frames");
    EXPECT_EQ(_MoString_Format_Safely(u"%d", {text}), u"### Format Error: %d");
    EXPECT_EQ(_MoString_Format_Safely(u"%s and %s", {text}), u"### Format Error: %s and %s");
    EXPECT_EQ(_MoString_Format_Safely(percent, {gMoNoArgsId}), percent);
    EXPECT_EQ(_MoString_Format_Safely(percent, nullptr, 3), percent);
    EXPECT_EQ(_MoString_Format_Safely(percent, {}), percent);
}

TEST_F(MoLogFileTest, LineLayout) {
    writeLog(MoLogLevel::info, u"Opened %s (%d parts)", {UnicodeString(u"a.mopj"), 3});
    writeLog(MoLogLevel::warning, u"50% of %s", {gMoNoArgsId});
    writeLog(MoLogLevel::error, u"%d", {UnicodeString(u"x")});
    writeLog(MoLogLevel::debug, u"two\nlines");
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 4u);
    std::regex prefix(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d \[PID: *\d+ TID: *-?\d+\] )");
    for (const auto& line : got) EXPECT_TRUE(std::regex_search(line, prefix)) << line;
    std::string pid = std::to_string(getpid());
    EXPECT_NE(got[0].find("[PID:" + std::string(6 - pid.size(), ' ') + pid + " TID:"), std::string::npos);
    EXPECT_NE(got[0].find("] [INF] Opened a.mopj (3 parts)"), std::string::npos) << got[0];
    EXPECT_NE(got[1].find("] [WRN] 50% of %s"), std::string::npos) << got[1];
    EXPECT_NE(got[2].find("] [ERR] ### Format Error: %d"), std::string::npos) << got[2];
    EXPECT_NE(got[3].find("] [DBG] two\nlines"), std::string::npos) << got[3];
}

TEST_F(MoLogFileTest, LevelOutOfRangeIsReportedAndWritten) {
    writeLog(static_cast<MoLogLevel>(7), u"odd");
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0].find("[ERR] ##### ASSERTION FAILED!!"), std::string::npos);
    EXPECT_NE(got[1].find("[ERR] level < MoLogLevel::num"), std::string::npos);
    EXPECT_NE(got[2].find("odd"), std::string::npos);
}

TEST_F(MoLogFileTest, SimpleLineHasTimeAndTextOnly) {
    MoLogSimple(UnicodeString(u"plain 100%"));
    std::string text = readAll(logPath);
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d plain 100%\n)"))) << text;
}

TEST_F(MoLogFileTest, ConcurrentWritersKeepLinesWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 1000; ++i) writeLog(MoLogLevel::info, u"thread %d line %d end", {t, i});
        });
    for (auto& th : threads) th.join();
    std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 8000u);
    std::regex whole(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d \[PID: *\d+ TID: *-?\d+\] \[INF\] thread (\d) line (\d+) end$)");
    std::vector<int> next(8, 0);
    for (const auto& line : got) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole)) << line;
        int t = std::stoi(m[1]);
        EXPECT_EQ(std::stoi(m[2]), next[t]++);
    }
}

TEST_F(MoLogFileTest, SetupWritesBannerOnceAndKeepsSmallLog) {
    std::string old(1048576, 'x');
    std::ofstream(logPath, std::ios::binary) << old;
    EXPECT_EQ(inChild([&] {
        UnicodeString result(u"stale");
        if (!setupLogFile(&result) || result != u"Succeeded.") return 1;
        if (!setupLogFile(&result) || !result.IsEmpty()) return 2;
        return 0;
    }), 0);
    EXPECT_EQ(readAll(logPath), old + banner());
    EXPECT_FALSE(fs::exists(dataFolder() / "logs"));
}

TEST_F(MoLogFileTest, SetupRotatesLogAboveOneMebibyte) {
    std::string old(1048577, 'y');
    std::ofstream(logPath, std::ios::binary) << old;
    EXPECT_EQ(inChild([] { return setupLogFile(nullptr) ? 0 : 1; }), 0);
    EXPECT_EQ(readAll(logPath), banner());
    std::vector<fs::path> copies(fs::directory_iterator(dataFolder() / "logs"), fs::directory_iterator());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0].filename().string(), std::regex(R"(\d{14}_Motiloom\.log)")));
    EXPECT_EQ(readAll(copies[0]), old);
}

TEST_F(MoLogFileTest, FailedCopyKeepsTheOldLog) {
    std::string old(1048577, 'z');
    std::ofstream(logPath, std::ios::binary) << old;
    std::ofstream(dataFolder() / "logs") << "a file where the folder should be";
    EXPECT_EQ(inChild([] { return setupLogFile(nullptr) ? 0 : 1; }), 0);
    EXPECT_EQ(readAll(logPath), old + banner());
}

TEST_F(MoLogFileTest, UnopenableLogIsAFailure) {
    fs::create_directories(logPath);
    EXPECT_EQ(inChild([] {
        UnicodeString result;
        if (setupLogFile(&result)) return 1;
        return result.StartsWith(u"ErrorCode: ") && result.Pos(u"\n") > 0 ? 0 : 2;
    }), 0);
}
