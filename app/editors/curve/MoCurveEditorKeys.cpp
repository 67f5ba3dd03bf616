// The curve editor's key edits, selection and cursor: every change of the
// model goes through gEditOperations; the callers open the undo groups
// around a gesture.
#include "app/editors/curve/MoCurveEditorCore.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyframe.h"
#include "app/project/MoProject.h"

#include <cmath>
#include <memory>

void MoCurveEditorCore::SetGraphCursor(TCursor cursor) {
    // The two names are treated as one cursor, so a switch between them does not reach the view.
    if (cursor == crArrow) cursor = crDefault;
    if (cursor == m_GraphCursor) return;
    m_GraphCursor = cursor;
    m_View.setGraphCursor(cursor);
}

void MoCurveEditorCore::SetCurrentFrame(int frame) {
    if (frame == m_CurrentFrame) return;
    // Stored before the controller is told, so a call coming back with the same frame stops at the
    // test above.
    m_CurrentFrame = frame;
    MoScopedValue<bool> fromEditor(&m_FrameChangeFromEditor, true);
    gController.SetCurrentTime(frame);
}

// The key's own time and the bound kind pick the key to replace, so a changed copy must keep its
// frame. Does nothing without gEditOperations.
void MoCurveEditorCore::ReplaceKey(const MoKeyframe& key) {
    if (gEditOperations) gEditOperations->replaceKeyframe(key.time, m_AttributeKind, key);
}

void MoCurveEditorCore::SetKeyValueFromDisplay(float value) {
    if (m_AttributeKind == MoAttributeKind::invalid || !gEditOperations) return;
    // The limits are in display units, so this precedes the conversion by FromUnitValue below.
    ClampToValueRange(value);
    MoKeyEditRequest request;
    request.attributeScope = MoKeyEditRequest::kListedKinds;
    request.kinds = {m_AttributeKind};
    request.partScope = MoKeyEditRequest::kCurrentPart;
    request.frameScope = MoKeyEditRequest::kCurrentFrame;
    // The request asks for a change to an existing key, not for a new one.
    request.createKey = false;
    request.valueMerge = assignKeyValue;
    switch (GetAttributeTraits(m_AttributeKind).valueType) {
    case MoKeyValueType::boolean: request.value = MoKeyEditValue(value >= 0.5f); break;
    case MoKeyValueType::integer: request.value = MoKeyEditValue(static_cast<int32_t>(std::trunc(value))); break;
    case MoKeyValueType::floating: request.value = MoKeyEditValue(FromUnitValue(m_AttributeKind, value)); break;
    // A kind without a plain value leaves before any request is made.
    default: return;
    }
    gEditOperations->applyKeyEditRequest(request, false);
}

// The new key takes over the value and interpolation of the key before it. GetPrevKey searches
// from m_CurrentFrame, so `frame` is expected to be the current frame.
void MoCurveEditorCore::InsertKeyAt(int frame) {
    if (!gEditOperations) return;
    const MoKeyframe* prev = GetPrevKey();
    // With nothing earlier to copy from, the key is added as addKeyframe makes it.
    if (!prev) {
        gEditOperations->addKeyframe(frame, m_AttributeKind);
        return;
    }
    // The copies are made before the first edit, because replacing a key may invalidate `prev`.
    const std::unique_ptr<MoKeyframe> inserted(prev->duplicate());
    inserted->time = frame;
    // The start handle gets the preferred length and lies level with the key.
    inserted->curve.startT = static_cast<float>(MoPreferredCurveHandleFrames());
    inserted->curve.startV = 0;
    if (isCurveInterpolation(inserted->ipType)) {
        inserted->curve.syncStartEnd = true;
        const std::unique_ptr<MoKeyframe> earlier(prev->duplicate());
        // The segment leaving `prev` now ends at the new key. Its end handle is set one frame
        // before that key and level with it, as the old offset was meant for a longer segment.
        earlier->curve.endT = -1;
        earlier->curve.endV = 0;
        ReplaceKey(*earlier);
    }
    // The key is added first so that there is one at this frame for ReplaceKey to fill. Together
    // with the edit of the earlier key this makes up to three edits, which the caller's undo group
    // joins.
    gEditOperations->addKeyframe(frame, m_AttributeKind);
    ReplaceKey(*inserted);
}

void MoCurveEditorCore::ShiftSelectedKeys(int fromFrame, int toFrame) {
    MoScopedValue<bool> hidden(&m_CurvesHidden, true);
    // A copy, because the loop inserts into m_SelectedFrames and would otherwise meet its own new
    // frames; the move may also change the set.
    const std::set<int> moved = m_SelectedFrames;
    if (gEditOperations) gEditOperations->moveSelectedKeys(fromFrame, toFrame, false, false);
    for (int frame : moved) {
        const int shifted = frame + toFrame - fromFrame;
        // A frame pushed outside the range is not selected: moving from 10 to 7 turns frame 2 into
        // -1, which is skipped.
        if (shifted >= 0 && shifted <= m_LastKeyFrame) m_SelectedFrames.insert(shifted);
    }
    SetCurrentFrame(toFrame);
}

