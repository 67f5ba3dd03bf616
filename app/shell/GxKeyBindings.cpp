// Key bindings: the user's copy of "MoKeyBindings.xml" kept in step with the
// shipped one, key texts turned into shortcut codes, one binding per command
// and target.
#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoSemaphore.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/serialization/MoPugiFile.h"
#include "app/settings/MoKeyBindings.h"
#include "app/shell/GxGuiXml.h"
#include "app/shell/GxImpl.h"
#include "platform/rtl/SysUtils.h"

#include <pugixml.hpp>

#include <array>
#include <filesystem>

namespace {

// A version of up to four dotted parts, compared part by part from the
// first; parts are whole numbers of any size (a build number above 255
// included).
using Version = std::array<long long, 4>;

// Missing parts stay 0 and parts after the fourth are ignored: "1.12" gives {1, 12, 0, 0}. strtoll
// stops at the first character that is no digit, so "3b" counts as 3 and an empty part as 0.
Version readVersion(const UnicodeString& text) {
    Version v{};
    const std::string s = text.ToUtf8();
    std::size_t start = 0;
    for (int part = 0; part < 4 && start <= s.size(); ++part) {
        const std::size_t dot = s.find('.', start);
        const std::string piece = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        v[part] = std::strtoll(piece.c_str(), nullptr, 10);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return v;
}

// A binding competing for its place in the two selection passes of LoadKeyBindings. The version is
// the lowest one the item requires, and the code travels along because the maps there are keyed by
// text.
struct CommandVersion {
    Version version{};
    std::uint16_t key = 0;
    TKeyBindingItem item;
};

// Parsed and usable: the root element with at least one child.
bool parseBindings(pugi::xml_document& document, const UnicodeString& path, pugi::xml_parse_result& result) {
    // The result goes out through the parameter because callers report its status and offset when
    // this returns false.
    result = MoLoadPugiFile(document, path.ToUtf8().c_str());
    const pugi::xml_node root = document.child("MotiloomKeyBindings");
    return result && root && root.first_child();
}

void reportBadBindings(const UnicodeString& id, std::initializer_list<TVarRec> args) {
    const UnicodeString text = formatStringTableText(id, args);
    writeLog(MoLogLevel::error, text, {gMoNoArgsId});
    MoMessageDlg(text, MoMsgDlgType::Error, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK);
}

}  // namespace

UnicodeString toString(std::uint16_t code) { return UnicodeString(std::to_string(code)); }

// Splits the text at "+" and sums the pieces: "Ctrl+Shift+A" is 0x4000 | 0x2000, plus 0x41, which
// makes 0x6041. As "+" is the separator, the plus key has to be written "Plus": "Def+Plus" gives
// 0x106B.
std::uint16_t GxImpl::ParseKeyText(const UnicodeString& text) {
    static const std::map<std::string, std::uint32_t> modifiers = {
        {"Def", 0x1000}, {"Ctrl", 0x4000}, {"Alt", 0x8000}, {"Shift", 0x2000}, {"Cmd", 0x1000},
    };
    static const std::map<std::string, std::uint32_t> keys = {
        {"-", 0xBD},    {",", 0xBC},     {".", 0xBE},    {"Plus", 0x6B}, {"Num Plus", 0x6B}, {"@", 0xDB},
        {"^", 0xBB},    {"/", 0xBF},     {"[", 0xDD},    {"]", 0xDC},    {":", 0xDE},        {";", 0xBA},
        {"Del", 0x08},  {"Space", 0x20}, {"Left", 0x25}, {"Right", 0x27}, {"Up", 0x26},      {"Down", 0x28},
        {"F1", 0x70},   {"F2", 0x71},    {"F3", 0x72},   {"F4", 0x73},   {"F5", 0x74},       {"F6", 0x75},
        {"F7", 0x76},   {"F8", 0x77},    {"F9", 0x78},   {"F10", 0x79},
    };
    const std::string utf8 = text.ToUtf8();
    std::uint32_t code = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = utf8.find('+', start);
        const std::string piece = utf8.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        // Modifiers are combined with OR, so naming one bit twice, as in "Def+Cmd", still gives
        // 0x1000. The key table has to be asked before the one-byte rule: "-" must become 0xBD,
        // not its character code 0x2D.
        if (auto m = modifiers.find(piece); m != modifiers.end()) code |= m->second;
        else if (auto k = keys.find(piece); k != keys.end()) code += k->second;
        else if (piece.size() == 1) code += static_cast<unsigned char>(piece[0]);
        else code += std::uint32_t(TextToShortCut(UnicodeString(piece)));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return std::uint16_t(code);
}

// Each piece is translated once, so the "Ctrl" made from "Def" is not turned on into "Meta".
// "Def+Ctrl+Plus" shows as "Ctrl+Meta++", and "Num Plus" as "Num +".
UnicodeString GxImpl::ShortCutDisplayText(const UnicodeString& keyText) {
    UnicodeString shown;
    const std::u16string& s = keyText.str();
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = s.find(u'+', start);
        UnicodeString piece(s.substr(start, plus == std::u16string::npos ? std::u16string::npos : plus - start));
        if (piece == u"Def" || piece == u"Cmd") piece = u"Ctrl";
        else if (piece == u"Ctrl") piece = u"Meta";
        else piece = StringReplace(piece, u"Plus", u"+", TReplaceFlag::ReplaceAll);
        shown += piece;
        if (plus == std::u16string::npos) break;
        shown += u'+';
        start = plus + 1;
    }
    return shown;
}

