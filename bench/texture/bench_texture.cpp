// The texture encoders on a 1024 x 1024 photo-like image: time and PSNR of
// each codec and setting, beside the floor every block codec must beat
// (each 4x4 block its average colour) and, for ETC1, beside Debian's
// etc1tool encoding the same picture. Thread counts: 1 and every processor.
#include "texture/libqdipvr/etclib2.h"
#include "texture/libqdipvr/etcpack_main.h"
#include "texture/libqdipvr/qdicmt.h"
#include "texture/libqdipvr/qdipvr.h"

#include "platform/texkit/EtcDecoder.h"
#include "tests/platform/texkit/TextureFixtures.h"
#include "tests/platform/texkit/TexturePng.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A multiple of 4, so 4x4 blocks tile the picture exactly: 256 x 256 = 65536 blocks, with no
// partial block at an edge.
constexpr int kSide = 1024;

// Both pictures are built on the first call, whichever one is asked for; later calls return
// references to the same buffers, so each codec and its floor are measured on identical pixels.
const std::vector<uint8_t>& image(bool alpha)
{
    static const std::vector<uint8_t> opaque = texfixture::photoLike(kSide, kSide, false);
    static const std::vector<uint8_t> translucent = texfixture::photoLike(kSide, kSide, true);
    return alpha ? translucent : opaque;
}

// Puts the block averages through the same psnr call as the opaque codecs, which makes its counter
// directly comparable with theirs.
void floorPsnr(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<uint8_t> floor = texfixture::averageBlocks(image(false), kSide, kSide);
        state.counters["psnr"] = texfixture::psnr(image(false).data(), floor.data(), size_t(kSide) * kSide);
    }
}
BENCHMARK(floorPsnr)->Name("floor/average_colour_block")->Unit(benchmark::kMillisecond)->Iterations(1);

// --- ETC1 ---------------------------------------------------------------------

int encodeEtc1Block(qdicmt::tag_cmt_work* job, int, int index)
{
    // The index picks one pair of pointers that etc1() registered with cmt_add_block_param: 16
    // gathered pixels in, 8 bytes of code out. No two indices share an output range, so blocks can
    // be encoded in any order.
    qdipvr::etclib2_encode(static_cast<const qdipvr::ETC_RGBA4*>(qdicmt::cmt_func_get_src_buf(job, index)),
                           static_cast<uint8_t*>(qdicmt::cmt_func_get_dst_buf(job, index)));
    return 1;
}

void etc1(benchmark::State& state)
{
    const int level = int(state.range(0)), threads = int(state.range(1));
    const std::vector<uint8_t>& src = image(false);
    const int blocks = (kSide / 4) * (kSide / 4);
    // The encoder wants a block's 16 pixels side by side, while the picture stores them in four
    // separate rows. Block 257 is block row 1, column 1; its row y = 2 starts at source pixel (4 +
    // 2) * 1024 + 4 = 6148 and lands at gathered[257 * 16 + 8] = gathered[4120]. This happens
    // before the timed loop.
    std::vector<qdipvr::ETC_RGBA4> gathered(size_t(blocks) * 16);
    for (int b = 0; b < blocks; ++b)
        for (int y = 0; y < 4; ++y)
            std::memcpy(&gathered[size_t(b) * 16 + size_t(y) * 4],
                        &src[(size_t((b / (kSide / 4)) * 4 + y) * kSide + size_t((b % (kSide / 4)) * 4)) * 4], 16);
    std::vector<uint8_t> codes(size_t(blocks) * 8);
    // Stays in force beyond this function, hence the call with 0 after the loop: encodeExport sets
    // no count of its own and runs with whatever is left here.
    qdicmt::cmt_set_processors_for_testing(threads);
    for (auto _ : state) {
        state.PauseTiming();
        qdipvr::etclib2_close();  // an empty cache for every run
        qdipvr::etclib2_open();
        qdipvr::etclib2_set_option(level);
        state.ResumeTiming();
        qdicmt::tag_cmt_work job;
        // Sized for exactly the number of blocks added below. Setting up and filling the job is
        // part of the measured time.
        qdicmt::cmt_initialize(&job, qdicmt::kCmtMaxThreads, blocks);
        for (int b = 0; b < blocks; ++b)
            qdicmt::cmt_add_block_param(&job, &gathered[size_t(b) * 16], &codes[size_t(b) * 8], 0);
        qdicmt::cmt_start(&job, encodeEtc1Block);
        // The waiting is done by the call itself, repeated until it returns zero. The job is a
        // local of the loop body and the workers write into codes, so neither may be released or
        // read before this ends.
        while (qdicmt::cmt_end_wait(&job)) {
        }
        qdicmt::cmt_uninitialize(&job);
    }
    qdicmt::cmt_set_processors_for_testing(0);
    std::vector<uint8_t> decoded(src.size());
    for (int b = 0; b < blocks; ++b) {
        uint8_t rgba[64];
        texkit::etc::decodeColourBlock(&codes[size_t(b) * 8], rgba, false);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = &decoded[(size_t((b / (kSide / 4)) * 4 + y) * kSide + size_t((b % (kSide / 4)) * 4 + x)) * 4];
                // The decoder's first and third channels are the reverse of the picture's, so they
                // are swapped before comparing. Alpha is fixed at 255, as this block format
                // carries colour only.
                p[0] = rgba[(y * 4 + x) * 4 + 2], p[1] = rgba[(y * 4 + x) * 4 + 1], p[2] = rgba[(y * 4 + x) * 4];
                p[3] = 255;
            }
    }
    state.counters["psnr"] = texfixture::psnr(src.data(), decoded.data(), size_t(kSide) * kSide);
    state.counters["threads"] = threads;
}

