#pragma once
// A key track built for one evaluation: its map lends keys that belong to
// other tracks, so destroying it destroys none of them.

#include "app/model/MoAttribute.h"

class MoVolatileAttrKeyList : public MoAttribute {
public:
    MoVolatileAttrKeyList() : MoAttribute(MoAttributeKind::invalid, nullptr) {}
    MoVolatileAttrKeyList(const MoVolatileAttrKeyList&) = delete;
    MoVolatileAttrKeyList& operator=(const MoVolatileAttrKeyList&) = delete;
    ~MoVolatileAttrKeyList() override {
        keyframeDic_.clear();
        partAnime = nullptr;
    }
};
