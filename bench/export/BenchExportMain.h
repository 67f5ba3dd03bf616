#pragma once
// What the export benchmarks share: a frames-per-second counter and a main
// that makes the benchmarks' scene (off-screen GL, a project in the player)
// once around the whole run.

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

inline void countFrames(benchmark::State& state, int frames) {
    state.counters["fps"] =
        benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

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
