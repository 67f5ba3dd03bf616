// The part tree's mouse: boxes and fold buttons clicked at release, row and
// attribute-line selection (plain, Shift range, Command toggle), the slow
// second click that renames, row drags, hand scrolling and the menu.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/timeline/FrameControlPointer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

namespace {

using Kind = MoAttributeKind;

// Clears the marks in the whole tree, hidden rows included. The kept row is skipped but its
// children are not. The result tells the caller whether anything needs redrawing.
bool deselectAll(FrameControlRow& root, const FrameControlRow* keep) {
    bool changed = false;
    std::function<void(FrameControlRow&)> visit = [&](FrameControlRow& row) {
        if (&row != keep && row.m_bSelected) {
            row.m_bSelected = false;
            changed = true;
        }
        for (FrameControlRow& child : row.m_Children) visit(child);
    };
    visit(root);
    return changed;
}

// Selects from the anchor to the clicked row in tree order; hidden rows
// stay as they are.
bool selectRange(FrameControlRow& root, const FrameControlRow* clicked, const FrameControlRow* anchor) {
    // A row lies in the range when exactly one of the two ends has been passed. For rows A to E
    // with anchor B and click D, A stays out, B, C and D are selected, and E is out again because
    // both ends are seen.
    bool changed = false, clickedSeen = false, anchorSeen = false;
    std::function<void(FrameControlRow&)> visit = [&](FrameControlRow& row) {
        if (&row == clicked) clickedSeen = true;
        if (&row == anchor) anchorSeen = true;
        // The ends are noted before this test, so a row hidden in a folded branch can still open
        // or close the range. Only the marks of hidden rows are left alone.
        if (!row.m_bHiddenByCollapse) {
            // The clicked row is always taken. The anchor is taken when it comes first; when the
            // click lies above it, the anchor keeps the mark it had.
            bool select;
            if (&row == clicked)
                select = true;
            else if (&row == anchor)
                select = !clickedSeen ? true : row.m_bSelected;
            else
                select = clickedSeen != anchorSeen;
            if (row.m_bSelected != select) {
                row.m_bSelected = select;
                changed = true;
            }
        }
        for (FrameControlRow& child : row.m_Children) visit(child);
    };
    visit(root);
    return changed;
}

// The kinds a row drag may carry together: bones with bone points, or
// meshes, or constraints, or anything else.
bool dragKindsAgree(const std::vector<FrameControlRow*>& rows) {
    enum class Group { none, bone, mesh, constraint, bonePoint, other } group = Group::none;
    for (const FrameControlRow* row : rows) {
        // Rows without a part have no say in the result. TreeMouseMove starts no drag when this
        // function returns false.
        if (!row->m_pPart) continue;
        switch (row->m_pPart->type) {
        case MoPartType::armature:
            if (group != Group::none && group != Group::bone) return false;
            group = Group::bone;
            break;
        case MoPartType::mesh:
            if (group != Group::none && group != Group::mesh) return false;
            group = Group::mesh;
            break;
        case MoPartType::constraint:
            if (group != Group::none && group != Group::constraint) return false;
            group = Group::constraint;
            break;
        case MoPartType::bonepoint:
            if (group != Group::none && group != Group::bone) return false;
            if (group == Group::none) group = Group::bonePoint;
            break;
        default: group = Group::other; break;
        }
    }
    return true;
}

// Without a main window no pane counts as active, so the answer is false.
bool activePaneIs(const UnicodeString& pane) {
    MoMainWindowHost* main = MoGetControllerHosts().mainWindow;
    return main && main->activePaneName() == pane;
}

}  // namespace

// Tells the controller about a new current part without an attribute. The echo flag is off again
// on return, so a caller with more to tell the controller has to set it once more, as
// clickAttributeLine and finishTreeClick do.
void TFrameControlFloating::announceCurrentPart(MoPart* part) {
    suppressControllerEcho_ = true;
    gController.SetCurrentPart(part, Kind::invalid, false);
    gController.ChangeCurrentCellReferencedFromPart(part);
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    suppressControllerEcho_ = false;
}

