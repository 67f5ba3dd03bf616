// Rebuilding the rows, laying them out and the drawing passes over them.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/model/MoCanSetAttribute.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

using namespace FrameControlGeometry;

namespace {

// Folds of one row carried across a rebuild of the tree.
struct FoldState {
    // Key for matching old rows to new ones; it is only compared, never followed.
    const MoPart* part;
    bool attrFolded;
    bool collapsed;
};

// Negative values show as zero, so -1 gives "0".
UnicodeString layoutNumber(int value) { return Format(u"%u", {unsigned(std::max(value, 0))}); }

// The strip a scroll by delta uncovers in the view; zero without a delta
// or for a delta along neither axis.
TRect uncoveredStrip(const TRect& view, const TPoint* delta) {
    // In a view from 0 to 100, a delta X of 20 uncovers 80 to 100 and one of -20 uncovers 0 to 20.
    if (!delta) return TRect();
    TRect strip = view;
    if (delta->X > 0)
        strip.Left = view.Right - delta->X;
    else if (delta->X < 0)
        strip.Right = view.Left - delta->X;
    if (delta->Y > 0)
        strip.Top = view.Bottom - delta->Y;
    else if (delta->Y < 0)
        strip.Bottom = view.Top - delta->Y;
    // Without this test a zero delta would leave the strip as the whole view.
    if (delta->X == 0 && delta->Y == 0) return TRect();
    // Clips a delta larger than the view: 150 on a width of 100 gives Left = -50, cut back to 0.
    return intersection(strip, view);
}

// What still shows valid content after the scroll.
TRect validArea(const TRect& view, const TPoint* delta) {
    if (!delta) return TRect();
    // The counterpart of uncoveredStrip: for a width of 100, a delta X of 20 keeps 0 to 80 and one
    // of -20 keeps 20 to 100. A zero delta keeps the whole view, but a null one keeps nothing.
    TRect valid = view;
    if (delta->X > 0) valid.Right -= delta->X;
    if (delta->X < 0) valid.Left -= delta->X;
    if (delta->Y > 0) valid.Bottom -= delta->Y;
    if (delta->Y < 0) valid.Top -= delta->Y;
    return intersection(valid, view);
}

}  // namespace

// A missing or disabled bar counts as offset 0 whatever value it still holds; fractions are cut
// off so that drawing stays on whole pixels.
int TFrameControlFloating::treeHScroll() const { return TreeHSB && TreeHSB->Enabled() ? int(TreeHSB->Value()) : 0; }
int TFrameControlFloating::treeVScroll() const { return TreeVSB && TreeVSB->Enabled() ? int(TreeVSB->Value()) : 0; }
int TFrameControlFloating::chartHScroll() const {
    return ChartHSB && ChartHSB->Enabled() ? int(ChartHSB->Value()) : 0;
}

