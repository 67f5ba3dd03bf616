#pragma once
// What MoController::ChangePositionWithPartAnimes shifts: the position keys
// of the part animations, by an offset in pixels that passes through each
// part's transform at each key's frame.

#include "app/editing/MoKeyEditRequest.h"
#include "app/geometry/MoVector.h"

#include <vector>

class MoPartAnime;

struct MoChangePositionWithPartAnimesParams {
    std::vector<MoPartAnime*> partAnimes;             // not owned
    // Set: every position key is replaced by a clone this edited.
    MoKeyEditKeyModifier* keyModifier = nullptr;      // not owned
    // Set: every position key gets its value merged with the converted
    // offset component.
    MoKeyValueOperation valueMerge = nullptr;
    MoVector2 offset;
};
