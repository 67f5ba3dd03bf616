// Quantising a 1024 x 1024 photo-like picture to 256 dithered colours (ours
// and, when present, libimagequant's), and writing a 60-frame 320 x 320
// animation as GIF and as APNG, with the frames prepared on every core and,
// beside them, on the calling thread alone; ffmpeg's GIF encoder (a palette
// per frame through palettegen and paletteuse) writes the same frames as the
// peer, started as a process and reading them from a raw file. The counter
// mean_error is the mean RGB distance of a quantised pixel from its source
// pixel. The writers' CPU column is that of the whole process (every worker),
// ffmpeg's that of the child process (counter cpu_ms).

#include "app/imaging/moimglib/MoApngWriter.h"
#include "app/imaging/moimglib/MoColorQuantizer.h"
#include "app/imaging/moimglib/MoFramePipeline.h"
#include "app/imaging/moimglib/MoGifWriter.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"

#include <benchmark/benchmark.h>

#ifdef MO_HAVE_IMAGEQUANT
#include <libimagequant.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Rgba = std::vector<std::uint8_t>;

// Smooth shading, a few hard-edged shapes and fine grain, like a photo.
Rgba photoLike(int w, int h, double phase = 0)
{
    // The seed starts afresh on each call, so the same size and phase give the same picture, and
    // frames of one size carry identical grain. Only the shading and the disc move with phase.
    Rgba px(std::size_t(w) * std::size_t(h) * 4);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Four bits give -7.5 … 7.5, centred on zero. The same value is added to all three
            // channels, so it varies brightness rather than hue.
            const double grain = double((seed >> 24) & 15) - 7.5;
            const double u = double(x) / w, v = double(y) / h;
            double r = 120 + 90 * std::sin(6.0 * u + phase) * std::cos(4.0 * v) + 30 * v;
            double g = 110 + 80 * std::cos(5.0 * v - phase) + 40 * u;
            double b = 90 + 100 * std::sin(3.0 * (u + v) + 2 * phase);
            // The disc's centre swings sideways with the phase, between u = 0.3 and u = 0.7.
            const double dx = u - 0.5 - 0.2 * std::sin(phase), dy = v - 0.45;
            // A radius of about 0.141 of the side: some 145 pixels at 1024 and 45 at 320. The
            // colour is replaced without blending, which makes the hard edge.
            if (dx * dx + dy * dy < 0.02) {
                r = 230 - 60 * v;
                g = 60 + 40 * u;
                b = 40;
            }
            std::uint8_t* p = px.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            p[0] = std::uint8_t(std::clamp(r + grain, 0.0, 255.0));
            p[1] = std::uint8_t(std::clamp(g + grain, 0.0, 255.0));
            // Blue can fall to 90 - 100 - 7.5 = -17.5, so without the clamp the conversion to a
            // byte would be undefined.
            p[2] = std::uint8_t(std::clamp(b + grain, 0.0, 255.0));
            p[3] = 255;
        }
    }
    return px;
}

std::unique_ptr<TBitmap> toBitmap(int w, int h, const Rgba& px)
{
    auto bmp = std::make_unique<TBitmap>(w, h, TPixelFormat::RGBA);
    TBitmapData data;
    bmp->Map(TMapAccess::Write, data);
    // Copied row by row through GetScanline, so nothing is assumed about the bitmap's own row
    // spacing. The source is packed: at w = 320, row 1 is bytes 1280 to 2559.
    for (int y = 0; y < h; ++y)
        std::copy(px.begin() + std::ptrdiff_t(y) * w * 4, px.begin() + std::ptrdiff_t(y + 1) * w * 4,
                  static_cast<std::uint8_t*>(data.GetScanline(y)));
    bmp->Unmap(data);
    return bmp;
}

