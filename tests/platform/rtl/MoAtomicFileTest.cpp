// What a save killed midway leaves in the user's folder: the old file, and
// nothing that outlasts the next save; what a write holds on the way; and
// what is no regular file, never replaced.
#include "platform/rtl/MoAtomicFile.h"
#include "tests/platform/rtl/MoAllocationProbe.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string atomicFileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MoAtomicFileTest : public ::testing::Test {
protected:
    fs::path dir = fs::path(std::getenv("HOME")) / "moatomic" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "doc.xml", std::ios::binary) << "old";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool save(const std::string& text) {
        MoAtomicFile file;
        if (!file.open((dir / "doc.xml").string(), MoWriteTarget::ownFile)) return false;
        file.write(text.data(), text.size());
        return file.commit();
    }
    // A process that has ended: the pid of a child already waited for.
    static int endedPid() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(MoAtomicFileTest, AWriterKilledMidwayLeavesTheOldFileAndTheNextSaveLeavesNothingElse) {
    const int probe = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    const bool unnamedFiles = probe >= 0;
    if (probe >= 0) ::close(probe);

    const pid_t child = ::fork();
    if (child == 0) {
        MoAtomicFile file;
        if (!file.open((dir / "doc.xml").string(), MoWriteTarget::ownFile)) ::_exit(1);
        const std::string half(200000, 'x');
        file.write(half.data(), half.size());
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "old");
    const std::vector<std::string> left = entries();
    if (unnamedFiles) {
        EXPECT_EQ(left, std::vector<std::string>{"doc.xml"}) << "an unfinished file has no name";
    } else {
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0].rfind(".mo-save-" + std::to_string(child) + "-", 0), 0u) << left[0];
    }

    ASSERT_TRUE(save("new"));
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"doc.xml"});
}

