#pragma once
// The editor preferences.

#include "platform/rtl/UnicodeString.h"

enum class MoLanguage : int;

// Handles of new hermite and bezier keys (element "curveParameterSettings").
struct MoCurveParameterSettings {
    bool syncHandles = true;
    int frame = 1;   // handle length in frames
};

struct MoLayoutViewSettings {
    // Parts other than bones and constraints cannot be picked on the canvas.
    bool normalPartsLock = false;
};

class MoOptions {
public:
    // The UI language follows the system's preferred language: Japanese or
    // Chinese for "ja" or "zh", English otherwise.
    MoOptions();

    MoLanguage language;
    MoCurveParameterSettings curveParameterSettings;
    MoLayoutViewSettings layoutViewSettings;
};

// The one preference object; null before start-up creates it.
extern MoOptions* gOptions;

// The UI language of the preferences, English while there are none.
MoLanguage MoCurrentLanguage();
// The language of a preferred-language code such as "ja", "en-US", "zh-Hans".
MoLanguage MoLanguageFromCode(const UnicodeString& code);
// The code of a language as the documents name it: "ja", "en" or "zh"
// ("invalid" for -1, "not registered" for other values).
UnicodeString MoLanguageCode(MoLanguage language);
