#pragma once
// The texture settings the cell-map settings dialog offers and what its OK
// does, apart from the form: the wrap and filter modes in the order of the
// dialog's pop-up boxes, the item a stored mode selects, and the write into
// the cell map.

#include "app/foundation/MoEnums.h"

#include <vector>

class MoCellMap;

struct MoCellMapTexChoice {
    bool overrideTexSettings = false;
    MoTexWrapMode wrapMode = MoTexWrapMode::clamp;
    MoTexFilterMode filterMode = MoTexFilterMode::linear;
};

// Clamp, repeat, mirror.
const std::vector<MoTexWrapMode>& MoOfferedWrapModes();
// Nearest, linear.
const std::vector<MoTexFilterMode>& MoOfferedFilterModes();

// The item a stored mode selects: its place in the list, or the first item
// for a value the list does not hold (a file may carry any number).
int MoOfferedWrapModeIndex(MoTexWrapMode mode);
int MoOfferedFilterModeIndex(MoTexFilterMode mode);

// Writes the three fields into the cell map under the GL lock, whether or
// not it overrides, and marks it modified: no undo step is recorded, and no
// later undo or redo of its other edits clears the mark. The caption, the
// Project pane and the canvas follow.
void MoApplyCellMapTexChoice(MoCellMap& cellMap, const MoCellMapTexChoice& choice);
