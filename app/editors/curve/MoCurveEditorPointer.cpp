// The pointer on the curve editor's graph: selecting keys (click, additive
// click, rectangle), dragging keys in time or in value, dragging handles
// with their mirrored partners, panning, adding a key by double click, the
// hover cursors and the context menus; adding or moving a key by command and
// the curve parameter dialog's edit. Drags edit working copies; the model
// changes once, at the release, as one undo step.
#include "app/editors/curve/MoCurveEditorCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/Menus.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

bool commandHeld(TShiftState shift) { return MoContainsCtrl(shift, true); }

}  // namespace

// Image height at which display value zero is drawn; y grows downwards, so larger values have
// smaller y. With m_MaxValue 10, m_ValueMargin 1 and m_ValueZoom 20 it is 220, and the value 3 is
// drawn at 220 - 60 = 160.
double MoCurveEditorCore::baseY() const { return (m_MaxValue + m_ValueMargin) * m_ValueZoom; }

// Replaces the event's position with the one read from the panel, but only when both agree to
// within 10 pixels on each axis. Otherwise x and y stay as they came and the result is false.
// Image coordinates include the scroll offset; without the flag they are relative to the panel.
bool MoCurveEditorCore::CorrectPointerPosition(float& x, float& y, bool imageCoordinates) const {
    TPointF p = m_View.panelMousePoint();
    p.X -= 2;
    p.Y -= 2;
    if (imageCoordinates) {
        const TPointF viewport = m_View.viewportPosition();
        p.X += viewport.X;
        p.Y += viewport.Y;
    }
    if (std::fabs(p.X - x) > 10 || std::fabs(p.Y - y) > 10) return false;
    x = p.X;
    y = p.Y;
    return true;
}

bool MoCurveEditorCore::IsFreeFrameAt(float x, float y) const {
    return IsInValueBand(x, y) && !m_Attribute->findKeyframe(FrameFromX(x));
}

// Across, a hit needs only the same frame as the key; the 10 pixel tolerance applies to the height
// alone. key is written only on success, so callers may pass in a null pointer and test the
// result.
bool MoCurveEditorCore::HitKey(float x, float y, const MoKeyframe*& key) const {
    if (!IsInValueBand(x, y)) return false;
    const int f = FrameFromX(x);
    if (f >= m_FrameCount) return false;
    const MoKeyframe* found = m_Attribute->findKeyframe(f);
    if (!found) return false;
    if (std::fabs(static_cast<float>(baseY() - GetKeyPlotValue(found) * m_ValueZoom) - y) > 10) return false;
    key = found;
    return true;
}

// Walks m_KeyList in order and takes the first handle within 10 pixels on both axes. For an end
// handle it returns the key at which the curve arrives, not the one that stores the curve;
// BeginHandleDrag depends on this and steps back to the owner.
bool MoCurveEditorCore::HitHandle(float x, float y, const MoKeyframe*& key, bool& isStart) const {
    if (!m_Attribute) return false;
    const float left = static_cast<float>(m_LeftMargin);
    const double zeroY = baseY();
    auto near = [&](float hx, double hy) { return std::fabs(hx - x) <= 10 && std::fabs(hy - y) <= 10; };
    for (const auto& [frame, stored] : m_KeyList) {
        // The position comes from the display key, so it follows a working copy where one is
        // shown, while the stored key is what gets returned.
        const MoKeyframe* k = GetDisplayKey(stored);
        if (!k || !isCurveInterpolation(k->ipType)) continue;
        const MoKeyframe* n = m_Attribute->findNextKeyframe(frame);
        if (!n) continue;
        const float vK = GetKeyPlotValue(k);
        // In ratio mode a curve arrives at 1 whatever the next key holds.
        const float vN = m_RatioMode ? 1.0f : GetKeyPlotValue(n);
        const MoCurve& c = k->curve;
        // Handle offsets are relative to their key. With a left margin of 40, a key at frame 10,
        // startT 2 and a frame zoom of 15, the handle is at x = 40 + 12 * 15 = 220.
        if (near(left + (static_cast<float>(frame) + c.startT) * m_FrameZoom,
                 zeroY - (ToUnitValue(m_AttributeKind, c.startV) + vK) * m_ValueZoom)) {
            key = stored;
            isStart = true;
            return true;
        }
        // The end handle is measured from the next key, and endT is normally negative: next key 20
        // with endT -3 puts it at frame 17.
        if (near(left + (static_cast<float>(n->time) + c.endT) * m_FrameZoom,
                 zeroY - (ToUnitValue(m_AttributeKind, c.endV) + vN) * m_ValueZoom)) {
            key = n;
            isStart = false;
            return true;
        }
    }
    return false;
}

