#pragma once
// Scroll boxes: children live in a content control that moves under a
// viewport; scroll bars and the wheel move the viewport.

#include "platform/ui/StdCtrls.h"

class TCustomScrollBox;

// The moving container of a scroll box's children.
class TScrollContent : public TControl {
    MO_DECLARE_CLASS(TScrollContent)
public:
    explicit TScrollContent(TCustomScrollBox* box);
    void DoRealign() override;

protected:
    void ChildLayoutChanged(TControl* child) override;
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;

private:
    TCustomScrollBox* box_;
};

class TCustomScrollBox : public TStyledControl {
    MO_DECLARE_CLASS(TCustomScrollBox)
public:
    explicit TCustomScrollBox(TComponent* owner);
    TControl* Content() const { return content_; }
    TPointF ViewportPosition() const { return viewport_; }
    // Clamped to the content; moves the content and the scroll bars.
    void SetViewportPosition(TPointF p);
    void ScrollBy(float dx, float dy);
    // The part of the content that is shown (viewport size).
    TSizeF ViewportSize() const;
    // Where the box shows its content, in its form's client coordinates.
    TRectF AbsoluteViewportRect() const;
    // The rectangle the content's children cover.
    TRectF ContentBounds() const { return contentBounds_; }
    bool ShowScrollBars() const { return showScrollBars_; }
    void SetShowScrollBars(bool show);
    // With AutoHide the bars show only while the content is larger.
    bool AutoHide() const { return autoHide_; }
    void SetAutoHide(bool hide);
    bool MouseWheelEnabled() const { return wheelEnabled_; }
    void SetMouseWheelEnabled(bool on) { wheelEnabled_ = on; }
    TScrollBar* VScrollBar() const { return vbar_; }
    TScrollBar* HScrollBar() const { return hbar_; }
    // Lays the content out again (after its children changed size).
    void RealignContent();
    // Scrolls as little as shows a content rectangle whole; one larger than
    // the viewport is scrolled to cover it (and stays put where it does).
    void ScrollToRect(const TRectF& contentRect);

    void DoRealign() override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void Paint() override;

    TEvent<void(TObject* Sender, const TPointF& OldViewportPosition, const TPointF& NewViewportPosition,
                bool ContentSizeChanged)>
        OnViewportPositionChange;

    // Layer internals: lays the content's children out in a content rectangle
    // as wide (and high) as the viewport; returns the size the content needs.
    virtual TSizeF LayoutContent(const TSizeF& viewport);
    // A child of the content was taken out (or is being destroyed).
    virtual void ContentChildRemoved(TFmxObject* child) {}

protected:
    TFmxObject* ChildContainer() override;
    virtual bool ScrollsHorizontally() const { return true; }
    virtual bool ScrollsVertically() const { return true; }
    TScrollContent* content_ = nullptr;

private:
    void updateBars();
    TScrollBar* vbar_ = nullptr;
    TScrollBar* hbar_ = nullptr;
    TPointF viewport_;
    TRectF contentBounds_;
    bool showScrollBars_ = true, autoHide_ = true, wheelEnabled_ = true;
    bool updating_ = false;
};

// Scrolls every scroll box the control lies in, the innermost first, so
// that as much of the control shows as their viewports hold.
void MoScrollIntoView(TControl* control);

class TScrollBox : public TCustomScrollBox {
    MO_DECLARE_CLASS(TScrollBox)
public:
    explicit TScrollBox(TComponent* owner);
};

class TVertScrollBox : public TCustomScrollBox {
    MO_DECLARE_CLASS(TVertScrollBox)
public:
    explicit TVertScrollBox(TComponent* owner);

protected:
    bool ScrollsHorizontally() const override { return false; }
};

class THorzScrollBox : public TCustomScrollBox {
    MO_DECLARE_CLASS(THorzScrollBox)
public:
    explicit THorzScrollBox(TComponent* owner);

protected:
    bool ScrollsVertically() const override { return false; }
};