TEST_F(MoAtomicFileTest, TheNextSaveRemovesOnlyTheTemporariesOfEndedProcessesOfThisHost) {
    const int ended = endedPid();
    const std::string stale = MoAtomicFile::temporaryName(ended, 3);
    const std::string otherInstance = MoAtomicFile::temporaryName(static_cast<int>(::getppid()), 0);
    const std::string ownThread = MoAtomicFile::temporaryName(static_cast<int>(::getpid()), 1000);
    std::string otherHost = MoAtomicFile::temporaryName(ended, 4);
    otherHost.back() = otherHost.back() == '0' ? '1' : '0';
    const std::string folderLikeOne = MoAtomicFile::temporaryName(ended, 5);
    for (const std::string& name : {stale, otherInstance, ownThread, otherHost, std::string("notes.txt")})
        std::ofstream(dir / name) << "x";
    fs::create_directory(dir / folderLikeOne);

    ASSERT_TRUE(save("new"));
    std::vector<std::string> expected{"doc.xml", otherInstance, ownThread, otherHost, folderLikeOne, "notes.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(atomicFileText(dir / otherInstance), "x");
}

// A writer's sink (a movie's, an animation's) fills the temporary file
// beside the target and goes back over it where it seeks: the target keeps
// its earlier content until the commit, an abandoned file leaves nothing,
// and a link is followed to the file it names, also to one not made yet. A
// link into a folder that does not exist, or one that leads back to
// itself, fails with the reason and stays.
TEST_F(MoAtomicFileTest, AWritersSinkIsNamedOnlyAtTheCommitAndFollowsLinks) {
    fs::create_directory(dir / "sub");
    fs::create_symlink("doc.xml", dir / "link.xml");
    fs::create_symlink("sub/new.xml", dir / "ahead.xml");
    fs::create_symlink("ahead.xml", dir / "chain.xml");
    fs::create_symlink("nowhere/x.xml", dir / "dangling.xml");
    fs::create_symlink("loop.xml", dir / "loop.xml");
    const std::vector<std::string> links{"ahead.xml", "chain.xml", "dangling.xml", "link.xml", "loop.xml"};
    struct Row {
        const char* what;
        const char* target;
        bool commit;
        const char* holder;   // the file that holds the new content, null when none does
        int refusal;          // errno of the open, 0 when it opens
    } rows[] = {
        {"abandoned", "doc.xml", false, nullptr, 0},
        {"committed", "doc.xml", true, "doc.xml", 0},
        {"through a link", "link.xml", true, "doc.xml", 0},
        {"through a link to a file not made yet", "ahead.xml", true, "sub/new.xml", 0},
        {"through two links to a file not made yet", "chain.xml", true, "sub/new.xml", 0},
        {"a link into a folder that does not exist", "dangling.xml", true, nullptr, ENOENT},
        {"a link that leads back to itself", "loop.xml", true, nullptr, ELOOP},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::ofstream(dir / "doc.xml", std::ios::binary) << "old";
        fs::remove(dir / "sub" / "new.xml");
        MoAtomicFile file;
        MoWriteSink* sink = file.openForWriter((dir / row.target).string(), MoWriteTarget::userOutput);
        if (row.refusal != 0) {
            EXPECT_EQ(sink, nullptr);
            EXPECT_EQ(file.errorCode(), row.refusal);
        } else {
            ASSERT_NE(sink, nullptr);
            ASSERT_TRUE(sink->seekable());
            EXPECT_TRUE(sink->write("new content", 11));
            EXPECT_TRUE(sink->seek(0));
            EXPECT_TRUE(sink->write("N", 1));
            EXPECT_EQ(sink->position(), 1);
            EXPECT_EQ(atomicFileText(dir / "doc.xml"), "old");
            if (row.commit)
                EXPECT_TRUE(file.commit());
            else
                file.abandon();
        }
        if (row.holder) {
            EXPECT_EQ(atomicFileText(dir / row.holder), "New content");
        }
        if (!row.holder || std::string(row.holder) != "doc.xml") {
            EXPECT_EQ(atomicFileText(dir / "doc.xml"), "old");
        }
        std::vector<std::string> expected{"doc.xml", "sub"};
        expected.insert(expected.end(), links.begin(), links.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(), expected);
        for (const std::string& link : links)
            EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(fs::exists(dir / "sub" / "new.xml"), row.holder && std::string(row.holder) == "sub/new.xml");
    }
}

// Small pieces gather in the buffer; a block as large as the buffer goes
// out from where it lies, never copied first, and the file holds it all.
TEST_F(MoAtomicFileTest, ALargeBlockIsWrittenWithoutACopy) {
    if (!MoAllocationProbe::available()) GTEST_SKIP() << "the sanitizer's runtime owns the allocator";
    std::string block(std::size_t(1) << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = char(i * 7 + i / 4096);
    MoAtomicFile file;
    ASSERT_TRUE(file.open((dir / "doc.xml").string(), MoWriteTarget::ownFile));
    file.write("head", 4);
    MoAllocationProbe::start();
    file.write(block.data(), block.size());
    file.write("tail", 4);
    const MoAllocationProbe::Counts counts = MoAllocationProbe::stop();
    ASSERT_TRUE(file.commit());
    EXPECT_LT(counts.peak, 4096) << "bytes taken while writing a block of " << block.size();
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "head" + block + "tail");
}


// What the guard told: the outputs it could not write, and the files of the
// program's own it left as found, with what stood there.
class RecordingReport final : public MoWriteReport {
public:
    RecordingReport() : previous_(MoSetWriteReport(this)) {}
    ~RecordingReport() override { MoSetWriteReport(previous_); }
    void cannotWrite(const std::string& path, int) override { cannot.push_back(path); }
    void leftAsFound(const std::string& path, const char* kind) override { left.emplace_back(path, kind); }

    std::vector<std::string> cannot;
    std::vector<std::pair<std::string, std::string>> left;

private:
    MoWriteReport* previous_;
};

// Runs the write on a thread of its own; false when it still waits after
// ten seconds, and then a reader opened on the pipe sets it free.
bool writesWithoutWaiting(const std::function<void()>& write, const std::string& pipe) {
    auto done = std::async(std::launch::async, write);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader >= 0) ::close(reader);
    }
    return false;
}

