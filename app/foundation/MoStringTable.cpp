#include "app/foundation/MoStringTable.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoUnicode.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoShellUtil.h"
#include "platform/rtl/SysUtils.h"

#include <fstream>
#include <memory>
#include <sstream>

TextResourceManager* gTextResourceManager = nullptr;

namespace {

using Rows = std::vector<std::vector<UnicodeString>>;

// Tab-separated rows, the column count taken from the first line.
bool loadRows(const void* data, int size, bool quoting, Rows& rows) {
    rows.clear();
    if (!data || size <= 0) return false;
    std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.empty()) return false;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t columns = 1;
    for (char c : bytes.substr(0, bytes.find('\n')))
        if (c == '\t') ++columns;
    std::size_t pos = 0;
    auto readCell = [&](char delimiter) {
        std::string cell;
        bool quoted = false;
        while (pos < bytes.size()) {
            char c = bytes[pos++];
            if (!quoted && (c == delimiter || c == '\n')) break;
            if (quoting && c == '"') { quoted = !quoted; continue; }
            cell += c;
        }
        return cell;
    };
    while (pos < bytes.size()) {
        std::vector<UnicodeString> row;
        for (std::size_t col = 0; col < columns && pos < bytes.size(); ++col) {
            std::string cell = readCell(col + 1 < columns ? '\t' : '\n');
            if (col == 0) {
                std::size_t drop = 0;
                while (drop < 2 && drop < cell.size() && (cell[drop] == '\r' || cell[drop] == '\n')) ++drop;
                cell.erase(0, drop);
            }
            row.emplace_back(cell);
        }
        row.resize(columns);
        rows.push_back(std::move(row));
    }
    return true;
}

const UnicodeString& cellOf(const std::vector<UnicodeString>& row, int column) {
    static const UnicodeString empty;
    return column >= 0 && column < static_cast<int>(row.size()) ? row[column] : empty;
}

const char16_t* languageName(MoLanguage language) {
    switch (static_cast<int>(language)) {
    case 0: return u"ja";
    case 1: return u"en";
    case 2: return u"zh";
    default: return u"invalid";
    }
}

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
    table_.clear();
    Rows rows;
    if (!loadRows(data, size, false, rows)) {
        assertFailed(u"Failed to load text resources.");
        return false;
    }
    int colType = -1, colGroup = -1, colId = -1, colJa = -1, colEn = -1, colZh = -1, colOptions = -1;
    bool header = false;
    for (const auto& row : rows) {
        if (!header) {
            if (cellOf(row, 0) != u"#") continue;
            header = true;
            for (int c = 1; c < static_cast<int>(row.size()); ++c) {
                const UnicodeString& name = row[c];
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
        UnicodeString id = cellOf(row, colId);
        if (id.IsEmpty() || id.StartsWith(u"!")) continue;
        if (id.StartsWith(u".")) id = cellOf(row, colGroup) + u"_" + id.SubString(2, id.Length() - 1);
        if (cellOf(row, colType) == u"Message") id = u"Message_" + id;

        int lang = static_cast<int>(language);
        UnicodeString text = cellOf(row, lang == 0 ? colJa : lang == 2 ? colZh : colEn);
        if (fallback && !test_isStringCorrect(text)) {
            text = cellOf(row, colEn);
            if (!test_isStringCorrect(text)) text = cellOf(row, colJa);
        }
        const UnicodeString& options = cellOf(row, colOptions);
        if (!options.IsEmpty()) {
            UnicodeStringDynArray words = SplitString(options, u";");
            for (std::size_t w = 0; w < words.size() && w < 100; ++w)
                if (words[w] == u"Beta") text += u" [\u03B2] ";
        }
        MoReplaceAll(text, u"\\n ", u"\n");
        MoReplaceAll(text, u"\\n", u"\n");
        addText(id, text);
    }
    if (!header) assertFailed(u"Requires at least one '#' on first column.");
    return true;
}

UnicodeString TextResourceManagerImpl::getText(const std::string& id) {
    if (auto it = table_.find(id); it != table_.end()) return it->second;
    UnicodeString miss = u"No text resource found. ID:" + UnicodeString(id);
    writeLog(MoLogLevel::error, miss, {gMoNoArgsId});
    return miss;
}

void TextResourceManagerImpl::addText(const std::string& id, const UnicodeString& text) {
    if (existsText(id)) {
        UnicodeString name(id);
        assertFailed(u"Failed to add text due to redundant ID: %s", {name, UnicodeString()});
    }
    table_[id] = text;
}

}  // namespace

