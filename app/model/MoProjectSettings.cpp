#include "app/model/MoProjectSettings.h"

#include "app/editing/MoScopedValue.h"
#include "app/model/MoAttributeTraits.h"
#include "app/serialization/MoValueTextForms.h"
#include "app/settings/MoAttributeKindList.h"
#include "app/settings/MoPlayerSettings.h"

#include <algorithm>
#include <type_traits>

namespace {

// Switches the input archive's warnings about missing items off for its
// life; nothing for the output archive.
template <typename Archive>
struct Quiet {
    explicit Quiet(Archive&) {}
};
template <>
struct Quiet<MoXmlInputArchive> : MoScopedValue<bool> {
    explicit Quiet(MoXmlInputArchive& archive) : MoScopedValue<bool>(&archive.logMissingValues, false) {}
};

// An attribute kind list as "item" children; no element leaves it as it is.
template <typename Archive>
void serializeKinds(Archive& archive, const char16_t* name, std::vector<MoAttributeKind>& kinds) {
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(UnicodeString(name));
    if constexpr (std::is_same_v<Archive, MoXmlOutputArchive>) {
        MoSaveAttributeKinds(archive, kinds);
    } else {
        if (!previous) return;
        MoLoadAttributeKinds(archive, kinds);
    }
    archive.popNode(previous);
}

} // namespace

MoProjectSettings::MoProjectSettings() {
    defaultSetAttributes = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ROTZ,
                            MoAttributeKind::PRIO, MoAttributeKind::HIDE};
    initializeAvailableAttrs(nullptr);
}

void MoProjectSettings::initializeAvailableAttrs(const MoAttributeTraitsFilter* filter) {
    availableAttributes.clear();
    MoPlayerSettings any;
    getPlayerSettings(u"any", strictVer4, any);
    for (MoAttributeKind kind : any.attributes)
        if (!filter || (*filter)(MoAttributeTraitsTable::get(kind))) availableAttributes.push_back(kind);
}

template <typename Archive>
bool MoProjectSettings::serialize(Archive& archive, unsigned int, bool saving) {
    {
        Quiet<Archive> quiet(archive);
        archive & makeXmlNameValue(u"signal", signal);
    }
    archive & makeXmlNameValue(u"strictVer4", strictVer4);
    Quiet<Archive> quiet(archive);
    archive & makeXmlNameValue(u"dontUseMatrixForTransform", dontUseMatrixForTransform);
    archive & makeXmlNameValue(u"rootPartFunctionAsVer4", rootPartFunctionAsVer4);
    archive & makeXmlNameValue(u"interpolateColorBlendAsVer4", interpolateColorBlendAsVer4);
    archive & makeXmlNameValue(u"interpolateVertexOffsetAsVer4", interpolateVertexOffsetAsVer4);
    archive & makeXmlNameValue(u"restrictXYAsInteger", restrictXYAsInteger);
    serializeKinds(archive, u"availableAttributes", availableAttributes);
    // A missing feature list means no features.
    if (!saving) availableFeatures.clear();
    archive & makeXmlNameValue(u"availableFeatures", availableFeatures);
    serializeKinds(archive, u"defaultSetAttributes", defaultSetAttributes);
    if (!saving) {
        const auto cell = std::find(defaultSetAttributes.begin(), defaultSetAttributes.end(), MoAttributeKind::CELL);
        if (cell != defaultSetAttributes.end()) defaultSetAttributes.erase(cell);
    }
    serializeEnumByName(archive, u"interpolationType", &interpolationType, false);
    serializeEnumByName(archive, u"coordUnit", &coordUnit, false);
    archive & makeXmlNameValue(u"cellTags", cellTags);
    if (!(archive & makeXmlNameValue(u"vertexAnimeFloat", vertexAnimeFloat)) && !saving) vertexAnimeFloat = false;
    return true;
}

bool MoProjectSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoProjectSettings*>(this)->serialize(archive, version, true);
}

bool MoProjectSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version, false);
}
