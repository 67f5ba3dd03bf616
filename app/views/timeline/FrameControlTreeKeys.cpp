// The part tree's keys (moving the active row and line, folding, Tab
// indenting, renaming) and the tree as a drop target: moving the selected
// parts and creating parts from the cell list.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/timeline/FrameControlPointer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

namespace {

using Kind = MoAttributeKind;
constexpr Word kTabProbe = 0xFF;
// Half-height of the band around a row's top edge where a drop means "beside this row". With a row
// top at 40, content heights 35 to 45 count.
constexpr int TreeDropEdge = 5;

// The tree shows a part's first child lowest, so the next sibling in the list is the one displayed
// above. Tab indents into that part.
MoPart* nextSiblingPart(MoPart* part) { return static_cast<MoPart*>(part->next); }

}  // namespace

// A null part clears the selection, while a part that has no row leaves the current selection as
// it is.
void TFrameControlFloating::SelectPartRow(bool exclusive, MoPart* part, MoAttributeKind kind) {
    if (!part) {
        SelectRow(exclusive, nullptr, Kind::invalid);
        return;
    }
    if (FrameControlRow* row = FindPartRow(part)) SelectRow(exclusive, row, kind);
}

// Offers a Tab to the focused control before the form treats it as an ordinary key. If the probe
// comes back as 0, the control used it and the normal pass is skipped; otherwise the real key goes
// through as usual.
void TFrameControlFloating::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    if (key == vkTab) {
        // The focused control sees the Tab as a probe key first.
        Word probe = kTabProbe;
        // A local character goes with the probe, so a handler that changes it does not alter the
        // caller's keyChar.
        char16_t tab = 9;
        TForm::KeyDown(probe, tab, shift);
        if (probe == 0) {
            key = 0;
            return;
        }
    }
    TForm::KeyDown(key, keyChar, shift);
    // Tab is swallowed even when nobody used it, so the caller gets 0 and has no Tab left to act
    // on.
    if (key == vkTab) key = 0;
}

// Makes a row the active one on its part line. The row must not be null. Only the old active row's
// mark is cleared directly here; moveUpDown clears the other marks beforehand when no attribute
// line is selected.
void TFrameControlFloating::moveToRow(FrameControlRow* row) {
    if (activeRow_) activeRow_->m_bSelected = false;
    row->m_bSelected = true;
    activeRow_ = row;
    // When the flag is already set, an outer step is talking to the controller and these calls are
    // skipped. The flag is reset only by the code that set it, so the outer step keeps its
    // protection.
    if (!suppressControllerEcho_) {
        suppressControllerEcho_ = true;
        gController.SetCurrentPart(row->m_pPart, Kind::invalid, false);
        gController.ChangeCurrentCellReferencedFromPart(row->m_pPart);
        gController.SetCurrentAttribute(Kind::invalid, false, false);
        suppressControllerEcho_ = false;
    }
    SelectRow(true, row, Kind::invalid);
}

// Reduces the line selection to one kind. The set, both range ends and the line mode have to
// change together, because moveUpDown continues from the range end and a later Shift click
// measures from the anchor.
void TFrameControlFloating::selectLine(MoAttributeKind kind) {
    selectedAttrLines_ = {kind};
    attrLineRangeEnd_ = attrLineRangeAnchor_ = kind;
    attrLineMode_ = true;
    if (!suppressControllerEcho_) {
        suppressControllerEcho_ = true;
        gController.SetCurrentAttribute(kind, false, true);
        suppressControllerEcho_ = false;
    }
}

