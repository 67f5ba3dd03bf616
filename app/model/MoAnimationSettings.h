#pragma once
// The settings of an animation beside its keys.

#include <cstdint>

class MoAnimationSettings {
public:
    virtual ~MoAnimationSettings() = default;

    std::int32_t frameCount = 11;   // frames 0 .. frameCount - 1
};