// Euclidean distance over RGB, alpha left out. The bytes are promoted to int before subtracting,
// so negative differences survive: (10, 20, 30) against (13, 24, 30) gives 5.
double distance(const std::uint8_t* a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const double dr = a[0] - r, dg = a[1] - g, db = a[2] - b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

constexpr int kSide = 1024;

void BM_QuantizeDithered(benchmark::State& state)
{
    const Rgba px = photoLike(kSide, kSide);
    const auto bmp = toBitmap(kSide, kSide, px);
    MoColorQuantizer::QuantizeParam param;
    MoColorQuantizer::InitParam(&param);
    BITMAPINFO* out = nullptr;
    for (auto _ : state) {
        // Frees the previous pass's result here rather than at the end of the pass, so the last
        // one outlives the loop and can be measured below. On the first pass out is still null.
        MoColorQuantizer::FreeDib(out);
        out = nullptr;
        if (MoColorQuantizer::QuantizeBitmap(bmp.get(), &out, &param) != 0)
            state.SkipWithError("quantiser failed");
    }
    // Without a result there is nothing to compare.
    if (!out)
        return;
    double total = 0;
    for (int y = 0; y < kSide; ++y) {
        const std::uint8_t* row = moimglib::img_y_adr(out, y);
        for (int x = 0; x < kSide; ++x) {
            // Each byte of the row is an index into the colour table. The fields are read by name
            // because RGBQUAD stores blue first.
            const RGBQUAD& c = out->bmiColors[row[x]];
            total += distance(px.data() + (std::size_t(y) * kSide + std::size_t(x)) * 4, c.rgbRed, c.rgbGreen,
                              c.rgbBlue);
        }
    }
    state.counters["mean_error"] = total / (double(kSide) * kSide);
    MoColorQuantizer::FreeDib(out);
}
BENCHMARK(BM_QuantizeDithered)->Unit(benchmark::kMillisecond);

#ifdef MO_HAVE_IMAGEQUANT
void BM_LibImageQuantDithered(benchmark::State& state)
{
    const Rgba px = photoLike(kSide, kSide);
    std::vector<std::uint8_t> indexes(std::size_t(kSide) * kSide);
    std::vector<liq_color> palette;
    for (auto _ : state) {
        // Attributes, image and result are made and destroyed within the pass, so their cost is
        // part of the time.
        liq_attr* attr = liq_attr_create();
        liq_set_max_colors(attr, 256);
        // The image refers to px without copying it, so px has to outlive it. The final 0 selects
        // the library's default gamma.
        liq_image* image = liq_image_create_rgba(attr, px.data(), kSide, kSide, 0);
        liq_result* result = nullptr;
        if (liq_image_quantize(image, attr, &result) != LIQ_OK) {
            state.SkipWithError("libimagequant failed");
        } else {
            liq_set_dithering_level(result, 1.0f);
            // Remapping comes before the palette is fetched, because it may still adjust the
            // palette's colours.
            liq_write_remapped_image(result, image, indexes.data(), indexes.size());
            const liq_palette* pal = liq_get_palette(result);
            // The palette belongs to the result, so it is copied before the result is destroyed.
            palette.assign(pal->entries, pal->entries + pal->count);
            liq_result_destroy(result);
        }
        liq_image_destroy(image);
        liq_attr_destroy(attr);
    }
    double total = 0;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const liq_color& c = palette[indexes[i]];
        total += distance(px.data() + i * 4, c.r, c.g, c.b);
    }
    state.counters["mean_error"] = total / double(indexes.size());
}
BENCHMARK(BM_LibImageQuantDithered)->Unit(benchmark::kMillisecond);
#endif

constexpr int kFrames = 60;
constexpr int kFrameSide = 320;

// Builds the frames on the first call and keeps them for every later one. Callers fetch them
// before their timed loops. At steps of 0.05 the phase ends at 2.95, so the disc moves right until
// about frame 31 and then comes most of the way back.
std::vector<std::unique_ptr<TBitmap>>& animation()
{
    static std::vector<std::unique_ptr<TBitmap>> frames;
    if (frames.empty())
        for (int i = 0; i < kFrames; ++i)
            frames.push_back(toBitmap(kFrameSide, kFrameSide, photoLike(kFrameSide, kFrameSide, 0.05 * i)));
    return frames;
}

std::string scratchFile(const char* suffix)
{
    // mkstemp wants the six X at the end of the name, so the suffix is added afterwards. The empty
    // file it creates is removed, as only its unique name is used.
    char name[] = "/tmp/motiloom-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) {
        ::close(fd);
        std::remove(name);
    }
    return std::string(name) + suffix;
}

