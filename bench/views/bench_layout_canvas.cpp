// Frames of the layout canvas drawn off screen at 800 x 600 beside their
// floor, the player drawing the same frame of the same generated animation
// (bench_playback_draw's) without the canvas: every part selected, grid,
// ruler, canvas band, focus frames, move path and gizmo on. The grid alone,
// as the canvas draws it (one batch of textured lines) beside the same lines
// stippled one by one. And the point pick over 1000 parts that all lie
// under the point.

#include "bench/views/LayoutBenchScene.h"

#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLLineHelpers.h"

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

// The canvas's grid alone (zoom 1, grid 32) as it draws it; with stippled,
// its lines (the grid's and the zero lines) each stippled on its own, the
// way before the batch.
void gridFrame(Scene& s, bool stippled, int* lines) {
    MoLayoutCore& core = *s.holder->core();
    s.frame([&] {
        core.setupProjection();
        const float zoom = core.camera.getZoonScale();
        glScaled(zoom, zoom, 1.0);
        glTranslated(-core.camera.position.x, -core.camera.position.y, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.0, 0.0, -1.0);
        core.LayoutGLDrawBegin();
        if (!stippled) return core.drawGrid();
        const MoAnime* anime = MoAnimePlayer::instance()->anime();
        const int step = std::max(anime ? anime->settings.gridSize : 32, 1);
        const MoVector2 extent = core.camera.getScreenSizeAtZoom();
        const int sw = static_cast<int>(extent.x), sh = static_cast<int>(extent.y);
        const int cx = static_cast<int>(core.camera.position.x), cy = static_cast<int>(core.camera.position.y);
        const int l = MoGL_stepOutward(cx - sw - step, step), r = MoGL_stepOutward(cx + sw + step, step);
        const int t = MoGL_stepOutward(cy + sh + step, step), b = MoGL_stepOutward(cy - sh - step, step);
        const MoRgba<float> grid = MoLayoutCore::getLayoutColor("Grid");
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        *lines = 2;
        for (int x = l; x < r; x += step, ++*lines) DrawDottedLine(x, t, x, b, grid);
        for (int y = b; y < t; y += step, ++*lines) DrawDottedLine(l, y, r, y, grid);
        DrawDottedLine(0, t, 0, b, MoLayoutCore::getLayoutColor("ZeroLine"));
        DrawDottedLine(l, 0, r, 0, MoLayoutCore::getLayoutColor("ZeroLine"));
        glDisable(GL_BLEND);
    });
}

void BM_Grid(benchmark::State& state) {
    Scene& s = scene(100);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    int lines = 0;
    for (auto _ : state) gridFrame(s, false, &lines);
}

void BM_GridStippled(benchmark::State& state) {
    Scene& s = scene(100);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    int lines = 0;
    for (auto _ : state) gridFrame(s, true, &lines);
    state.counters["lines"] = lines;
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
BENCHMARK(BM_Grid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GridStippled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PickPart1000Overlapping)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
