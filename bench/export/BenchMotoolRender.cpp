// `motool render` of one frame, from the start of its process to the PNG on
// disk and the process gone, for a 1280 x 720 canvas with one part and with
// 1000, split by the phases the command reports (MOTOOL_PHASES): start
// (to main: loading and binding the libraries, static set-up), the services,
// the project, GL (the driver and the view), the frame, the release of the
// project, the PNG, the teardown in main and the exit after it; with the
// peak memory of the process. With MOTOOL_BEFORE naming another motool (an
// earlier build), each iteration runs both, one after the other, and the
// counters give both: "before" and "after" in one run. Beside it the whole
// animation rendered to a PNG sequence by `motool render-files`, with the
// peak memory of the process. Then both on the scene of image parts of
// BenchPeerScene.h beside the peer renderer drawing the same scene.

#include "BenchPeerScene.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kPhases[] = {"main", "services", "project", "gl", "frame", "release", "png", "teardown"};

// The fixture scene's cell map and image with an animation pack of n parts
// of its cells over a 1280 x 720 canvas, in a folder of its own.
std::string makeProject(const fs::path& folder, int parts) {
    const fs::path source = fs::path(MO_SOURCE_DIR) / "tests/data/playback/scene";
    fs::remove_all(folder);
    fs::create_directories(folder / "anime");
    fs::copy(source / "scene.mopj", folder / "scene.mopj");
    fs::copy(source / "cellmaps", folder / "cellmaps");
    fs::copy(source / "images", folder / "images");
    std::ostringstream list, setup, turn;
    for (int i = 0; i < parts; ++i) {
        list << peerscene::partListValue(i);
        setup << "<partAnime><partName>p" << i << "</partName><attributes><attribute tag=\"CELL\"><key time=\"0\">"
              << "<value><mapId>0</mapId><name>" << (i % 2 ? "disc" : "quad") << "</name></value></key></attribute>"
              << "<attribute tag=\"POSX\"><key time=\"0\"><value>" << i % 40 * 32 - 624 << "</value></key></attribute>"
              << "<attribute tag=\"POSY\"><key time=\"0\"><value>" << i / 40 % 25 * 24 - 344
              << "</value></key></attribute><attribute tag=\"ALPH\"><key time=\"0\"><value>0.8</value></key>"
                 "</attribute><attribute tag=\"HIDE\"><key time=\"0\"><value>0</value></key></attribute>"
                 "</attributes></partAnime>";
        turn << "<partAnime><partName>p" << i << "</partName><attributes><attribute tag=\"ROTZ\"><key time=\"0\" "
                "ipType=\"linear\"><value>0</value></key><key time=\"59\" ipType=\"linear\"><value>360</value>"
                "</key></attribute></attributes></partAnime>";
    }
    peerscene::writeAnimePack(folder / "anime/scene.moae", list.str(), setup.str(), turn.str());
    return (folder / "scene.mopj").string();
}

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Run {
    bool ok = false;
    double total = 0;                       // milliseconds, start to the process gone
    std::map<std::string, double> phases;   // milliseconds each, "before main" and "exit" included
    double peakMiB = 0;
};

// One run of a program (looked up in PATH when the name has no slash) with
// the arguments, its standard error to errors; ok when it exits with 0.
Run spawnMotool(const std::string& motool, std::vector<std::string> args, const std::string& errors) {
    Run run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("MOTOOL_PHASES=", 0) != 0) env.emplace_back(*e);
    const double start = monotonicMs();
    char text[64];
    std::snprintf(text, sizeof text, "MOTOOL_PHASES=%.0f", start * 1e6);
    env.emplace_back(text);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), motool);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, motool.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.total = monotonicMs() - start;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// One `motool render` of frame 0 to a PNG, its phases read from its
// standard error.
Run renderOnce(const std::string& motool, const std::string& project, const fs::path& folder) {
    const std::string errors = (folder / "phases.txt").string(), png = (folder / "frame.png").string();
    fs::remove(png);
    Run run = spawnMotool(motool, {"render", project, "Turn", "0", png}, errors);
    run.ok = run.ok && fs::exists(png);
    std::ifstream in(errors);
    std::string word, name;
    double at = 0, previous = 0;
    while (in >> word) {
        if (word != "phase") continue;
        in >> name >> at;
        run.phases[name == "main" ? "start" : name] = at - previous;
        previous = at;
    }
    if (!run.phases.empty()) run.phases["exit"] = run.total - previous;
    return run;
}

struct Totals {
    int runs = 0;
    double total = 0, peak = 0;
    std::map<std::string, double> phases;
    void add(const Run& run) {
        ++runs;
        total += run.total;
        peak += run.peakMiB;
        for (const auto& [name, ms] : run.phases) phases[name] += ms;
    }
    void report(benchmark::State& state, const std::string& prefix) const {
        if (runs == 0) return;
        state.counters[prefix + "total_ms"] = total / runs;
        state.counters[prefix + "peak_MiB"] = peak / runs;
        for (const auto& [name, ms] : phases) state.counters[prefix + name + "_ms"] = ms / runs;
    }
};

