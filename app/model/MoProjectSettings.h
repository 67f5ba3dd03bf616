#pragma once
// The settings of a project that the model reads; the preferences keep one
// as the defaults of new projects ("projectSettings").

#include "app/model/MoAttributeKind.h"
#include "app/model/MoTag.h"
#include "app/serialization/MoEnums.h"

#include <set>
#include <vector>

class MoAttributeTraitsFilter;

class MoProjectSettings {
public:
    MoProjectSettings();
    MoProjectSettings(const MoProjectSettings&) = default;
    MoProjectSettings& operator=(const MoProjectSettings&) = default;
    virtual ~MoProjectSettings() = default;

    // The items of the settings element; missing items keep their values.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Replaces availableAttributes by the kinds of the player profile "any"
    // (the Ver.4 kinds with strictVer4) that the filter accepts; a null
    // filter accepts every kind.
    void initializeAvailableAttrs(const MoAttributeTraitsFilter* filter);

    // Name of the signal settings file without extension; empty: the default.
    UnicodeString signal;
    // Of the first key of a new track of an interpolatable kind.
    MoInterpolationType interpolationType = MoInterpolationType::linear;
    // Kinds that get default keys when a part is first animated.
    std::vector<MoAttributeKind> defaultSetAttributes;
    // Restricts the project to the features of the version-4 runtime.
    bool strictVer4 = false;
    bool dontUseMatrixForTransform = false;
    bool rootPartFunctionAsVer4 = false;
    // Colour entries shape the ratio by the curve first, then go linearly.
    bool interpolateColorBlendAsVer4 = false;
    bool interpolateVertexOffsetAsVer4 = true;
    bool restrictXYAsInteger = false;
    // The kinds a project of the player "custom" may use.
    std::vector<MoAttributeKind> availableAttributes;
    std::set<UnicodeString> availableFeatures{u"bone", u"effect", u"mask", u"mesh"};
    bool vertexAnimeFloat = false;
    MoCoordUnit coordUnit = MoCoordUnit::rate;
    std::vector<MoTag> cellTags;
    // Texture modes of cell maps that do not override them.
    MoTexWrapMode wrapMode = MoTexWrapMode::clamp;
    MoTexFilterMode filterMode = MoTexFilterMode::linear;
    // Images are converted to premultiplied alpha when loaded.
    bool convertImageToPMA = false;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
};
