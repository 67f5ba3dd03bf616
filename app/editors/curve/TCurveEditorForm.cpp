// The curve editor's window: construction, the static operations on the one
// window, binding a track, following the current part, and the view the
// core draws into.
#include "app/editors/curve/TCurveEditorForm.h"

#include "app/editors/curve/TCurveEditorValueDlg.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

MO_DEFINE_CLASS(TCurveEditorForm, MoModelessToolWindow)

TCurveEditorForm* CurveEditorForm = nullptr;
TCurveEditorForm* TCurveEditorForm::m_Instance = nullptr;
int TCurveEditorForm::m_WindowLeft = 200;
int TCurveEditorForm::m_WindowTop = 200;
int TCurveEditorForm::m_WindowWidth = 640;
int TCurveEditorForm::m_WindowHeight = 400;
int TCurveEditorForm::m_Zoom = 100;
bool TCurveEditorForm::m_isFullScreen = false;
MoCurveEditorWindowSettings TCurveEditorForm::m_Settings;
bool TCurveEditorForm::m_RefreshingControls = false;

// The result of new is not needed: the constructor itself points m_Instance at the window. Once a
// window exists, it is returned and owner is ignored.
TCurveEditorForm* TCurveEditorForm::CreateInstance(TComponent* owner) {
    if (!m_Instance) new TCurveEditorForm(owner);
    return m_Instance;
}

// The order matters. The core gets its frames and settings first, bindForm must run before
// LoadResource so that the resource's names find their fields and handlers, and m_Instance is set
// last, so code that tests it while the resource loads does not yet see this window.
TCurveEditorForm::TCurveEditorForm(TComponent* owner) : MoModelessToolWindow(owner, u"ShowCurveEditor", Zoom::own) {
    mouseScreenPos = [] { return MoGetMousePos(); };
    m_Core.m_LastAttributeKind = MoAttributeKind::POSX;
    m_Zoom = 100;
    if (const MoTimelineHost* timeline = MoGetControllerHosts().timeline) {
        m_Core.m_FrameCount = timeline->frameCount();
        m_Core.m_CurrentFrame = timeline->currentFrame();
    }
    m_Core.syncXYZoom = m_Settings.syncXYZoom;
    m_Core.zoomMulFactorByWheel = m_Settings.zoomMulFactorByWheel;
    // Buttons count from 1, so button 3 is buttons[2]; other numbers and unbound buttons are
    // ignored. The array is built on each call because the fields are still null when this
    // callback is installed.
    m_Core.onZoomButtonState = [this](int button, bool enabled) {
        TSpeedButton* const buttons[] = {Button1, Button2, Button3, Button4};
        if (button >= 1 && button <= 4 && buttons[button - 1]) buttons[button - 1]->SetEnabled(enabled);
    };
    TakeMainStyleBook();
    bindForm();
    LoadResource(u"CurveEditorForm");
    hostRegistration_.Register(this);
    curveEditorForm_.Point(CurveEditorForm, this);
    instance_.Point(m_Instance, this);
}

// The body runs before any member is destroyed, so the core and the globals are still in place
// while the keys are discarded.
TCurveEditorForm::~TCurveEditorForm() { m_Core.DiscardEditingKeys(); }

