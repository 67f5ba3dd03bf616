#include "tests/Converter/common/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using convtest::run;
namespace fs = std::filesystem;

namespace {

const std::string kMoconvert = MOCONVERT_PATH;

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_walk = convtest::readFile(convtest::dataPath("walk.moax"));
        ASSERT_FALSE(m_walk.empty());
    }

    convtest::RunResult convert(const std::string& kind, const std::string& args)
    {
        return run(kMoconvert + " " + kind + " " + args, m_dir.path());
    }

    convtest::TempDir m_dir;
    std::string m_walk;
};

} // namespace

TEST_F(CommandLineTest, ExportsExactlyTheThreeConverters)
{
    const auto symbols = run("nm -D --defined-only '" MOCONVERTER_LIB_PATH "' | awk '{print $3}' | sort", m_dir.path());
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    EXPECT_EQ(symbols.out, "Converter_MoToCocos2d\nConverter_MoToCorona\nConverter_MoToHtml5\n");
}

TEST_F(CommandLineTest, ResultCodesAndMessages)
{
    m_dir.write("walk.moax", m_walk);
    m_dir.write("x.mof", "[Source]\n0=a.png\n");
    m_dir.write("y.mof", "[Source]\n0=b.png\n");
    struct Case {
        std::string kind, args;
        int code;
        std::string err;     // the standard error stream, whole
        bool usage;          // the usage on the standard output stream
    };
    const Case cases[] = {
        {"html5", "--help walk.moax", 0, "", true},
        {"html5", "-h --bogus", 4, "Invalid arguments: unrecognised option '--bogus'\n", true},
        {"corona", "", 2, "No input file.\n", true},
        {"cocos2d", "a.moax b.moax", 3, "Cannot find input file: \"a.moax\"\nCannot find input file: \"b.moax\"\n", false},
        {"cocos2d", "'a\"&.moax'", 3, "Cannot find input file: \"a&\"&&.moax\"\n", false},
        {"html5", "-o a -o b walk.moax", 4, "Invalid arguments: option '--out' cannot be specified more than once\n", true},
        {"corona", "-v -v walk.moax", 4, "Invalid arguments: option '--verbose' cannot be specified more than once\n", true},
        {"html5", "x.mof y.mof walk.moax", 6, ".mof file must be specified singularly.\n", true},
        {"corona", "x.mof x.mof walk.moax", 6, ".mof file must be specified singularly.\n", true},
        {"cocos2d", "-b -c walk.moax", 5, "Cannot specify both, output as 'binary format' or 'c source code'.\n", true},
        {"cocos2d", "-e latin1 walk.moax", 5, "Unsupported encoding type: latin1\n", true},
        {"cocos2d", "-o out walk.moax walk.moax", 5, "Cannot write several motions into one binary file.\n", true},
        {"html5", "--encoding=Shift_JIS --json walk.moax", 0, "", false},
        {"html5", "walk.mox", 3, "Cannot find input file: \"walk.mox\"\n", false},
    };
    for (const Case& c : cases) {
        const auto result = convert(c.kind, c.args);
        EXPECT_EQ(result.exitCode, c.code) << c.kind << " " << c.args;
        EXPECT_EQ(result.err, c.err) << c.kind << " " << c.args;
        EXPECT_EQ(result.out.find(" Input files(.moax) and/or a file list for image(.mof) ...\noption:\n") != std::string::npos,
                  c.usage) << c.kind << " " << c.args << "\n" << result.out;
    }
    const auto help = convert("corona", "-h");
    EXPECT_EQ(help.out.rfind("MoToCorona converter version 1.0.7 (Build: ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("-u [ --nonull ]"), std::string::npos) << help.out;
    EXPECT_FALSE(fs::exists(m_dir / "walk.js"));  // help converts nothing
    EXPECT_TRUE(fs::exists(m_dir / "walk.json"));
}

TEST_F(CommandLineTest, OutputFilesBesideTheMotionsAndNamedByOut)
{
    fs::create_directory(m_dir / "dir");
    m_dir.write("dir/walk.moax", m_walk);
    m_dir.write("readme.txt", "not a motion");
    for (const char* kind : {"cocos2d", "cocos2d -c", "html5", "html5 -j", "corona"})
        EXPECT_EQ(convert(kind, "dir/walk.moax readme.txt").exitCode, 0) << kind;
    for (const char* name : {"walk.moba", "walk.c", "walk.js", "walk.json", "walk.lua"})
        EXPECT_TRUE(fs::exists(m_dir / "dir" / name)) << name;
    EXPECT_EQ(convtest::readFile(m_dir / "dir/walk.c").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(convtest::readFile(m_dir / "dir/walk.moba").substr(0, 4), std::string(4, '\xFF'));
    EXPECT_EQ(convtest::readFile(m_dir / "dir/walk.lua").substr(0, 3), "-- ");
    EXPECT_EQ(convert("corona", "-e UTF8 -o result dir/walk.moax").exitCode, 0);
    EXPECT_EQ(convtest::readFile(m_dir / "result.lua").substr(0, 3), "-- ");  // no mark in Lua
    EXPECT_EQ(convert("html5", "-j -e utf-8 -o result.txt dir/walk.moax").exitCode, 0);
    EXPECT_EQ(convtest::readFile(m_dir / "result.txt").substr(0, 5), "\xEF\xBB\xBF[\n");

    // An out file is made even when nothing is converted.
    EXPECT_EQ(convert("html5", "-o empty readme.txt").exitCode, 0);
    EXPECT_EQ(convtest::readFile(m_dir / "empty.js"), "");
    EXPECT_EQ(convert("html5", "-j -o empty readme.txt").exitCode, 0);
    EXPECT_EQ(convtest::readFile(m_dir / "empty.json"), "[\n]\n");
}

TEST_F(CommandLineTest, ImageListsOfCocos2d)
{
    m_dir.write("a.moax", m_walk);
    m_dir.write("b.moax", m_walk);
    m_dir.write("a.mof", "[Source]\n0=from_a.png\n");
    const auto sameName = convert("cocos2d", "-c -v a.moax b.moax");
    EXPECT_EQ(sameName.exitCode, 0);
    EXPECT_EQ(sameName.out, ".mof file having the same name to .moax will be read because a MOF file is not specified.\n"
                            "converting: \"a.moax\"\nconverting: \"b.moax\"\n");
    // The motion's own list comes first; the .mof list serves a motion without images.
    EXPECT_NE(convtest::readFile(m_dir / "b.c").find("\"arm.png\""), std::string::npos);
    m_dir.write("c.moax", std::string(m_walk).replace(m_walk.find("<Image "), m_walk.find("</ImageList>") - m_walk.find("<Image "), ""));
    EXPECT_EQ(convert("cocos2d", "-c c.moax a.mof").exitCode, 0);
    EXPECT_NE(convtest::readFile(m_dir / "c.c").find("\"from_a.png\""), std::string::npos);
    m_dir.write("x.mof", "[Source]\n0=from_x.png\n");
    EXPECT_EQ(convert("cocos2d", "-c c.moax a.mof x.mof").exitCode, 0);  // no list named c.mof
    EXPECT_NE(convtest::readFile(m_dir / "c.c").find("const char* c_images[] = {\n  0\n};"), std::string::npos);
    m_dir.write("bad.mof", "[Source]\nno equals\n");
    EXPECT_EQ(convert("cocos2d", "c.moax bad.mof").exitCode, 1);
}

TEST_F(CommandLineTest, StopsAtTheFirstMotionThatCannotBeRead)
{
    m_dir.write("a.moax", m_walk);
    m_dir.write("b.moax", "<MotiloomMotion><Parts>");
    m_dir.write("c.moax", m_walk);
    m_dir.write("noheader.moax", "<MotiloomMotion><Parts/></MotiloomMotion>");
    for (const char* kind : {"cocos2d", "html5", "corona"}) {
        const auto result = convert(kind, "a.moax b.moax c.moax");
        EXPECT_EQ(result.exitCode, 7) << kind;
        EXPECT_EQ(convert(kind, "noheader.moax").exitCode, 7) << kind;
        EXPECT_EQ(convert(kind, "-v noheader.moax a.moax").out, "converting: \"noheader.moax\"\n") << kind;
    }
    for (const char* name : {"a.moba", "a.js", "a.lua"})
        EXPECT_TRUE(fs::exists(m_dir / name)) << name;
    for (const char* name : {"b.moba", "b.js", "b.lua", "c.moba", "c.js", "c.lua", "noheader.moba"})
        EXPECT_FALSE(fs::exists(m_dir / name)) << name;

    // In one file: the motions before the stop stay, the bracket is closed.
    EXPECT_EQ(convert("html5", "-j -o all a.moax b.moax c.moax").exitCode, 7);
    const std::string all = convtest::readFile(m_dir / "all.json");
    EXPECT_EQ(all.substr(0, 2), "[\n");
    EXPECT_EQ(all.substr(all.size() - 2), "]\n");
}

// Every refusal says why on the standard error stream, naming the file
// where one is to blame.
TEST_F(CommandLineTest, EveryRefusalSaysWhy)
{
    const std::string blend = std::string(m_walk).replace(m_walk.find("</Attributes>\n\t\t</Part>\n\t</Parts>"), 0,
        "<Attribute Tag=\"PCOL\"><Key Time=\"0\"><Type>1</Type><Blend>4</Blend><Value><Red>1</Red><Green>1</Green>"
        "<Blue>1</Blue><Alpha>1</Alpha></Value></Key></Attribute>");
    m_dir.write("blend.moax", blend);
    m_dir.write("broken.moax", "<MotiloomMotion><Parts>");
    m_dir.write("noheader.moax", "<MotiloomMotion><Parts/></MotiloomMotion>");
    m_dir.write("other.moax", "<SomethingElse/>");
    m_dir.write("walk.moax", m_walk);
    m_dir.write("bad.mof", "[Source\n0=a.png\n");
    const struct {
        const char* what;
        std::string kind, args;
        int code;
        std::string err;
    } cases[] = {
        {"a colour blend the binary form has no code for", "cocos2d", "blend.moax", 1,
         "Conversion failed: Not blend type\n"},
        {"not well-formed XML", "html5", "broken.moax", 7, "Cannot read motion file: \"broken.moax\": not well-formed XML\n"},
        {"no motion header", "corona", "noheader.moax", 7,
         "Cannot read motion file: \"noheader.moax\": it holds no motion header\n"},
        {"another document element", "html5", "other.moax", 1,
         "Cannot read motion file: \"other.moax\": No such node (MotiloomMotion)\n"},
        {"an image list that is no INI file", "corona", "bad.mof walk.moax", 1, "Conversion failed: bad.mof(1): "},
    };
    for (const auto& c : cases) {
        const auto result = convert(c.kind, c.args);
        EXPECT_EQ(result.exitCode, c.code) << c.what;
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.what << "\n" << result.err;
    }
}

TEST_F(CommandLineTest, UnwritableOutputIsReported)
{
    m_dir.write("walk.moax", m_walk);
    for (const char* kind : {"cocos2d", "html5", "corona"}) {
        const auto result = convert(kind, "-o missing/out walk.moax");
        EXPECT_EQ(result.exitCode, 1) << kind;
        EXPECT_EQ(result.err.rfind("Cannot open output file: \"missing/out.", 0), 0u) << result.err;
    }
    // A folder in the way of the output file: nothing is left behind.
    fs::create_directory(m_dir / "walk.lua");
    EXPECT_EQ(convert("corona", "walk.moax").exitCode, 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "walk.lua"), fs::directory_iterator()), 0);
    // A failed save leaves an existing output as it was.
    m_dir.write("walk.moba", "good");
    m_dir.write("blend.moax", std::string(m_walk).replace(m_walk.find("</Attributes>\n\t\t</Part>\n\t</Parts>"), 0,
        "<Attribute Tag=\"PCOL\"><Key Time=\"0\"><Type>1</Type><Blend>4</Blend><Value><Red>1</Red><Green>1</Green>"
        "<Blue>1</Blue><Alpha>1</Alpha></Value></Key></Attribute>"));
    m_dir.write("blend.moba", "good");
    EXPECT_EQ(convert("cocos2d", "blend.moax").exitCode, 1);
    EXPECT_EQ(convtest::readFile(m_dir / "blend.moba"), "good");
}
