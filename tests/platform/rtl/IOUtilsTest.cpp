/*
 * Checks the path functions of TPath on plain strings, then files, folders and streams against a
 * real disk. The disk tests share one fixture, which gives each test a fresh folder of its own, so
 * none sees another's files. slurp and spit use the standard streams rather than the library under
 * test, so what is on disk is judged independently of TFile and TFileStream. Failures are expected
 * as exceptions, in several tests followed by a look at what stayed on disk.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/IOUtils.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// proves that the file is there.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next line. An existing file is truncated.
void spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class ScratchTest : public ::testing::Test {
protected:
    // Set when gtest constructs the fixture, before the test body runs, so a test that changes
    // TMPDIR keeps its folder. The pid keeps apart two runs at the same time, the test name two
    // tests of one run.
    fs::path dir = fs::temp_directory_path() /
                   ("rtl-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    UnicodeString at(const std::string& name) const { return UnicodeString((dir / name).string()); }
};

}  // namespace

TEST(TPath, NameParts) {
    struct Case { const char16_t* path; const char16_t* dir; const char16_t* name; const char16_t* stem; const char16_t* ext; };
    // Only the last dot of the last component can start an extension: x.tar.gz splits into x.tar
    // and .gz, and the dot in b.c is ignored. A leading or a trailing dot starts none, so .hidden
    // and dot. are all stem.
    const Case cases[] = {
        {u"/a/b/photo.PNG", u"/a/b", u"photo.PNG", u"photo", u".PNG"},
        {u"/a/b.c/name", u"/a/b.c", u"name", u"name", u""},
        {u"rel/x.tar.gz", u"rel", u"x.tar.gz", u"x.tar", u".gz"},
        {u"/top", u"/", u"top", u"top", u""},
        {u"plain", u"", u"plain", u"plain", u""},
        {u"/a/.hidden", u"/a", u".hidden", u".hidden", u""},
        {u"/a/dot.", u"/a", u"dot.", u"dot.", u""},
        {u"", u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TPath::GetDirectoryName(c.path), UnicodeString(c.dir)) << UnicodeString(c.path);
        EXPECT_EQ(TPath::GetFileName(c.path), UnicodeString(c.name)) << UnicodeString(c.path);
        EXPECT_EQ(TPath::GetFileNameWithoutExtension(c.path), UnicodeString(c.stem)) << UnicodeString(c.path);
        EXPECT_EQ(TPath::GetExtension(c.path), UnicodeString(c.ext)) << UnicodeString(c.path);
    }
    EXPECT_EQ(TPath::ChangeExtension(u"/a/b.moae", u"moce"), UnicodeString(u"/a/b.moce"));
    EXPECT_EQ(TPath::ChangeExtension(u"/a/b", u".png"), UnicodeString(u"/a/b.png"));
    EXPECT_EQ(TPath::ChangeExtension(u"/a/b.png", u""), UnicodeString(u"/a/b"));
    EXPECT_EQ(TPath::Combine(u"/a", u"b"), UnicodeString(u"/a/b"));
    EXPECT_EQ(TPath::Combine(u"/a/", u"b"), UnicodeString(u"/a/b"));
    EXPECT_EQ(TPath::Combine(u"/a", u"/b"), UnicodeString(u"/b"));
    EXPECT_EQ(TPath::Combine(u"", u"b"), UnicodeString(u"b"));
    // b/.. cancels out, the trailing slash survives, and a .. above the root is dropped.
    EXPECT_EQ(TPath::GetFullPath(u"/a/./b/../c/"), UnicodeString(u"/a/c/"));
    EXPECT_EQ(TPath::GetFullPath(u"/../x"), UnicodeString(u"/x"));
    EXPECT_TRUE(TPath::IsDriveRooted(u"C:/x"));
    EXPECT_FALSE(TPath::IsDriveRooted(u"1:/x"));
    // Case is ignored and the pattern must cover the whole name, so .png in the middle is not
    // enough. *.* also takes a name with no dot.
    EXPECT_TRUE(TPath::MatchesPattern(u"Walk.PNG", u"*.png"));
    EXPECT_TRUE(TPath::MatchesPattern(u"a1b", u"a?b"));
    EXPECT_FALSE(TPath::MatchesPattern(u"a.png.bak", u"*.png"));
    EXPECT_TRUE(TPath::MatchesPattern(u"noext", u"*.*"));
    EXPECT_EQ(TPath::GetGUIDFileName().Length(), 32);
}

// The temporary folder is TMPDIR only where a file can be made in it, else
// the system's (/tmp here, which the tests can write).
TEST_F(ScratchTest, TheTemporaryFolderIsTmpdirWhereItCanBeWrittenElseTmp) {
    const char* const saved = std::getenv("TMPDIR");
    // Copied because setenv and unsetenv may invalidate what getenv returned; after the loop saved
    // serves only as a flag for whether the variable was set.
    const std::string kept = saved ? saved : "";
    fs::create_directory(dir / "temp");
    spit(dir / "file", "x");
    const struct {
        const char* what;
        bool set;
        std::string tmpdir;
        std::string folder;
    } rows[] = {
        {"unset", false, "", "/tmp"},
        {"empty", true, "", "/tmp"},
        {"a writable folder", true, (dir / "temp").string(), (dir / "temp").string()},
        {"the folder with trailing slashes", true, dir.string() + "/temp//", (dir / "temp").string()},
        {"a folder that does not exist", true, (dir / "missing").string(), "/tmp"},
        {"a file", true, (dir / "file").string(), "/tmp"},
    };
    for (const auto& row : rows) {
        if (row.set) ::setenv("TMPDIR", row.tmpdir.c_str(), 1);
        else ::unsetenv("TMPDIR");
        EXPECT_EQ(TPath::GetTempPath().ToUtf8(), row.folder) << row.what;
    }
    // The environment belongs to the whole process, so later tests would otherwise run with the
    // last row's value.
    if (saved) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

TEST_F(ScratchTest, CopyIsAllOrNothing) {
    spit(dir / "src", "payload");
    spit(dir / "dst", "keep me");
    EXPECT_THROW(TFile::Copy(at("src"), at("dst"), false), EInOutError);
    EXPECT_EQ(slurp(dir / "dst"), "keep me");
    try {
        TFile::Copy(at("src"), at("./src"), true);   // the same file under another spelling
        ADD_FAILURE() << "copy onto itself succeeded";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.ErrorCode, 0);
    }
    // A copy that began by opening its target for writing and truncating it would have emptied the
    // source by now.
    EXPECT_EQ(slurp(dir / "src"), "payload");
    TFile::Copy(at("src"), at("dst"), true);
    EXPECT_EQ(slurp(dir / "dst"), "payload");
    EXPECT_THROW(TFile::Copy(at("missing"), at("dst"), true), EInOutError);
    EXPECT_THROW(TFile::Copy(at("src"), at("no/such/dir/f"), true), EInOutError);
    // No temporary file is left beside the destination.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 2);
}

TEST_F(ScratchTest, MoveDeleteAndListing) {
    spit(dir / "a.png", "a");
    fs::create_directories(dir / "sub" / "deep");
    spit(dir / "sub" / "deep" / "B.PNG", "b");
    spit(dir / "sub" / "c.txt", "c");
    TFile::Move(at("a.png"), at("sub/moved.png"));
    EXPECT_FALSE(TFile::Exists(at("a.png")));
    EXPECT_TRUE(TFile::Exists(at("sub/moved.png")));
    EXPECT_FALSE(TFile::Exists(at("sub")));
    EXPECT_TRUE(TDirectory::Exists(at("sub")));
    // at("") ends in a slash, yet the paths found must equal those built by at, with no doubled
    // separator. B.PNG matches in spite of its case, and the order is fixed: sub/deep/B.PNG before
    // sub/moved.png.
    auto all = TDirectory::GetFiles(at(""), u"*.png", TSearchOption::soAllDirectories);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], at("sub/deep/B.PNG"));
    EXPECT_EQ(all[1], at("sub/moved.png"));
    EXPECT_TRUE(TDirectory::GetFiles(at("sub/deep"), u"*.txt", TSearchOption::soTopDirectoryOnly).empty());
    EXPECT_THROW(TDirectory::GetFiles(at("none"), u"*", TSearchOption::soTopDirectoryOnly), EDirectoryNotFoundException);
    TFile::Delete(at("sub/c.txt"));
    EXPECT_THROW(TFile::Delete(at("sub/c.txt")), EInOutError);
}

// A copy, a move or a removal never replaces nor removes a device or a
// pipe, at the path or at the end of a link; the copy and the move raise,
// and the source stays.
TEST_F(ScratchTest, DevicesAndPipesAreNeitherReplacedNorRemoved) {
    spit(dir / "src", "payload");
    const bool node = MoMakeNullNode((dir / "null").string());
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir / "pipe.link");
    // symlink_status looks at the entry itself and opens nothing, so checking the pipe cannot
    // block the test, as opening it to read with no writer would.
    const auto kept = [&](const std::string& row) {
        EXPECT_EQ(fs::symlink_status(dir / "pipe").type(), fs::file_type::fifo) << row;
        EXPECT_TRUE(fs::is_symlink(dir / "pipe.link")) << row;
        if (node) {
            EXPECT_TRUE(MoIsNullNode((dir / "null").string())) << row;
        }
        EXPECT_EQ(slurp(dir / "src"), "payload") << row;
    };
    std::vector<std::string> targets{"pipe", "pipe.link"};
    if (node) targets.push_back("null");
    for (const std::string& target : targets) {
        EXPECT_THROW(TFile::Copy(at("src"), at(target), true), EInOutError) << target;
        kept("a copy onto " + target);
        EXPECT_THROW(TFile::Move(at("src"), at(target)), EInOutError) << target;
        kept("a move onto " + target);
    }
    EXPECT_THROW(TFile::Delete(at("pipe")), EInOutError);
    if (node) {
        EXPECT_THROW(TFile::Delete(at("null")), EInOutError);
    }
    // Has to come before the link is deleted, because kept expects the link to be there.
    kept("a removal");
    TFile::Delete(at("pipe.link"));
    EXPECT_FALSE(fs::is_symlink(dir / "pipe.link")) << "a link goes as a link";
    EXPECT_EQ(fs::symlink_status(dir / "pipe").type(), fs::file_type::fifo);
}

TEST_F(ScratchTest, FileStreamAndWriter) {
    {
        TFileStream stream(at("log.txt"), fmCreate);
        TStreamWriter writer(&stream);
        writer.Write(u"\u6B69 walk");
        EXPECT_EQ(slurp(dir / "log.txt"), "\xE6\xAD\xA9 walk");   // reached the file at once, no BOM
        writer.WriteLine(u"!");
    }
    {
        TFileStream stream(at("log.txt"), fmOpenReadWrite | fmShareDenyNone);
        // Three bytes for U+6B69, five for the space and "walk", one for "!" and one for the line
        // end make 10.
        EXPECT_EQ(stream.Size(), 10);
        // The text goes in at the stream's position, so this makes it an append: 10 bytes become
        // 14.
        stream.Seek(0, TSeekOrigin::soEnd);
        TStreamWriter(&stream).Write(u"more");
        char head[3];
        stream.SetPosition(0);
        stream.ReadBuffer(head, 3);
        EXPECT_EQ(std::string(head, 3), "\xE6\xAD\xA9");
        // After the three bytes of head, 11 of the 14 remain, so a request for 64 falls short and
        // ReadBuffer raises instead of passing off a partial read as a full one.
        char rest[64];   // more than the file holds
        EXPECT_THROW(stream.ReadBuffer(rest, sizeof rest), EReadError);
    }
    EXPECT_EQ(slurp(dir / "log.txt"), "\xE6\xAD\xA9 walk!\nmore");
    EXPECT_THROW(TFileStream(at("missing"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(at("no/dir/x"), fmCreate), EFCreateError);
    TFileStream reader(at("log.txt"), fmOpenRead);
    EXPECT_THROW(reader.Write("x", 1), EInOutError);
}
