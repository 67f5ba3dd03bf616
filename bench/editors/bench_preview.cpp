// Frames per second of the preview window drawing an animation of 1000
// textured parts: its own decoder's update and the draw into its GL view
// (slot 3) through the shared player, and the wait for the GL to finish,
// per frame; beside the floor of bench_playback_draw in the same run (the
// player's decoder drawn into an offscreen capture of the same size).
// "ratio" is the preview's time per frame over the floor's.

#include "app/editing/MoController.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoGroupAnimeState.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 512, kHeight = 384;

// The fixture's cell map, the generated animation on a canvas of the
// capture's size, and off-screen GL with slot 0 shown.
struct Scene {
    explicit Scene(int parts) : host(kWidth, kHeight) {
        const std::string path = std::string(MO_SOURCE_DIR) + "/tests/data/playback/scene/scene.mopj";
        MoGLTextureManager::instance();   // images queue their textures as the project loads
        project = std::make_unique<MoProject>(UnicodeString(path));
        gController.project = project.get();
        loaded = project->loadFromFile();
        if (!loaded) return;
        anime = bench::buildAnimation(*project, parts);
        anime->settings.canvasSize = MoIntPoint{kWidth, kHeight};
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        MoGLViewManager::Init(&host, [] { return false; }, [this] { if (draw) draw(); }, [](int, int) {}, [] {});
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, true);   // uploads the texture
    }
    ~Scene() {
        MoAnimePlayer::instance()->change(nullptr);
        gController.project = nullptr;
        project.reset();
        if (gGLViewManager) {
            gGLViewManager->RenderView(0, true);
            gGLViewManager->Destroy();
        }
        MoGLTextureManager::destroy();
    }

    MoGLOffscreenHost host;
    std::unique_ptr<MoProject> project;
    MoAnime* anime = nullptr;
    bool loaded = false;
    std::function<void()> draw;
};

double gFloorSeconds = 0;

void BM_FloorOffscreenDraw(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.loaded) {
        state.SkipWithError("cannot load the fixture project");
        return;
    }
    int frame = 0;
    MoOffscreenCapture capture;
    bool created = false;
    scene.draw = [&] {
        MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
        decoder->currentFrame = static_cast<float>(frame++ % 600);
        decoder->update();
        if (!created) capture.Create(0, 0, kWidth, kHeight, kWidth, kHeight);
        created = true;
        capture.Begin();
        decoder->draw(1.0f, false, true);
        glFinish();
        capture.End();
    };
    MoAnimePlayer::instance()->change(scene.anime);
    for (auto _ : state) gGLViewManager->RenderView(0, false);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    scene.draw = nullptr;
    capture.ReleaseBuffers();
}

void BM_PreviewDraw(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.loaded) {
        state.SkipWithError("cannot load the fixture project");
        return;
    }
    auto preview = std::make_unique<TMoPreview>(nullptr);
    preview->OnChangeAnimation(scene.anime);
    preview->Show();
    if (!preview->glReady() || !preview->decoder()) {
        state.SkipWithError("the preview has no GL view");
        return;
    }
    OpenGLContext& slot = gGLViewManager->Slot(3);
    if (slot.width != kWidth || slot.height != kHeight) {
        state.SkipWithError("the preview's view is not the capture's size");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        preview->decoder()->currentFrame = static_cast<float>(frame++ % 600);
        gGLViewManager->RenderView(3, false);
        MoGLContextLock lock;
        slot.Activate();
        glFinish();
        slot.Deactivate();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    preview.reset();
}

// Each run's time per frame, kept for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const double perFrame = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.benchmark_name().find("Floor") != std::string::npos) gFloorSeconds = perFrame;
            if (run.benchmark_name().find("Preview") != std::string::npos && gFloorSeconds > 0)
                const_cast<Run&>(run).counters["ratio"] = benchmark::Counter(perFrame / gFloorSeconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The first frames compile llvmpipe's shaders: time a couple of seconds.
BENCHMARK(BM_FloorOffscreenDraw)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewDraw)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const MoServices services{MoEditorServiceOptions()};
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
