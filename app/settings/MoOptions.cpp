#include "app/settings/MoOptions.h"

#include "app/serialization/MoEnums.h"
#include "app/shell/MoShellUtil.h"

MoOptions* gOptions = nullptr;

MoOptions::MoOptions() : language(MoLanguageFromCode(MoGetPreferredLanguage())) {}

MoLanguage MoCurrentLanguage() { return gOptions ? gOptions->language : MoLanguage::en; }

MoLanguage MoLanguageFromCode(const UnicodeString& code) {
    UnicodeString lower = code.LowerCase();
    if (lower.StartsWith(u"ja")) return MoLanguage::ja;
    if (lower.StartsWith(u"zh")) return MoLanguage::zh;
    return MoLanguage::en;
}

UnicodeString MoLanguageCode(MoLanguage language) {
    switch (language) {
    case MoLanguage::ja: return u"ja";
    case MoLanguage::en: return u"en";
    case MoLanguage::zh: return u"zh";
    case MoLanguage::invalid: return u"invalid";
    default: return u"not registered";
    }
}
