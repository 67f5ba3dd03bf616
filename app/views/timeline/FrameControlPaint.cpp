// The tree's and the chart's paint handlers: the back buffer, then what
// changes with every selection, press and drag.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/foundation/MoAssert.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

using namespace FrameControlGeometry;

namespace {

// Leaves the canvas fill set to this colour, so later drawing must set its own and not count on an
// earlier one.
void fillArea(TCanvas* canvas, const TRect& rect, TAlphaColor color, float opacity = 1) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillRect(toF(rect), 0, 0, TCanvas::AllCorners, opacity, TCanvas::TCornerType::Bevel);
}

}  // namespace

// The drop marker is drawn over the buffer and never into it, so a drag needs only a repaint to
// move it.
void TFrameControlFloating::TreePaint(TObject*, TCanvas* canvas, const TRectF&) {
    using R = FrameControlRow;
    const int width = int(Tree->Width()), height = int(Tree->Height());
    if (treeBackBuffer_)
        canvas->DrawBitmap(treeBackBuffer_.get(), toF(FrameControlScaled(TRect{0, 0, width, height})),
                           toF(TRect{0, 0, width, height}), Tree->AbsoluteOpacity(), FrameControlScale() <= 1);
    if (!treeDragOver_ || !dropTargetRow_) return;
    const int h = treeHScroll(), v = treeVScroll();
    const FrameControlRow& row = *dropTargetRow_;
    const TRect bounds = row.GetExtentRect(showAttributeLines_);
    // Starts as the full row, indented to its depth and running to the right edge; the cases below
    // cut it down to the marker's shape.
    TRect r{row.m_nDepth * R::IndentWidth + R::ButtonMargin + R::ButtonHeight + R::ButtonSpacing - h,
            bounds.Top + 1 + row.m_TreeRect.Top - v, width, bounds.Bottom + row.m_TreeRect.Top - v};
    TAlphaColor color = colors_.TreeDragOverBorder;
    // Position 0 keeps the row's indent and marks its lower edge, 1 tints the whole row, 2 marks
    // the upper edge, and 4 and 5 mark the lower edge over the full width or the right half.
    switch (dropPosition_) {
    case 0: r.Top = r.Bottom - DropBarHeight; break;
    case 1:
        r.Left = 0;
        color = colors_.TreeDragOverItem;
        break;
    case 2:
        r.Left = 0;
        r.Bottom = r.Top + DropBarHeight;
        break;
    case 3:
        // Indented like a row of depth 1 and placed by the full tree height: for a row whose Top
        // is 0, the bar lies directly under the whole tree.
        r.Left = R::IndentWidth + R::ButtonMargin + R::ButtonHeight + R::ButtonSpacing - h;
        r.Top = treeExtent_.Bottom + row.m_TreeRect.Top - v;
        r.Bottom = r.Top + DropBarHeight;
        break;
    case 4:
        r.Left = 0;
        r.Top = r.Bottom - DropBarHeight;
        break;
    case 5:
        r.Left = width / 2;
        r.Top = r.Bottom - DropBarHeight;
        break;
    // Any other position draws no marker.
    default: return;
    }
    fillArea(canvas, r, color, Tree->AbsoluteOpacity());
}

