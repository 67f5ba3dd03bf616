#pragma once
// Reader of INI text files ("[section]" lines and "key=value" lines, UTF-8).
// Section and key names compare without ASCII case; blanks around names and
// values are dropped; lines starting with ";" or "#" are comments. A missing
// or unreadable file, or a path that is no regular file, reads as empty.

#include "platform/rtl/UnicodeString.h"

#include <utility>
#include <vector>

class TMemIniFile {
public:
    explicit TMemIniFile(const UnicodeString& fileName);
    // Parses text that is already in memory.
    static TMemIniFile FromText(const UnicodeString& text);

    UnicodeString ReadString(const UnicodeString& section, const UnicodeString& ident,
                             const UnicodeString& fallback) const;
    int ReadInteger(const UnicodeString& section, const UnicodeString& ident, int fallback) const;
    // "1"/"0" and "true"/"false" (any case); other texts give the fallback.
    bool ReadBool(const UnicodeString& section, const UnicodeString& ident, bool fallback) const;
    bool SectionExists(const UnicodeString& section) const;
    bool ValueExists(const UnicodeString& section, const UnicodeString& ident) const;
    UnicodeStringDynArray ReadSections() const;
    UnicodeStringDynArray ReadSection(const UnicodeString& section) const;   // the keys, in file order
    const UnicodeString& FileName() const { return fileName_; }

private:
    TMemIniFile() = default;
    void parse(const UnicodeString& text);
    struct Section {
        UnicodeString name;
        std::vector<std::pair<UnicodeString, UnicodeString>> values;
    };
    const Section* find(const UnicodeString& section) const;

    UnicodeString fileName_;
    std::vector<Section> sections_;
};

using TIniFile = TMemIniFile;
