// The key chart's mouse, keys and drops: the press (current frame, part
// and key selection, double-click keys, hand scroll, context menu), the
// rubber band and Shift ranges, the key drag and the selection imposed by
// the controller.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/timeline/FrameControlPointer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace FrameControlGeometry;

// The record is a function-local static, built on the first call and shared by its callers.
// beginPanePress and ChartMouseMove store the last button, shift state and position in it, and
// ChartExit reads them back to replay a release.
FrameControlPointer& frameControlPointer() {
    static FrameControlPointer pointer;
    return pointer;
}

// Halves go away from zero on both sides: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
// A bare int() cast would cut -0.6 to 0, while this gives ceil(-1.1) = -1, so a point just outside
// the pane is not pulled onto its first pixel.
int FrameControlRoundAway(float v) { return int(v < 0 ? std::ceil(v - 0.5f) : std::floor(v + 0.5f)); }

namespace {

using Kind = MoAttributeKind;

void stopPlayer() {
    if (MoPreviewPlayerHost* player = MoGetControllerHosts().player) player->stop();
}

// Whether the track of the kind (any kind for -1) has a key at the frame.
bool hasKeyAt(const FrameControlRow::Tracks* tracks, Kind kind, int frame) {
    if (!tracks) return false;
    // Missing tracks and null entries count as having no key, and count() looks the frame up
    // without creating an entry in the dictionary.
    for (const auto& [trackKind, track] : *tracks)
        if ((kind == Kind::invalid || kind == trackKind) && track && track->keyframeDic_.count(frame)) return true;
    return false;
}

template <typename Set, typename Key>
void toggle(Set& set, const Key& key) {
    // erase reports how many elements it removed, so 0 means the key was absent and has to be
    // inserted. One lookup settles both cases, and toggling twice restores the set.
    if (!set.erase(key)) set.insert(key);
}

}  // namespace

// The result is in unscrolled content coordinates, like the press origin it feeds. A kind without
// a line of its own falls back to the top of the row. Lines are counted in the order of
// m_AttrLines, so the third entry (distance 2) starts at top + ItemHeight + 2 * AttrItemHeight.
int TFrameControlFloating::lineTop(const FrameControlRow& row, MoAttributeKind kind) {
    int top = row.m_TreeRect.Top;
    if (kind == MoAttributeKind::invalid) return top;
    const auto it = row.m_AttrLines.find(kind);
    if (it == row.m_AttrLines.end()) return top;
    return top + FrameControlRow::ItemHeight +
           int(std::distance(row.m_AttrLines.begin(), it)) * FrameControlRow::AttrItemHeight;
}

// Returns true when the pane should handle the press itself. False means that a left or right
// press came during playback, before anything was recorded, or that the press has become a hand
// scroll.
bool TFrameControlFloating::beginPanePress(TPanel* pane, TScrollBar* horizontal, TMouseButton button,
                                           TShiftState shift, float X, float Y) {
    if ((button == mbLeft || button == mbRight) && FrameControlPlayingSequence()) return false;
    makeActivePane();
    FrameControlPointer& pointer = frameControlPointer();
    pointer.lastButton = button;
    pointer.lastShift = shift;
    pointer.lastPos = TPointF(X, Y);
    if (button == mbMiddle || (button == mbLeft && MoIsKeyPressing(MoVirtualKey::Space))) {
        // The mouse position and both scroll values are kept as they were at the press. Moves are
        // measured from these fixed starts, so rounding or clamping in one step does not add up
        // over the gesture.
        pointer.handStartMouse = MoGetMousePos();
        pointer.handStartValues = TPointF(horizontal->Value(), TreeVSB->Value());
        pointer.handScrolling = true;
        pane->Capture();
        gIsMouseDragging = true;
        pane->SetCursor(crHandPoint);
        return false;
    }
    return true;
}

