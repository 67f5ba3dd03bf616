#pragma once
// Options handed to every document save, load and reload.

#include "app/serialization/MoDocumentBase.h"

#include <set>

class MoCellMap;

struct MoSerializable : MoDocumentIoOptions {
    explicit MoSerializable(bool showProgress_, const std::set<const MoCellMap*>* skipCellMaps_ = nullptr)
        : MoDocumentIoOptions(showProgress_), skipCellMaps(skipCellMaps_) {}
    // Cell maps an image reload must not ask about their size; may be null.
    const std::set<const MoCellMap*>* skipCellMaps;
};
