/*
 * Scrolls by moving one content control behind a clipped viewport and keeping two scroll bars in
 * step with it. Changes among the content's children ask the box for a layout; RealignContent()
 * then decides on the bars, sizes the content and brings the position back into range. Bar drags,
 * the wheel, ScrollBy() and ScrollToRect() all go through SetViewportPosition(), which moves the
 * content without laying it out again. The updating_ flag marks changes the box makes itself, so
 * that they do not return as scrolling or as a nested layout.
 */
#include "platform/ui/ScrollBox.h"

#include "platform/ui/Forms.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TScrollContent, TControl)
MO_DEFINE_CLASS(TCustomScrollBox, TStyledControl)
MO_DEFINE_CLASS(TScrollBox, TCustomScrollBox)
MO_DEFINE_CLASS(TVertScrollBox, TCustomScrollBox)
MO_DEFINE_CLASS(THorzScrollBox, TCustomScrollBox)

namespace {
constexpr float kBar = 10;
// Distance for a wheel delta of 120; the bars' small change is half of it, 24.
constexpr float kWheelStep = 48;
}  // namespace

TScrollContent::TScrollContent(TCustomScrollBox* box) : TControl(nullptr), box_(box) { SetHitTest(false); }

void TScrollContent::DoRealign() {
    // The box lays its content out (it knows the viewport).
}

// Changes of the content go to the box, which lays it out (once, when it
// is between BeginUpdate and EndUpdate).
void TScrollContent::ChildLayoutChanged(TControl*) {
    // Children can still report changes while the box is being destroyed, and no layout may start
    // then.
    if (box_ && !box_->IsDestroying())
        box_->Realign();
}

void TScrollContent::DoAddObject(TFmxObject* child) {
    TControl::DoAddObject(child);
    if (box_)
        box_->Realign();
}

void TScrollContent::DoRemoveObject(TFmxObject* child) {
    // The base class goes first, so the child has left the list before the box hears of it and
    // lays out the rest.
    TControl::DoRemoveObject(child);
    if (box_ && !box_->IsDestroying()) {
        box_->ContentChildRemoved(child);
        box_->Realign();
    }
}

TCustomScrollBox::TCustomScrollBox(TComponent* owner) : TStyledControl(owner) {
    auto* content = new TScrollContent(this);
    InsertChildDirect(0, content);
    vbar_ = new TScrollBar(nullptr);
    vbar_->SetOrientation(TOrientation::Vertical);
    vbar_->SetSmallChange(kWheelStep / 2);
    InsertChildDirect(1, vbar_);
    hbar_ = new TScrollBar(nullptr);
    hbar_->SetSmallChange(kWheelStep / 2);
    InsertChildDirect(2, hbar_);
    // While content_ is null, ChildContainer() answers the box itself and RealignContent() returns
    // at once, so no layout runs before both bars exist.
    content_ = content;
    vbar_->OnChange = [this](TObject*) {
        // updateBars() sets the bar's value too; without this test that would come back as a
        // scroll by the user.
        if (!updating_)
            SetViewportPosition({viewport_.X, vbar_->Value()});
    };
    hbar_->OnChange = [this](TObject*) {
        if (!updating_)
            SetViewportPosition({hbar_->Value(), viewport_.Y});
    };
    SetClipChildren(true);
    SetSize(200, 200);
}

TFmxObject* TCustomScrollBox::ChildContainer() {
    return content_ ? static_cast<TFmxObject*>(content_) : this;
}

// Reads the bars' present visibility, so the result is right only once a layout has settled it. A
// box 6 wide with its vertical bar shown gives 0, not -4.
TSizeF TCustomScrollBox::ViewportSize() const {
    TRectF area = GetAlignArea();
    float w = area.Width(), h = area.Height();
    if (vbar_ && vbar_->Visible())
        w -= kBar;
    if (hbar_ && hbar_->Visible())
        h -= kBar;
    return {std::max(0.0f, w), std::max(0.0f, h)};
}

TRectF TCustomScrollBox::AbsoluteViewportRect() const {
    const TRectF area = LocalToAbsolute(GetAlignArea());
    const TSizeF viewport = ViewportSize();
    return {area.Left, area.Top, area.Left + viewport.cx, area.Top + viewport.cy};
}