void TFrameControlFloating::ChartMouseDown(TObject*, TMouseButton button, TShiftState shift, float X, float Y) {
    using R = FrameControlRow;
    if (!beginPanePress(Chart, ChartHSB, button, shift, X, Y)) return;
    const int x = int(X), y = int(Y);

    // Both flags are cleared before the hit test, so a press that returns early cannot leave the
    // previous press's answers behind for the move handler.
    chartClickedKeyExists_ = false;
    chartShiftAtPress_ = false;
    TMOItemFromPointResult hit;
    const bool hitCell = ChartItemFromPoint(x, y, hit, false);
    // Kept beyond the press because ChartDragDrop may need the pressed row or attribute line
    // again, when the selection is empty at the drop.
    if (hitCell && internal_) internal_->chartPressHit_ = hit;
    if (hitCell && hit.row->m_pAnimeTracks)
        chartClickedKeyExists_ = hasKeyAt(hit.row->m_pAnimeTracks, hit.kind, hit.frame);

    // A double click ends the gesture instead of starting one. An empty cell gets a key; an
    // existing key is toggled on the part's own line or the HIDE line. A key on another attribute
    // line is left as it is, and just the matching row of the attribute panel gets the focus.
    if (shift.Contains(ssDouble)) {
        chartMouseDown_ = false;
        Chart->ReleaseCapture();
        if (!hitCell || hit.row->m_bLocked || MoContainsCtrl(shift, true) || !gEditOperations) return;
        {
            // The undo group closes with this scope, before the focus moves to the attribute
            // panel.
            MoUndoGroupSection group;
            if (!chartClickedKeyExists_)
                gEditOperations->addKeyframe(hit.frame, hit.kind, gController.getPart_(), nullptr,
                                             gController.getAnimation_());
            else if (hit.kind == Kind::invalid || hit.kind == Kind::HIDE)
                gEditOperations->ToggleHideKey(hit.row->m_pPart, hit.frame);
        }
        if (hit.kind != Kind::invalid)
            if (MoAttributePanelHost* attributes = MoGetControllerHosts().attributePanel)
                attributes->focusAttributeRow(hit.kind);
        return;
    }

    chartPressedFrame_ = -1;
    if (!hitCell) {
        // A press outside the cells still seeks by its column and leaves the key selection alone.
        // With a FrameWidth of 20 and a scroll of 100, x = 50 gives 150 / 20 = frame 7. Columns
        // past the last frame are ignored.
        const int frame = (x + chartHScroll()) / R::FrameWidth;
        if (frame < frameCount_) {
            stopPlayer();
            gController.SetCurrentTime(frame);
        }
        chartMouseDown_ = false;
        Chart->ReleaseCapture();
    } else {
        // A locked row ends the press here, so it neither seeks nor changes the selection, and a
        // right press on it opens no menu.
        if (hit.row->m_bLocked) return;
        gIsMouseDragging = true;
        stopPlayer();
        gController.SetCurrentTime(hit.frame);
        chartMouseDown_ = true;
        chartPendingKeys_.clear();
        chartPendingAttrKeys_.clear();
        chartPressedFrame_ = hit.frame;
        // The old origin must be saved before the new one overwrites it: ChartMouseUp uses it as
        // the fixed end of a Shift range.
        chartPrevOrigin_ = chartPressOrigin_;
        chartPressPos_ = TPointF(X, Y);
        chartPressOrigin_.X = float(hit.frame * R::FrameWidth);
        const bool command = MoContainsCtrl(shift, true);
        // Part keys and attribute keys are never selected together, so each branch empties the
        // other branch's set. A row without attribute lines is handled as a part line whatever
        // kind was hit.
        if (hit.kind == Kind::invalid || hit.row->m_AttrLines.empty()) {
            m_pChartAttrSelectingItem = nullptr;
            chartAttrKeySelection_.clear();
            chartAttrMode_ = false;
            chartPressOrigin_.Y = float(hit.row->m_TreeRect.Top);
            const RowKey key{hit.row, hit.frame};
            // A command press toggles the cell whether or not it holds a key. A plain press on a
            // cell that is already selected matches neither branch, which keeps a multiple
            // selection intact for the drag that may follow.
            if (command) {
                toggle(chartKeySelection_, key);
            } else if (!chartKeySelection_.count(key)) {
                // A plain press on an unselected key leaves it selected alone.
                chartKeySelection_.clear();
                if (chartClickedKeyExists_) chartKeySelection_.insert(key);
            }
        } else {
            // An attribute key stores its kind and frame but no row. Keys left from another row
            // would silently apply to the new one, so they are dropped when the row changes.
            if (chartAttrMode_ && m_pChartAttrSelectingItem != hit.row) chartAttrKeySelection_.clear();
            chartKeySelection_.clear();
            chartAttrMode_ = true;
            chartPressOrigin_.Y = float(lineTop(*hit.row, hit.kind));
            m_pChartAttrSelectingItem = hit.row;
            const AttrKey key{hit.kind, hit.frame};
            if (command) {
                toggle(chartAttrKeySelection_, key);
            } else if (!chartAttrKeySelection_.count(key)) {
                chartAttrKeySelection_.clear();
                if (chartClickedKeyExists_) chartAttrKeySelection_.insert(key);
            }
        }

        SelectRow(true, hit.row, hit.kind);
        Chart->Repaint();
        {
            // The controller is told about a selection the panel has already made, so the echo
            // flag is up during the three calls. Automatic expansion is off for the same span,
            // which keeps the rows from shifting under the pressed mouse, and then gets its saved
            // value back.
            suppressControllerEcho_ = true;
            const bool autoExpand = internal_ ? internal_->autoExpandActiveLines_ : true;
            if (internal_) internal_->autoExpandActiveLines_ = false;
            gController.SetCurrentPart(hit.row->m_pPart, Kind::invalid, false);
            gController.ChangeCurrentCellReferencedFromPart(hit.row->m_pPart);
            gController.SetCurrentAttribute(hit.kind, false, chartAttrMode_);
            if (internal_) internal_->autoExpandActiveLines_ = autoExpand;
            suppressControllerEcho_ = false;
        }
        Chart->Capture();
        // Runs one move at the press point itself. The distance is zero, so no key drag starts,
        // and chartShiftAtPress_ is still false, so no band is collected.
        ChartMouseMove(Chart, shift, X, Y);
        updateSelectionInfo();
        notifyChartSelection();
    }

    if (button == mbRight) {
        {
            MoAvoidMenuFlickerSection section;
            if (MoShellHost* shell = MoGetShellHost()) {
                shell->SetCommandEnabled(u"JumpToSourceAnime", false, false);
                shell->SetCommandEnabled(u"ReturnTopParentAnime", false, false);
                MoProject* project = gController.getProject();
                shell->SetCommandEnabled(u"AddEmitterPart", project && project->supportsFeature(u"effect"), false);
            }
        }
        const MoProject* project = gController.getProject();
        // The menu takes the release: the press is no gesture to end then.
        Chart->ReleaseCapture();
        if (gGxGuiShell)
            gGxGuiShell->ShowPopupMenu(project && project->settings_.strictVer4 ? u"FrameControlChartContextMenuV4"
                                                                                 : u"FrameControlChartContextMenu",
                                       nullptr, 0);
        // With both flags down, a late ChartMouseUp or ChartExit finds no gesture to finish.
        chartMouseDown_ = false;
        gIsMouseDragging = false;
    } else {
        chartShiftAtPress_ = shift.Contains(ssShift);
    }
}

