// The timeline panel at its designed 1057 x 808 on 200 parts of 1000 frames
// (20 parts unfolded, three tracks each, keys every 10 frames): Rebuild,
// a full repaint of the tree and chart back buffers, and a one-column
// chart scroll; beside the floor of copying the chart's visible cell
// images with TCanvas::DrawBitmap alone (all of them, and one column).

#include "bench/views/TimelineBenchPanel.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

#include <benchmark/benchmark.h>

namespace {

using mo_bench::TimelineBench;
TimelineBench& environment() { return mo_bench::timelineEnvironment(); }

void BM_Rebuild(benchmark::State& state) {
    TimelineBench& e = environment();
    for (auto _ : state) e.panel->Rebuild(e.anime);
    state.counters["rows"] = double(e.panel->displayedRows_.size());
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
    TimelineBench& e = environment();
    for (auto _ : state) {
        e.panel->UpdateTreeBuffer(nullptr, false);
        e.panel->UpdateChartBuffer(nullptr, false);
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_OneColumnScroll(benchmark::State& state) {
    TimelineBench& e = environment();
    TScrollBar* bar = e.panel->ChartHSB;
    if (!bar->Enabled()) std::abort();
    const float step = float(FrameControlRow::FrameWidth);
    for (auto _ : state) {
        const float next = bar->Value() + step;
        bar->SetValue(next + bar->ViewportSize() > bar->Max() ? 0 : next);
    }
}
BENCHMARK(BM_OneColumnScroll)->Unit(benchmark::kMicrosecond);

// The cells the chart shows: one image copy per visible frame of every line
// (part line and unfolded attribute lines) above the chart's bottom.
void drawVisibleCells(TCanvas* canvas, const TFrameControlFloating& panel, int firstColumn, int columns) {
    using R = FrameControlRow;
    const int height = int(panel.Chart->Height());
    for (const FrameControlRow* row : panel.displayedRows_) {
        int top = row->m_TreeRect.Top;
        if (top >= height) break;
        const int lines = 1 + (row->m_bAttrFolded ? 0 : int(row->m_AttrLines.size()));
        for (int line = 0; line < lines && top < height; ++line) {
            const TBitmap* image = line == 0 ? R::ItemCellImages[2].get() : R::AttrCellImages[2].get();
            const int lineHeight = line == 0 ? R::ItemHeight : R::AttrItemHeight;
            for (int column = firstColumn; column < firstColumn + columns; ++column) {
                const float x = float(column * R::FrameWidth);
                canvas->DrawBitmap(image, image->BoundsF(),
                                   TRectF(x, float(top), x + float(R::FrameWidth), float(top + lineHeight)), 1, true);
            }
            top += lineHeight;
        }
    }
}

void BM_FloorVisibleCells(benchmark::State& state) {
    TimelineBench& e = environment();
    const int width = int(e.panel->Chart->Width()), height = int(e.panel->Chart->Height());
    TBitmap target(width, height);
    const int columns = width / FrameControlRow::FrameWidth + 1;
    for (auto _ : state) {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        drawVisibleCells(canvas, *e.panel, 0, columns);
        canvas->EndScene();
    }
}
BENCHMARK(BM_FloorVisibleCells)->Unit(benchmark::kMillisecond);

void BM_FloorOneColumn(benchmark::State& state) {
    TimelineBench& e = environment();
    const int width = int(e.panel->Chart->Width()), height = int(e.panel->Chart->Height());
    TBitmap target(width, height);
    for (auto _ : state) {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        drawVisibleCells(canvas, *e.panel, width / FrameControlRow::FrameWidth, 1);
        canvas->EndScene();
    }
}
BENCHMARK(BM_FloorOneColumn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
