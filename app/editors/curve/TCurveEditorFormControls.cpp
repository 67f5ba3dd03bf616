// The curve editor's header: the caption, the interpolation popups, the
// handle sync box, the value box and the kind popup brought in line with the
// bound track at the current frame; the right popup's edit; and the window
// settings the main window keeps in its workspace layouts.
#include "app/editors/curve/TCurveEditorForm.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editors/curve/MoCurveValueText.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyframe.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

namespace {

// Kinds whose keys have no number to edit: for a key of these, RefreshControls empties and
// disables the value box. The test is used only when a key sits at the current frame; without a
// key, the value type from the attribute traits decides what is shown.
bool valueLessKind(MoAttributeKind kind) {
    using K = MoAttributeKind;
    return kind == K::PCOL || kind == K::VCOL || kind == K::SHDR || kind == K::VERT || kind == K::DEFM;
}

}  // namespace

// Reads the whole header state anew from the core, so callers only have to change the model and
// call this. m_RefreshingControls makes a nested call return at once, for instance one started by
// a change handler while the boxes are being filled.
void TCurveEditorForm::RefreshControls() {
    if (m_RefreshingControls) return;
    MoScopedValue<bool> refreshing(&m_RefreshingControls, true);
    MoCurveEditorCore& core = m_Core;
    const UnicodeString caption = formatStringTableText(u"CurveEditorCaption");
    if (!core.m_Attribute) {
        SetCaption(caption);
        withControlsHeld([&] {
            for (TPopupBox* box : {m_LeftInterpolationBox, m_RightInterpolationBox}) {
                if (!box) continue;
                // Item 0 stands in when there is nothing to show; an empty list gets -1, since it
                // has no item 0.
                box->SetItemIndex(box->Items()->Count() > 0 ? 0 : -1);
                box->SetEnabled(false);
            }
        });
        if (CheckBox1) CheckBox1->SetEnabled(false);
        if (m_ValueBox) {
            m_ValueBox->SetEnabled(false);
            m_ValueBox->SetTextInternal(UnicodeString());
        }
        Invalidate();
        return;
    }
    SetCaption(caption + u" - " + enumDisplayName(core.m_AttributeKind));
    // The frame is taken from the timeline before the key lookups and before the track is
    // evaluated at m_CurrentFrame further down. Without a timeline host the core keeps the frame
    // values it had.
    if (const MoTimelineHost* timeline = MoGetControllerHosts().timeline) {
        core.m_FrameCount = timeline->frameCount();
        core.m_CurrentFrame = timeline->currentFrame();
    }
    const MoKeyframe* at = core.GetKeyAtCurrent();
    const MoKeyframe* prev = core.GetPrevKey();
    const MoKeyframe* next = core.GetNextKey();
    // A track without keys leaves m_LastKeyFrame as it was.
    if (const MoKeyframe* last = core.m_Attribute->lastKeyframe()) core.m_LastKeyFrame = last->time;
    // With a key at the current frame the right box shows that key's type; between keys it shows
    // the next key's. It is disabled only when there is neither.
    const MoKeyframe* right = at ? at : next;
    auto show = [&](TPopupBox* box, const MoKeyframe* key) {
        withControlsHeld([&] {
            if (key) {
                box->SetItemIndex(core.InterpolationTypeIndex(key->ipType));
            } else {
                box->SetItemIndex(box->Items()->Count() > 0 ? 0 : -1);
            }
            box->SetEnabled(key != nullptr);
        });
    };
    show(m_LeftInterpolationBox, prev);
    if (!prev) CheckBox1->SetEnabled(false);
    show(m_RightInterpolationBox, right);

    const MoAttributeKind kind = core.m_AttributeKind;
    if (at) {
        withControlsHeld([&] { CheckBox1->SetIsChecked(at->curve.syncStartEnd); });
        // Has to come after both show calls, since it compares the items they have just selected.
        // Syncing is offered only if both sides show the same interpolation, the key's own type is
        // a curve and a next key exists to end that curve.
        CheckBox1->SetEnabled(m_LeftInterpolationBox->ItemIndex() == m_RightInterpolationBox->ItemIndex() &&
                              isCurveInterpolation(at->ipType) && next);
        if (valueLessKind(kind)) {
            m_ValueBox->SetEnabled(false);
            m_ValueBox->SetTextInternal(UnicodeString());
        } else {
            m_ValueBox->SetEnabled(true);
            m_ValueBox->SetTextInternal(FormatValueText(core.GetKeyPlotValue(at), false));
        }
    } else {
        CheckBox1->SetEnabled(false);
        withControlsHeld([&] { CheckBox1->SetIsChecked(false); });
        m_ValueBox->SetEnabled(false);
        // No key here, so the box shows the track's value at the frame, for reading only. Floating
        // values pass through ToUnitValue first, integers are formatted as they are, and any other
        // value type leaves the box empty.
        const MoKeyValueType type = core.GetAttributeTraits(kind).valueType;
        if (type == MoKeyValueType::integer) {
            int value = 0;
            core.m_Attribute->value(core.m_CurrentFrame, &value);
            m_ValueBox->SetTextInternal(FormatValueText(static_cast<float>(value), false));
        } else if (type == MoKeyValueType::floating) {
            float value = 0;
            core.m_Attribute->value(core.m_CurrentFrame, &value);
            m_ValueBox->SetTextInternal(FormatValueText(core.ToUnitValue(kind, value), false));
        } else {
            m_ValueBox->SetTextInternal(UnicodeString());
        }
    }
    core.updateOverlayKinds();
    // The popup index is the position in m_KindBoxKinds, so the third listed kind selects item 2.
    // A kind that is not listed leaves the selection alone. While m_InControlChange is set,
    // DPopupBox3Change returns at once, so this selection does not bind a track again.
    const auto listed = std::find(m_KindBoxKinds.begin(), m_KindBoxKinds.end(), kind);
    if (listed != m_KindBoxKinds.end()) {
        MoScopedValue<bool> changing(&m_InControlChange, true);
        m_KindBox->SetItemIndex(static_cast<int>(listed - m_KindBoxKinds.begin()));
    }
    Invalidate();
}