// Collects the cells between two content points by probing one point per column and line, starting
// at the smaller coordinates. The pitch is that of attribute lines or of whole rows, depending on
// the mode.
void TFrameControlFloating::collectBand(int px, int py, int ax, int ay, bool attrMode, RowKeySet* rows,
                                        AttrKeySet* attrs) {
    using R = FrameControlRow;
    const int W = R::FrameWidth;
    const int pitch = attrMode ? R::AttrItemHeight : R::ItemHeight;
    int columns = std::abs(px - ax) / W + 1;
    int lines = std::abs(py - ay) / pitch + 1;
    // Going left or up, the probes start at the mouse and not at a cell edge, so one more may be
    // needed to reach the anchor. With W = 20, an anchor at 140 and the mouse at 105, 35 / 20 + 1
    // gives 2 columns, probing 105 and 125. The third probe, at 145, brings in the anchor's frame
    // 7.
    if (px < ax && (px - ax) % W != 0) ++columns;
    if (py < ay && (py - ay) % pitch != 0) ++lines;
    const int startX = std::min(px, ax), startY = std::min(py, ay);
    for (int i = 0; i < lines; ++i)
        for (int j = 0; j < columns; ++j) {
            TMOItemFromPointResult hit;
            // These points already include the scroll offset, unlike the pane points that the
            // mouse handlers pass with false. Probes that hit no cell are skipped.
            if (!ChartItemFromPoint(startX + j * W, startY + i * pitch, hit, true)) continue;
            // Cells go in without a test for a key. In attribute mode the band stays within the
            // row being selected, because the stored keys could not tell two rows apart, and the
            // part's own line is left out.
            if (!attrMode)
                rows->insert({hit.row, hit.frame});
            else if (hit.row == m_pChartAttrSelectingItem && hit.kind != MoAttributeKind::invalid)
                attrs->insert({hit.kind, hit.frame});
        }
}

