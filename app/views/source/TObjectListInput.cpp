// The cell list's current row and selection, mouse and keys, the context
// menu, dragging rows out and reordering cells, and rename by slow click.

#include "app/views/source/TObjectListFloating.h"

#include "app/dialogs/TCellPivotEditor.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

namespace {

// Folds ASCII letters only, so the key jump ignores case for A to Z and compares other characters
// exactly.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// ASCII digits and letters only. A key that carries no character has keyChar 0, fails this test
// and passes through ListBoxKeyDown without a name search.
bool isJumpCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool controlHeld(TShiftState shift) { return MoContainsCtrl(shift, true); }

} // namespace

// ---- Current row and selection ----

void TObjectListFloating::SetCurrentItem(ObjectListItem* item, bool exclusive) {
    // Only a real change of row repaints and updates the commands. The controller call further
    // down also runs for the row that is already current, so a plain click on it can still reduce
    // a multiple selection to that row.
    if (item != currentItem) {
        if (mode_ == 1 && currentItem) currentItem->selected = false;
        currentItem = item;
        if (item) item->selected = true;
        redrawList();
        if (mode_ == 0) {
            setCommandEnabled(u"DeleteCell", item != nullptr);
            setCommandEnabled(u"RenameCell", item != nullptr);
        }
        currentCell = item ? item->getCell() : nullptr;
    }
    // A null item ends here: the panel has no current row, but the controller is not told and
    // keeps its own current cell.
    if (!item) return;
    if (mode_ == 0) {
        gController.SetCurrentCell(item->getCell(), exclusive);
    } else {
        // The call-back arrives in SetCurrentCell, whose null branch drops currentItem. Without
        // the restore below, the next arrow key would start again at the first row.
        gController.SetCurrentCell(item->getCell(), true);
        // The controller's call-back cleared it.
        currentItem = item;
    }
}

// The controller's way in. It never calls the controller itself, so the round trip from
// SetCurrentItem ends here. For a cell that has no row, currentItem and currentCell stay as they
// were, though an exclusive call has already cleared the selected flags.
void TObjectListFloating::SetCurrentCell(MoCell* cell, bool exclusive) {
    // Null drops the current row and turns the pivot editor off, but leaves the rows' selected
    // flags alone and paints nothing.
    if (!cell) {
        TCellPivotEditor::SetEnable(false);
        currentItem = nullptr;
        currentCell = nullptr;
        return;
    }
    if (exclusive) clearSelection();
    for (ObjectListItem& item : items)
        if (item.getCell() == cell) {
            currentItem = &item;
            currentCell = cell;
            item.selected = true;
            redrawList();
            scrollToItemPos(&item);
            if (mode_ == 0) {
                setCommandEnabled(u"DeleteCell", true);
                setCommandEnabled(u"RenameCell", true);
            }
            // The open editor follows the current cell.
            if (CellPivotEditor && CellPivotEditor->Visible()) EditCell();
            return;
        }
}

// Changes the flags only. currentItem stays, and repainting is left to the caller.
void TObjectListFloating::clearSelection() {
    for (ObjectListItem& item : items) item.selected = false;
}

// Cells come in row order. Entries are not tested for null here, so callers do that, as
// ListBoxMouseDown does.
std::vector<MoCell*> TObjectListFloating::selectedCells() const {
    std::vector<MoCell*> cells;
    for (const ObjectListItem& item : items)
        if (item.selected) cells.push_back(item.getCell());
    return cells;
}

// Makes the selection exactly the rows whose cell is in the list: an empty list deselects
// everything, duplicates do no harm, and rows without a cell end up deselected. The current row
// does not move.
void TObjectListFloating::setCellSelection(const std::vector<MoCell*>& cells) {
    bool changed = false;
    for (ObjectListItem& item : items) {
        const bool selected = item.getCell() && std::find(cells.begin(), cells.end(), item.getCell()) != cells.end();
        if (item.selected != selected) {
            item.selected = selected;
            item.cache.reset();
            changed = true;
        }
    }
    // One redraw for every changed row.
    if (changed) redrawList();
}

void TObjectListFloating::selectAllCells() {
    for (ObjectListItem& item : items)
        if (item.getCell()) item.selected = true;
    redrawList();
}

