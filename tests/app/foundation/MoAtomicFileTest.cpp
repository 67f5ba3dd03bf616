// What a save killed midway leaves in the user's folder: the old file, and
// nothing that outlasts the next save; and what a write holds on the way.
#include "app/foundation/MoAtomicFile.h"
#include "tests/platform/rtl/MoAllocationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary so the bytes compare exactly; a file that can't be opened yields an empty
// string, which then fails the comparison in the test instead of throwing.
std::string atomicFileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MoAtomicFileTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test and has the current test info set by then, so the
    // folder carries the name of the running test.
    fs::path dir = fs::path(std::getenv("HOME")) / "moatomic" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        // A run that was killed never reached TearDown. Clearing the folder first matters because
        // the tests compare its complete listing.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "doc.xml", std::ios::binary) << "old";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        // The directory iterator gives no fixed order, so names are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
    bool save(const std::string& text) {
        MoAtomicFile file;
        if (!file.open((dir / "doc.xml").string())) return false;
        file.write(text.data(), text.size());
        return file.commit();
    }
    // A process that has ended: the pid of a child already waited for.
    static int endedPid() {
        // The child leaves through _exit at once, running none of the test program's own exit
        // code. Waiting for it is what frees the pid: an unreaped child would still count as an
        // existing process.
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(MoAtomicFileTest, AWriterKilledMidwayLeavesTheOldFileAndTheNextSaveLeavesNothingElse) {
    // O_TMPFILE takes a directory and fails where the file system has no unnamed files. The result
    // picks which of the two outcomes below is expected on this machine.
    const int probe = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    const bool unnamedFiles = probe >= 0;
    if (probe >= 0) ::close(probe);

    const pid_t child = ::fork();
    if (child == 0) {
        // The child dies by SIGKILL with the file open and uncommitted. That signal can't be
        // caught, so no destructor gets to tidy up, as in a real crash.
        MoAtomicFile file;
        if (!file.open((dir / "doc.xml").string())) ::_exit(1);
        const std::string half(200000, 'x');
        file.write(half.data(), half.size());
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tells the intended kill from the _exit(1) taken when the open failed, in which case nothing
    // below would mean anything.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "old");
    const std::vector<std::string> left = entries();
    if (unnamedFiles) {
        EXPECT_EQ(left, std::vector<std::string>{"doc.xml"}) << "an unfinished file has no name";
    } else {
        // The dot sorts before the letter d, so the temporary file is left[0] and doc.xml is
        // left[1].
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0].rfind(".mo-save-" + std::to_string(child) + "-", 0), 0u) << left[0];
    }

    // The child has been waited for above, so its pid is that of an ended process and a named
    // leftover is due for removal by this save.
    ASSERT_TRUE(save("new"));
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"doc.xml"});
}

TEST_F(MoAtomicFileTest, TheNextSaveRemovesOnlyTheTemporariesOfEndedProcessesOfThisHost) {
    const int ended = endedPid();
    const std::string stale = MoAtomicFile::temporaryName(ended, 3);
    // The parent process and this process are both running, so temporaries bearing their pids may
    // still be in use and must survive the save.
    const std::string otherInstance = MoAtomicFile::temporaryName(static_cast<int>(::getppid()), 0);
    const std::string ownThread = MoAtomicFile::temporaryName(static_cast<int>(::getpid()), 1000);
    std::string otherHost = MoAtomicFile::temporaryName(ended, 4);
    // Changing the last character makes a name that differs from this host's: a final 0 becomes 1,
    // and any other character becomes 0. The pid in it is an ended one, so the pid alone must not
    // be enough to remove the file.
    otherHost.back() = otherHost.back() == '0' ? '1' : '0';
    const std::string folderLikeOne = MoAtomicFile::temporaryName(ended, 5);
    for (const std::string& name : {stale, otherInstance, ownThread, otherHost, std::string("notes.txt")})
        std::ofstream(dir / name) << "x";
    // This name would qualify for removal, but it belongs to a folder, which must stay.
    fs::create_directory(dir / folderLikeOne);

    ASSERT_TRUE(save("new"));
    std::vector<std::string> expected{"doc.xml", otherInstance, ownThread, otherHost, folderLikeOne, "notes.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(atomicFileText(dir / otherInstance), "x");
}

// A writer that opens its file by path (a movie, an animation) fills the
// temporary file beside the target: the target keeps its earlier content
// until the commit, an abandoned file leaves nothing, and a link is
// followed to the file it names.
TEST_F(MoAtomicFileTest, AFileAWriterOpensByPathIsNamedOnlyAtTheCommit) {
    // The link's target is relative, so it resolves inside the test folder.
    fs::create_symlink("doc.xml", dir / "link.xml");
    struct Row {
        const char* what;
        const char* target;
        bool commit;
        const char* content;
        const char* after;   // in doc.xml
    } rows[] = {
        {"abandoned", "doc.xml", false, "dropped", "old"},
        {"committed", "doc.xml", true, "new", "new"},
        {"through a link", "link.xml", true, "linked", "linked"},
    };
    // The rows share one folder and build on each other: doc.xml is still "old" after the
    // abandoned row, then "new", then "linked". Reordering them changes the expected contents.
    for (const Row& row : rows) {
        MoAtomicFile file;
        ASSERT_TRUE(file.openForWriter((dir / row.target).string())) << row.what;
        const std::string written = file.writerPath();
        ASSERT_EQ(fs::path(written).parent_path(), dir) << row.what;
        std::ofstream(written, std::ios::binary | std::ios::trunc) << row.content;
        // The writer has finished and closed the file here, yet the target must not show the
        // content before the commit.
        EXPECT_NE(atomicFileText(dir / "doc.xml"), row.content) << row.what;
        if (row.commit)
            EXPECT_TRUE(file.commit()) << row.what;
        else
            file.abandon();
        EXPECT_EQ(atomicFileText(dir / "doc.xml"), row.after) << row.what;
        EXPECT_EQ(entries(), (std::vector<std::string>{"doc.xml", "link.xml"})) << row.what;
        EXPECT_TRUE(fs::is_symlink(dir / "link.xml")) << row.what;
    }
}

// Small pieces gather in the buffer; a block as large as the buffer goes
// out from where it lies, never copied first, and the file holds it all.
TEST_F(MoAtomicFileTest, ALargeBlockIsWrittenWithoutACopy) {
    if (!MoAllocationProbe::available()) GTEST_SKIP() << "the sanitizer's runtime owns the allocator";
    std::string block(std::size_t(1) << 20, '\0');
    // The pattern i * 7 repeats every 256 bytes, so i / 4096 shifts it by one from page to page:
    // byte 0 is 0 and byte 4096 is 1. The 256 pages of the block therefore all differ, and a
    // swapped or repeated page shows in the final comparison.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = char(i * 7 + i / 4096);
    MoAtomicFile file;
    ASSERT_TRUE(file.open((dir / "doc.xml").string()));
    // Opening the file and writing these four bytes come before the probe starts, so their
    // allocations aren't counted. They also leave earlier data that has to stay ahead of the
    // block.
    file.write("head", 4);
    MoAllocationProbe::start();
    file.write(block.data(), block.size());
    file.write("tail", 4);
    const MoAllocationProbe::Counts counts = MoAllocationProbe::stop();
    ASSERT_TRUE(file.commit());
    // An intermediate copy of the block would take 1 MiB, far above this limit of 4096 bytes.
    EXPECT_LT(counts.peak, 4096) << "bytes taken while writing a block of " << block.size();
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "head" + block + "tail");
}

} // namespace
