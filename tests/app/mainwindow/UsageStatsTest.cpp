// The usage statistics in the main window: what its start, its notice, its
// commands, a project's closing and its quit hand to the log client.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/mainwindow/MoStartupNotices.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoInitForemost.h"
#include "app/stats/MoLogSender.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// The shown button of the command below the object, or null.
TSpeedButton* commandButton(TFmxObject* object, const UnicodeString& command) {
    for (TFmxObject* child : object->ChildList()) {
        if (auto* button = dynamic_cast<TSpeedButton*>(child);
            button && button->TagString() == command && button->IsVisibleOnScreen())
            return button;
        if (TSpeedButton* found = commandButton(child, command)) return found;
    }
    return nullptr;
}

// The preferences of a user who has read the notice.
void noticeRead(MoOptions&) { ASSERT_TRUE(MoSetUsageNoticeMarker(kUsageNoticeVersion)); }

long count(const std::vector<std::string>& calls, const std::string& call) {
    return long(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

TEST(MainFormUsageStats, TheWindowIsTheControllersUsageStatisticsHost) {
    MoMainFormRun run;
    for (const MoHostOperationRef& operation : {MO_HOST_OPERATION(usageStats, projectInfo),
                                                MO_HOST_OPERATION(usageStats, sendCommandLog),
                                                MO_HOST_OPERATION(usageStats, addToggleSetupTrigger)})
        EXPECT_TRUE(MoHostImplements(operation)) << MoHostOperationText(operation);
}

// A first start: the library starts with the sender beside the program and
// hears no until the notice has been shown; then the day's environment
// record goes out and the view timer runs.
TEST(MainFormUsageStats, AFirstStartSendsNothingBeforeTheNoticeIsShown) {
    MoMainFormRun run;
    const std::vector<std::string> atCreation = run.logClient.calls;
    ASSERT_GE(atCreation.size(), 2u);
    EXPECT_EQ(atCreation[0], "init2 " + MoLogsenderInstalledEndpoint().senderPath + "|Velqar Motiloom|" +
                                 MoLogsenderInstalledEndpoint().host + "|16412|mo6|1133|0");
    EXPECT_EQ(atCreation[1], "disable 1");
    EXPECT_TRUE(run.logClient.added.empty());
    ASSERT_TRUE(finishStartUp());
    EXPECT_EQ(run.messages->requests().at(0).textId, u"Message_InfoAboutSendingUsageStatistics");
    EXPECT_GE(count(run.logClient.calls, "disable 0"), 1);
    EXPECT_EQ(run.logClient.addedUnder("environment").size(), 1u);
    ASSERT_NE(gViewActiveTimesCheckerTimer, nullptr);
    EXPECT_TRUE(gViewActiveTimesCheckerTimer->Enabled());
}

TEST(MainFormUsageStats, WithSendingOffNothingGoesOutAndTheTimerStaysOff) {
    MoMainFormRun run([](MoOptions& options) {
        noticeRead(options);
        options.sendUsageStatistics = false;
    });
    ASSERT_TRUE(finishStartUp());
    EXPECT_EQ(count(run.logClient.calls, "disable 0"), 0);
    EXPECT_TRUE(run.logClient.added.empty());
    ASSERT_NE(gViewActiveTimesCheckerTimer, nullptr);
    EXPECT_FALSE(gViewActiveTimesCheckerTimer->Enabled());
}

// Closing the project through the controller hands exactly one record
// over; setting one, or none when none is open, hands none.
TEST(MainFormUsageStats, ClosingTheProjectSendsExactlyOneRecord) {
    MoMainFormRun run(noticeRead);
    ASSERT_TRUE(finishStartUp());
    MoAnime* anime = nullptr;
    MoProject* project = projectWithOneAnimation(anime);
    gController.SetCurrentProject(project, false);
    EXPECT_TRUE(run.logClient.addedUnder("project").empty());
    gController.SetCurrentProject(nullptr, false);
    gController.SetCurrentProject(nullptr, false);
    const std::vector<std::string> records = run.logClient.addedUnder("project");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("\"moaeCount\":\"1\""), std::string::npos) << records[0];
}

// Commands are counted under the text as dispatched, whatever they do, and
// setup switches under what switched; the quit hands over the open
// project's record and then the run's operations.
TEST(MainFormUsageStats, CommandsSwitchesAndTheQuitReachTheRecords) {
    MoMainFormRun run(noticeRead);
    MainForm->SetBounds(0, 0, 1600, 1000);
    MainForm->Show();
    ASSERT_TRUE(finishStartUp());
    MoAnime* anime = nullptr;
    gController.SetCurrentProject(projectWithOneAnimation(anime), false);
    gController.SetCurrentAnime(anime);
    MainForm->UpdateCommandStates(true);
    MoUiTest::ProcessEvents(5);
    for (int i = 0; i < 3; ++i) gGxGuiShell->ExecuteCommand(u"UsageTestNoSuchCommand");
    gGxGuiShell->ExecuteCommand(u"UsageTestNoSuchCommand@2");
    // The timeline's setup-mode button: counted under the button and the
    // pane that has the focus.
    TSpeedButton* setup = commandButton(FrameControlFloating, u"LoToggleSetupMode");
    if (!setup) setup = commandButton(MainForm, u"LoToggleSetupMode");
    ASSERT_NE(setup, nullptr);
    MoUiTest::Click(setup);
    MoUiTest::ProcessEvents(5);
    EXPECT_TRUE(gController.IsModeSetup());
    EXPECT_EQ(MoLogSender_commandMap().at(u"UsageTestNoSuchCommand"), 3);
    EXPECT_EQ(MoLogSender_commandMap().at(u"UsageTestNoSuchCommand@2"), 1);
    const auto& triggers = MoLogSender_toggleSetupTriggerMap();
    const auto button = std::find_if(triggers.begin(), triggers.end(),
                                     [](const auto& entry) { return entry.first.Pos(u"button_") == 1; });
    ASSERT_NE(button, triggers.end()) << "no switch counted under a button";
    const std::string trigger = button->first.ToUtf8();
    EXPECT_GT(trigger.size(), std::string("button_").size()) << "the pane's name follows";

    ASSERT_TRUE(MainForm->QuerySaveBeforeQuit());
    gGxGuiShell->TerminateApplication();
    MoUiTest::ProcessEvents(50);
    ASSERT_EQ(run.logClient.addedUnder("project").size(), 1u) << "the project open at the quit";
    const std::vector<std::string> operations = run.logClient.addedUnder("operation");
    ASSERT_EQ(operations.size(), 1u);
    const std::string& operation = operations[0];
    EXPECT_NE(operation.find("\"UsageTestNoSuchCommand\":\"3\""), std::string::npos) << operation;
    EXPECT_NE(operation.find("\"UsageTestNoSuchCommand@2\":\"1\""), std::string::npos) << operation;
    EXPECT_NE(operation.find("\"" + trigger + "\":\"1\""), std::string::npos) << operation;
    EXPECT_EQ(run.logClient.calls.back(), "release");
}
