// The foremost start-up and the backmost end, each run in a child process
// (MoShellProbe) with HOME in a fresh folder.
#include "app/shell/MoPrevInstanceGuard.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"
#include "tests/app/shell/MoChild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the program's start-up in a child process with a temporary home folder and judges it by
// exit status, printed lines, log and files left behind. A test first writes the preference files
// or blocking folders it needs, then calls run(), which turns the child's output into a ProbeRun,
// and last inspects the data folder. This helper makes the parent folders too, because a fresh
// home has none.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string optionDocument(const char* language) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MotiloomOption version=\"2.00.03\">\n"
                       "\t<language>") + language + "</language>\n</MotiloomOption>\n";
}

struct ProbeRun {
    std::vector<int> masks;   // before, after the start-up, after the end
    // Neither 0 nor -1, the values the tests expect, so a child that never prints its result
    // cannot pass for a started or a refused one.
    int result = 1;
    std::vector<std::string> boxes;  // "<type> <text id> <text>"
};

// Gives each test an empty home of its own, so the start-up finds only the files the test wrote
// there.
class StartupProbe : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mo_startup_XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, which is why the pattern must be
        // a writable string and is read back as the home path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        data = home / "Documents" / "Motiloom";
    }
    void TearDown() override { fs::remove_all(home); }

    // Starts the probe through the shell and reads it to the end of its output. Each line is
    // sorted by its first word: "mask 59" adds 59 to the masks, "result -1" sets the result, and
    // "box ..." is kept without the word. Other lines are ignored.
    ProbeRun run() {
        const std::string command = "env HOME='" + home.string() + "' '" MO_SHELL_PROBE "' startup";
        FILE* pipe = popen(command.c_str(), "r");
        ProbeRun out;
        if (!pipe) return out;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.rfind("mask ", 0) == 0) out.masks.push_back(std::stoi(text.substr(5)));
            else if (text.rfind("result ", 0) == 0) out.result = std::stoi(text.substr(7));
            else if (text.rfind("box ", 0) == 0) out.boxes.push_back(text.substr(4));
        }
        // pclose gives the child's wait status, which is 0 only for a normal exit with code 0. A
        // crash in the start-up or at the end therefore fails the test even if the result line was
        // already printed.
        EXPECT_EQ(pclose(pipe), 0) << "the probe ended abnormally";
        return out;
    }

    std::string log() { return moReadFile((data / "Motiloom.log").string()); }

    fs::path home;
    fs::path data;
    const fs::path newOptions = "MoOption_v6.moop";
    const fs::path oldOptions = "MoOption.moop";
};

constexpr int kAllMasked = 63;
// Clears the bit for division by zero, as the probe does before the start-up: 63 - 4 = 59.
constexpr int kZeroDivideUnmasked = 63 & ~4;

}  // namespace

TEST_F(StartupProbe, FreshHomeStartsWithPluginFoldersAndNoPreferencesWritten) {
    const ProbeRun probe = run();
    EXPECT_EQ(probe.result, 0);
    EXPECT_TRUE(probe.boxes.empty());
    for (const char* folder : {"plugins/player_settings", "plugins/shaders", "plugins/signal_settings"})
        EXPECT_TRUE(fs::is_directory(data / folder)) << folder;
    EXPECT_FALSE(fs::exists(data / newOptions));
    EXPECT_FALSE(fs::exists(data / oldOptions));
    const std::string text = log();
    const std::size_t checking = text.find("Checking previous instance.");
    const std::size_t appInit = text.find("HandleAppInit.");
    ASSERT_NE(checking, std::string::npos);
    ASSERT_NE(appInit, std::string::npos);
    EXPECT_LT(checking, appInit);
    EXPECT_EQ(probe.masks, (std::vector<int>{kZeroDivideUnmasked, kAllMasked, kZeroDivideUnmasked}))
        << "all six kinds masked during the run, the mask found at start restored at the end";
}