// Clears part and attribute together, so the controller is not left with an attribute whose part
// is gone.
void TFrameControlFloating::clearCurrentPart() {
    suppressControllerEcho_ = true;
    gController.SetCurrentPart(nullptr, Kind::invalid, false);
    gController.SetCurrentAttribute(Kind::invalid, false, false);
    suppressControllerEcho_ = false;
}

// A left press on a row only records what was hit; the work is done in TreeMouseUp. A right press
// is completed at once so that its row is selected before the menu opens. A left press beside the
// rows clears the selection.
void TFrameControlFloating::TreeMouseDown(TObject*, TMouseButton button, TShiftState shift, float X, float Y) {
    // Presses made while another pane is active are not passed on, so the click that brings the
    // user here does not count towards a slow second click.
    if (activePaneIs(TagString())) clickTimer_.DoMouseDown(button, shift, X, Y);
    if (!beginPanePress(Tree, TreeHSB, button, shift, X, Y)) return;
    const int x = int(X), y = int(Y);

    TMOItemFromPointResult hit;
    if (button == mbRight) {
        if (!TreeItemFromPoint(x, y, hit, false)) return;
        treeDragging_ = false;
        treePressPos_ = TPointF(X, Y);
        treePressHit_ = hit;
        treeMouseDown_ = true;
        Tree->Capture();
        // The fields above imitate a recorded press, because TreeMouseUp ignores a release without
        // one or with a different hit.
        TreeMouseUp(Tree, button, shift, X, Y);
        {
            // The section ends with this block, before the menu is shown.
            MoAvoidMenuFlickerSection section;
            if (MoPart* part = gController.getPart_()) FrameControlFucntionButtonShow(part);
        }
        if (gGxGuiShell) gGxGuiShell->ShowPopupMenu(u"FrameControlTreeContextMenu", nullptr, 0);
        return;
    }

    if (TreeItemFromPoint(x, y, hit, false)) {
        treeDragging_ = false;
        treePressPos_ = TPointF(X, Y);
        // The complete hit is kept, so the release can be compared with it down to the box or
        // attribute line.
        treePressHit_ = hit;
        treeMouseDown_ = true;
        Tree->Capture();
        // Marks the press as open, which lets TreeExit finish it if the focus goes away.
        gIsMouseDragging = true;
        return;
    }
    anchorRow_ = nullptr;
    if (rootRow_ && deselectAll(*rootRow_, nullptr)) {
        UpdateTreeBuffer(nullptr, false);
        UpdateChartBuffer(nullptr, false);
        Tree->Repaint();
        Chart->Repaint();
    }
    // The controller is told only if there was an active row, so repeated clicks on empty space
    // cause no further calls.
    if (activeRow_) {
        activeRow_ = nullptr;
        clearCurrentPart();
    }
}

void TFrameControlFloating::TreeMouseMove(TObject*, TShiftState shift, float X, float Y) {
    clickTimer_.DoMouseMove(shift, X, Y);
    FrameControlPointer& pointer = frameControlPointer();
    // TreeExit replays the release from these values, so they are recorded on every move, even
    // when no drag starts.
    pointer.lastShift = shift;
    pointer.lastPos = TPointF(X, Y);
    if (pointer.handScrolling) {
        const TPointF mouse = MoGetMousePos();
        Tree->SetCursor(crHandPoint);
        // The position is worked out from the values at the start of the scroll and not added up
        // move by move, so errors do not build up. From a start of 100, moving the mouse 30 to the
        // right gives 70.
        if (TreeHSB->Enabled()) TreeHSB->SetValue(pointer.handStartValues.X - (mouse.X - pointer.handStartMouse.X));
        if (TreeVSB->Enabled()) TreeVSB->SetValue(pointer.handStartValues.Y - (mouse.Y - pointer.handStartMouse.Y));
        Tree->Repaint();
        return;
    }
    // A press on a visible attribute line does not turn into a row drag.
    if (!treeMouseDown_ || (showAttributeLines_ && treePressHit_.kind != Kind::invalid)) return;
    // Small movements in both directions still count as a click. Going over the threshold on
    // either axis is enough to start a drag.
    if (std::abs(treePressPos_.X - X) <= DragThreshold && std::abs(treePressPos_.Y - Y) <= DragThreshold) return;

    if (!treePressHit_.row) return;
    // Dragging an unselected row first performs its click, because the drag carries the selected
    // rows and would otherwise take the old selection.
    if (!treePressHit_.row->m_bSelected) {
        // The click may rebuild the rows (a box's edit): the press then
        // names the pressed part's new row, or none.
        TreeMouseUp(Tree, mbLeft, {}, treePressPos_.X, treePressPos_.Y);
        // The release just played has cleared this flag, but the button is still down.
        gIsMouseDragging = true;
    }
    // Read again after the click and not kept from before, since the row may have been replaced.
    FrameControlRow* pressed = treePressHit_.row;
    if (!pressed) return;
    std::vector<FrameControlRow*> rows;
    GetSelectedRows(rows);
    // The root cannot be moved, so a selection that contains it starts no drag at all.
    if (rows.empty() || std::find(rows.begin(), rows.end(), rootRow_.get()) != rows.end()) return;
    RemoveDescendantRows(rows);
    if (!dragKindsAgree(rows)) return;
    startRowDrag(*pressed);
}

