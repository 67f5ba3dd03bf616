#pragma once
// What the export benchmarks share: a frames-per-second counter, the memory
// a run adds to the process, and a main that makes the benchmarks' scene
// (off-screen GL, a project in the player) once around the whole run.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

inline void countFrames(benchmark::State& state, int frames) {
    state.counters["fps"] =
        benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The process's resident memory over runs: start() hands the heap's free
// pages back to the system and restarts the kernel's peak, so that what
// each run adds on top of what the process held shows, free memory that
// an earlier run left in the heap not counted.
class AddedMemory {
public:
    void start() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        startKiB_ = read("VmRSS:");
    }
    void stop() { addedKiB_ = std::max(addedKiB_, read("VmHWM:") - startKiB_); }
    // added_MiB: the most a run raised the process's peak above what it held
    // at its start.
    void count(benchmark::State& state) const { state.counters["added_MiB"] = addedKiB_ / 1024.0; }

private:
    static double read(const char* field) {
        std::ifstream status("/proc/self/status");
        std::string word;
        double kib = 0;
        while (status >> word)
            if (word == field && status >> kib) break;
        return kib;
    }
    double startKiB_ = 0, addedKiB_ = 0;
};

// Runs the benchmarks with the scene made and reachable through current;
// 1 when the scene could not be made (no fixture, no off-screen OpenGL).
template <class Scene>
int runWithScene(int argc, char** argv, Scene*& current, const char* name) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        Scene scene;
        if (!scene.ready) {
            std::fprintf(stderr, "%s: no fixture project or no off-screen OpenGL\n", name);
            return 1;
        }
        current = &scene;
        benchmark::RunSpecifiedBenchmarks();
        current = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
