// Frames of the layout canvas drawn off screen at 800 x 600 beside their
// floor, the player drawing the same frame of the same generated animation
// (bench_playback_draw's) without the canvas: every part selected, grid,
// ruler, canvas band, focus frames, move path and gizmo on. The grid alone,
// stippled and from its marks. And the point pick over 1000 parts that all
// lie under the point.

#include "bench/views/LayoutBenchScene.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Scene;
using bench::scene;

void BM_FloorPlayerDraw(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    for (auto _ : state)
        s.frame([] {
            MoAnimePlayer::instance()->update();
            MoAnimePlayer::instance()->draw(true);
        });
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CanvasRenderFrame(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    MoLayoutCore& core = *s.holder->core();
    for (auto _ : state)
        s.frame([&] {
            core.redrawRequested = true;   // as after a change: the group box is recomputed
            core.renderFrame();
        });
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The canvas's grid alone (zoom 1, grid 32): stippled as in a frame after the
// view moved, beside the same lines drawn from their marks as in a frame of
// a resting view.
void gridFrame(Scene& s, bool resting) {
    MoLayoutCore& core = *s.holder->core();
    s.frame([&] {
        if (!resting) core.gridLines = MoGLDottedLines();
        core.setupProjection();
        const float zoom = core.camera.getZoonScale();
        glScaled(zoom, zoom, 1.0);
        glTranslated(-core.camera.position.x, -core.camera.position.y, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.0, 0.0, -1.0);
        core.LayoutGLDrawBegin();
        core.drawGrid();
    });
}

void BM_GridStippled(benchmark::State& state) {
    Scene& s = scene(100);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    for (auto _ : state) gridFrame(s, false);
}

void BM_GridFromMarks(benchmark::State& state) {
    Scene& s = scene(100);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    for (int i = 0; i < 2; ++i) gridFrame(s, true);
    for (auto _ : state) gridFrame(s, true);
    const MoGLDottedLines::Counts counts = s.holder->core()->gridLines.lastCounts();
    if (counts.stippled + counts.marking > 0) state.SkipWithError("the grid is not drawn from its marks");
    state.counters["lines"] = counts.masked;
}

// 1000 parts on one spot: every one of them contains the point.
void BM_PickPart1000Overlapping(benchmark::State& state) {
    Scene& s = scene(1000);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    MoLayoutCore& core = *s.holder->core();
    LayoutPartsSelecter& selecter = core.partsSelecter;
    s.frame([&] { core.renderFrame(); });
    std::vector<LayoutPartEntry> saved = selecter.partEntries;
    for (LayoutPartEntry& entry : selecter.partEntries) {
        const MoVector2 c[4] = {{-16, 16}, {16, 16}, {16, -16}, {-16, -16}};
        std::copy(c, c + 4, entry.corners);
    }
    MoPart* picked = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(picked = core.getPartAtPoint(MoVector2(3, 2), nullptr, 0, nullptr));
    if (!picked) state.SkipWithError("nothing picked");
    state.counters["entries"] = static_cast<double>(selecter.partEntries.size());
    selecter.partEntries = saved;
}

} // namespace

// llvmpipe compiles its shaders in the first frames: time a couple of seconds.
BENCHMARK(BM_FloorPlayerDraw)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CanvasRenderFrame)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FloorPlayerDraw)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CanvasRenderFrame)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GridStippled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GridFromMarks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PickPart1000Overlapping)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
