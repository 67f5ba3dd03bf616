#pragma once
// The settings of an animation beside its keys.

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>

class MoAnimationSettings {
public:
    virtual ~MoAnimationSettings() = default;

    // The element form of the preferences' and the project's copies; its
    // items arrive with the animation document.
    bool save(MoXmlOutputArchive&, unsigned int) const { return true; }
    bool load(MoXmlInputArchive&, unsigned int) { return true; }

    std::int32_t frameCount = 11;   // frames 0 .. frameCount - 1
};