// Later layers cover earlier ones: buffer, selected rows, selected keys, active row with its
// current cell, time line, and last the column of a key drag.
void TFrameControlFloating::ChartPaint(TObject*, TCanvas* canvas, const TRectF&) {
    using R = FrameControlRow;
    const int W = R::FrameWidth;
    const int width = int(Chart->Width()), height = int(Chart->Height());
    const TRect whole{0, 0, width, height};
    if (chartBackBuffer_) canvas->DrawBitmap(chartBackBuffer_.get(), toF(whole), toF(whole), 1, true);
    const int h = chartHScroll(), v = treeVScroll();
    const int chartRight = frameCount_ * W;
    // With a current attribute line, selection and active frame apply to single lines instead of
    // title lines.
    const bool lineCurrent = attrLineRangeEnd_ != MoAttributeKind::invalid;
    // Band of the attribute line of kind in an unfolded row; false when the
    // row does not show it.
    auto lineBand = [&](const FrameControlRow& row, MoAttributeKind kind, int& top) {
        // top is written only when the result is true. A row at 100 with offset 30, a title height
        // of 20 and line height of 16 puts its second line at 100 + 20 + 16 - 30 = 106.
        if (!showAttributeLines_ || row.m_bAttrFolded) return false;
        int i = 0;
        for (const auto& entry : row.m_AttrLines) {
            if (entry.first == kind) {
                top = row.m_TreeRect.Top + R::ItemHeight + i * R::AttrItemHeight - v;
                return true;
            }
            ++i;
        }
        return false;
    };

    std::vector<FrameControlRow*> selected;
    GetSelectedRows(selected);
    for (const FrameControlRow* row : selected) {
        if (!lineCurrent) {
            const int top = row->m_TreeRect.Top - v;
            fillArea(canvas, {0, top, chartRight, top + R::ItemHeight},
                     row->m_bOddRow ? colors_.ChartSelectedBase1 : colors_.ChartSelectedBase2);
        } else {
            for (MoAttributeKind kind : selectedAttrLines_) {
                int top = 0;
                // The two base colours are swapped against the title band, so a selected line
                // contrasts with its own row's shade. Rows without this kind are passed over.
                if (lineBand(*row, kind, top))
                    fillArea(canvas, {0, top, chartRight, top + R::AttrItemHeight},
                             row->m_bOddRow ? colors_.ChartSelectedBase2 : colors_.ChartSelectedBase1);
            }
        }
    }

    if (!chartAttrMode_) {
        auto paintKeys = [&](const RowKeySet& keys) {
            for (const auto& [row, frame] : keys) {
                if (row->m_bHiddenByCollapse) continue;
                const int top = row->m_TreeRect.Top - v;
                // The band starts one pixel in from the left and top, leaving the grid lines
                // visible: frame 3 with W at 20 and offset 10 fills 51 to 70. It covers the open
                // attribute lines as well.
                fillArea(canvas,
                         {frame * W + 1 - h, top + 1, (frame + 1) * W - h, top + row->GetHeight(showAttributeLines_)},
                         colors_.ChartSelectedOverlay);
            }
        };
        paintKeys(chartKeySelection_);
        // Keys caught by a band still being drawn are shown on top of the settled ones, and only
        // while the button is down.
        if (chartMouseDown_) paintKeys(chartPendingKeys_);
    } else {
        auto paintKeys = [&](const AttrKeySet& keys) {
            for (const auto& [kind, frame] : keys) {
                // Attribute keys hold just kind and frame; their row is the single
                // m_pChartAttrSelectingItem. Without it a key has no place, so it is reported and
                // skipped before the pointer is followed.
                if (!m_pChartAttrSelectingItem) {
                    assertFailed(u"m_pChartAttrSelectingItem != NULL", {});
                    continue;
                }
                const FrameControlRow& row = *m_pChartAttrSelectingItem;
                int top = 0;
                if (row.m_bHiddenByCollapse || !lineBand(row, kind, top)) continue;
                fillArea(canvas, {frame * W + 1 - h, top + 1, (frame + 1) * W - h, top + R::AttrItemHeight},
                         colors_.ChartAttrSelectedOverlay);
            }
        };
        paintKeys(chartAttrKeySelection_);
        if (chartMouseDown_) paintKeys(chartPendingAttrKeys_);
    }

    if (activeRow_ && !activeRow_->m_bHiddenByCollapse) {
        int y1 = activeRow_->m_TreeRect.Top - v;
        int y2 = y1 + R::ItemHeight;
        bool framed = true;
        if (lineCurrent) {
            int top = 0;
            // Three outcomes: the line is shown and gets the frame; the row is open but lacks the
            // kind, so the title keeps it; or lines are not shown at all, and nothing is framed.
            if (lineBand(*activeRow_, attrLineRangeEnd_, top)) {
                y1 = top;
                y2 = top + R::AttrItemHeight;
            } else if (!showAttributeLines_ || activeRow_->m_bAttrFolded) {
                framed = false;
            }
        }
        if (framed) {
            fillArea(canvas, {0, y1, chartRight, y1 + 1}, colors_.TreeSelectedBorder);
            fillArea(canvas, {0, y2, chartRight, y2 + 1}, colors_.TreeSelectedBorder);
            canvas->Stroke()->SetKind(TBrushKind::Solid);
            canvas->Stroke()->SetColor(colors_.ChartTimeLineSelectionAvailable);
            canvas->Stroke()->SetThickness(3);
            // The outline starts one pixel outside the cell on each side, so that the thick stroke
            // surrounds the current frame.
            const int x = currentFrame_ * W - h - 1;
            canvas->DrawRect(toF(TRect{x, y1 - 1, x + W + 2, y2 + 2}), 0, 0, TCanvas::AllCorners, 1,
                             TCanvas::TCornerType::Bevel);
        }
    }

    // Centres a line three pixels wide in the cell: with W at 20, (20 - 3) / 2 is 8, and the line
    // covers 9 to 12 from the cell's left edge.
    const int base = currentFrame_ * W - h + (W - 3) / 2;
    const TRect timeLine{base + 1, 0, base + 4, height};
    if (intersects(timeLine, whole)) {
        const bool keys = !chartKeySelection_.empty() || !chartAttrKeySelection_.empty();
        fillArea(canvas, timeLine, keys ? colors_.ChartTimeLineSelectionAvailable : colors_.ChartTimeLine);
    }

    // A frame of -1 means the drag has no target column yet, so nothing is drawn.
    if (keyDragActive_ && keyDragFrame_ != -1) {
        const int left = keyDragFrame_ * W - h + 1;
        const TRect column{left, 0, left + W - 1, height};
        if (intersects(column, whole)) fillArea(canvas, column, colors_.ChartKeyDragOverlay);
    }
}
