// The progress window as the facade's view: the job runs once the window is
// up and modal, queued changes reach the controls in batches, the bar's
// row comes and goes, a throwing job still closes it, and other windows
// get no input while a project loads under it.

#include "app/dialogs/TLoadProgressDlgForm.h"
#include "app/editing/MoController.h"
#include "app/compat/MoProjectOpen.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoSignal.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"
#include "tests/app/compat/MoFixtureOpen.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

// Runs jobs under the progress window through the static TLoadProgressDlg calls and inspects the
// fixture's form, the window those calls act on, from inside the job. The setters queue their
// changes, and Pump applies them and handles events once 200 ms have passed since it last did so.
// The fixture replaces the tick source with gNow, so time moves only when a test moves it. When
// the job ends, by returning or by throwing, the window closes and Execute comes back to the test.
std::uint32_t gNow = 5000;
std::uint32_t fakeTick() { return gNow; }

// Execute carries its argument as an integer, here the address of a std::function. That function
// must outlive the call, so the tests keep each job in a named local.
void runJob(std::intptr_t argument) { (*reinterpret_cast<std::function<void()>*>(argument))(); }

class LoadProgressForm : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        form = std::make_unique<TLoadProgressDlgForm>(nullptr);
        previousTick = TLoadProgressDlg::SetTickSource(fakeTick);
        // The clock is not reset between tests. A jump this large puts any earlier update far more
        // than 200 ms back, so the first Pump of a test applies its changes.
        gNow += 100000;
    }
    void TearDown() override {
        // Also removes the tick source that the project test installs for itself.
        TLoadProgressDlg::SetTickSource(previousTick);
        form.reset();
    }
    bool execute(std::function<void()>& job, bool loading = true, const UnicodeString& caption = UnicodeString()) {
        return TLoadProgressDlg::Execute(runJob, reinterpret_cast<std::intptr_t>(&job), loading, caption, true);
    }
    // Counts the turns of the event loop.
    int loopTurns() {
        int turns = 0;
        MoUiTest::Later([&turns] { ++turns; });
        return turns;
    }

    MoTestTexts texts;
    std::unique_ptr<TLoadProgressDlgForm> form;
    std::uint32_t (*previousTick)() = nullptr;
};

TEST_F(LoadProgressForm, TheJobRunsOnceTheWindowIsUpAndModal) {
    bool sawModal = false;
    std::function<void()> job = [&] {
        // Checked inside the job, because the window is already closed when Execute returns; the
        // flag carries the finding out.
        sawModal = form->Visible() && (form->FormState() & fsModal) && MoIsModalWindowShown();
    };
    EXPECT_TRUE(execute(job, false));
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(form->Visible()) << "closed by its timer";
    // With loading false and an empty caption the window picks this text itself; a caption passed
    // in, as in the next run, is used instead.
    EXPECT_EQ(form->Caption(), u"Saving...");
    std::function<void()> nothing = [] {};
    EXPECT_TRUE(execute(nothing, true, u"Importing"));
    EXPECT_EQ(form->Caption(), u"Importing");
}

TEST_F(LoadProgressForm, QueuedChangesReachTheControlsInBatches) {
    std::function<void()> job = [&] {
        EXPECT_FALSE(form->ProgressBar1->Visible()) << "hidden at the start of a run";
        EXPECT_EQ(form->ClientHeight(), 117) << "without changing the height";
        // These five calls only queue; the Pump after them applies everything together.
        TLoadProgressDlg::ShowProgressBar(true);
        TLoadProgressDlg::SetProgressRange(0, 10);
        TLoadProgressDlg::SetProgressValue(5);
        TLoadProgressDlg::SetMessagePrefix(u"Loading");
        TLoadProgressDlg::SetMessage(u"0123456789/cellmaps/characters/body.moce");
        TLoadProgressDlg::Pump();
        EXPECT_TRUE(form->ProgressBar1->Visible());
        EXPECT_FLOAT_EQ(form->ProgressBar1->Value(), 5);
        EXPECT_FLOAT_EQ(form->ProgressBar1->Max(), 10);
        // The label is the prefix, three dots and the message without its first ten characters,
        // which leaves a path of 30.
        EXPECT_EQ(form->Label1->Text(), u"Loading.../cellmaps/characters/body.moce");
        MoUiTest::ProcessEvents(20);
        const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        std::filesystem::create_directories(folder.ToUtf8());
        EXPECT_TRUE(MoUiTest::GrabToPng(form.get(), folder + u"/LoadProgressDlg.png"));

        // Within 200 ms nothing changes and no events are handled.
        for (int i = 1; i <= 10; ++i) TLoadProgressDlg::SetProgressValue(static_cast<float>(i));
        // 150 ms after the last update is too early, so Pump leaves the bar at 5. The 50 added
        // further down make exactly 200, which is enough.
        gNow += 150;
        int turns = 0;
        // The callback runs from the event loop, so its count tells whether Pump handled events.
        MoUiTest::Later([&turns] { ++turns; });
        TLoadProgressDlg::Pump();
        EXPECT_FLOAT_EQ(form->ProgressBar1->Value(), 5);
        EXPECT_EQ(turns, 0);
        gNow += 50;
        TLoadProgressDlg::Pump();
        EXPECT_FLOAT_EQ(form->ProgressBar1->Value(), 10) << "the last of ten";
        EXPECT_EQ(turns, 1);

        // The bar's row goes with the bar.
        EXPECT_TRUE(TLoadProgressDlg::ShowProgressBar(false));
        gNow += 200;
        TLoadProgressDlg::Pump();
        // The height falls to 89. Showing the bar again must give back exactly 117, so that
        // repeated switching cannot make the window drift in size.
        EXPECT_EQ(form->ClientHeight(), 117 - 20 - 8);
        TLoadProgressDlg::ShowProgressBar(true);
        gNow += 200;
        TLoadProgressDlg::Pump();
        EXPECT_EQ(form->ClientHeight(), 117);

        TLoadProgressDlg::SetMessagePrefix(UnicodeString());
        gNow += 200;
        TLoadProgressDlg::Pump();
        // Without a prefix the dots go as well, while the path stays cut as before.
        EXPECT_EQ(form->Label1->Text(), u"/cellmaps/characters/body.moce");
    };
    execute(job);
}