// The result is never smaller than the viewport. With a 200 by 200 viewport and a child reaching
// down to 500, the first pass finds 200 by 500 and the second aligns the children in that, so
// those tied to the right or bottom edge follow the new size.
TSizeF TCustomScrollBox::LayoutContent(const TSizeF& viewport) {
    // Align the children in a content as large as the viewport, then grow
    // it to what the children cover and align once more.
    TSizeF size = viewport;
    for (int pass = 0; pass < 2; ++pass) {
        content_->SetBoundsAligned({content_->Position()->X(), content_->Position()->Y(),
                                    content_->Position()->X() + size.cx, content_->Position()->Y() + size.cy});
        MoAlignChildren(content_->ChildList(), content_->LocalRect());
        float right = 0, bottom = 0;
        // Hidden children do not extend the content; the right and bottom margins of shown ones
        // do.
        for (TFmxObject* o : content_->ChildList())
            if (auto* c = o->AsControl(); c && c->Visible()) {
                right = std::max(right, c->BoundsRect().Right + c->Margins()->Right());
                bottom = std::max(bottom, c->BoundsRect().Bottom + c->Margins()->Bottom());
            }
        // Along an axis that does not scroll the content keeps the viewport's size, whatever the
        // children cover.
        TSizeF need{ScrollsHorizontally() ? std::max(viewport.cx, right) : viewport.cx,
                    ScrollsVertically() ? std::max(viewport.cy, bottom) : viewport.cy};
        if (need == size)
            break;
        size = need;
    }
    return size;
}

void TCustomScrollBox::RealignContent() {
    // Setting bounds and visibility below can ask for another layout; updating_ keeps that from
    // nesting.
    if (!content_ || updating_ || IsDestroying())
        return;
    // Between BeginUpdate and EndUpdate the layout waits for EndUpdate.
    if (IsUpdating()) {
        Realign();
        return;
    }
    updating_ = true;
    TRectF area = GetAlignArea();
    // Bars take room only when they are needed (or always, without AutoHide).
    bool needV = false, needH = false;
    TSizeF viewport{area.Width(), area.Height()};
    TSizeF size = viewport;
    // One bar takes room and can make the other necessary. In a 200 by 200 area scrolling both
    // ways, content of 195 by 300 first needs the vertical bar; that leaves a width of 190, so the
    // horizontal bar is needed too, and the third pass confirms both.
    for (int pass = 0; pass < 3; ++pass) {
        viewport = {area.Width() - (needV ? kBar : 0), area.Height() - (needH ? kBar : 0)};
        viewport = {std::max(0.0f, viewport.cx), std::max(0.0f, viewport.cy)};
        size = LayoutContent(viewport);
        // The half point of slack keeps rounding from calling up a bar: content 200.3 high in a
        // viewport of 200 shows none.
        bool v = showScrollBars_ && ScrollsVertically() && (!autoHide_ || size.cy > viewport.cy + 0.5f);
        bool h = showScrollBars_ && ScrollsHorizontally() && (!autoHide_ || size.cx > viewport.cx + 0.5f);
        if (v == needV && h == needH)
            break;
        needV = v;
        needH = h;
    }
    TSizeF oldSize = contentBounds_.Size();
    contentBounds_ = {0, 0, size.cx, size.cy};
    vbar_->SetVisible(needV);
    hbar_->SetVisible(needH);
    // Each bar ends where the viewport does, so the corner stays free when both are shown.
    vbar_->SetBoundsAligned({area.Right - kBar, area.Top, area.Right, area.Top + viewport.cy});
    hbar_->SetBoundsAligned({area.Left, area.Bottom - kBar, area.Left + viewport.cx, area.Bottom});
    updating_ = false;
    TPointF old = viewport_;
    // Content that shrank pulls the position back: at 300, with the content now 350 high in a
    // viewport of 200, it becomes 150.
    viewport_ = {std::clamp(viewport_.X, 0.0f, std::max(0.0f, size.cx - viewport.cx)),
                 std::clamp(viewport_.Y, 0.0f, std::max(0.0f, size.cy - viewport.cy))};
    content_->SetBoundsAligned({area.Left - viewport_.X, area.Top - viewport_.Y, area.Left - viewport_.X + size.cx,
                                area.Top - viewport_.Y + size.cy});
    updateBars();
    // Raised once position, content and bars agree, so a handler sees the finished state. A new
    // content size raises it even when the position stayed.
    if ((!(old == viewport_) || !(oldSize == size)) && OnViewportPositionChange)
        OnViewportPositionChange(this, old, viewport_, !(oldSize == size));
    Repaint();
}

// A bar whose range is half set could report a change and move the viewport, hence the flag. It is
// cleared at the end, not restored, so RealignContent() calls this only after its own guarded
// part.
void TCustomScrollBox::updateBars() {
    updating_ = true;
    TSizeF viewport = ViewportSize();
    vbar_->SetMax(contentBounds_.Height());
    vbar_->SetViewportSize(viewport.cy);
    vbar_->SetValue(viewport_.Y);
    hbar_->SetMax(contentBounds_.Width());
    hbar_->SetViewportSize(viewport.cx);
    hbar_->SetValue(viewport_.X);
    updating_ = false;
}

