// Rendering an animation to files: 300 frames of 640 x 480 (1200 textured
// parts that turn, move and fade over each other), and of 1280 x 720 with
// one part, through the render jobs of each kind with alpha kept (GIF over
// its background), pass by pass off screen as the render thread runs them,
// in frames per second. Beside them: the render alone (the jobs' floor: draw
// and read back, no output), and for the first scene the peers writing the
// same frames from a raw file (ffmpeg:
// a PNG sequence, an uncompressed AVI, a GIF through palettegen and
// paletteuse; apngasm assembling an APNG of the PNG frames, zlib as ours),
// each including the start of its process. mean_error is the mean RGB
// distance of a GIF's frames (ours, ffmpeg's) and of pngquant's 256-colour
// frames from the opaque source frames.

#include "app/editing/MoController.h"
#include "app/export/AVIRenderer.h"
#include "app/export/MoPreviewOutputTask.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoModel.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/export/BenchExportMain.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480, kFrames = 300, kFps = 30;
constexpr std::size_t kFrameBytes = std::size_t(kWidth) * kHeight * 4;

// The two scenes: 0, 1200 parts at 640 x 480; 1, one part at 1280 x 720.
struct SceneSize {
    int parts, width, height;
    const char* label;
};
constexpr SceneSize kScenes[2] = {{1200, kWidth, kHeight, "640x480, 1200 parts"},
                                  {1, 1280, 720, "1280x720, 1 part"}};

// Writes each rendered frame's pixels (RGBA, top row first) to a raw file;
// without a file it outputs nothing (the floor).
class RawFramesJob : public MoRenderFrameTask {
public:
    explicit RawFramesJob(std::ofstream* out) : out_(out) {}
    void BeginOutput() override {}
    void OutputFrame() override {
        if (out_ && exporter.getPixels())
            out_->write(reinterpret_cast<const char*>(exporter.getPixels()), std::streamsize(kFrameBytes));
    }
    void EndAfterFunc() override {}

private:
    std::ofstream* out_;
};