void MoCurveEditorCore::StartKeyDrag(const MoKeyframe* key) {
    if (!key) return;
    m_KeyDragging = true;
    m_DragAlongFrames = false;
    m_DragAlongValues = false;
    // Keeps the key as it was at the start of the drag, while m_EditKey below is the copy that is
    // shown.
    m_DragOrigin.reset(key->duplicate());
    SetCurrentFrame(key->time);
    m_EditKey.reset(key->duplicate());
    m_EditingKeys.clear();
    {
        // Lets GetDisplayKey return working copies during the loop; the earlier value comes back
        // at the end of the block.
        MoScopedValue<const MoAttribute*> drawing(&m_DrawingAttribute, m_Attribute);
        for (const auto& [frame, stored] : m_KeyList) {
            // The pressed key already has its copy in m_EditKey. A second one in m_EditingKeys
            // would take precedence in GetDisplayKey and hide it.
            if (frame == key->time || !m_SelectedFrames.count(frame)) continue;
            if (const MoKeyframe* shown = GetDisplayKey(stored)) m_EditingKeys[frame].reset(shown->duplicate());
        }
    }
    // The cursor shows the possible directions: both for a number with a free frame beside it,
    // only up and down when the neighbours are taken, only sideways for a track without numbers.
    if (IsNumericAttribute())
        SetGraphCursor(HasFreeNeighbourFrame(key->time) ? crSizeAll : crVSplit);
    else
        SetGraphCursor(crHSplit);
    m_DragFrame = key->time;
    m_DragFrameActive = true;
}

void MoCurveEditorCore::SelectKeysInRect() {
    if (m_Attribute && m_Attribute->keyframeDic_.empty()) return;
    if (m_Attribute && m_AttributeKind != MoAttributeKind::invalid) {
        // Both corners are snapped and then sorted, so the rectangle may be drawn in any
        // direction.
        const TPointF a = SnapPoint(m_RectStart.X, m_RectStart.Y), b = SnapPoint(m_RectEnd.X, m_RectEnd.Y);
        const float left = std::min(a.X, b.X), right = std::max(a.X, b.X);
        const float top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
        using V = MoKeyValueType;
        const V type = GetAttributeTraits(m_AttributeKind).valueType;
        const bool selectable = type == V::boolean || type == V::integer || type == V::floating ||
                                type == V::colorBlend || type == V::vertex || type == V::deform;
        if (selectable) {
            // Makes the keys count where the graph shows them, working copies included.
            MoScopedValue<const MoAttribute*> drawing(&m_DrawingAttribute, m_Attribute);
            // The left and top edges with a small relative tolerance.
            auto atLeast = [](float v, float edge) { return v >= edge - std::fabs(edge) * 1.25e-6f; };
            for (const auto& [frame, stored] : m_Attribute->keyframeDic_) {
                const MoKeyframe* key = GetDisplayKey(stored);
                // With a margin of 50 and a zoom of 10, frame 3 lies at ceil(50 + 30 + 0.5) = 81.
                // The row below is rounded the same way, with larger values higher up.
                const float x = std::ceil(static_cast<float>(m_LeftMargin) + static_cast<float>(frame) * m_FrameZoom + 0.5f);
                const float y = std::ceil(static_cast<float>(m_ZeroY - GetKeyPlotValue(key) * m_ValueZoom) + 0.5f);
                // Left and top edges are inside, right and bottom edges outside. The tolerance at
                // an edge of 800 is 0.001. Keys outside are deselected, so the selection follows a
                // shrinking rectangle too.
                if (atLeast(x, left) && x < right && atLeast(y, top) && y < bottom)
                    m_SelectedFrames.insert(frame);
                else
                    m_SelectedFrames.erase(frame);
            }
        }
    }
    m_View.refreshControls();
}

int MoCurveEditorCore::InterpolationTypeIndex(MoInterpolationType type) const {
    if (!m_Project) return -1;
    const auto& types = m_Project->supportedInterpolationTypes;
    // The list ends at its first invalid entry; a type not found before it gives -1.
    for (std::size_t i = 0; i < types.size() && types[i] != MoInterpolationType::invalid; ++i)
        if (types[i] == type) return static_cast<int>(i);
    return -1;
}

MoInterpolationType MoCurveEditorCore::InterpolationTypeAt(int index) const {
    if (!m_Project) return MoInterpolationType::none;
    const auto& types = m_Project->supportedInterpolationTypes;
    // An index outside the list, such as the -1 of InterpolationTypeIndex, gives none. One past
    // the end marker but inside the list can still give invalid, so callers test for that.
    if (index < 0 || index >= static_cast<int>(types.size())) return MoInterpolationType::none;
    return types[static_cast<std::size_t>(index)];
}

void MoCurveEditorCore::applyRightInterpolation(int index) {
    const MoKeyframe* key = GetKeyAtCurrent();
    if (!key) key = GetNextKey();
    if (!key) return;
    const MoInterpolationType type = InterpolationTypeAt(index);
    // Choosing the type the key already has makes no edit, so its handles stay as they are.
    if (type == MoInterpolationType::invalid || type == key->ipType) return;
    // The change is made on a copy, since the model's key is only altered through ReplaceKey.
    const std::unique_ptr<MoKeyframe> changed(key->duplicate());
    changed->ipType = type;
    changed->SetDefaultCurveParameter();
    ReplaceKey(*changed);
}
