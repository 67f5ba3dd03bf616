// The export for older editor versions of the generated project of 20 cell
// maps and 20 packs, as Save Project for Older Version runs it, to 5.8 (every
// pack converted, setup animations folded in) and to 6.4, with the peak
// memory of the process after the runs; beside the peer a user knows, every
// document of the project written once into a folder (what Save All of a
// changed project costs).

#include "app/compat/MoOldVersionExporter.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/project/MoBenchProject.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>

namespace {

const MoServices services{MoEditorServiceOptions()};

using namespace mo_bench;
namespace fs = std::filesystem;

struct Scene {
    Scene() {
        MoBgImage::m_iLoadOption = 1;
        project = std::make_unique<MoProject>(UnicodeString(generated().projectFile.string()));
        gController.project = project.get();
        project->loadFromFile();
    }
    ~Scene() {
        gController.project = nullptr;
        std::error_code ignored;
        fs::remove_all(output, ignored);
    }

    MoRecordingMessagePresenter quiet{MoQueryResult::OK};
    std::unique_ptr<MoProject> project;
    fs::path output = fs::temp_directory_path() / ("mo-bench-old-version-" + std::to_string(::getpid()));
};

Scene& scene() {
    static Scene s;
    return s;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ExportToOldVersion(benchmark::State& state) {
    Scene& s = scene();
    MoOldVersionExporterSettings settings;
    settings.destVersion = static_cast<MoEditorVersionId>(state.range(0));
    settings.outputFolder = UnicodeString(s.output.string());
    settings.openOutputFolder = false;
    for (auto _ : state) MoExportProjectToOldVersion(s.project.get(), settings);
    state.counters["warnings"] = settings.warningCount;
    state.counters["infos"] = settings.infoCount;
    state.counters["peak_MiB"] = peakMiB();
    state.SetLabel(settings.destVersion == MoEditorVersionId::v5_8 ? "5.8" : "6.4");
}

// The peer: every cell map and pack written once, into a folder of its own.
void BM_WriteEveryDocument(benchmark::State& state) {
    Scene& s = scene();
    const fs::path folder = s.output / "peer";
    fs::create_directories(folder);
    for (auto _ : state) {
        for (const auto& [path, cellMap] : s.project->cellmaps_)
            benchmark::DoNotOptimize(cellMap->saveToFileIndependently(
                UnicodeString((folder / fs::path(path.ToUtf8()).filename()).string())));
        for (const auto& [path, pack] : s.project->animepacks_)
            benchmark::DoNotOptimize(
                pack->saveToFileIndependently(UnicodeString((folder / fs::path(path.ToUtf8()).filename()).string())));
    }
    state.counters["peak_MiB"] = peakMiB();
}

BENCHMARK(BM_WriteEveryDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportToOldVersion)
    ->Arg(static_cast<int>(MoEditorVersionId::v5_8))
    ->Arg(static_cast<int>(MoEditorVersionId::v6_4))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
