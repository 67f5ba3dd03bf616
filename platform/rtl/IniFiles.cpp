/*
 * Parses INI text once, at construction, into sections that hold their key and value pairs in
 * order of first appearance, and answers reads from memory. A file and a given string both end in
 * parse. Lookups by section go through find, a linear scan, and the typed reads convert the text
 * ReadString returns.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

TMemIniFile::TMemIniFile(const UnicodeString& fileName) : fileName_(fileName) {
    std::string bytes;
    MoReadWholeFile(fileName.ToUtf8().c_str(), bytes);
    // Left in place, the byte order mark would sit before the first "[" and hide that section
    // line. Shorter input simply compares unequal.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    parse(UnicodeString::FromUtf8(bytes));
}

TMemIniFile TMemIniFile::FromText(const UnicodeString& text) {
    TMemIniFile ini;
    ini.parse(text);
    return ini;
}

void TMemIniFile::parse(const UnicodeString& text) {
    Section* current = nullptr;
    const std::u16string& s = text.str();
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find(u'\n', start);
        if (end == std::u16string::npos) end = s.size();
        UnicodeString line = UnicodeString(s.substr(start, end - start)).Trim();
        start = end + 1;
        if (line.IsEmpty() || line.At(1) == u';' || line.At(1) == u'#') continue;
        if (line.At(1) == u'[' && line.EndsWith(u"]")) {
            UnicodeString name = line.SubString(2, line.Length() - 2).Trim();
            // A section name seen again reopens the earlier section, so its keys are merged there.
            current = const_cast<Section*>(find(name));
            if (!current) {
                sections_.push_back({name, {}});
                // push_back may move the sections, so current is taken afresh from the vector.
                current = &sections_.back();
            }
            continue;
        }
        int eq = line.Pos(u"=");
        // Drops lines without "=" or with nothing before it, and keys ahead of the first section.
        // For "ab=c=d" eq is 3, giving key "ab" and value "c=d".
        if (eq <= 1 || !current) continue;
        UnicodeString key = line.SubString(1, eq - 1).Trim();
        UnicodeString value = line.SubString(eq + 1, line.Length() - eq).Trim();
        auto it = std::find_if(current->values.begin(), current->values.end(),
                               [&](const auto& kv) { return SameText(kv.first, key); });
        // For a repeated key the last value wins, while the first one's place and spelling stay.
        if (it == current->values.end()) current->values.emplace_back(key, value);
        else it->second = value;
    }
}

const TMemIniFile::Section* TMemIniFile::find(const UnicodeString& section) const {
    for (const auto& s : sections_)
        if (SameText(s.name, section)) return &s;
    return nullptr;
}

// A key present with an empty value returns that empty value, not the fallback.
UnicodeString TMemIniFile::ReadString(const UnicodeString& section, const UnicodeString& ident,
                                      const UnicodeString& fallback) const {
    if (const Section* s = find(section))
        for (const auto& kv : s->values)
            if (SameText(kv.first, ident)) return kv.second;
    return fallback;
}

int TMemIniFile::ReadInteger(const UnicodeString& section, const UnicodeString& ident, int fallback) const {
    return StrToIntDef(ReadString(section, ident, UnicodeString()), fallback);
}

// An absent key and an unrecognised word such as "yes" both end in the fallback.
bool TMemIniFile::ReadBool(const UnicodeString& section, const UnicodeString& ident, bool fallback) const {
    UnicodeString v = ReadString(section, ident, UnicodeString());
    if (v == u"1" || SameText(v, u"true")) return true;
    if (v == u"0" || SameText(v, u"false")) return false;
    return fallback;
}

bool TMemIniFile::SectionExists(const UnicodeString& section) const { return find(section) != nullptr; }

bool TMemIniFile::ValueExists(const UnicodeString& section, const UnicodeString& ident) const {
    if (const Section* s = find(section))
        for (const auto& kv : s->values)
            if (SameText(kv.first, ident)) return true;
    return false;
}

UnicodeStringDynArray TMemIniFile::ReadSections() const {
    UnicodeStringDynArray names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

UnicodeStringDynArray TMemIniFile::ReadSection(const UnicodeString& section) const {
    UnicodeStringDynArray keys;
    if (const Section* s = find(section))
        for (const auto& kv : s->values) keys.push_back(kv.first);
    return keys;
}