TEST_F(LoadProgressForm, KeysEndNothingWhileTheJobRuns) {
    bool stillUp = false;
    std::function<void()> job = [&] {
        MoUiTest::KeyPress(form.get(), vkTab);
        MoUiTest::KeyPress(form.get(), vkEscape);
        form->Close();
        // Handling events here gives a close that was merely put off the chance to take effect
        // before the window is checked.
        MoUiTest::ProcessEvents(10);
        stillUp = form->Visible() && (form->FormState() & fsModal);
    };
    execute(job);
    EXPECT_TRUE(stillUp);
    // The Tab must not have given the focus to any control.
    EXPECT_EQ(form->Focused(), nullptr);
}

TEST_F(LoadProgressForm, AThrowingJobClosesTheWindowAndTheNextRunWorks) {
    std::function<void()> failing = [] { throw std::runtime_error("broken document"); };
    // The exception passes through the modal run and out of Execute to the caller, with the window
    // closed and the active state ended on the way.
    EXPECT_THROW(execute(failing), std::runtime_error);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(TLoadProgressDlg::IsActive());
    bool ran = false;
    std::function<void()> next = [&] { ran = form->Visible(); };
    // A second run shows that the failed one left nothing behind that keeps Execute from working.
    EXPECT_TRUE(execute(next));
    EXPECT_TRUE(ran);
}

TEST_F(LoadProgressForm, AProjectOpensUnderItWhileOtherWindowsRunNothing) {
    namespace fs = std::filesystem;
    MoTestFolder folder;
    MoPath::createDirectory(getProductDataFolder(false));
    fs::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
             fs::copy_options::recursive);
    MoOptions options;
    options.path = folder.path("options.xml");
    gOptions = &options;
    MoRecordingShellHost shell;
    MoRecordingMessagePresenter messages;

    // Another window, clicked and typed into from a timer while the load
    // pumps its progress.
    TForm other(nullptr);
    auto* button = new TButton(&other);
    button->SetParent(&other);
    button->SetBounds(10, 10, 80, 24);
    int clicks = 0, keys = 0, attempts = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    other.OnKeyDown = [&](TObject*, Word&, char16_t&, TShiftState) { ++keys; };
    other.Show();
    TTimer poke(nullptr);
    poke.SetInterval(1);
    poke.OnTimer = [&](TObject*) {
        // Ticks outside the load are ignored, so attempts counts just the input tried while the
        // progress window is active.
        if (!TLoadProgressDlg::IsActive()) return;
        ++attempts;
        MoUiTest::Click(button);
        MoUiTest::KeyPress(&other, vkSpace);
    };
    // Every Pump may apply: the clock moves on at each reading.
    TLoadProgressDlg::SetTickSource([] { return gNow += 200; });

    // The whole load happens within this call; the timer can fire during it because the progress
    // updates handle events.
    MoProject* project = moOpenFixtureProject(folder.path("hero/hero.mopj"));
    // Stopped at once, so that the timer cannot send further input to the other window.
    poke.SetEnabled(false);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->cellmaps_.size(), 2u);
    // Without at least one attempt, the two zeros below would prove nothing.
    EXPECT_GT(attempts, 0) << "the load handled events while it ran";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_FALSE(form->Visible());

    // The project is let go while the options and the test folder still exist; gOptions points to
    // a local and is cleared before that goes out of scope.
    gController.SetCurrentProject(nullptr, false);
    gOptions = nullptr;
    MoSignal::destroy();
}

} // namespace
