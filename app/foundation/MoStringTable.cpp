/*
 * Builds the id-to-text table of one language from tab-separated rows and checks the shipped
 * tables for texts that are blank or marked as untranslated. Parsing into a CsvLoader is kept
 * apart from turning rows into entries, so one parse can serve several languages. Lookups by the
 * free functions go through the installed shell, not directly to a table made here. The checks
 * fill temporary tables of their own and collect one line per finding, from which the report is
 * put together.
 */
#include "app/foundation/MoStringTable.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoCsvReader.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoUnicode.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoShellUtil.h"
#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

TextResourceManager* gTextResourceManager = nullptr;

namespace {

// The tables are read with a TAB separator; "locale_texts" without quoting.
bool loadTable(CsvLoader& reader, const void* data, int size, bool quoting) {
    CsvLoaderParams params;
    params.separator = u"\t";
    params.quote = quoting ? u"\"" : u"";
    // A null pointer is refused before the loader sees it, so callers need to test only the
    // result.
    return data && reader.loadFromMemory(data, size, params);
}

// The UnicodeString overloads convert the id to UTF-8 and forward to the std::string ones, so both
// kinds of caller reach the same entries.
class TextResourceManagerImpl final : public TextResourceManager {
public:
    bool initWithMemory(const void* data, int size, MoLanguage language, bool fallback) override;
    UnicodeString getText(const std::string& id) override;
    bool existsText(const std::string& id) const override { return table_.count(id) != 0; }
    void addText(const std::string& id, const UnicodeString& text) override;
    UnicodeString getText(const UnicodeString& id) override { return getText(toU8Str_(id)); }
    bool existsText(const UnicodeString& id) const override { return existsText(toU8Str_(id)); }
    void addText(const UnicodeString& id, const UnicodeString& text) override { addText(toU8Str_(id), text); }
    const MoTextTable& getTextTable() const override { return table_; }
    void initWithRows(const CsvLoader& reader, MoLanguage language, bool fallback) override;

