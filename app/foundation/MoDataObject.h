#pragma once
// The root of the model objects, with its kind id.

#include "app/foundation/MoEnums.h"

class MoDataObject {
public:
    MoDataObject() = default;
    MoDataObject(const MoDataObject&) = default;
    MoDataObject& operator=(const MoDataObject&) = default;
    virtual ~MoDataObject() = default;

    MoClassId classId = MoClassId::atom;
};