// Resets all view state and then builds the rows for the given animation, or leaves an empty,
// disabled view for null. The earlier value of updating_ is put back at the end, so a call made
// during another update does not end that update's state.
void TFrameControlFloating::Rebuild(MoAnime* anime) {
    const bool wasUpdating = updating_;
    updating_ = true;
    MoAvoidMenuFlickerSection section;

    lastTreeHScroll_ = lastTreeVScroll_ = lastChartHScroll_ = 0;
    treeBufferSize_ = chartBufferSize_ = TPoint();
    // These point into the row tree without owning it, so they are emptied before rootRow_ is
    // reset. RebuildRows then also finds no old selection to carry over.
    activeRow_ = anchorRow_ = nullptr;
    treeScrollGuard_ = chartScrollGuard_ = false;
    sliderFontSize_ = 10;
    treeMouseDown_ = sliderScrubbing_ = chartMouseDown_ = keyDragActive_ = false;
    if (anime != anime_) {
        // Labels of the animation shown before.
        currentLabel_ = draggedLabel_ = nullptr;
        labelDragging_ = false;
        labelDragFrom_ = labelDragTo_ = 0;
    }
    currentFrame_ = 0;
    frameCount_ = 0;
    attrLineMode_ = false;
    selectedAttrLines_.clear();
    attrLineRangeEnd_ = attrLineRangeAnchor_ = MoAttributeKind::invalid;
    ClearChartSelection();
    // The guards are up only while the bars are set to zero, to mark these value changes as the
    // view's own.
    treeScrollGuard_ = chartScrollGuard_ = true;
    for (TScrollBar* bar : {TreeVSB, TreeHSB, ChartHSB}) bar->SetValue(0);
    treeScrollGuard_ = chartScrollGuard_ = false;
    anime_ = anime;
    treeDragging_ = treeDragOver_ = false;
    keyDragFrame_ = -1;
    suppressControllerEcho_ = false;
    // One-pixel bitmaps stand in until the buffers get their real size, so the pointers are not
    // null after a reset.
    for (std::unique_ptr<TBitmap>* buffer : {&treeBackBuffer_, &chartBackBuffer_, &treeScrollBuffer_, &chartScrollBuffer_})
        *buffer = std::make_unique<TBitmap>(1, 1);
    UnitTimeEdit->SetText(UnicodeString());
    for (TEdit* edit : {FrameTimeEdit, TotalFramesEdit, StartFrameEdit, EndFrameEdit}) edit->SetText(u"0");
    Text_PartsCountNum->SetText(u"0");
    playing_ = false;
    playingFrame_ = 0;
    displayedRows_.clear();
    // The rows go, and with them what a press, key band or drop held of them.
    treePressHit_ = TMOItemFromPointResult();
    if (internal_) internal_->chartPressHit_ = TMOItemFromPointResult();
    dropTargetRow_ = nullptr;
    chartPendingKeys_.clear();
    // Frees every row. Whatever holds a row pointer has to be emptied above this point.
    rootRow_.reset();

    if (!anime) {
        treeExtent_ = chartExtent_ = TRect();
        selectedAttrLines_.clear();
        treeDragging_ = treeDragOver_ = treeMouseDown_ = false;
        dropPosition_ = 0;
        chartAttrMode_ = false;
        m_pChartAttrSelectingItem = nullptr;
        chartKeySelection_.clear();
        chartAttrKeySelection_.clear();
        chartPendingAttrKeys_.clear();
        sliderFontSize_ = 0;
        contentEnabled_ = false;
        ContentLayout->SetEnabled(false);
    } else {
        // Builds a new tree without noted folds, so each row takes its folding from its part's
        // expand flags.
        RebuildRows(true, false, false);
    }

    updateAnimeCommands();
    TreeResize(nullptr);
    ChartResize(nullptr);
    Tree->Repaint();
    Chart->Repaint();
    ChartSlider->Repaint();
    updating_ = wasUpdating;
}

