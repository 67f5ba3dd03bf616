// How long a user waits for the program: from the process start to its main
// window shown, with a fresh HOME each time (the first start on a machine),
// beside the floor of a process of the same executable that only shows a
// bare form through the user-interface layer; and the foremost start-up
// (MoInitForemost) alone, timed inside its process.
// Each measurement runs in a child: the same executable with --child=MODE.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "app/mainwindow/MoProgramEntry.h"
#include "app/mainwindow/TMainForm.h"
#include "app/shell/MoInitForemost.h"
#include "app/startup/MoStartup.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

extern char** environ;

namespace {

// The child reports on this descriptor.
constexpr int kReportFd = 3;

void report(const void* data, std::size_t size) {
    if (::write(kReportFd, data, size) != static_cast<ssize_t>(size)) std::_Exit(3);
}

// Reports once the form is on screen, then closes it, which ends the loop.
void reportWhenShown(TCommonCustomForm* (*form)()) {
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(1);
    timer->OnTimer = [timer, form](TObject*) {
        TCommonCustomForm* shown = form();
        if (!shown || !shown->Visible()) return;
        timer->SetEnabled(false);
        report("x", 1);
        shown->Close();
    };
}

int childMain(const std::string& mode) {
    if (mode == "foremost") {
        const auto start = std::chrono::steady_clock::now();
        const int result = MoInitForemost();
        const std::int64_t ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        report(&ns, sizeof ns);
        MoTerminateBackmost();
        return result;
    }
    Application->Initialize();
    MoServices services;
    if (mode == "program") {
        reportWhenShown([]() -> TCommonCustomForm* { return MainForm; });
        return _FMXmain();
    }
    static TForm* form = nullptr;
    form = new TForm(nullptr);
    form->SetClientWidth(1280);
    form->SetClientHeight(800);
    Application->SetMainForm(form);
    reportWhenShown([]() -> TCommonCustomForm* { return form; });
    Application->Run();
    delete form;
    return 0;
}

// Starts the child with a fresh HOME; fills `bytes` with its report and
// returns the wall time from the spawn to the report's arrival.
double runChild(const char* mode, void* bytes, std::size_t size) {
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
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string arg = std::string("--child=") + mode;
    char* argv[] = {self.data(), arg.data(), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(home.c_str()));
    env.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, env.data());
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

void measureShown(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        char shown = 0;
        const double seconds = runChild(mode, &shown, 1);
        if (seconds < 0) {
            state.SkipWithError("the child did not report");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ProcessStartToMainWindowShown(benchmark::State& state) { measureShown(state, "program"); }
BENCHMARK(BM_ProcessStartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_FloorProcessStartToBareFormShown(benchmark::State& state) { measureShown(state, "floor"); }
BENCHMARK(BM_FloorProcessStartToBareFormShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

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
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) return childMain(argv[i] + 8);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
