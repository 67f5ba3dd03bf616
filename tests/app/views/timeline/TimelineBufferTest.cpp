// The back buffers: what a scroll, a resize and the wheel redraw, and the
// overlays the paint handlers draw over them.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/model/MoAnime.h"
#include "app/model/MoPart.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using R = FrameControlRow;
// An exact colour to flood a buffer with. After a scroll or resize, a pixel that still has this
// value was not drawn again, and a pixel with another value was.
constexpr TAlphaColor kMarker = 0xFF12AB34;

// Where a buffer still shows the marker painted over it before.
bool kept(const TBitmap& buffer, int x, int y) { return buffer.Pixel(x, y) == kMarker; }

// A long animation, so that the chart scrolls sideways.
void lengthen(TimelineFixture& f, int frames) {
    // The frame count is written straight into the settings, which the panel does not notice, so
    // the rows are rebuilt before a test reads the chart's scroll range.
    f.anime->settings.frameCount = frames;
    f.panel->RebuildRows(false, true, true);
}

// Floods the chart's back buffer with the marker, scrolls by one column and looks at where the
// marker survives. With 16 px columns and a chart W wide, the strip uncovered is W-16 to W-1. A
// cell that the strip's edge cuts is redrawn whole and can reach back to W-32, so W-33 is the last
// column that must still hold the marker.
TEST(TimelineBuffers, AOneColumnScrollRedrawsAOneColumnStrip) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    lengthen(f, 200);
    ASSERT_TRUE(panel.ChartHSB->Enabled());
    const int width = int(panel.Chart->Width());
    // Five pixels into the body's own line. The tree and the chart share row positions, so the
    // tree rectangle serves for the chart too.
    const int y = f.row(f.body).m_TreeRect.Top + 5;
    // The marker goes in before the scroll, because setting the scroll bar's value redraws the
    // buffer at once.
    panel.chartBackBuffer_->Clear(kMarker);
    panel.ChartHSB->SetValue(float(R::FrameWidth));
    EXPECT_EQ(panel.lastChartHScroll_, R::FrameWidth);
    // Cells crossing the strip's edge are drawn whole: at most one more.
    EXPECT_TRUE(kept(*panel.chartBackBuffer_, 0, y)) << "the old image moved left";
    EXPECT_TRUE(kept(*panel.chartBackBuffer_, width - 2 * R::FrameWidth - 1, y));
    EXPECT_FALSE(kept(*panel.chartBackBuffer_, width - R::FrameWidth, y)) << "the uncovered column";
    EXPECT_FALSE(kept(*panel.chartBackBuffer_, width - 1, y));
}

// Resizing keeps what the buffer already holds. Growing by 10 px draws those 10 columns plus the
// one cell their left edge cuts, and shrinking draws nothing, so the marker survives over the full
// remaining width.
TEST(TimelineBuffers, WideningDrawsTheNewStripAndShrinkingNothing) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    lengthen(f, 200);
    const int width = int(panel.Chart->Width());
    const int y = f.row(f.body).m_TreeRect.Top + 5;
    panel.chartBackBuffer_->Clear(kMarker);
    // The fixture's panel is 1057 by 808, so only the width changes here and the chart alone takes
    // up the 10 px.
    panel.SetBounds(0, 0, 1057 + 10, 808);
    ASSERT_EQ(int(panel.Chart->Width()), width + 10);
    EXPECT_TRUE(kept(*panel.chartBackBuffer_, 0, y)) << "the old image stays";
    EXPECT_TRUE(kept(*panel.chartBackBuffer_, width - R::FrameWidth - 1, y)) << "but the cell the strip cuts";
    EXPECT_FALSE(kept(*panel.chartBackBuffer_, width, y)) << "the new strip";
    EXPECT_FALSE(kept(*panel.chartBackBuffer_, width + 9, y));

    // The first half left real drawing in the buffer. It is flooded again so that any redraw
    // caused by shrinking would show.
    panel.chartBackBuffer_->Clear(kMarker);
    panel.SetBounds(0, 0, 900, 808);
    for (int x : {0, 500, int(panel.Chart->Width()) - 1}) EXPECT_TRUE(kept(*panel.chartBackBuffer_, x, y)) << x;
}

