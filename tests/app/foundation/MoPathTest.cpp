#include "app/foundation/MoPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(MoPath, MakeRelative) {
    struct Case { const char16_t* base; const char16_t* path; const char16_t* want; };
    const Case cases[] = {
        {u"/a/b", u"/a/c/d.png", u"../c/d.png"},
        {u"/a/b/", u"/a/b/c.png", u"c.png"},
        {u"/a/b", u"/a/b", u"."},
        {u"/a/b/", u"/a/b", u"."},
        {u"/a/b", u"/a/b/", u"./"},
        {u"/a/bc", u"/a/b/x", u"../b/x"},
        {u"/a/b/c", u"/a", u"../.."},
        {u"/a/b", u"/a/bc", u"../bc"},
        {u"", u"/x/y.png", u"/x/y.png"},
        {u"/a/b", u"file.png", u"file.png"},
        {u"D:/y", u"C:/x", u"C:/x"},
        {u"C:\\a\\b", u"C:\\a\\c\\d.png", u"../c/d.png"},   // backslashes read as slashes
        {u"/proj", u"/proj/images/walk/01.png", u"images/walk/01.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoPath::makeRelative(c.base, c.path), UnicodeString(c.want))
            << UnicodeString(c.base) << " | " << UnicodeString(c.path);
    // No length limit: a base 300 folders deep still gives a result.
    std::u16string deep, up;
    for (int i = 0; i < 300; ++i) deep += u"/folder", up += u"../";
    EXPECT_EQ(MoPath::makeRelative(u"/root" + deep, u"/root/x.png"), UnicodeString(up + u"x.png"));
}

TEST(MoPath, MakeAbsoluteLeavesCurrentFolderAlone) {
    const UnicodeString cwd = MoPath::currentDirectory();
    EXPECT_EQ(MoPath::makeAbsolute(u"/proj/anim", u"../images/a.png"), UnicodeString(u"/proj/images/a.png"));
    EXPECT_EQ(MoPath::makeAbsolute(u"/does/not/exist", u"x\\y.png"), UnicodeString(u"/does/not/exist/x/y.png"));
    EXPECT_EQ(MoPath::makeAbsolute(u"/proj", u"/elsewhere/b.png"), UnicodeString(u"/elsewhere/b.png"));
    EXPECT_EQ(MoPath::makeAbsolute(u"/proj", u""), UnicodeString(u"/proj"));
    EXPECT_EQ(MoPath::makeAbsolute(u"", u"a.png"), MoPath::combine(cwd, u"a.png"));
    EXPECT_EQ(MoPath::makeAbsolute(u"rel", u"a.png"), MoPath::combine(cwd, u"rel/a.png"));
    EXPECT_EQ(MoPath::currentDirectory(), cwd);
    // Another thread resolving paths meanwhile sees the same current folder.
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) MoPath::makeAbsolute(u"/tmp", u"x");
    });
    for (int i = 0; i < 200; ++i) ASSERT_EQ(MoPath::currentDirectory(), cwd);
    other.join();
}

TEST(MoPath, NamePartsAndSeparators) {
    EXPECT_EQ(MoPath::getExtension(u"dir/photo.PNG", true), UnicodeString(u".PNG"));
    EXPECT_EQ(MoPath::getExtension(u"dir/photo.PNG", false), UnicodeString(u"PNG"));
    EXPECT_EQ(MoPath::getExtension(u"dir/photo", true), UnicodeString());
    EXPECT_EQ(MoPath::getExtension(u"dir/photo", false), UnicodeString());
    EXPECT_EQ(MoPath::addSeparator(u""), UnicodeString(u"/"));
    EXPECT_EQ(MoPath::addSeparator(u"a\\"), UnicodeString(u"a\\"));
    EXPECT_EQ(MoPath::addSeparator(u"a"), UnicodeString(u"a/"));
    EXPECT_EQ(MoPath::getDirectory(u""), UnicodeString());
    EXPECT_EQ(MoPath::combine(u"C:\\p", u"a\\b.png"), UnicodeString(u"C:/p/a/b.png"));
    EXPECT_EQ(MoPath::replaceBaseName(u"/p/walk.moae", u"run"), UnicodeString(u"/p/run.moae"));
    EXPECT_EQ(MoPath::changeExtension(u"/p/walk.xml", u"moae"), UnicodeString(u"/p/walk.moae"));
    EXPECT_EQ(MoPath::changeExtension(u"/p/walk", u".moae"), UnicodeString(u"/p/walk.moae"));
    EXPECT_EQ(MoPath::removeExtension(u"/p/walk.moae"), UnicodeString(u"/p/walk"));
    EXPECT_EQ(MoPath::removeExtension(u"/p.d/walk"), UnicodeString(u"/p.d/walk"));
    EXPECT_TRUE(MoPath::isAbsolute(u"//server/share"));
    EXPECT_TRUE(MoPath::isAbsolute(u"\\\\server\\share"));
    EXPECT_TRUE(MoPath::isAbsolute(u"/a"));
    EXPECT_FALSE(MoPath::isAbsolute(u"a/b"));
    EXPECT_FALSE(MoPath::isAbsolute(u""));
    EXPECT_EQ(MoGetMoDirectoryName(), UnicodeString(u"Motiloom"));
}

