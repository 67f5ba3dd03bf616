// Frames per second of drawing an animation of 1000 textured parts off
// screen: the decoder's update, the draw of every part into an offscreen
// capture, and the wait for the GL to finish, per frame.

#include "app/editing/MoController.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/startup/MoServices.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

void BM_Draw1000Parts(benchmark::State& state) {
    const std::string path = std::string(MO_SOURCE_DIR) + "/tests/data/playback/scene/scene.mopj";
    MoGLTextureManager::instance();   // images queue their textures as the project loads
    auto project = std::make_unique<MoProject>(UnicodeString(path));
    gController.project = project.get();
    if (!project->loadFromFile()) {
        state.SkipWithError("cannot load the fixture project");
        return;
    }
    MoAnime* anime = bench::buildAnimation(*project, static_cast<int>(state.range(0)));

    MoGLPlatform::UseBackend(MoGLBackend::Egl);
    MoGLOffscreenHost host(512, 384);
    int frame = 0;
    MoOffscreenCapture capture;
    bool created = false;
    auto draw = [&] {
        MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
        decoder->currentFrame = static_cast<float>(frame++ % 600);
        decoder->update();
        if (!created) capture.Create(0, 0, 512, 384, 512, 384);
        created = true;
        capture.Begin();
        decoder->draw(1.0f, false, true);
        glFinish();
        capture.End();
    };
    MoGLViewManager::Init(&host, [] { return false; }, draw, [](int, int) {}, [] {});
    gGLViewManager->OpenView(0);
    gGLViewManager->RenderView(0, true);   // uploads the texture
    MoAnimePlayer::instance()->change(anime);
    for (auto _ : state) gGLViewManager->RenderView(0, false);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    MoAnimePlayer::instance()->change(nullptr);
    gController.project = nullptr;
    project.reset();
    gGLViewManager->RenderView(0, true);
    MoGLTextureManager::destroy();
    gGLViewManager->Destroy();
}

} // namespace

// The first frames compile llvmpipe's shaders: time a couple of seconds.
BENCHMARK(BM_Draw1000Parts)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
