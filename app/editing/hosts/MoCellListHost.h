#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/model/MoTag.h"

#include <vector>

class MoAnime;
class MoCell;
class MoCellMap;
class MoProjectItem;
class TObject;

// The operations of MoCellListHost, a row each (MoHostOperations.h).
#define MO_CELL_LIST_HOST_OPERATIONS(OP)                                                                              \
    OP(void, rebuild, (MoCellMap* cellMap), {})                                                                       \
    OP(void, releaseThumbnailRender, (), {})                                                                          \
    OP(void, setCurrentCell, (MoCell* cell, bool flag), {})                                                           \
    OP(void, animeChanged, (), {})                                                                                    \
    OP(void, updateThumbnails, (), {})                                                                                \
    OP(void, updateCell, (MoCell* cell, bool flag), {})                                                               \
    OP(void, updateTagFilter, (const std::vector<MoTag>& tags), {})                                                   \
    OP(void, startThumbnailRender, (), {})                                                                            \
    OP(std::vector<MoCell*>, selectedCells, () const, { return {}; })                                                 \
    OP(void, setCellSelection, (const std::vector<MoCell*>& cells), {})                                               \
    /* The row under the last left press, when a drag's source is the list: */                                        \
    /* its cell, or no cell and its animation in the animation listing. */                                            \
    /* False for another source or without a pressed row. */                                                          \
    OP(bool, pressedItem, (const TObject* dragSource, MoCell** cell, MoAnime** anime) const, { return false; })       \
    /* ---- what commands ask of the list */                                                                          \
    OP(void, editCell, (), {})                                                                                        \
    /* 0 lists the cells of the current cell map; 1 is the second listing, */                                         \
    /* in which the cell editing commands do nothing. */                                                              \
    OP(int, listMode, () const, { return 0; })                                                                        \
    OP(void, setListMode, (int mode), {})                                                                             \
    OP(void, selectUnreferencedCells, (), {})                                                                         \
    OP(void, selectAllCells, (), {})                                                                                  \
    OP(void, clearTagFilter, (), {})                                                                                  \
    /* Whether the list is filtered by tags. */                                                                       \
    OP(bool, hasTagFilter, () const, { return false; })                                                               \
    /* Focuses the tag filter field and opens its list. */                                                            \
    OP(void, moveToTagFilter, (), {})                                                                                 \
    OP(void, suppressPendingClick, (), {})                                                                            \
    /* The object of the row being dragged out of the list (a cell or an */                                           \
    /* animation); null while nothing is dragged. */                                                                  \
    OP(MoProjectItem*, dragItemObject, () const, { return nullptr; })

// The cell list.
class MoCellListHost {
public:
    virtual ~MoCellListHost() = default;

    MO_CELL_LIST_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoCellListHost, MO_CELL_LIST_HOST_OPERATIONS);