void TCustomScrollBox::SetViewportPosition(TPointF p) {
    TSizeF viewport = ViewportSize();
    // The furthest position is content less viewport: 500 in 200 stops at 300. Content that fits
    // stays at 0.
    TPointF clamped{std::clamp(p.X, 0.0f, std::max(0.0f, contentBounds_.Width() - viewport.cx)),
                    std::clamp(p.Y, 0.0f, std::max(0.0f, contentBounds_.Height() - viewport.cy))};
    if (!ScrollsHorizontally())
        clamped.X = 0;
    if (!ScrollsVertically())
        clamped.Y = 0;
    // An unchanged position raises no event, and MouseWheel() relies on it staying equal to tell
    // that the end was reached.
    if (clamped == viewport_)
        return;
    TPointF old = viewport_;
    viewport_ = clamped;
    TRectF area = GetAlignArea();
    // The content moves against the viewport and keeps its size, so its children need no new
    // layout.
    content_->SetBoundsAligned({area.Left - viewport_.X, area.Top - viewport_.Y,
                                area.Left - viewport_.X + content_->Width(), area.Top - viewport_.Y + content_->Height()});
    updateBars();
    Repaint();
    if (OnViewportPositionChange)
        OnViewportPositionChange(this, old, viewport_, false);
}

void TCustomScrollBox::ScrollBy(float dx, float dy) {
    // The class library's sign: positive moves the content, so the viewport goes the other way.
    SetViewportPosition({viewport_.X - dx, viewport_.Y - dy});
}

// Where the viewport goes along one axis to show the span [from, to]: as
// little a move as shows it whole, or, larger than the viewport, covers the
// viewport with it.
static float scrolledTo(float position, float viewport, float from, float to) {
    // With the position at 100 and a viewport of 200, a span from 350 to 400 moves it to 200, just
    // far enough to show the end.
    if (to - from <= viewport) {
        if (from < position)
            return from;
        if (to > position + viewport)
            return to - viewport;
        return position;
    }
    // The span is longer than the viewport here, so the lower bound lies below the upper one, as
    // std::clamp requires. A span from 0 to 500 in a viewport of 200 allows positions 0 to 300.
    return std::clamp(position, from, to - viewport);
}

// The rectangle is in content coordinates, not those of the box. Both axes go in one call, so
// there is at most one change event.
void TCustomScrollBox::ScrollToRect(const TRectF& r) {
    TSizeF viewport = ViewportSize();
    SetViewportPosition({scrolledTo(viewport_.X, viewport.cx, r.Left, r.Right),
                         scrolledTo(viewport_.Y, viewport.cy, r.Top, r.Bottom)});
}

void TCustomScrollBox::SetShowScrollBars(bool show) {
    showScrollBars_ = show;
    RealignContent();
}

void TCustomScrollBox::SetAutoHide(bool hide) {
    autoHide_ = hide;
    RealignContent();
}

void TCustomScrollBox::DoRealign() { RealignContent(); }

void TCustomScrollBox::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    // The base class comes first and may mark the wheel as handled, in which case the box does not
    // scroll.
    TStyledControl::MouseWheel(shift, wheelDelta, handled);
    if (handled || !wheelEnabled_)
        return;
    // A delta of -240 gives a step of -96, which moves the viewport 96 down.
    float step = float(wheelDelta) / 120.0f * kWheelStep;
    TPointF before = viewport_;
    bool horizontal = shift.Contains(ssHorizontal) || shift.Contains(ssShift) || !ScrollsVertically();
    if (horizontal)
        SetViewportPosition({viewport_.X - step, viewport_.Y});
    else
        SetViewportPosition({viewport_.X, viewport_.Y - step});
    // At the end of its range the box lets the wheel go on to its parent.
    handled = !(before == viewport_);
}

void TCustomScrollBox::Paint() {
    const TStyleEntry& s = Style();
    if (s.Has(u"Fill") || s.Has(u"Stroke"))
        MoPaintStyleFrame(Canvas(), LocalRect(), s, msNormal, AbsoluteOpacity(), 0, 0);
}

TScrollBox::TScrollBox(TComponent* owner) : TCustomScrollBox(owner) {}
TVertScrollBox::TVertScrollBox(TComponent* owner) : TCustomScrollBox(owner) {}
THorzScrollBox::THorzScrollBox(TComponent* owner) : TCustomScrollBox(owner) {}

void MoScrollIntoView(TControl* control) {
    if (!control)
        return;
    // The part still to be shown, in absolute coordinates: what an inner box
    // cannot show, no outer box needs to.
    TRectF wanted = control->AbsoluteRect();
    // Works from the innermost box outwards, because scrolling an inner box changes where the
    // control lies within the outer ones.
    for (TControl* inside = control; TControl* up = inside->ParentControl(); inside = up) {
        auto* box = dynamic_cast<TCustomScrollBox*>(up);
        // A box's own bars do not scroll with it.
        if (!box || inside != box->Content())
            continue;
        // Taken before scrolling, both to turn the wanted part into content coordinates and to
        // measure the real move afterwards, which the range limits may make shorter than asked.
        const TPointF origin = box->Content()->AbsolutePosition();
        TRectF content = wanted;
        content.Offset(-origin.X, -origin.Y);
        box->ScrollToRect(content);
        const TPointF moved = box->Content()->AbsolutePosition() - origin;
        wanted.Offset(moved.X, moved.Y);
        wanted = TRectF::Intersect(wanted, box->AbsoluteViewportRect());
        if (wanted.IsEmpty())
            return;
    }
}