    // An id with a bad surrogate keys on what was converted before it.
    static std::string toU8Str_(const UnicodeString& id) {
        std::string key;
        UnicodeConv::ConvU16ToU8(id.str(), key);
        return key;
    }

private:
    MoTextTable table_;
};

bool TextResourceManagerImpl::initWithMemory(const void* data, int size, MoLanguage language, bool fallback) {
    // Cleared before parsing, so a failed load leaves an empty table and not the texts of the
    // previous language.
    table_.clear();
    CsvLoader reader;
    if (!loadTable(reader, data, size, false)) {
        assertFailed(u"Failed to load text resources.");
        return false;
    }
    initWithRows(reader, language, fallback);
    return true;
}

// Skips rows until one has "#" in its first cell. That row names the columns, which may therefore
// stand in any order, and later rows with a usable id become entries.
void TextResourceManagerImpl::initWithRows(const CsvLoader& reader, MoLanguage language, bool fallback) {
    table_.clear();
    int colType = -1, colGroup = -1, colId = -1, colJa = -1, colEn = -1, colZh = -1, colOptions = -1;
    bool header = false;
    for (int line = 0; line < reader.lineCount(); ++line) {
        auto cell = [&](int column) -> const UnicodeString& { return reader.value(line, column); };
        if (!header) {
            if (cell(0) != u"#") continue;
            header = true;
            for (int c = 1; c < reader.columnCount(); ++c) {
                const UnicodeString& name = cell(c);
                if (name == u"Type") colType = c;
                else if (name == u"Group") colGroup = c;
                else if (name == u"ID") colId = c;
                else if (name == u"Japanese") colJa = c;
                else if (name == u"English") colEn = c;
                else if (name == u"Chinese") colZh = c;
                else if (name == u"Options") colOptions = c;
            }
            continue;
        }
        UnicodeString id = cell(colId);
        // Tested on the raw cell, before the prefixes below could make an empty id look filled.
        if (id.IsEmpty() || id.StartsWith(u"!")) continue;
        // SubString counts from 1, so 2 drops the dot: ".Open" in group "File" becomes
        // "File_Open". With type "Message" the next step makes it "Message_File_Open", so the
        // order of the two prefixes is part of the id.
        if (id.StartsWith(u".")) id = cell(colGroup) + u"_" + id.SubString(2, id.Length() - 1);
        if (cell(colType) == u"Message") id = u"Message_" + id;

        // Any language other than Japanese and Chinese reads the English column.
        UnicodeString text = cell(language == MoLanguage::ja ? colJa : language == MoLanguage::zh ? colZh : colEn);
        // Tries English first and then Japanese, whose text is kept even if it is faulty too.
        // Without fallback the faulty text stays in the table, which is what lets the completeness
        // check find it.
        if (fallback && !test_isStringCorrect(text)) {
            text = cell(colEn);
            if (!test_isStringCorrect(text)) text = cell(colJa);
        }
        const UnicodeString& options = cell(colOptions);
        if (!options.IsEmpty()) {
            UnicodeStringDynArray words = SplitString(options, u";");
            // Looks at no more than the first 100 options; each one equal to "Beta" appends the
            // mark to the text.
            for (std::size_t w = 0; w < words.size() && w < 100; ++w)
                if (words[w] == u"Beta") text += u" [\u03B2] ";
        }
        // The escape followed by a space must go first, so that the space disappears with it. In
        // the other order the space would remain at the start of the new line.
        MoReplaceAll(text, u"\\n ", u"\n");
        MoReplaceAll(text, u"\\n", u"\n");
        addText(id, text);
    }
    // Without a header row no entry was added, so the table is empty at this point.
    if (!header) assertFailed(u"Requires at least one '#' on first column.");
}

// A miss is not stored, so each further lookup of the same id logs again. existsText asks without
// logging.
UnicodeString TextResourceManagerImpl::getText(const std::string& id) {
    if (auto it = table_.find(id); it != table_.end()) return it->second;
    UnicodeString miss = u"No text resource found. ID:" + UnicodeString(id);
    writeLog(MoLogLevel::error, miss, {gMoNoArgsId});
    return miss;
}

void TextResourceManagerImpl::addText(const std::string& id, const UnicodeString& text) {
    // try_emplace leaves an existing entry untouched and returns it, so the old text is still
    // there while the duplicate is reported.
    const auto [entry, added] = table_.try_emplace(id, text);
    if (added) return;
    UnicodeString name(id);
    assertFailed(u"Failed to add text due to redundant ID: %s", {name, UnicodeString()});
    // For a repeated id the later row wins.
    entry->second = text;
}

}  // namespace

// The caller owns the new object; gTextResourceManager is not set here.
TextResourceManager* TextResourceManager::newInstance() { return new TextResourceManagerImpl(); }

UnicodeString stringTableText(const UnicodeString& id) {
    if (!MoGetShellHost()) return id;
    // Drops a single underscore: "__x" is looked up as "_x". Without a shell the id is returned
    // above with its underscore.
    UnicodeString key = id.StartsWith(u"_") ? id.SubString(2, id.Length() - 1) : id;
    return MoGetShellHost()->StringTable(key);
}

UnicodeString formatStringTableText(const UnicodeString& id, const TVarRec* args, int high) {
    // high is the last index, not a count: the closing empty text alone gives 0, one real argument
    // plus the closing text gives 1. Only this path drops a leading "_"; with arguments the id is
    // looked up as it stands.
    if (high == 0) return stringTableText(id);
    if (!MoGetShellHost()) return id;
    UnicodeString text = MoGetShellHost()->StringTable(id);
    // Shows the id in place of an empty text, so that the gap is visible on screen.
    if (text.IsEmpty()) return u"ID:" + id;
    // A translation whose placeholders do not fit its arguments must not
    // take the caller down.
    return _MoString_Format_Safely(text, args, high);
}

bool test_isStringCorrect(const UnicodeString& text) {
    // Pos counts from 1 and gives 0 when nothing is found, so a marker anywhere in the text makes
    // it fail.
    return !text.IsEmpty() && text.Pos(u"要翻訳") == 0 && text.Pos(u"★翻訳") == 0;
}

