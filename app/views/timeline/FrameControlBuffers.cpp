// The tree's and the chart's back buffers: full and scrolled updates, the
// chart's drawing pass, the scroll bars, resizing and the wheel.

#include "app/views/timeline/TFrameControlFloating.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

using namespace FrameControlGeometry;

namespace {

// Copies the buffer's image into the scroll copy, cleared first.
void keepImage(const TBitmap& buffer, TBitmap* copy) {
    if (!copy || copy->Width() <= 0 || copy->Height() <= 0) return;
    TCanvas* canvas = MoBitmapCanvas(*copy);
    if (!canvas->BeginScene()) return;
    canvas->Clear(TAlphaColors::Null);
    // Both rectangles are the buffer's own, so the image is neither scaled nor moved; what does
    // not fit a smaller copy is cut off.
    canvas->DrawBitmap(&buffer, buffer.BoundsF(), buffer.BoundsF(), 1, true);
    canvas->EndScene();
}

// Splits the view for a partial update: the band that a move uncovers, or the rest, whose pixels
// remain usable. For a view from 0 to 100 and a delta of 10, these are 90 to 100 and 0 to 90; for
// -10, they are 0 to 10 and 10 to 100. A null or zero delta gives an empty rectangle for both, so
// callers must check for a full redraw themselves.
TRect strip(const TRect& view, const TPoint* delta, bool uncovered) {
    if (!delta || (delta->X == 0 && delta->Y == 0)) return TRect();
    TRect r = view;
    if (uncovered) {
        if (delta->X > 0) r.Left = view.Right - delta->X;
        if (delta->X < 0) r.Right = view.Left - delta->X;
        if (delta->Y > 0) r.Top = view.Bottom - delta->Y;
        if (delta->Y < 0) r.Bottom = view.Top - delta->Y;
    } else {
        if (delta->X > 0) r.Right -= delta->X;
        if (delta->X < 0) r.Left -= delta->X;
        if (delta->Y > 0) r.Bottom -= delta->Y;
        if (delta->Y < 0) r.Top -= delta->Y;
    }
    // A delta larger than the view would put an edge outside it; clipping limits the uncovered
    // band to the whole view.
    return intersection(r, view);
}

// The scroll copy takes the buffer's image: by trading the two bitmaps
// when they are alike (no pixel is copied), else by drawing it across.
// True when they were traded.
bool keepImage(std::unique_ptr<TBitmap>& buffer, std::unique_ptr<TBitmap>& copy) {
    if (!copy || copy->Width() <= 0 || copy->Height() <= 0) return false;
    if (copy->Width() == buffer->Width() && copy->Height() == buffer->Height()) {
        // After the trade the buffer holds an older image, so the caller has to draw the kept one
        // back over it.
        std::swap(buffer, copy);
        return true;
    }
    keepImage(*buffer, copy.get());
    return false;
}

// Moves an opaque buffer's image by a scroll in place: what drawing the
// kept copy shifted over it gives, without touching the rest. True when
// moved; a translucent background, a fractional or too large move falls
// back to the copy.
bool scrollInPlace(TBitmap& buffer, TAlphaColor back, float scale, const TPoint& delta) {
    if (TAlphaColorRec(back).A() != 0xFF) return false;
    const float dx = float(delta.X) * scale, dy = float(delta.Y) * scale;
    // Pixels can be moved by whole steps alone: at scale 1.5 a delta of 2 is 3 pixels, while a
    // delta of 3 is 4.5 and is refused.
    if (dx != float(int(dx)) || dy != float(int(dy))) return false;
    // Scrolling forward moves the image backward, hence the signs.
    return buffer.Scroll(-int(dx), -int(dy));
}

// Redraws a buffer in one of three ways. A null delta clears it and draws everything; a shifted
// delta is a scroll, which reuses the old image moved by -delta; an unshifted delta is growth of
// the view, where the old image stays in place and the caller must already have put it into the
// copy. delta is in unscaled view units, the bitmaps in scaled pixels.
template <typename Pass>
void updateBuffer(std::unique_ptr<TBitmap>& buffer, std::unique_ptr<TBitmap>& copy, TAlphaColor back, float scale,
                  const TPoint* delta, bool shifted, Pass&& pass) {
    // Both axes at once (rare: the tree's bars set together) uncover an L
    // that spans every row band: the whole view is drawn again.
    if (delta && delta->X != 0 && delta->Y != 0) delta = nullptr;
    const bool moved = delta && shifted && scrollInPlace(*buffer, back, scale, *delta);
    // keepImage must not run after a move in place: a trade would swap the moved image for the
    // older one in the copy.
    const bool traded = !moved && delta && shifted && keepImage(buffer, copy);
    TCanvas* canvas = MoBitmapCanvas(*buffer);
    if (!canvas->BeginScene()) {
        // The old image stays (an empty buffer, the one refusing a scene,
        // was not moved).
        if (traded) std::swap(buffer, copy);
        return;
    }
    if (moved || traded) {
        // The opaque image covers all but the strip the move uncovers: only
        // that strip is cleared.
        const float w = float(buffer->Width()), h = float(buffer->Height());
        const float dx = float(delta->X) * scale, dy = float(delta->Y) * scale;
        // Exactly one axis is nonzero here: a diagonal delta was dropped above and the callers
        // return early on a zero scroll. At scale 2, a delta of 20 down a 400-px buffer clears 360
        // to 400.
        const TRectF strip = dx > 0   ? TRectF(w - dx, 0, w, h)
                             : dx < 0 ? TRectF(0, 0, -dx, h)
                             : dy > 0 ? TRectF(0, h - dy, w, h)
                                      : TRectF(0, 0, w, -dy);
        canvas->ClearRect(strip, back);
    } else {
        canvas->Clear(back);
    }
    // Growth needs this as well as a scroll does, since its buffer was just cleared as a whole. An
    // image moved in place is already where it belongs.
    if (delta && copy && !moved) {
        TRectF target = copy->BoundsF();
        if (shifted) target.Offset(-float(delta->X) * scale, -float(delta->Y) * scale);
        canvas->DrawBitmap(copy.get(), copy->BoundsF(), target, 1, true);
    }
    // The pass gets the local delta, which may have become null above. With the caller's own value
    // it would fill in just a strip of a fully cleared buffer.
    pass(delta, canvas);
    canvas->EndScene();
}

}  // namespace

