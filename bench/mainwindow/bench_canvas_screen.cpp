// The layout canvas on screen playing bench_playback_draw's 1000-part
// animation, beside the offscreen draw of the same frames in the same run.
// A display of the run's own (Xvfb, its number chosen by the server) holds a
// form with the canvas's image control; the GL view lies over it through the
// program's image host, and the view manager's render thread draws it with
// the program's redraw test and draw callback, swapping every frame.
//   BM_OffscreenDraw:  the decoder's update and draw into an offscreen
//                      capture, glFinish, per frame (bench_playback_draw's
//                      frame), on the same GL view's context.
//   BM_ScreenBackToBack: the canvas's frame and the swap, driven one after
//                      the other: what the on-screen path costs per frame.
//   BM_ScreenPlaying:  the render thread while the player plays; fps are the
//                      frames swapped in per second, frameWorkMs the draw
//                      callback's time (the GL finishes the frame at the
//                      swap), evaluationShare the decoder's update alone
//                      (timed before playing) over the frame time.
//   BM_ScreenToOffscreenAlternating: the two above in alternating rounds of
//                      30 frames; medianRoundRatio is the median of the
//                      rounds' screen-to-offscreen frame-rate ratios.
// The screen figures carry their ratio to the offscreen draw's last run;
// the offscreen draw runs first and last, so that on a busy machine the
// screen figures can be read between two of its runs.

#include "app/editing/MoController.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/shell/MoGLImageHost.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/MoLayoutView.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;

// An X server of the run's own; it goes with the run.
class OwnDisplay {
public:
    OwnDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~OwnDisplay() { stop(); }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

double msSince(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

void pumpFor(int ms) {
    const auto start = std::chrono::steady_clock::now();
    while (msSince(start) < ms) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The fixture scene with the generated animation, the canvas, and its GL
// view on screen over the form's image control.
struct Scene {
    explicit Scene(int parts) {
        gOptions = &options;
        MoGLTextureManager::instance();
        project = std::make_unique<MoProject>(
            UnicodeString(std::string(MO_SOURCE_DIR) + "/tests/data/playback/scene/scene.mopj"));
        gController.project = project.get();
        if (!project->loadFromFile()) return;
        anime = bench::buildAnimation(*project, parts);
        holder = std::make_unique<MoLayoutCoreHolder>();

        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(kWidth);
        form->SetClientHeight(kHeight);
        image = new TImage(form.get());
        image->SetParent(form.get());
        image->SetBounds(0, 0, kWidth, kHeight);
        form->Show();
        pumpFor(200);
        host = std::make_unique<MoGLImageHost>(image);
        MoGLPlatform::UseBackend(MoGLBackend::Qt);
        if (!MoGLViewManager::Init(host.get(), layoutViewNeedsRedraw, [this] { body(); }, onLayoutViewResize, [] {}))
            return;
        gGLViewManager->OpenView(0);
        pumpFor(200);   // the surface is exposed
        gGLViewManager->RenderView(0, true);   // version check, GLEW, the texture
        MoAnimePlayer::instance()->change(anime);
        holder->core()->Rebuild(anime);
        ok = gGLViewManager->IsGLEWInitSuccess();
    }
    // The program's own draw callback, timed and counted.
    void canvasFrame() {
        const auto start = std::chrono::steady_clock::now();
        drawLayoutView();
        workMs += msSince(start);
        ++frames;
    }

    MoOptions options;
    std::unique_ptr<MoProject> project;
    std::unique_ptr<MoLayoutCoreHolder> holder;
    std::unique_ptr<TForm> form;
    TImage* image = nullptr;
    std::unique_ptr<MoGLImageHost> host;
    MoAnime* anime = nullptr;
    std::function<void()> body = [this] { canvasFrame(); };
    std::atomic<long> frames{0};
    double workMs = 0;   // render thread only while it runs
    bool ok = false;
};

double gOffscreenFps = 0;   // of the last offscreen run

void reportRatio(benchmark::State& state, double fps) {
    if (gOffscreenFps > 0) state.counters["toOffscreen"] = fps / gOffscreenFps;
}

Scene& scene() {
    // Kept to the end of the process: the player and the view refer to it.
    static Scene* instance = new Scene(1000);
    return *instance;
}

// bench_playback_draw's frame: the decoder's update and draw into an
// offscreen capture, made at the first frame.
class OffscreenFrame {
public:
    void operator()() {
        MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
        decoder->currentFrame = static_cast<float>(frame_++ % 600);
        decoder->update();
        if (!created_) capture_.Create(0, 0, kWidth, kHeight, kWidth, kHeight);
        created_ = true;
        capture_.Begin();
        decoder->draw(1.0f, false, true);
        glFinish();
        capture_.End();
    }

private:
    MoOffscreenCapture capture_;
    bool created_ = false;
    int frame_ = 0;
};

void BM_OffscreenDraw(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) return state.SkipWithError("no GL view on the display");
    OffscreenFrame offscreen;
    s.body = [&offscreen] { offscreen(); };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) gGLViewManager->RenderView(0, false);
    const double elapsed = msSince(start);
    s.body = [&s] { s.canvasFrame(); };
    gOffscreenFps = elapsed > 0 ? 1000 * static_cast<double>(state.iterations()) / elapsed : 0;
    state.counters["fps"] = gOffscreenFps;
}

void BM_ScreenBackToBack(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) return state.SkipWithError("no GL view on the display");
    int frame = 0;
    s.body = [&] {
        MoAnimePlayer::instance()->decoder->currentFrame = static_cast<float>(frame++ % 600);
        drawLayoutView();
        glFinish();
    };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        gGLViewManager->RenderView(0, false);
        Application->ProcessMessages();
    }
    const double elapsed = msSince(start);
    s.body = [&s] { s.canvasFrame(); };
    const double fps = elapsed > 0 ? 1000 * static_cast<double>(state.iterations()) / elapsed : 0;
    state.counters["fps"] = fps;
    reportRatio(state, fps);
}

