// Edits on the timeline panel of 200 parts of 1000 frames: one step of a
// rubber band over 20 columns and 15 rows, 1000 selected keys dragged one
// column with the chart's repaint, and one play-following tick; beside the
// floor of a one-column chart scroll.

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAttribute.h"
#include "bench/views/TimelineBenchPanel.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <benchmark/benchmark.h>

namespace {

using R = FrameControlRow;
using mo_bench::TimelineBench;
TimelineBench& environment() { return mo_bench::timelineEnvironment(); }

void BM_RubberBandStep(benchmark::State& state) {
    TimelineBench& e = environment();
    TFrameControlFloating& panel = *e.panel;
    panel.Rebuild(e.anime);
    const float x = 2.5f * R::FrameWidth, y = 10;
    panel.ChartMouseDown(panel.Chart, mbLeft, {ssShift}, x, y);
    bool wide = false;
    for (auto _ : state) {
        // Alternating ends, so that every step sweeps a new band.
        const float columns = wide ? 20.f : 19.f;
        panel.ChartMouseMove(panel.Chart, {ssShift}, x + columns * R::FrameWidth, y + 15 * R::ItemHeight);
        wide = !wide;
    }
    state.counters["cells"] = double(panel.chartPendingKeys_.size());
    panel.ChartMouseUp(panel.Chart, mbLeft, {}, x, y);
    panel.ClearChartSelection();
}
BENCHMARK(BM_RubberBandStep)->Unit(benchmark::kMicrosecond);

void BM_DragThousandKeys(benchmark::State& state) {
    TimelineBench& e = environment();
    TFrameControlFloating& panel = *e.panel;
    panel.Rebuild(e.anime);
    MoUndoRecordingGuard recordingOff;
    // The keys move for the current part's animation.
    gController.SetCurrentPart(panel.displayedRows_[1]->m_pPart, MoAttributeKind::invalid, false);
    int from = 10;
    std::size_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        panel.chartAttrMode_ = false;
        panel.chartKeySelection_.clear();
        for (FrameControlRow* row : panel.displayedRows_)
            if (row->m_pPart && !row->m_pPart->isRoot())
                for (int k = 0; k < 5; ++k) panel.chartKeySelection_.insert({row, from + 10 * k});
        state.ResumeTiming();
        const int to = from == 10 ? 11 : 10;
        gEditOperations->moveSelectedKeys(from, to, false, false);
        panel.UpdateChartBuffer(nullptr, false);
        state.PauseTiming();
        moved = 0;
        for (FrameControlRow* row : panel.displayedRows_)
            if (row->m_pAnimeTracks)
                for (const auto& [kind, track] : *row->m_pAnimeTracks) moved += track->keyframeDic_.count(to + 10);
        state.ResumeTiming();
        from = to;
    }
    // Keys found at their new frames after the last move.
    state.counters["moved"] = double(moved);
}
BENCHMARK(BM_DragThousandKeys)->Unit(benchmark::kMillisecond);

void BM_PlayFollowingTick(benchmark::State& state) {
    TimelineBench& e = environment();
    TFrameControlFloating& panel = *e.panel;
    panel.Rebuild(e.anime);
    panel.OnPlayStart();
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 1) % 1000;
        panel.SetPlayingFrame(frame);
        panel.ChartTimeSyncTimerTimer(panel.ChartTimeSyncTimer);
    }
    panel.OnPlayStop(false, 0);
}
BENCHMARK(BM_PlayFollowingTick)->Unit(benchmark::kMicrosecond);

void BM_FloorOneColumnScroll(benchmark::State& state) {
    TimelineBench& e = environment();
    TScrollBar* bar = e.panel->ChartHSB;
    const float step = float(R::FrameWidth);
    for (auto _ : state) {
        const float next = bar->Value() + step;
        bar->SetValue(next + bar->ViewportSize() > bar->Max() ? 0 : next);
    }
}
BENCHMARK(BM_FloorOneColumnScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