// The iterations of one run of motool each, and with MOTOOL_BEFORE naming
// another build one of it after each; the totals of both, reported.
template <class Once>
std::pair<Totals, Totals> besideBefore(benchmark::State& state, const char* failure, const Once& once) {
    const char* before = std::getenv("MOTOOL_BEFORE");
    Totals after, earlier;
    for (auto _ : state) {
        const Run run = once(MOTOOL_PATH);
        if (!run.ok) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(run.total / 1e3);
        after.add(run);
        if (before) {
            const Run old = once(before);
            if (old.ok) earlier.add(old);
        }
    }
    after.report(state, "");
    earlier.report(state, "before_");
    return {after, earlier};
}

// Arg: 0 one part, 1 1000 parts.
void BM_MotoolRender(benchmark::State& state) {
    const int parts = state.range(0) == 0 ? 1 : 1000;
    state.SetLabel(std::to_string(parts) + (parts == 1 ? " part" : " parts") + ", 1280x720");
    const fs::path folder = fs::temp_directory_path() / ("motiloom-bench-motool-" + std::to_string(::getpid()));
    const std::string project = makeProject(folder / "project", parts);
    besideBefore(state, "motool render failed",
                 [&](const std::string& motool) { return renderOnce(motool, project, folder); });
    fs::remove_all(folder);
}
BENCHMARK(BM_MotoolRender)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// `motool render-files` of the whole animation (60 frames) to a PNG
// sequence, the render job as the program runs it: fps and the peak memory
// of the process, beside MOTOOL_BEFORE's. Arg: 0 one part, 1 1000 parts.
void BM_MotoolRenderFiles(benchmark::State& state) {
    constexpr int kFrames = 60;
    const int parts = state.range(0) == 0 ? 1 : 1000;
    state.SetLabel(std::to_string(parts) + (parts == 1 ? " part" : " parts") + ", 1280x720, PNG sequence");
    const fs::path folder = fs::temp_directory_path() / ("motiloom-bench-motool-" + std::to_string(::getpid()));
    const std::string project = makeProject(folder / "project", parts);
    const auto renderFiles = [&](const std::string& motool) {
        fs::remove_all(folder / "out");
        Run run = spawnMotool(motool, {"render-files", project, "Turn", (folder / "out").string(), "PNGs"},
                              (folder / "errors.txt").string());
        int written = 0;
        if (run.ok)
            for (const fs::directory_entry& entry : fs::directory_iterator(folder / "out"))
                written += entry.path().extension() == ".png";
        run.ok = run.ok && written == kFrames;
        return run;
    };
    const auto [after, earlier] = besideBefore(state, "motool render-files failed", renderFiles);
    if (after.runs) state.counters["fps"] = kFrames * after.runs / (after.total / 1e3);
    if (earlier.runs) state.counters["before_fps"] = kFrames * earlier.runs / (earlier.total / 1e3);
    fs::remove_all(folder);
}
BENCHMARK(BM_MotoolRenderFiles)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- beside the peer renderer ----
//
// The scene of BenchPeerScene.h drawn by this program and by the peer
// (`synfig`, the 2D renderer of Debian's package of that name), one process
// per render on each side: one frame, and the whole animation of 60 frames
// to a PNG sequence. Each iteration is one pair (with MOTOOL_BEFORE, one run
// of that build too), the one to go first moving on each iteration, so that
// a busy spell of the machine falls on both alike; the counters are the
// medians of the pairs: the wall time and the peak memory of each side and
// the median of the pairs' ratios. Pin the run (taskset) and read the load.

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct PeerFolder {
    fs::path root = fs::temp_directory_path() / ("motiloom-bench-peer-" + std::to_string(::getpid()));
    peerscene::Sheet sheet;
    std::string project, peerScene;
    PeerFolder(int parts) {
        fs::remove_all(root);
        sheet = peerscene::writeSheet(root);
        project = peerscene::writeProject(root / "project", sheet.sheet, parts);
        peerScene = peerscene::writePeerScene(root / "peer", sheet.cells, parts);
    }
    ~PeerFolder() { fs::remove_all(root); }
};

struct Sides {
    std::vector<double> ms, peak, peerMs, peerPeak, ratioMs, ratioPeak;
    std::vector<double> beforeMs, beforePeak, beforeRatioMs, beforeRatioPeak;
    void report(benchmark::State& state) const {
        state.counters["ms"] = median(ms);
        state.counters["MiB"] = median(peak);
        state.counters["synfig_ms"] = median(peerMs);
        state.counters["synfig_MiB"] = median(peerPeak);
        state.counters["ratio_ms"] = median(ratioMs);
        state.counters["ratio_MiB"] = median(ratioPeak);
        if (beforeMs.empty()) return;
        state.counters["before_ms"] = median(beforeMs);
        state.counters["before_MiB"] = median(beforePeak);
        state.counters["before_ratio_ms"] = median(beforeRatioMs);
        state.counters["before_ratio_MiB"] = median(beforeRatioPeak);
    }
};