// No box: the start ends silently, after the plug-in folders were made.
TEST_F(StartupProbe, ALiveInstanceOfAnotherVersionRefusesTheStart) {
    // The holder gets the complete block name as an argument, while the start-up under test
    // derives it from the environment variable the child inherits. Both must arrive at the same
    // block, or the two would never meet.
    const UnicodeString block = MoPrevInstanceGuard::blockName(UnicodeString(std::getenv("MOTILOOM_GUARD_BLOCK")), getuid());
    MoChild other({MO_SHELL_PROBE, "guard", "hold", block.ToUtf8(), "1.0.0"});
    // Waiting for this line makes sure the other instance holds its slot before the start-up looks
    // for one. It keeps the slot while its standard input stays open, so it must outlive run().
    ASSERT_EQ(other.readLine().rfind("slot ", 0), 0u);
    const ProbeRun probe = run();
    EXPECT_EQ(probe.result, -1);
    EXPECT_TRUE(probe.boxes.empty());
    for (const char* folder : {"plugins/player_settings", "plugins/shaders", "plugins/signal_settings"})
        EXPECT_TRUE(fs::is_directory(data / folder)) << folder;
    const std::string text = log();
    const std::size_t checking = text.find("Checking previous instance.");
    const std::size_t refused = text.find("[WRN] Cannot boot because Motiloom already booted.");
    ASSERT_NE(refused, std::string::npos) << text;
    EXPECT_LT(checking, refused);
    EXPECT_EQ(text.find("HandleAppInit."), std::string::npos);
}

TEST_F(StartupProbe, OldPreferenceFileIsCopiedOnceAndKept) {
    // The comment after the root element is not part of the options. It would be lost if the file
    // were parsed and written anew, so finding it in the new file shows a copy byte for byte.
    const std::string old = optionDocument("zh") + "<!-- kept as it was -->\n";
    writeFile(data / oldOptions, old);
    EXPECT_EQ(run().result, 0);
    EXPECT_EQ(moReadFile((data / newOptions).string()), old);
    EXPECT_EQ(moReadFile((data / oldOptions).string()), old);
}

TEST_F(StartupProbe, WithBothPreferenceFilesTheOldOneIsLeftAlone) {
    // The two files differ in language, so a copy in either direction would show up in the
    // comparisons below.
    const std::string current = optionDocument("en");
    const std::string old = optionDocument("ja");
    writeFile(data / newOptions, current);
    writeFile(data / oldOptions, old);
    EXPECT_EQ(run().result, 0);
    EXPECT_EQ(moReadFile((data / newOptions).string()), current);
    EXPECT_EQ(moReadFile((data / oldOptions).string()), old);
}

// The box comes after the UI texts are read, in the language of the
// preferences.
TEST_F(StartupProbe, UnwritableLogEndsWithTheErrorBoxInTheUiLanguage) {
    writeFile(data / newOptions, optionDocument("ja"));
    fs::create_directories(data / "Motiloom.log");  // a folder where the log file must go
    const ProbeRun probe = run();
    EXPECT_EQ(probe.result, -1);
    ASSERT_EQ(probe.boxes.size(), 1u);
    // The leading 1 is the number of the message type, followed by the text id as the probe prints
    // them.
    EXPECT_EQ(probe.boxes[0].rfind("1 Message_ErrorFailedToInitLogFile ", 0), 0u) << probe.boxes[0];
    EXPECT_NE(probe.boxes[0].find("ログファイル"), std::string::npos) << probe.boxes[0];
    EXPECT_NE(probe.boxes[0].find("Motiloom.log"), std::string::npos) << "the log path is named";
    EXPECT_FALSE(fs::exists(data / "plugins")) << "nothing after the refusal runs";
}

TEST_F(StartupProbe, BrokenPreferenceFilesAreLoggedNotShownAndLeftInPlace) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The garbage starts with a zero byte, so its length of 13 is given explicitly; without it the
    // string would end before its first character.
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xff\x13garbage<<<", 13), "Failed to load xml file"},
        {"wrong root", "<?xml version=\"1.0\"?><Other version=\"1.00.00\"/>",
         "Message not shown at start-up: Message_ErrorFileUnknownType"},
    };
    for (const Case& c : cases) {
        // Also removes the log of the case before, so that the text searched for below can only
        // come from this run.
        fs::remove_all(data);
        writeFile(data / newOptions, c.bytes);
        const ProbeRun probe = run();
        EXPECT_EQ(probe.result, 0) << c.what;
        EXPECT_TRUE(probe.boxes.empty()) << c.what;
        EXPECT_NE(log().find(c.logged), std::string::npos) << c.what;
        EXPECT_EQ(moReadFile((data / newOptions).string()), c.bytes) << c.what << ": a values-only read never writes";
    }
}