// With rebuildTree false the row objects survive and are only laid out again, so row pointers stay
// valid. With it true, all rows are freed and selection, folds, keys and running presses are
// carried over by part, the one identity that outlives a row.
void TFrameControlFloating::RebuildRows(bool rebuildTree, bool keepFolds, bool keepSelection) {
    if (anime_) {
        const MoAnimationSettings& settings = anime_->settings;
        frameCount_ = settings.frameCount;
        startFrame_ = settings.startFrame;
        endFrame_ = settings.endFrame;
        const bool wasUpdating = updating_;
        // Raised while the edits are filled, so that these texts can be told from user input.
        updating_ = true;
        TotalFramesEdit->SetText(layoutNumber(frameCount_));
        StartFrameEdit->SetText(layoutNumber(startFrame_));
        EndFrameEdit->SetText(layoutNumber(endFrame_));
        UnitTimeEdit->SetText(layoutNumber(settings.fps));
        Text_PartsCountNum->SetText(layoutNumber(anime_->model ? anime_->model->partsCount() : 0));
        updating_ = wasUpdating;
    }

    // Part-line keys and the attribute-key row, noted by part.
    std::vector<std::pair<MoPart*, int>> notedKeys;
    MoPart* notedAttrPart = nullptr;
    // The key set is keyed by row pointer, which a rebuild makes stale, so each key is written
    // down as part and frame and put back once the new rows exist. Keys of rows without a part are
    // dropped.
    if (keepSelection) {
        for (const auto& [row, frame] : chartKeySelection_)
            if (row->m_pPart) notedKeys.emplace_back(row->m_pPart, frame);
        if (m_pChartAttrSelectingItem) notedAttrPart = m_pChartAttrSelectingItem->m_pPart;
        chartKeySelection_.clear();
    }
    // Has to be empty before the layout, because LayoutRow takes each row's m_nLayoutIndex from
    // the current size of this list.
    displayedRows_.clear();

    std::vector<MoPart*> selectedParts;
    MoPart* activePart = nullptr;
    bool noted = false;
    std::vector<FoldState> folds;
    HeldRows held;
    const bool rebuilt = anime_ && rebuildTree;
    if (rebuilt) {
        if (!keepSelection) ClearChartSelection();
        // Selection and active part are read from the old rows, so this must come before rootRow_
        // is reset.
        GetTreeParts(selectedParts);
        activePart = GetActiveRowPart();
        noted = true;
        if (keepFolds && rootRow_)
            WalkRows([&folds](FrameControlRow& row) {
                folds.push_back({row.m_pPart, row.m_bAttrFolded, row.m_bCollapsed});
                return true;
            });
        activeRow_ = anchorRow_ = nullptr;
        m_pChartAttrSelectingItem = nullptr;
        chartKeySelection_.clear();
        // Follows the held row pointers to their parts, which works only while the old rows are
        // alive.
        noteHeldRows(held);
        rootRow_.reset();
        // The pack's model comes first; the animation's own model is used only without a pack. If
        // the chosen one has no root part, rootRow_ stays null and the layout below is skipped.
        MoModel* model = anime_->animePack ? anime_->animePack->model : anime_->model;
        if (model && model->getRootPart()) {
            MoPart* root = model->getRootPart();
            rootRow_ = std::make_unique<FrameControlRow>(root->name, root);
            BuildChildRows(*rootRow_, root);
        }
    }

    treeExtent_ = TRect();
    int frameSpan = 0;
    if (rootRow_) {
        // The root has no parent that could hide it. LayoutRow derives the flag of every other row
        // from its parent, starting here.
        rootRow_->m_bHiddenByCollapse = false;
        WalkRows([&folds](FrameControlRow& row) {
            // Noted folds win over the part's expand flags. Once any fold was noted, a row whose
            // part is not among them, such as a newly added one, keeps the state it was built
            // with.
            if (!folds.empty()) {
                const auto it = std::find_if(folds.begin(), folds.end(),
                                             [&row](const FoldState& fold) { return fold.part == row.m_pPart; });
                if (it != folds.end()) {
                    row.m_bAttrFolded = it->attrFolded;
                    row.m_bCollapsed = it->collapsed;
                }
            } else if (row.m_pPart) {
                row.m_bAttrFolded = !row.m_pPart->expandAttribute;
                row.m_bCollapsed = !row.m_pPart->expandChildren;
            }
            return true;
        });
        int stripe = 0;
        LayoutRow(*rootRow_, 0, treeExtent_, frameSpan, stripe);
    }
    // One extra pixel for the closing line under the last row: rows filling 0 to 60 give a Bottom
    // of 61, and DrawTreeContent draws the line at 60.
    treeExtent_.Bottom += 1;
    // The chart takes the tree's height because both sides scroll by the same vertical bar and
    // their rows must line up.
    chartExtent_ = TRect{0, 0, frameSpan * FrameControlRow::FrameWidth, treeExtent_.Bottom};

    WalkRows([&](FrameControlRow& row) {
        // Only new rows need their selection restored; when the tree was kept, the rows still
        // carry it.
        if (noted) {
            if (row.m_pPart && std::find(selectedParts.begin(), selectedParts.end(), row.m_pPart) != selectedParts.end())
                row.m_bSelected = true;
            if (activePart && row.m_pPart == activePart) activeRow_ = &row;
        }
        // Picks up visibility changed outside this view, since the part holds the true value.
        if (row.m_pPart) row.m_bVisible = row.m_pPart->show;
        return true;
    });

    // Must wait until the new rows exist, as it looks each part up among them.
    if (rebuilt) followHeldRows(held);
    if (rebuilt && keepSelection) m_pChartAttrSelectingItem = FindPartRow(notedAttrPart);
    RemoveInvalidSelection();
    // Keys whose part no longer has a row are dropped. The attribute-key row survives only if one
    // of the restored keys lies in it; for example, with keys restored in rows A and B and the
    // attribute row at C, it is reset to null.
    if (keepSelection && !notedKeys.empty()) {
        bool attrRowKept = false;
        for (const auto& [part, frame] : notedKeys)
            if (FrameControlRow* row = FindPartRow(part)) {
                chartKeySelection_.insert({row, frame});
                attrRowKept |= row == m_pChartAttrSelectingItem;
            }
        if (!attrRowKept) m_pChartAttrSelectingItem = nullptr;
    }
    updateSelectionInfo();
    notifyChartSelection();

    // Order matters: sizes and scroll ranges follow from the new extents, the buffers are drawn
    // with them, and the repaints then show the buffers.
    TreeResize(nullptr);
    ChartResize(nullptr);
    UpdateTreeBuffer(nullptr, false);
    UpdateChartBuffer(nullptr, false);
    Tree->Repaint();
    Chart->Repaint();
    ChartSlider->Repaint();
}

