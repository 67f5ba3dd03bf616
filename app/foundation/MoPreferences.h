#pragma once
// The few preferences that libraries below the settings store read, through
// a source the store installs. Without a source each has its default.

#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

class MoPreferenceSource {
public:
    virtual ~MoPreferenceSource() = default;
    // The UI language as stored (it may be out of range).
    virtual MoLanguage language() const = 0;
    // The number of steps an undo buffer keeps.
    virtual int undoBufferMax() const { return 100; }
};

// Installs the source (not owned; null removes it); returns the previous one.
MoPreferenceSource* MoSetPreferenceSource(MoPreferenceSource* source);
MoPreferenceSource* MoGetPreferenceSource();

// The UI language of the preferences; English without them or for a value
// out of range.
MoLanguage MoCurrentLanguage();
// The steps an undo buffer keeps: the preference, 100 without preferences.
int MoUndoBufferMax();
// The code of a language as the documents name it: "ja", "en" or "zh";
// "invalid" for -1 and "not registered" for any other value.
UnicodeString MoLanguageCode(MoLanguage language);
