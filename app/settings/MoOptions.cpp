#include "app/settings/MoOptions.h"

#include "app/shell/MoShellUtil.h"

namespace {
constexpr MoLanguage kJapanese = static_cast<MoLanguage>(0);
constexpr MoLanguage kEnglish = static_cast<MoLanguage>(1);
constexpr MoLanguage kChinese = static_cast<MoLanguage>(2);
}

MoOptions* gOptions = nullptr;

MoOptions::MoOptions() : language(MoLanguageFromCode(MoGetPreferredLanguage())) {}

MoLanguage MoCurrentLanguage() { return gOptions ? gOptions->language : kEnglish; }

MoLanguage MoLanguageFromCode(const UnicodeString& code) {
    UnicodeString lower = code.LowerCase();
    if (lower.StartsWith(u"ja")) return kJapanese;
    if (lower.StartsWith(u"zh")) return kChinese;
    return kEnglish;
}