// Each name has to match the form resource's spelling. The value box's handlers are not bound
// here, since FormCreate makes that box and attaches them itself.
void TCurveEditorForm::bindForm() {
    BindField(u"Layout1", Layout1);
    BindField(u"Label1", Label1);
    BindField(u"Label2", Label2);
    BindField(u"Label3", Label3);
    BindField(u"Label4", Label4);
    BindField(u"Label5", Label5);
    BindField(u"DPopupBox1", DPopupBox1);
    BindField(u"DPopupBox2", DPopupBox2);
    BindField(u"DPopupBox3", DPopupBox3);
    BindField(u"CheckBox1", CheckBox1);
    BindField(u"NumberBox1d", NumberBox1d);
    BindField(u"FrameAllButton", FrameAllButton);
    BindField(u"FrameSelectionButton", FrameSelectionButton);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindField(u"Button3", Button3);
    BindField(u"Button4", Button4);
    BindField(u"HelpButtonBg", HelpButtonBg);
    BindField(u"HelpButton", HelpButton);
    BindField(u"Layout2", Layout2);
    BindField(u"ScrollBox1", ScrollBox1);
    BindField(u"Image1", Image1);
    BindField(u"RedrawTimer", RedrawTimer);
    BindHandler(u"FormCreate", &TCurveEditorForm::FormCreate);
    BindHandler(u"FormDestroy", &TCurveEditorForm::FormDestroy);
    BindHandler(u"FormShow", &TCurveEditorForm::FormShow);
    BindHandler(u"FormActivate", &TCurveEditorForm::FormActivate);
    BindHandler(u"FormDeactivate", &TCurveEditorForm::FormDeactivate);
    BindHandler(u"FormClose", &TCurveEditorForm::FormClose);
    BindHandler(u"FormResize", &TCurveEditorForm::FormResize);
    BindHandler(u"FormKeyDown", &TCurveEditorForm::FormKeyDown);
    BindHandler(u"FormMouseMove", &TCurveEditorForm::FormMouseMove);
    BindHandler(u"FormMouseWheel", &TCurveEditorForm::FormMouseWheel);
    BindHandler(u"Layout1Resize", &TCurveEditorForm::Layout1Resize);
    BindHandler(u"Layout2Resize", &TCurveEditorForm::Layout2Resize);
    BindHandler(u"Layout2MouseWheel", &TCurveEditorForm::Layout2MouseWheel);
    BindHandler(u"ScrollBox1Resize", &TCurveEditorForm::ScrollBox1Resize);
    BindHandler(u"ScrollBox1MouseWheel", &TCurveEditorForm::ScrollBox1MouseWheel);
    BindHandler(u"ScrollBox1MouseDown", &TCurveEditorForm::ScrollBox1MouseDown);
    BindHandler(u"ScrollBox1MouseMove", &TCurveEditorForm::ScrollBox1MouseMove);
    BindHandler(u"ScrollBox1MouseUp", &TCurveEditorForm::ScrollBox1MouseUp);
    BindHandler(u"Image1Paint", &TCurveEditorForm::Image1Paint);
    BindHandler(u"Image1Resize", &TCurveEditorForm::Image1Resize);
    BindHandler(u"Image1MouseDown", &TCurveEditorForm::Image1MouseDown);
    BindHandler(u"Image1MouseMove", &TCurveEditorForm::Image1MouseMove);
    BindHandler(u"Image1MouseUp", &TCurveEditorForm::Image1MouseUp);
    BindHandler(u"Image1MouseWheel", &TCurveEditorForm::Image1MouseWheel);
    BindHandler(u"DPopupBox1Change", &TCurveEditorForm::DPopupBox1Change);
    BindHandler(u"DPopupBox2Change", &TCurveEditorForm::DPopupBox2Change);
    BindHandler(u"DPopupBox3Change", &TCurveEditorForm::DPopupBox3Change);
    BindHandler(u"CheckBox1Change", &TCurveEditorForm::CheckBox1Change);
    BindHandler(u"FrameAllButtonClick", &TCurveEditorForm::FrameAllButtonClick);
    BindHandler(u"FrameSelectionButtonClick", &TCurveEditorForm::FrameSelectionButtonClick);
    BindHandler(u"Button1Click", &TCurveEditorForm::Button1Click);
    BindHandler(u"Button2Click", &TCurveEditorForm::Button2Click);
    BindHandler(u"Button3Click", &TCurveEditorForm::Button3Click);
    BindHandler(u"Button4Click", &TCurveEditorForm::Button4Click);
    BindHandler(u"HelpButtonClick", &TCurveEditorForm::HelpButtonClick);
    BindHandler(u"RedrawTimerTimer", &TCurveEditorForm::RedrawTimerTimer);
}