void MoCurveEditorCore::publishKeySelection() {
    if (!m_Attribute || !m_Attribute->partAnime) return;
    MoFrameControlSelection selection;
    selection.activePart = m_Attribute->partAnime->part;
    for (int frame : m_SelectedFrames) selection.selectAttributeKey(m_AttributeKind, frame);
    // Borrowed: the record does not outlive the call.
    MoFrameControlSelection::AttributeKindSet kinds = {m_AttributeKind};
    selection.attributeKinds = &kinds;
    selection.ownsAttributeKinds = false;
    gController.SetFrameControlSelection(selection);
    // kinds is declared after selection and so is destroyed first. Clearing the pointer keeps the
    // record from holding a dangling address while it is destroyed itself.
    selection.attributeKinds = nullptr;
}

// Keeps m_Captured in step with the window's capture. graphMouseMove compares the two to notice
// that the capture was lost from outside.
void MoCurveEditorCore::capture(bool on) {
    m_Captured = on;
    m_View.captureGraph(on);
}

// Unlike a key drag, a rectangle counts as dragging from the press itself, with no distance to
// overcome first.
void MoCurveEditorCore::startBoxSelection() {
    capture(true);
    m_RectSelecting = true;
    m_RectStart = m_RectEnd = m_pressPos;
    gIsMouseDragging = true;
    SetGraphCursor(crDefault);
}

// Tries the targets in a fixed order: handle, key, empty place in the value band, anything else.
// The press only prepares a key drag, whereas a handle drag, a rectangle or a pan starts at once.
void MoCurveEditorCore::graphMouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    if (m_AttributeKind == MoAttributeKind::invalid) return;
    // graphMouseUp compares against this copy to decide whether the selection has to be published
    // again.
    m_SelectedFramesAtPress = m_SelectedFrames;
    CorrectPointerPosition(x, y, true);
    // Leftover working copies must go before the hit tests, because HitHandle reads positions from
    // the display keys.
    DiscardEditingKeys();
    m_pressPos = m_pointerPos = TPointF(x, y);
    // Panning moves the image under the pointer, so image coordinates cannot measure it. PanView
    // works from this screen position and the scroll offset at the press.
    m_pressScreenPos = m_View.screenMousePoint();
    m_pressScroll = m_View.viewportPosition();
    const bool command = commandHeld(shift);
    if (button == mbLeft || button == mbRight) {
        const MoKeyframe* key = nullptr;
        bool isStart = false;
        // Handles come before keys because a short handle lies within the hit area of its own key
        // and could not be grabbed otherwise. The right button skips them, so it still reaches the
        // key underneath.
        if (button == mbLeft && HitHandle(x, y, key, isStart)) {
            capture(true);
            BeginHandleDrag(key, isStart);
            m_View.refreshControls();
            gIsMouseDragging = true;
            return;
        }
        if (m_Attribute && IsInValueBand(x, y)) {
            SetCurrentFrame(FrameFromX(x));
            if (HitKey(x, y, key)) {
                const int frame = key->time;
                // A plain click on a key that is already selected keeps the whole selection, so
                // several keys can be dragged together. With {5, 10} selected, a plain click on 10
                // changes nothing, a command click leaves {5}, and a plain click on 20 gives {20}.
                if (!m_SelectedFrames.count(frame)) {
                    if (!command) m_SelectedFrames.clear();
                    m_SelectedFrames.insert(frame);
                } else if (command) {
                    m_SelectedFrames.erase(frame);
                }
                m_ActiveKeyFrame = frame;
                m_View.refreshControls();
                // This only arms the drag; graphMouseMove starts it once the pointer has moved far
                // enough. A release before that leaves just the changed selection.
                m_pressedKey = key;
                publishKeySelection();
                capture(true);
                return;
            }
            if (!command) {
                m_SelectedFrames.clear();
                m_View.refreshControls();
            }
            if (!IsNumericAttribute()) SetGraphCursor(crDefault);
            // A double click that adds or moves a key ends here without capturing the mouse. If
            // the frame is out of range the press goes on as a rectangle selection.
            if (shift.Contains(ssDouble) && button == mbLeft && AddOrMoveKeyHere(x, y)) return;
            startBoxSelection();
            return;
        }
        if (!command) {
            m_SelectedFrames.clear();
            m_View.refreshControls();
        }
        startBoxSelection();
        return;
    }
    if (button == mbMiddle && (verticalBarShown() || horizontalBarShown())) {
        capture(true);
        m_Panning = true;
        gIsMouseDragging = true;
        SetGraphCursor(crHandPoint);
        return;
    }
    SetGraphCursor(crDefault);
}

