// The project optimiser: a combined optimisation of a generated project of
// 2,000 used cells (8 to 135 pixels a side) in 20 cell maps, each with its
// 1400 x 1400 image, keyed by one part per map over 100 frames, in time and
// the process's peak memory; and writing a 4096 x 4096 sheet (gradients
// with noise, bands left transparent) as PNG, beside
// ImageMagick's convert writing the same pixels (at its own default and at
// its strongest deflate level), in time and file size.

#include "app/compat/MoProjectTools.h"
#include "app/editing/MoController.h"
#include "app/export/MoProjectOptimizerSheets.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/startup/MoServices.h"
#include "tests/app/editing/MoOptimizerFixtureFiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace optimizerfixture;

// The cells of a map lie on a grid of 10 columns, so 100 cells at a pitch of 140 fill exactly 10 x
// 140 = 1400 pixels each way. The pitch must stay above the largest cell side, 135, or neighbours
// would overlap; more than 100 cells per map would run off the image's lower edge.
constexpr int kMaps = 20, kCellsPerMap = 100, kPitch = 140, kImageSide = 1400, kSheetSide = 4096;

// The process id keeps two runs at once out of each other's files; main deletes the folder at the
// end.
fs::path root() {
    static const fs::path folder = fs::temp_directory_path() / ("mo-bench-optimizer-" + std::to_string(::getpid()));
    return folder;
}

// Linux gives ru_maxrss in KiB, hence the division. It is a high-water mark that never falls, so a
// reading includes whatever ran earlier in the process.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The input project, written once.
const fs::path& inputProject() {
    // The lambda runs on the first call; later calls return the same path without writing again.
    static const fs::path project = [] {
        const fs::path in = root() / "in/hero";
        // A fixed seed gives the same cell sizes in every run, so timings stay comparable.
        unsigned seed = 20261229;
        std::vector<std::string> maps, parts;
        std::vector<CellKey> keys;
        for (int m = 0; m < kMaps; ++m) {
            // Pads the number to two digits: m = 7 gives "107", then "07". This holds up to 100
            // maps.
            const std::string name = "map" + std::to_string(100 + m).substr(1);
            std::vector<Rect> cells;
            for (int c = 0; c < kCellsPerMap; ++c) {
                // The unsigned product wraps by definition. The size comes from the bits above 16
                // because the low bits of such a generator repeat after short periods; % 128 gives
                // 0 to 127, so sides run from 8 to 135.
                seed = seed * 1103515245u + 12345u;
                const int w = 8 + int((seed >> 16) % 128);
                seed = seed * 1103515245u + 12345u;
                const int h = 8 + int((seed >> 16) % 128);
                // Cell 37 lands in column 7, row 3, at 980, 420.
                cells.push_back({"c" + std::to_string(c), (c % 10) * kPitch, (c / 10) * kPitch, w, h});
                // Frame c shows cell c, so every cell is used by a key; m is the map's index in
                // the order maps is filled.
                keys.push_back({"part_" + name, c, m, "c" + std::to_string(c)});
            }
            write(in / "cellmaps" / (name + ".moce"), cellMapXml(name, name + ".png", kImageSide, kImageSide, cells));
            writePattern(in / "images" / (name + ".png"), kImageSide, kImageSide, m);
            maps.push_back(name + ".moce");
            parts.push_back("part_" + name);
        }
        write(in / "anime/hero.moae", packXml(parts, maps, keys));
        write(in / "hero.mopj", projectXml("anime", maps, false));
        return in / "hero.mopj";
    }();
    return project;
}

void BM_OptimizeCombined(benchmark::State& state) {
    const fs::path input = inputProject();
    const fs::path output = root() / "out/hero/hero.mopj";
    const MoProjectOptimizer::Option option;   // combined, 4096, border 4, shape 8
    // Taken after the input is generated, so the rise from here to the final peak belongs to the
    // optimisation.
    const double before = peakMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts without an output folder, and clearing it is not timed. The last pass's
        // output stays for the sheet count below.
        fs::remove_all(root() / "out");
        state.ResumeTiming();
        if (!MoGetProjectTools().optimizeProject(UnicodeString(input.string()), UnicodeString(output.string()),
                                                 option)) {
            state.SkipWithError("the optimisation failed");
            return;
        }
    }
    int sheets = 0;
    for (const auto& entry : fs::directory_iterator(root() / "out/hero/images")) sheets += entry.is_regular_file();
    state.counters["cells"] = kMaps * kCellsPerMap;
    state.counters["sheets"] = sheets;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["peak_before_MB"] = before;
}
// Registered first, so by default it runs before the 64 MiB sheet exists, which would otherwise
// raise the peak.
BENCHMARK(BM_OptimizeCombined)->Unit(benchmark::kMillisecond)->Iterations(3);