UnicodeString test_makeIssueLine(const UnicodeString& category, MoLanguage language, const UnicodeString& id,
                                 const UnicodeString& text) {
    return category + u" [" + MoLanguageCode(language) + u"] ID:" + id + u" text:" + text;
}

bool MoLoadTextResource(const UnicodeString& name, std::string& bytes) {
    return MoReadWholeFile(MoGetBundleResourcePath(name).ToUtf8().c_str(), bytes);
}

void test_CheckCommandTextResources(std::vector<UnicodeString>& findings) {
    std::string bytes;
    CsvLoader reader;
    if (!MoLoadTextResource(u"locale_commands", bytes) ||
        !loadTable(reader, bytes.data(), static_cast<int>(bytes.size()), true)) {
        MoMessageDlg(u"Failed to check command text resources.\n\n", MoMsgDlgType::Error, MoMsgDlgBtn::OK, 0,
                     MoMsgDlgBtn::OK);
        return;
    }
    bool header = false;
    for (int line = 0; line < reader.lineCount(); ++line) {
        if (!header) {
            // Rows up to and including the first "#" row are passed over.
            header = reader.value(line, 0) == u"#";
            continue;
        }
        const UnicodeString& id = reader.value(line, 1);
        if (id.IsEmpty() || id.StartsWith(u"!")) continue;
        // Unlike initWithRows, this reads fixed positions: the id in column 1 and the texts in
        // columns 5, 7 and 9. Moving a column in "locale_commands" means changing these numbers.
        const std::pair<MoLanguage, int> columns[] = {{MoLanguage::ja, 5}, {MoLanguage::en, 7}, {MoLanguage::zh, 9}};
        for (const auto& [language, column] : columns) {
            const UnicodeString& text = reader.value(line, column);
            if (!test_isStringCorrect(text))
                findings.push_back(test_makeIssueLine(u"MoLocales - commands", language, id, text));
        }
    }
}

bool MoReadTextTable(const std::string& bytes, CsvLoader& rows) {
    return loadTable(rows, bytes.data(), static_cast<int>(bytes.size()), false);
}

void test_CheckTextTableResources(const std::string& bytes, std::vector<UnicodeString>& findings) {
    CsvLoader rows;
    // A null pointer stands for rows that could not be read, and the overload below reports that.
    test_CheckTextTableResources(MoReadTextTable(bytes, rows) ? &rows : nullptr, findings);
}

void test_CheckTextTableResources(const CsvLoader* rows, std::vector<UnicodeString>& findings) {
    // The rows are read once for the three languages: this runs at every start.
    for (MoLanguage language : {MoLanguage::ja, MoLanguage::en, MoLanguage::zh}) {
        // Each language gets a fresh table, filled with fallback off so that gaps are not covered
        // by another language. Null rows raise the assertion once per language and add no finding.
        TextResourceManagerImpl table;
        if (rows) table.initWithRows(*rows, language, false);
        else assertFailed(u"Failed to load text resources.");
        for (const auto& [id, text] : table.getTextTable())
            if (!test_isStringCorrect(text))
                findings.push_back(test_makeIssueLine(u"MoLocales - texts", language, UnicodeString(id), text));
    }
}

bool test_CheckTextResources(UnicodeString* report) {
    std::string bytes;
    MoLoadTextResource(u"locale_texts", bytes);
    CsvLoader rows;
    return test_CheckTextResources(MoReadTextTable(bytes, rows) ? &rows : nullptr, report);
}

// Runs both parts before deciding, so one report covers texts and commands. The report is written
// only when the result is false; otherwise the caller's string keeps its content.
bool test_CheckTextResources(const CsvLoader* textRows, UnicodeString* report) {
    std::vector<UnicodeString> findings;
    test_CheckTextTableResources(textRows, findings);
    test_CheckCommandTextResources(findings);
    if (findings.empty()) return true;
    // The heading tells the user that untranslated or blank texts were found and asks whether to
    // start anyway; the findings follow, one per line.
    UnicodeString text = u"未翻訳または空白のテキストが見つかりました。このまま起動しますか？\n\n";
    for (const auto& line : findings) text += line + u"\n";
    if (report) *report = text;
    return false;
}