void MoCurveEditorCore::graphMouseMove(TShiftState, float x, float y) {
    if (!m_View.windowActive()) return;
    // Compares the raw event position, before any correction, so a repeated event at the same
    // place does no work.
    if (m_LastMove && m_LastMove->X == x && m_LastMove->Y == y) return;
    m_LastMove = TPointF(x, y);
    CorrectPointerPosition(x, y, true);
    if (m_Captured && !m_View.graphCaptured()) {
        // The window system took the mouse away: the drag ends on its
        // working copies alone.
        m_Captured = false;
        // m_Captured is already false here, so CancelDrags does not try to release a capture that
        // is gone.
        m_pressedKey = nullptr;
        gIsMouseDragging = false;
        CancelDrags();
    }
    if (!m_Attribute) {
        m_RedrawRequested = true;
        SetGraphCursor(crDefault);
        return;
    }
    if (m_Captured) {
        // More than 4 pixels on either axis turns the press into a drag, so a slightly unsteady
        // click does not move the key. gIsMouseDragging then keeps this branch from running again.
        if (m_pressedKey && !gIsMouseDragging &&
            (std::fabs(x - m_pressPos.X) > 4 || std::fabs(y - m_pressPos.Y) > 4)) {
            StartKeyDrag(m_pressedKey);
            m_pointerPos = TPointF(x, y);
            DragKeys(true);
            gIsMouseDragging = true;
            return;
        }
        m_pointerPos = TPointF(x, y);
        if (m_Panning) {
            PanView();
        } else if (m_KeyDragging) {
            DragKeys(true);
        } else if (m_HandleDragging) {
            DragHandle();
        } else if (m_RectSelecting) {
            m_RectStart = m_pressPos;
            m_RectEnd = m_pointerPos;
            SelectKeysInRect();
        }
        m_View.invalidate();
        return;
    }
    m_RedrawRequested = true;
    const MoKeyframe* key = nullptr;
    bool isStart = false;
    // Same order as at the press: handle before key. The cursor is also input to DragKeys, which
    // reads m_GraphCursor to choose the axis: crSizeAll permits both, crHSplit only frames,
    // crVSplit only values. A numeric key for which HasFreeNeighbourFrame is false can therefore
    // be dragged in value alone.
    if (HitHandle(x, y, key, isStart))
        SetGraphCursor(crSizeAll);
    else if (HitKey(x, y, key))
        SetGraphCursor(!IsNumericAttribute() ? crHSplit
                                             : (HasFreeNeighbourFrame(FrameFromX(x)) ? crSizeAll : crVSplit));
    else
        SetGraphCursor(crDefault);
}