// Sets key to 0 for the keys it uses. Return without an active row is left untouched for others,
// while the arrow keys are consumed even when there is no row to act on.
void TFrameControlFloating::TreeKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
    clickTimer_.DoKeyDown(key, keyChar, shift);
    const bool shiftHeld = shift.Contains(ssShift);

    if (key == kTabProbe && keyChar == 9) {
        // The probe is answered before the checks below, so a Tab in the tree counts as used even
        // with no active row or no edit operations.
        key = 0;
        if (!activeRow_ || !gEditOperations) return;
        bool moved = false;
        {
            // The group lives only in this block, so the moves of all selected rows are gathered
            // together and the group is closed before the rows are rebuilt.
            MoUndoGroupSection group;
            std::vector<FrameControlRow*> rows;
            GetSelectedRows(rows);
            // A part travels with its ancestor. Without this step a selected child of a selected
            // parent would be moved a second time, out of the branch it belongs to.
            RemoveDescendantRows(rows);
            for (FrameControlRow* row : rows) {
                MoPart* part = row->m_pPart;
                if (!part) continue;
                if (!shiftHeld) {
                    MoPart* above = nextSiblingPart(part);
                    // Indenting needs a sibling above that accepts this part's type. A part that
                    // fails the test stays put, and the other selected parts are still tried.
                    if (above && isEnablePartDropFunction(above, part->type)) {
                        gEditOperations->MoveParts(above, MoTreeInsertPosition::FirstChild, {part});
                        moved = true;
                    }
                } else {
                    MoPart* parent = part->parentPart();
                    // Outdenting places the part beside its parent, so the grandparent becomes the
                    // new parent and must accept the type. For root > A > B, B goes before A under
                    // root; A itself has no grandparent and stays.
                    MoPart* grandparent = parent ? parent->parentPart() : nullptr;
                    if (grandparent && isEnablePartDropFunction(grandparent, part->type)) {
                        gEditOperations->MoveParts(parent, MoTreeInsertPosition::Before, {part});
                        moved = true;
                    }
                }
            }
        }
        // The rebuild waits until the loop is over because the loop's list holds row pointers. If
        // nothing moved, the tree is left alone.
        if (moved) {
            RebuildRows(true, true, true);
            ScrollRowIntoView(activeRow_, Kind::invalid);
        }
        return;
    }

    switch (key) {
    case vkReturn:
        if (!activeRow_) return;
        if (MoShellHost* shell = MoGetShellHost()) shell->ExecuteCommand(u"RenamePart");
        key = 0;
        return;
    case vkUp:
    case vkDown: {
        const bool up = key == vkUp;
        // Consumed before the row check, so an arrow key does not travel on when there is no
        // active row.
        key = 0;
        if (activeRow_) moveUpDown(up);
        return;
    }
    case vkLeft:
    case vkRight: {
        const bool right = key == vkRight;
        key = 0;
        if (!activeRow_) return;
        FrameControlRow& row = *activeRow_;
        bool changed = false;
        if (shiftHeld) {
            // Right opens and Left closes, so there is work only when the folded flag equals
            // "right". On a folded row Right finds true == true and opens it; on an open row it
            // finds false and does nothing.
            if (row.m_bAttrFolded == right) {
                row.m_bAttrFolded = !right;
                if (row.m_pPart) row.m_pPart->expandAttribute = right;
                changed = true;
            }
        } else if (!row.m_Children.empty() && row.m_bCollapsed == right) {
            // Same test for the children. The part stores the opposite sense of the row's flag,
            // and the two are written together so that model and view agree.
            row.m_bCollapsed = !right;
            if (row.m_pPart) row.m_pPart->expandChildren = right;
            changed = true;
        }
        // Refreshed even when the fold did not change, so the remembered state matches the active
        // row after any Shift arrow.
        if (shiftHeld) activeRowExpanded_ = !row.m_bAttrFolded;
        if (changed) RebuildRows(false, false, true);
        return;
    }
    default: return;
    }
}

