// Opens and saves a generated project of 20 cell maps of 200 cells and 20
// animation packs of 50 parts and 20 animations, and parses the same files
// with pugixml alone; the ratio of open to raw parse is the cost of the
// document layers. Cell-map images are left out (decoding is measured
// elsewhere). The project is written before any timing, and its first open
// in the process, on a heap that has not grown yet, is reported apart
// (first_open_ms). BM_OpenCloseApart times the open alone, and the close and
// the raw parse of the same files in the same iterations beside it.

#include "app/editing/MoController.h"
#include "app/model/MoBgImage.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/project/MoBenchProject.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

double firstOpenMs = 0;

using namespace mo_bench;
namespace fs = std::filesystem;

std::unique_ptr<MoProject> openProject() {
    auto project = std::make_unique<MoProject>(UnicodeString(generated().projectFile.string()));
    gController.project = project.get();
    project->loadFromFile();
    gController.project = nullptr;
    return project;
}

// The time includes closing the project again; close_ms says how much of
// it that is.
void BM_OpenProject(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    std::chrono::duration<double, std::milli> closing{0};
    for (auto _ : state) {
        std::unique_ptr<MoProject> project = openProject();
        benchmark::DoNotOptimize(project->cellmaps_.size());
        int cells = 0;
        for (const auto& [mapPath, cellMap] : project->cellmaps_) cells += static_cast<int>(cellMap->cellList.size());
        int parts = 0;
        int animes = 0;
        for (const auto& [packPath, pack] : project->animepacks_) {
            parts += static_cast<int>(pack->model->getPartList().size());
            animes += static_cast<int>(pack->animes_.size());
        }
        state.counters["cells"] = cells;
        state.counters["parts"] = parts;
        state.counters["animes"] = animes;
        const auto start = std::chrono::steady_clock::now();
        project.reset();
        closing += std::chrono::steady_clock::now() - start;
    }
    state.counters["close_ms"] = closing.count() / double(state.iterations());
    state.counters["first_open_ms"] = firstOpenMs;
}

void rawParse() {
    for (const std::string& file : generated().files) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(file.c_str()));
    }
}

void BM_RawPugixmlParse(benchmark::State& state) {
    for (auto _ : state) rawParse();
}

// The reported time is the open alone; open_ms and close_ms are means over
// the iterations. raw_ms is the median of eleven raw parses of the same files
// run just before them (on a warm heap, as BM_RawPugixmlParse runs them: a
// parse straight after a close is slower), open_per_raw the open's ratio to it.
void BM_OpenCloseApart(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    using Clock = std::chrono::steady_clock;
    std::vector<double> raw;
    rawParse();
    for (int i = 0; i < 11; ++i) {
        const auto start = Clock::now();
        rawParse();
        raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(raw.begin(), raw.begin() + 5, raw.end());
    const double rawMs = raw[5];
    std::chrono::duration<double, std::milli> opening{0}, closing{0};
    for (auto _ : state) {
        auto start = Clock::now();
        std::unique_ptr<MoProject> project = openProject();
        const std::chrono::duration<double> open = Clock::now() - start;
        opening += open;
        benchmark::DoNotOptimize(project->animepacks_.size());
        start = Clock::now();
        project.reset();
        closing += Clock::now() - start;
        state.SetIterationTime(open.count());
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = opening.count() / n;
    state.counters["close_ms"] = closing.count() / n;
    state.counters["raw_ms"] = rawMs;
    state.counters["open_per_raw"] = opening.count() / n / rawMs;
}

void BM_SaveProject(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    std::unique_ptr<MoProject> project = openProject();
    const fs::path out = generated().folder / "out";
    project->changeDirAndName(UnicodeString(out.string()), u"bench");
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (auto _ : state) {
        state.PauseTiming();
        for (MoDocumentBase* document : resources) document->setDirty(true);
        state.ResumeTiming();
        if (!project->saveFile(true)) state.SkipWithError("save failed");
    }
}

BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCloseApart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Written here, or the first iteration of whichever benchmark runs first
    // would include writing the files.
    generated();
    MoBgImage::m_iLoadOption = 1;
    const auto start = std::chrono::steady_clock::now();
    openProject().reset();
    firstOpenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
