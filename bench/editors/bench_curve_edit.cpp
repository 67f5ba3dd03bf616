// One pointer step of a curve editor drag with the repaint that follows it,
// on the 1000-key track of the curve benchmarks at 30 pixels a frame: a
// value drag of 100 selected keys (each step rewrites their working copies)
// and a handle drag. Beside the floor of the repaint alone. The drags edit
// working copies only; the model is left as it was.

#include "bench/editors/CurveBenchScene.h"

#include "app/model/MoKeyframe.h"

#include <benchmark/benchmark.h>

namespace {

using mo_bench::CurveBench;

// The image point of a key's mark.
TPointF keyPoint(const MoCurveEditorCore& core, int frame) {
    const MoKeyframe* key = core.m_KeyList.at(frame);
    return TPointF(float(core.m_LeftMargin) + float(frame) * core.m_FrameZoom,
                   float((core.m_MaxValue + core.m_ValueMargin) * core.m_ValueZoom -
                         core.GetKeyPlotValue(key) * core.m_ValueZoom));
}

// 30 pixels a frame: a key's handles lie clear of its mark.
void zoomed(CurveBench& b) {
    b.zoomedIn();
    b.core->m_FrameZoom = 30;
    b.core->UpdateImageSize();
    b.view.viewport.X = 4990 * 30;
    b.core->m_CurrentFrame = 5000;
}

void BM_DragOf100SelectedKeysStep(benchmark::State& state) {
    CurveBench& b = mo_bench::curveBench();
    zoomed(b);
    MoCurveEditorCore& core = *b.core;
    core.m_SelectedFrames.clear();
    for (int i = 0; i < 100; ++i) core.m_SelectedFrames.insert(5000 + i * 10);
    const TPointF from = keyPoint(core, 5000);
    core.graphMouseDown(mbLeft, {}, from.X, from.Y);
    float dy = 10;
    core.graphMouseMove({}, from.X, from.Y - dy);   // past the threshold: the drag begins
    for (auto _ : state) {
        dy = dy > 60 ? 10 : dy + 7;
        core.graphMouseMove({}, from.X, from.Y - dy);
        b.paint();
    }
    state.counters["copies"] = double(core.m_EditingKeys.size());
    // Ended as Escape does, and released: the model keeps its values.
    core.CancelDrags();
    core.graphMouseUp(mbLeft, {}, from.X, from.Y);
}
BENCHMARK(BM_DragOf100SelectedKeysStep)->Unit(benchmark::kMillisecond);

void BM_HandleDragStep(benchmark::State& state) {
    CurveBench& b = mo_bench::curveBench();
    zoomed(b);
    MoCurveEditorCore& core = *b.core;
    core.m_SelectedFrames.clear();
    const MoKeyframe* key = core.m_KeyList.at(5000);
    TPointF handle = keyPoint(core, 5000);
    handle.X += key->curve.startT * core.m_FrameZoom;
    handle.Y -= key->curve.startV * core.m_ValueZoom;
    core.graphMouseDown(mbLeft, {}, handle.X, handle.Y);
    float d = 0;
    for (auto _ : state) {
        d = d > 40 ? 0 : d + 3;
        core.graphMouseMove({}, handle.X + d, handle.Y - d);
        b.paint();
    }
    state.counters["handle"] = core.m_HandleDragging ? 1 : 0;
    core.CancelDrags();
    core.graphMouseUp(mbLeft, {}, handle.X, handle.Y);
}
BENCHMARK(BM_HandleDragStep)->Unit(benchmark::kMillisecond);

void BM_FloorRepaint(benchmark::State& state) {
    CurveBench& b = mo_bench::curveBench();
    zoomed(b);
    for (auto _ : state) b.paint();
}
BENCHMARK(BM_FloorRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
