#pragma once
// A cell-map document: an image divided into named cells. The map owns the
// cells in it; a cell taken out with removeCell belongs to whoever took it.

#include "app/serialization/MoDocumentBase.h"

#include <map>
#include <vector>

class MoCell;

class MoCellMap : public MoDocumentBase {
public:
    MoCellMap() { classId = MoClassId::cellMap; }
    ~MoCellMap() override;

    UnicodeString ToString() const override { return UnicodeString(); }
    // Also records whether the file could be read (loadFailed).
    bool loadFromFile(const UnicodeString& sourcePath = defaultPathSentinel,
                      const MoDocumentIoOptions& options = defaultIoOptions) override;

    MoCell* findCellByName(const UnicodeString& cellName) const;
    // Registers the cell before the given one (at the end without it); a
    // name that is taken is logged and the cell stays the caller's.
    void addCell(MoCell* cell, MoCell* before);
    // Unlinks the cell and marks it removed; it is not deleted.
    void removeCell(MoCell* cell);

    // Relative to the project's image folder.
    UnicodeString imagePath;
    std::map<UnicodeString, MoCell*> cells;
    std::vector<MoCell*> cellList;
    // The file was missing or could not be read.
    bool loadFailed = false;
};
