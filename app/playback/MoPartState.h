#pragma once
// The run-time state of one model part while an animation plays: here only
// what the effect renderers read of the part they are drawn under.

#include "app/serialization/MoGeometry.h"

class MoPartState {
public:
    MoPartState() = default;
    virtual ~MoPartState() = default;

    // Alpha the part's children and companions draw with: the local alpha
    // when a local-alpha key was evaluated this frame.
    float effectiveAlpha() const { return localAlphaSet ? localAlpha : alpha; }

    float alpha = 1.0f;
    float localAlpha = 1.0f;
    bool localAlphaSet = false;
    MoTransformMatrix worldMatrix;
};