void TFrameControlFloating::UpdateChartBuffer(const TPoint* delta, bool shifted) {
    // A scroll by nothing leaves the image valid. A null delta still goes on, as it asks for a
    // full redraw.
    if (delta && shifted && delta->X == 0 && delta->Y == 0) return;
    if (!chartBackBuffer_) return;
    updateBuffer(chartBackBuffer_, chartScrollBuffer_, colors_.ChartBack, 1, delta, shifted,
                 [&](const TPoint* d, TCanvas* canvas) { PaintChartPass(d, canvas); });
}

void TFrameControlFloating::UpdateTreeBuffer(const TPoint* delta, bool shifted) {
    if (delta && shifted && delta->X == 0 && delta->Y == 0) return;
    if (treeBackBuffer_)
        updateBuffer(treeBackBuffer_, treeScrollBuffer_, colors_.TreeBack, FrameControlScale(), delta, shifted,
                     [&](const TPoint* d, TCanvas* canvas) { DrawTreeContent(d, canvas); });
    // Runs even without a buffer, but not after a scroll by nothing, which has already returned.
    refreshPartCommands();
}

// Draws the chart at the scroll bars' present offsets, so the bars must hold their new values
// before a buffer update is asked for. The vertical offset is the tree's, which keeps chart rows
// level with tree rows.
void TFrameControlFloating::PaintChartPass(const TPoint* delta, TCanvas* canvas) {
    const int W = FrameControlRow::FrameWidth;
    const int h = chartHScroll(), v = treeVScroll();
    const int first = h / W;
    // Clamped to the last frame, so a short animation is not painted beyond its end.
    const int last = std::min(first + int(Chart->Width()) / W, frameCount_ - 1);
    const TRect view{0, 0, int(Chart->Width()), int(Chart->Height())};
    int y = 0;
    if (rootRow_) PaintChartRows(canvas, *rootRow_, y, h, v, view, delta, first, last);
    // One pixel high, at the bottom of the content. It comes after the rows so that it lies on top
    // of them, and is skipped when scrolled out of view.
    const TRect closing =
        intersection({0, chartExtent_.Bottom - 1 - v, view.Right, chartExtent_.Bottom - v}, view);
    if (!isEmpty(closing)) FrameControlRow::PaintClosingLine(canvas, closing);
}