// Paints the pressed row into a picture, hands it to the shell and switches from press to drag.
// Only this row is pictured, even when several are selected.
void TFrameControlFloating::startRowDrag(FrameControlRow& pressed) {
    using R = FrameControlRow;
    const int width = std::max(1, int(Tree->Width()));
    TBitmap picture(width, R::ItemHeight);
    picture.Clear(TAlphaColors::Null);
    // Scaling is off only while the picture is painted, and the matching call below has to run
    // even if the scene could not begin.
    if (gGxGuiShell) gGxGuiShell->DisableScaling();
    TCanvas* pictureCanvas = MoBitmapCanvas(picture);
    if (pictureCanvas->BeginScene()) {
        const TRect area{0, 0, width, R::ItemHeight};
        const TRect extent = pressed.GetExtentRect(showAttributeLines_);
        pressed.PaintTree(pictureCanvas, area, {extent.Left - treeHScroll(), 0, width, R::ItemHeight},
                          {-treeHScroll(), 0, width, R::ItemHeight}, TRect(), TRect(), true, paintContext());
        pictureCanvas->EndScene();
    }
    if (gGxGuiShell) gGxGuiShell->EnableScaling();
    TBitmap faint(width, R::ItemHeight);
    TCanvas* faintCanvas = MoBitmapCanvas(faint);
    if (faintCanvas->BeginScene()) {
        faintCanvas->Clear(TAlphaColors::Null);
        // The second bitmap exists to hold the row at half opacity, so the tree stays readable
        // beneath the dragged picture.
        faintCanvas->DrawBitmap(&picture, picture.BoundsF(), faint.BoundsF(), 0.5f, true);
        faintCanvas->EndScene();
    }
    // The state is switched before BeginDrag. With treeDragging_ set and treeMouseDown_ cleared, a
    // release that still arrives is not taken for a click, and no old landing mark is left.
    treeDragging_ = true;
    dropTargetRow_ = nullptr;
    dropPosition_ = -1;
    treeMouseDown_ = false;
    Tree->ReleaseCapture();
    // The press point keeps its place inside the pictured row.
    const float rowTop = float(pressed.m_TreeRect.Top - treeVScroll());
    // The row top is converted to a visible height and subtracted. A press at 65 on a row at 240
    // with scroll 180 gives a row top of 60 and a grip point of 5 inside the picture.
    if (gGxGuiShell) gGxGuiShell->BeginDrag(Tree, &faint, TPointF(treePressPos_.X, treePressPos_.Y - rowTop));
}

// Closes the drag whether or not anything was dropped, so the next release is judged as a click
// again.
void TFrameControlFloating::TreeDragEnd(TObject*) {
    treeDragging_ = false;
    gIsMouseDragging = false;
    treeDragOver_ = false;
    Tree->Repaint();
}

void TFrameControlFloating::TreeMouseLeave(TObject*) { clickTimer_.DoMouseLeave(); }

