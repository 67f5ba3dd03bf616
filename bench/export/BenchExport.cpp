// Rendering an animation to files: 300 frames of 640 x 480 (1200 textured
// parts that turn, move and fade over each other), and of 1280 x 720 with
// one part, through the render jobs of each kind with alpha kept (GIF over
// its background; the second's PNG sequence over it too), pass by pass off screen as the render thread runs them,
// in frames per second. Beside them: the render alone (the jobs' floor: draw
// and read back, no output; once into the one buffer that stays in the
// cache, once into four buffers in turn, as a job that hands each frame to
// its workers must), and the peers writing the same frames from a
// raw file (ffmpeg: a PNG sequence of either scene, the second's opaque
// too; for the first an
// uncompressed AVI and a GIF through palettegen and paletteuse; apngasm
// assembling an APNG of the PNG frames, zlib as ours), each including the
// start of its process. bytes_per_frame are the PNG files' mean size;
// cpu_ms_per_frame the processor time a frame took all threads together;
// added_MiB the memory a run added to the process at its peak.
// BM_EncodePng encodes one frame at a time on one core, ours beside the
// way the frames were written before and the libraries it could stand on;
// BM_EncodeLargePng 4096 x 4096 pictures with ours, BM_FfmpegLargePng the
// same with ffmpeg.
// mean_error is the mean RGB distance of a GIF's frames (ours, ffmpeg's) and
// of pngquant's 256-colour frames from the opaque source frames.

#include "app/editing/MoController.h"
#include "app/export/AVIRenderer.h"
#include "app/export/MoAnimatedImageTask.h"
#include "app/export/MoPngSequenceTask.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/imaging/MoPngEncoder.h"
#include "app/model/MoModel.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/export/BenchExportMain.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"

#include <benchmark/benchmark.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <png.h>
#include <spng.h>

#include <QBuffer>
#include <QImage>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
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

// Writes each rendered frame to a raw file as the files hold it (8-bit
// straight RGBA, top row first); without a file it outputs nothing (the
// floor), reading each frame back into the next of its buffers.
class RawFramesJob : public MoRenderFrameTask {
public:
    explicit RawFramesJob(std::ofstream* out, std::size_t buffers = 1) : out_(out), ring_(buffers - 1) {}
    void BeginOutput() override {}
    void OutputFrame() override {
        if (!ring_.empty()) exporter.swapPixels(ring_[next_++ % ring_.size()]);
        if (!out_ || !exporter.getPixels()) return;
        const std::size_t count = std::size_t(exporter.getBufferWidth()) * std::size_t(exporter.getBufferHeight());
        frame_.resize(count * 4);
        MoOffscreenCapture::filePixels(exporter.getPixels(), exporter.deepColour, !exporter.transparentBackground,
                                       count, frame_.data());
        out_->write(reinterpret_cast<const char*>(frame_.data()), std::streamsize(frame_.size()));
    }
    void EndAfterFunc() override {}

private:
    std::ofstream* out_;
    std::vector<std::uint8_t> frame_;
    std::vector<std::vector<std::uint8_t>> ring_;   // besides the capture's own
    std::size_t next_ = 0;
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
        // The frames of both scenes with alpha and opaque (the GIF peers,
        // the opaque PNG sequence).
        for (int scene = 1; scene >= 0; --scene) {
            show(scene);
            for (const bool opaque : {false, true}) {
                std::ofstream out(raw(opaque, scene), std::ios::binary);
                auto* job = new RawFramesJob(&out);
                fill(*job, opaque);
                run(job);
            }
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
        MoRenderRequest& request = job.request;
        request.outputFolder = UnicodeString((folder / "out").string());
        request.baseName = u"B";
        request.startFrame = 0;
        request.endFrame = kFrames - 1;
        request.width = kScenes[shown].width;
        request.height = kScenes[shown].height;
        request.alpha = !opaque;
        request.background = MoRgba<unsigned char>(96, 96, 96, 255);
        job.framesPerSecond = kFps;
    }
    static bool run(MoRenderFrameTask* job) {
        const std::shared_ptr<MoRenderOutcome> outcome = job->outcome;
        const std::int32_t id = job->getId();
        MoGLTaskRunner::myInst->Add(job);
        while (MoGLTaskRunner::myInst->isLive(id)) gGLViewManager->RenderView(0, false);
        return !outcome->failed;
    }
    std::string raw(bool opaque, int scene = 0) const {
        return (folder / ((opaque ? "opaque" : "alpha") + std::to_string(scene) + ".rgba")).string();
    }
    std::string out(const std::string& name) const { return (folder / "out" / name).string(); }
    void clearOutput() const {
        fs::remove_all(folder / "out");
        fs::create_directories(folder / "out");
    }
    // Bytes of the output files of an extension.
    std::uintmax_t outputBytes(const std::string& extension) const {
        std::uintmax_t bytes = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "out"))
            if (entry.path().extension() == extension) bytes += entry.file_size();
        return bytes;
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

