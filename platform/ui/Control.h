#pragma once
// Visual controls: float geometry relative to the parent, alignment with
// margins and padding, anchors, opacity, hit testing, clipping, focus,
// mouse capture, painting through a canvas, and the input events.

#include "platform/ui/Component.h"
#include "platform/ui/Graphics.h"

#include <functional>

class TCanvas;
class TPopupMenu;
class TBitmap;
struct TStyleEntry;

enum class TAlignLayout {
    None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client, Contents, Center,
    VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight
};

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = int;
inline constexpr TAnchors AnchorAlign = akLeft | akTop;

// Mouse cursors (the class library's numbering).
using TCursor = int;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                         crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                         crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                         crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                         crSizeAll = -22;

enum class TDragMode { dmManual, dmAutomatic };

// A press whose pointer was taken before its release: the button pressed,
// and the shift state and the place (the control's coordinates) of the
// pointer when it was last seen.
struct MoCutOffPress {
    TMouseButton button = mbLeft;
    TShiftState shift;
    TPointF point;
};

// Four side values (margins, padding) of a control.
class TBounds {
public:
    TBounds() = default;
    explicit TBounds(const TRectF& r) : r_(r) {}
    float Left() const { return r_.Left; }
    float Top() const { return r_.Top; }
    float Right() const { return r_.Right; }
    float Bottom() const { return r_.Bottom; }
    void SetLeft(float v) { set(r_.Left, v); }
    void SetTop(float v) { set(r_.Top, v); }
    void SetRight(float v) { set(r_.Right, v); }
    void SetBottom(float v) { set(r_.Bottom, v); }
    const TRectF& Rect() const { return r_; }
    void SetRect(const TRectF& r) {
        if (!(r_ == r)) {
            r_ = r;
            Changed();
        }
    }
    void Assign(const TBounds* other) {
        if (other)
            SetRect(other->r_);
    }
    bool Empty() const { return r_.Left == 0 && r_.Top == 0 && r_.Right == 0 && r_.Bottom == 0; }
    // The rectangle shrunk by these sides.
    TRectF PaddingRect(const TRectF& r) const {
        return {r.Left + r_.Left, r.Top + r_.Top, r.Right - r_.Right, r.Bottom - r_.Bottom};
    }

    std::function<void()> OnChange;

private:
    void set(float& field, float v) {
        if (field != v) {
            field = v;
            Changed();
        }
    }
    void Changed() {
        if (OnChange)
            OnChange();
    }
    TRectF r_;
};

// The position of a control in its parent's coordinates.
class TPosition {
public:
    float X() const { return p_.X; }
    float Y() const { return p_.Y; }
    TPointF Point() const { return p_; }
    void SetX(float x) { SetPoint({x, p_.Y}); }
    void SetY(float y) { SetPoint({p_.X, y}); }
    void SetPoint(TPointF p) {
        if (!(p_ == p)) {
            p_ = p;
            if (OnChange)
                OnChange();
        }
    }
    std::function<void()> OnChange;

private:
    friend class TControl;
    TPointF p_;
};

class TControl : public TFmxObject {
    MO_DECLARE_CLASS(TControl)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    TControl* AsControl() override { return this; }

