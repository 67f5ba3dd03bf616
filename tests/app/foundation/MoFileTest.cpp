/*
 * Checks opening, copying, renaming, deleting and trashing files, the product folder and the
 * opening of addresses, all against real files. The fixture gives each test an empty folder, and
 * spit and slurp go through standard streams, so that file contents are checked without relying on
 * MoFile. The error code and message are static members shared by all MoFile objects, so they are
 * compared before a later call can change them. Where a question or an error box is expected, a
 * recording presenter has to exist before the call, with its answers already queued.
 */
#include "app/foundation/MoFile.h"

#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "MoTestTexts.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string too.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A folder of its own per test case (cases run in parallel under one HOME).
class MoFileTest : public ::testing::Test {
protected:
    fs::path dir = fs::path(std::getenv("HOME")) / "mofile" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears the folder here as well as in TearDown, since a run that crashed never reached its
    // TearDown.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    UnicodeString at(const std::string& name) const { return UnicodeString((dir / name).string()); }
    // Counts the direct entries only; the contents of subfolders do not add to it.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

}  // namespace

TEST_F(MoFileTest, OpenModesWriteAndRead) {
    MoFile f;
    EXPECT_FALSE(f.write(u"x"));   // closed
    EXPECT_EQ(MoFile::errorCode, -1);
    EXPECT_EQ(MoFile::errorMessage, UnicodeString(u"Unknown"));

    ASSERT_TRUE(f.open(at("log.txt"), MoFile::Append, MoFile::ReadWrite));   // missing: created
    // The character takes three bytes in UTF-8 and the rest four, which makes the size of 7
    // checked after reopening; the appended "2" makes it 8.
    EXPECT_TRUE(f.write(u"\u6B69 1\r\n"));
    EXPECT_EQ(slurp(dir / "log.txt"), "\xE6\xAD\xA9 1\r\n");   // at once, no byte-order mark
    f.close();
    ASSERT_TRUE(f.open(at("log.txt"), MoFile::Append, MoFile::ReadWrite));
    EXPECT_EQ(f.size(), 7);
    EXPECT_TRUE(f.write(u"2"));
    f.close();
    EXPECT_EQ(slurp(dir / "log.txt"), "\xE6\xAD\xA9 1\r\n2");

    ASSERT_TRUE(f.open(at("log.txt"), MoFile::OpenExisting, MoFile::Read));
    char buf[16] = {};
    std::int32_t got = -1;
    // Asking for 16 bytes of an 8 byte file succeeds: a short read is no error, and the count
    // tells how much came.
    EXPECT_TRUE(f.read(buf, sizeof buf, &got));
    EXPECT_EQ(got, 8);
    EXPECT_TRUE(f.read(buf, 4, nullptr));   // at the end: nothing more
    // The object is still open for reading here: open() works without a close() before it and
    // moves on to the new mode, which empties the file.
    ASSERT_TRUE(f.open(at("log.txt"), MoFile::CreateOrTruncate, MoFile::ReadWrite));
    EXPECT_EQ(f.size(), 0);
    f.close();
    EXPECT_EQ(slurp(dir / "log.txt"), "");
}

TEST_F(MoFileTest, OpenFailuresSetTheErrorMembers) {
    MoFile f;
    // Values that no failure in this test sets, so that members left alone can be told from
    // members written again.
    MoFile::errorCode = 0;
    MoFile::errorMessage = u"before";
    // The C-library pre-check fails: the members stay as they were.
    EXPECT_FALSE(f.open(at("no/such/folder/x.log"), MoFile::Append, MoFile::ReadWrite));
    EXPECT_EQ(MoFile::errorCode, 0);
    EXPECT_EQ(MoFile::errorMessage, UnicodeString(u"before"));
    // Unlike the missing folder above, a missing file opened for reading is reported, with a code
    // and a message that names the file.
    EXPECT_FALSE(f.open(at("missing.txt"), MoFile::OpenExisting, MoFile::Read));
    EXPECT_EQ(MoFile::errorCode, 1000);
    EXPECT_NE(MoFile::errorMessage.Pos(u"missing.txt"), 0);
    EXPECT_FALSE(f.isOpen());
}