// What a counted click of the tree changed, for its finish.
struct TFrameControlFloating::TreeClick {
    // finishTreeClick rebuilds the rows for this one, which already covers a selection change;
    // selectionChanged alone leads only to a redraw.
    bool layoutChanged = false;
    bool selectionChanged = false;
    // Set when finishTreeClick still has to tell the controller about the active row.
    bool activeChanged = false;
    // A children fold that collapsed the row, and the rows folded with it.
    bool collapsedNow = false;
    std::vector<FrameControlRow*> together;
};

// Ends a press, whether it comes from a real release, a right press, the start of a drag or
// TreeExit. It acts only if the release hits exactly what was pressed, lets one helper make the
// change, and leaves redrawing and reporting to finishTreeClick.
void TFrameControlFloating::TreeMouseUp(TObject*, TMouseButton button, TShiftState shift, float X, float Y) {
    // A press cut off is no slow click.
    if (!Tree->ReleaseCutOff()) clickTimer_.DoMouseUp(button, shift, X, Y);
    if ((button == mbLeft || button == mbRight) && FrameControlPlayingSequence()) return;
    FrameControlPointer& pointer = frameControlPointer();
    if (pointer.handScrolling) {
        Tree->SetCursor(crDefault);
        pointer.handScrolling = false;
    }
    gIsMouseDragging = false;
    MoAvoidMenuFlickerSection section;
    // Remembered before the flag is cleared, because the check below needs to know whether this
    // release belongs to a press in the tree.
    const bool wasDown = treeMouseDown_;
    treeMouseDown_ = false;
    Tree->ReleaseCapture();
    if (treeDragging_ || !wasDown) return;

    TMOItemFromPointResult hit;
    // Moving off the pressed box, fold button or line before releasing cancels the click.
    if (!TreeItemFromPoint(int(X), int(Y), hit, false) || !(hit == treePressHit_)) return;
    FrameControlRow& row = *hit.row;
    const bool command = MoContainsCtrl(shift, true);
    TreeClick click;
    // Boxes and fold buttons are tested before the line they lie on. They respond to the left
    // button only, so a right click on one falls through and selects the line, as does a click
    // where the lock button is not shown.
    if (button == mbLeft && hit.hitChildrenFold)
        toggleChildrenFold(row, click);
    else if (button == mbLeft && hit.hitAttrFold && showAttributeLines_)
        toggleAttributeLines(row, click);
    else if (button == mbLeft && ((hit.hitLock && showLockButtons_) || hit.hitShow))
        toggleRowBox(row, hit.hitLock, command, click);
    else if (hit.kind == Kind::invalid)
        clickPartLine(row, button, shift, command, click);
    else
        clickAttributeLine(row, hit.kind, shift, command, click);
    finishTreeClick(click);
    // Uses the row and the rows folded with it after finishTreeClick has rebuilt, so that rebuild
    // must keep the row objects alive.
    if (click.collapsedNow) reselectAfterCollapse(row, click.together);
}

// Folds or unfolds one row, and if it is selected, the whole selection with it.
void TFrameControlFloating::toggleChildrenFold(FrameControlRow& row, TreeClick& click) {
    row.m_bCollapsed = !row.m_bCollapsed;
    if (row.m_pPart) row.m_pPart->expandChildren = !row.m_bCollapsed;
    click.together.push_back(&row);
    if (row.m_bSelected) {
        GetSelectedRows(click.together);
        for (FrameControlRow* other : click.together) {
            // The clicked row's new state is assigned, not flipped. Rows that differed before end
            // up alike, and a row listed twice comes to no harm.
            other->m_bCollapsed = row.m_bCollapsed;
            if (other->m_pPart) other->m_pPart->expandChildren = !row.m_bCollapsed;
        }
    }
    click.collapsedNow = row.m_bCollapsed;
    click.layoutChanged = true;
}