// The fixture's cell map, the generated animation in the player, slot 0 of
// an off-screen view, and the raw frames the peers read.
struct Scene {
    Scene() {
        folder = fs::temp_directory_path() / ("motiloom-bench-export-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        MoGLTextureManager::instance();
        project = std::make_unique<MoProject>(UnicodeString(std::string(MO_SOURCE_DIR) +
                                                            "/tests/data/playback/scene/scene.mopj"));
        gController.project = project.get();
        if (!project->loadFromFile()) return;
        for (int scene = 0; scene < 2; ++scene) {
            MoAnime* anime = bench::buildAnimation(*project, kScenes[scene].parts);
            // Each under a name of its own in the project.
            MoAnimePack* pack = anime->animePack;
            project->animepacks_.erase(pack->name);
            pack->name = u"bench" + IntToStr(scene);
            project->animepacks_[pack->name] = pack;
            // Fading to many opacities, the quads overlap in many blends of
            // their colours: a picture a palette has to work for.
            int i = 0;
            for (MoPart* part : pack->model->getPartList())
                if (part->parentPart())
                    bench::key(anime, part, MoAttributeKind::ALPH, 599, 0.1f + 0.05f * static_cast<float>(i++ % 17));
            anime->settings.canvasSize = MoIntPoint{kScenes[scene].width, kScenes[scene].height};
            animes[scene] = anime;
        }
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        if (!MoGLViewManager::Init(&host, [] { return false; }, [] {}, [](int, int) {}, [] {})) return;
        gGLViewManager->OpenView(0);
        MoGLTaskRunner::myInst = new MoGLTaskRunner;
        gGLViewManager->RenderView(0, true);   // sets GL up and uploads the texture
        show(0);
        for (const bool opaque : {false, true}) {
            std::ofstream out(raw(opaque), std::ios::binary);
            auto* job = new RawFramesJob(&out);
            fill(*job, opaque);
            run(job);
        }
        ready = true;
    }
    ~Scene() {
        MoAnimePlayer::instance()->change(nullptr);
        gController.project = nullptr;
        project.reset();
        if (gGLViewManager) {
            gGLViewManager->RenderView(0, true);
            MoGLTextureManager::destroy();
            gGLViewManager->Destroy();
        }
        delete MoGLTaskRunner::myInst;
        MoGLTaskRunner::myInst = nullptr;
        fs::remove_all(folder);
    }

    // Puts the scene's animation in the player.
    void show(int scene) {
        shown = scene;
        MoAnimePlayer::instance()->change(animes[scene]);
    }
    // As the dialog fills a job: kept alpha, except for GIF (and opaque).
    void fill(MoRenderFrameTask& job, bool opaque) const {
        job.outputFolder = UnicodeString((folder / "out").string());
        job.baseName = u"B";
        job.startFrame = 0;
        job.endFrame = kFrames - 1;
        job.outputSize = MoVector2(float(kScenes[shown].width), float(kScenes[shown].height));
        job.framesPerSecond = kFps;
        job.alpha = !opaque;
        job.drawBackground = opaque;
        job.backgroundColor = MoRgba<float>(96 / 255.0f, 96 / 255.0f, 96 / 255.0f, 1);
    }
    static bool run(MoRenderFrameTask* job) {
        const std::shared_ptr<MoRenderOutcome> outcome = job->outcome;
        const std::int32_t id = job->getId();
        MoGLTaskRunner::myInst->Add(job);
        while (MoGLTaskRunner::myInst->isLive(id)) gGLViewManager->RenderView(0, false);
        return !outcome->failed;
    }
    std::string raw(bool opaque) const { return (folder / (opaque ? "opaque.rgba" : "alpha.rgba")).string(); }
    std::string out(const std::string& name) const { return (folder / "out" / name).string(); }
    void clearOutput() const {
        fs::remove_all(folder / "out");
        fs::create_directories(folder / "out");
    }

    const MoServices services{MoEditorServiceOptions()};
    fs::path folder;
    std::unique_ptr<MoProject> project;
    MoAnime* animes[2] = {nullptr, nullptr};
    int shown = 0;
    MoGLOffscreenHost host{kWidth, kHeight};
    bool ready = false;
};

Scene* gScene = nullptr;

// Arg: the scene.
void BM_RenderAlone(benchmark::State& state) {
    gScene->show(int(state.range(0)));
    state.SetLabel(kScenes[state.range(0)].label);
    for (auto _ : state) {
        auto* job = new RawFramesJob(nullptr);
        gScene->fill(*job, false);
        Scene::run(job);
    }
    bench::countFrames(state, kFrames);
}
BENCHMARK(BM_RenderAlone)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Args: the kind (0 PNG sequence, 1 GIF, 2 APNG, 3 AVI 1.0, 4 AVI 2.0), the scene.
void BM_RenderJob(benchmark::State& state) {
    const int kind = int(state.range(0));
    static const char* const names[] = {"PNG sequence", "GIF", "APNG", "AVI", "AVI 2.0"};
    gScene->show(int(state.range(1)));
    state.SetLabel(std::string(names[kind]) + ", " + kScenes[state.range(1)].label);
    for (auto _ : state) {
        state.PauseTiming();
        gScene->clearOutput();
        MoRenderFrameTask* job;
        if (kind == 3) {
            job = new AVIRenderer;
        } else if (kind == 4) {
            job = new AVIRenderer2;
        } else {
            auto* preview = new MoPreviewOutputTask;
            preview->gif = kind == 1;
            preview->apng = kind == 2;
            job = preview;
        }
        gScene->fill(*job, kind == 1);
        state.ResumeTiming();
        if (!Scene::run(job)) state.SkipWithError("the job failed");
    }
    bench::countFrames(state, kFrames);
}
// Beside BM_RenderAlone of the same scene, in the same run.
BENCHMARK(BM_RenderJob)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

std::string ffmpegInput(bool opaque) {
    return "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(kWidth) + "x" +
           std::to_string(kHeight) + " -r " + std::to_string(kFps) + " -i " + gScene->raw(opaque) + " ";
}

// Arg: 0 PNG sequence, 1 GIF, 3 AVI (as BM_RenderJob).
void BM_Ffmpeg(benchmark::State& state) {
    const int kind = int(state.range(0));
    std::string command;
    if (kind == 0) {
        state.SetLabel("PNG sequence");
        command = ffmpegInput(false) + gScene->out("F_%04d.png");
    } else if (kind == 1) {
        state.SetLabel("GIF");
        command = ffmpegInput(true) + "-filter_complex \"[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse\" " +
                  gScene->out("F.gif");
    } else {
        state.SetLabel("AVI");
        command = ffmpegInput(false) + "-c:v rawvideo -pix_fmt bgra " + gScene->out("F.avi");
    }
    gScene->show(0);
    for (auto _ : state) {
        state.PauseTiming();
        gScene->clearOutput();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    }
    bench::countFrames(state, kFrames);
}
BENCHMARK(BM_Ffmpeg)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_Apngasm(benchmark::State& state) {
    state.SetLabel("APNG");
    const fs::path frames = gScene->folder / "frames";
    fs::create_directories(frames);
    if (std::system((ffmpegInput(false) + (frames / "f_%04d.png").string()).c_str()) != 0) {
        state.SkipWithError("ffmpeg failed");
        return;
    }
    const std::string command = "apngasm " + gScene->out("A.png") + " " + (frames / "f_*.png").string() +
                                " 1 " + std::to_string(kFps) + " -z0 > /dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        gScene->clearOutput();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("apngasm failed");
    }
    bench::countFrames(state, kFrames);
    fs::remove_all(frames);
}
BENCHMARK(BM_Apngasm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The mean RGB distance of decoded frames from the opaque source frames.
double meanError(const std::string& decodedRaw, int step) {
    std::ifstream source(gScene->raw(true), std::ios::binary), decoded(decodedRaw, std::ios::binary);
    std::vector<char> a(kFrameBytes), b(kFrameBytes);
    double total = 0;
    std::size_t pixels = 0;
    for (int frame = 0; source.read(a.data(), std::streamsize(kFrameBytes)); frame += step) {
        if (!decoded.read(b.data(), std::streamsize(kFrameBytes))) return -1;
        for (std::size_t p = 0; p < kFrameBytes; p += 4) {
            double sum = 0;
            for (int c = 0; c < 3; ++c) {
                const double d = double(std::uint8_t(a[p + c])) - double(std::uint8_t(b[p + c]));
                sum += d * d;
            }
            total += std::sqrt(sum);
            ++pixels;
        }
        source.seekg(std::streamoff(kFrameBytes) * (frame + step), std::ios::beg);
    }
    return pixels ? total / double(pixels) : -1;
}

// Arg: 0 our GIF, 1 ffmpeg's GIF, 2 pngquant at 256 colours (every tenth frame).
void BM_GifColourError(benchmark::State& state) {
    const int who = int(state.range(0));
    static const char* const names[] = {"ours", "ffmpeg", "pngquant 256"};
    state.SetLabel(names[who]);
    const std::string decoded = (gScene->folder / "decoded.rgba").string();
    gScene->show(0);
    double error = -1;
    for (auto _ : state) {
        gScene->clearOutput();
        bool made = true;
        std::string toRaw;
        int step = 1;
        if (who == 0) {
            auto* job = new MoPreviewOutputTask;
            job->gif = true;
            gScene->fill(*job, true);
            made = Scene::run(job);
            toRaw = "ffmpeg -v error -y -i " + gScene->out("B.gif");
        } else if (who == 1) {
            made = std::system((ffmpegInput(true) +
                                "-filter_complex \"[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse\" " +
                                gScene->out("F.gif"))
                                   .c_str()) == 0;
            toRaw = "ffmpeg -v error -y -i " + gScene->out("F.gif");
        } else {
            step = 10;
            made = std::system((ffmpegInput(true) + "-vf select='not(mod(n\\,10))' -vsync 0 " +
                                gScene->out("s_%04d.png"))
                                   .c_str()) == 0 &&
                   std::system(("pngquant 256 --force --ext -q.png " + gScene->out("s_*.png")).c_str()) == 0;
            toRaw = "ffmpeg -v error -y -i " + gScene->out("s_%04d-q.png");
        }
        made = made && std::system((toRaw + " -f rawvideo -pix_fmt rgba " + decoded).c_str()) == 0;
        error = made ? meanError(decoded, step) : -1;
        if (error < 0) state.SkipWithError("no frames to compare");
    }
    state.counters["mean_error"] = error;
}
BENCHMARK(BM_GifColourError)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::runWithScene(argc, argv, gScene, "bench_export"); }