void GxImpl::InitKeyBindings() {
    if (keyBindingsLoaded) return;
    MoSemaphore lock(10, 500);
    // Leaves the loaded flag unset when the lock fails, so a later call tries again. Once the lock
    // is held the flag is set before reading, and unusable files are not reported a second time.
    if (lock.HasError()) return;
    keyBindingsLoaded = true;
    LoadKeyBindings(MoPath::combine(getProductDataFolder(false), u"MoKeyBindings.xml"),
                    MoGetBundleResourcePath(u"MoKeyBindings.xml"));
}

void GxImpl::LoadKeyBindings(const UnicodeString& userPath, const UnicodeString& defaultPath) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as missing and
    // leads to the copy.
    if (!std::filesystem::exists(userPath.ToUtf8(), ec)) {
        // Copied beside it and renamed into place: a second instance starting
        // at the same moment never reads half a file.
        MoFile::copy(defaultPath, userPath, false);
    }

    pugi::xml_document userDocument, defaultDocument;
    pugi::xml_parse_result userResult, defaultResult;
    const bool userGood = parseBindings(userDocument, userPath, userResult);
    // A user's copy that does not parse is reported and left as it is on disk; the bindings then
    // come from the default document.
    if (!userGood)
        reportBadBindings(u"Message_ErrorFailedToParseKeyBindingsFile",
                          {userPath, int(userResult.status), int(userResult.offset), UnicodeString()});
    // The default file is required even when the user's copy parsed: without it no bindings are
    // read at all.
    if (!parseBindings(defaultDocument, defaultPath, defaultResult)) {
        reportBadBindings(u"Message_ErrorFailedToInitKeyBindings",
                          {int(defaultResult.status), int(defaultResult.offset), UnicodeString()});
        return;
    }
    if (userGood) {
        MoKeyBindings defaults, user;
        defaults.loadXML(defaultPath);
        user.loadXML(userPath);
        // Any difference counts, so going back to an older default merges as well. The merge
        // result is built in defaults, and that object is what overwrites the user's file.
        if (defaults.version != user.version) {
            defaults.Merge(user);
            defaults.saveXML(userPath);
            // What applies is the merged copy as written.
            MoLoadPugiFile(userDocument, userPath.ToUtf8().c_str());
        }
    }

    const pugi::xml_node root = (userGood ? userDocument : defaultDocument).child("MotiloomKeyBindings");
    // Both documents were checked for this root when first parsed, so it can be missing only after
    // the merged copy was read again.
    if (!root) return;
    const Version running = readVersion(getAppVersionText(true));

    // First pass: one command for each target and key code. Without it, two commands could claim
    // the same key in the same window.
    std::map<UnicodeString, CommandVersion> byKey;
    for (const pugi::xml_node& node : root.children("Item")) {
        if (gxFlag(node.attribute("MacHide").value())) continue;
        const pugi::xml_attribute command = node.attribute("Command");
        const UnicodeString accel = gxAttribute(node, "Accel");
        // Only an absent Command attribute is skipped. An item with Command="" goes on, competes
        // for its key and can displace another command from it.
        if (!command || accel.IsEmpty()) continue;
        const std::uint16_t code = ParseKeyText(accel);
        if (code == 0) {
            writeLog(MoLogLevel::warning, u"Key Binding: Ignored an unknown shortcut: %s for command: %s",
                     {accel, gxText(command.value())});
            continue;
        }
        Version required{};
        if (const UnicodeString require = gxAttribute(node, "Require"); !require.IsEmpty()) {
            required = readVersion(require);
            // The arrays compare number by number from the left, so 3.9 is below 3.10.
            if (running < required) continue;
        }
        CommandVersion candidate;
        candidate.version = required;
        candidate.key = code;
        candidate.item.command = gxText(command.value());
        candidate.item.target = gxAttribute(node, "Target");
        candidate.item.shortCutText = ShortCutDisplayText(accel);
        const UnicodeString key = candidate.item.target + u"@" + toString(code);
        auto it = byKey.find(key);
        if (it == byKey.end()) byKey.emplace(key, candidate);
        else if (it->second.version <= candidate.version) it->second = candidate;
    }
    // Second pass: one key for each command and target, chosen among the winners of the first. The
    // walk follows the order of the byKey texts, not of the file, and that order settles ties
    // between equal versions.
    std::map<UnicodeString, CommandVersion> byCommand;
    for (const auto& [key, candidate] : byKey) {
        const UnicodeString second = candidate.item.command + u"@" + candidate.item.target;
        auto it = byCommand.find(second);
        if (it == byCommand.end()) byCommand.emplace(second, candidate);
        else if (it->second.version <= candidate.version) it->second = candidate;
    }
    // A multimap, because one code may serve different commands in different targets. Its
    // ascending order is what lets the lookups return the lowest code first.
    for (const auto& [key, candidate] : byCommand) keyBindings.emplace(candidate.key, candidate.item);
}

// The target must match exactly; a binding for everywhere is not used as a fallback for a named
// pane. 0 can mean "no binding" because items whose code is 0 are never stored.
std::uint16_t GxGuiShell::GetShortCutForCommand(const UnicodeString& command, const UnicodeString& target) const {
    for (const auto& [code, item] : GxImpl::instance().keyBindings)
        if (item.command == command && item.target == target) return code;
    return 0;
}

// Walks the same way as GetShortCutForCommand, so for the same arguments the text and the code
// belong to the same binding.
UnicodeString GxGuiShell::GetShortCutTextForCommand(const UnicodeString& command,
                                                    const UnicodeString& target) const {
    for (const auto& [code, item] : GxImpl::instance().keyBindings)
        if (item.command == command && item.target == target) return item.shortCutText;
    return UnicodeString();
}