// Processor time of every thread of the process and of the programs it ran
// (ffmpeg), over the timed runs: cpu_ms_per_frame, what a frame costs the
// machine besides how fast it comes.
class ProcessorTime {
public:
    void start() { startedAt_ = now(); }
    void stop() { total_ += now() - startedAt_; }
    void count(benchmark::State& state, int frames) const {
        const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["cpu_ms_per_frame"] = total_ / (double(frames) * runs);
    }

private:
    static double now() {
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
    }
    double startedAt_ = 0, total_ = 0;
};

// Args: the scene, the read-back buffers taken in turn.
void BM_RenderAlone(benchmark::State& state) {
    gScene->show(int(state.range(0)));
    const std::size_t buffers = std::size_t(state.range(1));
    state.SetLabel(std::string(kScenes[state.range(0)].label) +
                   (buffers > 1 ? ", " + std::to_string(buffers) + " read-back buffers in turn" : ""));
    ProcessorTime processor;
    bench::AddedMemory memory;
    for (auto _ : state) {
        auto* job = new RawFramesJob(nullptr, buffers);
        gScene->fill(*job, false);
        memory.start();
        processor.start();
        Scene::run(job);
        processor.stop();
        memory.stop();
    }
    bench::countFrames(state, kFrames);
    processor.count(state, kFrames);
    memory.count(state);
}
BENCHMARK(BM_RenderAlone)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Args: the kind (0 PNG sequence, 1 GIF, 2 APNG, 3 AVI 1.0, 4 AVI 2.0), the
// scene, 1 for opaque frames over the background (the PNG sequence).
void BM_RenderJob(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool opaque = kind == 1 || state.range(2) == 1;
    static const char* const names[] = {"PNG sequence", "GIF", "APNG", "AVI", "AVI 2.0"};
    gScene->show(int(state.range(1)));
    state.SetLabel(std::string(names[kind]) + ", " + kScenes[state.range(1)].label +
                   (kind != 1 && opaque ? ", opaque" : ""));
    ProcessorTime processor;
    bench::AddedMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        gScene->clearOutput();
        MoRenderFrameTask* job;
        if (kind == 3) {
            job = new AVIRenderer;
        } else if (kind == 4) {
            job = new AVIRenderer2;
        } else if (kind == 1) {
            job = new MoGifTask;
        } else if (kind == 2) {
            job = new MoApngTask;
        } else {
            job = new MoPngSequenceTask;
        }
        gScene->fill(*job, opaque);
        memory.start();
        state.ResumeTiming();
        processor.start();
        if (!Scene::run(job)) state.SkipWithError("the job failed");
        processor.stop();
        state.PauseTiming();
        memory.stop();
        state.ResumeTiming();
    }
    bench::countFrames(state, kFrames);
    processor.count(state, kFrames);
    memory.count(state);
    if (kind == 0) state.counters["bytes_per_frame"] = double(gScene->outputBytes(".png")) / kFrames;
}
// Beside BM_RenderAlone of the same scene, in the same run.
BENCHMARK(BM_RenderJob)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0}})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

std::string ffmpegInput(bool opaque, int scene = 0) {
    return "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(kScenes[scene].width) + "x" +
           std::to_string(kScenes[scene].height) + " -r " + std::to_string(kFps) + " -i " +
           gScene->raw(opaque, scene) + " ";
}

