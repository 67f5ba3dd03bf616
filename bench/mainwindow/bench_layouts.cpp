// Workspace layouts on the main window made as the program makes it, two of
// its panes floating: ApplyLayout and CaptureLayout, beside the floor of
// setting the main window's bounds and the seven docked extents directly.

#include "app/editing/MoWindowDescriptions.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowLayout.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/MoShellTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The main window with the timeline and the layout info pane floating, and
// that arrangement captured.
struct Scene {
    // Members are constructed before the constructor's body runs, so this is in place before the
    // main window is made there.
    MoOwnInstanceList instances;
    std::unique_ptr<MoRecordingMessagePresenter> messages;
    MoWorkspaceLayout layout;

    Scene() {
        // The off-screen platform's own screen (800 x 800) is too small.
        if (!std::getenv("QT_QPA_PLATFORM")) {
            const std::string config = "/tmp/bench-layouts-offscreen.json";
            // The stream is a temporary: it closes at the end of this statement, so the file is
            // complete on disk before Initialize starts the platform that reads it.
            std::ofstream(config) << R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920,)"
                                     R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
        }
        Application->Initialize();
        // Options must exist before the main window is constructed; an object that is already
        // there is kept and only its update mode changes.
        if (!gOptions) gOptions = new MoOptions();
        gOptions->updateMode = 0;
        MainForm = new TMainForm(nullptr);
        Application->SetMainForm(MainForm);
        // The start-up notices are answered, not shown.
        MoSetOwnMessageDialog(nullptr);
        messages = std::make_unique<MoRecordingMessagePresenter>(MoQueryResult::No);
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        MoUiTest::ProcessEvents();
        // Capturing first fills every field from the live window, so only the fields edited below
        // differ from its own arrangement.
        MainForm->CaptureLayout(layout);
        layout.swsMainForm.isMaximized = false;
        layout.swsFrameControl.isFloating = true;
        // Both rectangles get the same value. The pane spans x 300 to 1200 and y 500 to 780, which
        // fits the 1920 x 1080 screen but not one 800 wide.
        layout.swsFrameControl.size = layout.swsFrameControl.sizeFloating = MoRectOf<int>(300, 500, 900, 280);
        layout.swsLayoutInfo.isFloating = true;
        layout.swsLayoutInfo.size = layout.swsLayoutInfo.sizeFloating = MoRectOf<int>(1000, 100, 280, 400);
        MainForm->ApplyLayout(layout);
        MoUiTest::ProcessEvents();
    }
};

Scene& scene() {
    // Built on the first call and shared by all three benchmarks, whichever runs first. It is
    // never deleted, so no static destructor touches the window after main has freed it.
    static Scene* made = new Scene();
    return *made;
}

bool twoFloating() {
    return MainForm->IsPaneFloating(MoPaneName(MoWindowId::frameControl)) &&
           MainForm->IsPaneFloating(MoPaneName(MoWindowId::layoutInfo));
}

// Writes the values the scene has already applied, the same ones in every iteration, with no
// layout logic around the setters.
void BM_FloorBoundsAndExtents(benchmark::State& state) {
    Scene& s = scene();
    const MoWorkspaceLayout& l = s.layout;
    for (auto _ : state) {
        MainForm->SetBounds(l.swsMainForm.size.x, l.swsMainForm.size.y, l.swsMainForm.size.w, l.swsMainForm.size.h);
        MainForm->MOSourceListLayout->SetHeight(float(l.LeftPanelSplitter));
        MainForm->MOSourceObjectLayout->SetWidth(float(l.CenterTopPanelSplitter));
        MainForm->MOLayoutInfoLayout->SetHeight(float(l.RightPanelSplitter));
        MainForm->CenterTopLayout->SetHeight(float(l.CenterTopLayoutSplitter));
        MainForm->LeftLayout->SetWidth(float(l.LeftLayoutSplitter));
        MainForm->RightLayout->SetWidth(float(l.RightLayoutSplitter));
        FrameControlFloating->LeftPane->SetWidth(float(l.FrameControlSplitter));
    }
}

void BM_ApplyLayout(benchmark::State& state) {
    Scene& s = scene();
    // A copy of its own, so nothing done to it here can reach the layout the other benchmarks
    // share.
    MoWorkspaceLayout layout = s.layout;
    for (auto _ : state) MainForm->ApplyLayout(layout);
    // Tested after the loop, because the applied layout itself decides whether the panes float.
    if (!twoFloating()) state.SkipWithError("the two panes do not float");
}

void BM_CaptureLayout(benchmark::State& state) {
    // Called only for its effect: MainForm is null until the scene has been made.
    scene();
    if (!twoFloating()) return state.SkipWithError("the two panes do not float");
    for (auto _ : state) {
        // A fresh layout for each pass, so its construction and destruction are part of the
        // measured time.
        MoWorkspaceLayout layout;
        MainForm->CaptureLayout(layout);
        benchmark::DoNotOptimize(layout.LeftLayoutSplitter);
    }
}

}  // namespace

BENCHMARK(BM_FloorBoundsAndExtents)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ApplyLayout)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CaptureLayout)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The main window goes before the window system does.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Still null when the command line's filter selects no benchmark, since only the scene makes
    // the window.
    if (MainForm) {
        MainForm->Close();
        // Tested again so that Free is not called through a pointer that closing has cleared.
        if (MainForm) MainForm->Free();
    }
    benchmark::Shutdown();
    return 0;
}