// Opens or closes a row's attribute lines. Depending on the option, the change spreads to the
// selected rows, or the row becomes active and the others are folded.
void TFrameControlFloating::toggleAttributeLines(FrameControlRow& row, TreeClick& click) {
    row.m_bAttrFolded = !row.m_bAttrFolded;
    if (row.m_pPart) row.m_pPart->expandAttribute = !row.m_bAttrFolded;
    // The selected lines are about to disappear, so the selection falls back to the row's part
    // line.
    if (row.m_bAttrFolded && &row == activeRow_) {
        selectedAttrLines_.clear();
        SelectRow(true, &row, Kind::invalid);
    }
    const bool onlyActive = gOptions && gOptions->frameControlViewSettings.expandActiveAttributeLineOnly;
    if (!onlyActive) {
        if (row.m_bSelected) {
            std::vector<FrameControlRow*> selected;
            GetSelectedRows(selected);
            for (FrameControlRow* other : selected) {
                other->m_bAttrFolded = row.m_bAttrFolded;
                if (other->m_pPart) other->m_pPart->expandAttribute = !row.m_bAttrFolded;
            }
        }
    } else {
        // The row has to be active first, because TreeExpandActivePartAttributeLinesOnly opens the
        // lines of activeRow_ and folds the rest.
        if (&row != activeRow_) {
            SelectRow(true, &row, Kind::invalid);
            announceCurrentPart(row.m_pPart);
        }
        if (!row.m_bAttrFolded)
            TreeExpandActivePartAttributeLinesOnly();
        else
            TreeFoldAllAttributeLines();
    }
    // Comes after the branches above, since they may have made this row the active one.
    if (&row == activeRow_) activeRowExpanded_ = !row.m_bAttrFolded;
    click.layoutChanged = true;
}

void TFrameControlFloating::toggleRowBox(FrameControlRow& row, bool lock, bool command, TreeClick& click) {
    // The new state is taken from the clicked row alone and given to all affected rows. Clicking
    // the box of an unlocked row locks the whole selection, including rows that were locked
    // already.
    const bool newState = lock ? !row.m_bLocked : !row.m_bVisible;
    if (!command) {
        // A click on an unselected row's box selects that row first, so the change does not reach
        // the earlier selection.
        if (!row.m_bSelected) {
            SelectRow(true, &row, Kind::invalid);
            announceCurrentPart(row.m_pPart);
        }
        std::set<FrameControlRow*> rows;
        // Descendants are included, and the set keeps a row that is both selected and a descendant
        // from being changed twice.
        GetSelectedRowsWithDescendants(&rows);
        MoUndoGroupSection group;
        for (FrameControlRow* each : rows) {
            if (lock) {
                each->m_bLocked = newState;
                each->SetPartsLock(newState);
            } else {
                each->m_bVisible = newState;
                if (each->m_pPart && gEditOperations) gEditOperations->ChangePartShow(each->m_pPart, newState);
            }
        }
    } else if (row.m_pPart && gEditOperations) {
        // With Command held only this row changes, and the selection is left as it is.
        if (lock) {
            row.m_bLocked = newState;
            gEditOperations->ChangePartLock(row.m_pPart, newState);
        } else {
            row.m_bVisible = newState;
            gEditOperations->ChangePartShow(row.m_pPart, newState);
        }
    }
    if (lock)
        click.layoutChanged = true;
    else
        click.selectionChanged = true;
}