// A press, key band or drop under way holds rows of the tree; a rebuild in
// the middle of it (an edit the press itself made, an undo) frees them. They
// follow their parts into the new tree, and a press whose part is gone ends.
void TFrameControlFloating::noteHeldRows(HeldRows& held) const {
    // A held row without a part is noted as null, so it cannot be followed into the new tree.
    auto partOf = [](const FrameControlRow* row) { return row ? row->m_pPart : nullptr; };
    held.treePress = partOf(treePressHit_.row);
    held.chartPress = internal_ ? partOf(internal_->chartPressHit_.row) : nullptr;
    held.dropTarget = partOf(dropTargetRow_);
    for (const auto& [row, frame] : chartPendingKeys_)
        if (row->m_pPart) held.pendingKeys.emplace_back(row->m_pPart, frame);
}

void TFrameControlFloating::followHeldRows(const HeldRows& held) {
    treePressHit_.row = FindPartRow(held.treePress);
    // The whole hit result is reset, not only its row, so that no details of the old hit remain
    // without a row to belong to.
    if (!treePressHit_.row) {
        treePressHit_ = TMOItemFromPointResult();
        treeMouseDown_ = false;
    }
    if (internal_) {
        internal_->chartPressHit_.row = FindPartRow(held.chartPress);
        if (!internal_->chartPressHit_.row) internal_->chartPressHit_ = TMOItemFromPointResult();
    }
    dropTargetRow_ = FindPartRow(held.dropTarget);
    // The row pointers in here are already stale; the set is emptied without following them and
    // filled from the noted parts.
    chartPendingKeys_.clear();
    for (const auto& [part, frame] : held.pendingKeys)
        if (FrameControlRow* row = FindPartRow(part)) chartPendingKeys_.insert({row, frame});
}