// The offscreen draw and the back-to-back screen frame in alternating short
// rounds: on a shared machine a single run of each may catch a bad moment,
// while the median of the rounds' ratios compares like with like.
void BM_ScreenToOffscreenAlternating(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) return state.SkipWithError("no GL view on the display");
    OffscreenFrame offscreenFrame;
    const std::function<void()> offscreen = [&offscreenFrame] { offscreenFrame(); };
    int frame = 0;
    const std::function<void()> screen = [&] {
        MoAnimePlayer::instance()->decoder->currentFrame = static_cast<float>(frame++ % 600);
        drawLayoutView();
        glFinish();
    };
    const auto round = [&](const std::function<void()>& body, bool pump) {
        s.body = body;
        constexpr int kFrames = 30;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            gGLViewManager->RenderView(0, false);
            if (pump) Application->ProcessMessages();
        }
        return msSince(start) / kFrames;
    };
    std::vector<double> offscreenMs, screenMs, ratios;
    for (auto _ : state) {
        const double off = round(offscreen, false);
        const double on = round(screen, true);
        offscreenMs.push_back(off);
        screenMs.push_back(on);
        ratios.push_back(on > 0 ? off / on : 0);
        state.SetIterationTime((off + on) * 30 / 1000);
    }
    s.body = [&s] { s.canvasFrame(); };
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double off = median(offscreenMs), on = median(screenMs);
    state.counters["offscreenFps"] = off > 0 ? 1000 / off : 0;
    state.counters["screenFps"] = on > 0 ? 1000 / on : 0;
    state.counters["medianRoundRatio"] = median(ratios);
}

void BM_ScreenPlaying(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ok) return state.SkipWithError("no GL view on the display");
    // The evaluation alone, at the frames the player reaches.
    MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
    const auto evalStart = std::chrono::steady_clock::now();
    constexpr int kEvaluations = 200;
    for (int i = 0; i < kEvaluations; ++i) {
        decoder->currentFrame = static_cast<float>(i * 3 % 600);
        decoder->update();
    }
    const double evaluationMs = msSince(evalStart) / kEvaluations;

    gGLViewManager->BeginThread();
    MoAnimePlayer::instance()->play();
    pumpFor(500);   // llvmpipe compiles its shaders on the first frames
    double seconds = 0;
    long frames = 0;
    double workMs = 0;
    for (auto _ : state) {
        const long before = s.frames.load();
        const double workBefore = s.workMs;
        const auto start = std::chrono::steady_clock::now();
        pumpFor(1000);
        const double elapsed = msSince(start);
        frames += s.frames.load() - before;
        workMs += s.workMs - workBefore;   // read while a frame may run: off by a frame at most
        seconds += elapsed / 1000;
        state.SetIterationTime(elapsed / 1000);
    }
    MoAnimePlayer::instance()->stop();
    gGLViewManager->EndThread();
    const double fps = seconds > 0 ? double(frames) / seconds : 0;
    state.counters["fps"] = fps;
    reportRatio(state, fps);
    state.counters["frameWorkMs"] = frames ? workMs / double(frames) : 0;
    state.counters["evaluationMs"] = evaluationMs;
    state.counters["evaluationShare"] = fps > 0 ? evaluationMs * fps / 1000 : 0;
}

}  // namespace

// The first frames compile llvmpipe's shaders: time a couple of seconds.
BENCHMARK(BM_OffscreenDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScreenBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScreenToOffscreenAlternating)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_ScreenPlaying)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_OffscreenDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    OwnDisplay display;
    if (display.name().empty()) {
        std::fprintf(stderr, "bench_canvas_screen: Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static const MoServices services{[] {
        MoServiceOptions options = MoEditorServiceOptions();
        options.glOnScreen = MoGLQtOnScreen();
        return options;
    }()};
    Application->Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scene, the view and the application object would go down talking
    // to a display that goes with the run: the process ends here instead.
    std::fflush(nullptr);
    display.stop();
    std::_Exit(0);
}