void TObjectListFloating::selectUnreferencedCells() {
    clearSelection();
    MoProject* project = gController.project;
    for (ObjectListItem& item : items) {
        MoCell* cell = item.getCell();
        if (!cell) continue;
        std::vector<MoPartAnime*> users;
        if (cell->getReferencingPartAnimes(&users) > 0) continue;
        // Effect files are searched only for cells that no part animation uses, and only when the
        // project has effects. A cell is selected when both searches find nothing.
        if (project && !project->effects_.empty()) {
            std::vector<MoEffectFile*> effects;
            MoEditOperations::EnumerateEffectFilesReferTo(effects, cell);
            if (!effects.empty()) continue;
        }
        item.selected = true;
    }
    redrawList();
}

// Scrolls by the smallest amount that shows the whole row. With rows of 96, an offset of 100 and a
// list height of 400, row 5 spans 380 to 476, so the offset grows by 77 and the row ends at 399.
// Row 0 starts at -100, so the offset returns to 0.
void TObjectListFloating::ScrollToItemIndex(int index) {
    if (!ListVSB->Enabled()) return;
    const int o = static_cast<int>(ListVSB->Value());
    const int t = index * itemHeight - o, b = t + itemHeight, h = static_cast<int>(ListBox->Height());
    if (t < 0)
        ListVSB->SetValue(ListVSB->Value() + static_cast<float>(t));
    else if (b >= h)
        ListVSB->SetValue(ListVSB->Value() + static_cast<float>(b - h + 1));
}

// Unlike ScrollToItemIndex, this jumps to the row's share of the scroll range, and only when the
// row is not fully visible. With a Max of 960 and 10 rows of 96, row 5 gives 480, its own top. The
// empty check also protects the division by the row count.
void TObjectListFloating::scrollToItemPos(const ObjectListItem* item) {
    if (!ListVSB->Enabled() || !item || items.empty()) return;
    const int s = static_cast<int>(ListVSB->Value());
    const int top = item->index * itemHeight;
    if (s > top || top > s + static_cast<int>(ListVSB->Height()) - itemHeight)
        ListVSB->SetValue(ListVSB->Max() * static_cast<float>(item->index) / static_cast<float>(items.size()));
}

void TObjectListFloating::EditCell() {
    MoProject* project = gController.project;
    // Without a project or a current cell the editor is left as it is, whereas the later exits
    // turn it off.
    if (!project || !project->currentCell_) return;
    MoCell* cell = currentItem ? currentItem->getCell() : nullptr;
    if (!cell) {
        TCellPivotEditor::SetEnable(false);
        return;
    }
    // The question appears only for a bound cell, and any answer other than Yes cancels the edit.
    if (project->isCellBinded(cell) &&
        MoShowMessageDirect_(u"Message_InfoCellEdit_BindBreakWarning", MoMsgDlgType::Confirmation,
                             MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::Yes, {}) != MoQueryResult::Yes) {
        TCellPivotEditor::SetEnable(false);
        return;
    }
    TCellPivotEditor::SetEnable(true);
    TCellPivotEditor::Execute(cell, cell->updateBitmap(), currentItem);
}

// ---- Mouse ----

ObjectListItem* TObjectListFloating::HitTestItem(float fx, float fy) {
    // Takes list-local coordinates and adds the scroll offset: y 50 at offset 100 with rows of 96
    // gives 150 / 96, row 1. Points outside the list or below the last row give null.
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (x < 0 || y < 0 || x >= listWidth() || y >= listHeight()) return nullptr;
    const int index = (y + scrollOffset()) / itemHeight;
    return index < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(index)] : nullptr;
}

void TObjectListFloating::FloatingFormControlEnter(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->setActiveTarget(TagString());
}

