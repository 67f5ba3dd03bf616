// The services that run while the main window lives: the message box in
// front of it, the sampling timer and its tick. A plain form stands in for
// the main window.
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellUtil.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

class MainWindowServices : public testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        mainForm = new TForm(nullptr);
        Application->SetMainForm(mainForm);
        // The counts are global, so samples from an earlier test would add to this one's.
        gViewActiveTimes.clear();
    }
    void TearDown() override {
        // A test that frees the form itself must set mainForm to null, or it would be freed twice
        // here.
        if (mainForm) mainForm->Free();
        // Freeing the form must also clear the application's pointer to it, which the test without
        // a main form depends on.
        EXPECT_EQ(Application->MainForm(), nullptr);
    }
    TForm* mainForm = nullptr;
};

}  // namespace

TEST_F(MainWindowServices, MessageBoxWithNoActiveFormMakesTheMainFormActiveFirst) {
    mainForm->Show();
    Screen->SetActiveForm(nullptr);
    struct SeesActive : MoMessagePresenter {
        int present(const MoMessageRequest&, MoMsgDlgHandler*) override {
            active = Screen->ActiveForm();
            return MoQueryResult::OK;
        }
        // Starts null, so the last check also fails when present() is not called.
        TCommonCustomForm* active = nullptr;
    } presenter;
    MoMessagePresenter* previous = MoSetMessagePresenter(&presenter);
    EXPECT_EQ(MoMessageDlg(u"Hello", MoMsgDlgType::Information, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK),
              MoQueryResult::OK);
    // The presenter is a local object, so the earlier one goes back before it leaves scope.
    MoSetMessagePresenter(previous);
    EXPECT_EQ(presenter.active, mainForm);
}

TEST_F(MainWindowServices, LoggingTimerIsMadeOnceAndLeftDisabled) {
    TTimer* timer = MoInitLoggingTimer(mainForm);
    ASSERT_NE(timer, nullptr);
    // Switched on by hand, so the second call is seen to return the same timer and switch it off.
    timer->SetEnabled(true);
    EXPECT_EQ(MoInitLoggingTimer(mainForm), timer);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000u);
    mainForm->Free();
    mainForm = nullptr;
    EXPECT_EQ(gViewActiveTimesCheckerTimer, nullptr) << "the timer went with its owner";
}

TEST_F(MainWindowServices, SamplingTickCountsTheActiveTarget) {
    Screen->SetActiveForm(nullptr);
    MoSampleViewActiveTime();
    MoSampleViewActiveTime();
    Screen->SetActiveForm(mainForm);
    MoSampleViewActiveTime();
    TForm dialog(nullptr);
    dialog.SetName(u"SomeDialog");
    // Queued before the modal call, which blocks: the tick runs while the dialog is up, and the
    // modal result then ends it.
    MoUiTest::Later([&] {
        MoSampleViewActiveTime();
        dialog.SetModalResult(mrOk);
    });
    Screen->SetActiveForm(nullptr);
    MoShowModal(&dialog);
    // Two ticks with no active form give Unknown 2, the tick on the main form gives MainWindow 1,
    // and the one inside the dialog counts under the dialog's name.
    const std::map<UnicodeString, std::uint32_t> want{{u"Unknown", 2}, {u"MainWindow", 1}, {u"SomeDialog", 1}};
    EXPECT_EQ(gViewActiveTimes, want);
}

TEST(SamplingTick, DoesNothingWithoutTheMainForm) {
    gViewActiveTimes.clear();
    MoSampleViewActiveTime();
    EXPECT_TRUE(gViewActiveTimes.empty());
}