// Ends whichever drag is running, which is where the model gets changed, then publishes the
// selection, and last opens a menu for the right button. cutOff stops it before the menu.
void MoCurveEditorCore::graphMouseUp(TMouseButton button, TShiftState, float x, float y, bool cutOff) {
    gIsMouseDragging = false;
    m_pressedKey = nullptr;
    if (m_Captured) {
        m_Panning = false;
        if (m_KeyDragging) EndKeyDrag();
        if (m_HandleDragging) EndHandleDrag();
        if (m_RectSelecting) EndBoxSelection();
        m_DragOrigin.reset();
        capture(false);
        m_View.invalidate();
    } else {
        SetGraphCursor(crDefault);
    }
    // A rectangle selection is published here, once, and not while it is being drawn.
    if (m_SelectedFrames != m_SelectedFramesAtPress && m_Attribute) publishKeySelection();
    if (button == mbLeft && m_SelectedFrames.empty())
        gController.SelectAttributeLine(nullptr, MoAttributeKind::invalid, m_CurrentFrame);
    if (button == mbMiddle) SetGraphCursor(crDefault);
    if (button != mbRight || cutOff) return;
    SetGraphCursor(crDefault);
    if (!m_Attribute || FrameFromX(x) >= m_FrameCount || !gGxGuiShell) return;
    const MoKeyframe* key = nullptr;
    if (HitKey(x, y, key)) {
        // The command reads the key's frame from its context record.
        gGxGuiShell->GetCommandData(u"CeDeleteKey").value = key->time;
        gGxGuiShell->ShowPopupMenu(u"CurveEditorOnKey", GxGuiShell::PreparePopupMenu(), 0);
    } else if (IsInValueBand(x, y)) {
        gController.SelectAttributeLine(nullptr, MoAttributeKind::invalid, m_CurrentFrame);
        m_SelectedFrames.clear();
        m_View.refreshControls();
        GxCommandData& data = gGxGuiShell->GetCommandData(u"CeAddOrMoveKeyHere");
        data.x = x;
        data.y = y;
        // The point is kept twice: the command takes it from its data record, ContextPopupHandler
        // from m_MenuPoint when it words the menu item.
        m_MenuPoint = TPointF(x, y);
        gGxGuiShell->ShowPopupMenu(u"CurveEditorNotOnKey",
                                   GxGuiShell::PreparePopupMenu([this](TPopupMenu* menu, long) { ContextPopupHandler(menu); }),
                                   0);
    }
}

// Rewords the third item to suit the point clicked: adding a key on a free frame, moving the key
// on an occupied one. A menu with fewer than three items is left alone.
void MoCurveEditorCore::ContextPopupHandler(TPopupMenu* menu) {
    if (!menu || menu->ItemsCount() < 3 || !gGxGuiShell) return;
    menu->Items(2)->SetText(gGxGuiShell->StringTable(IsFreeFrameAt(m_MenuPoint.X, m_MenuPoint.Y)
                                                         ? u"CurveEditorAddKeyHereMac"
                                                         : u"CurveEditorMoveKeyHereMac"));
}