void TFrameControlFloating::ChartMouseMove(TObject*, TShiftState shift, float X, float Y) {
    using R = FrameControlRow;
    FrameControlPointer& pointer = frameControlPointer();
    pointer.lastShift = shift;
    pointer.lastPos = TPointF(X, Y);

    if (pointer.handScrolling) {
        const TPointF mouse = MoGetMousePos();
        // The content follows the hand, so the scroll value runs against the mouse: 30 pixels to
        // the right lower it by 30.
        if (ChartHSB->Enabled()) ChartHSB->SetValue(pointer.handStartValues.X - (mouse.X - pointer.handStartMouse.X));
        if (TreeVSB->Enabled()) TreeVSB->SetValue(pointer.handStartValues.Y - (mouse.Y - pointer.handStartMouse.Y));
        Chart->SetCursor(crHandPoint);
        Chart->Repaint();
        return;
    }
    if (sliderScrubbing_ || labelDragging_) return;
    if (!chartMouseDown_) return;

    const int half = R::FrameWidth / 2, halfRow = R::ItemHeight / 2;
    // Each move outside the pane scrolls by half a frame, 10 pixels at a width of 20. This comes
    // before the band is computed, so the band below already uses the new scroll value.
    if (ChartHSB->Enabled()) {
        if (X < 0) ChartHSB->SetValue(ChartHSB->Value() - float(half));
        if (X > Chart->Width()) ChartHSB->SetValue(ChartHSB->Value() + float(half));
    }
    if (TreeVSB->Enabled()) {
        if (Y < 0) TreeVSB->SetValue(TreeVSB->Value() - float(halfRow));
        if (Y > Chart->Height()) TreeVSB->SetValue(TreeVSB->Value() + float(halfRow));
    }

    if (chartShiftAtPress_) {
        const int px = int(X) + chartHScroll(), py = int(Y) + treeVScroll();
        const int ax = int(chartPressOrigin_.X), ay = int(chartPressOrigin_.Y);
        // Small jitter does not count as a band. At a FrameWidth of 20 the mouse must travel at
        // least 18 pixels sideways, or AttrItemHeight - 2 vertically, from the cell's origin.
        if (std::abs(px - ax) < R::FrameWidth - 2 && std::abs(py - ay) < R::AttrItemHeight - 2) return;
        // The pending set is rebuilt on each move so that the band can shrink again. The real
        // selection stays untouched until ChartMouseUp merges the two.
        if (chartAttrMode_)
            chartPendingAttrKeys_.clear();
        else
            chartPendingKeys_.clear();
        collectBand(px, py, ax, ay, chartAttrMode_, &chartPendingKeys_, &chartPendingAttrKeys_);
        Chart->Repaint();
        return;
    }

    // Without Shift, a key drag needs a press on an existing key and travel beyond DragThreshold
    // on either axis. Dragging from an empty cell just repaints.
    if (chartClickedKeyExists_) {
        const bool near = std::abs(X - chartPressPos_.X) <= DragThreshold && std::abs(Y - chartPressPos_.Y) <= DragThreshold;
        if (!near) {
            startKeyDrag();
            return;
        }
    }
    Chart->Repaint();
}

