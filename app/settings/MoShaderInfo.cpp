/*
 * Turns the bytes of a shader description into a MoShaderDescription. The file reader hands its
 * bytes to the parser, which cuts and decodes the text, collects the pairs, checks the required
 * entries and then fills four parameter slots, correcting their ranges.
 */
#include "app/settings/MoShaderInfo.h"

#include "app/foundation/MoTick.h"
#include "app/serialization/MoEnumNames.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/SysUtils.h"

#include <string>

namespace {

// False for an empty text, "0" and "false" (in any case), true otherwise.
bool readFlag(const UnicodeString& text) {
    const UnicodeString value = text.Trim().LowerCase();
    return !(value.IsEmpty() || value == u"0" || value == u"false");
}

// The C library's reading of a number at the start of the text, with a
// point whatever the locale; text that starts with no number gives 0 and a
// number out of range leaves value.
void readNumber(const UnicodeString& text, float& value) {
    // An absent entry keeps the slot's initial value, such as 1 for max, instead of becoming 0.
    if (text.IsEmpty()) return;
    double number = 0;
    bool outOfRange = false;
    MoReadNumberPrefixC(text.Trim().ToUtf8(), number, &outOfRange);
    if (outOfRange) return;
    value = static_cast<float>(number);
}

} // namespace

bool MoParseShaderInfo(const std::string& bytes, MoLanguage language, MoShaderDescription& out) {
    std::string text = bytes.substr(0, bytes.find('\0'));
    // Left in place, the mark would become part of the first key.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    MoParamParser pairs;
    pairs.add(UnicodeString::FromUtf8(text));

    const UnicodeString suffix = u"-" + enumToName(language);
    auto localised = [&](const UnicodeString& key) {
        // The key with the language suffix wins; an empty result falls back to the plain key.
        const UnicodeString inLanguage = pairs.get(key + suffix);
        return inLanguage.IsEmpty() ? pairs.get(key) : inLanguage;
    };
    // Clears results of an earlier call. After a false return below, out may be partly filled.
    out = MoShaderDescription();
    out.id = pairs.get(u"id");
    out.name = localised(u"name");
    out.vs = pairs.get(u"vs");
    out.fs = pairs.get(u"fs");
    if (out.id.IsEmpty() || out.name.IsEmpty() || out.vs.IsEmpty() || out.fs.IsEmpty()) return false;

    MoShaderParamInfo& info = out.info;
    for (int i = 0; i < 4; ++i) {
        const UnicodeString slot = u"p" + IntToStr(i + 1);
        info.enable[i] = readFlag(pairs.get(slot + u"enable"));
        info.name[i] = localised(slot + u"name");
        readNumber(pairs.get(slot + u"min"), info.min[i]);
        readNumber(pairs.get(slot + u"max"), info.max[i]);
        readNumber(pairs.get(slot + u"def"), info.def[i]);
        // The order matters: max is settled before def is held between the two. With min 5 and no
        // max or def given, max rises from 1 to 5 and def from 0 to 5.
        if (info.max[i] < info.min[i]) info.max[i] = info.min[i];
        if (info.def[i] < info.min[i]) info.def[i] = info.min[i];
        if (info.def[i] > info.max[i]) info.def[i] = info.max[i];
    }
    return true;
}

bool MoReadShaderInfo(const UnicodeString& path, MoLanguage language, MoShaderDescription& out) {
    std::string bytes;
    // An unreadable file leaves out untouched.
    if (!MoReadWholeFile(path.ToUtf8().c_str(), bytes)) return false;
    return MoParseShaderInfo(bytes, language, out);
}