void TObjectListFloating::ListBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x,
                                           float y) {
    MoMainWindowHost* main = MoGetControllerHosts().mainWindow;
    // Must run before FloatingFormControlEnter makes this pane the active one. The timer hears of
    // the press only if the pane was active already, so a click that merely activates the pane
    // does not start a slow-click rename.
    if (main && main->activePaneName() == TagString()) clickTimer.DoMouseDown(button, shift, x, y);
    FloatingFormControlEnter(sender);
    ObjectListItem* hit = HitTestItem(x, y);
    MoProject* project = gController.project;
    if (button == mbRight) {
        // Right-clicking a selected row keeps the multiple selection for the menu; an unselected
        // row replaces it. A click on blank space leaves the current row, and the menu then acts
        // on that.
        if (hit && hit != currentItem) SetCurrentItem(hit, !hit->selected);
        if (mode_ == 1 || !currentItem || !project || !gGxGuiShell) return;
        MoCell* cell = currentItem->getCell();
        const bool mesh = project->supportsFeature(u"mesh");
        // Both mesh switches start disabled, then at most one is enabled: DisenabledMeshCell when
        // the current cell is a mesh, otherwise EnableMeshCell. Without the mesh feature both stay
        // off.
        setCommandEnabled(u"DisenabledMeshCell", false);
        setCommandEnabled(u"EnableMeshCell", false);
        setCommandEnabled(u"EditMeshCell", false);
        setCommandEnabled(u"EditCell", true);
        if (mesh) setCommandEnabled(cell && cell->ismesh ? u"DisenabledMeshCell" : u"EnableMeshCell", true);
        setCommandEnabled(u"EditMeshCell", mesh);
        bool anyPlain = false;
        for (MoCell* selected : selectedCells())
            if (selected && !selected->ismesh) anyPlain = true;
        MoPart* part = project->currentPart_;
        // The mask command needs the feature, a current part whose parent accepts mask parts, and
        // at least one selected cell that is not a mesh.
        setCommandEnabled(u"AddMaskPartsWithSelectedCells",
                          project->supportsFeature(u"mask") && part && anyPlain &&
                              isEnablePartDropFunction(part->parentPart(), MoPartType::mask));
        gGxGuiShell->ShowPopupMenu(u"ObjectListContextMenu", GxGuiShell::PreparePopupMenu(), 0);
        return;
    }
    if (button != mbLeft) return;
    if (shift.Contains(ssDouble)) {
        if (shift.Contains(ssShift) || controlHeld(shift)) return;
        if (MoPreviewPlayerHost* player = MoGetControllerHosts().player) player->stop();
        // The edit concerns one cell, so the selection shrinks to the current row before the
        // editor opens.
        clearSelection();
        if (currentItem) currentItem->selected = true;
        EditCell();
        return;
    }
    // A press only records the row and takes the capture. Whether it becomes a click or a drag is
    // decided in ListBoxMouseUp or ListBoxMouseMove, so pressing a row of a multiple selection
    // does not yet disturb it.
    if (hit) {
        dragging = false;
        pressPoint = TPointF(x, y);
        pressItem = hit;
        pressPending = true;
        ListBox->Capture();
        gIsMouseDragging = true;
        return;
    }
    // A press below the last row clears the selection and current row in the panel only; the
    // controller keeps its current cell.
    if (currentItem) {
        clearSelection();
        currentItem = nullptr;
        currentCell = nullptr;
        redrawList();
    }
}

void TObjectListFloating::ListBoxMouseUp(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    // A press whose pointer was taken ends with no click and no slow click.
    const bool cutOff = ListBox->ReleaseCutOff();
    if (!cutOff) clickTimer.DoMouseUp(button, shift, x, y);
    gIsMouseDragging = false;
    if (button != mbLeft) return;
    pressPending = false;
    ListBox->ReleaseCapture();
    // A drag is finished by ListBoxDragEnd, so its release must not also count as a click.
    if (dragging || cutOff) return;
    ObjectListItem* hit = HitTestItem(x, y);
    if (!hit || hit != pressItem) return;
    if (mode_ == 0 && shift.Contains(ssShift)) {
        // The range runs from the current row, or from row 0 if there is none, and adds to what is
        // selected. With row 2 current, a click on 5 selects 2 to 5 and makes 5 current, so the
        // next range starts at 5.
        const int from = currentItem ? currentItem->index : 0;
        const int low = std::min(from, hit->index), high = std::max(from, hit->index);
        for (int i = low; i <= high; ++i) items[static_cast<std::size_t>(i)].selected = true;
        SetCurrentItem(hit, false);
        redrawList();
        return;
    }
    if (mode_ == 0 && controlHeld(shift)) {
        // Read before SetCurrentItem, which sets the flag on a new current row. The row becomes
        // current even when the toggle deselects it, and the flag is written back afterwards,
        // hence the second redraw.
        const bool toggled = !hit->selected;
        SetCurrentItem(hit, false);
        hit->selected = toggled;
        redrawList();
        return;
    }
    // Must come before SetCurrentItem changes currentItem. Only a click on the row that was
    // already current arms the rename; the click that makes a row current passes null.
    clickTimer.SetTarget(hit == currentItem ? hit->object : nullptr);
    SetCurrentItem(hit, true);
}

