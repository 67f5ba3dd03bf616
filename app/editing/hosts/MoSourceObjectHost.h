#pragma once

#include "app/editing/hosts/MoHostOperations.h"

class MoCell;
class MoCellMap;
class MoPart;

// The cell-map view beside the cell list.
class MoSourceObjectHost {
public:
    virtual ~MoSourceObjectHost() = default;

    virtual void rebuild(MoCellMap* cellMap) {}
    virtual void setCurrentAnime() {}
    virtual void setCurrentCell(MoCell* cell) {}
    virtual void onPartChange(MoPart* part) {}
    virtual void onCellUpdate(MoCell* cell) {}
    virtual void onTimeChange(int frame) {}
    virtual void onUVAnimeChange() {}

    // ---- what commands ask of the view
    // A cell from the view's selection; askName asks for its name first,
    // edit opens it for editing afterwards.
    virtual void createCell(bool edit, bool askName) {}
    virtual void detachCell() {}
    virtual void inputCellPosSize() {}
    virtual void zoom(bool in, bool atPointer) {}
    virtual void showGrid() {}
    virtual void toggleSnapToGrid() {}
    virtual void changeGridSize() {}
    virtual void changeGridColor() {}
    virtual void changeBGColor() {}
};

// The operations above, for MoHostOperations.
#define MO_SOURCE_OBJECT_HOST_OPERATIONS(X)                                                         \
    X(rebuild) X(setCurrentAnime) X(setCurrentCell) X(onPartChange) X(onCellUpdate) X(onTimeChange) \
    X(onUVAnimeChange) X(createCell) X(detachCell) X(inputCellPosSize) X(zoom) X(showGrid)          \
    X(toggleSnapToGrid) X(changeGridSize) X(changeGridColor) X(changeBGColor)
MO_HOST_OPERATIONS(MoSourceObjectHost, MO_SOURCE_OBJECT_HOST_OPERATIONS);