// Debian's etc1tool: encode the PNG and decode it again, timed as one run.
void etc1tool(benchmark::State& state)
{
    // The shell's exit status tells whether the tool is on the PATH; without it the benchmark is
    // reported as skipped and the loop is never entered.
    if (std::system("command -v etc1tool >/dev/null 2>&1") != 0) {
        state.SkipWithError("etc1tool is not installed");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "motiloom-bench-etc1tool";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "source.png").string(), pkm = (dir / "source.pkm").string(),
                      back = (dir / "back.png").string();
    texfixture::writePng(png, texfixture::rgbOf(image(false), kSide, kSide));
    for (auto _ : state)
        if (std::system(("etc1tool '" + png + "' --encode -o '" + pkm + "' >/dev/null").c_str()) != 0)
            state.SkipWithError("etc1tool failed");
    // Outside the loop, so the reported time covers only the encoding command, including its
    // process start and file access; this decode serves the PSNR.
    std::system(("etc1tool '" + pkm + "' --decode -o '" + back + "' >/dev/null").c_str());
    const texfixture::Rgb decoded = texfixture::readPng(back);
    const texfixture::Rgb source = texfixture::readPng(png);
    // psnr takes four bytes per pixel and the PNG reader gives three, so both sides are widened
    // with an alpha of 255. The loop stops at the shorter picture.
    std::vector<uint8_t> a, b;
    for (size_t i = 0; i < source.pixels.size() && i < decoded.pixels.size(); i += 3) {
        a.insert(a.end(), {source.pixels[i], source.pixels[i + 1], source.pixels[i + 2], 255});
        b.insert(b.end(), {decoded.pixels[i], decoded.pixels[i + 1], decoded.pixels[i + 2], 255});
    }
    state.counters["psnr"] = texfixture::psnr(a.data(), b.data(), a.size() / 4);
    state.counters["threads"] = 1;
    std::filesystem::remove_all(dir);
}

// --- ETC2 -----------------------------------------------------------------------

void etc2(benchmark::State& state)
{
    const int kind = int(state.range(0)), quality = int(state.range(1)), threads = int(state.range(2));
    // Kind 0 is measured on the opaque picture, the other kinds on the translucent one.
    const std::vector<uint8_t>& src = image(kind != 0);
    std::vector<uint8_t> codes(size_t(kSide / 4) * (kSide / 4) * size_t(qdipvr::kEtc2BlockBytes[kind]));
    qdicmt::cmt_set_processors_for_testing(threads);
    qdipvr::etcpack_set_option(quality);
    for (auto _ : state)
        if (qdipvr::etcpack_conv_etc2(src.data(), src.size(), kSide, kSide, kind, codes.data(), codes.size(), nullptr,
                                      nullptr) != 1)
            state.SkipWithError("conversion failed");
    qdicmt::cmt_set_processors_for_testing(0);
    qdipvr::etcpack_set_option(1);
    std::vector<uint8_t> decoded(src.size());
    const size_t blockBytes = size_t(qdipvr::kEtc2BlockBytes[kind]);
    for (size_t b = 0; b < codes.size() / blockBytes; ++b) {
        uint8_t rgba[64];
        qdipvr::etcpack_decode(&codes[b * blockBytes], rgba, kind);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = &decoded[(size_t((b / (kSide / 4)) * 4 + size_t(y)) * kSide + (b % (kSide / 4)) * 4 + size_t(x)) * 4];
                const uint8_t* q = rgba + (y * 4 + x) * 4;
                p[0] = q[2], p[1] = q[1], p[2] = q[0], p[3] = q[3];
            }
    }
    // For kind 2 only pixels with a source alpha of at least 128 count towards the colour figure;
    // for kinds 0 and 1 the threshold of 0 lets every pixel in.
    state.counters["psnr"] = texfixture::psnr(src.data(), decoded.data(), size_t(kSide) * kSide, 3, kind == 2 ? 128 : 0);
    state.counters["threads"] = threads;
}