// The log is added to in place: a pipe (whose reader may never come) or a
// device at its path, or at the end of a link there, is left as found and
// nothing is written into it; the failure names what stands there.
TEST_F(MoFileTest, WhatIsNoRegularFileIsNeverOpenedForWriting) {
    // make puts the node at the given path and tells whether it could; kind is the text that the
    // error message has to contain.
    const struct {
        const char* what;
        std::function<bool(const std::string&)> make;
        const char* kind;
    } cases[] = {
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "a pipe"},
        {"a device", MoMakeNullNode, "a device"},
        {"a folder", [](const std::string& p) { return fs::create_directory(p); }, "a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string node = (dir / "node").string();
        fs::remove_all(node);
        if (!c.make(node)) {
            // Making a device node takes privileges, so only that case may be passed over. If the
            // pipe or the folder cannot be made, the test fails.
            ASSERT_STREQ(c.what, "a device") << "only a node needs more than a test folder";
            continue;   // not root: no node to try
        }
        // Removes the link itself and not what it points to; it has to go because create_symlink
        // fails on a name that is taken.
        fs::remove(dir / "link.log");
        fs::create_symlink(node, dir / "link.log");
        for (const char* name : {"node", "link.log"}) {
            SCOPED_TRACE(name);
            // Both modes that would create a missing file are tried, on the node directly and
            // through the link, and each must fail with the same code.
            for (MoFile::Mode mode : {MoFile::Append, MoFile::CreateOrTruncate}) {
                MoFile f;
                EXPECT_FALSE(f.open(at(name), mode, MoFile::ReadWrite));
                EXPECT_FALSE(f.isOpen());
                EXPECT_EQ(MoFile::errorCode, EEXIST);
                EXPECT_NE(MoFile::errorMessage.Pos(UnicodeString(c.kind)), 0) << MoFile::errorMessage.ToUtf8();
            }
        }
        // symlink_status looks at the node without following links. A regular file here would mean
        // that the node was replaced, and not_found that it was deleted.
        const fs::file_status kept = fs::symlink_status(node);
        EXPECT_NE(kept.type(), fs::file_type::regular) << "left as found";
        EXPECT_NE(kept.type(), fs::file_type::not_found) << "left as found";
    }
}

TEST_F(MoFileTest, CopyRefusalsTouchNothing) {
    // The contents differ, so each later check shows which file's bytes survived.
    spit(dir / "a.png", "AAAA");
    spit(dir / "b.png", "BBBB");
    // A copy that emptied its target before reading the source would lose the only copy of the
    // data.
    EXPECT_FALSE(MoFile::copy(at("a.png"), at("a.png"), false));          // onto itself
    EXPECT_EQ(slurp(dir / "a.png"), "AAAA");
    // The two names differ as text but lead to the same file, so comparing the strings would not
    // catch it.
    EXPECT_FALSE(MoFile::copy(at("a.png"), at("./a.png"), false));        // itself by another spelling
    EXPECT_EQ(slurp(dir / "a.png"), "AAAA");
    EXPECT_FALSE(MoFile::copy(at("a.png"), at("*.png"), false));
    EXPECT_FALSE(MoFile::copy(at("none.png"), at("c.png"), false));
    EXPECT_FALSE(MoFile::copy(at("a.png"), at("no/dir/c.png"), false));   // folder not writable
    // Still only a.png and b.png: no refused call left a new or half-written file behind.
    EXPECT_EQ(entries(), 2u);
    EXPECT_TRUE(MoFile::copy(at("a.png"), at("c.png"), false));
    EXPECT_EQ(slurp(dir / "c.png"), "AAAA");
    EXPECT_TRUE(MoFile::move(at("c.png"), at("d.png"), false));
    EXPECT_FALSE(fs::exists(dir / "c.png"));
    EXPECT_EQ(slurp(dir / "d.png"), "AAAA");
}