// One wheel notch is 120 units and moves three steps. While the rows fit, the notch goes to the
// horizontal bar: 3 columns of 16 px make 48. Once the vertical bar is enabled the notch scrolls
// rows, and Shift sends it sideways again.
TEST(TimelineBuffers, WheelSteps) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    lengthen(f, 200);
    ASSERT_FALSE(panel.TreeVSB->Enabled()) << "the rows fit";
    bool handled = false;
    panel.ChartMouseWheel(panel.Chart, {}, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(int(panel.ChartHSB->Value()), 3 * R::FrameWidth) << "three columns right";
    panel.ChartMouseWheel(panel.Chart, {}, 120, handled);
    EXPECT_EQ(int(panel.ChartHSB->Value()), 0);

    // A height of 200 is too small for the fixture's rows, which enables the vertical bar and so
    // changes what a plain notch does.
    panel.SetBounds(0, 0, 1057, 200);
    ASSERT_TRUE(panel.TreeVSB->Enabled());
    panel.ChartMouseWheel(panel.Chart, {}, -120, handled);
    EXPECT_EQ(int(panel.TreeVSB->Value()), 3 * R::ItemHeight);
    EXPECT_EQ(int(panel.ChartHSB->Value()), 0);
    // Shift reaches the horizontal bar only; the vertical bar stays at the three rows of the notch
    // before.
    panel.ChartMouseWheel(panel.Chart, {ssShift}, -120, handled);
    EXPECT_EQ(int(panel.ChartHSB->Value()), 3 * R::FrameWidth);
}

// Columns where the painted chart differs from its back buffer along a row
// of pixels.
std::vector<int> overlaidColumns(TimelineFixture& f, int y, int from, int to) {
    // Painting copies the back buffer and then adds the overlays, so the columns that differ are
    // exactly those an overlay changed. An overlay pixel of the same colour as the buffer below it
    // would not be listed.
    const std::unique_ptr<TBitmap> painted = f.paintChart();
    std::vector<int> columns;
    for (int x = from; x < to; ++x)
        if (painted->Pixel(x, y) != f.panel->chartBackBuffer_->Pixel(x, y)) columns.push_back(x);
    return columns;
}

// The line is three pixels wide around the middle of the current frame's column. At frame 0 and
// width 16 the middle is 8, giving 7 to 9; at width 8 it is 4, giving 3 to 5.
TEST(TimelineOverlays, TheTimeLineFollowsTheFrameWidth) {
    TimelineFixture f;
    const int y = int(f.panel->Chart->Height()) - 5;
    EXPECT_EQ(overlaidColumns(f, y, 0, 40), (std::vector<int>{7, 8, 9}));
    R::FrameWidth = 8;
    R::InitChartResource();
    f.panel->RebuildRows(false, true, true);
    EXPECT_EQ(overlaidColumns(f, y, 0, 40), (std::vector<int>{3, 4, 5}));
    // FrameWidth is static and outlives the fixture, so the width and the chart resources are put
    // back for the tests that run later in the same process.
    R::FrameWidth = 16;
    R::InitChartResource();
}