void TFrameControlFloating::startKeyDrag() {
    const TBitmap& mark = *FrameControlRow::ItemCellImages[2];
    TBitmap image(mark.Width(), mark.Height());
    image.Assign(&mark);
    // The mouse gesture ends before the drag begins, so a later ChartMouseUp returns early and
    // does not handle the release as a click. gIsMouseDragging stays set until ChartDragEnd.
    chartMouseDown_ = false;
    Chart->ReleaseCapture();
    keyDragFrame_ = -1;
    keyDragActive_ = true;
    const float h = float(chartHScroll()), v = float(treeVScroll());
    // The hot spot is the press position inside its cell, with Y counted from the image's bottom
    // edge. A press at x = 150 on a cell with origin 240 and scroll 100 gives 150 - (240 - 100) =
    // 10.
    const TPointF hotSpot(chartPressPos_.X - (chartPressOrigin_.X - h),
                          float(image.Height()) - (chartPressPos_.Y - (chartPressOrigin_.Y - v)));
    // The drag ends in the drop handler of the control under the release
    // and then in ChartDragEnd.
    if (gGxGuiShell) gGxGuiShell->BeginDrag(Chart, &image, hotSpot);
}

void TFrameControlFloating::ChartDragEnd(TObject*) {
    keyDragActive_ = false;
    gIsMouseDragging = false;
    if (keyDragFrame_ != -1) {
        keyDragFrame_ = -1;
        Chart->Repaint();
    }
}

void TFrameControlFloating::ChartMouseUp(TObject*, TMouseButton button, TShiftState shift, float X, float Y) {
    if ((button == mbLeft || button == mbRight) && FrameControlPlayingSequence()) return;
    FrameControlPointer& pointer = frameControlPointer();
    if (pointer.handScrolling) {
        Chart->SetCursor(crDefault);
        pointer.handScrolling = false;
        Chart->ReleaseCapture();
    }
    gIsMouseDragging = false;
    // Misses, double clicks, key drags and the context menu have already cleared this flag, so
    // their release changes no selection.
    if (!chartMouseDown_) return;

    if (chartAttrMode_)
        chartAttrKeySelection_.insert(chartPendingAttrKeys_.begin(), chartPendingAttrKeys_.end());
    else
        chartKeySelection_.insert(chartPendingKeys_.begin(), chartPendingKeys_.end());
    chartMouseDown_ = false;
    Chart->ReleaseCapture();
    Chart->Repaint();
    ChartSlider->Repaint();

    const bool still = std::abs(X - chartPressPos_.X) <= DragThreshold && std::abs(Y - chartPressPos_.Y) <= DragThreshold;
    // A Shift click without travel replaces the selection with the range from the previous press
    // to this one. After a press on frame 3, a Shift click on frame 7 collects frames 3 to 7. The
    // old origin is then put back, so the next Shift click again extends from frame 3.
    if (shift.Contains(ssShift) && still) {
        const int px = int(X) + chartHScroll(), py = int(Y) + treeVScroll();
        if (chartAttrMode_)
            chartAttrKeySelection_.clear();
        else
            chartKeySelection_.clear();
        collectBand(px, py, int(chartPrevOrigin_.X), int(chartPrevOrigin_.Y), chartAttrMode_, &chartKeySelection_,
                    &chartAttrKeySelection_);
        chartPressOrigin_ = chartPrevOrigin_;
    }
    updateSelectionInfo();
    notifyChartSelection();
    MoViewUpdater::UpdateSelectionDisplay();
}

void TFrameControlFloating::ChartExit(TObject*) {
    // When the chart is left in mid-gesture no release may arrive, so one is played back from the
    // last recorded button, shift state and position.
    if (!gIsMouseDragging) return;
    const FrameControlPointer& pointer = frameControlPointer();
    ChartMouseUp(Chart, pointer.lastButton, pointer.lastShift, pointer.lastPos.X, pointer.lastPos.Y);
}