TEST_F(MoFileTest, OverwriteQuestion) {
    MoTestTexts texts;
    spit(dir / "a.png", "AAAA");
    spit(dir / "b.png", "BBBB");
    MoRecordingMessagePresenter presenter;   // unqueued boxes are closed without an answer
    // Each question uses up one queued answer. The first copy gets No, the second finds the queue
    // empty, and the third gets the Yes queued just before it, which makes three requests.
    presenter.queuePress(MoMsgDlgBtn::No);
    EXPECT_FALSE(MoFile::copy(at("a.png"), at("b.png"), true));
    EXPECT_EQ(slurp(dir / "b.png"), "BBBB");
    EXPECT_FALSE(MoFile::copy(at("a.png"), at("b.png"), true));   // closed: still no overwrite
    EXPECT_EQ(slurp(dir / "b.png"), "BBBB");
    presenter.queuePress(MoMsgDlgBtn::Yes);
    EXPECT_TRUE(MoFile::copy(at("a.png"), at("b.png"), true));
    EXPECT_EQ(slurp(dir / "b.png"), "AAAA");
    ASSERT_EQ(presenter.requests().size(), 3u);
    EXPECT_EQ(presenter.requests()[0].textId, UnicodeString(u"Message_QueryOverwriteFile"));
    EXPECT_EQ(presenter.requests()[0].arguments, std::vector<UnicodeString>{at("b.png")});
    // The target does not exist, so even with the last argument true no question is asked and the
    // count stays at 3.
    EXPECT_TRUE(MoFile::copy(at("a.png"), at("new.png"), true));   // nothing to ask about
    EXPECT_EQ(presenter.requests().size(), 3u);
}

