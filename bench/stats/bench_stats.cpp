// The usage records of the generated project of bench/project (20 cell maps
// of 200 cells, 20 animation packs of 50 parts and 20 animations): building
// its project record, and the closing of the project as the user waits for
// it, the record's hand-off beside the project's own close in the same
// iterations; then the environment record. The records go to a log client
// that keeps only their length: the library's queue is measured in
// bench/qdlog.

#include "app/model/MoBgImage.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "app/stats/MoLogClient.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"
#include "bench/project/MoBenchProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const MoServices services{MoEditorServiceOptions()};

using namespace mo_bench;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Takes every record and keeps its length; installed while it lives, with
// usage logging running and the user's consent given.
class LengthLogClient final : public MoLogClient {
public:
    LengthLogClient() : previous_(MoSetLogClient(this)) {
        // The preferences' defaults: sending on.
        if (!gOptions) gOptions = new MoOptions();
        gOptions->sendUsageStatistics = true;
        MoLogsenderSetNoticeShown(true);
        MoLogsenderInit({"", "", 16412});
    }
    ~LengthLogClient() override {
        MoLogsenderExit();
        MoSetLogClient(previous_);
    }
    void init2(const char*, const char*, const char*, std::uint32_t, const char*, const char*, std::uint32_t) override {}
    void logAdd(const char*, const char* value) override { bytes = std::strlen(value); }
    void disable(bool) override {}
    std::int32_t getDataPath(char*, std::uint32_t) override { return 0; }
    void release() override {}

    std::size_t bytes = 0;

private:
    MoLogClient* previous_;
};

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_ProjectRecord(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    std::unique_ptr<MoProject> project = openProject();
    std::size_t members = 0;
    for (auto _ : state) {
        MoStatsRecord record = MoProjectRecord(*project);
        members = record.size();
        benchmark::DoNotOptimize(record);
    }
    int parts = 0;
    int animes = 0;
    for (const auto& [path, pack] : project->animepacks_) {
        parts += static_cast<int>(pack->model->getPartList().size());
        animes += static_cast<int>(pack->animes_.size());
    }
    state.counters["parts"] = parts;
    state.counters["animes"] = animes;
    state.counters["members"] = double(members);
}

// Closing the project: its record built, wrapped and handed on, then the
// project freed, each timed; the reported time is the two together.
// record_ms and free_ms are the medians, record_per_free their ratio.
void BM_CloseProjectWithRecord(benchmark::State& state) {
    MoBgImage::m_iLoadOption = 1;
    LengthLogClient client;
    std::vector<double> records, frees;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<MoProject> project = openProject();
        state.ResumeTiming();
        auto start = Clock::now();
        makeProjectInfoJson(project.get());
        records.push_back(Ms(Clock::now() - start).count());
        start = Clock::now();
        project.reset();
        frees.push_back(Ms(Clock::now() - start).count());
    }
    state.counters["record_ms"] = median(records);
    state.counters["free_ms"] = median(frees);
    state.counters["record_per_free"] = median(records) / median(frees);
    state.counters["record_bytes"] = double(client.bytes);
}

// Built and handed on at the first start of a day. Without a GL context
// here its "gpu" texts are empty.
void BM_EnvironmentRecord(benchmark::State& state) {
    LengthLogClient client;
    for (auto _ : state) makeEnvironmentInfo();
    state.counters["record_bytes"] = double(client.bytes);
}

BENCHMARK(BM_ProjectRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseProjectWithRecord)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_EnvironmentRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
