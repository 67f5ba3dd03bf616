// What the project's target player supports, as fixed tables ended by -1.
#include "app/foundation/MoLog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/model/MoPlayerSettings.h"

#include <algorithm>

namespace {

// Fills a table from the front, ending it with -1 when there is room.
// Entries beyond the table (possible only with repeated entries in a
// profile or a setting) are dropped.
template <typename E, std::size_t N>
class TableFiller {
public:
    // Filling with -1 first makes each slot after the last added entry an end mark. A table filled
    // to its last slot has no end mark, so readers must also stop at its size.
    explicit TableFiller(std::array<E, N>& table) : table_(table) { table_.fill(static_cast<E>(-1)); }
    void add(E value) {
        if (count_ < N) table_[count_++] = value;
    }

private:
    std::array<E, N>& table_;
    std::size_t count_ = 0;
};

template <typename E, std::size_t N>
void copyInto(std::array<E, N>& table, const std::vector<E>& values) {
    TableFiller<E, N> filler(table);
    for (E value : values) filler.add(value);
}

} // namespace

// Rebuilds the support tables from settings_. Call it again whenever settings_ has changed, as the
// settings undo command does in onUpdate; until then supportsAttribute answers for the old
// settings. Each table is refilled from the front, so nothing of the earlier state stays behind.
void MoProject::updatePlayerSupport() {
    const bool strict = settings_.strictVer4;
    MoPlayerSettings profile;
    getPlayerSettings(settings_.player, strict, profile);

    copyInto(inheritableAttributes, {MoAttributeKind::ALPH, MoAttributeKind::FLPH, MoAttributeKind::FLPV,
                                     MoAttributeKind::HIDE});
    {
        using P = MoPartType;
        // The entry type and the size are deduced from the member table, so resizing it needs no
        // change here.
        TableFiller parts(supportedPartTypes);
        parts.add(P::null);
        parts.add(P::normal);
        if (!strict)
            for (P type : {P::instance, P::effect, P::mask, P::joint, P::armature, P::mesh, P::bonepoint,
                           P::constraint, P::transformConstraint, P::camera})
                parts.add(type);
    }
    {
        // Under strictVer4 only none and quad pass, in the order of the profile.
        TableFiller bounds(supportedBoundsTypes);
        for (MoBoundsType type : profile.boundsTypes)
            if (!strict || type == MoBoundsType::none || type == MoBoundsType::quad) bounds.add(type);
    }
    copyInto(supportedAlphaBlendTypes, profile.alphaBlendTypes);
    copyInto(supportedColorBlendTypes, profile.colorBlendTypes);
    copyInto(supportedPartsColorTypes, profile.partsColorTypes);
    {
        // The player "custom" takes its attributes from the project's own setting, filtered here
        // for strictVer4. For other players the profile list goes in as it is; getPlayerSettings
        // was already given the strict flag.
        TableFiller attributes(supportedAttributes);
        if (settings_.player == u"custom") {
            for (MoAttributeKind kind : settings_.availableAttributes)
                if (!strict || MoAttributeTraitsTable::get(kind).availableInStrictVer4) attributes.add(kind);
        } else {
            for (MoAttributeKind kind : profile.attributes) attributes.add(kind);
        }
    }
    {
        TableFiller types(supportedInterpolationTypes);
        // The loop counts through the enum values from 0, so they must stay contiguous and bezier
        // must bound the strict range. The table comes out in enum order whatever the order of the
        // setting, and a type listed twice there is added once.
        const int last = static_cast<int>(strict ? MoInterpolationType::bezier : MoInterpolationType::deceleration);
        const auto& allowed = settings_.availableInterpolationTypes;
        for (int i = 0; i <= last; ++i) {
            const auto type = static_cast<MoInterpolationType>(i);
            if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) types.add(type);
        }
    }
    copyInto(supportedSortModes, profile.partsSortModes);
}

bool MoProject::supportsAttribute(MoAttributeKind kind) const {
    if (kind == MoAttributeKind::invalid) return false;
    for (MoAttributeKind entry : supportedAttributes) {
        // The first end mark closes the list; in a full table the loop ends at its size.
        if (entry == MoAttributeKind::invalid) return false;
        if (entry == kind) return true;
    }
    return false;
}

bool MoProject::supportsFeature(const UnicodeString& feature) const {
    return settings_.availableFeatures.count(feature) != 0;
}

// Returns true when something unsupported was found, the reverse of the warning checks that return
// true when all is well. It relies on supportedAttributes, so updatePlayerSupport must have run
// for the current settings.
bool MoProject::NoSupportsAttributeFind() {
    bool found = false;
    for (const auto& [packPath, pack] : animepacks_) {
        for (const auto& [animeName, anime] : pack->animes_) {
            for (const auto& [part, partAnime] : anime->animes) {
                UnicodeString names;
                // Kinds from 0 up to and including DEFM are tried. The unsupported ones of one
                // part animation share a single log line: two of them read "A , B".
                for (int k = 0; k <= static_cast<int>(MoAttributeKind::DEFM); ++k) {
                    const auto kind = static_cast<MoAttributeKind>(k);
                    if (supportsAttribute(kind) || !partAnime->hasAttribute(kind)) continue;
                    if (!names.IsEmpty()) names += u" , ";
                    names += enumDisplayName(kind);
                    found = true;
                }
                if (!names.IsEmpty())
                    MoLogId_(MoLogLevel::warning, u"NoSupportsAttributeFindInfo",
                             {pack->name, anime->name, part ? part->name : UnicodeString(), names});
            }
        }
    }
    return found;
}