// Updates the preview of a key drag. A value drag changes the working copies, while a time drag
// only moves m_DragFrame; the stored keys stay as they are until EndKeyDrag.
void MoCurveEditorCore::DragKeys(bool) {
    if (!m_DragOrigin) return;
    const float dx = std::fabs(m_pressPos.X - m_pointerPos.X), dy = std::fabs(m_pressPos.Y - m_pointerPos.Y);
    // The axis is chosen once and then kept, so a drag cannot drift from one to the other. A tie
    // goes to frames: 6 across and 6 down is a time drag. If the cursor forbids the chosen axis
    // neither flag is set, and the next move tries again.
    if (!m_DragAlongFrames && !m_DragAlongValues) {
        if (dx >= dy) {
            if (m_GraphCursor == crSizeAll || m_GraphCursor == crHSplit) m_DragAlongFrames = true;
        } else if (m_GraphCursor == crSizeAll || m_GraphCursor == crVSplit) {
            m_DragAlongValues = true;
        }
    }
    if (m_DragAlongValues && IsNumericAttribute() && m_EditKey) {
        m_DragFrame = m_CurrentFrame;
        // Upwards is positive: 30 pixels up at a value zoom of 20 adds 1.5 display units.
        const float dv = (m_pressPos.Y - m_pointerPos.Y) / m_ValueZoom;
        // Each move adds the whole distance since the press to the original value, not to the last
        // preview, so rounding does not build up. The other selected keys start from their stored
        // values in the same way.
        SetKeyPlotValue(m_EditKey.get(), GetKeyPlotValue(m_DragOrigin.get()) + dv);
        for (auto& [frame, copy] : m_EditingKeys)
            if (const MoKeyframe* shown = m_Attribute->findKeyframe(frame))
                SetKeyPlotValue(copy.get(), GetKeyPlotValue(shown) + dv);
        m_View.refreshControls();
        SetGraphCursor(crVSplit);
    } else if (m_DragAlongFrames) {
        const int f = FrameFromX(m_pointerPos.X);
        // Beyond the last frame nothing is touched, so m_DragFrame keeps the last frame it
        // accepted.
        if (f >= m_FrameCount) return;
        DiscardEditingKeys();
        SetGraphCursor(crHSplit);
        const MoKeyframe* prev = GetPrevKey();
        const MoKeyframe* next = GetNextKey();
        if (IsInValueBand(m_pointerPos.X, m_pointerPos.Y)) {
            const bool right = m_pointerPos.X > m_pressPos.X, left = m_pointerPos.X < m_pressPos.X;
            // The preview frame stays strictly between the neighbouring keys in the direction of
            // the drag. With the next key at 20, dragging right accepts 19, while 20 leaves
            // m_DragFrame where it was.
            if (f == m_CurrentFrame || (right && (!next || f < next->time)) || (left && (!prev || prev->time < f)))
                m_DragFrame = f;
        }
        m_View.refreshControls();
    }
}

// Commits the drag according to the axis chosen in DragKeys. If no axis was ever chosen the
// working copies are dropped and the model stays untouched.
void MoCurveEditorCore::EndKeyDrag() {
    m_DragFrameActive = false;
    if (m_DragAlongValues && IsNumericAttribute() && m_EditKey) {
        {
            // The group joins the replacements into one undo step however many keys were dragged.
            // The copies are discarded only after it closes, since ReplaceKey reads them.
            MoUndoGroupSection group;
            ReplaceKey(*m_EditKey);
            for (const auto& [frame, copy] : m_EditingKeys) ReplaceKey(*copy);
        }
        DiscardEditingKeys();
    } else if (m_DragAlongFrames) {
        DiscardEditingKeys();
        const int f = FrameFromX(m_pointerPos.X);
        // Released inside the value band, the keys go to the pointer's frame; released outside it,
        // they go to the last frame the preview accepted.
        if (IsInValueBand(m_pointerPos.X, m_pointerPos.Y) && f < m_FrameCount) {
            if (f != m_CurrentFrame) ShiftSelectedKeys(m_CurrentFrame, f);
        } else if (m_DragFrame != m_CurrentFrame && m_DragFrame < m_FrameCount) {
            ShiftSelectedKeys(m_CurrentFrame, m_DragFrame);
        }
    } else {
        DiscardEditingKeys();
    }
    m_KeyDragging = false;
}

// SelectKeysInRect has already updated the selection on each move, so only the mode has to be
// ended.
void MoCurveEditorCore::EndBoxSelection() { m_RectSelecting = false; }

// Prepares the working copies. m_EditKey is the key that stores the dragged handle, and
// m_EditKey2, if set, the one whose handle across the same key mirrors it. For an end handle the
// key passed in is the arrival key, so the owner is the key before it.
void MoCurveEditorCore::BeginHandleDrag(const MoKeyframe* key, bool isStart) {
    m_HandleDragging = true;
    m_handleIsStart = isStart;
    m_DragOrigin.reset(key->duplicate());
    // DragHandle measures its frame limits from m_CurrentFrame, so this must be the frame of the
    // key at which the handle sits.
    SetCurrentFrame(key->time);
    if (isStart) {
        m_EditKey.reset(key->duplicate());
        const MoKeyframe* prev = GetPrevKey();
        // A partner exists only if the key asks for synchronised handles and both curves have the
        // same interpolation type.
        if (key->curve.syncStartEnd && prev && prev->ipType == key->ipType) m_EditKey2.reset(prev->duplicate());
    } else if (const MoKeyframe* owner = GetPrevKey()) {
        m_EditKey.reset(owner->duplicate());
        if (key->curve.syncStartEnd && owner->ipType == key->ipType) m_EditKey2.reset(key->duplicate());
    }
    SetGraphCursor(crSizeAll);
}

