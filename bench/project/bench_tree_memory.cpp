// The XML trees' own memory (app/serialization/MoXmlTreeMemory) beside the
// plain heap, on the first open of a fresh process, as a user's open is:
// the benchmarks' 40-document project and a project of one animation pack
// of about 20 MB. Each iteration starts this program twice for one open,
// timed inside it: once as the program runs (the tree memory) and once
// with pugixml on the heap, in turns so that both see the same machine.
// The iteration time is the heap's; tree_ms is the tree memory's median
// wall time, heap_ms the heap's, heap_minus_tree_ms and heap_per_tree
// their difference and ratio; tree_cpu_ms and heap_cpu_ms are the medians
// of the process's CPU time over the open (its parsing threads' included),
// which a loaded machine disturbs less.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoXmlTreeMemory.h"
#include "app/startup/MoServices.h"
#include "bench/project/MoBenchProject.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <time.h>

namespace {

namespace fs = std::filesystem;

// One pack of 100 parts and 50 animations of 60 frames, 48 keys a part and
// animation: about 20 MB.
constexpr int kLargeParts = 100;
constexpr int kLargeAnimes = 50;
constexpr int kLargeKeys = 48;

// A project of the one large pack, written once per process.
struct LargePack {
    fs::path folder = fs::temp_directory_path() / ("mo-bench-large-pack-" + std::to_string(::getpid()));
    fs::path projectFile = folder / "large.mopj";
    std::uintmax_t packBytes = 0;

    LargePack() {
        fs::create_directories(folder / "anime");
        MoUndoRecordingGuard recordingOff;
        MoAnimePack pack;
        pack.name = u"large";
        const fs::path packFile = folder / "anime" / "large.moae";
        pack.path = UnicodeString(packFile.string());
        std::vector<MoPart*> parts;
        for (int i = 0; i < kLargeParts; ++i) {
            auto* part = new MoPart();
            part->name = UnicodeString("part" + std::to_string(i));
            part->type = MoPartType::normal;
            pack.model->addPart(parts.empty() ? nullptr : parts.front(), part, -1);
            parts.push_back(part);
        }
        for (int a = 0; a < kLargeAnimes; ++a) {
            MoAnime* anime = pack.createAnime(UnicodeString("anime" + std::to_string(a)), true, false);
            anime->settings.frameCount = 60;
            anime->settings.endFrame = 59;
            for (MoPart* part : parts) {
                MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
                for (MoAttributeKind kind : {MoAttributeKind::POSX, MoAttributeKind::POSY}) {
                    auto* track = new MoAttribute(kind, partAnime);
                    partAnime->attrKeyListDic_[kind] = track;
                    for (int k = 0; k < kLargeKeys / 2; ++k) {
                        auto* key = new MoKeyframe();
                        key->time = k * 3;
                        key->ipType = MoInterpolationType::linear;
                        key->value = MoKeyValue::create(kind);
                        key->value->set(static_cast<float>(k * 1.25 + a));
                        track->addKeyframe(key);
                    }
                }
            }
        }
        if (!pack.saveToFile(pack.path)) std::abort();
        packBytes = fs::file_size(packFile);
        std::FILE* out = std::fopen(projectFile.string().c_str(), "wb");
        std::fputs(
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
            "<MotiloomProject version=\"2.00.02\">\n\t<name>large</name>\n\t<settings>\n"
            "\t\t<animeBaseDirectory>anime</animeBaseDirectory>\n\t\t<cellMapBaseDirectory></cellMapBaseDirectory>\n"
            "\t</settings>\n\t<animeSettings />\n\t<texPackSettings />\n\t<cellmapNames />\n"
            "\t<animepackNames>\n\t\t<value>large.moae</value>\n\t</animepackNames>\n</MotiloomProject>\n",
            out);
        std::fclose(out);
    }
    ~LargePack() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const LargePack& largePack() {
    static LargePack pack;
    return pack;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The child: one open of the project; its wall time and the process's CPU
// time (the parsing threads' included) in ms on standard output.
int openInChild(const char* memory, const char* projectFile) {
    if (std::strcmp(memory, "heap") == 0) {
        // Before any tree exists: pugixml's own allocation from the heap,
        // which the program's first document no longer replaces.
        MoUseXmlTreeMemory();
        pugi::set_memory_management_functions(std::malloc, std::free);
    }
    const MoServices services{MoEditorServiceOptions()};
    MoBgImage::m_iLoadOption = 1;
    auto project = std::make_unique<MoProject>(UnicodeString(projectFile));
    gController.project = project.get();
    const double cpu = processCpuMs();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = project->loadFromFile();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = processCpuMs() - cpu;
    gController.project = nullptr;
    if (!loaded || project->animepacks_.empty()) return 1;
    std::printf("%.6f %.6f\n", ms, cpuMs);
    std::fflush(stdout);
    return 0;
}

struct Timing {
    double ms = -1;
    double cpuMs = -1;
};

Timing runChild(const char* memory, const std::string& projectFile) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = 0;
    const std::string command =
        "'" + std::string(self) + "' --open " + memory + " '" + projectFile + "' 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    Timing timing;
    if (std::fscanf(child, "%lf %lf", &timing.ms, &timing.cpuMs) != 2) timing = Timing();
    return pclose(child) == 0 ? timing : Timing();
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void runInTurns(benchmark::State& state, const std::string& projectFile) {
    std::vector<double> tree, heap, treeCpu, heapCpu;
    bool heapFirst = false;
    for (auto _ : state) {
        Timing treeRun, heapRun;
        if (heapFirst) heapRun = runChild("heap", projectFile);
        treeRun = runChild("tree", projectFile);
        if (!heapFirst) heapRun = runChild("heap", projectFile);
        heapFirst = !heapFirst;
        if (treeRun.ms < 0 || heapRun.ms < 0) {
            state.SkipWithError("an open failed");
            return;
        }
        tree.push_back(treeRun.ms);
        heap.push_back(heapRun.ms);
        treeCpu.push_back(treeRun.cpuMs);
        heapCpu.push_back(heapRun.cpuMs);
        state.SetIterationTime(heapRun.ms / 1000.0);
    }
    const double treeMs = median(tree), heapMs = median(heap);
    state.counters["tree_ms"] = treeMs;
    state.counters["heap_ms"] = heapMs;
    state.counters["heap_minus_tree_ms"] = heapMs - treeMs;
    state.counters["heap_per_tree"] = heapMs / treeMs;
    state.counters["tree_cpu_ms"] = median(treeCpu);
    state.counters["heap_cpu_ms"] = median(heapCpu);
}

void BM_FirstOpenOfThe40DocumentProject(benchmark::State& state) {
    runInTurns(state, mo_bench::generated().projectFile.string());
}

void BM_FirstOpenOfA20MBPack(benchmark::State& state) {
    state.counters["pack_mb"] = static_cast<double>(largePack().packBytes) / 1e6;
    runInTurns(state, largePack().projectFile.string());
}

}  // namespace

// Two process starts per iteration.
BENCHMARK(BM_FirstOpenOfThe40DocumentProject)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpenOfA20MBPack)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--open") == 0) return openInChild(argv[2], argv[3]);
    // The generated documents are written before any timing, in this
    // process, which the children's timings do not include.
    const MoServices services{MoEditorServiceOptions()};
    mo_bench::generated();
    largePack();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