void TCurveEditorForm::FormCreate(TObject*) {
    MoLocalizeTexts(this, UnicodeString());
    // The colon follows the text in every language.
    for (TLabel* label : {Label2, Label3, Label4, Label5}) label->SetText(label->Text() + u" :");
    // The designed popups serve as they are; the number box becomes ours.
    m_LeftInterpolationBox = DPopupBox1;
    m_RightInterpolationBox = DPopupBox2;
    m_KindBox = DPopupBox3;
    // Selecting an item in code is not a user's choice, so the interpolation boxes count as not
    // ready while they get their first index.
    m_ControlsReady = false;
    m_LeftInterpolationBox->SetItemIndex(0);
    m_RightInterpolationBox->SetItemIndex(0);
    m_ControlsReady = true;
    CheckBox1->SetIsChecked(false);

    // The designed box stays as a hidden member and ours takes its place. The resource knows
    // nothing of the new box, so its name, format and events are set by hand.
    m_ValueBox = MoReplaceTNumberBoxToMoNumberBox(NumberBox1d, false, this, 0);
    m_ValueBox->SetName(u"ValueBox");
    m_ValueBox->TextSettings()->SetHorzAlign(TTextAlign::Center);
    m_ValueBox->SetValueType(TNumValueType::Float);
    m_ValueBox->SetMaxLength(10);
    // The text is cleared before OnChange is attached below, so this setup cannot reach
    // NumberBox1dChange.
    m_ValueBox->SetTextInternal(UnicodeString());
    NumberBox1d->SetVisible(false);
    m_ValueBox->OnChange = TNotifyEvent(this, &TCurveEditorForm::NumberBox1dChange);
    m_ValueBox->OnMouseDown = TMouseEvent(this, &TCurveEditorForm::NumberBox1dMouseDown);
    m_ValueBox->OnMouseUp = TMouseEvent(this, &TCurveEditorForm::NumberBox1dMouseUp);
    m_ValueBox->OnKeyDown = TKeyEvent(this, &TCurveEditorForm::NumberBox1dKeyDown);
    m_ValueBox->OnExit = TNotifyEvent(this, &TCurveEditorForm::NumberBox1dExit);
    // The core asks for curve parameters through this callback and so needs no knowledge of the
    // dialog. The four current values go by reference, for the dialog to change in place; the
    // defaults go by value.
    m_Core.editCurveParameters = [this](float& startT, float& startV, float& endT, float& endV, float defaultStartT,
                                        float defaultStartV, float defaultEndT, float defaultEndV) {
        return TCurveEditorValueDlg::Execute(this, startT, startV, endT, endV, defaultStartT, defaultStartV,
                                             defaultEndT, defaultEndV);
    };

    m_Core.createResources();
    ScrollBox1->SetAutoHide(true);
    Image1->SetCanFocus(true);
    ScrollBox1->SetCanFocus(true);
    MoSetFloatingWindowLevel(this);
    RedrawTimer->SetEnabled(true);
    MoSetTestItems(Image1, [this] { return m_Core.testItems(); });
    arrangeToolStrip();
    RefreshControls();
}

void TCurveEditorForm::FormDestroy(TObject*) { m_Core.DiscardEditingKeys(); }

// ---- static operations ----

void TCurveEditorForm::CurveEditor_Open(MoAttribute* track) {
    TCurveEditorForm* form = m_Instance;
    if (form) {
        // True when this call brings the window back, from hidden or from suspended painting. It
        // has to be read before Open changes the visibility. Passed on as force, it makes the
        // graph fit again, while a window already in view on the same track keeps its zoom.
        const bool shown = !form->Visible() || form->m_Core.m_PaintSuspended;
        form->Open(false);
        form->m_Core.m_PaintSuspended = false;
        CurveEditor_SetAttribute(track, shown);
    } else {
        form = new TCurveEditorForm(Application->MainForm());
        // The constructor has already set m_Instance, so the static call reaches the new window.
        // The track is bound before Open so that the window's first showing already has it.
        CurveEditor_BindAttribute(track);
        form->Open(false);
        if (gGxGuiShell) gGxGuiShell->RegisterForm(form);
    }
    form->ScrollBox1->SetFocus();
    // Cleared after the focus change, so no fit is left owing once the window is open.
    form->m_Core.m_FitPending = false;
}

void TCurveEditorForm::CurveEditor_Close() {
    if (m_Instance && m_Instance->Visible()) m_Instance->Close();
}

void TCurveEditorForm::ShowToolWindow(bool show) {
    // Before the first window exists CurveEditor_GetAttribute answers null, so the window then
    // opens without a track.
    if (show)
        CurveEditor_Open(CurveEditor_GetAttribute());
    else
        CurveEditor_Close();
}

void TCurveEditorForm::CurveEditor_Reset() {
    TCurveEditorForm* form = m_Instance;
    if (!form) return;
    form->m_Core.Reset();
    // Dropping the callback ends whatever PostTimerProc had left running on the redraw timer.
    form->m_TimerProc = nullptr;
    m_Zoom = 100;
    // The header's controls stay unarmed until a track is bound or Rebuild runs.
    form->m_ControlsReady = false;
    // With the image as large as its panel and the viewport at the origin, the graph is back at
    // its unscrolled starting view.
    form->Image1->SetSize(form->Layout2->Width(), form->Layout2->Height());
    form->ScrollBox1->SetViewportPosition(TPointF(0, 0));
    form->RefreshControls();
}

void TCurveEditorForm::CurveEditor_BindAttribute(MoAttribute* track) {
    TCurveEditorForm* form = m_Instance;
    if (!form) return;
    const MoProject* project = form->m_Core.project();
    // This depends on the current part and not on the track: a part without a track of this kind
    // still lets the user pick another kind.
    if (form->m_KindBox) form->m_KindBox->SetEnabled(project && project->currentPart_);
    form->m_Core.BindAttribute(track);
    // A reset left the header's controls unarmed: a bound track arms them,
    // or the user's changes of the interpolation boxes would be ignored.
    if (form->m_Core.m_Attribute) form->m_ControlsReady = true;
}