TEST_F(MoFileTest, RenameNeverStrandsTheFile) {
    MoTestTexts texts;
    spit(dir / "walk.png", "W");
    spit(dir / "run.png", "R");
    // On a file system that ignores case, the new name would already seem to exist, yet this must
    // not count as overwriting.
    EXPECT_TRUE(MoFile::rename(at("walk.png"), at("Walk.png")));   // a change of case only
    EXPECT_EQ(slurp(dir / "Walk.png"), "W");
    MoRecordingMessagePresenter presenter;
    presenter.queuePress(MoMsgDlgBtn::No);
    EXPECT_FALSE(MoFile::rename(at("Walk.png"), at("run.png")));
    EXPECT_EQ(slurp(dir / "Walk.png"), "W");   // back under its own name
    EXPECT_EQ(slurp(dir / "run.png"), "R");
    EXPECT_EQ(entries(), 2u);                  // no temporary name left
    EXPECT_FALSE(MoFile::rename(at("gone.png"), at("x.png")));
    // Queued after the failed rename of the missing file, so that call could not have used up the
    // answer.
    presenter.queuePress(MoMsgDlgBtn::Yes);
    EXPECT_TRUE(MoFile::rename(at("Walk.png"), at("run.png")));
    EXPECT_EQ(slurp(dir / "run.png"), "W");
    // The renamed file took the place of run.png, so one entry is left of the two.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(MoFileTest, DeleteAndTrash) {
    // The trash lies under XDG_DATA_HOME, so pointing it into the test folder keeps the user's own
    // trash untouched. It has to be set before the first trash() call.
    const fs::path dataHome = dir / "data";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    spit(dir / "old cut.png", "O");
    spit(dir / "doomed.png", "D");
    EXPECT_TRUE(MoFile::del(at("doomed.png")));
    EXPECT_FALSE(fs::exists(dir / "doomed.png"));
    EXPECT_FALSE(MoFile::del(at("doomed.png")));
    EXPECT_FALSE(MoFile::trash(at("doomed.png")));

    ASSERT_TRUE(MoFile::trash(at("old cut.png")));
    EXPECT_FALSE(fs::exists(dir / "old cut.png"));
    EXPECT_EQ(slurp(dataHome / "Trash/files/old cut.png"), "O");
    const std::string info = slurp(dataHome / "Trash/info/old cut.png.trashinfo");
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
    // The path in the info file is percent-encoded, the space becoming %20, while the stored file
    // keeps its plain name.
    EXPECT_NE(info.find("old%20cut.png\n"), std::string::npos);
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
    // A second file of the same name gets a name of its own in the trash.
    spit(dir / "old cut.png", "P");
    ASSERT_TRUE(MoFile::trash(at("old cut.png")));
    // The number goes before the extension, so the file keeps its type, and the info file follows
    // the same new name.
    EXPECT_EQ(slurp(dataHome / "Trash/files/old cut.2.png"), "P");
    EXPECT_TRUE(fs::exists(dataHome / "Trash/info/old cut.2.png.trashinfo"));
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(MoFileTest, ProductDataFolder) {
    // The folder is cached on first use; with a fresh HOME it lies inside it.
    const fs::path home = dir / "home";
    // Only this folder is made, not Documents inside it, so that the later steps decide what
    // stands there.
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    const UnicodeString& folder = getProductDataFolder(false);
    // A cached folder from another HOME would make the rest of the test work on paths outside its
    // own folder, so it stops here.
    if (folder != UnicodeString((home / "Documents/Motiloom").string()))
        GTEST_SKIP() << "the folder was cached by an earlier test of this process";
    // The same address, not just an equal text: later calls hand back the one cached string.
    EXPECT_EQ(&getProductDataFolder(false), &folder);
    EXPECT_EQ(getProductDataFolder(true), UnicodeString(u"/var/tmp/Motiloom"));
    EXPECT_TRUE(MoFile::isPathWritable(u""));

    // A plain file in place of the parent folder makes the creation fail even for root, whom
    // permission bits would not stop.
    spit(home / "Documents", "a file where the folder should be");
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter(MoQueryResult::OK);
    EXPECT_FALSE(ensureProductDataFolder(false));
    ASSERT_EQ(presenter.requests().size(), 1u);
    const MoMessageRequest& box = presenter.requests()[0];
    EXPECT_EQ(box.type, MoMsgDlgType::Error);
    EXPECT_EQ(box.buttons, MoMsgDlgBtn::OK);
    // Position 1 is the first character, so the message has to begin with this text.
    EXPECT_EQ(box.text.Pos(u"Failed to create Motiloom folder under Documents.\n\nerrorCode:"), 1);
    EXPECT_NE(box.text.Pos(folder), 0);
    fs::remove(home / "Documents");
    // With the blocking file gone, Documents and the folder in it are both created; the second
    // call below finds them there and succeeds as well.
    EXPECT_TRUE(ensureProductDataFolder(false));
    EXPECT_TRUE(fs::is_directory(folder.ToUtf8()));
    EXPECT_TRUE(ensureProductDataFolder(false));
}

TEST_F(MoFileTest, OpenUrlWithoutShell) {
    // A stand-in opener records the arguments it is given.
    const fs::path bin = dir / "bin", record = dir / "args";
    fs::create_directories(bin);
    // Each argument is put in brackets, so a split address would show as several pairs. The record
    // is written under a temporary name and then moved, so the waiting loop cannot see it half
    // written.
    spit(bin / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + record.string() + ".tmp\"\n"
                           "mv \"" + record.string() + ".tmp\" \"" + record.string() + "\"\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    // In order: empty, a leading dash that a program could take for an option, no scheme, a space,
    // a scheme that starts with a digit, a line break, and bytes outside ASCII.
    for (const char* refused : {"", "-x", "no scheme", "https://example.invalid/a b", "1http://x",
                                "https://example.invalid/\n", "file:///t\xC3\xA9"})
        EXPECT_FALSE(openUrl(refused)) << refused;
    EXPECT_FALSE(openUrl(nullptr));
    EXPECT_FALSE(fs::exists(record));

    // Full of characters that a shell would act on: command substitution, a variable, separators
    // and quotes.
    const char* url = "https://example.invalid/search?q=$(touch${IFS}pwned);x=`id`&y='z'";
    EXPECT_TRUE(openUrl(url));
    // The opener runs as its own process and may finish after openUrl returns, so this waits for
    // its record, at most 500 times 10 ms, or about five seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(slurp(record), std::string("[") + url + "]");   // one argument, nothing expanded
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}
