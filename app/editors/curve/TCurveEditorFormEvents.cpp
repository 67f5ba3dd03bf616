// The curve editor's window events: painting, showing, activation,
// closing, resizing, the keys, the wheel and the tool bar's zoom buttons.
#include "app/editors/curve/TCurveEditorForm.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellHost.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

void TCurveEditorForm::Image1Paint(TObject*, TCanvas* canvas, const TRectF&) { m_Core.Image1Paint(canvas); }

void TCurveEditorForm::FormShow(TObject* sender) {
    MoModelessToolWindow::FormShow(sender);
    // RedrawTimerTimer puts the timer to rest once the window is hidden; without this wake, redraw
    // requests would go unanswered after the next showing.
    RedrawTimer->Wake();
}

// Undoes the suspension that FormClose or Escape left behind; until then PostTimerProc refuses
// callbacks. A pending fit is rebuilt before the header is refreshed, so the header reads the
// rebuilt state.
void TCurveEditorForm::FormActivate(TObject*) {
    if (m_Core.m_FitPending) m_Core.Rebuild();
    RefreshControls();
    m_Core.m_PaintSuspended = false;
    MoAvoidMenuFlickerSection flicker;
    if (gGxGuiShell)
        for (const char16_t* command : {u"CopyCurveParam", u"PasteCurveParam", u"PasteCurveFlipParam"})
            gGxGuiShell->SetCommandEnabled(command, true, false);
}

void TCurveEditorForm::FormDeactivate(TObject* sender) {
    // The level again, and the value box commits what was typed into it
    // before the header shows the key once more.
    MoModelessToolWindow::FormDeactivate(sender);
    // When painting is suspended no drag is left to end: FormClose cancels it before setting the
    // flag, and Escape hides the window only when no drag is running.
    if (m_Core.m_PaintSuspended) return;
    // A drag loses the mouse with the window: it ends without a change.
    if (m_Core.dragging()) {
        m_Core.CancelDrags();
        Image1->SetPressed(false);
    }
    m_Core.SetGraphCursor(crDefault);
    RefreshControls();
}

// A maximized window is not recorded, so the last normal bounds survive and are what the workspace
// layout stores.
void TCurveEditorForm::keepWindowBounds() {
    if (MoIsFormMaximized(this)) return;
    m_WindowLeft = Left();
    m_WindowTop = Top();
    m_WindowWidth = Width();
    m_WindowHeight = Height();
}

// The bounds and the maximized state are taken while the window still has them. If
// m_PaintSuspended is already set, as after Escape has hidden the form, this part is skipped and
// only the base handler runs.
void TCurveEditorForm::FormClose(TObject* sender, TCloseAction& action) {
    if (!m_Core.m_PaintSuspended) {
        m_isFullScreen = MoIsFormMaximized(this);
        keepWindowBounds();
        if (m_Core.dragging()) {
            m_Core.CancelDrags();
            m_Core.SetGraphCursor(crArrow);
        }
        m_Core.m_PaintSuspended = true;
    }
    MoModelessToolWindow::FormClose(sender, action);
}

void TCurveEditorForm::FormResize(TObject*) {
    // Holds a visible window to at least 640 by 120: 500 by 300 becomes 640 by 300. Bounds from a
    // stored layout are exempt through m_ApplyingSettings, and a hidden form is left as it is.
    if (!m_ApplyingSettings && Visible() && (Width() < 640 || Height() < 120)) {
        SetWidth(std::max(Width(), 640));
        SetHeight(std::max(Height(), 120));
    }
    keepWindowBounds();
    // The bounds are recorded even when the graph's controls are not there; the rest needs all
    // three.
    if (!Layout2 || !ScrollBox1 || !Image1) return;
    // With no track there is nothing to scroll: the image takes exactly the panel's size and the
    // view returns to the origin.
    if (!m_Core.m_Attribute) {
        Image1->SetSize(Layout2->Width(), Layout2->Height());
        ScrollBox1->SetViewportPosition(TPointF(0, 0));
    }
    if (m_Core.m_FitPending) {
        m_Core.Rebuild();
        RefreshControls();
    } else if (m_Core.m_Attribute) {
        RefreshControls();
    }
}

// The tool strip keeps its groups in one row of 33 pixels while the window
// is wide enough; a narrower window moves the groups that do not fit into
// further rows, so that no control is cut off.
void TCurveEditorForm::Layout1Resize(TObject*) { arrangeToolStrip(); }

