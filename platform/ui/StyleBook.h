#pragma once
// Style books: named looks of controls. A control's StyleLookup (or its
// class's default name) is looked up in its form's style book, then in the
// program's theme (Main/Res/styles/Theme.style). An entry may name a base
// entry whose values it inherits.

#include "platform/ui/Component.h"
#include "platform/ui/ResourceParser.h"

#include <map>
#include <memory>

struct TStyleEntry {
    UnicodeString Name;
    std::map<UnicodeString, TResValue> Values;
    const TStyleEntry* Base = nullptr;

    const TResValue* Find(const UnicodeString& key) const;
    bool Has(const UnicodeString& key) const { return Find(key) != nullptr; }
    TAlphaColor Color(const UnicodeString& key, TAlphaColor fallback) const;
    float Float(const UnicodeString& key, float fallback) const;
    UnicodeString Text(const UnicodeString& key, const UnicodeString& fallback = {}) const;
};

class TStyleBook : public TFmxObject {
    MO_DECLARE_CLASS(TStyleBook)
public:
    explicit TStyleBook(TComponent* owner);
    ~TStyleBook() override;

    // Replaces the entries; raises EParserError or EFOpenError.
    void LoadFromText(const UnicodeString& text, const UnicodeString& sourceName);
    void LoadFromFile(const UnicodeString& path);
    // The file name of a style resource in Main/Res/styles (the form
    // resources name it through the ResourceName property).
    void SetResourceName(const UnicodeString& name);
    const UnicodeString& ResourceName() const { return resourceName_; }

    const TStyleEntry* Find(const UnicodeString& name) const;  // letter case ignored
    int Count() const { return int(entries_.size()); }

private:
    std::map<UnicodeString, std::unique_ptr<TStyleEntry>> entries_;  // key: lower-case name
    UnicodeString resourceName_;
};

// The program's theme, loaded on first use.
TStyleBook* MoThemeStyleBook();
// Resolves a style name for a form: its style book first, then the theme;
// null when neither has it.
const TStyleEntry* MoFindStyle(const TCommonCustomForm* form, const UnicodeString& name);
// An entry without values.
const TStyleEntry& MoEmptyStyle();

// Folder of the program's resources: $MOTILOOM_RES, else Res beside the executable.
UnicodeString MoUiResourceDir();
// Reads a resource file as UTF-8 text; raises EFOpenError.
UnicodeString MoReadUiResourceText(const UnicodeString& relativePath);
