// The key selection of the chart, the row selection of the tree, the
// current frame, and the hit tests that map points to rows and frames.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoViewUpdater.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoPartAnime.h"
#include "app/selection/MoFrameControlSelection.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

using namespace FrameControlGeometry;

// Keeps the selected keys and rows and finds the row, button, attribute line or frame under a
// point. Key selection has two forms, keys of whole rows and keys of single attribute lines, and
// clearing empties both along with their pending sets. Both hit tests check the point and scroll
// position, then share ItemFromPoint, which walks the open rows from top to bottom. SelectRow
// changes the selection state first and redraws the buffers only if something differs.
void TFrameControlFloating::ClearChartSelection() {
    chartAttrMode_ = false;
    m_pChartAttrSelectingItem = nullptr;
    chartPendingKeys_.clear();
    chartKeySelection_.clear();
    chartPendingAttrKeys_.clear();
    chartAttrKeySelection_.clear();
    MoViewUpdater::UpdateSelectionDisplay();
}

// Drops selected attribute keys whose kind the part no longer has. Nothing is removed when the
// animation or its data for this part cannot be found.
void TFrameControlFloating::RemoveInvalidSelection() {
    if (!m_pChartAttrSelectingItem || chartAttrKeySelection_.empty()) return;
    MoAnime* anime = gController.getAnimation_();
    const MoPartAnime* partAnime = anime ? anime->anime(m_pChartAttrSelectingItem->m_pPart) : nullptr;
    if (!partAnime) return;
    // erase returns the entry after the removed one, so the loop must not step forward itself in
    // that case.
    for (auto it = chartAttrKeySelection_.begin(); it != chartAttrKeySelection_.end();)
        it = partAnime->hasAttribute(it->first) ? std::next(it) : chartAttrKeySelection_.erase(it);
}

void TFrameControlFloating::updateSelectionInfo() {
    // The keys of whole rows take precedence: the attribute keys are counted only if there are
    // none. A count of zero clears the text.
    const std::size_t count = chartKeySelection_.empty() ? chartAttrKeySelection_.size() : chartKeySelection_.size();
    InfoText->SetText(count ? Format(stringTableText(u"FrameControlStatusInfoSelection"), {int(count)})
                            : UnicodeString());
}

void TFrameControlFloating::notifyChartSelection() {
    if (onChartSelectionChanged_) onChartSelectionChanged_(chartKeySelection_, chartAttrKeySelection_);
}

// With content set, the point is measured in the whole unscrolled tree, so the viewport limits and
// scroll offsets are left out. On a miss the result stays untouched.
bool TFrameControlFloating::TreeItemFromPoint(int x, int y, TMOItemFromPointResult& result, bool content) {
    if (!rootRow_ || x < 0 || y < 0) return false;
    if (!content && (x >= int(Tree->Width()) || y >= int(Tree->Height()))) return false;
    const int h = content ? 0 : treeHScroll();
    const int v = content ? 0 : treeVScroll();
    int runningY = 0;
    FrameControlRow* row = ItemFromPoint(true, x, y, result, *rootRow_, 0, runningY, h, v, content);
    if (!row) return false;
    result.row = row;
    return true;
}

bool TFrameControlFloating::ChartItemFromPoint(int x, int y, TMOItemFromPointResult& result, bool content) {
    if (!rootRow_ || x < 0 || y < 0) return false;
    if (!content && (x >= int(Chart->Width()) || y >= int(Chart->Height()))) return false;
    const int h = content ? 0 : chartHScroll();
    // The chart has no vertical offset of its own but uses that of the tree, which keeps rows side
    // by side in both halves.
    const int v = content ? 0 : treeVScroll();
    // With a frame width of 10, x = 37 and a scroll of 100 give frame 13. Points to the right of
    // the last frame hit nothing, even if a row lies at that height.
    const int frame = (x + h) / FrameControlRow::FrameWidth;
    if (frame >= frameCount_) return false;
    int runningY = 0;
    FrameControlRow* row = ItemFromPoint(false, x, y, result, *rootRow_, 0, runningY, h, v, content);
    if (!row) return false;
    result.row = row;
    result.frame = frame;
    return true;
}