void TFrameControlFloating::clickPartLine(FrameControlRow& row, TMouseButton button, TShiftState shift, bool command,
                                          TreeClick& click) {
    // Done before the Shift branch, so when no anchor is stored, the fallback to activeRow_
    // already means the clicked row and only that row gets selected.
    if (&row != activeRow_) {
        activeRow_ = &row;
        click.activeChanged = click.selectionChanged = true;
    }
    // A click on a part line ends the attribute line selection, even on the same row.
    if (attrLineMode_) {
        attrLineMode_ = false;
        selectedAttrLines_.clear();
        attrLineRangeEnd_ = attrLineRangeAnchor_ = Kind::invalid;
        click.selectionChanged = true;
    }
    if (shift.Contains(ssShift)) {
        FrameControlRow* anchor = anchorRow_ ? anchorRow_ : activeRow_ ? activeRow_ : rootRow_.get();
        if (anchor == &row) {
            click.selectionChanged |= deselectAll(*rootRow_, &row);
            if (!row.m_bSelected) row.m_bSelected = click.selectionChanged = true;
        } else {
            // The stored anchor is not moved by a Shift click, so several in a row all measure
            // from the same place.
            click.selectionChanged |= selectRange(*rootRow_, &row, anchor);
        }
    } else if (command) {
        row.m_bSelected = !row.m_bSelected;
        click.selectionChanged = true;
        // Taking the active row out of the selection passes the role to the first row still
        // selected.
        if (!row.m_bSelected && &row == activeRow_) {
            std::vector<FrameControlRow*> selected;
            GetSelectedRows(selected);
            activeRow_ = selected.empty() ? nullptr : selected.front();
            click.activeChanged = activeRow_ != nullptr;
            // finishTreeClick reports only an existing active row, so the empty case has to be
            // reported here.
            if (!activeRow_) clearCurrentPart();
        }
        if (row.m_bSelected) anchorRow_ = &row;
    } else {
        // A right click on a row that is already selected keeps the whole selection, so the menu
        // can act on all of it.
        if (!(row.m_bSelected && button == mbRight)) click.selectionChanged |= deselectAll(*rootRow_, &row);
        if (!row.m_bSelected) {
            row.m_bSelected = click.selectionChanged = true;
        } else {
            // Only a left click on an already selected row can become a renaming click. The part
            // is handed to the timer, and ClickTimerOnClick decides later; a right click withdraws
            // the target.
            clickTimer_.SetTarget(button == mbLeft ? row.m_pPart : nullptr);
        }
        anchorRow_ = &row;
    }
}

void TFrameControlFloating::clickAttributeLine(FrameControlRow& row, Kind kind, TShiftState shift, bool command,
                                               TreeClick& click) {
    // Attribute lines can be selected in one row at a time, so every other row loses its mark.
    click.selectionChanged |= deselectAll(*rootRow_, &row);
    bool partChanged = false;
    if (&row != activeRow_) {
        // The set stores kinds without their row, so kinds chosen in the previous row would
        // otherwise show up as selected here.
        selectedAttrLines_.clear();
        activeRow_ = &row;
        partChanged = true;
    }
    row.m_bSelected = true;
    attrLineMode_ = true;
    if (shift.Contains(ssShift)) {
        if (attrLineRangeEnd_ == Kind::invalid) {
            if (!selectedAttrLines_.count(kind)) selectedAttrLines_ = {kind};
            attrLineRangeEnd_ = attrLineRangeAnchor_ = kind;
        } else {
            auto between = [](Kind a, Kind b, Kind k) { return std::min(a, b) <= k && k <= std::max(a, b); };
            // The old range is removed before the new one is added, with the anchor fixed. If the
            // range covers the second to fifth kinds and the third is clicked, two to five are
            // erased and two to three come back. Lines outside the old range keep their state.
            for (const auto& entry : row.m_AttrLines)
                if (between(attrLineRangeEnd_, attrLineRangeAnchor_, entry.first)) selectedAttrLines_.erase(entry.first);
            for (const auto& entry : row.m_AttrLines)
                if (between(kind, attrLineRangeAnchor_, entry.first)) selectedAttrLines_.insert(entry.first);
            attrLineRangeEnd_ = kind;
        }
    } else if (command) {
        // erase reports how many entries it removed, so 0 means the line was not selected and has
        // to be added.
        if (!selectedAttrLines_.erase(kind)) selectedAttrLines_.insert(kind);
        attrLineRangeEnd_ = attrLineRangeAnchor_ = kind;
    } else {
        selectedAttrLines_ = {kind};
        attrLineRangeEnd_ = attrLineRangeAnchor_ = kind;
    }
    click.selectionChanged = true;
    // The part is announced first because that call passes no attribute; the clicked kind follows.
    // activeChanged stays false, as finishTreeClick would otherwise reset the attribute again.
    if (partChanged) announceCurrentPart(row.m_pPart);
    suppressControllerEcho_ = true;
    gController.SetCurrentAttribute(attrLineRangeEnd_, false, true);
    suppressControllerEcho_ = false;
}

