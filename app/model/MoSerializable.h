#pragma once
// Options handed to every document save, load and reload.

#include "app/serialization/MoDocumentBase.h"

struct MoSerializable : MoDocumentIoOptions {
    explicit MoSerializable(bool showProgress_, bool skipCellMaps_ = false)
        : MoDocumentIoOptions(showProgress_), skipCellMaps(skipCellMaps_) {}
    // Open the project without reading its cell maps.
    bool skipCellMaps;
};