// Walks parent before children, with extent.Bottom as the running top of the next row, so the
// order of displayedRows_ is the order on screen. The references carry the totals through the
// whole recursion, and the caller must start them at zero.
void TFrameControlFloating::LayoutRow(FrameControlRow& row, int depth, TRect& extent, int& frameSpan, int& stripe) {
    frameSpan = std::max(frameSpan, frameCount_);
    row.m_nDepth = depth;

    // Rebuilt on every layout from the animation and setup tracks, so added or removed tracks show
    // up without a new tree.
    row.m_AttrLines.clear();
    if (row.m_pAnimeTracks)
        for (const auto& [kind, track] : *row.m_pAnimeTracks) row.m_AttrLines.emplace(kind, track);
    if (row.m_pSetupTracks)
        for (const auto& [kind, track] : *row.m_pSetupTracks) row.m_AttrLines.emplace(kind, track);
    if (row.m_pPart)
        for (auto it = row.m_AttrLines.begin(); it != row.m_AttrLines.end();)
            it = MoCanSetAttribute(row.m_pPart->type, it->first) ? std::next(it) : row.m_AttrLines.erase(it);

    // A hidden row takes no space and gets index -1, but the recursion goes on below it so that
    // its descendants are reset too.
    if (row.m_bHiddenByCollapse) {
        row.m_TreeRect = TRect();
        row.m_nLayoutIndex = -1;
    } else {
        row.m_nLayoutIndex = int(displayedRows_.size());
        displayedRows_.push_back(&row);
        // The title is measured only after a change, not on every layout.
        if (row.m_bTitleChanged) {
            row.m_TitleRect = row.GetTitleRect();
            row.m_bTitleChanged = false;
        }
        const TRect bounds = row.GetExtentRect(showAttributeLines_);
        const int left = depth * FrameControlRow::IndentWidth;
        const int width = bounds.Right - bounds.Left;
        const int height = bounds.Bottom - bounds.Top;
        // Rows are stacked without gaps: after rows of 20 and 30 pixels the next one starts at 50.
        // The height includes the attribute lines when they are shown.
        row.m_TreeRect = TRect{left, extent.Bottom, left + width, extent.Bottom + height};
        extent.Right = std::max(extent.Right, left + width);
        extent.Bottom += height;
        row.m_bOddRow = stripe % 2 != 0;
        ++stripe;
        // Attribute lines count as stripes, so shading alternates by line and not by row: a row at
        // stripe 0 with 3 open lines moves the count to 4, and the next row is even again.
        if (showAttributeLines_ && !row.m_bAttrFolded) stripe += int(row.m_AttrLines.size());
    }

    for (FrameControlRow& child : row.m_Children) {
        // Hiding is inherited: under a collapsed grandparent a row is hidden even if its own
        // parent is open.
        child.m_bHiddenByCollapse = row.m_bCollapsed || row.m_bHiddenByCollapse;
        if (child.m_bHiddenByCollapse) {
            // A row that cannot be seen must not stay selected, active or the anchor, or commands
            // would act on it unnoticed.
            child.m_bSelected = false;
            if (activeRow_ == &child) activeRow_ = nullptr;
            if (anchorRow_ == &child) anchorRow_ = nullptr;
        }
        LayoutRow(child, depth + 1, extent, frameSpan, stripe);
    }
}

void TFrameControlFloating::DrawTreeContent(const TPoint* delta, TCanvas* canvas) {
    const TRect view{0, 0, int(Tree->Width()), int(Tree->Height())};
    const int h = treeHScroll(), v = treeVScroll();
    int y = 0;
    if (rootRow_) DrawTreeRows(canvas, *rootRow_, 0, y, h, v, view, delta);
    // The last pixel of the extent, moved by the scroll offset; clipping to the view leaves it
    // empty when scrolled out.
    const TRect closing = intersection(
        {view.Left, treeExtent_.Bottom - 1 - v, view.Right, treeExtent_.Bottom - v}, view);
    if (!isEmpty(closing)) FrameControlRow::PaintClosingLine(canvas, closing);
}

