// The canvas's GL tool bar at 1000 parts: a frame with the three tool-bar
// frames shown (playback buttons, information lines, the statistics
// overlay) beside the same frame without the tool bar; and the info pane's
// rebuild when the animation changes.

#include "app/views/layout/MoLayoutToolBar.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "bench/views/LayoutBenchScene.h"
#include "platform/ui/Forms.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Scene;
using bench::scene;

constexpr int kParts = 1000;

Scene& toolBarScene(bool withToolBar) {
    Scene& s = scene(kParts);
    if (!s.ok) return s;
    MoLayoutViewSettings& view = s.options.layoutViewSettings;
    view.timeTabOn = view.infoTabOn = view.fpsTabOn = true;
    MoLayoutCore& core = *s.holder->core();
    if (withToolBar && !core.toolBar) core.toolBar.reset(MoCreateLayoutToolBar());
    if (!withToolBar) core.toolBar.reset();
    return s;
}

void frames(benchmark::State& state, bool withToolBar) {
    Scene& s = toolBarScene(withToolBar);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    MoLayoutCore& core = *s.holder->core();
    for (auto _ : state)
        s.frame([&] {
            core.redrawRequested = true;
            core.renderFrame();
        });
}

void BM_FloorFrameWithoutToolBar(benchmark::State& state) { frames(state, false); }
void BM_FrameWithToolBar(benchmark::State& state) { frames(state, true); }

void BM_InfoPanelRebuild(benchmark::State& state) {
    Scene& s = toolBarScene(true);
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    if (!Application->Initialized()) Application->Initialize();
    static TLayoutInfoFloating* panel = new TLayoutInfoFloating(nullptr);
    for (auto _ : state) panel->Rebuild(s.anime, true);
}

}  // namespace

// llvmpipe compiles its shaders in the first frames: time a couple of seconds.
BENCHMARK(BM_FloorFrameWithoutToolBar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameWithToolBar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_InfoPanelRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