void TObjectListFloating::ListBoxMouseMove(TObject*, TShiftState shift, float x, float y) {
    clickTimer.DoMouseMove(shift, x, y);
    if (!pressPending) return;
    // A move of up to 4 on both axes is still a click; more than 4 on either one starts the drag.
    if (std::fabs(x - pressPoint.X) <= KeyDragThreshold && std::fabs(y - pressPoint.Y) <= KeyDragThreshold) return;
    if (pressItem != currentItem) {
        // Dragging a row that is not current first plays a plain release at the press point, so
        // the row becomes current by the usual click path. That release also clears
        // gIsMouseDragging, which is why it is set again.
        ListBoxMouseUp(ListBox, mbLeft, {}, pressPoint.X, pressPoint.Y);
        gIsMouseDragging = true;
    }
    // Cleared before the checks below, so a row without a picture is not tried again on each
    // further move.
    pressPending = false;
    if (!currentItem || !currentItem->image || !gGxGuiShell) return;
    TBitmap* image = currentItem->image;
    TBitmap dragImage(image->Width(), image->Height());
    dragImage.Clear(0);
    TCanvas* canvas = MoBitmapCanvas(dragImage);
    if (canvas->BeginScene()) {
        canvas->DrawBitmap(image, image->BoundsF(), dragImage.BoundsF(), 0.7f, false);
        canvas->EndScene();
    }
    float px = 0, py = 0;
    if (MoCell* cell = currentItem->getCell()) {
        px = cell->pivot.x;
        py = cell->pivot.y;
    }
    // The pivot is a fraction of the picture size measured from its centre. A 200 by 100 picture
    // with pivot (0.25, -0.5) gives the hot spot (150, 0); a row without a cell uses the centre.
    const TPointF hotSpot(std::round(static_cast<float>(image->Width()) * (0.5f + px)),
                          std::round(static_cast<float>(image->Height()) * (0.5f + py)));
    // Drag state is set before BeginDrag because dragItemObject answers only while dragging is
    // true, and a drop point left from an earlier drag would otherwise cause a move.
    dragging = true;
    dropPoint.reset();
    ListBox->SetFocus();
    ListBox->ReleaseCapture();
    gGxGuiShell->BeginDrag(ListBox, &dragImage, hotSpot);
}

void TObjectListFloating::ListBoxDragEnd(TObject*) {
    // The drag has ended: a drop on the list reorders the dragged cell.
    const std::optional<TPointF> point = dropPoint;
    dragging = false;
    dropPoint.reset();
    gIsMouseDragging = false;
    // The move waits until the drag flags are reset, working from the copied point. Animation rows
    // are never reordered.
    if (point && mode_ == 0) reorderTo(*point);
}

// What the panels a row is dragged onto read of it.
bool TObjectListFloating::pressedItem(const TObject* dragSource, MoCell** cell, MoAnime** anime) const {
    // Answers only for drags that started on this list. Either output pointer may be null when the
    // caller does not need it.
    if (!dragSource || dragSource != ListBox || !pressItem) return false;
    if (cell) *cell = pressItem->getCell();
    if (anime) *anime = pressItem->getAnime();
    return true;
}

MoProjectItem* TObjectListFloating::dragItemObject() const {
    return dragging && currentItem ? currentItem->object : nullptr;
}

// Puts the dragged cell before the one it was dropped on, with two exceptions below. In A B C D,
// dropping A on C gives B A C D.
void TObjectListFloating::reorderTo(TPointF point) {
    ObjectListItem* target = HitTestItem(point.X, point.Y);
    if (!target || target == currentItem || !currentItem || !cellMap || !gEditOperations) return;
    MoCell* dragged = currentItem->getCell();
    MoCell* cell = target->getCell();
    if (!dragged || !cell) return;
    MoCell* before = cell;
    // Asked of the cell map, not of the rows. On the last cell, the lower nine tenths of the row
    // mean the end of the list, the upper tenth means before it. With 10 rows of 96 and no
    // scrolling, the end begins at y 873.6. The test against the list height covers a scrolled
    // list.
    const bool last = !cellMap->nextCell(cell);
    const float h = ListBox->Height();
    if (last && (point.Y >= h - 0.9f * static_cast<float>(itemHeight) ||
                 (!ListVSB->Enabled() &&
                  point.Y >= (static_cast<float>(items.size()) - 0.9f) * static_cast<float>(itemHeight)))) {
        before = nullptr;
    } else if (cellMap->nextCell(dragged) == cell) {
        // Dropping on the direct successor would otherwise change nothing, since the cell already
        // stands before it. In A B C, A dropped on B goes before C, giving B A C.
        before = cellMap->nextCell(cell);
    }
    gEditOperations->MoveCellIndex(dragged, before, nullptr);
}

void TObjectListFloating::ListBoxMouseLeave(TObject*) { clickTimer.DoMouseLeave(); }