// Walks the rows depth first. y is the running top in content coordinates, shared by reference
// through the recursion, so a row that is not painted must still add its height or the rows below
// it would move up.
void TFrameControlFloating::PaintChartRows(TCanvas* canvas, FrameControlRow& row, int& y, int hScroll, int vScroll,
                                           const TRect& view, const TPoint* delta, int firstFrame, int lastFrame) {
    const TRect exposed = strip(view, delta, true);
    const TRect valid = strip(view, delta, false);
    const int height = row.GetHeight(showAttributeLines_);
    // A row partly above the view still counts: at y 40, 20 high and scrolled by 50, it ends at 60
    // and is painted from -10 to 10. With a delta, painting also needs an uncovered strip.
    if (y + height > vScroll && y - vScroll < view.Bottom && (!delta || !isEmpty(exposed))) {
        const TRect rowRect{-hScroll, y - vScroll, frameCount_ * FrameControlRow::FrameWidth - hScroll,
                            y - vScroll + height};
        row.PaintChart(canvas, view, rowRect, valid, exposed, firstFrame, lastFrame, paintContext());
    }
    y += height;
    // Children of a collapsed row take no height, so they are left out of y too.
    if (row.m_bCollapsed) return;
    for (FrameControlRow& child : row.m_Children)
        PaintChartRows(canvas, child, y, hScroll, vScroll, view, delta, firstFrame, lastFrame);
}

void TFrameControlFloating::TreeSBChange(TObject*) {
    // TreeResize sets this guard while it adjusts both bars, and then calls this handler once for
    // the two of them.
    if (treeScrollGuard_) return;
    const int v = treeVScroll(), h = treeHScroll();
    const TPoint treeDelta{h - lastTreeHScroll_, v - lastTreeVScroll_};
    // The chart follows the tree's vertical bar but has a horizontal bar of its own, so the tree's
    // sideways movement is left out.
    const TPoint chartDelta{0, v - lastTreeVScroll_};
    UpdateTreeBuffer(&treeDelta, true);
    UpdateChartBuffer(&chartDelta, true);
    Tree->Repaint();
    Chart->Repaint();
    // The last offsets describe what the buffers show. They change after the updates, since the
    // next delta is measured from them.
    lastTreeVScroll_ = v;
    lastTreeHScroll_ = h;
}

void TFrameControlFloating::ChartSBChange(TObject*) {
    if (chartScrollGuard_) return;
    const int h = chartHScroll();
    const TPoint delta{h - lastChartHScroll_, 0};
    UpdateChartBuffer(&delta, true);
    Chart->Repaint();
    lastChartHScroll_ = h;
    // The slider is repainted along with the chart whenever the horizontal offset may have
    // changed.
    ChartSlider->Repaint();
}

namespace {

// Sets a scroll bar for content of the given length in a view of the given
// length; true when anything changed. A bar whose content fits is emptied
// and noted for disabling.
bool fitBar(TScrollBar* bar, int view, int content, int step, bool& disable) {
    disable = false;
    if (view < content) {
        // Compared before the setters run, as afterwards the old values are gone.
        const bool changed = !bar->Enabled() || bar->Max() != float(content) || bar->ViewportSize() != float(view);
        bar->SetEnabled(true);
        bar->SetMax(float(content));
        bar->SetViewportSize(float(view));
        bar->SetSmallChange(float(step));
        // Keeps the view from ending beyond the content: 300 long in a view of 120 allows at most
        // 180.
        if (bar->Value() > float(content - view)) bar->SetValue(float(content - view));
        return changed;
    }
    if (!bar->Enabled()) return false;
    bar->SetMax(0);
    bar->SetViewportSize(0);
    bar->SetValue(0);
    // The bar is emptied here but still enabled; the caller disables it after its change handler
    // has dealt with the jump to 0.
    disable = true;
    return true;
}

}  // namespace

