// The least main window and the services that run while it lives.
#include "app/shell/TMainForm.h"

#include "app/foundation/MoMessage.h"
#include "app/shell/MoShellFlags.h"
#include "app/shell/MoShellUtil.h"
#include "app/shell/MoStartup.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The form is made without an owner, so the fixture itself has to free it. The map of active times
// is global and is emptied here, or counts from an earlier test would be added to the new ones.
class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        MainForm = new TMainForm(nullptr);
        Application->SetMainForm(MainForm);
        gViewActiveTimes.clear();
    }
    void TearDown() override {
        // A test may free the form itself, as the logging timer test does. The guard then skips a
        // second free, which works because freeing the form leaves MainForm null.
        if (MainForm) MainForm->Free();
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_EQ(Application->MainForm(), nullptr);
    }
};

}  // namespace

TEST_F(MainWindow, IsAnEmptyTopLevelWindowGrabbedForReview) {
    MainForm->Show();
    MoUiTest::ProcessEvents();
    EXPECT_EQ(MainForm->Caption(), u"Motiloom");
    EXPECT_EQ(MainForm->ClientWidth(), 1280);
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    const UnicodeString path = folder + u"/MainForm.png";
    ASSERT_TRUE(MoUiTest::GrabToPng(MainForm, path));
    TBitmap shot;
    shot.LoadFromFile(path);
    EXPECT_EQ(shot.Pixel(640, 400), 0xFF2B2B2Bu);
}

TEST_F(MainWindow, MessageBoxWithNoActiveFormMakesTheMainFormActiveFirst) {
    MainForm->Show();
    // Show may have made the form active already; clearing that shows that the message call is
    // what activates it.
    Screen->SetActiveForm(nullptr);
    struct SeesActive : MoMessagePresenter {
        int present(const MoMessageRequest&, MoMsgDlgHandler*) override {
            active = Screen->ActiveForm();
            return MoQueryResult::OK;
        }
        TCommonCustomForm* active = nullptr;
    } presenter;
    // The presenter is a local, so the previous one goes back in before the test ends.
    MoMessagePresenter* previous = MoSetMessagePresenter(&presenter);
    EXPECT_EQ(MoMessageDlg(u"Hello", MoMsgDlgType::Information, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK),
              MoQueryResult::OK);
    MoSetMessagePresenter(previous);
    EXPECT_EQ(presenter.active, MainForm);
}

TEST_F(MainWindow, LoggingTimerIsMadeOnceAndLeftDisabled) {
    TTimer* timer = MoInitLoggingTimer(MainForm);
    ASSERT_NE(timer, nullptr);
    // Switched on by hand, so the second call has something to switch off while it returns the
    // same timer.
    timer->SetEnabled(true);
    EXPECT_EQ(MoInitLoggingTimer(MainForm), timer);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000u);
    MainForm->Free();
    EXPECT_EQ(gViewActiveTimesCheckerTimer, nullptr) << "the timer went with its owner";
}

TEST_F(MainWindow, SamplingTickCountsTheActiveTarget) {
    Screen->SetActiveForm(nullptr);
    MoSampleViewActiveTime();
    MoSampleViewActiveTime();
    Screen->SetActiveForm(MainForm);
    MoSampleViewActiveTime();
    TForm dialog(nullptr);
    dialog.SetName(u"SomeDialog");
    // MoShowModal returns once a modal result is set, so the sample is queued beforehand. It runs
    // while the dialog is up and then closes it.
    MoUiTest::Later([&] {
        MoSampleViewActiveTime();
        dialog.SetModalResult(mrOk);
    });
    Screen->SetActiveForm(nullptr);
    MoShowModal(&dialog);
    const std::map<UnicodeString, std::uint32_t> want{{u"Unknown", 2}, {u"MainWindow", 1}, {u"SomeDialog", 1}};
    EXPECT_EQ(gViewActiveTimes, want);
}

// Plain TEST instead of the fixture, so no main form is made here.
TEST(SamplingTick, DoesNothingWithoutTheMainForm) {
    gViewActiveTimes.clear();
    MoSampleViewActiveTime();
    EXPECT_TRUE(gViewActiveTimes.empty());
}