    // Geometry (in the parent's coordinates).
    TPosition* Position() { return &position_; }
    const TPosition* Position() const { return &position_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float w) { SetBounds(position_.X(), position_.Y(), w, height_); }
    void SetHeight(float h) { SetBounds(position_.X(), position_.Y(), width_, h); }
    void SetSize(float w, float h) { SetBounds(position_.X(), position_.Y(), w, h); }
    TSizeF Size() const { return {width_, height_}; }
    virtual void SetBounds(float x, float y, float w, float h);
    TRectF BoundsRect() const { return {position_.X(), position_.Y(), position_.X() + width_, position_.Y() + height_}; }
    void SetBoundsRect(const TRectF& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    TRectF LocalRect() const { return {0, 0, width_, height_}; }
    // The control's rectangle in the coordinates of its form's client area.
    TRectF AbsoluteRect() const;
    TPointF LocalToAbsolute(TPointF p) const;
    TPointF AbsoluteToLocal(TPointF p) const;
    TRectF LocalToAbsolute(const TRectF& r) const;
    TPointF LocalToScreen(TPointF p) const;
    TPointF ScreenToLocal(TPointF p) const;
    bool PointInObject(float x, float y) const;  // x, y absolute

    TAlignLayout Align() const { return align_; }
    void SetAlign(TAlignLayout align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);
    TBounds* Margins() { return &margins_; }
    const TBounds* Margins() const { return &margins_; }
    TBounds* Padding() { return &padding_; }
    const TBounds* Padding() const { return &padding_; }

    // The parent as a control (null for a child of a form).
    TControl* ParentControl() const;
    int ControlsCount() const;
    TControl* Controls(int index) const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool IsVisibleOnScreen() const;  // this and all parents visible
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Enabled and every parent enabled.
    bool AbsoluteEnabled() const;
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity);
    float AbsoluteOpacity() const;
    bool HitTest() const { return hitTest_; }
    void SetHitTest(bool hitTest) { hitTest_ = hitTest; }
    bool ClipChildren() const { return clipChildren_; }
    void SetClipChildren(bool clip);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    const UnicodeString& Hint() const { return hint_; }
    void SetHint(const UnicodeString& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }

    // Focus.
    bool CanFocus() const { return canFocus_; }
    void SetCanFocus(bool canFocus) { canFocus_ = canFocus; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool IsFocused() const;
    void SetFocus();
    void ResetFocus();
    // Focusable now: CanFocus, visible on screen and enabled.
    bool CanFocusNow() const;

    bool IsMouseOver() const { return isMouseOver_; }
    bool Pressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }

    // Mouse capture: the captured control gets every mouse move and the
    // release, also outside its bounds. Taken from it before the release
    // (a modal run, a pop-up, the control or its form hidden or disabled,
    // another control's capture), it hears DoCaptureLost, so that a drag it
    // began ends as its release would end it.
    void Capture();
    // A press on a native window laid over the control (a GL view) holds
    // the pointer for the control as Capture does, until ReleaseCapture at
    // that window's release (TCommonCustomForm::SetCapturedForNativeWindow).
    void CaptureForNativeWindow();
    void ReleaseCapture();

