/*
 * Checks how a tab-separated text table becomes an id-to-text map, and how lookups and formatting
 * behave on top of it. Most tests parse the small table below with load() and query the manager
 * directly. The shell test publishes a manager through the global pointer, because the free lookup
 * functions take no table argument. The last two tests run the completeness check over the shipped
 * texts and compare its findings with a plain per-language loop, using a log listener to collect
 * errors.
 */
#include "app/foundation/MoStringTable.h"

#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "MoTestTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Columns in another order than the shipped table, a title line before the
// header, CR LF line ends.
const char kTable[] =
    "Title\t\t\t\t\t\t\t\t\r\n"
    "#\tJapanese\tID\tGroup\tEnglish\tType\tChinese\tOptions\tNote\r\n"
    "\t\xE7\x8E\x87\t.WarningRateRestriction\tPartsColorEditor\tRate limited\tUI\t\xE6\xAF\x94\t\t\r\n"
    "\t\xE9\x81\xA9\xE7\x94\xA8\tManualWeightQueryApplyAndClose\tW\tApply?\tMessage\t\xE5\xBA\x94\xE7\x94\xA8\t\t\r\n"
    "\tskip\t!Section\tG\tskip\tUI\tskip\t\t\r\n"
    "\tskip\t\tG\tskip\tUI\tskip\t\t\r\n"
    "\tplain\tTypeWithBlank\tG\tplain\tUI \tplain\t\t\r\n"
    "\tSignal\tAttributeSignal\tG\tSignal\tUI\tSignal\tBeta\t\r\n"
    "\tTag\tBetaAmongOthers\tG\tTag\tUI\tTag\tNew;Beta;X\t\r\n"
    "\tJapanese text\tUntranslated\tG\tEnglish text\tUI\t\xE2\x98\x85\xE7\xBF\xBB\xE8\xA8\xB3\t\t\r\n"
    "\t\xE6\x97\xA5\tBothMissing\tG\t\tUI\t\t\t\r\n"
    "\tx\tErrorFileNotFound\tG\tFile could not be found.\\n \\n %s\tMessage\tx\t\t\r\n"
    "\tx\tBackup_NowSaving\tG\tSaving backups...%s\tUI\tx\t\t\r\n"
    "\t\tEmptyText\tG\t\tUI\t\t\t\r\n"
    "\tx\tButtonOk\tG\tOK\tUI\tx\t\t\r\n"
    "\tx\tTwoArgs\tG\t%s of %d\tUI\tx\t\t";

// Takes the language as a plain int so that a test can also pass a number without a column of its
// own, such as 7. The length comes from strlen, so the last row of the table is parsed without a
// closing line end. The caller owns the manager.
std::unique_ptr<TextResourceManager> load(int language, bool fallback, const char* data = kTable) {
    std::unique_ptr<TextResourceManager> t(TextResourceManager::newInstance());
    EXPECT_TRUE(t->initWithMemory(data, static_cast<int>(std::strlen(data)), static_cast<MoLanguage>(language),
                                  fallback));
    return t;
}

}  // namespace

TEST(MoStringTable, ReadsColumnsByHeaderName) {
    auto en = load(1, true);
    struct Case { const char* id; const char16_t* text; };
    // An ID with a leading dot gets its group as prefix, so ".WarningRateRestriction" becomes
    // "PartsColorEditor_WarningRateRestriction". Rows of type Message get "Message_" in front. The
    // option Beta, alone or within a semicolon list, appends a marker to the text. A written "\n"
    // with the blank after it becomes one real line break.
    const Case cases[] = {
        {"PartsColorEditor_WarningRateRestriction", u"Rate limited"},
        {"Message_ManualWeightQueryApplyAndClose", u"Apply?"},
        {"TypeWithBlank", u"plain"},
        {"AttributeSignal", u"Signal [\u03B2] "},
        {"BetaAmongOthers", u"Tag [\u03B2] "},
        {"Message_ErrorFileNotFound", u"File could not be found.\n\n%s"},
    };
    for (const auto& c : cases) EXPECT_EQ(en->getText(std::string(c.id)), UnicodeString(c.text)) << c.id;
    EXPECT_FALSE(en->existsText(std::string("!Section")));
    // This would be the key if the row with an empty ID were stored under its group name.
    EXPECT_FALSE(en->existsText(std::string("G_")));
    // The table has 14 rows below the header. The "!Section" row and the one without an ID are
    // skipped, which leaves 12.
    EXPECT_EQ(en->getTextTable().size(), 12u);
}

