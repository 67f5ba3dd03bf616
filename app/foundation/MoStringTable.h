#pragma once
// UI text tables: every text shown to the user is looked up by id in one
// table of the current UI language, filled at start-up from the resource
// "locale_texts" (tab-separated, Japanese, English and Chinese columns).

#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/VarRec.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// 0 Japanese, 1 English, 2 Chinese (defined with the other stored
// enumerations).
enum class MoLanguage : int;
class CsvLoader;

using MoTextTable = std::map<std::string, UnicodeString>;

class TextResourceManager {
public:
    static TextResourceManager* newInstance();

    virtual bool initWithMemory(const void* data, int size, MoLanguage language, bool fallback) = 0;
    // Fills the table from rows that MoReadTextTable read.
    virtual void initWithRows(const CsvLoader& rows, MoLanguage language, bool fallback) = 0;
    // A missing id gives "No text resource found. ID:" + id (and an error
    // line in the log).
    virtual UnicodeString getText(const std::string& id) = 0;
    virtual bool existsText(const std::string& id) const = 0;
    virtual void addText(const std::string& id, const UnicodeString& text) = 0;
    virtual UnicodeString getText(const UnicodeString& id) = 0;
    virtual bool existsText(const UnicodeString& id) const = 0;
    virtual void addText(const UnicodeString& id, const UnicodeString& text) = 0;
    virtual const MoTextTable& getTextTable() const = 0;
    virtual ~TextResourceManager() = default;
};

extern TextResourceManager* gTextResourceManager;

// The text of an id in the current language; the id itself while no GUI
// shell exists. A leading "_" of the id is dropped.
UnicodeString stringTableText(const UnicodeString& id);

// The text of an id with the arguments filled in. Callers end the list with
// one extra empty text, so a last index of 0 means no arguments. A text
// whose placeholders do not fit the arguments is shown as
// "### Format Error: " + text rather than raising.
UnicodeString formatStringTableText(const UnicodeString& id, const TVarRec* args, int high);
inline UnicodeString formatStringTableText(const UnicodeString& id, std::initializer_list<TVarRec> args) {
    return formatStringTableText(id, args.begin(), VarRecHigh(args));
}
inline UnicodeString formatStringTableText(const UnicodeString& id) {
    const UnicodeString none;
    return formatStringTableText(id, {none});
}

// Completeness check of the shipped tables.
bool test_isStringCorrect(const UnicodeString& text);
bool test_CheckTextResources(UnicodeString* report = nullptr);
// The same on rows of "locale_texts" already read; null when they could
// not be read.
bool test_CheckTextResources(const CsvLoader* textRows, UnicodeString* report);
// The text-table part of the check, on the bytes of "locale_texts" or on
// their rows.
void test_CheckTextTableResources(const std::string& bytes, std::vector<UnicodeString>& findings);
void test_CheckTextTableResources(const CsvLoader* rows, std::vector<UnicodeString>& findings);
void test_CheckCommandTextResources(std::vector<UnicodeString>& findings);
UnicodeString test_makeIssueLine(const UnicodeString& category, MoLanguage language, const UnicodeString& id,
                                 const UnicodeString& text);

// Bytes of a built-in text resource ("locale_texts", "locale_commands");
// false when it cannot be read.
bool MoLoadTextResource(const UnicodeString& name, std::string& bytes);
// Reads the bytes of "locale_texts" into rows; false when they hold none.
bool MoReadTextTable(const std::string& bytes, CsvLoader& rows);
