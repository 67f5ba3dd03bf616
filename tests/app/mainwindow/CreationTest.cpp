// The main window's creation: the start-up steps in order, the forms it
// makes, its state when FormCreate returns, and a start that ends early.
#include "tests/app/mainwindow/MainFormFixture.h"

#include <algorithm>
#include <cmath>

#include "app/dialogs/MoMessageDialog.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoSplash.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The position of each expected line in the log, in order; -1 once missing.
std::vector<long> positionsOf(const std::vector<UnicodeString>& log, const std::vector<UnicodeString>& expected) {
    std::vector<long> positions;
    auto from = log.begin();
    for (const UnicodeString& line : expected) {
        auto it = std::find(from, log.end(), line);
        positions.push_back(it == log.end() ? -1 : long(it - log.begin()));
        if (it != log.end()) from = it + 1;
    }
    return positions;
}

} // namespace

TEST(MainFormCreation, LogsEveryStepInOrderAndEndsWithTheInitializedTimerArmed) {
    MoMainFormRun run;
    ASSERT_FALSE(Application->Terminated());
    const std::vector<UnicodeString> steps = {
        u"MainForm constructing...",     u"MainForm on create",        u"Loading splash...",
        u"Loading logo bitmaps...",      u"Loading GUI resources...",  u"Initializing GUI lib...",
        u"Loading option file...",       u"Loading signal file...",    u"QDUpdate mode:0",
        u"Initializing controllers...",  u"Creating windows...",       u"Registering panes...",
        u"Initializing OpenGL...",       u"Invoke OpenGL thread...",   u"Restoring last window layout...",
        u"Invoke form initialized timer...",
    };
    const std::vector<long> positions = positionsOf(run.log(), steps);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_GE(positions[i], 0) << "missing or out of order: " << steps[i];

    EXPECT_TRUE(MainForm->GLReady());
    EXPECT_TRUE(MainForm->FormInitializedTimer->Enabled());
    EXPECT_FALSE(MainForm->DialogTimer->Enabled()) << "start-up's end switches the queue on";
    EXPECT_EQ(MoGetControllerHosts().mainWindow, MainForm);
    ASSERT_NE(gGLViewManager, nullptr);
    EXPECT_TRUE(gGLViewManager->IsThreadRunning());
}

// The splash is on screen from the start of the main window's creation,
// so that a user sees the program start while the window builds, and goes
// once the deferred start-up is done.
TEST(MainFormCreation, TheSplashShowsWhileTheWindowBuildsAndGoesWhenTheStartUpEnds) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_TRUE(SplashForm->Visible());
    EXPECT_TRUE(SplashForm->shown);
    ASSERT_TRUE(finishStartUp());
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(SplashForm == nullptr || !SplashForm->Visible());
}

// A first start, no layout captured yet, fills most of the work area of
// the window's display, centred; a captured layout keeps its own bounds.
TEST(MainFormCreation, AFirstStartFillsMostOfTheWorkArea) {
    MoMainFormRun run;
    const TRect area = Screen->DisplayFromForm(MainForm).WorkArea;
    // Nine tenths of the area, not below the designed 912 x 536 unless the
    // area itself is smaller.
    const auto expected = [](int designed, int available) {
        return std::min(std::max(designed, int(std::floor(available * 0.9f))), available);
    };
    EXPECT_EQ(MainForm->Width(), expected(912, area.Width()));
    EXPECT_EQ(MainForm->Height(), expected(536, area.Height()));
    EXPECT_NEAR(MainForm->Left() - area.Left, area.Left + area.Width() - (MainForm->Left() + MainForm->Width()), 1)
        << "centred";
    EXPECT_EQ(MainForm->LeftLayout->Width(), 260) << "the built-in arrangement's columns";
    EXPECT_EQ(MainForm->RightLayout->Width(), 326);
}

TEST(MainFormCreation, MakesTheFormsAndThickensTheSplitters) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    // A few of the 43, one from each kind of place.
    EXPECT_NE(SourceListFloating, nullptr);
    EXPECT_NE(LayoutFloating, nullptr);
    EXPECT_NE(AttributeFloating, nullptr);
    EXPECT_NE(CurveEditorForm, nullptr);
    EXPECT_NE(gManualWeight, nullptr);
    EXPECT_NE(gPreviewForm, nullptr);
    EXPECT_NE(gMessageDialog, nullptr);
    for (TSplitter* splitter : {MainForm->LeftPaneSplitter, MainForm->CenterPaneSplitter, MainForm->RightPaneSplitter})
        EXPECT_EQ(splitter->Height(), TMainForm::SplitterThickness);
    for (TSplitter* splitter : {MainForm->LeftSplitter, MainForm->CenterTopPaneSplitter, MainForm->RightSplitter})
        EXPECT_EQ(splitter->Width(), TMainForm::SplitterThickness);
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"ShowLayout"));
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"PreviewToggleLoop"));
}

class MainFormLanguage : public ::testing::TestWithParam<int> {};

TEST_P(MainFormLanguage, LoadsTheOneBuiltInMenuBar) {
    MoMainFormRun run([](MoOptions& options) { options.language = MoLanguage(GetParam()); });
    ASSERT_TRUE(MainForm->GLReady());
    EXPECT_EQ(MainForm->MainMenu1->ItemsCount(), 8);
    EXPECT_EQ(MainForm->MainMenu1->Items(0)->Text(), u"Motiloom");
}

