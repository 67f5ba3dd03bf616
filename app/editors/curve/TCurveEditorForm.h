#pragma once
// The curve editor: a floating tool window that shows the keys of one
// attribute track of the current part as a value-over-frame graph, picks the
// interpolation around the current frame, shows the value there and follows
// the editor's current part, kind and frame. One window per program; the
// static CurveEditor_ operations act on it and do nothing (or answer null,
// -1 or false) while it does not exist. Closing only hides it. While it
// exists it is the controller's curve-editor host.
//
// It shows, hides, levels and commits its focused box on deactivation as
// every tool window (MoModelessToolWindow); its own are the zoom, kept
// class-wide from one closing to the next showing, the graph's hold on the
// keys while the window is inactive, the fit its activation and resizing
// owe a newly bound track, and the curve commands its activation enables.
//
// The graph's logic is the core (MoCurveEditorCore); the form is its view.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editors/curve/MoCurveEditorCore.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoModelessToolWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class MoNumberBox;
class TCheckBox;
class TImage;
class TLabel;
class TLayout;
class TNumberBox;
class TPopupBox;
class TScrollBox;
class TSpeedButton;
class TTimer;

class TCurveEditorForm : public MoModelessToolWindow, public MoCurveEditorHost, private MoCurveEditorView {
    MO_DECLARE_CLASS(TCurveEditorForm)
public:
    // Makes the one window (owned by owner); the window sets both globals.
    static TCurveEditorForm* CreateInstance(TComponent* owner);
    explicit TCurveEditorForm(TComponent* owner);
    ~TCurveEditorForm() override;

    // ---- MoCurveEditorHost
    void rebuild(MoProject* project) override { Rebuild(project); }
    void reset() override { CurveEditor_Reset(); }
    void updatePart(MoPart* part) override { UpdatePart(part); }
    void setAttribute(MoAttribute* track, bool force) override { CurveEditor_SetAttribute(track, force); }
    void open(MoAttribute* track) override { CurveEditor_Open(track); }
    MoAttribute* attribute() const override { return m_Core.m_Attribute; }
    MoAttributeKind currentAttributeKind() const override { return m_Core.m_AttributeKind; }
    int currentFrame() const override { return m_Core.m_CurrentFrame; }
    void setCurrentFrame(int frame) override { CurveEditor_SetCurrent(frame); }
    void setKeySelection(const std::vector<int>& frames) override { SetKeySelection(frames); }
    bool getKeySelection(std::vector<int>& frames) const override { return GetKeySelection(frames); }
    void zoomKeysSelectedOrInPlaybackRange() override { FrameSelectionButtonClick(nullptr); }
    void zoomAllKeys() override { FrameAllButtonClick(nullptr); }
    void zoomChangeHV(int step, bool atMouse) override { ZoomChangeHV(step, atMouse); }
    void addOrMoveKeyHere(float x, float y) override { m_Core.AddOrMoveKeyHere(x, y); }
    void inputCurveParam() override { InputCurveParam(); }
    bool isShortcutkeyAcceptable() const override { return IsShortcutkeyAcceptable(); }
    bool postTimerProc(std::function<bool()> callback) override { return PostTimerProc(std::move(callback)); }

    // ---- static operations on the one window
    static void CurveEditor_Open(MoAttribute* track);
    static void CurveEditor_Close();
    static void CurveEditor_Reset();
    static void CurveEditor_SetAttribute(MoAttribute* track, bool force);
    static void CurveEditor_BindAttribute(MoAttribute* track);
    static MoAttribute* CurveEditor_GetAttribute();
    static std::set<int>* CurveEditor_GetKeySelection();
    static MoAttributeKind CurrentAttributeKind();
    static MoAttributeKind LastAttributeKind();
    static int CurveEditor_GetCurrent();
    static void CurveEditor_SetCurrent(int frame);
    static void CurveEditor_GetSettings(MoCurveEditorWindowSettings* settings);
    static void CurveEditor_SetSettings(const MoCurveEditorWindowSettings* settings);
    // The Show command's toggle: opens on the track last shown, or closes.
    static void ShowToolWindow(bool show);
    // The command "CeInputCurveParam" on the one window.
    static void InputCurveParam();

    // ---- members
    void Rebuild(MoProject* project);
    void Rebuild() { m_Core.Rebuild(); }
    void UpdatePart(MoPart* part);
    void RefreshControls();
    void ResetWindowSettings();
    void SetKeySelection(const std::vector<int>& frames);
    bool GetKeySelection(std::vector<int>& frames) const;
    void ZoomChangeHV(int direction, bool atMouse);
    // The graph or its scroll box has the keys (not the value box).
    bool IsShortcutkeyAcceptable() const;
    // The redraw timer runs the callback until it returns true; false while
    // the window is closed.
    bool PostTimerProc(std::function<bool()> callback);
    // The logic behind the graph.
    MoCurveEditorCore& core() { return m_Core; }
    const MoCurveEditorCore& core() const { return m_Core; }

