#include "app/model/MoPlayerSettings.h"

#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoShellUtil.h"
#include "app/model/MoAttributeTraits.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoXmlCursor.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

std::vector<MoPlayerSettings>& profiles() {
    static std::vector<MoPlayerSettings> list;
    return list;
}

// The element children of a node, in document order.
std::vector<MoXmlCursorNode> elementChildren(const MoXmlCursorNode& node) {
    std::vector<MoXmlCursorNode> elements;
    const MoXmlCursorNodeList list = node.children();
    if (!list.isValid()) return elements;
    for (MoXmlCursorNode child = list.first(); child.isValid(); child = child.next())
        if (child.node->GetNodeType() == MoXmlNodeType::Element) elements.push_back(child);
    return elements;
}

// The texts of a value list; empty texts are passed over.
template <typename Convert>
void readValueList(const MoXmlCursorNode& profile, const char16_t* name, Convert convert) {
    const MoXmlCursorNode list = profile.child(name);
    if (!list.isValid()) return;
    for (const MoXmlCursorNode& item : elementChildren(list)) {
        const UnicodeString text = item.text();
        if (text.IsEmpty()) continue;
        if (!convert(text))
            writeLog(MoLogLevel::warning, u"Unknown value\tname:%s\tin node\t%s in player_settings.xml",
                     {text, UnicodeString(name)});
    }
}

template <typename E>
void readEnumList(const MoXmlCursorNode& profile, const char16_t* name, std::vector<E>& out) {
    readValueList(profile, name, [&](const UnicodeString& text) {
        E value;
        nameToEnum(&value, text);
        if (static_cast<int>(value) == -1) return false;
        out.push_back(value);
        return true;
    });
}

MoPlayerSettings readProfile(const MoXmlCursorNode& node, const UnicodeString& filePath) {
    MoPlayerSettings profile;
    profile.id = node.childText(u"id", UnicodeString());
    profile.editorVersion = node.intChild(u"editorVersion", 0);
    profile.caption = node.childText(u"caption", UnicodeString());
    if (profile.editorVersion < 6) profile.caption = u"( ! ) " + profile.caption;
    profile.platform = node.childText(u"platform", UnicodeString());
    profile.inputProjectFormat = node.childText(u"inputProjectFormat", UnicodeString());
    profile.inputAnimeFormat = node.childText(u"inputAnimeFormat", UnicodeString());
    profile.inputCellMapFormat = node.childText(u"inputCellMapFormat", UnicodeString());
    profile.filePath = filePath;
    readEnumList(node, u"partsSortModes", profile.partsSortModes);
    if (profile.partsSortModes.empty()) profile.partsSortModes.push_back(MoSortMode::prio);
    readValueList(node, u"attributes", [&](const UnicodeString& text) {
        MoAttributeKind kind;
        fromString(&kind, text);
        if (kind == MoAttributeKind::invalid) return false;
        profile.attributes.push_back(kind);
        return true;
    });
    readEnumList(node, u"alphaBlendTypes", profile.alphaBlendTypes);
    readEnumList(node, u"colorBlendTypes", profile.colorBlendTypes);
    readEnumList(node, u"partsColorTypes", profile.partsColorTypes);
    profile.boundsTypes.push_back(MoBoundsType::none);
    readEnumList(node, u"boundsTypes", profile.boundsTypes);
    readValueList(node, u"features", [&](const UnicodeString& text) {
        profile.features.insert(text);
        return true;
    });
    profile.enablePMASettings = node.intChild(u"enablePMASettings", 0) != 0;
    profile.convertImageToPMA = node.intChild(u"convertImageToPMA", 0) != 0;
    profile.blendImageAsPMA = node.intChild(u"blendImageAsPMA", 0) != 0;
    profile.unpremultiplyAlpha = node.intChild(u"unpremultiplyAlpha", 0) != 0;
    const UnicodeString tags = node.childText(u"tags", UnicodeString());
    for (const UnicodeString& tag : SplitString(tags, u" ")) profile.tags.insert(tag);
    const MoXmlCursorNode notification = node.child(u"notification");
    if (notification.isValid()) {
        const MoXmlCursorNode text = notification.child(enumToName(MoCurrentLanguage()));
        if (text.isValid()) profile.notification = text.text();
    }
    return profile;
}

void store(MoPlayerSettings profile) {
    auto& list = profiles();
    const auto same = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.id == profile.id; });
    if (same != list.end()) *same = std::move(profile);
    else list.push_back(std::move(profile));
}