// Args: 0 PNG sequence, 1 GIF, 3 AVI (as BM_RenderJob); the scene (the PNG
// sequence of both, the others of the first); 1 for the opaque frames of
// the PNG sequence, written as RGB as ours are.
void BM_Ffmpeg(benchmark::State& state) {
    const int kind = int(state.range(0)), scene = int(state.range(1));
    const bool opaque = state.range(2) == 1;
    std::string command;
    if (kind == 0) {
        state.SetLabel(std::string("PNG sequence, ") + kScenes[scene].label + (opaque ? ", opaque" : ""));
        command = ffmpegInput(opaque, scene) + (opaque ? "-pix_fmt rgb24 " : "") + gScene->out("F_%04d.png");
    } else if (kind == 1) {
        state.SetLabel("GIF");
        command = ffmpegInput(true) + "-filter_complex \"[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse\" " +
                  gScene->out("F.gif");
    } else {
        state.SetLabel("AVI");
        command = ffmpegInput(false) + "-c:v rawvideo -pix_fmt bgra " + gScene->out("F.avi");
    }
    ProcessorTime processor;
    for (auto _ : state) {
        state.PauseTiming();
        gScene->clearOutput();
        state.ResumeTiming();
        processor.start();
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
        processor.stop();
    }
    bench::countFrames(state, kFrames);
    processor.count(state, kFrames);
    if (kind == 0) state.counters["bytes_per_frame"] = double(gScene->outputBytes(".png")) / kFrames;
}
BENCHMARK(BM_Ffmpeg)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({3, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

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

// One frame's PNG encoding on one core, over ten frames spread through the
// run: megapixels a second of CPU time and the mean file size.
namespace encode {

void libpngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + size);
}

// libpng with one filter for every row and zlib at level 1.
bool libpngFast(const std::uint8_t* rgba, int width, int height, bool alpha, std::vector<std::uint8_t>& file) {
    file.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, libpngWrite, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + std::size_t(y) * std::size_t(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// libspng at its fastest: no filter, zlib at level 1.
bool spngFastest(const std::uint8_t* rgba, int width, int height, bool alpha, std::vector<std::uint8_t>& file) {
    file.clear();
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return false;
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_ihdr header{};
    header.width = std::uint32_t(width);
    header.height = std::uint32_t(height);
    header.bit_depth = 8;
    header.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &header);
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* pixels = rgba;
    std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    if (!alpha) {
        rgb.resize(std::size_t(width) * std::size_t(height) * 3);
        for (std::size_t p = 0; p < std::size_t(width) * std::size_t(height); ++p)
            std::memcpy(&rgb[p * 3], rgba + p * 4, 3);
        pixels = rgb.data();
        size = rgb.size();
    }
    bool made = spng_encode_image(ctx, pixels, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0;
    int error = 0;
    std::size_t length = 0;
    void* bytes = made ? spng_get_png_buffer(ctx, &length, &error) : nullptr;
    made = bytes != nullptr;
    if (made) file.assign(static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + length);
    std::free(bytes);
    spng_ctx_free(ctx);
    return made;
}

// What the frames were written with before: Qt's save, through libpng with
// its defaults (every filter tried on every row, zlib level 6), RGBA always.
bool qtSave(const std::uint8_t* rgba, int width, int height, bool, std::vector<std::uint8_t>& file) {
    const QImage picture(rgba, width, height, width * 4, QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return false;
    file.assign(bytes.constData(), bytes.constData() + bytes.size());
    return true;
}

// The deflaters the encoder is built on, each at its fastest level on the
// raw frame, no PNG made of it: the floors of any PNG writer on them.
bool libdeflateAlone(const std::uint8_t* rgba, int width, int height, bool, std::vector<std::uint8_t>& file) {
    static libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    file.resize(libdeflate_zlib_compress_bound(compressor, size));
    file.resize(libdeflate_zlib_compress(compressor, rgba, size, file.data(), file.size()));
    return !file.empty();
}

bool isalAlone(const std::uint8_t* rgba, int width, int height, bool, std::vector<std::uint8_t>& file) {
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    file.resize(size + size / 8 + 65536);
    isal_zstream stream;
    isal_deflate_stateless_init(&stream);
    stream.level = 0;
    stream.gzip_flag = IGZIP_ZLIB;
    stream.end_of_stream = 1;
    stream.next_in = const_cast<std::uint8_t*>(rgba);
    stream.avail_in = std::uint32_t(size);
    stream.next_out = file.data();
    stream.avail_out = std::uint32_t(file.size());
    if (isal_deflate_stateless(&stream) != COMP_OK) return false;
    file.resize(stream.total_out);
    return true;
}

// In one workspace, as a render job's worker encodes frame after frame.
bool ours(const std::uint8_t* rgba, int width, int height, bool alpha, std::vector<std::uint8_t>& file) {
    static MoPngWorkspace workspace;
    const std::size_t pitch = std::size_t(width) * 4;
    return MoEncodePng(
        width, height, alpha, [rgba, pitch](std::int32_t y, std::uint8_t*) { return rgba + std::size_t(y) * pitch; },
        workspace, file);
}

}  // namespace encode

// Args: the encoder (0 ours, 1 as before, 2 libpng fast, 3 libspng fastest,
// 4 libdeflate alone, 5 ISA-L alone), the frames (0 and 1 the scenes with
// alpha, 2 and 3 the same opaque).
void BM_EncodePng(benchmark::State& state) {
    using Encoder = bool (*)(const std::uint8_t*, int, int, bool, std::vector<std::uint8_t>&);
    static const Encoder encoders[] = {encode::ours,        encode::qtSave,          encode::libpngFast,
                                       encode::spngFastest, encode::libdeflateAlone, encode::isalAlone};
    static const char* const names[] = {"ours",
                                        "before: Qt's save, libpng's defaults",
                                        "libpng, up, level 1",
                                        "libspng, no filter, level 1",
                                        "libdeflate alone, level 1, raw frame",
                                        "ISA-L alone, level 0, raw frame"};
    const int who = int(state.range(0)), frames = int(state.range(1));
    const int scene = frames % 2;
    const bool alpha = frames < 2;
    const int width = kScenes[scene].width, height = kScenes[scene].height;
    state.SetLabel(std::string(names[who]) + ", " + kScenes[scene].label + (alpha ? "" : ", opaque"));
    const std::size_t frameBytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<std::vector<std::uint8_t>> sample(10, std::vector<std::uint8_t>(frameBytes));
    std::ifstream in(gScene->raw(!alpha, scene), std::ios::binary);
    for (std::size_t i = 0; i < sample.size(); ++i) {
        in.seekg(std::streamoff(frameBytes) * std::streamoff(i * kFrames / sample.size() + 15));
        if (!in.read(reinterpret_cast<char*>(sample[i].data()), std::streamsize(frameBytes))) {
            state.SkipWithError("no frames to encode");
            return;
        }
    }
    std::vector<std::uint8_t> file;
    std::size_t bytes = 0, encoded = 0;
    for (auto _ : state)
        for (const std::vector<std::uint8_t>& frame : sample) {
            if (!encoders[who](frame.data(), width, height, alpha, file)) state.SkipWithError("not encoded");
            bytes += file.size();
            ++encoded;
        }
    state.counters["MP_per_s"] = benchmark::Counter(double(width) * height * double(encoded) / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes) / double(std::max<std::size_t>(encoded, 1));
}
BENCHMARK(BM_EncodePng)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->Iterations(3);

// The 4096 x 4096 pictures: flat red without alpha (0), the first scene's
// frames tiled over it with alpha (1), a shading with grain in its low four
// bits, as a photograph has, without alpha (2), random bytes without alpha
// (3), and a shading with a grey grain of 25 levels, the same in every
// channel, as a scanned picture has, without alpha (4); empty when the
// frames cannot be read.
constexpr int kSide = 4096;
const char* const kLargeLabels[] = {"4096x4096, flat red, opaque", "4096x4096, the 640x480 frames tiled, alpha",
                                    "4096x4096, a shading with grain, opaque", "4096x4096, random bytes, opaque",
                                    "4096x4096, a shading with a grey grain, opaque"};

std::vector<std::uint8_t> largePicture(int kind) {
    std::vector<std::uint8_t> picture(std::size_t(kSide) * kSide * 4);
    // Every bit of it random: the low bits of a 32-bit congruential
    // generator repeat within a row, and deflate finds them.
    std::mt19937 next(20260131);
    if (kind == 1) {
        std::vector<std::uint8_t> frame(kFrameBytes);
        std::ifstream in(gScene->raw(false), std::ios::binary);
        int tile = 0;
        for (int top = 0; top < kSide; top += kHeight)
            for (int left = 0; left < kSide; left += kWidth, ++tile) {
                in.seekg(std::streamoff(kFrameBytes) * std::streamoff(tile * 4));
                if (!in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(kFrameBytes))) return {};
                for (int y = 0; y < kHeight && top + y < kSide; ++y)
                    std::memcpy(&picture[(std::size_t(top + y) * kSide + std::size_t(left)) * 4],
                                &frame[std::size_t(y) * kWidth * 4], std::size_t(std::min(kWidth, kSide - left)) * 4);
            }
    } else if (kind == 2) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t* px = &picture[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                const std::uint32_t grain = next();
                px[0] = std::uint8_t(std::min(255, x / 17 + int(grain & 15)));
                px[1] = std::uint8_t(std::min(255, y / 17 + int((grain >> 4) & 15)));
                px[2] = std::uint8_t(std::min(255, (x + y) / 34 + int((grain >> 8) & 15)));
                px[3] = 255;
            }
    } else if (kind == 3) {
        for (std::size_t p = 0; p < picture.size(); p += 4) {
            const std::uint32_t bytes = next();
            std::memcpy(&picture[p], &bytes, 4);
        }
    } else if (kind == 4) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t* px = &picture[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                const int grain = int(next() % 25) - 12;
                px[0] = std::uint8_t(std::clamp(x / 17 + grain, 0, 255));
                px[1] = std::uint8_t(std::clamp(y / 17 + grain, 0, 255));
                px[2] = std::uint8_t(std::clamp((x + y) / 34 + grain, 0, 255));
                px[3] = 255;
            }
    } else {
        for (std::size_t p = 0; p < picture.size(); p += 4) picture[p] = 255, picture[p + 3] = 255;
    }
    return picture;
}

