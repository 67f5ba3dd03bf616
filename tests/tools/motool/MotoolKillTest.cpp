// A round trip killed (SIGKILL) at each write, sync, link, rename, unlink
// and in-kernel copy of its save in turn, into a folder that holds an older
// copy: every document and image there is whole, the older or the newer
// one; the next save into the folder leaves no temporary or probe file
// behind, and leaves the temporary file of another running instance alone.
// strace injects the kill at the n-th call of each of these system calls.
#include "platform/rtl/MoAtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;   // relative path -> bytes

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Files filesBelow(const fs::path& root) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = contentOf(entry.path());
    return files;
}

void writeFiles(const fs::path& root, const Files& files) {
    fs::remove_all(root);
    for (const auto& [name, bytes] : files) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Temporary files of a save (".mo-save-...") and the probe files that
// earlier versions left (32 hex digits).
bool isDebris(const std::string& name) {
    static const std::regex probe("[0-9A-Fa-f]{32}");
    return name.rfind(".mo-save-", 0) == 0 || std::regex_match(name, probe);
}

class MotoolKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(std::getenv("HOME")) / "kill";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "project" / "hero", folder / "in",
                 fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string roundTrip(const fs::path& out) const {
        return std::string(MOTOOL_PATH) + " project-roundtrip " + (folder / "in" / "hero.mopj").string() + " " +
               out.string();
    }
    fs::path folder;
};

TEST_F(MotoolKillTest, ASaveKilledAtAnyStepLeavesWholeFilesAndTheNextSaveCleansUp) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the sanitizers the tool makes hundreds of writes of its own (memory probes through "
                    "pipes), and a traced process cannot check for leaks: the plain build runs this test";
#endif
    if (run("strace -f -qq -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";

    ASSERT_EQ(run(roundTrip(folder / "new") + " 2>/dev/null"), 0);
    const Files newer = filesBelow(folder / "new");
    ASSERT_GE(newer.size(), 7u);
    // The older copy: the same files with a comment after the document
    // (bytes after its end, for the image).
    Files older = newer;
    for (auto& [name, bytes] : older) bytes += "<!-- older -->\n";

    // Another instance's file, in the middle of its save, and one of an
    // instance that was killed.
    const std::string live = "cellmaps/" + MoAtomicFile::temporaryName(static_cast<int>(::getpid()), 0);
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string stale = "anime/" + MoAtomicFile::temporaryName(static_cast<int>(ended), 0);
    Files start = older;
    start[live] = "a save in progress";
    start[stale] = "a killed save";

    // How often the save makes each call.
    const fs::path out = folder / "out", trace = folder / "trace.txt";
    // A copy made in place (sendfile, copy_file_range) is killed too.
    const std::string calls = "/^(write|fsync|linkat|rename|renameat2?|unlink|unlinkat|sendfile|copy_file_range)$";
    writeFiles(out, start);
    ASSERT_EQ(run("strace -f -qq -o " + trace.string() + " -e trace='" + calls + "' " + roundTrip(out) +
                  " 2>/dev/null"),
              0);
    std::map<std::string, int> counts;
    {
        std::ifstream lines(trace);
        static const std::regex call(R"re(^\d+\s+(\w+)\()re");
        std::smatch match;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_search(line, match, call)) ++counts[match[1]];
    }
    ASSERT_GT(counts["rename"] + counts["renameat"] + counts["renameat2"], 6);

    int kills = 0, debrisAfterKill = 0;
    for (const auto& [name, count] : counts)
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(name + " #" + std::to_string(n));
            writeFiles(out, start);
            const int killed = run("strace -f -qq -o /dev/null -e trace=" + name + " -e inject=" + name +
                                   ":signal=SIGKILL:when=" + std::to_string(n) + " " + roundTrip(out) +
                                   " >/dev/null 2>&1");
            if (killed != 0) ++kills;
            Files after = filesBelow(out);
            for (const auto& [file, bytes] : newer) {
                ASSERT_TRUE(after.count(file)) << file << " is gone";
                EXPECT_TRUE(after[file] == bytes || after[file] == older.at(file)) << file << " is neither";
            }
            for (const auto& [file, bytes] : after)
                if (file != live && file != stale && isDebris(fs::path(file).filename())) ++debrisAfterKill;

            ASSERT_EQ(run(roundTrip(out) + " 2>/dev/null"), 0);
            after = filesBelow(out);
            EXPECT_EQ(after[live], "a save in progress");
            after.erase(live);
            EXPECT_EQ(after, newer) << "the next save leaves the new files and nothing else";
        }
    std::printf("%d kills, %d left a temporary file until the next save\n", kills, debrisAfterKill);
    EXPECT_GT(kills, 20);
}

} // namespace
