/*
 * Holds the one pointer to the installed shell, next to helpers that work without it: trigger
 * names, the built-in colours and the order of the recent documents.
 */
#include "app/foundation/MoShellHost.h"

#include "app/foundation/MoPath.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {
MoShellHost* gShellHost = nullptr;
}  // namespace

// Nothing is deleted here; the returned pointer lets the caller put the previous shell back.
MoShellHost* MoSetShellHost(MoShellHost* host) { return std::exchange(gShellHost, host); }

MoShellHost* MoGetShellHost() { return gShellHost; }

UnicodeString ToString(GxCommandTrigger trigger) {
    switch (trigger) {
    case GxCommandTrigger::button: return u"button";
    case GxCommandTrigger::menuOrAccel: return u"menuOrAccel";
    case GxCommandTrigger::contextMenu: return u"contextMenu";
    case GxCommandTrigger::shortcut: return u"shortcut";
    default: return u"unknown";
    }
}

std::uint32_t MoDefaultColorTable(const UnicodeString& name, bool* found) {
    static const std::map<UnicodeString, std::uint32_t> table = {
        {u"LabelColorRed", 0xFFFF756Eu},  {u"LabelColorOrange", 0xFFFAA755u}, {u"LabelColorYellow", 0xFFE3DB5Eu},
        {u"LabelColorGreen", 0xFF95DE7Du}, {u"LabelColorBlue", 0xFF89BDF8u},  {u"LabelColorViolet", 0xFFA28DDDu},
        {u"LabelColorGray", 0xFFACACACu},
        {u"GizmoFrame", 0xFF87CEEBu},
    };
    const auto it = table.find(name);
    if (found) *found = it != table.end();
    // Each stored colour has alpha 0xFF, so 0 cannot be mistaken for an entry.
    return it == table.end() ? 0 : it->second;
}

void MoAddRecentDocument(std::deque<UnicodeString>& documents, const UnicodeString& path) {
    // Normalised before the search, so that spellings differing only in separators count as one
    // file.
    const UnicodeString normalised = MoPath::normalizeSeparators(path);
    const auto same = std::find(documents.begin(), documents.end(), normalised);
    // Erasing first makes this a move to the front: adding c to a, b, c gives c, a, b.
    if (same != documents.end()) documents.erase(same);
    documents.push_front(normalised);
}