// Adapts the buffers first and the scroll bars after. Bitmaps that are still large enough are
// kept, so making the pane smaller allocates nothing.
void TFrameControlFloating::TreeResize(TObject*) {
    if (!treeBackBuffer_) return;
    const int w = std::max(1, int(Tree->Width())), h = std::max(1, int(Tree->Height()));
    // Growth is measured from the last view size, not from the bitmap, which may be larger than
    // the view.
    const TPoint growth{std::max(0, w - treeBufferSize_.X), std::max(0, h - treeBufferSize_.Y)};
    const int sw = FrameControlScaled(w), sh = FrameControlScaled(h);
    // Growth along one axis adds a single strip, so the old image is reused. Growth along both
    // would leave an L-shaped gap and takes the full redraw below.
    if (growth.X == 0 || growth.Y == 0) {
        // Has to come before UpdateTreeBuffer, which clears the buffer and brings the old image
        // back from this copy.
        keepImage(*treeBackBuffer_, treeScrollBuffer_.get());
        treeBufferSize_ = {w, h};
        bool replaced = false;
        if (treeBackBuffer_->Width() < sw || treeBackBuffer_->Height() < sh) {
            auto bigger = std::make_unique<TBitmap>(sw, sh);
            TCanvas* canvas = MoBitmapCanvas(*bigger);
            canvas->BeginScene();
            canvas->DrawBitmap(treeBackBuffer_.get(), treeBackBuffer_->BoundsF(), treeBackBuffer_->BoundsF(), 1, true);
            canvas->EndScene();
            treeBackBuffer_ = std::move(bigger);
            replaced = true;
        }
        if (growth.X != 0 || growth.Y != 0) UpdateTreeBuffer(&growth, false);
        // Replaced last, because the update above still reads the old copy. Equal sizes let later
        // scrolls trade the two bitmaps instead of drawing one into the other.
        if (replaced) treeScrollBuffer_ = std::make_unique<TBitmap>(sw, sh);
    } else {
        treeBufferSize_ = {w, h};
        if (treeBackBuffer_->Width() < sw || treeBackBuffer_->Height() < sh) {
            treeBackBuffer_ = std::make_unique<TBitmap>(sw, sh);
            treeScrollBuffer_ = std::make_unique<TBitmap>(sw, sh);
        }
        UpdateTreeBuffer(nullptr, false);
    }

    treeScrollGuard_ = true;
    bool disableV = false, disableH = false;
    bool changed = fitBar(TreeVSB, h, treeExtent_.Bottom - treeExtent_.Top, FrameControlRow::ItemHeight, disableV);
    changed |= fitBar(TreeHSB, w, treeExtent_.Right - treeExtent_.Left, FrameControlRow::FrameWidth, disableH);
    treeScrollGuard_ = false;
    // One call covers both bars, with the difference to the last offsets as its delta.
    if (changed) TreeSBChange(nullptr);
    if (disableV) TreeVSB->SetEnabled(false);
    if (disableH) TreeHSB->SetEnabled(false);
    lastTreeVScroll_ = treeVScroll();
    lastTreeHScroll_ = treeHScroll();
}