// --- qdipvr08: every pixel type, and the PVRTC 4 bpp optimiser ----------------

void encodeExport(benchmark::State& state)
{
    const int type = int(state.range(0)), optimiseLevel = int(state.range(1));
    const std::vector<uint8_t>& src = image(true);
    QDIPVR_ENCODE_OPTION option;
    // Runs before the assignments below, so that they have the last word. The option must be
    // complete before qdipvr07, whose result for it sizes the output buffer.
    qdipvr06(&option);
    option.type = type;
    option.pvr_version = 1;
    option.pvrtc_optimize = optimiseLevel >= 0;
    // Level -1 means no optimiser: the flag above becomes false and the level is clamped to 0.
    option.optimize_level = std::max(optimiseLevel, 0);
    std::vector<uint8_t> file(qdipvr07(kSide, kSide, 1, &option));
    for (auto _ : state)
        if (qdipvr08(src.data(), src.size(), kSide, kSide, 1, file.data(), file.size(), &option) != 0)
            state.SkipWithError("qdipvr08 failed");
    std::vector<uint8_t> back(size_t(kSide) * kSide * 4);
    if (qdipvr05(file.data(), file.size(), back.data(), back.size()) != 0)
        state.SkipWithError("qdipvr05 failed");
    // Colour of the pixels that show (alpha from 128), and alpha.
    state.counters["psnr"] = texfixture::psnr(src.data(), back.data(), size_t(kSide) * kSide, 3, 128);
    // With the three colour channels zeroed in both copies, only alpha differences are left for
    // the four-channel psnr. floorTranslucent does the same, so the two alpha figures compare.
    std::vector<uint8_t> a(src), b(back);
    for (size_t i = 0; i < a.size(); i += 4)
        a[i] = a[i + 1] = a[i + 2] = b[i] = b[i + 1] = b[i + 2] = 0;
    state.counters["alpha_psnr"] = texfixture::psnr(a.data(), b.data(), size_t(kSide) * kSide, 4);
    state.counters["threads"] = qdicmt::cmt_get_num_procs();
}

void floorTranslucent(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<uint8_t> floor = texfixture::averageBlocks(image(true), kSide, kSide);
        state.counters["psnr"] = texfixture::psnr(image(true).data(), floor.data(), size_t(kSide) * kSide, 3, 128);
        std::vector<uint8_t> a(image(true)), b(floor);
        for (size_t i = 0; i < a.size(); i += 4)
            a[i] = a[i + 1] = a[i + 2] = b[i] = b[i + 1] = b[i + 2] = 0;
        state.counters["alpha_psnr"] = texfixture::psnr(a.data(), b.data(), size_t(kSide) * kSide, 4);
    }
}

// Called through Apply while the benchmarks are being registered, which is before main runs.
int allProcessors() { return qdicmt::cmt_get_num_procs(); }

// With 8 processors this gives five runs: levels 0 and 10 on 1 and 8 threads, and level 15 on 8.
// With a single processor level 15 is not registered.
void etc1Args(benchmark::internal::Benchmark* b)
{
    for (int level : {0, 10, 15})
        for (int threads : {1, allProcessors()})
            if (level < 15 || threads > 1)  // level 15 alone takes minutes on one thread
                b->Args({level, threads});
}

void etc2Args(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < 3; ++kind)
        for (int quality = 0; quality <= 3; ++quality)
            for (int threads : {1, allProcessors()})
                b->Args({kind, quality, threads});
}

}  // namespace

BENCHMARK(etc1)->Name("etc1/level:threads")->Apply(etc1Args)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// The encoding happens in a child process, whose work does not show in this process's CPU time, so
// wall time is used.
BENCHMARK(etc1tool)->Name("etc1/etc1tool")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(etc2)->Name("etc2/kind:quality:threads")->Apply(etc2Args)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK(floorTranslucent)->Name("qdipvr08/floor_average_colour_block")->Unit(benchmark::kMillisecond)->Iterations(1);
// Type 0..8 without the optimiser (-1), then PVRTC 4 bpp at optimiser levels 0..3.
BENCHMARK(encodeExport)
    ->Name("qdipvr08/type:optimiser_level")
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {-1}})
    ->ArgsProduct({{1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