// Moves one visible step through part lines and open attribute lines as a single vertical list.
// The caller guarantees an active row. The four branches are up and down, each starting from a
// part line or from an attribute line.
void TFrameControlFloating::moveUpDown(bool up) {
    using R = FrameControlRow;
    FrameControlRow& active = *activeRow_;
    // Keyboard movement ends the old Shift range, so a later Shift click does not stretch from a
    // row chosen before the move.
    anchorRow_ = nullptr;
    // Line mode alone is not enough: a row without attribute lines is treated as standing on its
    // part line.
    const bool onLines = attrLineMode_ && !active.m_AttrLines.empty();
    // Every mark is cleared here when starting from a part line, so the branches that find nowhere
    // to go have to mark the active row again.
    if (!attrLineMode_)
        WalkRows([](FrameControlRow& row) {
            row.m_bSelected = false;
            return true;
        });
    bool unfolded = false;
    // The lines may have been folded while one of them was still selected. This reopens them
    // before stepping and only notes the change, so that the rebuild happens once at the end.
    auto unfold = [&] {
        if (!active.m_bAttrFolded) return;
        active.m_bAttrFolded = false;
        if (active.m_pPart) active.m_pPart->expandAttribute = true;
        activeRowExpanded_ = true;
        unfolded = true;
    };
    TMOItemFromPointResult found;
    // Finds the row at a height measured like m_TreeRect, which does not include scrolling. The
    // result is null past either end of the tree.
    auto rowAt = [&](int y) {
        found = TMOItemFromPointResult();
        return TreeItemFromPoint(0, y, found, true) ? found.row : nullptr;
    };
    const int top = active.m_TreeRect.Top;

    if (up && !onLines) {
        // One item height above the active row's top is the line shown directly over it. With
        // items 20 high and a top of 100 the probe is at 80, which may be an attribute line of the
        // row above.
        FrameControlRow* above = rowAt(top - R::ItemHeight);
        if (!above) {
            if (!attrLineMode_) active.m_bSelected = true;
            return;
        }
        // When the row above has its lines open, its last line is the nearest one, so the step
        // lands there and not on the part line.
        if (showAttributeLines_ && !above->m_bAttrFolded && !above->m_AttrLines.empty()) {
            active.m_bSelected = false;
            above->m_bSelected = true;
            activeRow_ = above;
            // The part is announced before selectLine announces the attribute, since the attribute
            // belongs to the new current part.
            if (!suppressControllerEcho_) {
                suppressControllerEcho_ = true;
                gController.SetCurrentPart(above->m_pPart, Kind::invalid, false);
                gController.ChangeCurrentCellReferencedFromPart(above->m_pPart);
                suppressControllerEcho_ = false;
            }
            selectLine(std::prev(above->m_AttrLines.end())->first);
        } else {
            moveToRow(above);
        }
    } else if (up) {
        unfold();
        const auto it = active.m_AttrLines.find(attrLineRangeEnd_);
        // The range end may name a kind this row does not have. The step then restarts at the
        // first line.
        if (it == active.m_AttrLines.end()) {
            selectLine(active.m_AttrLines.begin()->first);
        } else if (it == active.m_AttrLines.begin()) {
            // Up from the first line goes to the same row's part line. The active row stays, only
            // the line selection is dropped, and the controller is told the part without an
            // attribute.
            attrLineMode_ = false;
            selectedAttrLines_.clear();
            attrLineRangeEnd_ = attrLineRangeAnchor_ = Kind::invalid;
            suppressControllerEcho_ = true;
            gController.SetCurrentPart(active.m_pPart, Kind::invalid, false);
            suppressControllerEcho_ = false;
            SelectRow(true, &active, Kind::invalid);
        } else {
            selectLine(std::prev(it)->first);
        }
    } else if (!onLines) {
        // Down from a part line enters the row's own open lines first and moves to the next row
        // only if there are none to show.
        if (showAttributeLines_ && !active.m_bAttrFolded && !active.m_AttrLines.empty()) {
            active.m_bSelected = true;
            selectLine(active.m_AttrLines.begin()->first);
        } else if (FrameControlRow* below = rowAt(top + R::ItemHeight)) {
            moveToRow(below);
        } else {
            active.m_bSelected = true;
        }
    } else {
        unfold();
        const auto it = active.m_AttrLines.find(attrLineRangeEnd_);
        if (it == active.m_AttrLines.end()) {
            selectLine(active.m_AttrLines.begin()->first);
        } else if (std::next(it) == active.m_AttrLines.end()) {
            // The open lines take up space, so the next row starts after the row's full height and
            // not after one item. With no row below, the last line stays selected, because line
            // mode is left only inside this branch.
            if (FrameControlRow* below = rowAt(top + active.GetHeight(showAttributeLines_))) {
                attrLineMode_ = false;
                selectedAttrLines_.clear();
                attrLineRangeEnd_ = attrLineRangeAnchor_ = Kind::invalid;
                moveToRow(below);
            }
        } else {
            selectLine(std::next(it)->first);
        }
    }

    // Reopened lines shift the rows beneath, which needs a new layout. A plain selection change
    // only needs the buffers drawn again.
    if (unfolded) {
        RebuildRows(false, false, true);
    } else {
        UpdateTreeBuffer(nullptr, false);
        UpdateChartBuffer(nullptr, false);
        Tree->Repaint();
        Chart->Repaint();
    }
    ScrollRowIntoView(activeRow_, attrLineMode_ ? attrLineRangeEnd_ : Kind::invalid);
}

