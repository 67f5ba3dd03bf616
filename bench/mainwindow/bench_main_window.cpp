// The main window's start, from its construction to a usable window (the
// deferred start-up finished and the canvas's first frame drawn), beside the
// floor of a bare form of the user-interface layer made and shown; one
// UpdateCommandStates beside its floor, the same commands set to the same
// values one by one; and the idle window: a second of the event loop with
// the hero project open and nothing asked of it, beside a bare form's
// second. Offscreen unless QT_QPA_PLATFORM says otherwise; the usage notice and
// the introduction are marked as shown so that no box waits for an answer.
//   BM_IdleMainWindowWithProject, BM_IdleBareForm: the time is the
//   user-interface thread's processor time in the second; uiCorePercent is
//   that share of a core, windowPaintsPerSecond the paints of its windows.
#include "app/editing/MoController.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoSemaphore.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLViewManager.h"
#include "app/mainwindow/MoStartupNotices.h"
#include "app/mainwindow/TMainForm.h"
#include "app/model/MoSignal.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoPrevInstanceGuard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Warnings and errors of the run go to the console.
class BenchLogEcho final : public MoLogListener {
public:
    ~BenchLogEcho() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        if (level >= MoLogLevel::warning) std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
    }
};

// A HOME, preference folder and instance list of the run's own.
struct BenchEnvironment {
    BenchEnvironment() {
        folder = std::filesystem::temp_directory_path() / ("mo-bench-mainwindow-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        guardPrefix = "MoBenchMainWindow" + std::to_string(getpid());
        setenv("MOTILOOM_GUARD_BLOCK", guardPrefix.c_str(), 1);
        releaseInstanceBlock();  // one left by a killed run with this id
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gOptionFilePath = UnicodeString::FromUtf8((folder / "Motiloom.moopt").string());
        gSignalFilePath = UnicodeString::FromUtf8((folder / "signal.mosignal").string());
        Application->Initialize();
        echo = std::make_unique<BenchLogEcho>();
    }
    ~BenchEnvironment() {
        releaseInstanceBlock();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Preferences of a later start: no notice, no update check.
    void preparePreferences() const {
        // The window's destruction frees the text table; each start has one.
        if (!gTextResourceManager) {
            std::string bytes;
            MoLoadTextResource(u"locale_texts", bytes);
            gTextResourceManager = TextResourceManager::newInstance();
            gTextResourceManager->initWithMemory(bytes.data(), int(bytes.size()), MoLanguage::en, true);
        }
        if (!gOptions) gOptions = new MoOptions();
        gOptions->updateMode = 0;
        gOptions->setValue(u"notification.showVer6Introduction", false);
        gOptions->saveToFile(gOptionFilePath);
        MoSetUsageNoticeMarker(kUsageNoticeVersion);
    }
    // A closed window leaves the instance block behind with its slot
    // cleared; the next window of the process could only attach to it
    // through the previous-instance check of a program start, which a
    // bench has not, so each window gets a fresh block.
    void releaseInstanceBlock() const {
        const UnicodeString name = MoPrevInstanceGuard::blockName(UnicodeString(guardPrefix), getuid());
        shm_unlink(MoSharedBuffer::systemName(name, MoPrevInstanceGuard::kBlockIndex).ToUtf8().c_str());
    }
    std::filesystem::path folder;
    std::string guardPrefix;
    std::unique_ptr<BenchLogEcho> echo;
};

BenchEnvironment& environment() {
    static BenchEnvironment instance;
    return instance;
}

bool usable() {
    return !MainForm->FormInitializedTimer->Enabled() && MainForm->TimerProcCount() == 0 && gGLViewManager &&
           gGLViewManager->IsGLEWInitSuccess();
}

void BM_MainWindowStartToUsable(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        state.PauseTiming();
        environment().preparePreferences();
        state.ResumeTiming();
        MainForm = new TMainForm(nullptr);
        Application->SetMainForm(MainForm);
        if (!MainForm->GLReady()) {
            state.SkipWithError("the main window did not start");
            break;
        }
        MainForm->Show();
        while (!usable()) MoUiTest::ProcessEvents(1);
        // The render pass that found GL ready holds the GL lock through its
        // draw and swap: taking the lock waits for that first frame.
        { MoGLContextLock firstFrameDrawn; }
        state.PauseTiming();
        MainForm->Free();
        environment().releaseInstanceBlock();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowStartToUsable)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: a bare form made and shown.
void BM_BareFormShown(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        form->SetClientWidth(912);
        form->SetClientHeight(517);
        form->Show();
        MoUiTest::ProcessEvents(0);
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareFormShown)->Unit(benchmark::kMillisecond)->Iterations(5);

// The refresh's commands: those that follow an open project (none is open
// here, so they stay off) and those that follow the window's use.
const char16_t* const kProjectCommands[] = {
    u"SaveProject", u"Save", u"SaveAs", u"SaveAll", u"Cut", u"Copy", u"Paste", u"Delete", u"SelectAll",
    u"ResizeAnimation", u"OptimizeKey", u"ChangeCellmapReference", u"ChangeCellmapReferenceSelected",
    u"ScaleAnimationLength", u"PartToggleVisibility", u"PartToggleExcludeVisibility",
    u"ToggleSelectedPartsVisibility", u"ToggleSelectedPartsVisibilityWithChildren", u"PartToggleAllVisibility",
    u"LockPart", u"ToggleSelectedPartsLock", u"ToggleSelectedPartsLockWithChildren", u"UnlockAllParts",
    u"OptimizeKeyInParts", u"NewAnimationFile", u"NewCellMapFile", u"NewEffectFile", u"AddFile", u"ProjectOptions",
    u"CloseProject", u"Import", u"Export", u"ExportAll", u"ExportProjectWithVersion", u"ConvertDeprecatedFeatures",
    u"MakeSpriteSheet", u"AnimeGotoTopFrame", u"AnimeMoveToPrevLabel", u"AnimeMoveToPrevKey", u"AnimeStepBack",
    u"AnimeTogglePlayState", u"AnimeStop", u"AnimePlay", u"AnimeStepForward", u"AnimeMoveToNextKey",
    u"AnimeMoveToNextLabel", u"AnimeGotoBottomFrame", u"AnimeToggleLoop", u"RenderAll",
    u"AddMaskPartsWithSelectedCells"};
const char16_t* const kWindowCommands[] = {
    u"SaveLayout1", u"SaveLayout2", u"SaveLayout3", u"RestoreLayout0", u"RestoreLayout1", u"RestoreLayout2",
    u"RestoreLayout3", u"ShowSourceList", u"ShowObjectList", u"ShowSourceObject", u"ShowLayout",
    u"ShowFrameControl", u"ShowLayoutInfo", u"ShowAttribute", u"ShowCurveEditor", u"ShowUserDataEditor",
    u"ShowPreview", u"ToggleFullScreen", u"MultiAnimation"};

void BM_UpdateCommandStates(benchmark::State& state) {
    environment().preparePreferences();
    MainForm = new TMainForm(nullptr);
    Application->SetMainForm(MainForm);
    if (!MainForm->GLReady()) state.SkipWithError("the main window did not start");
    bool enable = true;
    for (auto _ : state) {
        enable = !enable;
        MainForm->UpdateCommandStates(enable);
    }
    MainForm->Free();
    environment().releaseInstanceBlock();
}
BENCHMARK(BM_UpdateCommandStates)->Unit(benchmark::kMicrosecond);

// Floor: the same commands set to the same values one by one, nothing
// asked of the project.
void BM_SetTheSameCommandsDirectly(benchmark::State& state) {
    environment().preparePreferences();
    MainForm = new TMainForm(nullptr);
    Application->SetMainForm(MainForm);
    if (!gGxGuiShell) state.SkipWithError("the main window did not start");
    bool enable = true;
    for (auto _ : state) {
        enable = !enable;
        // In one flicker section, as the refresh sets them.
        MoAvoidMenuFlickerSection flicker;
        for (const char16_t* command : kProjectCommands) gGxGuiShell->SetCommandEnabled(command, false, false);
        for (const char16_t* command : kWindowCommands) gGxGuiShell->SetCommandEnabled(command, enable, false);
    }
    MainForm->Free();
    environment().releaseInstanceBlock();
}
BENCHMARK(BM_SetTheSameCommandsDirectly)->Unit(benchmark::kMicrosecond);

// Counts the paints of the program's windows.
class WindowPaints final : public QObject {
public:
    WindowPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~WindowPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            ++count;
        return false;
    }
    long count = 0;
};

double uiThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The event loop left to wait for its events, as the program's waits.
void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seconds of the event loop with nothing asked of it: each is timed by the
// user-interface thread's processor time in it.
void idleSeconds(benchmark::State& state) {
    runEventLoop(1500);  // what the showing or the opening left to do
    WindowPaints paints;
    double busy = 0, passed = 0;
    for (auto _ : state) {
        const double cpu = uiThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        runEventLoop(1000);
        const double used = uiThreadSeconds() - cpu;
        state.SetIterationTime(used);
        busy += used;
        passed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["uiCorePercent"] = 100 * busy / passed;
    state.counters["windowPaintsPerSecond"] = double(paints.count) / passed;
}

void BM_IdleMainWindowWithProject(benchmark::State& state) {
    environment().preparePreferences();
    const std::filesystem::path copy = environment().folder / "idle";
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    std::filesystem::copy(std::filesystem::path(MO_SOURCE_DIR) / "tests/data/project/hero", copy / "hero",
                          std::filesystem::copy_options::recursive);
    MainForm = new TMainForm(nullptr);
    Application->SetMainForm(MainForm);
    if (!MainForm->GLReady()) {
        state.SkipWithError("the main window did not start");
        return;
    }
    MainForm->SetBounds(0, 0, 1600, 1000);
    MainForm->Show();
    while (!usable()) MoUiTest::ProcessEvents(1);
    // The opening's report of what it could not read is answered, not shown.
    MoSetOwnMessageDialog(nullptr);
    MoRecordingMessagePresenter answers(MoQueryResult::OK);
    MainForm->DelegateFileOpen(UnicodeString::FromUtf8((copy / "hero" / "hero.mopj").string()));
    for (int waited = 0; (!gController.getProject() || MainForm->TimerProcCount() > 0) && waited < 30000; waited += 10)
        MoUiTest::ProcessEvents(10);
    if (!gController.getProject()) state.SkipWithError("the hero project did not open");
    else idleSeconds(state);
    MainForm->Free();
    environment().releaseInstanceBlock();
}
BENCHMARK(BM_IdleMainWindowWithProject)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// Floor: a bare form shown.
void BM_IdleBareForm(benchmark::State& state) {
    environment();
    auto* form = new TForm(nullptr);
    form->SetClientWidth(1600);
    form->SetClientHeight(1000);
    form->Show();
    idleSeconds(state);
    delete form;
}
BENCHMARK(BM_IdleBareForm)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
