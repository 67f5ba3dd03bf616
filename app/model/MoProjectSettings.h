#pragma once
// The settings of a project that the model reads.

#include "app/model/MoAttributeKind.h"
#include "app/model/MoTag.h"
#include "app/serialization/MoEnums.h"

#include <vector>

class MoProjectSettings {
public:
    virtual ~MoProjectSettings() = default;

    // Of the first key of a new track of an interpolatable kind.
    MoInterpolationType interpolationType = MoInterpolationType::linear;
    // Kinds that get default keys when a part is first animated.
    std::vector<MoAttributeKind> defaultSetAttributes;
    // Restricts the project to the features of the version-4 runtime.
    bool strictVer4 = false;
    // Colour entries shape the ratio by the curve first, then go linearly.
    bool interpolateColorBlendAsVer4 = false;
    MoCoordUnit coordUnit = MoCoordUnit::rate;
    std::vector<MoTag> cellTags;
    // Texture modes of cell maps that do not override them.
    MoTexWrapMode wrapMode = MoTexWrapMode::clamp;
    MoTexFilterMode filterMode = MoTexFilterMode::linear;
};
