// The curve editor's pointer events, passed to the core, and the header's
// edits: the left interpolation popup, the kind popup, the handle sync box
// and the value box; the redraw timer and its posted callback.
#include "app/editors/curve/TCurveEditorForm.h"

#include "app/editing/MoController.h"
#include "app/editors/curve/MoCurveValueText.h"
#include "app/editors/curve/TCurveEditorValueDlg.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <memory>

void TCurveEditorForm::Image1MouseDown(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    m_Core.graphMouseDown(button, shift, x, y);
}

void TCurveEditorForm::Image1MouseMove(TObject*, TShiftState shift, float x, float y) {
    m_Core.graphMouseMove(shift, x, y);
}

void TCurveEditorForm::Image1MouseUp(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    m_Core.graphMouseUp(button, shift, x, y, Image1->ReleaseCutOff());
}

// The scroll box around a small image: its points in image coordinates.
void TCurveEditorForm::ScrollBox1MouseDown(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    // With the view scrolled 300 to the right, a press at x 40 in the box is x 340 in the image.
    // The move and release handlers add the same offset, so a drag stays in one coordinate system.
    const TPointF viewport = ScrollBox1->ViewportPosition();
    m_Core.graphMouseDown(button, shift, x + viewport.X, y + viewport.Y);
}

void TCurveEditorForm::ScrollBox1MouseMove(TObject*, TShiftState shift, float x, float y) {
    const TPointF viewport = ScrollBox1->ViewportPosition();
    m_Core.graphMouseMove(shift, x + viewport.X, y + viewport.Y);
}

void TCurveEditorForm::ScrollBox1MouseUp(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    const TPointF viewport = ScrollBox1->ViewportPosition();
    m_Core.graphMouseUp(button, shift, x + viewport.X, y + viewport.Y, ScrollBox1->ReleaseCutOff());
}

void TCurveEditorForm::captureGraph(bool capture) {
    if (capture)
        Image1->Capture();
    else
        Image1->ReleaseCapture();
}

bool TCurveEditorForm::graphCaptured() const { return Captured() == Image1; }

// Edits the previous key, since that is the key whose type the left box shows. RefreshControls at
// the end runs even when nothing was changed, which puts the box back in line with the track. It
// runs under m_InControlChange, so it does not lead back here.
void TCurveEditorForm::DPopupBox1Change(TObject*) {
    if (m_InControlChange) return;
    MoScopedValue<bool> changing(&m_InControlChange, true);
    if (CheckBox1->IsChecked() && m_LeftInterpolationBox->ItemIndex() != m_RightInterpolationBox->ItemIndex())
        CheckBox1->SetIsChecked(false);
    if (m_ControlsReady && m_Core.project() && m_LeftInterpolationBox->IsFocused())
        if (const MoKeyframe* key = m_Core.GetPrevKey()) {
            const MoInterpolationType type = m_Core.InterpolationTypeAt(m_LeftInterpolationBox->ItemIndex());
            // An index without a type and a type the key already has are both left alone, so
            // choosing the same item again replaces no key.
            if (type != MoInterpolationType::invalid && type != key->ipType) {
                // The track's key is const here, so the change is made on a duplicate. This scope
                // owns the duplicate and frees it after ReplaceKey, which receives it by
                // reference.
                const std::unique_ptr<MoKeyframe> changed(key->duplicate());
                changed->ipType = type;
                // Called after the new type is set, so the default curve parameters are chosen
                // with that type in place.
                changed->SetDefaultCurveParameter();
                m_Core.ReplaceKey(*changed);
            }
        }
    RefreshControls();
}

// Switches the graph to another kind of track on the current part. Besides its own changes it
// ignores those made while m_Rebuilding is set, when the selection is not the user's.
void TCurveEditorForm::DPopupBox3Change(TObject*) {
    if (m_InControlChange || m_Rebuilding) return;
    MoProject* project = m_Core.project();
    if (!project) return;
    MoScopedValue<bool> changing(&m_InControlChange, true);
    const int index = m_KindBox->ItemIndex();
    // No selection gives -1, and the list could be shorter than the index; both would read outside
    // m_KindBoxKinds.
    if (index < 0 || index >= static_cast<int>(m_KindBoxKinds.size())) return;
    const MoAttributeKind kind = m_KindBoxKinds[static_cast<std::size_t>(index)];
    m_Core.m_AttributeKind = kind;
    m_Core.m_LastAttributeKind = kind;
    MoPart* part = project->currentPart_;
    if (part && part->locked) return;
    // The track stays null when there is no current part, no current animation, no animation for
    // the part, or no track of this kind. Null is passed on too, so that the former track does not
    // stay bound.
    MoAttribute* track = nullptr;
    if (part && project->currentAnime_)
        if (const MoPartAnime* partAnime = project->currentAnime_->anime(part)) track = partAnime->getAttribute(kind);
    CurveEditor_SetAttribute(track, false);
    // The focus leaves the popup, so the arrow keys go to the graph again; FormKeyDown asks for
    // this focus.
    ScrollBox1->SetFocus();
}