INSTANTIATE_TEST_SUITE_P(Languages, MainFormLanguage, ::testing::Values(0, 1, 2, -1));

TEST(MainFormCreation, AFailedShellStartEndsEarlyAndWritesNothingAtExit) {
    // A shell that exists already makes the main window's start fail.
    GxGuiShell::InitParam other;
    ASSERT_TRUE(GxGuiShell::Init(other));
    {
        MoMainFormRun run({}, false);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_FALSE(MainForm->GLReady());
        EXPECT_EQ(SourceListFloating, nullptr) << "no sub-form";
        EXPECT_EQ(LayoutFloating, nullptr);
        MainForm->Close();
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gOptionFilePath.ToUtf8()))) << "no preference file";
    GxGuiShell::Destroy();
}

TEST(MainFormCreation, ShowsItsTreeToolBarAndPanesGrabbedForReview) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    MainForm->SetClientWidth(1280);
    MainForm->SetClientHeight(800);
    MainForm->Show();
    MoUiTest::ProcessEvents(100);
    int buttons = 0;
    for (int i = 0; i < MainForm->ToolBarLayout->ControlsCount(); ++i)
        buttons += dynamic_cast<TSpeedButton*>(MainForm->ToolBarLayout->Controls(i)) != nullptr;
    EXPECT_EQ(buttons, 6) << "the main tool bar of the GUI XML";
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    EXPECT_TRUE(MoUiTest::GrabToPng(MainForm, folder + u"/MainForm.png"));
}

TEST(MainFormCreation, AMovedOrResizedViewAsksTheCanvasForAFrame) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    ASSERT_NE(MoLayoutCoreHolder::myInst, nullptr);
    MoLayoutCore* core = MoLayoutCoreHolder::myInst->core();
    // Held, the render thread cannot draw and clear the request in between.
    MoGLContextLock lock;
    core->redrawRequested = false;
    TMainForm::OnLayoutViewResized();
    EXPECT_TRUE(core->redrawRequested);
}

// The controller reaches the player through its host: without it no
// animation is handed to the player and the canvas draws nothing.
TEST(MainFormCreation, RegistersThePlayerThatTheControllerSwitches) {
    {
        MoMainFormRun run;
        ASSERT_TRUE(MainForm->GLReady());
        ASSERT_NE(MoGetControllerHosts().player, nullptr);
        MoAnime* anime = nullptr;
        MoProject* project = projectWithOneAnimation(anime);
        gController.SetCurrentProject(project, false);
        gController.SetCurrentAnime(anime);
        EXPECT_EQ(MoAnimePlayer::instance()->anime(), anime);
        gController.SetCurrentProject(nullptr, false);
    }
    EXPECT_EQ(MoGetControllerHosts().player, nullptr) << "cleared with the player";
}

TEST(MainFormCreation, TheLogoAreaIsAsWideAsItsTwoImages) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    auto* area = MoUiTest::Find<TControl>(MainForm, u"Layout4");
    auto* edition = MoUiTest::Find<TControl>(MainForm, u"Image2_Edition");
    ASSERT_TRUE(area && edition);
    EXPECT_GT(MainForm->LogoImage->Width(), 0.0f);
    EXPECT_FLOAT_EQ(area->Width(), MainForm->LogoImage->Width() + edition->Width()) << "the product name is not cut";
}

// The Layout pane's tool bar sits in the docked header of the main window;
// without an animation it is disabled there (drawn dimmed, clicks do
// nothing) while its check marks still follow the options; with one its
// grid button toggles the grid.
TEST(MainFormCreation, TheDockedLayoutToolBarWorksOnlyWithAnAnimation) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    MoAnime* anime = nullptr;
    MoProject* project = projectWithOneAnimation(anime);
    // Wide enough for the header to show the grid button.
    MainForm->SetBounds(0, 0, 1600, 1000);
    gController.SetCurrentProject(project, false);
    gController.SetCurrentAnime(nullptr);
    MoUiTest::ProcessEvents(5);
    TControl* bar = LayoutFloating->ToolBarLayout;
    ASSERT_EQ(bar->ParentControl(), MainForm->MOLayoutToolBarLayout) << "docked: in the main window's header";
    TSpeedButton* grid = nullptr;
    for (TFmxObject* child : bar->ChildList())
        if (auto* button = dynamic_cast<TSpeedButton*>(child); button && button->TagString() == u"LoToggleShowGrid")
            grid = button;
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->IsVisibleOnScreen());
    bool& shown = gOptions->layoutViewSettings.showGrid;
    const bool before = shown;
    EXPECT_FALSE(grid->AbsoluteEnabled());
    EXPECT_LT(grid->AbsoluteOpacity(), 1.0f) << "drawn dimmed";
    EXPECT_EQ(grid->IsPressed(), before) << "the mark follows the option";
    MoUiTest::Click(grid);
    EXPECT_EQ(shown, before);

    gController.SetCurrentAnime(anime);
    MoUiTest::ProcessEvents(5);
    EXPECT_TRUE(grid->AbsoluteEnabled());
    EXPECT_FLOAT_EQ(grid->AbsoluteOpacity(), 1.0f);
    MoUiTest::Click(grid);
    EXPECT_EQ(shown, !before);
    EXPECT_EQ(grid->IsPressed(), !before);
    gController.SetCurrentProject(nullptr, false);
}
