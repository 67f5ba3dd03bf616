/*
 * Places, paints and routes input for a tree of controls that hangs from a form. A change made
 * through SetBounds goes down to the children, anchors first and alignment second, and then up to
 * the parent, which may lay out again; layout itself writes through SetBoundsAligned, which does
 * not report upward, so the two do not chase each other. Painting walks the child list forwards
 * and hit testing walks it backwards, so the last child is drawn on top and found first. Focus,
 * capture and invalidation belong to the form at the root, and those calls do nothing without one.
 * Styled controls look up their style on demand and apply it when they are painted.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>
#include <cmath>
#include <utility>

MO_DEFINE_CLASS(TControl, TFmxObject)
MO_DEFINE_CLASS(TStyledControl, TControl)

namespace {
constexpr float kDisabledOpacity = 0.6f;
// How far a control's drawing may reach beyond its bounds.
constexpr float kPaintMargin = 4;

TRectF marginsOf(TControl* c) { return c->Margins()->Rect(); }
}  // namespace

TControl::TControl(TComponent* owner) : TFmxObject(owner) {
    // A move from outside makes the remembered anchor distances stale, so they are measured anew
    // at the next parent resize. The size has not changed, so the current one serves as the old
    // one.
    position_.OnChange = [this] {
        anchorRules_.taken = false;
        boundsChanged(true, false, width_, height_);
    };
    // Margins affect the slot this control gets from its parent, so the parent lays out again;
    // padding affects this control's own children, so it realigns itself.
    margins_.OnChange = [this] { notifyParentLayout(); };
    padding_.OnChange = [this] { Realign(); };
}

TControl::~TControl() {
    // Set before anything else: from here Repaint returns at once, and detachChild no longer calls
    // DoRemoveObject or ChildrenChanged on this object as its children leave.
    BeginDestroy();
    // The form lets go of this control and everything inside it while the
    // subtree is still whole; the children then go without a form.
    if (TCommonCustomForm* form = Root())
        form->ControlDestroying(this);
    MoForgetTestItems(this);
    // Done here although the base destructor does it too: by then virtual calls such as AsControl
    // on this object would resolve to TFmxObject's versions, and its children would no longer find
    // a control as their parent.
    DeleteChildren();
}

// Placement by the program. Negative sizes become 0 and a call that changes nothing ends early.
// When OnCanResize refuses, the move is dropped along with the resize, since nothing has been
// written yet.
void TControl::SetBounds(float x, float y, float w, float h) {
    w = std::max(w, 0.0f);
    h = std::max(h, 0.0f);
    bool moved = x != position_.X() || y != position_.Y();
    bool resized = w != width_ || h != height_;
    if (!moved && !resized)
        return;
    if (resized && OnCanResize) {
        bool allow = true;
        OnCanResize(this, w, h, allow);
        if (!allow)
            return;
    }
    float oldW = width_, oldH = height_;
    // Written straight into the point rather than through the position's own interface, so that
    // move and resize are reported together by the one boundsChanged below.
    position_.p_ = {x, y};
    width_ = w;
    height_ = h;
    anchorRules_.taken = false;
    boundsChanged(moved, resized, oldW, oldH);
}

// Placement by layout, from MoAlignChildren and AnchorParentResized. Unlike SetBounds it does not
// ask OnCanResize, does not notify the parent, which would start the layout again, and leaves
// anchorRules_ as taken, so a run of parent resizes keeps working from the same distances.
void TControl::SetBoundsAligned(const TRectF& r) {
    float w = std::max(r.Width(), 0.0f), h = std::max(r.Height(), 0.0f);
    bool moved = r.Left != position_.X() || r.Top != position_.Y();
    bool resized = w != width_ || h != height_;
    if (!moved && !resized)
        return;
    float oldW = width_, oldH = height_;
    if (moved || resized)
        Repaint();
    position_.p_ = {r.Left, r.Top};
    width_ = w;
    height_ = h;
    if (resized) {
        for (TFmxObject* o : ChildList())
            if (auto* c = o->AsControl())
                c->AnchorParentResized(oldW, oldH, w, h);
        Realign();
        Resize();
    }
    Repaint();
}

// Expects the new bounds to be stored already. Children are anchored to the new size before
// Realign places the aligned ones, and Resize comes after both, so its handlers see the children
// in place. The parent is told last, when this control's own size is settled.
void TControl::boundsChanged(bool moved, bool resized, float oldW, float oldH) {
    if (resized) {
        for (TFmxObject* o : ChildList())
            if (auto* c = o->AsControl())
                c->AnchorParentResized(oldW, oldH, width_, height_);
        Realign();
        Resize();
    }
    notifyParentLayout();
    if (TCommonCustomForm* form = Root())
        form->Invalidate();
}

// Moves or stretches this control after its parent's size changed. Controls with another alignment
// are left to MoAlignChildren.
void TControl::AnchorParentResized(float oldW, float oldH, float newW, float newH) {
    if (align_ != TAlignLayout::None && align_ != TAlignLayout::Scale)
        return;
    // A parent that had no size gives no usable distances: a control at x 10 and 80 wide would get
    // a right distance of 0 - 90 = -90.
    if (IsLoading() || (oldW == 0 && oldH == 0) || anchors_ == AnchorAlign)
        return;
    // While the form holds anchors, a control inside a parent whose size is not the designed one
    // stays put. Leaving before the rules are taken also keeps that interim size out of them. A
    // direct child of the form has no parent control and carries on.
    if (TCommonCustomForm* form = Root(); form && form->AnchorsHeld())
        if (const TControl* parent = ParentControl(); parent && !parent->SizeDesigned())
            return;
    // Scale behaves as if anchored on four sides: it keeps its edge distances and stretches,
    // whatever anchors_ says.
    TAnchors a = align_ == TAlignLayout::Scale ? (akLeft | akTop | akRight | akBottom) : anchors_;
    AnchorRules& r = anchorRules_;
    // Measured at the first parent resize after a placement, and against the old parent size,
    // because the control still stands where it stood in that one.
    if (!r.taken) {
        const float x = position_.X(), y = position_.Y();
        r = {x, y, oldW - (x + width_), oldH - (y + height_), width_, height_, oldW, oldH, true};
    }
    // From the rules, not from the change: a size clamped on the way (the
    // parent's nothing) is not carried into the next one.
    float x = r.left, y = r.top, w = r.width, h = r.height;
    // Take left 10, width 80 and a parent going from 100 to 200, so the right distance is 10. With
    // both anchors the width becomes 200 - 10 - 10 = 180; with the right one alone x becomes 200 -
    // 10 - 80 = 110; with neither, x moves by half the growth, to 10 + 50 = 60; with the left one
    // alone nothing changes.
    if ((a & akLeft) && (a & akRight))
        w = newW - r.left - r.right;
    else if (a & akRight)
        x = newW - r.right - r.width;
    else if (!(a & akLeft))
        x = r.left + (newW - r.parentWidth) / 2;
    if ((a & akTop) && (a & akBottom))
        h = newH - r.top - r.bottom;
    else if (a & akBottom)
        y = newH - r.bottom - r.height;
    else if (!(a & akTop))
        y = r.top + (newH - r.parentHeight) / 2;
    SetBoundsAligned({x, y, x + w, y + h});
}

// The form is told only when it is the direct parent. Under a parent that is neither a control nor
// the form, nobody is told.
void TControl::notifyParentLayout() {
    if (TControl* p = ParentControl())
        p->ChildLayoutChanged(this);
    else if (TCommonCustomForm* form = Root(); form && Parent() == form)
        form->ChildLayoutChanged(this);
}

// Sums positions up the parent chain, passing over ancestors that are not controls. The result is
// relative to the form, and no scaling enters into it.
TPointF TControl::AbsolutePosition() const {
    TPointF p = position_.Point();
    for (TFmxObject* o = Parent(); o; o = o->Parent())
        if (auto* c = o->AsControl())
            p = p + c->position_.Point();
    return p;
}

TRectF TControl::AbsoluteRect() const {
    TPointF p = AbsolutePosition();
    return {p.X, p.Y, p.X + width_, p.Y + height_};
}

TPointF TControl::LocalToAbsolute(TPointF p) const { return p + AbsolutePosition(); }
TPointF TControl::AbsoluteToLocal(TPointF p) const { return p - AbsolutePosition(); }

TRectF TControl::LocalToAbsolute(const TRectF& r) const {
    TPointF o = AbsolutePosition();
    return {r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
}

TPointF TControl::LocalToScreen(TPointF p) const {
    TPointF a = LocalToAbsolute(p);
    TCommonCustomForm* form = Root();
    return form ? form->ClientToScreen(a) : a;
}

TPointF TControl::ScreenToLocal(TPointF p) const {
    TCommonCustomForm* form = Root();
    return AbsoluteToLocal(form ? form->ScreenToClient(p) : p);
}

// Takes absolute coordinates and counts the right and bottom edges as inside, unlike
// ObjectAtPoint.
bool TControl::PointInObject(float x, float y) const {
    TPointF l = AbsoluteToLocal({x, y});
    return l.X >= 0 && l.Y >= 0 && l.X <= width_ && l.Y <= height_;
}

// The parent is notified after align_ is stored, because ChildLayoutChanged reads the new value to
// decide whether to realign.
void TControl::SetAlign(TAlignLayout align) {
    if (align_ == align)
        return;
    align_ = align;
    anchorRules_.taken = false;
    notifyParentLayout();
}

// Does not move the control; the new anchors count from the next parent resize, with distances
// measured then.
void TControl::SetAnchors(TAnchors anchors) {
    anchors_ = anchors;
    anchorRules_.taken = false;
}

TControl* TControl::ParentControl() const { return Parent() ? Parent()->AsControl() : nullptr; }

int TControl::ControlsCount() const {
    int n = 0;
    for (TFmxObject* o : ChildList())
        if (o->AsControl())
            ++n;
    return n;
}

// The index counts controls alone, so it can differ from an index into Children when other objects
// lie between them. Past the end, or for a negative index, the result is null. Each call scans
// from the start.
TControl* TControl::Controls(int index) const {
    for (TFmxObject* o : ChildList())
        if (auto* c = o->AsControl(); c && index-- == 0)
            return c;
    return nullptr;
}

// The flag changes before the form and the parent hear of it, since both may look at the control
// again: MoAlignChildren skips hidden controls, so the notification closes the gap on hiding and
// opens it on showing.
void TControl::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    if (!visible)
        Repaint();
    visible_ = visible;
    if (!visible)
        if (TCommonCustomForm* form = Root())
            form->ControlHidden(this);
    VisibleChanged();
    notifyParentLayout();
    Repaint();
}

bool TControl::IsVisibleOnScreen() const {
    for (const TControl* c = this; c; c = c->ParentControl())
        if (!c->visible_)
            return false;
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The form gets the same call as for a hidden control, so a disabled one is let go in the same
    // way.
    if (!enabled)
        if (TCommonCustomForm* form = Root())
            form->ControlHidden(this);
    EnabledChanged();
    Repaint();
}

bool TControl::AbsoluteEnabled() const {
    for (const TControl* c = this; c; c = c->ParentControl())
        if (!c->enabled_)
            return false;
    return true;
}

void TControl::SetOpacity(float opacity) {
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (opacity_ != opacity) {
        opacity_ = opacity;
        Repaint();
    }
}

// Factors multiply up the chain, and the disabled factor applies at each disabled level: opacity
// 0.5 inside a disabled parent gives 0.5 * 0.6 = 0.3, and a disabled control inside a disabled
// parent gives 0.36.
float TControl::AbsoluteOpacity() const {
    float o = opacity_ * (enabled_ ? 1.0f : kDisabledOpacity);
    if (TControl* p = ParentControl())
        o *= p->AbsoluteOpacity();
    return o;
}

void TControl::SetClipChildren(bool clip) {
    if (clipChildren_ != clip) {
        clipChildren_ = clip;
        Repaint();
    }
}

void TControl::SetCursor(TCursor cursor) { cursor_ = cursor; }

bool TControl::IsFocused() const {
    TCommonCustomForm* form = Root();
    return form && form->Focused() == this;
}

// A hidden or disabled ancestor rules out focus as well, not just the control's own flags.
bool TControl::CanFocusNow() const { return canFocus_ && IsVisibleOnScreen() && AbsoluteEnabled(); }

void TControl::SetFocus() {
    if (TCommonCustomForm* form = Root(); form && CanFocusNow())
        form->SetFocused(this);
}

void TControl::ResetFocus() {
    if (TCommonCustomForm* form = Root(); form && form->Focused() == this)
        form->SetFocused(nullptr);
}

void TControl::Capture() {
    if (TCommonCustomForm* form = Root())
        form->SetCaptured(this);
}

void TControl::CaptureForNativeWindow() {
    if (TCommonCustomForm* form = Root())
        form->SetCapturedForNativeWindow(this);
}

// Checks the holder first, so a control cannot end a capture that has meanwhile passed to another
// one.
void TControl::ReleaseCapture() {
    if (TCommonCustomForm* form = Root(); form && form->Captured() == this)
        form->EndCapture();
}

// Invalidates the whole form, not this control's area; InvalidateRect is the narrower choice.
void TControl::Repaint() {
    if (IsDestroying())
        return;
    if (TCommonCustomForm* form = Root())
        form->Invalidate();
}

void TControl::InvalidateRect(const TRectF& rect) {
    if (TCommonCustomForm* form = Root())
        form->InvalidateRect(LocalToAbsolute(rect));
}

// Child order is stacking order: the last child is painted last and hit first.
void TControl::BringToFront() {
    if (Parent())
        SetIndex(Parent()->ChildrenCount() - 1);
    Repaint();
}

void TControl::SendToBack() {
    SetIndex(0);
    Repaint();
}

void TControl::BeginUpdate() { ++updating_; }

// Calls nest, and only the last EndUpdate runs the realign, once, however many were asked for in
// between. A surplus EndUpdate is ignored.
void TControl::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0 && needRealign_) {
        needRealign_ = false;
        Realign();
    }
}

void TControl::Realign() {
    if (updating_ > 0) {
        needRealign_ = true;
        return;
    }
    // Placing children can raise resize handlers that ask for a realign of this same control. Such
    // a nested request is dropped, not queued, which ends the recursion.
    if (realigning_)
        return;
    realigning_ = true;
    DoRealign();
    realigning_ = false;
}

void TControl::DoRealign() { MoAlignChildren(ChildList(), GetAlignArea()); }

// Moves caused by this control's own layout pass are ignored. A freely placed child takes no space
// from its siblings, so it triggers nothing; a null child forces a realign.
void TControl::ChildLayoutChanged(TControl* child) {
    if (realigning_)
        return;
    if (!child || child->Align() != TAlignLayout::None)
        Realign();
}

void TControl::DoAddObject(TFmxObject* child) {
    if (auto* c = (child ? child->AsControl() : nullptr)) {
        if (c->Align() != TAlignLayout::None)
            Realign();
        Repaint();
    }
}

void TControl::DoRemoveObject(TFmxObject* child) {
    if (auto* c = (child ? child->AsControl() : nullptr)) {
        // Uses this control's Root, because detachChild has already cleared the child's parent and
        // the child can no longer reach the form.
        if (TCommonCustomForm* form = Root())
            form->ControlHidden(c);
        if (c->Align() != TAlignLayout::None)
            Realign();
        Repaint();
    }
}

void TControl::ParentChanged() {
    // The distances were measured in the old parent and mean nothing in the new one.
    anchorRules_.taken = false;
    Repaint();
}

// Returns the topmost control at a point in form coordinates, or null. A control with hitTest_ off
// still lets its children be found, and children outside its bounds are found too unless it clips
// them. Enabled state plays no part.
TControl* TControl::ObjectAtPoint(TPointF absolute) {
    if (!visible_)
        return nullptr;
    TPointF l = AbsoluteToLocal(absolute);
    // The right and bottom edges are excluded so that neighbours do not share a point: with
    // controls spanning 0 to 100 and 100 to 200, x = 100 belongs to the second.
    bool inside = l.X >= 0 && l.Y >= 0 && l.X < width_ && l.Y < height_;
    if (clipChildren_ && !inside)
        return nullptr;
    const auto& children = ChildList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* c = (*it)->AsControl())
            if (TControl* hit = c->ObjectAtPoint(absolute))
                return hit;
    return hitTest_ && inside ? this : nullptr;
}

// Set for the duration of PaintInternal and null again afterwards, so use it from paint code and
// do not keep it.
TCanvas* TControl::Canvas() const { return canvas_; }

void TControl::PaintInternal(TCanvas* canvas) {
    if (!visible_)
        return;
    // A paint of part of the window skips what lies elsewhere, at no more
    // cost than a look at the bounds; children may stand out of a control
    // that does not clip them. The margin takes in a stroke centred on the
    // edge.
    TRectF reach = BoundsRect();
    // Tested in the parent's coordinates, before the translation below. A margin of 4 covers a
    // centred stroke up to 8 wide, half of which lies outside the edge.
    reach.Inflate(kPaintMargin, kPaintMargin);
    if (!canvas->Redraws(reach)) {
        if (clipChildren_)
            return;
        // Only the children are visited here, so the matrix is all that needs restoring. Painting
        // is not called, so a styled control does not apply its style on this path.
        const TMatrix outer = canvas->Matrix();
        canvas->MultiplyMatrix(TMatrix::CreateTranslation(position_.X(), position_.Y()));
        canvas_ = canvas;
        PaintChildren();
        canvas_ = nullptr;
        canvas->SetMatrix(outer);
        return;
    }
    TCanvasStateScope scope(canvas);
    canvas->MultiplyMatrix(TMatrix::CreateTranslation(position_.X(), position_.Y()));
    canvas_ = canvas;
    // Runs before any drawing, which is where styled controls make sure their style is applied.
    Painting();
    if (OnPainting)
        OnPainting(this, canvas, LocalRect());
    DoPaint();
    if (clipChildren_) {
        // The clip has a scope of its own, so AfterPaint can draw outside the bounds again.
        TCanvasStateScope clip(canvas);
        canvas->IntersectClipRect(LocalRect());
        PaintChildren();
    } else {
        PaintChildren();
    }
    AfterPaint();
    canvas_ = nullptr;
}

void TControl::Painting() {}

void TControl::DoPaint() {
    Paint();
    if (OnPaint)
        OnPaint(this, canvas_, LocalRect());
}

void TControl::PaintChildren() {
    for (TFmxObject* o : ChildList())
        if (auto* c = o->AsControl())
            c->PaintInternal(canvas_);
}

void TControl::PaintTo(TCanvas* canvas, const TRectF& rect, TFmxObject*) {
    if (width_ <= 0 || height_ <= 0)
        return;
    TCanvasStateScope scope(canvas);
    // Cancels the control's position, which PaintInternal adds again, then scales and moves to the
    // target. For a control at (30, 40) sized 100 by 50 and a target of (0, 0, 200, 100), the far
    // corner (130, 90) becomes (100, 50) and then (200, 100).
    canvas->MultiplyMatrix(TMatrix::CreateTranslation(-position_.X(), -position_.Y()) *
                           TMatrix::CreateScaling(rect.Width() / width_, rect.Height() / height_) *
                           TMatrix::CreateTranslation(rect.Left, rect.Top));
    bool wasVisible = visible_;
    // PaintInternal skips hidden controls, so this one is shown for the call. Hidden children stay
    // out of the picture.
    visible_ = true;
    PaintInternal(canvas);
    visible_ = wasVisible;
}

// The caller owns the returned bitmap. Sizes round up, so a width of 10.2 gives 11 pixels, and an
// empty control still gives a 1 by 1 bitmap. If the scene cannot begin, the bitmap comes back
// without being painted.
TBitmap* TControl::MakeScreenshot() {
    auto* bitmap = new TBitmap(std::max(1, int(std::ceil(width_))), std::max(1, int(std::ceil(height_))));
    TCanvas* c = MoBitmapCanvas(*bitmap);
    if (c->BeginScene()) {
        c->Clear(TAlphaColors::Null);
        PaintTo(c, LocalRect());
        c->EndScene();
    }
    return bitmap;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    if (button == mbLeft)
        pressed_ = true;
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    // The double click follows OnMouseDown for the same press, so a handler for both sees the
    // press first.
    if (button == mbLeft && shift.Contains(ssDouble))
        DblClick();
}

void TControl::MouseMove(TShiftState shift, float x, float y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseClick(TMouseButton button, TShiftState shift, float x, float y) {
    if (button == mbLeft)
        Click();
}

void TControl::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
}

void TControl::KeyUp(Word& key, char16_t& keyChar, TShiftState shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, keyChar, shift);
}

void TControl::DoEnter() {
    Repaint();
    if (OnEnter)
        OnEnter(this);
}

void TControl::DoExit() {
    Repaint();
    if (OnExit)
        OnExit(this);
}

// An OnCaptureLost handler takes over completely. Without one, a press that was cut off is
// finished with a MouseUp, so that code waiting for the release still gets it; with no press there
// is nothing to finish.
void TControl::DoCaptureLost(const MoCutOffPress* press) {
    if (OnCaptureLost) {
        OnCaptureLost(this);
        return;
    }
    if (!press)
        return;
    // Marks the release as cut off while MouseUp runs. The destructor puts back the earlier value,
    // not plain false, so nested calls and exceptions leave the flag right.
    struct CutOff {
        bool& flag;
        const bool was;
        explicit CutOff(bool& f) : flag(f), was(std::exchange(f, true)) {}
        ~CutOff() { flag = was; }
    } cutOff(releaseCutOff_);
    MouseUp(press->button, press->shift, press->point.X, press->point.Y);
}

void TControl::SetMouseOver(bool over) {
    // Repeated reports of the same state stop here, so enter and leave handlers run once per
    // change.
    if (isMouseOver_ == over)
        return;
    isMouseOver_ = over;
    if (over)
        DoMouseEnter();
    else
        DoMouseLeave();
}

void TControl::DoMouseEnter() {
    Repaint();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::DoMouseLeave() {
    Repaint();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::DragEnter(const TDragObject& data, TPointF point) {
    if (OnDragEnter)
        OnDragEnter(this, data, point);
}

void TControl::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    if (OnDragOver)
        OnDragOver(this, data, point, operation);
}

void TControl::DragDrop(const TDragObject& data, TPointF point) {
    if (OnDragDrop)
        OnDragDrop(this, data, point);
}

void TControl::DragLeave() {
    if (OnDragLeave)
        OnDragLeave(this);
}

void TControl::DragEnd() {
    if (OnDragEnd)
        OnDragEnd(this);
}

void TControl::BeginAutoDrag() {
    TDragObject data;
    data.Source = this;
    MoBeginDrag(this, data);
}

void TControl::Resize() {
    if (OnResize)
        OnResize(this);
    if (OnResized)
        OnResized(this);
}

// --- Alignment ---

namespace {
// The order in which alignments claim space, lowest first. In a 200 by 100 area a Top control 20
// high takes the full width, and a Left control then gets the height from 20 to 100. The remaining
// alignments share the last group and are placed in what the edges leave.
int groupOf(TAlignLayout a) {
    switch (a) {
    case TAlignLayout::MostTop: return 0;
    case TAlignLayout::MostBottom: return 1;
    case TAlignLayout::MostLeft: return 2;
    case TAlignLayout::MostRight: return 3;
    case TAlignLayout::Top: return 4;
    case TAlignLayout::Bottom: return 5;
    case TAlignLayout::Left: return 6;
    case TAlignLayout::Right: return 7;
    default: return 8;
    }
}

// Scales to the largest size that fits the box with the proportions kept. A 50 by 100 control in a
// 200 by 100 box has scale min(4, 1) = 1 and lands at x 0, 75 or 150 for a negative, zero or
// positive side. Vertically it is centred in each case. An empty control or box has no usable
// ratio and yields the box itself.
TRectF fitRect(TControl* c, const TRectF& box, int side) {
    float w = c->Width(), h = c->Height();
    if (w <= 0 || h <= 0 || box.Width() <= 0 || box.Height() <= 0)
        return box;
    float s = std::min(box.Width() / w, box.Height() / h);
    float fw = w * s, fh = h * s;
    float x = side < 0 ? box.Left : side > 0 ? box.Right - fw : box.Left + (box.Width() - fw) / 2;
    float y = box.Top + (box.Height() - fh) / 2;
    return {x, y, x + fw, y + fh};
}
}  // namespace

// Sorts the visible aligned children by group, then lets the edge ones cut strips off a shrinking
// rectangle r while the others are placed in what remains.
void MoAlignChildren(const std::vector<TFmxObject*>& children, const TRectF& area) {
    struct Item {
        TControl* c;
        int group;
        int index;
    };
    std::vector<Item> items;
    int index = 0;
    for (TFmxObject* o : children) {
        auto* c = o->AsControl();
        ++index;
        if (!c || !c->Visible() || c->Align() == TAlignLayout::None)
            continue;
        items.push_back({c, groupOf(c->Align()), index});
    }
    if (items.empty())
        return;
    // Edge-aligned controls keep their order along their edge.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // The control nearest its edge goes first, hence descending order for bottom and right.
        // With a bottom at 100 and two Bottom controls 30 high at y 70 and 40, the first gets 70
        // to 100 and the second 40 to 70, so a repeated layout keeps their order. Equal positions
        // fall back to child order.
        if (a.group != b.group)
            return a.group < b.group;
        switch (a.c->Align()) {
        case TAlignLayout::Top:
        case TAlignLayout::MostTop: return a.c->Position()->Y() < b.c->Position()->Y();
        case TAlignLayout::Bottom:
        case TAlignLayout::MostBottom: return a.c->Position()->Y() > b.c->Position()->Y();
        case TAlignLayout::Left:
        case TAlignLayout::MostLeft: return a.c->Position()->X() < b.c->Position()->X();
        case TAlignLayout::Right:
        case TAlignLayout::MostRight: return a.c->Position()->X() > b.c->Position()->X();
        default: return false;
        }
    });
    TRectF r = area;
    for (const Item& it : items) {
        TControl* c = it.c;
        TRectF m = marginsOf(c);
        float w = c->Width(), h = c->Height();
        TRectF box{r.Left + m.Left, r.Top + m.Top, r.Right - m.Right, r.Bottom - m.Bottom};
        TRectF b;
        switch (c->Align()) {
        case TAlignLayout::Top:
        case TAlignLayout::MostTop:
            // The height is kept and the width replaced. With margins of 5 and a height of 20 from
            // top 0, the control spans 5 to 25 and the next one starts at 30.
            b = {box.Left, box.Top, box.Right, box.Top + h};
            r.Top = b.Bottom + m.Bottom;
            break;
        case TAlignLayout::Bottom:
        case TAlignLayout::MostBottom:
            b = {box.Left, box.Bottom - h, box.Right, box.Bottom};
            r.Bottom = b.Top - m.Top;
            break;
        case TAlignLayout::Left:
        case TAlignLayout::MostLeft:
            b = {box.Left, box.Top, box.Left + w, box.Bottom};
            r.Left = b.Right + m.Right;
            break;
        case TAlignLayout::Right:
        case TAlignLayout::MostRight:
            b = {box.Right - w, box.Top, box.Right, box.Bottom};
            r.Right = b.Left - m.Left;
            break;
        case TAlignLayout::Client:
            // Takes the rest without shrinking r, so several Client controls lie on top of each
            // other.
            b = box;
            break;
        case TAlignLayout::Contents:
            // Based on the full area instead of r, so it also lies under or over the edge-aligned
            // controls.
            b = {area.Left + m.Left, area.Top + m.Top, area.Right - m.Right, area.Bottom - m.Bottom};
            break;
        case TAlignLayout::Center: {
            float x = box.Left + (box.Width() - w) / 2, y = box.Top + (box.Height() - h) / 2;
            b = {x, y, x + w, y + h};
            break;
        }
        case TAlignLayout::VertCenter: {
            float y = box.Top + (box.Height() - h) / 2;
            b = {box.Left, y, box.Right, y + h};
            break;
        }
        case TAlignLayout::HorzCenter: {
            float x = box.Left + (box.Width() - w) / 2;
            b = {x, box.Top, x + w, box.Bottom};
            break;
        }
        case TAlignLayout::Horizontal:
            // Stretches across one direction and keeps its own position and size in the other.
            b = {box.Left, c->Position()->Y(), box.Right, c->Position()->Y() + h};
            break;
        case TAlignLayout::Vertical:
            b = {c->Position()->X(), box.Top, c->Position()->X() + w, box.Bottom};
            break;
        case TAlignLayout::Fit: b = fitRect(c, box, 0); break;
        case TAlignLayout::FitLeft: b = fitRect(c, box, -1); break;
        case TAlignLayout::FitRight: b = fitRect(c, box, 1); break;
        // Goes on to the next control, leaving the bounds alone; Scale is handled by
        // AnchorParentResized.
        case TAlignLayout::Scale:
        case TAlignLayout::None: continue;
        }
        // Margins or strips larger than the space left would give a negative size; it collapses to
        // zero at the left or top edge instead.
        if (b.Right < b.Left)
            b.Right = b.Left;
        if (b.Bottom < b.Top)
            b.Bottom = b.Top;
        c->SetBoundsAligned(b);
    }
}

// --- Styled controls ---

TStyledControl::TStyledControl(TComponent* owner) : TControl(owner) {}

void TStyledControl::SetStyleLookup(const UnicodeString& name) {
    if (styleLookup_ == name)
        return;
    styleLookup_ = name;
    NeedStyleLookup();
    Repaint();
}

// Drops a leading T and appends the suffix: TColorPanel becomes ColorPanelstyle. SubString counts
// from 1, so position 2 is the second letter.
UnicodeString TStyledControl::DefaultStyleLookupName() const {
    UnicodeString name = ClassName();
    if (name.StartsWith(u"T"))
        name = name.SubString(2, name.Length() - 1);
    return name + u"style";
}

// Tries the explicit name, then the class's default name, then those of its ancestor classes,
// nearest first. A hit is cached until NeedStyleLookup; a miss returns the empty style without
// caching it, so a style that appears later is still found.
const TStyleEntry& TStyledControl::Style() const {
    if (!style_) {
        TCommonCustomForm* form = Root();
        style_ = MoFindStyle(form, styleLookup_);
        if (!style_)
            style_ = MoFindStyle(form, DefaultStyleLookupName());
        if (!style_) {
            // Subclasses of the program inherit the look of the class they extend.
            for (const TMetaClass* c = ClassType()->parent; c && !style_; c = c->parent) {
                UnicodeString n = UnicodeString(c->name);
                if (n.StartsWith(u"T"))
                    n = n.SubString(2, n.Length() - 1);
                style_ = MoFindStyle(form, n + u"style");
            }
        }
        if (!style_)
            return MoEmptyStyle();
    }
    return *style_;
}

// Clears both the cached entry and the applied mark; with one of them left, the control would keep
// its old look or skip applying the new one. The work itself waits for the next use or paint.
void TStyledControl::NeedStyleLookup() {
    style_ = nullptr;
    styleApplied_ = false;
}

void TStyledControl::ApplyStyleLookup() {
    if (styleApplied_)
        return;
    // Marked before the hooks run, so a call to ApplyStyleLookup from inside them returns at once
    // instead of recursing.
    styleApplied_ = true;
    (void)Style();
    DoApplyStyleLookup();
    if (OnApplyStyleLookup)
        OnApplyStyleLookup(this);
}

void TStyledControl::Painting() {
    ApplyStyleLookup();
    TControl::Painting();
}