void TCurveEditorForm::CheckBox1Change(TObject*) {
    // There is no m_InControlChange test here. The focus test keeps out the changes made by the
    // popup handlers and RefreshControls, and the comparison keeps an unchanged flag from
    // replacing the key.
    if (m_ControlsReady && m_Core.project() && CheckBox1->IsFocused())
        if (const MoKeyframe* key = m_Core.GetKeyAtCurrent(); key && key->curve.syncStartEnd != CheckBox1->IsChecked()) {
            const std::unique_ptr<MoKeyframe> changed(key->duplicate());
            changed->curve.syncStartEnd = CheckBox1->IsChecked();
            m_Core.ReplaceKey(*changed);
        }
    Invalidate();
}

// Starts a drag on the value box: m_EditKey becomes a working duplicate of the key, commitValueBox
// writes each new number into it, and NumberBox1dMouseUp hands it to ReplaceKey. Editing keys left
// from before are discarded first, so the drag starts from the track's own key.
void TCurveEditorForm::NumberBox1dMouseDown(TObject*, TMouseButton, TShiftState, float, float) {
    gIsMouseDragging = true;
    if (!m_Core.project()) return;
    m_Core.DiscardEditingKeys();
    if (const MoKeyframe* key = m_Core.GetKeyAtCurrent()) m_Core.m_EditKey.reset(key->duplicate());
}

// Only the user's changes: the box has the focus.
void TCurveEditorForm::NumberBox1dChange(TObject*) {
    if (m_ValueBox->IsFocused()) commitValueBox();
}

// A number typed and left (Tab, a click elsewhere, another window) is the
// key's value as Return makes it; the number the header showed is left as
// it is, unrounded.
void TCurveEditorForm::NumberBox1dExit(TObject*) {
    const MoKeyframe* key = m_Core.GetKeyAtCurrent();
    // The texts are compared, made by the same format call that RefreshControls uses. Comparing
    // numbers would take the rounding of the display for an edit.
    if (!key || m_ValueBox->Text() == FormatValueText(m_Core.GetKeyPlotValue(key), false)) return;
    m_ValueBox->SetValue(MoParseDecimalC(m_ValueBox->Text()));
    // Called directly, because NumberBox1dChange does nothing once the box has lost the focus.
    commitValueBox();
}

// The common end of typing, leaving the box and dragging. The flag stops a second entry if
// restricting the number changes the box and raises its change event again.
void TCurveEditorForm::commitValueBox() {
    if (m_InControlChange) return;
    MoScopedValue<bool> changing(&m_InControlChange, true);
    MoProject* project = m_Core.project();
    const MoKeyframe* key = m_Core.GetKeyAtCurrent();
    if (!project || !key) return;
    const float v =
        static_cast<float>(MoRestrictBoxValue(m_ValueBox, &project->settings_, m_Core.m_AttributeKind, m_ValueBox->Value()));
    // Compared after the restriction: a typed number that is brought back to the key's present
    // value makes no edit.
    if (v == m_Core.GetKeyPlotValue(key)) return;
    // During a drag the duplicate from the mouse press is used again; a typed number comes without
    // a press and gets its duplicate here.
    if (!m_Core.m_EditKey) m_Core.m_EditKey.reset(key->duplicate());
    m_Core.SetKeyPlotValue(m_Core.m_EditKey.get(), v);
    Invalidate();
    m_Core.SetKeyValueFromDisplay(v);
}

void TCurveEditorForm::NumberBox1dMouseUp(TObject*, TMouseButton, TShiftState, float, float) {
    gIsMouseDragging = false;
    if (m_Core.m_EditKey) m_Core.ReplaceKey(*m_Core.m_EditKey);
}

void TCurveEditorForm::NumberBox1dKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState) {
    if (keyChar == u'+' || keyChar == u'-') {
        key = 0xFFFF;
        keyChar = 0;
        return;
    }
    if (key != vkReturn) return;
    // The typed number reads "." as the decimal point whatever the locale;
    // no number, or one out of range, is 0.
    m_ValueBox->SetValue(MoParseDecimalC(m_ValueBox->Text()));
    key = 0;
    NumberBox1dChange(sender);
}

// The same focus test as in FormKeyDown: while the user is in the value box or a popup, the
// graph's shortcuts do not take the keys.
bool TCurveEditorForm::IsShortcutkeyAcceptable() const { return ScrollBox1->IsFocused() || Image1->IsFocused(); }

bool TCurveEditorForm::KeepsFocus(const TControl* focused) const { return focused == ScrollBox1 || focused == Image1; }

// Holds one callback: a new one replaces the one still waiting. False means that it was not kept
// and will not run, because the window is hidden or painting is suspended.
bool TCurveEditorForm::PostTimerProc(std::function<bool()> callback) {
    if (!Visible() || m_Core.m_PaintSuspended) return false;
    m_TimerProc = std::move(callback);
    RedrawTimer->Wake();
    return true;
}

void TCurveEditorForm::RedrawTimerTimer(TObject*) {
    // A hidden window draws nothing: its timer rests until the next showing.
    if (!Visible() && !m_TimerProc) {
        RedrawTimer->Rest();
        return;
    }
    if (m_Core.m_RedrawRequested) {
        // Cleared before the repaints, so a request made during painting is kept for the next tick
        // instead of being lost.
        m_Core.m_RedrawRequested = false;
        ScrollBox1->Repaint();
        Image1->Repaint();
    }
    // The callback runs again at each tick until it returns true, and only then is dropped;
    // returning false is its way to ask for another try.
    if (m_TimerProc && m_TimerProc()) m_TimerProc = nullptr;
}

void TCurveEditorForm::InputCurveParam() {
    if (m_Instance) m_Instance->m_Core.InputCurveParam();
}
