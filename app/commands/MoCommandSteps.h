#pragma once
// Steps that several command handlers share: the set-up position of the
// current part, the duplicate check of a part list, the interpolation
// change of the timeline selection, the visibility and lock changes of a
// part subtree and the cell list's selection.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

class MoCell;
class MoPart;
class MoProjectItem;
class MoVector2;

// In setup mode, the current part's POSX and POSY at frame 0 in the current
// animation (0 for a missing track); false outside setup mode or without a
// current animation or part.
bool getCurrentPartSetupPosition(MoVector2& position);
// Whether "DuplicatePart" may run for every part (true for none).
bool canDuplicateAllParts(const std::vector<MoPart*>& parts);
// Applies the interpolation type to the keys of the timeline selection;
// false without a current animation or in the setup animation.
bool changeInterpolationTypeOfSelection(int type);
// Sets the flag on the part and every descendant whose flag differs, depth
// first; one undo record per changed part. Always true.
bool setPartShownInSubtree(MoPart* part, bool shown);
bool setPartLockedInSubtree(MoPart* part, bool locked);

// The cells selected in the cell list, in list order; none without a cell
// list.
std::vector<MoCell*> MoSelectedCells();

// The check mark of a command in the shell; false without a shell.
bool MoIsCommandChecked(const UnicodeString& command);
void MoSetCommandChecked(const UnicodeString& command, bool checked);
// Runs the operation of the layout panel (MoPerformLayoutOperation<&MoLayoutHost::ZoomIn>());
// nothing without one.
template <auto operation, typename... Args>
void MoPerformLayoutOperation(Args... args) {
    if (MoLayoutHost* layout = MoGetControllerHosts().layout) (layout->*operation)(args...);
}

// The refresh callback of the cell-tag undo records: the cell and, while
// the cell list is filtered by tags, the list of its cell map.
void onCellTagsChanged(MoProjectItem* item);