TEST(MoPath, InvalidCharacters) {
    EXPECT_EQ(MoPath::invalidFileNameChars().Length(), 11);
    EXPECT_EQ(MoPath::invalidPathChars(), UnicodeString(u"<>*?\"|;"));
    EXPECT_EQ(MoPath::replaceInvalidChars(u"a\u00A5b:c", u"", u""), UnicodeString(u"a_b_c"));
    EXPECT_EQ(MoPath::replaceInvalidChars(u"a-b-c", u"+", u"-"), UnicodeString(u"a+b+c"));
    EXPECT_FALSE(MoPath::containsInvalidFileNameChars(u""));
    EXPECT_TRUE(MoPath::containsInvalidFileNameChars(u"a;b"));
    EXPECT_FALSE(MoPath::containsInvalidFileNameChars(u"walk_01.png"));
    struct Case { const char16_t* path; bool invalid; };
    const Case cases[] = {
        {u"/proj/images/a.png", false}, {u"/proj/im:ages/a.png", true}, {u"/proj/a?.png", true},
        {u"C:/proj/a.png", false}, {u"C:/proj/a:b.png", true}, {u"/a\\b/c", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MoPath::containsInvalidPathChars(c.path), c.invalid) << UnicodeString(c.path);
}

TEST(MoPath, FoldersAndListing) {
    const fs::path root = fs::temp_directory_path() / ("mopath-" + std::to_string(::getpid()));
    const UnicodeString r(root.string());
    EXPECT_TRUE(MoPath::createDirectory(MoPath::combine(r, u"x/y")));
    EXPECT_TRUE(MoPath::exists(MoPath::combine(r, u"x/y"), true));
    std::ofstream(root / "x" / "a.png") << "a";
    std::ofstream(root / "x" / "y" / "b.png") << "b";
    std::ofstream(root / "x" / "c.txt") << "c";
    auto top = MoPath::listFiles(MoPath::combine(r, u"x"), u"*.png", false, false);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0], MoPath::combine(r, u"x/a.png"));
    EXPECT_EQ(MoPath::listFiles(MoPath::combine(r, u"x"), u"*.png", true, true).size(), 2u);
    EXPECT_TRUE(MoPath::listFiles(MoPath::combine(r, u"none"), u"*", false, true).empty());
    EXPECT_TRUE(MoPath::isWritable(r));
    EXPECT_TRUE(MoPath::isWritable(u""));
    EXPECT_FALSE(MoPath::isWritable(MoPath::combine(r, u"none")));
    if (::geteuid() != 0) {
        ::chmod((root / "x").c_str(), 0500);
        EXPECT_FALSE(MoPath::isWritable(MoPath::combine(r, u"x")));
        ::chmod((root / "x").c_str(), 0700);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);   // no probe left
    UnicodeString temp = MoPath::tempFileName();
    EXPECT_TRUE(fs::exists(temp.ToUtf8()));
    fs::remove(temp.ToUtf8());
    fs::remove_all(root);
    EXPECT_EQ(MoPath::documentsDirectory(false), MoPath::combine(UnicodeString(std::getenv("HOME")), u"Documents"));
}
