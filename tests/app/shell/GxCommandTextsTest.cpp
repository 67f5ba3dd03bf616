// The command texts: the shipped table in each language, and the reading
// rules on small tables of their own.
#include "app/shell/GxImpl.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <string>

namespace {

// id, Japanese, Japanese(mac), English, English(mac), Chinese, Chinese(mac),
// options; cells left out are empty.
using Row = std::vector<std::string>;

// A table of 14 columns as the shipped one is laid out.
std::string table(const std::vector<Row>& rows, bool header = true) {
    // Takes the cells by value, since it pads them to the full 14 columns before joining them with
    // tabs.
    auto line = [](std::vector<std::string> cells) {
        cells.resize(14);
        std::string s;
        for (std::size_t i = 0; i < cells.size(); ++i) s += (i ? "\t" : "") + cells[i];
        return s + "\r\n";
    };
    // The third line has an id and texts in the right columns, so only its place above the header
    // can keep it from becoming a command.
    std::string text = line({"Test command texts"}) + line({}) + line({"", "ReadBeforeHeader", "", "", "", "x", "", "x"});
    if (header)
        text += line({"#", "ID", "Target", "Context", "Available", "Japanese", "Japanese(mac)", "English",
                      "English(mac)", "Chinese", "Chinese(mac)", "Options", "Note", "Version"});
    // Copied because short rows are widened: {"NoText"} becomes an id with seven empty cells.
    for (Row r : rows) {
        r.resize(8);
        // Puts the id in column 1 under "ID", the six texts in columns 5 to 10 and the options in
        // column 11, counting from 0; this must match the header above.
        text += line({"", r[0], "", "", "", r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    }
    return text;
}

// Texts go in through LoadCommandTexts and come back from the global text manager under "Cmd_"
// plus the id, while options are read from the command records. A test makes its GxTestTexts for a
// language before it loads.
class GxCommandTextsTest : public ::testing::Test {
protected:
    // One test expects an empty command map, so commands loaded by another must not outlive it.
    void TearDown() override { GxGuiShell::ResetForTest(); }
    UnicodeString text(const UnicodeString& command) { return gTextResourceManager->getText(u"Cmd_" + command); }
    // Needed beside text(), because a command that exists may have an empty text.
    bool has(const UnicodeString& command) { return gTextResourceManager->existsText(u"Cmd_" + command); }
    GxImpl& impl() { return GxImpl::instance(); }
    GxLogRecorder log;
};

TEST_F(GxCommandTextsTest, TheShippedTableGivesEachLanguageItsTexts) {
    std::string bytes;
    ASSERT_TRUE(MoLoadTextResource(u"locale_commands", bytes));
    struct Case {
        const char* what;
        MoLanguage language;
        const char16_t* command;
        const char16_t* text;
    } cases[] = {
        {"English takes this platform's cell", MoLanguage::en, u"Exit", u"Quit"},
        {"English plain cell", MoLanguage::en, u"Undo", u"Undo"},
        {"Japanese takes this platform's cell", MoLanguage::ja, u"Undo", u"取り消す"},
        {"Japanese plain cell", MoLanguage::ja, u"Exit", u"終了"},
        {"Chinese", MoLanguage::zh, u"Undo", u"撤销"},
        {"an unknown language reads English", MoLanguage::invalid, u"Exit", u"Quit"},
        {"a Beta command", MoLanguage::en, u"NewSequenceFile", u"New Sequence File [β] "},
    };
    for (const Case& c : cases) {
        GxTestTexts texts(c.language);
        ASSERT_TRUE(impl().LoadCommandTexts(bytes, c.language)) << c.what;
        EXPECT_EQ(text(c.command), c.text) << c.what;
        // The next turn loads the same ids again. A repeated id is logged as redundant, and the
        // log must be empty at the end.
        impl().reset();
    }
    GxTestTexts texts(MoLanguage::en);
    ASSERT_TRUE(impl().LoadCommandTexts(bytes, MoLanguage::en));
    int beta = 0;
    for (const auto& [command, info] : impl().commands)
        if (info.options.count(u"Beta")) {
            ++beta;
            // The mark is five characters and Pos counts from 1, so a mark at the very end starts
            // at Length - 4: "New Sequence File [β] " has 22 characters and the mark at 18. Pos
            // finds the first mark, so a doubled one fails too.
            EXPECT_EQ(text(command).Pos(u" [β] "), text(command).Length() - 4) << command.ToUtf8();
        }
    // Also proves that the loop checked something; it changes with the number of Beta commands in
    // the shipped table.
    EXPECT_EQ(beta, 5);
    EXPECT_TRUE(log.lines.empty()) << "no command is listed twice";
}

// The deprecation notice sends the user to a command of the Project menu by
// its name: in each language the menu item reads as the notice names it.
TEST_F(GxCommandTextsTest, TheDeprecationNoticeNamesTheMenuItemAsTheMenuShowsIt) {
    std::string bytes;
    ASSERT_TRUE(MoLoadTextResource(u"locale_commands", bytes));
    const struct {
        MoLanguage language;
        const char16_t* open;
        const char16_t* close;
    } cases[] = {{MoLanguage::en, u"\"", u"\""}, {MoLanguage::ja, u"「", u"」"}, {MoLanguage::zh, u"\"", u"\""}};
    for (const auto& c : cases) {
        GxTestTexts texts(c.language);
        ASSERT_TRUE(impl().LoadCommandTexts(bytes, c.language));
        const UnicodeString notice = gTextResourceManager->getText(u"Message_WarningVer6DeprecationMsg");
        const UnicodeString item = text(u"ConvertDeprecatedFeatures");
        // The quotes are part of the search, so a longer menu name that merely contains the item
        // does not match. Pos gives 0 when nothing is found.
        EXPECT_GT(notice.Pos(c.open + item + c.close), 0) << item.ToUtf8() << " in " << notice.ToUtf8();
        impl().reset();
    }
}

TEST_F(GxCommandTextsTest, RowsAreReadByTheirKindAndPosition) {
    std::string options150;
    // Builds "o0;o1;...;o149", more options than the reader keeps.
    for (int i = 0; i < 150; ++i) options150 += (i ? ";" : "") + std::string("o") + std::to_string(i);
    const std::string bytes = table({
        {"!Group comment", "x", "", "x", "", "x"},
        {" !Spaced", "ja", "", "en", "", "zh"},
        {"TwoLines", "", "", "first\\n second\\nthird", "", ""},
        {"TwiceBeta", "", "", "Tool", "", "", "", "Beta;Beta"},
        {"ManyOptions", "", "", "Many", "", "", "", options150},
        {"NoText"},
        {"Dup", "", "", "first", "", "", "", "a"},
        {"Dup", "", "", "second", "", "", "", "b"},
        {"", "", "", "an empty id"},
    });
    GxTestTexts texts(MoLanguage::en);
    ASSERT_TRUE(impl().LoadCommandTexts(bytes, MoLanguage::en));
    EXPECT_FALSE(has(u"ReadBeforeHeader")) << "rows before the header are ignored";
    EXPECT_FALSE(has(u"!Group comment"));
    EXPECT_EQ(text(u" !Spaced"), u"en") << "a blank before \"!\" makes it a command";
    // A backslash and "n" in the cell become a line break, and the blank after the first one is
    // dropped.
    EXPECT_EQ(text(u"TwoLines"), u"first\nsecond\nthird");
    // The mark is added once per listed option, even for a repeated one.
    EXPECT_EQ(text(u"TwiceBeta"), u"Tool [β]  [β] ");
    // The first hundred, o0 to o99, are kept and the rest ignored.
    EXPECT_EQ(impl().command(u"ManyOptions").options.size(), 100u);
    EXPECT_TRUE(impl().command(u"ManyOptions").options.count(u"o99"));
    EXPECT_FALSE(impl().command(u"ManyOptions").options.count(u"o100"));
    EXPECT_TRUE(has(u"NoText"));
    EXPECT_TRUE(text(u"NoText").IsEmpty());
    EXPECT_EQ(text(u"Dup"), u"second") << "the later row wins";
    // Unlike the text, options of repeated rows are merged.
    EXPECT_EQ(impl().command(u"Dup").options, (std::set<UnicodeString>{u"a", u"b"}));
    // Stops before the number, so the test does not depend on how lines are counted.
    EXPECT_TRUE(log.contains(u"Redundant text ID -> Cmd_Dup at line:"));
    EXPECT_FALSE(has(u""));
}

TEST_F(GxCommandTextsTest, ATableWithoutHeaderAddsNothingAndEmptyBytesDoNotParse) {
    GxTestTexts texts(MoLanguage::en);
    // Success means that the bytes parsed, not that a command was found; only the empty input
    // below fails.
    ASSERT_TRUE(impl().LoadCommandTexts(table({{"Lost", "", "", "lost"}}, false), MoLanguage::en));
    EXPECT_FALSE(has(u"Lost"));
    EXPECT_TRUE(impl().commands.empty());
    EXPECT_FALSE(impl().LoadCommandTexts(std::string(), MoLanguage::en));
}

}  // namespace