void TCurveEditorForm::CurveEditor_SetAttribute(MoAttribute* track, bool force) {
    TCurveEditorForm* form = m_Instance;
    if (!form) return;
    MoCurveEditorCore& core = form->m_Core;
    // The comparison must come before CurveEditor_BindAttribute, which replaces the core's track.
    // A different track owes a fit, and its zoom buttons start enabled, since the core may have
    // disabled some of them for the track before.
    if (track != core.m_Attribute) {
        core.m_FitPending = true;
        for (TSpeedButton* button : {form->Button1, form->Button2, form->Button3, form->Button4})
            button->SetEnabled(true);
    }
    if (force) core.m_FitPending = true;
    CurveEditor_BindAttribute(track);
    form->RefreshControls();
    // A new track, a forced call or a fit still owed from earlier rebuilds the graph and zooms to
    // all keys. Setting the same track again without force only updates the data extent, so the
    // user's zoom survives an edit.
    if (core.m_FitPending) {
        core.Rebuild();
        core.ZoomAllKeys();
    } else {
        core.UpdateDataExtent();
    }
    core.m_FitPending = false;
    core.m_CurvesHidden = false;
}

MoAttribute* TCurveEditorForm::CurveEditor_GetAttribute() { return m_Instance ? m_Instance->m_Core.m_Attribute : nullptr; }

// This is the core's own set and not a copy: changes through the pointer alter the selection at
// once, and the pointer is good only as long as the window exists.
std::set<int>* TCurveEditorForm::CurveEditor_GetKeySelection() {
    return m_Instance ? &m_Instance->m_Core.m_SelectedFrames : nullptr;
}

MoAttributeKind TCurveEditorForm::CurrentAttributeKind() {
    return m_Instance ? m_Instance->m_Core.m_AttributeKind : MoAttributeKind::invalid;
}

MoAttributeKind TCurveEditorForm::LastAttributeKind() {
    return m_Instance ? m_Instance->m_Core.m_LastAttributeKind : MoAttributeKind::invalid;
}

int TCurveEditorForm::CurveEditor_GetCurrent() { return m_Instance ? m_Instance->m_Core.m_CurrentFrame : -1; }

void TCurveEditorForm::CurveEditor_SetCurrent(int frame) {
    TCurveEditorForm* form = m_Instance;
    if (!form) return;
    MoCurveEditorCore& core = form->m_Core;
    // The frame is held within the track's range: with 100 frames, -5 becomes 0 and 250 becomes
    // 99.
    if (frame < 0) frame = 0;
    if (frame > core.m_FrameCount - 1) frame = core.m_FrameCount - 1;
    core.m_CurrentFrame = frame;
    // A frame change that began in this editor does not scroll, so the graph holds still under the
    // user's pointer.
    if (!MoCurveEditorCore::m_FrameChangeFromEditor) core.scrollFrameIntoView(frame);
    form->RefreshControls();
}

// ---- members ----

void TCurveEditorForm::Rebuild(MoProject* project) {
    m_Core.setProject(project);
    // Without a project both areas are disabled and the popups keep their former items; they are
    // filled anew when a project comes.
    Layout1->SetEnabled(project != nullptr);
    Layout2->SetEnabled(project != nullptr);
    m_ControlsReady = false;
    if (project) {
        for (TPopupBox* box : {m_LeftInterpolationBox, m_RightInterpolationBox}) {
            box->Items()->Clear();
            for (MoInterpolationType type : project->supportedInterpolationTypes) {
                // The invalid type ends the list, so entries after it are not offered.
                if (type == MoInterpolationType::invalid) break;
                box->Items()->Add(enumDisplayName(type));
            }
        }
        m_KindBox->Items()->Clear();
        // The core fills m_KindBoxKinds, and the items are added in the same order, so the popup's
        // item index is also the index into that vector.
        m_Core.buildKindPens(m_KindBoxKinds);
        // If the core's kind is not in the list, the first item is selected; an empty list selects
        // nothing (-1).
        int selected = 0;
        for (std::size_t i = 0; i < m_KindBoxKinds.size(); ++i) {
            m_KindBox->Items()->Add(enumDisplayName(m_KindBoxKinds[i]));
            if (m_KindBoxKinds[i] == m_Core.m_AttributeKind) selected = static_cast<int>(i);
        }
        // The former value is put back instead of false, so a Rebuild that runs inside another
        // leaves the outer one's guard set.
        const bool rebuilding = m_Rebuilding;
        m_Rebuilding = true;
        m_KindBox->SetItemIndex(m_KindBoxKinds.empty() ? -1 : selected);
        m_Rebuilding = rebuilding;
    }
    // Set outright, not restored, so Rebuild also arms controls that a reset had left unarmed.
    m_ControlsReady = true;
}

