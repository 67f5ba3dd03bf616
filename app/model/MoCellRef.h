#pragma once
// The value of a CELL key: a cell of a cell map, named by the map's index in
// the animation pack and the cell's name, and held by a weak handle that
// neither keeps the cell alive nor counts as a use of it.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <memory>

class MoCell;
class MoProjectItem;
class MoXmlInputArchive;
class MoXmlOutputArchive;

// While set, reading a reference keeps the stored map id and name without
// resolving (the version tools read packs outside a project).
extern bool gIgnoreCellmapValidationInCellAnimeLoader;

class MoCellRef {
public:
    explicit MoCellRef(MoCell* cell = nullptr);
    MoCellRef(const MoCellRef&) = default;
    MoCellRef& operator=(const MoCellRef&) = default;
    virtual ~MoCellRef() = default;

    virtual UnicodeString ToString() const;
    virtual operator UnicodeString() const { return ToString(); }
    // Writes "mapId" and "name", refreshed first from a live cell; the
    // no-cell value writes neither.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    // Reads them and resolves the cell through the pack being read; an
    // unresolved reference is logged and kept without a cell.
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    // Null when there is no cell, it is gone, or it is out of its map.
    MoCell* getCell() const;
    void setCell(MoCell* cell);

    // Equal when both resolve to the same cell (or to none).
    friend bool operator==(const MoCellRef& a, const MoCellRef& b) { return a.getCell() == b.getCell(); }

    mutable std::int32_t mapId = -1;
    mutable UnicodeString name;

private:
    // The value of a key that shows no cell: no map, no name.
    bool isNoCell() const { return mapId < 0 && name.IsEmpty(); }

    // The handle says whether the cell still lives; the pointer is the cell
    // it was taken from. Neither holds the cell: a held handle would not keep
    // it alive anyway, as an item's own handle never deletes it.
    std::weak_ptr<MoProjectItem> cell_;
    MoCell* cellPointer_ = nullptr;
};
