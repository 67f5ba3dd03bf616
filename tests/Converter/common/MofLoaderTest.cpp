/*
 * Writes short INI texts to a temporary folder, loads them with MofLoader::load and compares the
 * resulting image list as one string. Only the Source section counts: its integer keys become
 * image ids and its values become paths. Failures arrive as exceptions, with no result code.
 */
#include "Converter/src/common/MofLoader.h"
#include "tests/Converter/common/ConverterTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

namespace {

// The images are joined in list order, so a comparison covers the order as well as the contents.
std::string describe(const mo::MoImageList& list)
{
    std::string out;
    for (const mo::MoImagePtr& image : list.getImages())
        out += std::to_string(image->getId()) + "=" + image->getPath() + ";";
    return out;
}

} // namespace

TEST(MofLoader, ReadsNumericKeysOfTheSourceSection)
{
    convtest::TempDir dir;
    // A key must be an integer as a whole: +2 and 07 are read as 2 and 7, while 1a, 1.5 and +-3
    // are skipped without an error. list_max does not limit anything, as key 5 is read with a
    // maximum of 2. A value starts after the first equals sign, so 7=x=y gives x=y. Keys are
    // compared as text, so 0 and 00 both stay and give the same id twice.
    const std::pair<std::string, std::string> cases[] = {
        {"[Source]\nlist_max=2\n0=a.png\n1=b.png\n5=c.png\n", "0=a.png;1=b.png;5=c.png;"},
        {"[Source]\nlist_max=2\n", ""},
        {"[Source]\r\n-1=neg.png\r\n+2=plus.png\r\n1a=x\r\n1.5=x\r\nname=x\r\n99999999999=x\r\n+-3=x\r\n", "-1=neg.png;2=plus.png;"},
        {"; comment\n3=\n[Other]\n4=other.png\n[Source]\n# comment\n07 =  my folder\\a b.png  \n7=x=y\n", "7=my folder\\a b.png;7=x=y;"},
        {"[Source]\n0=a.png\n00=b.png\n", "0=a.png;0=b.png;"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(describe(*MofLoader::load(dir.write("a.mof", text).string())), expected) << text;
}

TEST(MofLoader, BadFilesThrow)
{
    convtest::TempDir dir;
    const std::string cases[] = {
        "[Source]\n",                              // an empty section is dropped
        "[Other]\n0=a.png\n",
        "[Source\n0=a.png\n",
        "[Source]\n0=a.png\n0=b.png\n",
        "[Source]\nno equals sign\n",
        "[Source]\n=a.png\n",
        "\xEF\xBB\xBF[Source]\n0=a.png\n",          // the mark is not trimmed
    };
    // The same file is written anew for each case. Writing 0 twice with the same spelling throws,
    // unlike 0 and 00 above.
    for (const std::string& text : cases)
        EXPECT_THROW(MofLoader::load(dir.write("a.mof", text).string()), std::exception) << text;
    EXPECT_THROW(MofLoader::load((dir / "missing.mof").string()), std::exception);
}

// A pipe, a folder, a device or a socket named as an image list is refused
// at once, with the reader's message of a file it cannot open, naming the
// file; a link to a list loads it.
TEST(MofLoader, WhatIsNoRegularFileCannotBeOpened)
{
    convtest::TempDir dir;
    const MoHostileFiles files(dir.path(), ".mof", "[Source]\n0=a.png\n");
    for (const MoHostileEntry& entry : files.entries()) {
        std::string listed;
        std::string error;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            // The exception is caught inside the closure, so that its message can be compared
            // after the wait check.
            try {
                listed = describe(*MofLoader::load(entry.path));
            } catch (const std::exception& e) {
                error = e.what();
            }
        })) << entry.what << " held the loader";
        if (entry.refusal == 0) {
            EXPECT_EQ(listed, "0=a.png;") << entry.what;
        } else {
            EXPECT_EQ(error, entry.path + ": cannot open file") << entry.what;
        }
    }
}