void TObjectListFloating::ListBoxMouseWheel(TObject*, TShiftState, int wheelDelta, bool& handled) {
    // Each wheel event moves one row whatever the size of its delta. It is marked handled even
    // when the list cannot scroll.
    if (ListVSB->Enabled())
        ListVSB->SetValue(ListVSB->Value() + static_cast<float>(wheelDelta > 0 ? -itemHeight : itemHeight));
    handled = true;
}

void TObjectListFloating::ListBoxDragOver(TObject*, const TDragObject&, const TPointF& point,
                                          TDragOperation& operation) {
    // In the animation list the operation is left as the caller set it, and there is no automatic
    // scrolling.
    if (mode_ == 1) return;
    operation = TDragOperation::Copy;
    if (gGxGuiShell && dragCursor) gGxGuiShell->SetCursor(dragCursor);
    if (!ListVSB->Enabled()) return;
    // An eighth of a row for each drag-over event, but at least 4: rows of 96 scroll by 12, rows
    // of 16 by 4 instead of 2.
    const float step = static_cast<float>(std::max(itemHeight / 8, 4));
    if (point.Y <= AutoScrollMargin && ListVSB->Value() > 0)
        ListVSB->SetValue(ListVSB->Value() - step);
    else if (ListBox->Height() - point.Y <= AutoScrollMargin && ListVSB->Value() < ListVSB->Max())
        ListVSB->SetValue(ListVSB->Value() + step);
}

void TObjectListFloating::ListBoxDragDrop(TObject*, const TDragObject& data, const TPointF& point) {
    if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
    // Only the point is kept; ListBoxDragEnd does the move. Drops from other sources leave no
    // point and so reorder nothing.
    if (data.Source == ListBox) dropPoint = point;
}

void TObjectListFloating::ListBoxDragLeave(TObject*) {
    if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
}

// ---- Keys ----

void TObjectListFloating::makeCurrentByKey(ObjectListItem* item, TShiftState shift) {
    // Shift in the cell list keeps the rows already selected, so the selection grows row by row
    // and moving back does not deselect.
    ScrollToItemIndex(item->index);
    SetCurrentItem(item, !(mode_ == 0 && shift.Contains(ssShift)));
}

void TObjectListFloating::ListBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    clickTimer.DoKeyDown(key, keyChar, shift);
    FloatingFormControlEnter(sender);
    const int count = static_cast<int>(items.size());
    if (key == vkLeft || key == vkUp || key == vkRight || key == vkDown) {
        if (count == 0) return;
        const bool back = key == vkLeft || key == vkUp;
        // With no current row, any arrow key picks the first row.
        if (!currentItem) {
            makeCurrentByKey(&items.front(), shift);
            key = 0;
            return;
        }
        const int next = currentItem->index + (back ? -1 : 1);
        // At either end the key is not set to 0, so it stays unhandled.
        if (next < 0 || next >= count) return;
        makeCurrentByKey(&items[static_cast<std::size_t>(next)], shift);
        key = 0;
        return;
    }
    if (key == vkReturn) {
        if (count > 0 && currentItem && gGxGuiShell) {
            gGxGuiShell->ExecuteCommand(u"RenameCell");
            key = 0;
        }
        return;
    }
    if (!isJumpCharacter(keyChar) || count == 0) return;
    // Without an options object the jump is enabled.
    if (gOptions && !gOptions->boolValue(u"cellList.enableJumpToCellNamedInputKeyChar")) return;
    // The search starts after the current row and wraps, so repeating a key steps through the
    // matches. With 5 rows and row 3 current the order is 4, 0, 1, 2, 3.
    const int start = currentItem ? currentItem->index + 1 : 0;
    for (int n = 0; n < count; ++n) {
        ObjectListItem& item = items[static_cast<std::size_t>((start + n) % count)];
        const UnicodeString name = item.getName();
        if (name.IsEmpty() || lower(name.c_str()[0]) != lower(keyChar)) continue;
        if (mode_ == 1) {
            SetCurrentItem(&item, true);
            scrollToItemPos(&item);
        } else {
            // The cell list goes through the controller, whose call-back to SetCurrentCell selects
            // the row and scrolls to it; the animation branch has to scroll for itself.
            gController.SetCurrentCell(item.getCell(), true);
        }
        return;
    }
}

void TObjectListFloating::ClickTimerOnClick(MoClickTimer* timer) {
    void* target = timer->GetTarget();
    // Cleared at once so that one armed click can rename only once.
    timer->SetTarget(nullptr);
    MoProject* project = gController.project;
    // The target is compared as an address and not dereferenced. If another cell has become
    // current since the click, nothing happens.
    if (project && target && target == project->currentCell_ && gGxGuiShell)
        gGxGuiShell->ExecuteCommand(u"RenameCell@1");
}
