#pragma once
// One part of a model: the thing a part animation animates.

#include "app/serialization/MoEnums.h"
#include "app/serialization/MoTreeNode.h"

#include <cstdint>

class MoPart : public MoTreeNode {
public:
    MoPart() { classId = MoClassId::part; }

    MoPartType type = MoPartType::null;
    std::int32_t arrayIndex = 0;   // index in the model's part array
    bool locked = false;

    // The part being written or read.
    static MoPart* currentSerializing;
};