void TFrameControlFloating::ChartDragOver(TObject*, const TDragObject& data, const TPointF& point,
                                          TDragOperation& operation) {
    using R = FrameControlRow;
    // Only the chart's own key drag lands here; anything else would move
    // the selected keys from nothing.
    TMOItemFromPointResult hit;
    const bool ownDrag = data.Source == Chart && keyDragActive_;
    // The hit is filled in only when the drag is the chart's own, so the code below may rely on
    // it. A refused position also removes the mark of the last target frame.
    if (!ownDrag || !ChartItemFromPoint(FrameControlRoundAway(point.X), FrameControlRoundAway(point.Y), hit, false)) {
        operation = TDragOperation::None;
        if (keyDragFrame_ != -1) {
            keyDragFrame_ = -1;
            Chart->Repaint();
        }
        return;
    }
    operation = TDragOperation::Copy;
    // Drag-over events repeat while the mouse rests, so the chart is repainted just when the
    // target frame changes.
    if (hit.frame != keyDragFrame_) {
        keyDragFrame_ = hit.frame;
        Chart->Repaint();
    }
    if (gGxGuiShell) {
        // The modifiers are read afresh here and again at the drop, so pressing or releasing a key
        // in mid-drag changes the cursor and the resulting move alike.
        const TShiftState keys = getModifierKeys();
        const bool command = MoContainsCtrl(keys, true), option = keys.Contains(ssAlt);
        gGxGuiShell->SetCursor(command && option ? chartDragCursors_[0]
                               : option          ? chartDragCursors_[1]
                               : command         ? chartDragCursors_[2]
                                                 : chartDragCursors_[3]);
    }
    if (ChartHSB->Enabled()) {
        // Within two frames of either edge the chart scrolls by a quarter frame per event: at a
        // width of 20, a 40 pixel zone and 5 pixel steps.
        const float step = float(R::FrameWidth / 4);
        if (point.X < 2 * R::FrameWidth && ChartHSB->Value() > 1.0f)
            ChartHSB->SetValue(ChartHSB->Value() - step);
        else if (point.X > Chart->Width() - 2 * R::FrameWidth && ChartHSB->Value() < ChartHSB->Max())
            ChartHSB->SetValue(ChartHSB->Value() + step);
    }
}

void TFrameControlFloating::ChartDragDrop(TObject*, const TDragObject& data, const TPointF& point) {
    TMOItemFromPointResult hit;
    const bool ownDrag = data.Source == Chart && keyDragActive_;
    if (ownDrag && ChartItemFromPoint(FrameControlRoundAway(point.X), FrameControlRoundAway(point.Y), hit, false)) {
        // The selection can be empty here, for example when a command press toggled the sole
        // selected key off before the drag. The pressed cell is then selected again so that the
        // move has something to act on.
        const TMOItemFromPointResult pressed = internal_ ? internal_->chartPressHit_ : TMOItemFromPointResult();
        if (!chartAttrMode_ && chartKeySelection_.empty() && pressed.row)
            chartKeySelection_.insert({pressed.row, chartPressedFrame_});
        else if (chartAttrMode_ && chartAttrKeySelection_.empty())
            chartAttrKeySelection_.insert({pressed.kind, chartPressedFrame_});
        const TShiftState keys = getModifierKeys();
        // Only the target's frame is passed on. The row under the release decides whether the drop
        // counts, not where the keys go.
        if (gEditOperations)
            gEditOperations->moveSelectedKeys(chartPressedFrame_, hit.frame, MoContainsCtrl(keys, true),
                                              keys.Contains(ssAlt));
    }
    if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
}

void TFrameControlFloating::ChartDragLeave(TObject*) {
    if (keyDragFrame_ != -1) {
        keyDragFrame_ = -1;
        Chart->Repaint();
    }
    if (gGxGuiShell) gGxGuiShell->SetCursor(nullptr);
}

void TFrameControlFloating::ChartKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
    if (key == vkRight || key == vkLeft) {
        gController.MoveCurrentTime(key == vkRight ? 1 : -1);
        // A zeroed key tells the framework that the arrow was handled, so it is not processed
        // further.
        key = 0;
    }
}