// The band must follow the vertical scroll. The legs row starts at 60 in content coordinates and
// is 20 high; scrolled by 40 it appears at 20 to 39, so 19 and 40 are the first pixels outside it.
TEST(TimelineOverlays, ASelectedRowIsBandedBelowTheVerticalScroll) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.SetBounds(0, 0, 1057, 200);
    ASSERT_TRUE(panel.TreeVSB->Enabled());
    FrameControlRow& legs = f.row(f.legs);
    ASSERT_EQ(legs.m_TreeRect.Top, 60);
    legs.m_bSelected = true;
    panel.TreeVSB->SetValue(40);
    const std::unique_ptr<TBitmap> painted = f.paintChart();
    // Column 200 lies well away from the current-frame line at the left edge, so a difference
    // there can only come from the band.
    auto banded = [&](int y) { return painted->Pixel(200, y) != panel.chartBackBuffer_->Pixel(200, y); };
    EXPECT_FALSE(banded(19));
    EXPECT_TRUE(banded(20));
    EXPECT_TRUE(banded(39));
    EXPECT_FALSE(banded(40));
}

// The drag state is set by hand, without a real drag, because the paint handler reads only these
// fields. The bar fills the right half of the row's last five pixel rows, from bottom-5 to
// bottom-1, so bottom-6 is the first row without it.
TEST(TimelineOverlays, DropPositionFiveBarsTheRightHalf) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    const FrameControlRow& body = f.row(f.body);
    panel.treeDragOver_ = true;
    panel.dropTargetRow_ = &f.row(f.body);
    panel.dropPosition_ = 5;
    const std::unique_ptr<TBitmap> painted = f.paintTree();
    const int width = int(panel.Tree->Width());
    const int bottom = body.m_TreeRect.Bottom;
    auto barred = [&](int x, int y) { return painted->Pixel(x, y) != panel.treeBackBuffer_->Pixel(x, y); };
    EXPECT_TRUE(barred(width * 3 / 4, bottom - 1));
    EXPECT_TRUE(barred(width / 2 + 1, bottom - TFrameControlFloating::DropBarHeight));
    EXPECT_FALSE(barred(width * 3 / 4, bottom - TFrameControlFloating::DropBarHeight - 1)) << "five pixels high";
    EXPECT_FALSE(barred(width / 4, bottom - 1)) << "the left half stays";
}

}  // namespace

namespace {

// A scroll that moves both axes in one step must leave the same image as drawing the tree from
// scratch. Offsets of 37 and 23 are not whole rows, so rows cut by the view's edges are covered
// too.
TEST(TimelineBuffers, ATwoAxisScrollShowsTheContentMovedByBoth) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    // The long title makes the content wider than the tree, which enables the horizontal bar.
    f.finger->name = u"a finger with a title far wider than the part tree";
    panel.RebuildRows(true, true, true);
    panel.SetBounds(0, 0, 1057, 200);
    ASSERT_TRUE(panel.TreeVSB->Enabled());
    ASSERT_TRUE(panel.TreeHSB->Enabled());
    // The guard keeps the two SetValue calls from each scrolling on their own. The single
    // TreeSBChange call afterwards then finds both bars moved at once.
    panel.treeScrollGuard_ = true;
    panel.TreeVSB->SetValue(37);
    panel.TreeHSB->SetValue(23);
    panel.treeScrollGuard_ = false;
    panel.TreeSBChange(panel.TreeVSB);
    EXPECT_EQ(panel.lastTreeVScroll_, 37);
    EXPECT_EQ(panel.lastTreeHScroll_, 23);
    const int width = int(panel.Tree->Width()), height = int(panel.Tree->Height());
    // The scrolled image is copied out first, because UpdateTreeBuffer draws the reference image
    // into the same back buffer.
    TBitmap scrolled(width, height);
    TCanvas* canvas = MoBitmapCanvas(scrolled);
    canvas->BeginScene();
    canvas->DrawBitmap(panel.treeBackBuffer_.get(), TRectF(0, 0, width, height), TRectF(0, 0, width, height), 1, true);
    canvas->EndScene();
    panel.UpdateTreeBuffer(nullptr, false);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) differing += scrolled.Pixel(x, y) != panel.treeBackBuffer_->Pixel(x, y);
    EXPECT_EQ(differing, 0) << "the scrolled image equals a full repaint";
}

}  // namespace