// Ours on one core, by the arg's picture. added_MiB is what the encoding
// holds beside the picture at its peak, the file it makes included.
void BM_EncodeLargePng(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool alpha = kind == 1;
    state.SetLabel(kLargeLabels[kind]);
    const std::vector<std::uint8_t> picture = largePicture(kind);
    if (picture.empty()) {
        state.SkipWithError("no frames to tile");
        return;
    }
    bench::AddedMemory memory;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> file;
        memory.start();
        state.ResumeTiming();
        if (!MoEncodePng(picture.data(), kSide, kSide, std::size_t(kSide) * 4, alpha, file))
            state.SkipWithError("not encoded");
        state.PauseTiming();
        memory.stop();
        bytes = file.size();
        file = {};
        state.ResumeTiming();
    }
    state.counters["MP_per_s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
    memory.count(state);
}
BENCHMARK(BM_EncodeLargePng)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

// ffmpeg writing the same picture from a raw file as a PNG of the same
// channels, its process's start and the read of the file included.
void BM_FfmpegLargePng(benchmark::State& state) {
    const int kind = int(state.range(0));
    const bool alpha = kind == 1;
    state.SetLabel(kLargeLabels[kind]);
    const std::vector<std::uint8_t> picture = largePicture(kind);
    const std::string raw = (gScene->folder / "large.rgba").string(), file = gScene->out("large.png");
    {
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
        if (picture.empty() || !out) {
            state.SkipWithError("no picture to write");
            return;
        }
    }
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(kSide) + "x" +
                                std::to_string(kSide) + " -i " + raw + " -pix_fmt " + (alpha ? "rgba " : "rgb24 ") +
                                file;
    gScene->clearOutput();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    state.counters["MP_per_s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(fs::file_size(file));
    fs::remove(raw);
}
BENCHMARK(BM_FfmpegLargePng)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
            auto* job = new MoGifTask;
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