// The mode decides which set changes: the active row supplies the part key, attrLineRangeEnd_ the
// attribute key. Without such a target no key is toggled, but the display is still refreshed.
void TFrameControlFloating::ToggleChartSelection(int frame) {
    if (!chartAttrMode_) {
        if (activeRow_) toggle(chartKeySelection_, RowKey{activeRow_, frame});
    } else if (attrLineRangeEnd_ != MoAttributeKind::invalid) {
        toggle(chartAttrKeySelection_, AttrKey{attrLineRangeEnd_, frame});
    }
    UpdateChartBuffer(nullptr, false);
    Chart->Repaint();
    updateSelectionInfo();
    notifyChartSelection();
}

bool TFrameControlFloating::SetFrameControlSelection(const MoFrameControlSelection& selection) {
    // The record may lend the panel's own sets: copy before clearing them.
    const MoFrameControlSelection::PartKeySet partKeys =
        selection.partKeys ? *selection.partKeys : MoFrameControlSelection::PartKeySet();
    const MoFrameControlSelection::AttributeKeySet attributeKeys =
        selection.attributeKeys ? *selection.attributeKeys : MoFrameControlSelection::AttributeKeySet();

    // Set before the cases are told apart, because attribute keys belong to this row. It therefore
    // changes even when the call returns false.
    activeRow_ = FindPartRow(selection.activePart);
    // Attribute keys win over part keys, and rows are selected only when both key sets are empty.
    // A record that has no part list or attribute kinds either is refused, leaving the key sets as
    // they were.
    if (!attributeKeys.empty()) {
        chartAttrMode_ = true;
        m_pChartAttrSelectingItem = activeRow_;
        chartAttrKeySelection_ = attributeKeys;
        chartKeySelection_.clear();
    } else if (!partKeys.empty()) {
        chartAttrMode_ = false;
        m_pChartAttrSelectingItem = nullptr;
        chartKeySelection_.clear();
        chartAttrKeySelection_.clear();
        for (const auto& [part, frame] : partKeys) {
            if (FrameControlRow* row = FindPartRow(part))
                chartKeySelection_.insert({row, frame});
            else
                assertFailed(u"must exist->%s", {u"item"});
        }
    } else if (!selection.parts && !selection.attributeKinds) {
        return false;
    } else {
        chartAttrMode_ = false;
        m_pChartAttrSelectingItem = nullptr;
        chartKeySelection_.clear();
        chartAttrKeySelection_.clear();
        WalkRows([](FrameControlRow& row) {
            row.m_bSelected = false;
            return true;
        });
        // An empty or missing part list falls back to the active part, so a record that brings
        // just attribute kinds still finds its row.
        std::vector<MoPart*> parts;
        if (selection.parts && !selection.parts->empty())
            parts = *selection.parts;
        else if (selection.activePart)
            parts.push_back(selection.activePart);
        bool expanded = false;
        for (MoPart* part : parts) {
            FrameControlRow* row = FindPartRow(part);
            if (!row) continue;
            row->m_bSelected = true;
            // A selected row inside a collapsed branch would stay hidden, so each collapsed
            // ancestor is opened, in the row and in its part. The rows are rebuilt once at the
            // end, not per ancestor.
            for (FrameControlRow* up = row->m_pParent; up; up = up->m_pParent)
                if (up->m_bCollapsed) {
                    up->m_bCollapsed = false;
                    if (up->m_pPart) up->m_pPart->expandChildren = true;
                    expanded = true;
                }
        }
        // The attribute line is chosen on the last part of the list, using the first kind of the
        // set.
        FrameControlRow* last = parts.empty() ? nullptr : FindPartRow(parts.back());
        if (last && selection.attributeKinds && !selection.attributeKinds->empty())
            SelectRow(false, last, *selection.attributeKinds->begin());
        if (expanded) RebuildRows(false, false, true);
    }
    RemoveInvalidSelection();
    updateSelectionInfo();
    notifyChartSelection();
    // The key and row cases share this ending. Sizes come first, then the buffers, then the
    // repaints, so that what is painted matches the new layout.
    TreeResize(Tree);
    ChartResize(Chart);
    UpdateTreeBuffer(nullptr, false);
    UpdateChartBuffer(nullptr, false);
    Tree->Repaint();
    Chart->Repaint();
    ChartSlider->Repaint();
    return true;
}