// Recomputes the handle from its position at the press and the total pointer movement, then
// mirrors it to the partner. Without a working copy or an origin it does nothing.
void MoCurveEditorCore::DragHandle() {
    if (!m_EditKey || !m_DragOrigin) return;
    const float dt = (m_pointerPos.X - m_pressPos.X) / m_FrameZoom;
    const float dv = (m_pressPos.Y - m_pointerPos.Y) / m_ValueZoom;
    const float current = static_cast<float>(m_CurrentFrame);
    if (m_handleIsStart) {
        // A start handle may not go left of its key, nor more than 10 frames past m_FrameCount.
        // With 100 frames, a key at 90 and t = 25, the sum 115 exceeds 110, so t becomes 20.
        float t = m_DragOrigin->curve.startT + dt;
        if (t < 0) t = 0;
        const float last = static_cast<float>(m_FrameCount + 10);
        if (current + t > last) t = last - current;
        // The pointer moves in display units while the curve stores its own, so the sum is made in
        // display units and converted back.
        const float v = FromUnitValue(m_AttributeKind, ToUnitValue(m_AttributeKind, m_DragOrigin->curve.startV) + dv);
        m_EditKey->curve.startT = t;
        m_EditKey->curve.startV = v;
        if (m_EditKey2 && m_EditKey->curve.syncStartEnd && m_EditKey2->ipType == m_EditKey->ipType) {
            // The partner is the same vector with both signs turned, which keeps the tangent
            // straight through the key: a start of (3, 2) gives an end of (-3, -2).
            m_EditKey2->curve.endT = -t;
            m_EditKey2->curve.endV = -v;
        }
    } else {
        const MoKeyframe* owner = GetPrevKey();
        if (!owner) return;
        // The owner is read from the model, which the drag has not changed, so its end handle is
        // still the starting position.
        float t = owner->curve.endT + dt;
        if (t > 0) t = 0;
        // An end handle may not go right of its key, nor before frame -5: for a key at 10, t = -20
        // would reach -10 and becomes -15.
        if (current + t < -5) t = -5 - current;
        const float v = FromUnitValue(m_AttributeKind, ToUnitValue(m_AttributeKind, owner->curve.endV) + dv);
        m_EditKey->curve.endT = t;
        m_EditKey->curve.endV = v;
        // The flag is read from the key at which the handles meet, which is m_EditKey2 on this
        // side and m_EditKey in the branch above.
        if (m_EditKey2 && m_EditKey2->curve.syncStartEnd && m_EditKey2->ipType == m_EditKey->ipType) {
            m_EditKey2->curve.startT = -t;
            m_EditKey2->curve.startV = -v;
        }
    }
    m_View.invalidate();
}

void MoCurveEditorCore::EndHandleDrag() {
    // The results are duplicated first so that the working copies can be discarded before the
    // model changes. Both replacements then form one undo step.
    const std::unique_ptr<MoKeyframe> edited(m_EditKey ? m_EditKey->duplicate() : nullptr);
    const std::unique_ptr<MoKeyframe> paired(m_EditKey2 ? m_EditKey2->duplicate() : nullptr);
    DiscardEditingKeys();
    {
        MoUndoGroupSection group;
        if (edited) ReplaceKey(*edited);
        if (paired) ReplaceKey(*paired);
    }
    m_HandleDragging = false;
}

// Scrolls against the pointer's movement since the press: from a scroll offset of 200, moving 30
// pixels right gives 170. An axis without a scroll bar does not move.
void MoCurveEditorCore::PanView() {
    const TPointF m = m_View.screenMousePoint();
    const TPointF viewport = m_View.viewportPosition();
    const TSizeF image = m_View.imageSize();
    if (horizontalBarShown()) {
        const float x = std::clamp(m_pressScroll.X - (m.X - m_pressScreenPos.X), 0.0f, image.Width());
        // The other coordinate is read afresh in each call, so the vertical step keeps what the
        // horizontal one has just set.
        if (x != viewport.X) m_View.setViewportPosition(TPointF(x, m_View.viewportPosition().Y));
    }
    if (verticalBarShown()) {
        const float y = std::clamp(m_pressScroll.Y - (m.Y - m_pressScreenPos.Y), 0.0f, image.Height());
        if (y != viewport.Y) m_View.setViewportPosition(TPointF(m_View.viewportPosition().X, y));
    }
}

