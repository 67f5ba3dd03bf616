#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/model/MoTag.h"

#include <vector>

class MoAnime;
class MoCell;
class MoCellMap;
class MoProjectItem;
class TObject;

// The cell list.
class MoCellListHost {
public:
    virtual ~MoCellListHost() = default;

    virtual void rebuild(MoCellMap* cellMap) {}
    virtual void releaseThumbnailRender() {}
    virtual void setCurrentCell(MoCell* cell, bool flag) {}
    virtual void animeChanged() {}
    virtual void updateThumbnails() {}
    virtual void updateCell(MoCell* cell, bool flag) {}
    virtual void updateTagFilter(const std::vector<MoTag>& tags) {}
    virtual void startThumbnailRender() {}
    virtual std::vector<MoCell*> selectedCells() const { return {}; }
    virtual void setCellSelection(const std::vector<MoCell*>& cells) {}
    // The row under the last left press, when a drag's source is the list:
    // its cell, or no cell and its animation in the animation listing.
    // False for another source or without a pressed row.
    virtual bool pressedItem(const TObject* dragSource, MoCell** cell, MoAnime** anime) const { return false; }

    // ---- what commands ask of the list
    virtual void editCell() {}
    // 0 lists the cells of the current cell map; 1 is the second listing,
    // in which the cell editing commands do nothing.
    virtual int listMode() const { return 0; }
    virtual void setListMode(int mode) {}
    virtual void selectUnreferencedCells() {}
    virtual void selectAllCells() {}
    virtual void clearTagFilter() {}
    // Whether the list is filtered by tags.
    virtual bool hasTagFilter() const { return false; }
    // Focuses the tag filter field and opens its list.
    virtual void moveToTagFilter() {}
    virtual void suppressPendingClick() {}
    // The object of the row being dragged out of the list (a cell or an
    // animation); null while nothing is dragged.
    virtual MoProjectItem* dragItemObject() const { return nullptr; }
};

// The operations above, for MoHostOperations.
#define MO_CELL_LIST_HOST_OPERATIONS(X)                                                                      \
    X(rebuild) X(releaseThumbnailRender) X(setCurrentCell) X(animeChanged) X(updateThumbnails) X(updateCell) \
    X(updateTagFilter) X(startThumbnailRender) X(selectedCells) X(setCellSelection) X(pressedItem)           \
    X(editCell) X(listMode) X(setListMode) X(selectUnreferencedCells) X(selectAllCells) X(clearTagFilter)    \
    X(hasTagFilter) X(moveToTagFilter) X(suppressPendingClick) X(dragItemObject)
MO_HOST_OPERATIONS(MoCellListHost, MO_CELL_LIST_HOST_OPERATIONS);