TEST(MoStringTable, LanguageColumnsAndFallback) {
    EXPECT_EQ(load(0, true)->getText(UnicodeString(u"PartsColorEditor_WarningRateRestriction")), u"\u7387");
    EXPECT_EQ(load(2, true)->getText(UnicodeString(u"PartsColorEditor_WarningRateRestriction")), u"\u6BD4");
    // A language number without a column reads the English text.
    EXPECT_EQ(load(7, true)->getText(UnicodeString(u"PartsColorEditor_WarningRateRestriction")), u"Rate limited");
    auto zh = load(2, true);
    // The Chinese cell starts with a star marker that stands for text still to be translated, so
    // the English text is used instead.
    EXPECT_EQ(zh->getText(UnicodeString(u"Untranslated")), u"English text");
    // Chinese and English are both empty here, so the search goes on to the Japanese column.
    EXPECT_EQ(zh->getText(UnicodeString(u"BothMissing")), u"\u65E5");
    // Without fallback the marker text is returned as it stands in the cell, which lets a check
    // find it.
    EXPECT_EQ(load(2, false)->getText(UnicodeString(u"Untranslated")), u"\u2605\u7FFB\u8A33");
}

TEST(MoStringTable, MissingIdGivesTheMissText) {
    auto en = load(1, true);
    EXPECT_EQ(en->getText(UnicodeString(u"NoSuchId")), u"No text resource found. ID:NoSuchId");
    EXPECT_FALSE(en->existsText(UnicodeString(u"NoSuchId")));
}

TEST(MoStringTable, LaterDuplicateWins) {
    auto en = load(1, true);
    en->addText(UnicodeString(u"ButtonOk"), u"Okay");
    EXPECT_EQ(en->getText(UnicodeString(u"ButtonOk")), u"Okay");
}

TEST(MoStringTable, BadResources) {
    std::unique_ptr<TextResourceManager> t(TextResourceManager::newInstance());
    EXPECT_FALSE(t->initWithMemory("", 0, static_cast<MoLanguage>(1), true));
    EXPECT_FALSE(t->initWithMemory(nullptr, 10, static_cast<MoLanguage>(1), true));
    // Eight bytes of well-formed rows without a header still load with success, but give no
    // entries. A true result therefore does not promise that there are texts.
    EXPECT_TRUE(t->initWithMemory("a\tb\r\nc\td", 8, static_cast<MoLanguage>(1), true));
    EXPECT_TRUE(t->getTextTable().empty());
}

TEST(MoStringTable, LookupsThroughTheShell) {
    auto en = load(1, true);
    // The global is a plain pointer and owns nothing, so the manager must outlive its use and the
    // pointer is cleared at the end of the test.
    gTextResourceManager = en.get();
    // The empty string closes an argument list: arguments count up to the first empty one.
    const UnicodeString none, name(u"walk");
    EXPECT_EQ(stringTableText(u"ButtonOk"), u"ButtonOk") << "no shell yet";
    EXPECT_EQ(formatStringTableText(u"Backup_NowSaving", {name, none}), u"Backup_NowSaving");
    {
        // Lookups reach the table only while a shell host exists; the block limits its lifetime.
        // Before it, both functions hand back the id itself.
        MoRecordingShellHost shell;
        EXPECT_EQ(stringTableText(u"_ButtonOk"), u"OK");
        // stringTableText drops a leading underscore from the id, as the line above shows, but the
        // formatting function looks the id up unchanged and misses.
        EXPECT_EQ(formatStringTableText(u"_ButtonOk", {name, none}), u"No text resource found. ID:_ButtonOk");
        EXPECT_EQ(formatStringTableText(u"Backup_NowSaving", {name, none}), u"Saving backups...walk");
        // The list ends at once, so there is nothing to insert and the placeholder stays in the
        // text.
        EXPECT_EQ(formatStringTableText(u"Backup_NowSaving", {none}), u"Saving backups...%s");
        // The id exists but its text is empty, so the id is shown in place of a blank.
        EXPECT_EQ(formatStringTableText(u"EmptyText", {name, none}), u"ID:EmptyText");
        // A translation whose placeholders do not fit is shown, not thrown.
        EXPECT_EQ(formatStringTableText(u"TwoArgs", {name, 3, none}), u"walk of 3");
        // "%d" has no argument left, so the result is an error text that includes the raw format.
        EXPECT_EQ(formatStringTableText(u"TwoArgs", {name, none}), u"### Format Error: %s of %d");
    }
    gTextResourceManager = nullptr;
}

