#pragma once
// One named rectangle of a cell map's image. Key values refer to it through
// weak copies of its self handle, and CELL tracks count their part
// animations in it.

#include "app/model/MoIntPoint.h"
#include "app/serialization/MoProjectItem.h"
#include "app/serialization/MoVector.h"

#include <cstdint>
#include <map>
#include <vector>

class MoCellMap;
class MoPartAnime;

class MoCell : public MoProjectItem {
public:
    MoCell() { classId = MoClassId::cell; }

    UnicodeString ToString() const override { return UnicodeString(); }

    void addReference(MoPartAnime* partAnime);
    // The references of that part animation left afterwards.
    std::int32_t removeReference(MoPartAnime* partAnime);
    // The number of referencing part animations, appended to out when given.
    std::int32_t getReferencingPartAnimes(std::vector<MoPartAnime*>* out) const;

    MoIntPoint pos{0, 0};
    MoIntPoint size{32, 32};
    MoCellMap* cellMap = nullptr;   // not owned
    bool ismesh = false;
    std::vector<MoVector2> meshPointList;
    std::map<MoPartAnime*, std::int32_t> refCounts;
};