// y runs in content coordinates and has to grow by the same heights LayoutRow used, or the drawn
// rows would part from their m_TreeRect.
void TFrameControlFloating::DrawTreeRows(TCanvas* canvas, FrameControlRow& row, int depth, int& y, int hScroll,
                                         int vScroll, const TRect& view, const TPoint* delta) {
    if (y > vScroll + int(Tree->Height())) return;
    const TRect bounds = row.GetExtentRect(showAttributeLines_);
    const int height = bounds.Bottom - bounds.Top;
    // Rows wholly above the view are skipped, but y still advances past them. With vScroll 100, a
    // row from 90 to 120 is painted at -10, while one ending at 100 is not.
    if (y + height > vScroll) {
        const TRect rowRect{bounds.Left - hScroll, y - vScroll, view.Right, y - vScroll + height};
        const TRect origin{-hScroll, y - vScroll, view.Right, y - vScroll + height};
        row.PaintTree(canvas, view, rowRect, origin, validArea(view, delta), uncoveredStrip(view, delta), false,
                      paintContext());
    }
    y += height;
    // Stops at the same point where LayoutRow hides the children.
    if (row.m_bCollapsed) return;
    for (FrameControlRow& child : row.m_Children) DrawTreeRows(canvas, child, depth + 1, y, hScroll, vScroll, view, delta);
}

// Changes the back buffer only; nothing appears until the tree is repainted, as RedrawPartTreeRow
// does. It relies on m_TreeRect from the last layout.
void TFrameControlFloating::RepaintTreeRow(FrameControlRow* row) {
    if (!row || row->m_bHiddenByCollapse || !treeBackBuffer_) return;
    TCanvas* canvas = MoBitmapCanvas(*treeBackBuffer_);
    // EndScene is owed only after a successful BeginScene, so a failure leaves at once.
    if (!canvas->BeginScene()) return;
    const TRect view{0, 0, int(Tree->Width()), int(Tree->Height())};
    const int h = treeHScroll(), v = treeVScroll();
    const TRect bounds = row->GetExtentRect(showAttributeLines_);
    const int top = row->m_TreeRect.Top - v;
    const TRect rowRect{bounds.Left - h, top, view.Right, top + bounds.Bottom - bounds.Top};
    const TRect origin{-h, top, view.Right, rowRect.Bottom};
    // Both areas are empty because no scroll is involved, just as in DrawTreeRows with a null
    // delta.
    row->PaintTree(canvas, view, rowRect, origin, TRect(), TRect(), false, paintContext());
    canvas->EndScene();
}

void TFrameControlFloating::RepaintChartRow(FrameControlRow* row) {
    if (!row || row->m_bHiddenByCollapse || !chartBackBuffer_) return;
    TCanvas* canvas = MoBitmapCanvas(*chartBackBuffer_);
    if (!canvas->BeginScene()) return;
    const int W = FrameControlRow::FrameWidth;
    const int h = chartHScroll(), v = treeVScroll();
    const int first = h / W;
    // If W were 20, an offset of 45 and a width of 100 would give frames 2 to 7. The cap keeps
    // painting within the last frame, frameCount_ - 1.
    const int last = std::min(first + int(Chart->Width()) / W, frameCount_ - 1);
    const TRect view{0, 0, int(Chart->Width()), int(Chart->Height())};
    // Top and bottom come from the tree's rectangle, which keeps the chart row level with its tree
    // row.
    const TRect rowRect{-h, row->m_TreeRect.Top - v, frameCount_ * W - h, row->m_TreeRect.Bottom - v};
    row->PaintChart(canvas, view, rowRect, TRect(), TRect(), first, last, paintContext());
    canvas->EndScene();
}

void TFrameControlFloating::RedrawPartTreeRow(MoPart* part) {
    RepaintTreeRow(FindPartRow(part));
    Tree->Repaint();
}

void TFrameControlFloating::RedrawPartChartRow(MoPart* part) {
    RepaintChartRow(FindPartRow(part));
    Chart->Repaint();
}

