#include "app/foundation/MoTick.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Thread.h"

std::uint32_t MoGetTickCount() { return TThread::GetTickCount(); }

void MoParamParser::add(const UnicodeString& text) {
    std::u16string s = text.str();
    for (char16_t& c : s)
        if (c == u'\r') c = u'\n';
    // One left-to-right pass: pairs of line feeds become one.
    std::u16string joined;
    for (std::size_t i = 0; i < s.size(); ++i) {
        joined += s[i];
        if (s[i] == u'\n' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    }
    for (const UnicodeString& line : SplitString(joined, u"\n")) {
        const UnicodeStringDynArray parts = SplitString(line, u":");
        if (parts.size() != 2) continue;
        const UnicodeString key = parts[0].Trim(), value = parts[1].Trim();
        if (key.IsEmpty() || value.IsEmpty()) continue;
        values_[key] = value;
    }
}

UnicodeString MoParamParser::get(const UnicodeString& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? UnicodeString() : it->second;
}