// m_InControlChange stays set until the end, through RefreshControls as well, so box changes made
// on the way do not start the popup handlers a second time.
void TCurveEditorForm::DPopupBox2Change(TObject*) {
    if (m_InControlChange) return;
    MoScopedValue<bool> changing(&m_InControlChange, true);
    // Different types on the two sides cannot be synced. Only the box is cleared here:
    // CheckBox1Change writes to a key only while the check box itself has the focus.
    if (CheckBox1->IsChecked() && m_LeftInterpolationBox->ItemIndex() != m_RightInterpolationBox->ItemIndex())
        CheckBox1->SetIsChecked(false);
    // The focus test lets only the user's own choice reach the track, not a selection made by
    // code.
    if (m_ControlsReady && m_Core.project() && m_RightInterpolationBox->IsFocused())
        m_Core.applyRightInterpolation(m_RightInterpolationBox->ItemIndex());
    RefreshControls();
}

// With a form, position, size and visibility come from the live window. Without one, the bounds
// are those that keepWindowBounds last recorded or CurveEditor_SetSettings stored, and the editor
// counts as not visible.
void TCurveEditorForm::CurveEditor_GetSettings(MoCurveEditorWindowSettings* settings) {
    if (!settings) return;
    if (TCurveEditorForm* form = m_Instance) {
        settings->size = MoRectOf<int>(form->Left(), form->Top(), form->Width(), form->Height());
        settings->zoom = static_cast<float>(m_Zoom);
        settings->isVisible = form->Visible();
    } else {
        settings->size = MoRectOf<int>(m_WindowLeft, m_WindowTop, m_WindowWidth, m_WindowHeight);
        settings->zoom = static_cast<float>(m_Zoom);
        settings->isFullScreen = m_isFullScreen;
        settings->isVisible = false;
    }
    settings->zoomMulFactorByWheel = m_Settings.zoomMulFactorByWheel;
}

// The settings are stored first, so they are kept even while no form exists; with a form they are
// applied to the window and the core as well.
void TCurveEditorForm::CurveEditor_SetSettings(const MoCurveEditorWindowSettings* settings) {
    if (!settings) return;
    m_WindowLeft = settings->size.x;
    m_WindowTop = settings->size.y;
    m_WindowWidth = settings->size.w;
    m_WindowHeight = settings->size.h;
    // The cast drops the fraction: a zoom of 1.75 is kept as 1.
    m_Zoom = static_cast<int>(settings->zoom);
    m_isFullScreen = settings->isFullScreen;
    m_Settings = *settings;
    TCurveEditorForm* form = m_Instance;
    if (!form) return;
    form->m_Core.syncXYZoom = m_Settings.syncXYZoom;
    form->m_Core.zoomMulFactorByWheel = m_Settings.zoomMulFactorByWheel;
    // A layout of 200 by 50 opens as 300 by 100. This floor is lower than the 640 by 120 of
    // FormResize, which stands back while applySettingsBounds runs.
    m_WindowWidth = std::max(m_WindowWidth, 300);
    m_WindowHeight = std::max(m_WindowHeight, 100);
    form->applySettingsBounds(m_WindowLeft, m_WindowTop, m_WindowWidth, m_WindowHeight);
    // Comes last, so that a hidden window appears at its new bounds instead of moving there in
    // view.
    form->SetVisible(settings->isVisible);
}

void TCurveEditorForm::ResetWindowSettings() {
    SetTop(200);
    SetLeft(200);
    SetWidth(640);
    SetHeight(400);
    // The bounds are read back from the window instead of repeating the constants, so what is
    // stored is what the window really took. The 640 by 400 set above already meets the minimum in
    // FormResize.
    if (!m_Instance) return;
    m_WindowLeft = m_Instance->Left();
    m_WindowTop = m_Instance->Top();
    m_WindowWidth = m_Instance->Width();
    m_WindowHeight = m_Instance->Height();
    m_isFullScreen = false;
}