// Decides whether a target may take what is being dragged. From the cell list it tests the type
// that TreeDragDrop would create; from the tree every selected part must fit, and one refusal
// stops the whole drop. A null target, such as the parent of the root, is refused.
bool TFrameControlFloating::IsBoneMeshDragOK(MoPart* target, MoCell* cell, bool fromCellList) {
    if (!target) return false;
    if (fromCellList) {
        // No cell means an animation row, which becomes an instance part. A cell gives a mesh or a
        // normal part depending on its own flag.
        const MoPartType type = !cell ? MoPartType::instance : cell->ismesh ? MoPartType::mesh : MoPartType::normal;
        return isEnablePartDropFunction(target, type);
    }
    std::vector<FrameControlRow*> rows;
    GetSelectedRows(rows);
    RemoveDescendantRows(rows);
    for (const FrameControlRow* row : rows)
        if (row->m_pPart && !isEnablePartDropFunction(target, row->m_pPart->type)) return false;
    return true;
}

// Works out the landing place and leaves it in dropTargetRow_ and dropPosition_ for TreeDragDrop.
// Positions: 1 into the row, 2 above it, 3 below the last row, 4 beneath it as a sibling, 5 as its
// child, and -1 for none.
void TFrameControlFloating::TreeDragOver(TObject*, const TDragObject& data, const TPointF& point,
                                         TDragOperation& operation) {
    using R = FrameControlRow;
    const bool fromTree = data.Source == Tree;
    MoCell* cell = nullptr;
    MoAnime* listedAnime = nullptr;
    bool fromCellList = false;
    // An animation row lands only where an instance part of the current
    // pack may show it.
    if (!fromTree)
        if (MoCellListHost* list = MoGetControllerHosts().cellList)
            fromCellList = list->pressedItem(data.Source, &cell, &listedAnime) &&
                           (!listedAnime || MoEditOperations::IsReferableAnimation(listedAnime));

    FrameControlRow* target = nullptr;
    int position = -1;
    // Only the tree's own rows and the cell list's pressed row can land.
    if (fromTree || fromCellList) {
        const int x = FrameControlRoundAway(point.X), y = FrameControlRoundAway(point.Y);
        // Row rectangles do not include scrolling, so the scroll offset is added to the pointer.
        // Pointer 30 with scroll 200 gives 230, inside the edge band of a row whose top is 228.
        const int contentY = y + treeVScroll();
        TMOItemFromPointResult hit;
        if (TreeItemFromPoint(x, y, hit, false)) {
            FrameControlRow* row = hit.row;
            const int rowTop = row->m_TreeRect.Top;
            if (fromTree && HasSelectedAncestor(row)) {
                // Never into the dragged branch.
            } else if (!fromTree || row == rootRow_.get()) {
                // Cell list items and drops on the root row only go inside, so the edge band and
                // the left and right halves are not looked at.
                if (IsBoneMeshDragOK(row->m_pPart, cell, !fromTree)) target = row, position = 1;
            } else if (contentY >= rowTop - TreeDropEdge && contentY <= rowTop + TreeDropEdge) {
                // Landing beside a row makes the part a child of that row's parent, so the parent
                // is the one that has to accept it.
                if (row->m_pPart && IsBoneMeshDragOK(row->m_pPart->parentPart(), cell, false))
                    target = row, position = 2;
            } else if (!row->m_bSelected && IsBoneMeshDragOK(row->m_pPart, cell, false)) {
                target = row;
                // The right half of the tree makes a child and the left half a sibling. With a
                // width of 300, x = 150 gives 5 and x = 149 gives 4.
                position = x >= int(Tree->Width()) / 2 ? 5 : 4;
            }
        } else if (fromTree) {
            TMOItemFromPointResult bottom;
            // The pointer is on no row. Probing just inside the end of the content confirms that
            // there is a last row to land below, and the root must accept the parts.
            if (TreeItemFromPoint(0, treeExtent_.Bottom - treeExtent_.Top - 2, bottom, true) && rootRow_ &&
                IsBoneMeshDragOK(rootRow_->m_pPart, cell, false))
                target = rootRow_.get(), position = 3;
        }
    }
    if (gGxGuiShell) gGxGuiShell->SetCursor(position == 5 ? connectChildCursor_ : nullptr);
    // Drag-over arrives repeatedly, so the tree is repainted only when the landing mark actually
    // changes.
    if (target != dropTargetRow_ || position != dropPosition_) {
        dropTargetRow_ = target;
        dropPosition_ = position;
        treeDragOver_ = true;
        Tree->Repaint();
    }
    // Copy merely signals that a drop is possible here. Rows dragged within the tree are still
    // moved.
    operation = target ? TDragOperation::Copy : TDragOperation::None;

    if (TreeVSB->Enabled()) {
        // Scrolls a quarter of an item per drag-over while the pointer is within two items of the
        // top or bottom edge. With items 20 high that is 5 per event inside a zone of 40.
        const float step = float(R::ItemHeight / 4);
        if (point.Y < 2 * R::ItemHeight && TreeVSB->Value() > 1.0f)
            TreeVSB->SetValue(TreeVSB->Value() - step);
        else if (point.Y > Tree->Height() - 2 * R::ItemHeight && TreeVSB->Value() < TreeVSB->Max())
            TreeVSB->SetValue(TreeVSB->Value() + step);
    }
}

