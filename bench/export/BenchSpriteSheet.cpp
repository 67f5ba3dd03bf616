// Sprite sheets: packing 2,000 rectangles of mixed sizes (8 to 135 pixels a
// side) into a 2048-wide sheet with the row packer and the bottom-left
// packer, in time and density (the rectangles' area over the sheet area
// they take: the width times the lowest bottom edge); and building a sheet
// of 300 frames of 256 x 256 (each copied and measured, then packed trimmed
// and drawn into a 4096 x 4096 sheet).

#include "app/export/MoPackedTextureBuilder.h"
#include "app/export/MoRectPacker.h"
#include "app/export/MoSpriteSheetFiles.h"
#include "app/gl/MoOffscreenCapture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Times two packers on one fixed set of rectangles, then the building and the writing of a sheet
// from one fixed set of frames. rectangles() and frames() make their data on the first call and
// hand out the same static object afterwards, so benchmarks that share it work on equal input.
// Both are called before the timed loops, which keeps the making of the data out of the measured
// time.
constexpr int kRects = 2000, kSheetWidth = 2048;

struct Size {
    int w, h;
};

const std::vector<Size>& rectangles() {
    static const std::vector<Size> sizes = [] {
        std::vector<Size> out;
        unsigned seed = 20261229;
        for (int i = 0; i < kRects; ++i) {
            // The low bits of such a generator repeat with short periods, so the sizes come from
            // bit 16 upwards. Unsigned overflow wraps by definition, so the sequence is the same
            // in every run.
            seed = seed * 1103515245u + 12345u;
            const int w = 8 + int((seed >> 16) % 128);
            seed = seed * 1103515245u + 12345u;
            const int h = 8 + int((seed >> 16) % 128);
            out.push_back({w, h});
        }
        return out;
    }();
    return sizes;
}

double area(const std::vector<Size>& sizes) {
    double sum = 0;
    for (const Size& s : sizes) sum += double(s.w) * s.h;
    return sum;
}

template <class Packer>
void BM_Pack(benchmark::State& state) {
    const std::vector<Size>& sizes = rectangles();
    int bottom = 0;
    for (auto _ : state) {
        // A new packer for each iteration: its construction and Init count in the time, as does
        // reading the positions back.
        Packer packer;
        packer.Init(kSheetWidth, kSheetWidth, 2 * kRects);
        for (int i = 0; i < kRects; ++i) packer.SetRect(i, sizes[i].w, sizes[i].h);
        packer.Calc();
        bottom = 0;
        for (int i = 0; i < kRects; ++i) {
            int x = 0, y = 0;
            packer.GetRectPosisiton(i, x, y);
            bottom = std::max(bottom, y + sizes[i].h);
        }
        benchmark::DoNotOptimize(bottom);
    }
    // The bottom edge left by the last iteration counts. Rectangles of 8,388,608 pixels in all
    // that reach down to 5120 give 8,388,608 / (2048 x 5120) = 0.8.
    state.counters["density"] = area(sizes) / (double(kSheetWidth) * bottom);
    state.counters["sheet_height"] = bottom;
}
BENCHMARK_TEMPLATE(BM_Pack, MinMaxFill)->Name("pack_2000/MinMaxFill")->Unit(benchmark::kMillisecond);
// One iteration is fixed here instead of the count the library would choose, so the time shown is
// that of a single run.
BENCHMARK_TEMPLATE(BM_Pack, BLF)->Name("pack_2000/BLF")->Unit(benchmark::kMillisecond)->Iterations(1);

// 300 frames of 256 x 256 with a soft-edged disc of a varying size.
const std::vector<std::unique_ptr<TBitmap>>& frames() {
    static const std::vector<std::unique_ptr<TBitmap>> made = [] {
        std::vector<std::unique_ptr<TBitmap>> out;
        for (int i = 0; i < 300; ++i) {
            auto bitmap = std::make_unique<TBitmap>(256, 256, TPixelFormat::RGBA);
            TBitmapData data;
            bitmap->Map(TMapAccess::Write, data);
            // Radii run from 60 to 119 and start again at frame 60. The widest disc reaches from 9
            // to 247, so it stays inside the 256 pixels.
            const int radius = 60 + i % 60;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const int dx = x - 128, dy = y - 128;
                    if (dx * dx + dy * dy > radius * radius) continue;
                    auto* p = static_cast<std::uint8_t*>(data.GetScanline(y)) + x * 4;
                    p[0] = std::uint8_t(x);
                    p[1] = std::uint8_t(y);
                    // The frame number goes into the third byte, so frames 0 and 60, whose discs
                    // are equal in size, still differ in their pixels.
                    p[2] = std::uint8_t(i);
                    p[3] = 200;
                }
            bitmap->Unmap(data);
            out.push_back(std::move(bitmap));
        }
        return out;
    }();
    return made;
}

void BM_BuildSheet(benchmark::State& state) {
    const auto& images = frames();
    // Goes to MakeUp unchanged; the registrations below pass 0 for MinMaxFill and 1 for BLF.
    const int algorithm = int(state.range(0));
    for (auto _ : state) {
        MoPackedTextureBuilder builder;
        builder.sheetWidth = builder.sheetHeight = 4096;
        builder.borderPadding = builder.shapePadding = builder.margin = 2;
        builder.createSheet();
        for (const auto& image : images) builder.addImage(*image);
        builder.MakeUp(false, true, algorithm);
        benchmark::DoNotOptimize(builder.entries.back().packedLeft);
    }
    // The library divides a rate counter by the measured time: 10 iterations of 300 frames in 2
    // seconds show as 1500.
    state.counters["frames_per_second"] = benchmark::Counter(double(images.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildSheet)->Name("build_300_frames_256/MinMaxFill")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSheet)->Name("build_300_frames_256/BLF")->Arg(1)->Unit(benchmark::kMillisecond);

// The sheet's PNG and table written, as Output does after the build.
void BM_WriteSheet(benchmark::State& state) {
    const auto& images = frames();
    MoPackedTextureBuilder builder;
    builder.sheetWidth = builder.sheetHeight = 4096;
    builder.margin = 2;
    builder.createSheet();
    for (const auto& image : images) builder.addImage(*image);
    builder.MakeUp(false, true, 0);
    const fs::path folder = fs::temp_directory_path() / ("mo-bench-sheetfiles-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The sheet is built once above, so the loop times the writing alone, with the same folder and
    // name in each iteration.
    for (auto _ : state) MoWriteSheetFiles(UnicodeString(folder.string()), u"sheet", 0, builder);
    fs::remove_all(folder);
}
BENCHMARK(BM_WriteSheet)->Name("write_4096_sheet_300_frames")->Unit(benchmark::kMillisecond);

}  // namespace
