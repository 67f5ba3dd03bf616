// How long a user waits for the program: from the process start to its main
// window shown, with a fresh HOME each time (the first start on a machine),
// beside the floor of a process of the same executable that only shows a
// bare form through the user-interface layer, and beside the same form with
// a GL view that has shown one frame (the GL driver's own start), the three
// taking turns; and the foremost start-up (MoInitForemost) alone, timed inside its process.
// Each measurement runs in a child (BenchStartupChild.cpp). And from the
// process start to the first window drawn, beside a bare Qt 6 window.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; the
// drawn windows on the X server of DISPLAY when there is one.
#include "BenchStartupReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/mman.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The child reports on this descriptor.
constexpr int kReportFd = 3;

std::string blockPrefix() { return "MoBenchStartup" + std::to_string(getpid()); }

// The children's private runtime folder, where their instance list's lock lies.
const std::filesystem::path& runtimeFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() / blockPrefix();
        std::filesystem::create_directories(made);
        std::filesystem::permissions(made, std::filesystem::perms::owner_all);
        return made;
    }();
    return folder;
}

// The window system the drawn-window children start on: the X server of
// DISPLAY unless QT_QPA_PLATFORM named one before the benchmark set its own.
std::string gDrawnPlatform = "QT_QPA_PLATFORM=offscreen";

// Starts the child (the program's stand-in unless `program` names another)
// with a fresh HOME; fills `bytes` with its report and returns the wall time
// from the spawn to the report's arrival.
double runChild(const char* mode, void* bytes, std::size_t size, const char* program = MO_BENCH_STARTUP_CHILD,
                const std::string* platform = nullptr) {
    char pattern[] = "/tmp/mo_bench_home_XXXXXX";
    if (!mkdtemp(pattern)) return -1;
    const std::string home = std::string("HOME=") + pattern;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may be the report descriptor itself: closed first.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
    std::string child = program;
    std::string arg = mode;
    char* argv[] = {child.data(), arg.data(), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "MOTILOOM_GUARD_BLOCK=", 21) != 0 &&
            std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 &&
            (!platform || std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0))
            env.push_back(*e);
    if (platform) env.push_back(const_cast<char*>(platform->c_str()));
    env.push_back(const_cast<char*>(home.c_str()));
    // An instance list of the benchmark's own, apart from the user's.
    static std::string block = "MOTILOOM_GUARD_BLOCK=" + blockPrefix();
    static std::string runtime = "XDG_RUNTIME_DIR=" + runtimeFolder().string();
    env.push_back(block.data());
    env.push_back(runtime.data());
    env.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, child.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = read(fds[0], static_cast<char*>(bytes) + got, size - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == size)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    std::filesystem::remove_all(pattern);
    return seconds;
}