TextResourceManager* TextResourceManager::newInstance() { return new TextResourceManagerImpl(); }

UnicodeString stringTableText(const UnicodeString& id) {
    if (!gGxGuiShell) return id;
    UnicodeString key = id.StartsWith(u"_") ? id.SubString(2, id.Length() - 1) : id;
    return gGxGuiShell->StringTable(key);
}

UnicodeString formatStringTableText(const UnicodeString& id, const TVarRec* args, int high) {
    if (high == 0) return stringTableText(id);
    if (!gGxGuiShell) return id;
    UnicodeString text = gGxGuiShell->StringTable(id);
    if (text.IsEmpty()) return u"ID:" + id;
    // A translation whose placeholders do not fit its arguments must not
    // take the caller down.
    return _MoString_Format_Safely(text, args, high);
}

bool test_isStringCorrect(const UnicodeString& text) {
    return !text.IsEmpty() && text.Pos(u"要翻訳") == 0 && text.Pos(u"★翻訳") == 0;
}

UnicodeString test_makeIssueLine(const UnicodeString& category, MoLanguage language, const UnicodeString& id,
                                 const UnicodeString& text) {
    return category + u" [" + languageName(language) + u"] ID:" + id + u" text:" + text;
}

bool MoLoadTextResource(const UnicodeString& name, std::string& bytes) {
    std::ifstream in(MoGetBundleResourcePath(name).ToUtf8(), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

void test_CheckCommandTextResources(std::vector<UnicodeString>& findings) {
    std::string bytes;
    Rows rows;
    if (!MoLoadTextResource(u"locale_commands", bytes) ||
        !loadRows(bytes.data(), static_cast<int>(bytes.size()), true, rows)) {
        MoMessageDlg(u"Failed to check command text resources.\n\n", MoMsgDlgType::Error, MoMsgDlgBtn::OK, 0,
                     MoMsgDlgBtn::OK);
        return;
    }
    bool header = false;
    for (const auto& row : rows) {
        if (!header) {
            header = cellOf(row, 0) == u"#";
            continue;
        }
        const UnicodeString& id = cellOf(row, 1);
        if (id.IsEmpty() || id.StartsWith(u"!")) continue;
        const int columns[] = {5, 7, 9};
        for (int lang = 0; lang < 3; ++lang) {
            const UnicodeString& text = cellOf(row, columns[lang]);
            if (!test_isStringCorrect(text))
                findings.push_back(
                    test_makeIssueLine(u"MoLocales - commands", static_cast<MoLanguage>(lang), id, text));
        }
    }
}

bool test_CheckTextResources(UnicodeString* report) {
    std::vector<UnicodeString> findings;
    std::string bytes;
    MoLoadTextResource(u"locale_texts", bytes);
    for (int lang = 0; lang < 3; ++lang) {
        std::unique_ptr<TextResourceManager> table(TextResourceManager::newInstance());
        table->initWithMemory(bytes.data(), static_cast<int>(bytes.size()), static_cast<MoLanguage>(lang), false);
        for (const auto& [id, text] : table->getTextTable())
            if (!test_isStringCorrect(text))
                findings.push_back(
                    test_makeIssueLine(u"MoLocales - texts", static_cast<MoLanguage>(lang), UnicodeString(id), text));
    }
    test_CheckCommandTextResources(findings);
    if (findings.empty()) return true;
    UnicodeString text = u"未翻訳または空白のテキストが見つかりました。このまま起動しますか？\n\n";
    for (const auto& line : findings) text += line + u"\n";
    if (report) *report = text;
    return false;
}