// Scrolls by the least amount that shows the target. Without a kind that is the title line, with a
// kind its attribute line, and if the row lacks that kind, the whole row.
void TFrameControlFloating::ScrollRowIntoView(FrameControlRow* row, MoAttributeKind kind) {
    if (!row || !TreeVSB->Enabled()) return;
    const int v = treeVScroll();
    int top = row->m_TreeRect.Top - v;
    int bottom = row->m_TreeRect.Bottom - v;
    if (kind == MoAttributeKind::invalid) {
        bottom = top + FrameControlRow::ItemHeight;
    } else {
        const auto it = row->m_AttrLines.find(kind);
        if (it != row->m_AttrLines.end()) {
            // Attribute lines lie below the title in map order, so the third one starts two
            // attribute heights under it.
            top += FrameControlRow::ItemHeight +
                   int(std::distance(row->m_AttrLines.begin(), it)) * FrameControlRow::AttrItemHeight;
            bottom = top + FrameControlRow::AttrItemHeight;
        }
    }
    const int height = int(Tree->Height());
    // The top is tested first, so a target taller than the view lines up at its top when it starts
    // above. For a height of 200 and a bottom at 230 the bar moves by 31, which puts the bottom at
    // 199.
    if (top < 0)
        TreeVSB->SetValue(TreeVSB->Value() + float(top));
    else if (bottom >= height)
        TreeVSB->SetValue(TreeVSB->Value() + float(bottom - height + 1));
}

void TFrameControlFloating::ScrollFrameIntoView(int frame) {
    if (!ChartHSB->Enabled()) return;
    // Same rule along the frames: with W at 20, a width of 200 and no offset, frame 15 ends at 320
    // and the bar moves by 121, leaving its right edge at 199.
    const int left = frame * FrameControlRow::FrameWidth - chartHScroll();
    const int right = left + FrameControlRow::FrameWidth;
    const int width = int(Chart->Width());
    if (left < 0)
        ChartHSB->SetValue(ChartHSB->Value() + float(left));
    else if (right >= width)
        ChartHSB->SetValue(ChartHSB->Value() + float(right - width + 1));
}

void TFrameControlFloating::publishTestItems() {
    using R = FrameControlRow;
    // The list is computed inside the callback from the current scroll and layout. The callback
    // holds this, so it must not be run after the control is gone.
    MoSetTestItems(Tree, [this] {
        std::vector<MoTestItem> items;
        const int h = treeHScroll(), v = treeVScroll();
        for (const FrameControlRow* row : displayedRows_) {
            if (!row->m_pPart) continue;
            // Where PaintTree writes the title, as wide as its text.
            const int left = row->GetExtentRect(showAttributeLines_).Left - h + R::ButtonMargin + 3 * R::ButtonWidth +
                             R::ButtonSpacing + R::IconSpacing + R::TitleSpacing;
            // Takes one font size per character and a fixed 15 off the title rectangle: a width of
            // 130, 5 characters and a font size of 10 leave 65. The floor of 8 below keeps a short
            // title from getting an empty or negative area.
            const int text = row->m_TitleRect.Width() - R::TitleFontSize * row->m_Title.Length() - 15;
            const int top = row->m_TreeRect.Top - v;
            items.push_back({row->m_Title, TRectF(float(left), float(top), float(left + std::max(text, 8)),
                                                  float(top + R::ItemHeight)),
                             row->m_bSelected});
        }
        return items;
    });
    MoSetTestItems(ChartSlider, [this] {
        std::vector<MoTestItem> items;
        const int W = R::FrameWidth, scroll = chartHScroll(), width = int(ChartSlider->Width());
        // Starts at the frame cut by the left edge: with an offset of 45 and W at 20, frame 2 is
        // listed from -5. It ends at the right edge or after the last frame.
        for (int f = std::max(scroll / W, 0); f < frameCount_ && f * W - scroll < width; ++f)
            items.push_back({IntToStr(f), TRectF(float(f * W - scroll), 0, float((f + 1) * W - scroll),
                                                 ChartSlider->Height()),
                             f == currentFrame_});
        return items;
    });
}