// What is no regular file is never renamed over nor removed, at the path or
// at the end of a link. The user's own output that is a device or a pipe
// takes the bytes in place, by the guard and through a writer's sink; a
// writer that seeks is refused it (ESPIPE) before it is opened, and a
// socket or a folder is refused to all. A file of the program's own is not
// written there at all: left as found, and the report hears it.
TEST_F(MoAtomicFileTest, WhatIsNoRegularFileIsNeverReplaced) {
    const bool nodes = MoMakeNullNode((dir / "probe").string());
    fs::remove(dir / "probe");
    int socket = -1;
    const struct Kind {
        const char* what;
        const char* name;
        std::function<bool(const fs::path&)> make;
        fs::file_type type;
        int refusal;   // of a user's output: 0 when written in place
    } kinds[] = {
        {"a pipe", "pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, fs::file_type::fifo, 0},
        {"a device", "null", [](const fs::path& p) { return MoMakeNullNode(p.string()); }, fs::file_type::character, 0},
        {"a socket", "socket",
         [&](const fs::path& p) { return (socket = MoBindSocket(p.parent_path(), p.filename())) >= 0; },
         fs::file_type::socket, ENXIO},
        {"a folder", "folder", [](const fs::path& p) { return fs::create_directory(p); }, fs::file_type::directory,
         EISDIR},
    };
    enum { byTheGuard, throughASink, throughASinkThatSeeks };
    RecordingReport report;
    for (const Kind& kind : kinds) {
        if (kind.type == fs::file_type::character && !nodes) continue;   // not root: no node to make
        ASSERT_TRUE(kind.make(dir / kind.name)) << kind.what;
        fs::create_symlink(kind.name, dir / (std::string(kind.name) + ".link"));
        for (const std::string& name : {std::string(kind.name), std::string(kind.name) + ".link"})
            for (const MoWriteTarget target : {MoWriteTarget::userOutput, MoWriteTarget::ownFile})
                for (const int way : {byTheGuard, throughASink, throughASinkThatSeeks}) {
                    const std::string path = (dir / name).string();
                    const std::string row = std::string(kind.what) + " at " + name +
                                            (target == MoWriteTarget::ownFile ? ", the program's own" : ", the user's") +
                                            (way == byTheGuard     ? ", by the guard"
                                             : way == throughASink ? ", through a sink"
                                                                   : ", through a sink that seeks");
                    const bool inPlace =
                        target == MoWriteTarget::userOutput && kind.refusal == 0 && way != throughASinkThatSeeks;
                    const int refusal = target == MoWriteTarget::ownFile ? EEXIST
                                        : kind.refusal != 0              ? kind.refusal
                                                                         : ESPIPE;
                    std::unique_ptr<MoPipeReader> reader;
                    if (inPlace && kind.type == fs::file_type::fifo) reader = std::make_unique<MoPipeReader>(path);
                    report.left.clear();
                    MoAtomicFile file;
                    bool written = false;
                    EXPECT_TRUE(writesWithoutWaiting(
                        [&] {
                            if (way == byTheGuard) {
                                if (!file.open(path, target)) return;
                                file.write("picture", 7);
                            } else {
                                MoWriteSink* sink = file.openForWriter(
                                    path, target, way == throughASink ? MoSinkUse::sequential : MoSinkUse::seeks);
                                if (!sink) return;
                                EXPECT_FALSE(sink->seekable()) << row;
                                sink->write("picture", 7);
                            }
                            written = file.commit();
                        },
                        (dir / kind.name).string()))
                        << row << " held the writer";
                    EXPECT_EQ(written, inPlace) << row;
                    if (reader) {
                        EXPECT_EQ(reader->take(), "picture") << row;
                    }
                    if (!inPlace) {
                        EXPECT_EQ(file.errorCode(), refusal) << row;
                        EXPECT_EQ(file.leftAsFound(), target == MoWriteTarget::ownFile) << row;
                        const std::vector<std::pair<std::string, std::string>> told{{path, kind.what}};
                        EXPECT_EQ(report.left, target == MoWriteTarget::ownFile ? told : decltype(told){}) << row;
                    }
                    EXPECT_EQ(fs::symlink_status(dir / kind.name).type(), kind.type) << row;
                    EXPECT_TRUE(fs::is_symlink(dir / (std::string(kind.name) + ".link"))) << row;
                }
    }
    if (socket >= 0) ::close(socket);
    // Nothing beside them: no temporary file of any write.
    for (const std::string& name : entries())
        EXPECT_EQ(name.find(".mo-save-"), std::string::npos) << name;
    EXPECT_TRUE(report.cannot.empty());
}

// A pipe put at the target while the new file is written is not renamed
// over when it is done.
TEST_F(MoAtomicFileTest, ThePlaceIsLookedAtAgainBeforeTheRename) {
    RecordingReport report;
    const fs::path path = dir / "new.xml";
    for (const MoWriteTarget target : {MoWriteTarget::userOutput, MoWriteTarget::ownFile}) {
        MoAtomicFile file;
        ASSERT_TRUE(file.open(path.string(), target));
        file.write("new", 3);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorCode(), EEXIST);
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo);
        fs::remove(path);
    }
    EXPECT_EQ(report.left, (std::vector<std::pair<std::string, std::string>>{{path.string(), "a pipe"}}));
    EXPECT_EQ(entries(), std::vector<std::string>{"doc.xml"});
}

// A whole-file write that fails is heard as a file not written, and one of
// the program's own left as found only as that.
TEST_F(MoAtomicFileTest, AWholeFileWriteIsHeardAsWhatBefellIt) {
    RecordingReport report;
    const std::string missing = (dir / "no" / "x.png").string();
    EXPECT_FALSE(MoWriteWholeFile(missing, "x", 1, MoWriteTarget::userOutput));
    EXPECT_EQ(errno, ENOENT);
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(MoWriteWholeFile(pipe, "x", 1, MoWriteTarget::ownFile));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(report.cannot, std::vector<std::string>{missing});
    EXPECT_EQ(report.left, (std::vector<std::pair<std::string, std::string>>{{pipe, "a pipe"}}));
    EXPECT_TRUE(MoWriteWholeFile((dir / "doc.xml").string(), "new", 3, MoWriteTarget::ownFile));
    EXPECT_EQ(atomicFileText(dir / "doc.xml"), "new");
}

} // namespace
