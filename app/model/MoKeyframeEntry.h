#pragma once
// One key of a selection; the container that holds it decides who owns the key.

#include "app/foundation/MoAttributeKind.h"

class MoKeyframe;

class MoKeyframeEntry {
public:
    MoKeyframeEntry() = default;
    MoKeyframeEntry(MoAttributeKind kind_, MoKeyframe* key_, int frame_) : kind{kind_}, key{key_}, frame{frame_} {}
    virtual ~MoKeyframeEntry() = default;

    MoAttributeKind kind = MoAttributeKind::invalid;
    MoKeyframe* key = nullptr;
    int frame = -1;   // relative to the first frame of the copied range
};