TBitmap& sheet() {
    static const std::unique_ptr<TBitmap> bitmap = [] {
        // Gradients with noise in their low bits, as painted cells have;
        // every fourth band of rows transparent, as the gaps between cells.
        auto b = std::make_unique<TBitmap>(kSheetSide, kSheetSide, TPixelFormat::BGRA);
        // The pattern must come first: the loop below reads its bytes back and alters them.
        fillPattern(*b, 5);
        TBitmapData data;
        b->Map(TMapAccess::ReadWrite, data);
        unsigned seed = 7;
        for (int y = 0; y < kSheetSide; ++y) {
            auto* p = static_cast<std::uint8_t*>(data.GetScanline(y));
            for (int x = 0; x < 4 * kSheetSide; ++x) {
                seed = seed * 1103515245u + 12345u;
                // x counts bytes, so alpha gets noise too. The XOR touches the low four bits and
                // moves a byte by at most 15. Rows 192 to 255 of every 256 become zero: y = 200
                // gives 200 / 64 = 3.
                p[x] = (y / 64) % 4 == 3 ? 0 : std::uint8_t(p[x] ^ ((seed >> 16) & 0x0F));
            }
        }
        b->Unmap(data);
        return b;
    }();
    return *bitmap;
}

void BM_SavePng4096(benchmark::State& state) {
    const fs::path file = root() / "sheet.png";
    // A filter may run this benchmark alone, before anything else has made the folder.
    fs::create_directories(root());
    for (auto _ : state)
        if (!SavePng(UnicodeString(file.string()), sheet())) state.SkipWithError("SavePng failed");
    state.counters["MB"] = double(fs::file_size(file)) / 1e6;
}
BENCHMARK(BM_SavePng4096)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pixels as raw RGBA, and convert writing them; range(0) is the
// -quality argument (0: convert's default).
void BM_ConvertPng4096(benchmark::State& state) {
    const fs::path raw = root() / "sheet.rgba";
    const fs::path file = root() / "convert.png";
    // Both quality settings share one raw file. The stream closes at the end of this block, so the
    // data is flushed before convert reads it.
    if (!fs::exists(raw)) {
        TBitmapData data;
        sheet().Map(TMapAccess::Read, data);
        std::ofstream out(raw, std::ios::binary);
        std::vector<char> row(4 * kSheetSide);
        for (int y = 0; y < kSheetSide; ++y) {
            const auto* p = static_cast<const char*>(data.GetScanline(y));
            for (int x = 0; x < kSheetSide; ++x) {
                // Swaps blue and red: bytes 10 20 30 FF become 30 20 10 FF.
                row[4 * x] = p[4 * x + 2];
                row[4 * x + 1] = p[4 * x + 1];
                row[4 * x + 2] = p[4 * x];
                row[4 * x + 3] = p[4 * x + 3];
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
        sheet().Unmap(data);
    }
    const std::string quality = state.range(0) ? " -quality " + std::to_string(state.range(0)) : "";
    // Raw pixels carry no header, so size and depth must be given here.
    const std::string command = "convert -size " + std::to_string(kSheetSide) + "x" + std::to_string(kSheetSide) +
                                " -depth 8 rgba:" + raw.string() + quality + " " + file.string() + " 2>/dev/null";
    // The time includes starting a shell and convert and reading the raw file. Compare wall time,
    // as the CPU column leaves out the child process.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert failed (is ImageMagick installed?)");
            return;
        }
    state.counters["MB"] = double(fs::file_size(file)) / 1e6;
}
BENCHMARK(BM_ConvertPng4096)->Arg(0)->Arg(95)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Declared before the services that are given its address, so it is destroyed after them.
    MoRecordingMessagePresenter messages(MoQueryResult::OK);
    MoServiceOptions options;
    options.messagePresenter = &messages;
    MoServices services(options);
    std::unique_ptr<MoGlobalUndoBuffer> undo;
    if (!gUndoBuffer) undo = std::make_unique<MoGlobalUndoBuffer>(0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(root(), ignored);
    return 0;
}