// runningY is the unscrolled top of the row being tested. It is passed by reference, so the height
// of a whole open branch is added before the next sibling is looked at.
FrameControlRow* TFrameControlFloating::ItemFromPoint(bool tree, int x, int y, TMOItemFromPointResult& result,
                                                      FrameControlRow& row, int depth, int& runningY, int hScroll,
                                                      int vScroll, bool content) {
    using R = FrameControlRow;
    const TRect extent = row.GetExtentRect(showAttributeLines_);
    const int height = extent.Bottom - extent.Top;
    const int boundsTop = runningY, boundsBottom = runningY + height;
    // Rows that end above the scrolled view cannot contain the point and are passed over. A row
    // from 100 to 130 with a scroll of 40 is tested at 60 to 90.
    if (vScroll <= boundsBottom) {
        TRect line{0, boundsTop - (content ? 0 : vScroll), 0, boundsBottom - (content ? 0 : vScroll)};
        if (content)
            line.Right = tree ? treeExtent_.Right : frameCount_ * R::FrameWidth;
        else
            line.Right = int(tree ? Tree->Width() : Chart->Width());
        if (contains(line, x, y)) {
            if (tree) {
                const int top = line.Top + (R::ItemHeight - R::ButtonHeight) / 2;
                auto zone = [&](int left) { return contains({left, top, left + R::ButtonWidth, top + R::ButtonHeight}, x, y); };
                // The zones repeat the order of the drawn buttons and must change together with
                // it. Flags for buttons that are switched off are not written and keep the
                // caller's value.
                int left = R::ButtonMargin - hScroll;
                result.hitShow = zone(left);
                if (showLockButtons_) {
                    left += R::ButtonWidth + R::ButtonSpacing;
                    result.hitLock = zone(left);
                }
                left += R::ButtonWidth + R::ButtonSpacing + depth * R::IndentWidth;
                // The fold zone takes up its width in every row but counts as hit only when the
                // row has children.
                result.hitChildrenFold = !row.m_Children.empty() && zone(left);
                if (showAttributeLines_) {
                    left += R::ButtonWidth + R::ButtonSpacing;
                    result.hitAttrFold = zone(left);
                }
                left += R::ButtonWidth + R::IconSpacing;
                result.hitTypeIcon = zone(left);
                // m_TitleRect is stored without indentation, scrolling or row position, so these
                // are added for the test.
                result.hitTitle = contains(
                    offset(row.m_TitleRect, depth * R::IndentWidth - hScroll, line.Top), x, y);
            }
            // The kind stays invalid when the point is on the part line. With a part line of 20
            // and attribute lines of 16, a point 40 below the row's top falls in the second line,
            // which covers 36 to 51.
            result.kind = MoAttributeKind::invalid;
            if (showAttributeLines_ && !row.m_bAttrFolded && !row.m_AttrLines.empty()) {
                int i = 0;
                for (const auto& entry : row.m_AttrLines) {
                    const int lineTop = line.Top + R::ItemHeight + i * R::AttrItemHeight;
                    if (y >= lineTop && y < lineTop + R::AttrItemHeight) {
                        result.kind = entry.first;
                        break;
                    }
                    ++i;
                }
            }
            return &row;
        }
    }
    runningY += height;
    // The rows under a collapsed row take no space, so the walk returns before their heights are
    // added.
    if (row.m_bCollapsed) return nullptr;
    for (FrameControlRow& child : row.m_Children)
        if (FrameControlRow* hit = ItemFromPoint(tree, x, y, result, child, depth + 1, runningY, hScroll, vScroll, content))
            return hit;
    return nullptr;
}

void TFrameControlFloating::SelectRow(bool exclusive, FrameControlRow* row, MoAttributeKind kind) {
    // While this flag is set, the call is ignored and neither selection nor scrolling changes.
    if (suppressControllerEcho_) return;
    bool changed = false;
    if (exclusive) {
        // The comparison has to come before the lines that reset the attribute state, or the
        // change would go unnoticed.
        if (row != activeRow_ || attrLineMode_ || !selectedAttrLines_.empty()) changed = true;
        attrLineMode_ = false;
        selectedAttrLines_.clear();
        attrLineRangeEnd_ = attrLineRangeAnchor_ = MoAttributeKind::invalid;
        WalkRows([&](FrameControlRow& other) {
            if (&other != row && other.m_bSelected) {
                other.m_bSelected = false;
                changed = true;
            }
            return true;
        });
    }
    if (row != activeRow_) changed = true;
    // A null row clears the active row, but anchorRow_ keeps its last value.
    activeRow_ = row;
    if (row) {
        changed |= !row->m_bSelected;
        row->m_bSelected = true;
        anchorRow_ = row;
    }
    if (row && kind != MoAttributeKind::invalid) {
        // A valid kind becomes the single selected line even if the call is not exclusive. The old
        // state is compared before it is overwritten.
        changed |= !attrLineMode_ || selectedAttrLines_.size() != 1 || !selectedAttrLines_.count(kind);
        selectedAttrLines_ = {kind};
        attrLineMode_ = true;
        attrLineRangeAnchor_ = attrLineRangeEnd_ = kind;
    }
    if (changed) {
        // Both buffers are redrawn before the repaint requests. If nothing changed, this work is
        // skipped, but the row is still scrolled into view.
        UpdateTreeBuffer(nullptr, false);
        UpdateChartBuffer(nullptr, false);
        Tree->Repaint();
        Chart->Repaint();
    }
    ScrollRowIntoView(row, kind);
}