// Follows the same steps as TreeResize, but leaves the image alone unless the view grew, and fits
// just the horizontal bar, since the vertical one belongs to the tree.
void TFrameControlFloating::ChartResize(TObject*) {
    if (!chartBackBuffer_) return;
    const int w = std::max(1, int(Chart->Width())), h = std::max(1, int(Chart->Height()));
    bool grew = false;
    if (w > chartBufferSize_.X || h > chartBufferSize_.Y) {
        grew = true;
        const TPoint growth{std::max(0, w - chartBufferSize_.X), std::max(0, h - chartBufferSize_.Y)};
        if (growth.X == 0 || growth.Y == 0) {
            // Fills the copy from which the growth update below restores the old image.
            keepImage(*chartBackBuffer_, chartScrollBuffer_.get());
            chartBufferSize_ = {w, h};
            bool replaced = false;
            if (chartBackBuffer_->Width() < w || chartBackBuffer_->Height() < h) {
                auto bigger = std::make_unique<TBitmap>(w, h);
                TCanvas* canvas = MoBitmapCanvas(*bigger);
                canvas->BeginScene();
                canvas->DrawBitmap(chartBackBuffer_.get(), chartBackBuffer_->BoundsF(), chartBackBuffer_->BoundsF(), 1,
                                   true);
                canvas->EndScene();
                chartBackBuffer_ = std::move(bigger);
                replaced = true;
            }
            UpdateChartBuffer(&growth, false);
            if (replaced) chartScrollBuffer_ = std::make_unique<TBitmap>(w, h);
        } else {
            chartBufferSize_ = {w, h};
            if (chartBackBuffer_->Width() < w || chartBackBuffer_->Height() < h) {
                chartBackBuffer_ = std::make_unique<TBitmap>(w, h);
                chartScrollBuffer_ = std::make_unique<TBitmap>(w, h);
            }
            UpdateChartBuffer(nullptr, false);
        }
    } else {
        // The smaller size is recorded all the same, so that later growth counts from it and the
        // regained strip is drawn again.
        chartBufferSize_ = {w, h};
    }

    chartScrollGuard_ = true;
    bool disable = false;
    const bool changed = fitBar(ChartHSB, w, chartExtent_.Right - chartExtent_.Left, FrameControlRow::FrameWidth, disable);
    chartScrollGuard_ = false;
    // With the same content, a narrower view raises the largest allowed offset, so fitBar has no
    // value to pull back and the image stays valid.
    if (changed && grew) ChartSBChange(nullptr);
    if (disable) ChartHSB->SetEnabled(false);
    lastChartHScroll_ = chartHScroll();
}

namespace {

void step(TScrollBar* bar, int wheelDelta, int amount) {
    // The sign of the wheel delta decides, not its size: from 100 with an amount of 60, a delta of
    // 120 goes to 40 and -120 goes to 160.
    bar->SetValue(bar->Value() + float(wheelDelta > 0 ? -amount : amount));
}

}  // namespace

// The wheel scrolls vertically, or horizontally with Shift. When the preferred bar is disabled
// because its content fits, the other one is moved instead.
void TFrameControlFloating::TreeMouseWheel(TObject*, TShiftState shift, int wheelDelta, bool& handled) {
    handled = true;
    const int vertical = 3 * FrameControlRow::ItemHeight, horizontal = 30;
    const bool shiftHeld = shift.Contains(ssShift);
    if (!shiftHeld)
        TreeVSB->Enabled() ? step(TreeVSB, wheelDelta, vertical) : step(TreeHSB, wheelDelta, horizontal);
    else
        TreeHSB->Enabled() ? step(TreeHSB, wheelDelta, horizontal) : step(TreeVSB, wheelDelta, vertical);
}

// Vertical steps go to the tree's bar, whose change handler updates the tree and the chart
// together.
void TFrameControlFloating::ChartMouseWheel(TObject*, TShiftState shift, int wheelDelta, bool& handled) {
    handled = true;
    const int vertical = 3 * FrameControlRow::ItemHeight, horizontal = 3 * FrameControlRow::FrameWidth;
    const bool shiftHeld = shift.Contains(ssShift);
    if (!shiftHeld)
        TreeVSB->Enabled() ? step(TreeVSB, wheelDelta, vertical) : step(ChartHSB, wheelDelta, horizontal);
    else
        ChartHSB->Enabled() ? step(ChartHSB, wheelDelta, horizontal) : step(TreeVSB, wheelDelta, vertical);
}
