// Frames of the layout canvas drawn off screen at 800 x 600 beside their
// floor, the player drawing the same frame of the same generated animation
// (bench_playback_draw's) without the canvas: every part selected, grid,
// ruler, canvas band, focus frames, move path and gizmo on. And the point
// pick over 1000 parts that all lie under the point.

#include "app/editing/MoController.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoStartup.h"
#include "app/views/layout/MoLayoutCore.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Every process-wide service, as the program has them.
const MoServices services;

// The fixture scene with one generated animation, its GL view and the
// canvas; made once per part count and kept for the run.
struct Scene {
    explicit Scene(int parts) {
        gOptions = &options;
        MoLayoutViewSettings& view = options.layoutViewSettings;
        view.showGrid = view.showRuler = view.showCanvasFrame = view.showFocusFrame = view.showMovePath = true;
        MoGLTextureManager::instance();
        project = std::make_unique<MoProject>(UnicodeString(std::string(MO_SOURCE_DIR) +
                                                            "/tests/data/playback/scene/scene.mopj"));
        gController.project = project.get();
        if (!project->loadFromFile()) return;
        anime = bench::buildAnimation(*project, parts);
        holder = std::make_unique<MoLayoutCoreHolder>();
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        host = std::make_unique<MoGLOffscreenHost>(float(kWidth), float(kHeight));
        MoGLViewManager::Init(
            host.get(), [] { return false; }, [this] { if (body) body(); },
            [](int w, int h) { glViewport(0, 0, w, h); }, [] {});
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, true);   // uploads the texture
        MoAnimePlayer::instance()->change(anime);
        MoLayoutCore& core = *holder->core();
        core.Rebuild(anime);
        MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
        for (int i = 0; i < decoder->getStateCount(); ++i)
            if (MoPart* part = decoder->getState(i)->part; part && !part->isRoot())
                core.partsSelecter.selectedParts.push_back(part);
        core.currentPart = core.partsSelecter.selectedParts.front();
        core.changeEditMode(EDITMODE_GIZMO);
        ok = true;
    }
    // One pass of the view with the work of a frame at the next frame.
    void frame(const std::function<void()>& work) {
        body = [&] {
            MoAnimePlayer::instance()->decoder->currentFrame = static_cast<float>(next++ % 600);
            work();
            glFinish();
        };
        gGLViewManager->RenderView(0, false);
    }

    MoOptions options;
    std::unique_ptr<MoProject> project;
    std::unique_ptr<MoLayoutCoreHolder> holder;
    std::unique_ptr<MoGLOffscreenHost> host;
    MoAnime* anime = nullptr;
    std::function<void()> body;
    int next = 0;
    bool ok = false;
};

Scene& scene(int parts) {
    // Kept to the end of the process: the player and the view still refer
    // to the scene while the program exits.
    static auto& scenes = *new std::map<int, std::unique_ptr<Scene>>;
    // One view manager at a time: a new part count replaces the scene.
    if (!scenes.count(parts)) {
        if (!scenes.empty()) {
            MoAnimePlayer::instance()->change(nullptr);
            if (gGLViewManager) gGLViewManager->Destroy();
            gController.project = nullptr;
            scenes.clear();
        }
        scenes[parts] = std::make_unique<Scene>(parts);
    }
    return *scenes[parts];
}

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
BENCHMARK(BM_PickPart1000Overlapping)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