// Does the common ending of each counted click: layout or redraw first, then the chart selection,
// and last the report to the controller, by which time the tree already shows the new state.
void TFrameControlFloating::finishTreeClick(const TreeClick& click) {
    if (click.layoutChanged) {
        RebuildRows(false, false, false);
    } else if (click.selectionChanged) {
        UpdateTreeBuffer(nullptr, false);
        UpdateChartBuffer(nullptr, false);
        Tree->Repaint();
        Chart->Repaint();
    }
    ClearChartSelection();
    Chart->Repaint();
    Tree->Repaint();
    updateSelectionInfo();
    notifyChartSelection();
    if (click.activeChanged && activeRow_) {
        announceCurrentPart(activeRow_->m_pPart);
        // announceCurrentPart has switched the flag off, so it is set again for this call.
        suppressControllerEcho_ = true;
        gController.SetCurrentAttribute(Kind::invalid, false, false);
        suppressControllerEcho_ = false;
    }
}

void TFrameControlFloating::reselectAfterCollapse(FrameControlRow& row,
                                                       const std::vector<FrameControlRow*>& together) {
    // Marks the rows of the fold again, except those whose own parent is collapsed and which are
    // therefore out of sight.
    for (FrameControlRow* each : together)
        if (!each->m_pParent || !each->m_pParent->m_bCollapsed) each->m_bSelected = true;
    // An active row inside a collapsed branch cannot be seen, so the role moves up to a visible
    // row. From B in root > A > B, with A collapsed, the climb ends at A.
    if (!activeRow_ || (activeRow_->m_pParent && hiddenBelowCollapse(*activeRow_))) {
        FrameControlRow* visible = &row;
        while (visible->m_pParent && hiddenBelowCollapse(*visible)) visible = visible->m_pParent;
        // With no active row none is made here, though the controller still gets the visible part.
        if (activeRow_) activeRow_ = visible;
        suppressControllerEcho_ = true;
        gController.SetCurrentPart(visible->m_pPart, Kind::invalid, false);
        suppressControllerEcho_ = false;
    }
    MoViewUpdater::UpdateLayuotSelection();
}

// Only ancestors count: a collapsed row hides its children but remains visible itself.
bool TFrameControlFloating::hiddenBelowCollapse(const FrameControlRow& row) {
    for (const FrameControlRow* up = row.m_pParent; up; up = up->m_pParent)
        if (up->m_bCollapsed) return true;
    return false;
}

void TFrameControlFloating::ClickTimerOnClick(MoClickTimer* timer) {
    // The target was set by clickPartLine some time ago. It is only compared with the current part
    // and not dereferenced, so renaming goes ahead only if that part is still the current one.
    MoPart* part = static_cast<MoPart*>(timer->GetTarget());
    // Cleared before anything else happens, so one slow click leads to at most one rename.
    timer->SetTarget(nullptr);
    if (part && gController.getProject() && part == gController.getPart_())
        if (MoShellHost* shell = MoGetShellHost()) shell->ExecuteCommand(u"RenamePart@1");
}

void TFrameControlFloating::TreeFoldAllAttributeLines() {
    activeRowExpanded_ = false;
    WalkRows([](FrameControlRow& row) {
        row.m_bAttrFolded = true;
        // Written to the part as well, so that the model and the rows hold the same fold state.
        if (row.m_pPart) row.m_pPart->expandAttribute = false;
        return true;
    });
    RebuildRows(false, false, true);
    reselectActiveRow();
}

void TFrameControlFloating::TreeExpandActivePartAttributeLinesOnly() {
    // Without internal_ the expansion is allowed; with it, its switch decides, and when that is
    // off the folds stay as they are.
    if (!rootRow_ || (internal_ && !internal_->autoExpandActiveLines_)) return;
    if (activeRow_) activeRowExpanded_ = true;
    WalkRows([this](FrameControlRow& row) {
        // Opens the active row and folds every other one. Without an active row all of them are
        // folded.
        row.m_bAttrFolded = &row != activeRow_;
        if (row.m_pPart) row.m_pPart->expandAttribute = !row.m_bAttrFolded;
        return true;
    });
    RebuildRows(false, false, true);
}