// The iterations as pairs of `ours(motool)` and `peer()`, and with
// MOTOOL_BEFORE `ours(before)` in each, the order turning each time.
template <class Ours, class Peer>
void besidePeer(benchmark::State& state, const Ours& ours, const Peer& peer) {
    const char* before = std::getenv("MOTOOL_BEFORE");
    Sides sides;
    int turn = 0;
    for (auto _ : state) {
        Run runs[3];
        const int count = before ? 3 : 2;
        for (int k = 0; k < count; ++k) {
            const int which = (turn + k) % count;
            runs[which] = which == 0 ? ours(MOTOOL_PATH) : which == 1 ? peer() : ours(before);
        }
        ++turn;
        if (!runs[0].ok || !runs[1].ok || (before && !runs[2].ok)) {
            state.SkipWithError(!runs[1].ok ? "synfig failed or is missing (Debian package synfig)"
                                            : "motool failed");
            return;
        }
        state.SetIterationTime(runs[0].total / 1e3);
        sides.ms.push_back(runs[0].total);
        sides.peak.push_back(runs[0].peakMiB);
        sides.peerMs.push_back(runs[1].total);
        sides.peerPeak.push_back(runs[1].peakMiB);
        sides.ratioMs.push_back(runs[0].total / runs[1].total);
        sides.ratioPeak.push_back(runs[0].peakMiB / runs[1].peakMiB);
        if (before) {
            sides.beforeMs.push_back(runs[2].total);
            sides.beforePeak.push_back(runs[2].peakMiB);
            sides.beforeRatioMs.push_back(runs[2].total / runs[1].total);
            sides.beforeRatioPeak.push_back(runs[2].peakMiB / runs[1].peakMiB);
        }
    }
    sides.report(state);
}

bool nonEmptyFile(const fs::path& path) {
    std::error_code error;
    return fs::file_size(path, error) > 0 && !error;
}

// A run of motool that said nothing but its phases: a document that did not
// load is reported on standard error while the frame is still drawn.
bool quiet(const std::string& errors) {
    std::ifstream in(errors);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("motool phase ", 0) != 0) return false;
    return true;
}

// One frame (frame 0) to a PNG. Arg: the number of parts.
void BM_OneFrameBesideSynfig(benchmark::State& state) {
    const int parts = int(state.range(0));
    state.SetLabel(std::to_string(parts) + (parts == 1 ? " part" : " parts") + ", 1280x720, one frame");
    const PeerFolder folder(parts);
    if (!folder.sheet.ok) {
        state.SkipWithError("cannot write the sheet");
        return;
    }
    const fs::path png = folder.root / "frame.png";
    const std::string errors = (folder.root / "errors.txt").string();
    besidePeer(
        state,
        [&](const std::string& motool) {
            fs::remove(png);
            Run run = spawnMotool(motool, {"render", folder.project, "Turn", "0", png.string()}, errors);
            run.ok = run.ok && nonEmptyFile(png) && quiet(errors);
            return run;
        },
        [&] {
            fs::remove(png);
            Run run = spawnMotool("synfig", {folder.peerScene, "-t", "png", "-o", png.string(), "--time", "0"},
                                  errors);
            run.ok = run.ok && nonEmptyFile(png);
            return run;
        });
}
BENCHMARK(BM_OneFrameBesideSynfig)->Arg(1)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// The 60 frames to a PNG sequence. Arg: the number of parts.
void BM_SequenceBesideSynfig(benchmark::State& state) {
    constexpr int kFrames = peerscene::kLastFrame + 1;
    const int parts = int(state.range(0));
    state.SetLabel(std::to_string(parts) + (parts == 1 ? " part" : " parts") + ", 1280x720, 60 frames");
    const PeerFolder folder(parts);
    if (!folder.sheet.ok) {
        state.SkipWithError("cannot write the sheet");
        return;
    }
    const fs::path out = folder.root / "out";
    const std::string errors = (folder.root / "errors.txt").string();
    const auto written = [&] {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(out))
            count += entry.path().extension() == ".png" && nonEmptyFile(entry.path());
        return count;
    };
    besidePeer(
        state,
        [&](const std::string& motool) {
            fs::remove_all(out);
            Run run = spawnMotool(motool, {"render-files", folder.project, "Turn", out.string(), "PNGs"}, errors);
            run.ok = run.ok && written() == kFrames && quiet(errors);
            return run;
        },
        [&] {
            fs::remove_all(out);
            fs::create_directories(out);
            Run run = spawnMotool("synfig", {folder.peerScene, "-t", "png", "-o", (out / "f.png").string()}, errors);
            run.ok = run.ok && written() == kFrames;
            return run;
        });
}
BENCHMARK(BM_SequenceBesideSynfig)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK(BM_SequenceBesideSynfig)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
