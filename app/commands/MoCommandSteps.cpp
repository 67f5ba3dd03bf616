/*
 * Carries out small steps that command handlers have in common, as free functions that keep no
 * state. They read the current animation, part and attribute from gController at each call, and
 * reach the cell list and the shell through pointers that may be null; then they do nothing or
 * return false or an empty list. Changes to the model go through gEditOperations or gController
 * instead of being written to the fields here.
 */
#include "app/commands/MoCommandSteps.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/foundation/MoShellHost.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/undo/MoUndoCommand.h"

// position is written only on success, so a caller must test the result before using it. The zeros
// also cover a part that has no MoPartAnime in this animation.
bool getCurrentPartSetupPosition(MoVector2& position) {
    if (!gController.IsModeSetup()) return false;
    MoAnime* anime = gController.getAnimation_();
    MoPart* part = gController.getPart_();
    if (!anime || !part) return false;
    float x = 0.0f;
    float y = 0.0f;
    if (const MoPartAnime* partAnime = anime->anime(part)) {
        if (const MoAttribute* track = partAnime->getAttribute(MoAttributeKind::POSX)) track->value(0, &x);
        if (const MoAttribute* track = partAnime->getAttribute(MoAttributeKind::POSY)) track->value(0, &y);
    }
    position = MoVector2(x, y);
    return true;
}

bool canDuplicateAllParts(const std::vector<MoPart*>& parts) {
    for (MoPart* part : parts)
        if (!isEnablePartFunction(part, "DuplicatePart")) return false;
    return true;
}

// Selected part keys win over attribute keys, and the current attribute counts only when neither
// is selected: with POSX current, kinds becomes {POSX}. The part and frame scopes are the same in
// each case. True means that the request was sent, not that a key changed.
bool changeInterpolationTypeOfSelection(int type) {
    const MoAnime* anime = gController.getAnimation_();
    if (!anime || anime->isSetup) return false;
    MoFrameControlSelection selection;
    gController.GetFrameControlSelection(&selection);
    MoKeyEditRequest request;
    if (selection.partKeys) {
        request.attributeScope = MoKeyEditRequest::kInterpolatedKinds;
    } else if (selection.attributeKeys) {
        request.attributeScope = MoKeyEditRequest::kSelectedAttributeKeys;
    } else if (gController.getAttribute_() != MoAttributeKind::invalid) {
        request.attributeScope = MoKeyEditRequest::kListedKinds;
        request.kinds = {gController.getAttribute_()};
    } else {
        request.attributeScope = MoKeyEditRequest::kInterpolatedKinds;
    }
    request.partScope = MoKeyEditRequest::kSelectionParts;
    request.frameScope = MoKeyEditRequest::kSelectedKeyFrames;
    gController.ChangeInterpolationType(&request, static_cast<MoInterpolationType>(type), false);
    return true;
}

namespace {

// The parent is changed before its children. The callable is copied at each level, so it can't
// gather results in itself, and it must not relink the tree, because child->next is read after the
// child's subtree was visited.
template <typename Change>
void visitSubtree(MoPart* part, Change change) {
    change(part);
    for (MoTreeNode* child = part->firstChild; child; child = child->next)
        visitSubtree(static_cast<MoPart*>(child), change);
}

}  // namespace

bool setPartShownInSubtree(MoPart* part, bool shown) {
    // Testing the flag first keeps unchanged parts out of the undo history: hiding five parts of
    // which two are hidden makes three records.
    visitSubtree(part, [shown](MoPart* node) {
        if (node->show != shown) gEditOperations->ChangePartShow(node, shown);
    });
    return true;
}

bool setPartLockedInSubtree(MoPart* part, bool locked) {
    visitSubtree(part, [locked](MoPart* node) {
        if (node->locked != locked) gEditOperations->ChangePartLock(node, locked);
    });
    return true;
}

std::vector<MoCell*> MoSelectedCells() {
    const MoCellListHost* cellList = MoGetControllerHosts().cellList;
    return cellList ? cellList->selectedCells() : std::vector<MoCell*>();
}

bool MoIsCommandChecked(const UnicodeString& command) {
    const MoShellHost* shell = MoGetShellHost();
    return shell && shell->IsCommandChecked(command);
}

void MoSetCommandChecked(const UnicodeString& command, bool checked) {
    if (MoShellHost* shell = MoGetShellHost()) shell->SetCommandChecked(command, checked);
}

void onCellTagsChanged(MoProjectItem* item) {
    auto* cell = static_cast<MoCell*>(item);
    MoUndoCommand::requestUpdateCell(cell);
    const MoCellListHost* cellList = MoGetControllerHosts().cellList;
    // With a tag filter on, a changed tag can bring the cell into the list or take it out, so
    // redrawing the cell alone wouldn't do.
    if (cellList && cellList->hasTagFilter()) MoUndoCommand::requestUpdateCellList(cell->cellMap);
}