// Spawns one child of `mode`; the seconds to its report, negative on failure.
double shownSeconds(const char* mode) {
    char shown = 0;
    return runChild(mode, &shown, 1);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The program and its floors take turns, the one to go first moving on each
// round, so that a busy spell of the machine falls on all alike; the
// medians of the rounds are reported, and the iteration's time is the
// program's median.
void BM_ProcessStartToMainWindowShown(benchmark::State& state) {
    static const char* const kModes[] = {"program", "floor", "glfloor"};
    constexpr int kModeCount = 3;
    const int rounds = int(state.range(0));
    for (auto _ : state) {
        std::vector<double> times[kModeCount], ratios, glRatios;
        for (int round = 0; round < rounds; ++round) {
            double seconds[kModeCount];
            for (int turn = 0; turn < kModeCount; ++turn) {
                const int mode = (round + turn) % kModeCount;
                seconds[mode] = shownSeconds(kModes[mode]);
                if (seconds[mode] < 0) {
                    state.SkipWithError("the child did not report");
                    return;
                }
            }
            for (int mode = 0; mode < kModeCount; ++mode) times[mode].push_back(seconds[mode]);
            ratios.push_back(seconds[0] / seconds[1]);
            glRatios.push_back(seconds[0] / seconds[2]);
        }
        const double programMedian = median(times[0]);
        state.SetIterationTime(programMedian);
        state.counters["program_ms"] = programMedian * 1e3;
        state.counters["floor_ms"] = median(times[1]) * 1e3;
        state.counters["gl_floor_ms"] = median(times[2]) * 1e3;
        state.counters["ratio_to_floor"] = programMedian / median(times[1]);
        state.counters["ratio_to_gl_floor"] = programMedian / median(times[2]);
        state.counters["round_ratio_median"] = median(ratios);
        state.counters["round_gl_ratio_median"] = median(glRatios);
        state.counters["program_min_ms"] = *std::min_element(times[0].begin(), times[0].end()) * 1e3;
        state.counters["floor_min_ms"] = *std::min_element(times[1].begin(), times[1].end()) * 1e3;
        state.counters["gl_floor_min_ms"] = *std::min_element(times[2].begin(), times[2].end()) * 1e3;
    }
}
BENCHMARK(BM_ProcessStartToMainWindowShown)
    ->Arg(25)
    ->ArgName("rounds")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// From the process start to its first window drawn, a fresh HOME each
// time: the program beside a bare Qt 6 program that shows one QWidget window
// (BenchBareQtWindow.cpp), taking turns; on the X server of DISPLAY when
// there is one. The medians of the rounds, their ratio, and each side's
// page faults and peak memory at that moment (medians).
// MO_BENCH_STARTUP_BEFORE names the child of another build (an earlier
// one, named "motiloom" in a folder beside its Res), which then takes its
// turn too: "before_" counters.
void BM_ProcessStartToFirstDrawnWindow(benchmark::State& state) {
    const int rounds = int(state.range(0));
    const char* before = std::getenv("MO_BENCH_STARTUP_BEFORE");
    const int sides = before ? 3 : 2;
    const char* const programs[] = {MO_BENCH_STARTUP_CHILD, MO_BENCH_BARE_QT_WINDOW, before};
    for (auto _ : state) {
        std::vector<double> times[3], faults[3], peaks[3], ratios;
        for (int round = 0; round < rounds; ++round) {
            double seconds[3];
            for (int turn = 0; turn < sides; ++turn) {
                const int side = (round + turn) % sides;
                MoBenchDrawnReport report{};
                seconds[side] =
                    runChild(side == 1 ? "" : "drawn", &report, sizeof report, programs[side], &gDrawnPlatform);
                if (seconds[side] < 0) {
                    state.SkipWithError("a child did not report");
                    return;
                }
                times[side].push_back(seconds[side]);
                faults[side].push_back(double(report.minorFaults));
                peaks[side].push_back(double(report.peakKiB) / 1024);
            }
            ratios.push_back(seconds[0] / seconds[1]);
        }
        const double programMedian = median(times[0]);
        state.SetIterationTime(programMedian);
        state.counters["program_ms"] = programMedian * 1e3;
        state.counters["bare_qt_ms"] = median(times[1]) * 1e3;
        state.counters["ratio"] = programMedian / median(times[1]);
        state.counters["round_ratio_median"] = median(ratios);
        state.counters["program_faults"] = median(faults[0]);
        state.counters["bare_qt_faults"] = median(faults[1]);
        state.counters["program_MiB"] = median(peaks[0]);
        state.counters["bare_qt_MiB"] = median(peaks[1]);
        if (!before) continue;
        state.counters["before_ms"] = median(times[2]) * 1e3;
        state.counters["before_ratio"] = median(times[2]) / median(times[1]);
        state.counters["before_faults"] = median(faults[2]);
        state.counters["before_MiB"] = median(peaks[2]);
    }
}
BENCHMARK(BM_ProcessStartToFirstDrawnWindow)
    ->Arg(15)
    ->ArgName("rounds")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ForemostStartUp(benchmark::State& state) {
    for (auto _ : state) {
        std::int64_t ns = 0;
        if (runChild("foremost", &ns, sizeof ns) < 0) {
            state.SkipWithError("the child did not report");
            return;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
}
BENCHMARK(BM_ForemostStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"))
        gDrawnPlatform = std::string("QT_QPA_PLATFORM=") + platform;
    else if (std::getenv("DISPLAY"))
        gDrawnPlatform = "QT_QPA_PLATFORM=xcb";
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shm_unlink(("/" + blockPrefix() + "_u" + std::to_string(getuid()) + "_1").c_str());
    std::filesystem::remove_all(runtimeFolder());
    return 0;
}