TEST(MoStringTable, IssueLines) {
    EXPECT_FALSE(test_isStringCorrect(u""));
    // Text that contains the needs-translation marker counts as incorrect even when other text
    // stands before it.
    EXPECT_FALSE(test_isStringCorrect(u"abc\u8981\u7FFB\u8A33"));
    EXPECT_TRUE(test_isStringCorrect(u"abc"));
    EXPECT_EQ(test_makeIssueLine(u"MoLocales - texts", static_cast<MoLanguage>(2), u"Id", u""),
              u"MoLocales - texts [zh] ID:Id text:");
}

namespace {
// Gathers error messages, one to a line, and ignores other levels. It has to be in scope before
// the work whose errors are to be compared.
class ErrorLines : public MoLogListener {
public:
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        if (level == MoLogLevel::error) lines += message + u"\n";
    }
    UnicodeString lines;
};
}  // namespace

TEST(MoStringTable, ShippedTablesAreComplete) {
    UnicodeString report;
    EXPECT_TRUE(test_CheckTextResources(&report)) << report;
    for (int language : {0, 1, 2}) {
        // Declared before the texts are loaded, so that messages logged during the load are
        // caught.
        ErrorLines errors;  // a redundant id is reported as an assertion
        MoTestTexts texts(language);
        EXPECT_TRUE(texts.loaded());
        EXPECT_TRUE(errors.lines.IsEmpty()) << errors.lines;
        EXPECT_TRUE(gTextResourceManager->existsText(UnicodeString(u"Message_ErrorFileNotFound")));
    }
}

// The check reads the table once for all three languages; its findings are
// those of three tables each read on its own, in the same order, also for a
// table without a header and for bytes that are no table at all.
TEST(MoStringTable, TextTableCheckMatchesOneTablePerLanguage) {
    const char kNoHeader[] = "\tx\tLonely\tG\t\tUI\tx\t\t";
    for (const std::string& bytes : {std::string(kTable), std::string(kNoHeader), std::string()}) {
        std::vector<UnicodeString> expected;
        UnicodeString expectedErrors;
        {
            // The block ends this listener before the second one is created, so each collects the
            // errors of one run.
            ErrorLines errors;
            for (int language : {0, 1, 2}) {
                std::unique_ptr<TextResourceManager> table(TextResourceManager::newInstance());
                // Fallback is off, as it would fill the gaps being looked for. The result is not
                // tested, because the empty input fails to load and then contributes no findings.
                table->initWithMemory(bytes.data(), static_cast<int>(bytes.size()), MoLanguage(language), false);
                for (const auto& [id, text] : table->getTextTable())
                    if (!test_isStringCorrect(text))
                        expected.push_back(
                            test_makeIssueLine(u"MoLocales - texts", MoLanguage(language), UnicodeString(id), text));
            }
            expectedErrors = errors.lines;
        }
        std::vector<UnicodeString> findings;
        ErrorLines errors;
        test_CheckTextTableResources(bytes, findings);
        // Guards against two empty lists comparing equal: EmptyText alone has no text in any of
        // the three languages.
        if (bytes == kTable) {
            EXPECT_GE(expected.size(), 3u);
        }
        EXPECT_EQ(findings, expected) << bytes;
        EXPECT_EQ(errors.lines, expectedErrors) << bytes;
    }
}
