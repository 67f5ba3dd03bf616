#pragma once
// Target player profiles: what a runtime player can animate and draw. The
// profiles come from "*.mo-playersettings" files of the program's resources
// and of plugins/player_settings; a project names its profile by id.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <set>
#include <vector>

class MoPlayerSettings {
public:
    // The profiles in load order; ids are unique.
    static const std::vector<MoPlayerSettings>& list();
    // The profile of the id (exact comparison), or null. Valid until the
    // next loadAll.
    static const MoPlayerSettings* get(const UnicodeString& id);
    // Reloads the list from both folders; true when a profile was stored.
    static bool loadAll();
    // Writes the built-in default profile "any" into a fresh profile.
    static void setDefault(MoPlayerSettings& profile);

    UnicodeString id;
    UnicodeString caption;
    UnicodeString platform;
    UnicodeString inputProjectFormat;
    UnicodeString inputAnimeFormat;
    UnicodeString inputCellMapFormat;
    // The file of a plug-in profile; empty for the program's own.
    UnicodeString filePath;
    int editorVersion = 0;
    std::vector<MoSortMode> partsSortModes;
    std::vector<MoAttributeKind> attributes;
    std::vector<MoBlendType> alphaBlendTypes;
    std::vector<MoBlendType> colorBlendTypes;
    std::vector<MoBlendType> partsColorTypes;
    std::vector<MoBoundsType> boundsTypes;
    std::set<UnicodeString> features;
    bool enablePMASettings = false;
    bool convertImageToPMA = false;
    bool blendImageAsPMA = false;
    bool unpremultiplyAlpha = false;
    // In the current UI language.
    UnicodeString notification;
    std::set<UnicodeString> tags;
};

// Resolves a project's profile id into a copy: the stored profile, or the
// default one; with ver4 only the Ver.4 kinds and the sort mode "prio".
// FLPH, FLPV, VCOL, ANCX and ANCY are always removed.
void getPlayerSettings(const UnicodeString& id, bool ver4, MoPlayerSettings& destination);