    // ---- event handlers of the form resource
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift);
    void FormMouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);
    void Layout1Resize(TObject* Sender);
    void Layout2Resize(TObject* Sender);
    void Layout2MouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);
    void ScrollBox1Resize(TObject* Sender);
    void ScrollBox1MouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);
    void ScrollBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void ScrollBox1MouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void ScrollBox1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void Image1Paint(TObject* Sender, TCanvas* Canvas, const TRectF& ARect);
    void Image1Resize(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void Image1MouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);
    void DPopupBox1Change(TObject* Sender);
    void DPopupBox2Change(TObject* Sender);
    void DPopupBox3Change(TObject* Sender);
    void CheckBox1Change(TObject* Sender);
    void NumberBox1dChange(TObject* Sender);
    void NumberBox1dMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void NumberBox1dMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void NumberBox1dKeyDown(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift);
    void NumberBox1dExit(TObject* Sender);
    void FrameAllButtonClick(TObject* Sender);
    void FrameSelectionButtonClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void HelpButtonClick(TObject* Sender);
    void RedrawTimerTimer(TObject* Sender);

    // ---- the designed controls
    TLayout* Layout1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TPopupBox* DPopupBox1 = nullptr;
    TPopupBox* DPopupBox2 = nullptr;
    TPopupBox* DPopupBox3 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TNumberBox* NumberBox1d = nullptr;
    TSpeedButton* FrameAllButton = nullptr;
    TSpeedButton* FrameSelectionButton = nullptr;
    TSpeedButton* Button1 = nullptr;
    TSpeedButton* Button2 = nullptr;
    TSpeedButton* Button3 = nullptr;
    TSpeedButton* Button4 = nullptr;
    TLayout* HelpButtonBg = nullptr;
    TSpeedButton* HelpButton = nullptr;
    TLayout* Layout2 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;
    TTimer* RedrawTimer = nullptr;
    // The controls used in place of the designed popups and number box.
    TPopupBox* m_LeftInterpolationBox = nullptr;
    TPopupBox* m_RightInterpolationBox = nullptr;
    TPopupBox* m_KindBox = nullptr;
    MoNumberBox* m_ValueBox = nullptr;
    // The kind behind each item of the kind popup.
    std::vector<MoAttributeKind> m_KindBoxKinds;

    // The pointer's screen position; tests put their own in.
    std::function<TPointF()> mouseScreenPos;
    // The callback the redraw timer runs (the player's while it plays).
    std::function<bool()> m_TimerProc;

    // ---- guards
    bool m_ControlsReady = false;
    bool m_InControlChange = false;
    bool m_Rebuilding = false;

    // ---- class-wide state, kept across the window's life
    static TCurveEditorForm* m_Instance;
    static int m_WindowLeft, m_WindowTop, m_WindowWidth, m_WindowHeight;
    static int m_Zoom;
    static bool m_isFullScreen;
    static MoCurveEditorWindowSettings m_Settings;
    static bool m_RefreshingControls;

protected:
    bool ShowsZoomed() const override { return m_isFullScreen; }
    // The graph keeps the keys while the window is inactive: its shortcuts
    // act only while it has them.
    bool KeepsFocus(const TControl* focused) const override;

private:
    // ---- MoCurveEditorView
    TSizeF graphPanelSize() const override;
    TSizeF scrollBarThickness() const override;
    TPointF viewportPosition() const override;
    void setViewportPosition(TPointF position) override;
    TSizeF imageSize() const override;
    void setImageSize(TSizeF size) override;
    void setScrollBarsShown(bool shown) override;
    TRectF contentBounds() const override;
    bool windowActive() const override { return Active(); }
    bool graphPressed() const override;
    TPointF panelMousePoint() const override;
    TPointF screenMousePoint() const override { return mouseScreenPos(); }
    void setGraphCursor(TCursor cursor) override;
    void captureGraph(bool capture) override;
    bool graphCaptured() const override;
    void refreshControls() override { RefreshControls(); }
    void invalidate() override;

    void bindForm();
    // The value box's number as the value of the key at the current frame.
    void commitValueBox();
    void keepWindowBounds();
    void arrangeToolStrip();
    // The bounds of applied window settings, which keep their own floor
    // (300 x 100) rather than the resize handler's.
    void applySettingsBounds(int left, int top, int width, int height);
    // Sets a control's state with the change handlers held off.
    void withControlsHeld(const std::function<void()>& change);

    MoCurveEditorCore m_Core{*this};
    // The tool strip's controls where the form resource puts them.
    std::map<TControl*, TPointF> m_DesignedPlaces;
    bool m_ArrangingToolStrip = false;
    // Set while window settings are applied: their own floor holds then.
    bool m_ApplyingSettings = false;
    // Last: the window leaves its globals and its slot before the rest of it goes.
    MoInstancePointer<TCurveEditorForm> instance_;
    MoInstancePointer<TCurveEditorForm> curveEditorForm_;
    MoHostRegistration<&MoControllerHosts::curveEditor> hostRegistration_;
};

// The window from its creation to its destruction, else null.
extern TCurveEditorForm* CurveEditorForm;
