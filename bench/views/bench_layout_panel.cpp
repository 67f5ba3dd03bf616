// The layout panel's share of a frame and of a mouse move, at 1000 parts.
// One cycle of the canvas as the view manager's main view (the redraw test,
// then the frame) beside the frame alone; one mouse move over the drawing
// surface forwarded to the core under the GL lock beside the core's own
// handling of the same move.

#include "app/views/layout/MoLayoutView.h"
#include "app/views/layout/TLayoutFloating.h"
#include "bench/views/LayoutBenchScene.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Scene;
using bench::scene;

constexpr int kParts = 1000;

Scene& openScene() {
    Scene& s = scene(kParts);
    if (s.ok) {
        s.project->currentAnime_ = s.anime;
        s.holder->core()->camera.setParentWindowsSize(bench::kWidth, bench::kHeight);
    }
    return s;
}

void BM_FloorRenderFrame(benchmark::State& state) {
    Scene& s = openScene();
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    MoLayoutCore& core = *s.holder->core();
    for (auto _ : state)
        s.frame([&] {
            core.redrawRequested = true;
            core.renderFrame();
        });
}

void BM_LayoutViewCycle(benchmark::State& state) {
    Scene& s = openScene();
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    MoLayoutCore& core = *s.holder->core();
    for (auto _ : state)
        s.frame([&] {
            core.redrawRequested = true;
            if (layoutViewNeedsRedraw()) drawLayoutView();
        });
}

// The moves sweep the canvas so that the hit tests see changing points.
float sweep(int i) { return 100.0f + float(i % 600); }

void BM_FloorCoreMouseMove(benchmark::State& state) {
    Scene& s = openScene();
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    MoLayoutCore& core = *s.holder->core();
    int i = 0;
    for (auto _ : state) {
        core.recvMouseMoveEvent(sweep(i), 300.0f - float(i % 200), 0);
        ++i;
    }
}

void BM_PanelMouseMove(benchmark::State& state) {
    Scene& s = openScene();
    if (!s.ok) return state.SkipWithError("cannot load the fixture project");
    if (!Application->Initialized()) Application->Initialize();
    static TLayoutFloating* panel = [&] {
        auto* made = new TLayoutFloating(nullptr);
        made->Rebuild(s.anime);
        return made;
    }();
    MoLayoutCore& core = *s.holder->core();
    if (!core.isAllowMouseEvent()) return state.SkipWithError("the canvas refuses the mouse");
    int i = 0;
    for (auto _ : state) {
        panel->OpenGLDrawerMouseMove(panel->OpenGLDrawer, {}, sweep(i), 300.0f - float(i % 200));
        ++i;
    }
    // The last move reached the core.
    if (core.pointerPos.x != sweep(i - 1)) state.SkipWithError("the moves did not reach the core");
}

}  // namespace

// llvmpipe compiles its shaders in the first frames: time a couple of seconds.
BENCHMARK(BM_FloorRenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LayoutViewCycle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FloorCoreMouseMove)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PanelMouseMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