// Below the last row: the parts become the root's first children, which the
// tree shows at the bottom. The move record places parts moved into the root
// after its other children, so they go before the root's first child that
// stays where it is.
void TFrameControlFloating::moveToBottomOfRoot(const std::vector<MoPart*>& parts) {
    MoPart* root = rootRow_ ? rootRow_->m_pPart : nullptr;
    if (!root) return;
    // Looks for the first child that is not being moved. With children a, b, c and a moving, b is
    // the fixed point and a goes before it.
    for (MoTreeNode* node = root->firstChild; node; node = node->next) {
        auto* child = static_cast<MoPart*>(node);
        if (std::find(parts.begin(), parts.end(), child) == parts.end()) {
            gEditOperations->MoveParts(child, MoTreeInsertPosition::Before, parts);
            return;
        }
    }
    // Reached when every child of the root is among the moved parts, or the root has none, so no
    // sibling is left to serve as a reference.
    gEditOperations->MoveParts(root, MoTreeInsertPosition::FirstChild, parts);
}

// Carries out the landing place found by the last TreeDragOver; the drop point itself is not used.
// The drag state is copied and cleared first, so it is gone whichever way the method ends.
void TFrameControlFloating::TreeDragDrop(TObject*, const TDragObject& data, const TPointF&) {
    if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
    treeDragOver_ = false;
    FrameControlRow* target = dropTargetRow_;
    const int position = dropPosition_;
    dropTargetRow_ = nullptr;
    dropPosition_ = -1;
    if (!target || !target->m_pPart || !gEditOperations) {
        Tree->Repaint();
        return;
    }
    if (data.Source == Tree) {
        std::vector<FrameControlRow*> rows;
        GetSelectedRows(rows);
        RemoveDescendantRows(rows);
        std::vector<MoPart*> parts;
        for (const FrameControlRow* row : rows)
            if (row->m_pPart) parts.push_back(row->m_pPart);
        switch (position) {
        case 0:
        // Siblings are displayed in reverse, so "before" in the list appears beneath the target,
        // while "after" in case 2 appears above it, matching the top edge band.
        case 4: gEditOperations->MoveParts(target->m_pPart, MoTreeInsertPosition::Before, parts); break;
        case 1:
        case 5: gEditOperations->MoveParts(target->m_pPart, MoTreeInsertPosition::FirstChild, parts); break;
        case 2: gEditOperations->MoveParts(target->m_pPart, MoTreeInsertPosition::After, parts); break;
        case 3: moveToBottomOfRoot(parts); break;
        default: break;
        }
    } else {
        MoCell* cell = nullptr;
        MoAnime* listed = nullptr;
        MoCellListHost* list = MoGetControllerHosts().cellList;
        // The list is asked again for its pressed item, because TreeDragOver keeps only the target
        // and position. New parts are created only as children.
        if (list && list->pressedItem(data.Source, &cell, &listed) && (position == 1 || position == 5)) {
            MoCreatePartParams params;
            params.target = target->m_pPart;
            params.position = MoTreeInsertPosition::FirstChild;
            if (cell) {
                params.type = cell->ismesh ? MoPartType::mesh : MoPartType::normal;
                params.name = cell->name;
                params.cell = cell;
            } else if (listed) {
                params.type = MoPartType::instance;
                // The name joins pack and animation: pack "hero" with animation "run" gives
                // "hero_run". Without a pack the name starts with the underscore.
                params.name = (listed->animePack ? listed->animePack->name : UnicodeString()) + u"_" + listed->name;
            }
            if (cell || listed) {
                MoPart* created = gEditOperations->CreatePart(params);
                // The reference can be set only once the part exists, so a failed creation skips
                // it.
                if (created && listed) MoEditOperations::SetNewInstanceRefAnime(created, listed);
            }
        }
    }
    // Row pointers, the target included, must not be used from here on, because the rebuild may
    // replace the rows.
    RebuildRows(true, true, true);
    if (MoAttributePanelHost* attributes = MoGetControllerHosts().attributePanel)
        attributes->changePart(gController.getPart_());
    Tree->Repaint();
}

// Clearing the target is enough to cancel the landing, since TreeDragDrop does nothing without
// one.
void TFrameControlFloating::TreeDragLeave(TObject*) {
    if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
    treeDragOver_ = false;
    if (dropTargetRow_) {
        dropTargetRow_ = nullptr;
        Tree->Repaint();
    }
}

// If the tree loses focus in the middle of a press, the release is played back from the last
// recorded pointer state, so the press does not stay open.
void TFrameControlFloating::TreeExit(TObject*) {
    if (!gIsMouseDragging) return;
    const FrameControlPointer& pointer = frameControlPointer();
    TreeMouseUp(Tree, pointer.lastButton, pointer.lastShift, pointer.lastPos.X, pointer.lastPos.Y);
}