// Arg 0: frames prepared on every core; 1: on the calling thread.
void BM_WriteGif60(benchmark::State& state)
{
    moimglib::set_frame_workers(int(state.range(0)));
    const auto& frames = animation();
    const std::string file = scratchFile(".gif");
    for (auto _ : state) {
        moimglib::QDI_WRITE_GIF_OPTION option{kFrameSide, kFrameSide, 0, 0, ""};
        const moimglib::QDI_WRITE_GIF_FRAME_OPTION frame{-1, 4};
        MoAtomicFile out;
        MoWriteSink* sink = out.openForWriter(file, MoWriteTarget::userOutput, MoSinkUse::sequential);
        // r holds the first failure, 0 meaning none so far. Once it is set, the remaining frames
        // are skipped.
        int r = sink ? moimglib::encode_gif_open(*sink, &option) : 1;
        for (const auto& f : frames)
            r = r ? r : moimglib::encode_gif_save(f.get(), &frame);
        // The encoder is closed even after a failed frame, as long as there was a sink to open it
        // on. A failing close turns r into 1.
        if (sink) r = moimglib::encode_gif_close() ? 1 : r;
        // Commits only when everything before succeeded. commit() returns true on success, hence
        // the negation. If frame 3 fails, the other 57 are skipped, close still runs and commit
        // does not.
        r = r ? r : !out.commit();
        if (r)
            state.SkipWithError("GIF writer failed");
    }
    std::remove(file.c_str());
    // Read before the setting goes back to 0, so it shows the workers of this run.
    state.counters["workers"] = moimglib::frame_workers();
    moimglib::set_frame_workers(0);
}
// Wall-clock time sets the iteration count, since the calling thread's CPU time would miss work
// done on other threads.
BENCHMARK(BM_WriteGif60)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_WriteApng60(benchmark::State& state)
{
    moimglib::set_frame_workers(int(state.range(0)));
    const auto& frames = animation();
    const std::string file = scratchFile(".png");
    for (auto _ : state) {
        // Unlike the GIF option, this one carries the frame count from the start; an APNG states
        // it in the acTL chunk ahead of the image data.
        const moimglib::QDI_WRITE_APNG_OPTION option{kFrames, 0, 1, 1};
        const moimglib::QDI_WRITE_APNG_FRAME_OPTION frame{4};
        MoAtomicFile out;
        MoWriteSink* sink = out.openForWriter(file, MoWriteTarget::userOutput, MoSinkUse::sequential);
        int r = sink ? moimglib::encode_apng_open(*sink, &option) : 1;
        for (const auto& f : frames)
            r = r ? r : moimglib::encode_apng_save(f.get(), &frame);
        // Same order as in the GIF benchmark: close whenever a sink exists, commit only if r is
        // still 0.
        if (sink) r = moimglib::encode_apng_close() ? 1 : r;
        r = r ? r : !out.commit();
        if (r)
            state.SkipWithError("APNG writer failed");
    }
    std::remove(file.c_str());
    state.counters["workers"] = moimglib::frame_workers();
    moimglib::set_frame_workers(0);
}
BENCHMARK(BM_WriteApng60)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// User and system time of the child processes that have ended.
double childCpuSeconds()
{
    rusage usage{};
    // Counts only children that have been waited for, which std::system does before it returns.
    // The figure is a running total for the process, so callers take a difference.
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + 1e-6 * double(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The peer: ffmpeg's own GIF encoder on the same 60 frames, one palette per
// frame with Floyd-Steinberg dithering, including the start of the process.
void BM_FfmpegGif60(benchmark::State& state)
{
    // The shell's exit status tells whether ffmpeg can be found.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::string raw = scratchFile(".rgba"), gif = scratchFile(".gif");
    {
        // The inner scope closes the stream, so all data is flushed before ffmpeg opens the file.
        std::ofstream out(raw, std::ios::binary);
        for (const auto& f : animation()) {
            TBitmapData data;
            f->Map(TMapAccess::Read, data);
            // Raw video has no header and no row padding: 1280 bytes a row, 409,600 a frame,
            // 24,576,000 in all.
            for (int y = 0; y < kFrameSide; ++y)
                out.write(static_cast<const char*>(data.GetScanline(y)), kFrameSide * 4);
            f->Unmap(data);
        }
    }
    // Format, size and rate stand before -i because the raw file cannot tell them. The stream is
    // split since one copy feeds palettegen and the other is drawn with its palette;
    // stats_mode=single and new=1 together give each frame its own. -y lets every pass overwrite
    // the same GIF.
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(kFrameSide) + "x" +
                                std::to_string(kFrameSide) + " -r 25 -i " + raw +
                                " -filter_complex \"[0:v]split[a][b];[a]palettegen=stats_mode=single[p];"
                                "[b][p]paletteuse=new=1:dither=floyd_steinberg\" " + gif;
    // Taken after the check for ffmpeg, whose shell is a child process too and would otherwise be
    // counted.
    const double childStart = childCpuSeconds();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
    // kAvgIterations divides by the number of passes: 1.5 s of child time over 3 passes shows as
    // 500 ms.
    state.counters["cpu_ms"] =
        benchmark::Counter(1000 * (childCpuSeconds() - childStart), benchmark::Counter::kAvgIterations);
    std::remove(raw.c_str());
    std::remove(gif.c_str());
}
// The work happens in another process, so this process's own CPU time would say little; wall-clock
// time is used instead.
BENCHMARK(BM_FfmpegGif60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