// Inserts a key if the frame is free, then sets the value, so an existing key only moves
// vertically. False means that nothing was changed.
bool MoCurveEditorCore::AddOrMoveKeyHere(float x, float y) {
    const int f = FrameFromX(x);
    if (f >= m_FrameCount || !m_Attribute) return false;
    // The reverse of the plotting formula: with a base of 220, y = 160 and a zoom of 20, the value
    // is 3.
    const float v = static_cast<float>((baseY() - y) / m_ValueZoom);
    {
        MoUndoGroupSection group;
        // SetKeyValueFromDisplay is given no frame, so the current one has to be set before it.
        SetCurrentFrame(f);
        if (IsFreeFrameAt(x, y)) InsertKeyAt(f);
        SetKeyValueFromDisplay(v);
    }
    m_SelectedFrames = {f};
    m_ActiveKeyFrame = f;
    SetGraphCursor(crDefault);
    m_View.refreshControls();
    return true;
}

// Edits the handles of the active key's curve through the editCurveParameters callback and stores
// the result with one replacement. If no key is active, no callback is set or the callback returns
// false, nothing changes.
void MoCurveEditorCore::InputCurveParam() {
    if (!m_Attribute) return;
    const auto found = m_KeyList.find(m_ActiveKeyFrame);
    if (found == m_KeyList.end() || !found->second || !editCurveParameters) return;
    const MoKeyframe* key = found->second;
    const MoCurve& c = key->curve;
    // The dialog works in display units for values and in frames relative to the keys for times.
    float startT = c.startT, startV = ToUnitValue(m_AttributeKind, c.startV);
    float endT = c.endT, endV = ToUnitValue(m_AttributeKind, c.endV);
    const bool curved = isCurveInterpolation(key->ipType);
    const float defaultEndT = curved ? -1.0f : c.endT;
    const float defaultEndV = curved ? 0.0f : ToUnitValue(m_AttributeKind, c.endV);
    if (!editCurveParameters(startT, startV, endT, endV, 1.0f, 0.0f, defaultEndT, defaultEndV)) return;
    const float vK = GetKeyPlotValue(key);
    const MoKeyframe* next = m_Attribute->findNextKeyframe(key->time);
    const float vN = next ? GetKeyPlotValue(next) : 0;
    // The limit applies to the handle's absolute height, not to its offset: a key at 8 with an
    // offset of 5 and a maximum of 10 ends up with an offset of 2.
    if (vK + startV > m_MaxValue) startV = m_MaxValue - vK;
    if (vK + startV < m_MinValue) startV = m_MinValue - vK;
    if (vN + endV > m_MaxValue) endV = m_MaxValue - vN;
    if (vN + endV < m_MinValue) endV = m_MinValue - vN;
    const float frame = static_cast<float>(key->time), last = static_cast<float>(m_LastKeyFrame);
    // The start handle is kept between frame 0 and m_LastKeyFrame. The end handle gets the same
    // limits only if there is a next key to measure it from.
    if (frame + startT < 0) startT = -frame;
    if (frame + startT > last) startT = last - frame;
    if (next) {
        const float nextFrame = static_cast<float>(next->time);
        if (nextFrame + endT < 0) endT = -nextFrame;
        if (nextFrame + endT > last) endT = last - nextFrame;
    }
    const std::unique_ptr<MoKeyframe> edited(key->duplicate());
    edited->curve.startT = startT;
    edited->curve.startV = FromUnitValue(m_AttributeKind, startV);
    edited->curve.endT = endT;
    edited->curve.endV = FromUnitValue(m_AttributeKind, endV);
    if (gEditOperations) gEditOperations->replaceKeyframe(key->time, m_AttributeKind, *edited);
}