// Places each group in two passes: the first measures its extent from the designed positions, the
// second moves its controls. With a strip 400 wide and three groups of 100, 250 and 150, the first
// starts at 8 and the second at 112, ending at 362. The third would run from 366 to 516, so it
// goes to x 8, y 33, and the strip becomes 66 high. The guard is needed because setting that
// height can raise Layout1Resize again.
void TCurveEditorForm::arrangeToolStrip() {
    if (!Layout1 || m_ArrangingToolStrip) return;
    MoScopedValue<bool> arranging(&m_ArrangingToolStrip, true);
    const std::vector<std::vector<TControl*>> groups = {
        {DPopupBox3},
        {Label1, Label2, DPopupBox1, Label3, DPopupBox2},
        {Label5, CheckBox1, Label4, m_ValueBox},
        {FrameAllButton, FrameSelectionButton, Button1, Button2, Button3, Button4, HelpButtonBg},
    };
    constexpr float kRow = 33, kLeft = 8, kGap = 4;
    float x = kLeft, y = 0;
    for (const std::vector<TControl*>& group : groups) {
        float start = 0, end = 0;
        bool any = false;
        for (TControl* control : group) {
            if (!control) continue;
            // The designed place, taken once: the group keeps its spacing.
            const TPointF designed = m_DesignedPlaces.emplace(control, control->Position()->Point()).first->second;
            start = any ? std::min(start, designed.X) : designed.X;
            end = any ? std::max(end, designed.X + control->Width()) : designed.X + control->Width();
            any = true;
        }
        // A group whose controls are all missing takes neither room nor a gap.
        if (!any) continue;
        // The first test keeps a group wider than the strip at the start of its row; without it,
        // such a group would leave an empty row above itself.
        if (x > kLeft && x + (end - start) > Layout1->Width()) {
            x = kLeft;
            y += kRow;
        }
        for (TControl* control : group) {
            if (!control) continue;
            const TPointF designed = m_DesignedPlaces[control];
            // The offset inside the group is kept: with the group's left edge designed at 200, a
            // control designed at 230 lands at 142 when the group starts at 112. The designed Y is
            // kept too, moved down by whole rows.
            control->Position()->SetPoint(TPointF(x + designed.X - start, y + designed.Y));
        }
        x += end - start + kGap;
    }
    if (Layout1->Height() != y + kRow) Layout1->SetHeight(y + kRow);
}

void TCurveEditorForm::Layout2Resize(TObject*) {}
void TCurveEditorForm::ScrollBox1Resize(TObject*) {}
void TCurveEditorForm::Image1Resize(TObject*) {}

void TCurveEditorForm::FormKeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    // Escape works in two steps: during a drag it only cancels the drag and the window stays; the
    // next press hides the window. The key is cleared in both cases, so nothing else acts on it.
    if (key == vkEscape) {
        key = 0;
        if (m_Core.dragging()) {
            m_Core.CancelDrags();
            Image1->SetPressed(false);
            RefreshControls();
            m_Core.SetGraphCursor(crArrow);
            return;
        }
        // Hides without going through FormClose, so the suspension has to be set here.
        // FormActivate lifts it when the window comes back.
        Hide();
        m_Core.m_PaintSuspended = true;
        if (TCommonCustomForm* mainForm = Application->MainForm()) mainForm->Activate();
        return;
    }
    // Arrow and scroll keys belong to the graph only while it has the focus; otherwise they stay
    // with the value box or a popup.
    if (!ScrollBox1->IsFocused() && !Image1->IsFocused()) return;
    if (key == vkLeft || key == vkRight) {
        // At frame 12, left asks for frame 11 and right for frame 13.
        gController.SetCurrentTime(m_Core.m_CurrentFrame + (key == vkLeft ? -1 : 1));
        key = 0;
        return;
    }
    if (m_Core.scrollKey(key)) {
        key = 0;
        Invalidate();
    }
}

void TCurveEditorForm::FormMouseMove(TObject*, TShiftState, float, float) {
    if (Active()) Invalidate();
}

void TCurveEditorForm::Image1MouseWheel(TObject*, TShiftState shift, int wheelDelta, bool& handled) {
    handled = m_Core.GraphMouseWheel(shift, wheelDelta);
}

// The form, the panel and the scroll box leave the wheel to the graph.
void TCurveEditorForm::FormMouseWheel(TObject*, TShiftState, int, bool&) {}
void TCurveEditorForm::Layout2MouseWheel(TObject*, TShiftState, int, bool&) {}
void TCurveEditorForm::ScrollBox1MouseWheel(TObject*, TShiftState, int, bool&) {}

void TCurveEditorForm::FrameAllButtonClick(TObject*) {
    m_Core.ZoomAllKeys();
    Invalidate();
}

void TCurveEditorForm::FrameSelectionButtonClick(TObject*) {
    m_Core.ZoomKeysSelectedOrInPlaybackRange();
    Invalidate();
}

void TCurveEditorForm::Button1Click(TObject*) {
    m_Core.ZoomFrameAxisStep(1, false);
    Invalidate();
}

void TCurveEditorForm::Button2Click(TObject*) {
    m_Core.ZoomFrameAxisStep(-1, false);
    Invalidate();
}

void TCurveEditorForm::Button3Click(TObject*) {
    m_Core.ZoomValueAxis(1, false);
    Invalidate();
}

void TCurveEditorForm::Button4Click(TObject*) {
    m_Core.ZoomValueAxis(-1, false);
    Invalidate();
}

void TCurveEditorForm::HelpButtonClick(TObject*) { showHelpPage(u"CurveEditor"); }

void TCurveEditorForm::applySettingsBounds(int left, int top, int width, int height) {
    // Each setter can raise FormResize while the bounds are only half applied. Without the flag
    // that handler would widen a visible window to its own minimum in between.
    MoScopedValue<bool> applying(&m_ApplyingSettings, true);
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}