void TCurveEditorForm::UpdatePart(MoPart* part) {
    // The track is looked up by the last kind, so picking another part stays on the same
    // attribute.
    const MoAttributeKind kind = LastAttributeKind();
    const MoProject* project = m_Core.project();
    const MoAnime* anime = project ? project->currentAnime_ : nullptr;
    MoAttribute* track = nullptr;
    // A locked part counts as having no track, as does a kind the editor does not show or a part
    // without an animation here. All of these end in the reset below.
    if (part && anime && !part->locked && MoCurveEditorShowsKind(kind))
        if (const MoPartAnime* partAnime = anime->anime(part)) track = partAnime->getAttribute(kind);
    // Forced, so the graph is fitted even when the part's track is the one already bound.
    if (track)
        CurveEditor_SetAttribute(track, true);
    else
        CurveEditor_Reset();
}

void TCurveEditorForm::SetKeySelection(const std::vector<int>& frames) {
    // The set sorts the frames and drops duplicates: 7, 3, 3 becomes 3, 7. The keys themselves do
    // not change, so a repaint is enough.
    m_Core.m_SelectedFrames = std::set<int>(frames.begin(), frames.end());
    Image1->Repaint();
}

bool TCurveEditorForm::GetKeySelection(std::vector<int>& frames) const {
    // Replaces what the caller's vector held, in ascending order. An empty selection still answers
    // true.
    frames.assign(m_Core.m_SelectedFrames.begin(), m_Core.m_SelectedFrames.end());
    return true;
}

void TCurveEditorForm::ZoomChangeHV(int direction, bool atMouse) {
    m_Core.ZoomChangeHV(direction, atMouse);
    Invalidate();
}

void TCurveEditorForm::withControlsHeld(const std::function<void()>& change) {
    // The former state is restored rather than set to true, so calls can nest and controls left
    // unarmed by a reset stay that way.
    const bool ready = m_ControlsReady;
    m_ControlsReady = false;
    change();
    m_ControlsReady = ready;
}

// ---- the view of the core ----

TSizeF TCurveEditorForm::graphPanelSize() const { return TSizeF(Layout2->Width(), Layout2->Height()); }

// What the viewport leaves of the scroll box is taken up by its bars: a box 640 wide with a
// viewport of 623 gives 17. Without bars the difference is zero, and it is never reported as
// negative.
TSizeF TCurveEditorForm::scrollBarThickness() const {
    const TSizeF viewport = ScrollBox1->ViewportSize();
    return TSizeF(std::max(0.0f, ScrollBox1->Width() - viewport.Width()),
                  std::max(0.0f, ScrollBox1->Height() - viewport.Height()));
}

TPointF TCurveEditorForm::viewportPosition() const { return ScrollBox1->ViewportPosition(); }

void TCurveEditorForm::setViewportPosition(TPointF position) { ScrollBox1->SetViewportPosition(position); }

TSizeF TCurveEditorForm::imageSize() const { return TSizeF(Image1->Width(), Image1->Height()); }

void TCurveEditorForm::setImageSize(TSizeF size) { Image1->SetSize(size.Width(), size.Height()); }

void TCurveEditorForm::setScrollBarsShown(bool shown) { ScrollBox1->SetShowScrollBars(shown); }

TRectF TCurveEditorForm::contentBounds() const { return ScrollBox1->ContentBounds(); }

bool TCurveEditorForm::graphPressed() const { return Image1->Pressed(); }

// Goes from screen to form coordinates and then subtracts the panel's corner: a pointer at (120,
// 90) in the form, with the panel at (0, 40), gives (120, 50). The result is not clamped, so a
// pointer outside the panel gives negative or larger values.
TPointF TCurveEditorForm::panelMousePoint() const {
    const TPointF client = ScreenToClient(mouseScreenPos());
    const TPointF panel = Layout2->LocalToAbsolute(TPointF(0, 0));
    return TPointF(client.X - panel.X, client.Y - panel.Y);
}

// Both controls get the cursor, since the pointer is over the scroll box wherever the image does
// not cover it.
void TCurveEditorForm::setGraphCursor(TCursor cursor) {
    ScrollBox1->SetCursor(cursor);
    Image1->SetCursor(cursor);
}

void TCurveEditorForm::invalidate() { Invalidate(); }
