// Opens and saves a generated project of 20 cell maps of 200 cells and 20
// animation packs of 50 parts and 20 animations, and parses the same files
// with pugixml alone; the ratio of open to raw parse is the cost of the
// document layers. Cell-map images are left out (decoding is measured
// elsewhere). The project is written before any timing, and its first open
// in the process, on a heap that has not grown yet, is reported apart
// (first_open_ms). BM_OpenCloseApart times the open alone, and the close and
// the raw parse of the same files in the same iterations beside it;
// BM_OpenUnderProgressDialog times the open inside the progress dialog.

#include "app/editing/MoController.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoBgImage.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/project/MoBenchProject.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

double firstOpenMs = 0;

using namespace mo_bench;
namespace fs = std::filesystem;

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

// Thread CPU time: on a busy host the wall time also holds the time other
// processes had the core.
double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
double threadCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }
// With the threads that parse ahead of the open.
double processCpuMs() { return cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The reported time is the open alone. Each iteration is one round: a raw
// parse of the same files, timed, then the open, timed, then the close; the
// raw parse is run twice and the second timed, on a warm heap as
// BM_RawPugixmlParse runs it (a parse straight after a close is slower).
// Alternating keeps a change in the host's load from falling on one side
// only. open_ms and raw_ms are the medians of the rounds' wall times,
// open_per_raw their ratio, cpu_open_per_raw the same for the thread's CPU
// time and process_cpu_open_per_raw for the process's (the open's parsing
// threads included); close_ms is the mean.
void BM_OpenCloseApart(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    std::vector<double> raw, opens, rawCpu, openCpu, rawProcessCpu, openProcessCpu;
    Ms closing{0};
    for (auto _ : state) {
        rawParse();
        double cpu = threadCpuMs();
        double processCpu = processCpuMs();
        auto start = Clock::now();
        rawParse();
        raw.push_back(Ms(Clock::now() - start).count());
        rawCpu.push_back(threadCpuMs() - cpu);
        rawProcessCpu.push_back(processCpuMs() - processCpu);
        cpu = threadCpuMs();
        processCpu = processCpuMs();
        start = Clock::now();
        std::unique_ptr<MoProject> project = openProject();
        const Ms open = Clock::now() - start;
        openCpu.push_back(threadCpuMs() - cpu);
        openProcessCpu.push_back(processCpuMs() - processCpu);
        opens.push_back(open.count());
        benchmark::DoNotOptimize(project->animepacks_.size());
        start = Clock::now();
        project.reset();
        closing += Clock::now() - start;
        state.SetIterationTime(open.count() / 1000);
    }
    const double rawMs = median(raw);
    const double openMs = median(opens);
    state.counters["open_ms"] = openMs;
    state.counters["close_ms"] = closing.count() / double(state.iterations());
    state.counters["raw_ms"] = rawMs;
    state.counters["open_per_raw"] = openMs / rawMs;
    state.counters["cpu_open_per_raw"] = median(openCpu) / median(rawCpu);
    state.counters["process_cpu_open_per_raw"] = median(openProcessCpu) / median(rawProcessCpu);
}

// The open as the program runs it, inside the progress dialog (a view that
// shows nothing): each document's parse is waited for with the dialog's
// pump and 10 ms sleeps.
class SilentProgressView : public MoProgressDialogView {};

// The dialog runs only where a shell is installed; this one does nothing,
// and is installed while it lives.
class SilentShell : public MoShellHost {
public:
    SilentShell() : previous_(MoSetShellHost(this)) {}
    ~SilentShell() override { MoSetShellHost(previous_); }
    UnicodeString StringTable(const UnicodeString& id) override { return id; }
    void SetCommandEnabled(const UnicodeString&, bool, bool) override {}
    bool IsCommandEnabled(const UnicodeString&) const override { return false; }
    void SetCommandChecked(const UnicodeString&, bool) override {}
    bool ExecuteCommand(const UnicodeString&) override { return false; }
    void AddRecentDocument(const UnicodeString&) override {}
    std::uint32_t ColorTable(const UnicodeString&, bool* found) const override {
        if (found) *found = false;
        return 0;
    }
    GxCommandData& GetCommandData(const UnicodeString&) override { return data_; }

private:
    MoShellHost* previous_;
    GxCommandData data_;
};

void BM_OpenUnderProgressDialog(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    SilentProgressView view;
    SilentShell shell;
    MoProgressDialogView* previous = TLoadProgressDlg::SetView(&view);
    for (auto _ : state) {
        std::unique_ptr<MoProject> project;
        const auto job = [](std::intptr_t argument) {
            *reinterpret_cast<std::unique_ptr<MoProject>*>(argument) = openProject();
        };
        if (!TLoadProgressDlg::Execute(job, reinterpret_cast<std::intptr_t>(&project), true, UnicodeString(), true))
            state.SkipWithError("no progress dialog");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    TLoadProgressDlg::SetView(previous);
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
BENCHMARK(BM_OpenUnderProgressDialog)->Unit(benchmark::kMillisecond);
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