// Reads every profile file of the folder; the number of profiles stored.
int loadFolder(const UnicodeString& folder, bool plugin) {
    const UnicodeString pattern = u"*.mo-playersettings";
    writeLog(MoLogLevel::info, u"Loading player setting file in " + MoPath::combine(folder, pattern), {gMoNoArgsId});
    int stored = 0;
    for (const UnicodeString& path : MoPath::listFiles(folder, pattern, false, false)) {
        writeLog(MoLogLevel::info, u"  Filename:" + path, {gMoNoArgsId});
        MoXmlCursorDocument document(MoXmlRef<MoXmlDocumentIntf>(), path);
        if (!document.load(path)) {
            writeLog(MoLogLevel::error, u"  Failed to load xml.");
            continue;
        }
        const MoXmlCursorNode list = document.children().find(u"list");
        if (!list.isValid() || !list.children().isValid()) continue;
        writeLog(MoLogLevel::info, u"  Passed upper validation.");
        for (const MoXmlCursorNode& node : elementChildren(list)) {
            if (node.intChild(u"available", 0) == 0) continue;
            store(readProfile(node, plugin ? path : UnicodeString()));
            ++stored;
        }
    }
    return stored;
}

void removeKinds(std::vector<MoAttributeKind>& kinds, bool (*drop)(MoAttributeKind)) {
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(), drop), kinds.end());
}

} // namespace

const std::vector<MoPlayerSettings>& MoPlayerSettings::list() { return profiles(); }

const MoPlayerSettings* MoPlayerSettings::get(const UnicodeString& id) {
    for (const MoPlayerSettings& profile : profiles())
        if (profile.id == id) return &profile;
    return nullptr;
}

bool MoPlayerSettings::loadAll() {
    profiles().clear();
    int stored = 0;
    try {
        stored += loadFolder(MoPath::combine(MoPath::getDirectory(MoGetBundleResourcePath(u"MoKeyBindings.xml")),
                                             u"player_settings"),
                             false);
        stored += loadFolder(MoPath::combine(getProductDataFolder(false), u"plugins/player_settings"), true);
    } catch (...) {
        stored = 0;
    }
    if (stored == 0) {
        writeLog(MoLogLevel::error, u"Failed to load \"player_settings.xml\"");
        return false;
    }
    return true;
}

void MoPlayerSettings::setDefault(MoPlayerSettings& profile) {
    profile.id = u"any";
    profile.caption = MoGetShellHost() ? MoGetShellHost()->StringTable(u"PlatformAny") : UnicodeString(u"Default");
    profile.platform = u"any";
    profile.inputProjectFormat = UnicodeString();
    profile.inputAnimeFormat = u"moae";
    profile.inputCellMapFormat = UnicodeString();
    profile.editorVersion = 6;
    profile.filePath = UnicodeString();
    profile.partsSortModes.push_back(MoSortMode::prio);
    profile.partsSortModes.push_back(MoSortMode::z);
    for (int kind = 0; kind < static_cast<int>(MoAttributeKind::validNum); ++kind)
        profile.attributes.push_back(static_cast<MoAttributeKind>(kind));
    for (int type = 0; type < static_cast<int>(MoBlendType::num); ++type)
        profile.alphaBlendTypes.push_back(static_cast<MoBlendType>(type));
    for (int type = 0; type <= static_cast<int>(MoBlendType::sub); ++type) {
        profile.colorBlendTypes.push_back(static_cast<MoBlendType>(type));
        profile.partsColorTypes.push_back(static_cast<MoBlendType>(type));
    }
    for (int type = 0; type < static_cast<int>(MoBoundsType::num); ++type)
        profile.boundsTypes.push_back(static_cast<MoBoundsType>(type));
    profile.features.insert({u"effect", u"mask", u"bone", u"mesh"});
    profile.enablePMASettings = true;
    profile.convertImageToPMA = false;
    profile.blendImageAsPMA = false;
    profile.unpremultiplyAlpha = false;
}

void getPlayerSettings(const UnicodeString& id, bool ver4, MoPlayerSettings& destination) {
    if (const MoPlayerSettings* stored = MoPlayerSettings::get(id)) destination = *stored;
    else MoPlayerSettings::setDefault(destination);
    if (ver4) {
        removeKinds(destination.attributes,
                    [](MoAttributeKind kind) { return !MoAttributeTraitsTable::get(kind).availableInStrictVer4; });
        auto& modes = destination.partsSortModes;
        modes.erase(std::remove_if(modes.begin(), modes.end(), [](MoSortMode m) { return m != MoSortMode::prio; }),
                    modes.end());
    }
    removeKinds(destination.attributes, [](MoAttributeKind kind) {
        return kind == MoAttributeKind::FLPH || kind == MoAttributeKind::FLPV || kind == MoAttributeKind::VCOL ||
               kind == MoAttributeKind::ANCX || kind == MoAttributeKind::ANCY;
    });
}