    void Repaint();
    void InvalidateRect(const TRectF& rect);
    // The area the control paints (its local rectangle in absolute coordinates).
    TRectF UpdateRect() const { return AbsoluteRect(); }
    void BringToFront();
    void SendToBack();
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return updating_ > 0; }
    void Realign();
    // The content area children are aligned in (local coordinates).
    virtual TRectF GetAlignArea() const { return padding_.PaddingRect(LocalRect()); }

    // The topmost hit-testable visible control at the absolute point.
    virtual TControl* ObjectAtPoint(TPointF absolute);

    // Painting. Paint draws the control's own look; OnPaint follows it.
    TCanvas* Canvas() const;  // valid while the control is painted
    void PaintTo(TCanvas* canvas, const TRectF& rect, TFmxObject* parent = nullptr);
    TBitmap* MakeScreenshot();  // caller owns
    void PaintInternal(TCanvas* canvas);
    virtual void Paint() {}
    virtual void Painting();
    virtual void DoPaint();
    virtual void PaintChildren();
    virtual void AfterPaint() {}

    // Input, called by the form with local coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, float x, float y);
    virtual void MouseMove(TShiftState shift, float x, float y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, float x, float y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    virtual void MouseClick(TMouseButton button, TShiftState shift, float x, float y);
    virtual void Click();
    virtual void DblClick();
    virtual void KeyDown(Word& key, char16_t& keyChar, TShiftState shift);
    virtual void KeyUp(Word& key, char16_t& keyChar, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    // The pointer the control held was taken before the release. A press
    // it held (`press`, else null) ends as its release would, without a
    // click: MouseUp with the pressed button where the pointer was last
    // seen, ReleaseCutOff() true meanwhile. OnCaptureLost, where a view
    // sets it, is heard instead.
    virtual void DoCaptureLost(const MoCutOffPress* press);
    // The release being heard is the one DoCaptureLost gives a press cut
    // off, not the user's: what only a click does (a menu, a rename) is
    // left.
    bool ReleaseCutOff() const { return releaseCutOff_; }
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DragEnter(const TDragObject& data, TPointF point);
    virtual void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation);
    virtual void DragDrop(const TDragObject& data, TPointF point);
    virtual void DragLeave();
    virtual void DragEnd();
    // Starts dragging this control (the form carries the drag to the drop target).
    void BeginAutoDrag();
    virtual void Resize();
    virtual void DoRealign();
    virtual void EnabledChanged() { Repaint(); }
    virtual void VisibleChanged() {}

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnCaptureLost;
    TOnPaintEvent OnPaint;
    TOnPaintEvent OnPainting;
    TNotifyEvent OnResize;
    TNotifyEvent OnResized;
    TDragEnterEvent OnDragEnter;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TNotifyEvent OnDragLeave;
    TNotifyEvent OnDragEnd;
    TCanResizeEvent OnCanResize;

    // Layer internals: geometry set by the parent's alignment.
    void SetBoundsAligned(const TRectF& r);
    void SetMouseOver(bool over);
    TPointF AbsolutePosition() const;
    void AnchorParentResized(float oldWidth, float oldHeight, float newWidth, float newHeight);
    // Whether the form resource gave the control a size (else its first
    // alignment gives it its designed one).
    bool SizeDesigned() const { return sizeDesigned_; }
    void SetSizeDesigned(bool designed) { sizeDesigned_ = designed; }

protected:
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;
    void ParentChanged() override;
    // A child's geometry, visibility or alignment changed.
    virtual void ChildLayoutChanged(TControl* child);

private:
    void boundsChanged(bool moved, bool resized, float oldW, float oldH);
    void notifyParentLayout();
    // Where the anchors hold the control: its place and its distances to the
    // parent's edges at the parent's size when they were taken. Taken again
    // after the control is placed by other means; a size the parent passes
    // through (nothing, while a window is being made) changes nothing of it.
    struct AnchorRules {
        float left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0, parentWidth = 0, parentHeight = 0;
        bool taken = false;
    };
    AnchorRules anchorRules_;
    bool sizeDesigned_ = false;
    TPosition position_;
    float width_ = 0, height_ = 0;
    TAlignLayout align_ = TAlignLayout::None;
    TAnchors anchors_ = AnchorAlign;
    TBounds margins_, padding_;
    bool visible_ = true;
    bool enabled_ = true;
    float opacity_ = 1;
    bool hitTest_ = true;
    bool clipChildren_ = false;
    TCursor cursor_ = crDefault;
    UnicodeString hint_;
    bool showHint_ = false;
    TPopupMenu* popupMenu_ = nullptr;
    TDragMode dragMode_ = TDragMode::dmManual;
    bool canFocus_ = false;
    bool tabStop_ = true;
    int tabOrder_ = -1;
    bool isMouseOver_ = false;
    bool pressed_ = false;
    bool releaseCutOff_ = false;
    int updating_ = 0;
    bool realigning_ = false;
    bool needRealign_ = false;
    bool settingBounds_ = false;
    TCanvas* canvas_ = nullptr;  // while painting
};

// Calls of a parent's alignment: shared by controls and forms.
void MoAlignChildren(const std::vector<TFmxObject*>& children, const TRectF& area);

// A control with a look from the style book (StyleLookup names the entry;
// empty means the class's default entry).
class TStyledControl : public TControl {
    MO_DECLARE_CLASS(TStyledControl)
public:
    explicit TStyledControl(TComponent* owner);
    const UnicodeString& StyleLookup() const { return styleLookup_; }
    void SetStyleLookup(const UnicodeString& name);
    virtual UnicodeString DefaultStyleLookupName() const;
    // The resolved entry; never null (an empty entry when nothing matches).
    const TStyleEntry& Style() const;
    void NeedStyleLookup();
    void ApplyStyleLookup();
    TNotifyEvent OnApplyStyleLookup;

protected:
    virtual void DoApplyStyleLookup() {}
    void Painting() override;

private:
    UnicodeString styleLookup_;
    mutable const TStyleEntry* style_ = nullptr;
    mutable bool styleApplied_ = false;
};
