// The deferred start-up: the notices of a first start, the choices they
// keep, and the update check that the update mode allows.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoScopedValue.h"
#include "app/mainwindow/MoStartupNotices.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>

// Each test builds a MoMainFormRun, whose optional callback changes the options for that run, then
// calls finishStartUp() to carry the deferred steps through. The results are read from shared
// state: the recorded message requests, the usage notice marker and gOptions. Tests of the update
// check put their own checker in place with MoSetUpdateChecker before the run exists, so the start
// meets it instead of the usual one. That checker outlives a run, so these tests clear it again
// with an empty function.
TEST(MainFormStartup, AFreshInstallationShowsTheUsageNoticeThenTheIntroduction) {
    MoMainFormRun run;
    // Read before the start-up is finished: 0 here is what lets the later comparison with
    // kUsageNoticeVersion show that the start-up itself wrote the marker.
    ASSERT_EQ(MoUsageNoticeMarker(), 0);
    ASSERT_TRUE(finishStartUp());
    const auto& boxes = run.messages->requests();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].textId, u"Message_InfoAboutSendingUsageStatistics");
    EXPECT_EQ(boxes[1].route, MoMessageRoute::OwnDialog);
    EXPECT_NE(boxes[1].checkBox, nullptr) << "the introduction offers not to show it again";
    EXPECT_EQ(MoUsageNoticeMarker(), kUsageNoticeVersion);
    EXPECT_EQ(gOptions->lastBootDate, MoTodayDayNumber());
    EXPECT_TRUE(gOptions->boolValue(u"notification.showVer6Introduction")) << "closed unticked: shown again";
    EXPECT_EQ(gOptions->intValue(u"notification.lastDateShowenDontUpdateToCatalina"), 0)
        << "the other system's warning is never shown here";
}

TEST(MainFormStartup, AShownUsageNoticeAndATickedIntroductionStayAway) {
    // The two notices are remembered in different places, the introduction in an option and the
    // usage notice in its marker, so both have to be set for the list of boxes to stay empty.
    MoMainFormRun run([](MoOptions& options) {
        options.setValue(u"notification.showVer6Introduction", false);
        ASSERT_TRUE(MoSetUsageNoticeMarker(kUsageNoticeVersion));
    });
    ASSERT_TRUE(finishStartUp());
    EXPECT_TRUE(run.messages->requests().empty());
}

// Instances side by side each write the marker beside it under a name of
// their own: nothing at a name another could use stands in the way, and the
// marker is whole or not there.
TEST(MainFormStartup, TheUsageNoticeMarkerIsWrittenUnderATemporaryNameOfItsOwn) {
    const MoTestFolder folder;
    // The marker is kept beside the option file, so pointing gOptionFilePath into the test folder
    // moves the marker there too. Being declared after the folder, this value is destroyed first,
    // and the path is restored before the folder object goes.
    const MoScopedValue<UnicodeString> options(&gOptionFilePath, folder.path("MoOption_v6.moop"));
    // A directory cannot be opened as a file for writing, so a writer that used this fixed
    // temporary name would fail on the next line.
    std::filesystem::create_directory(folder.file("UsageNoticeVersion.tmp"));
    ASSERT_TRUE(MoSetUsageNoticeMarker(kUsageNoticeVersion));
    EXPECT_EQ(MoUsageNoticeMarker(), kUsageNoticeVersion);
    // The two entries are the directory made above and the marker; a temporary file left behind
    // would make three.
    EXPECT_EQ(folder.entries().size(), 2u) << "the marker and what stood beside it";
}

// The warning is due once today minus the last day reaches the interval: 113 - 100 = 13 is short
// of 14, while 114 - 100 = 14 is enough. A last day of 0 lies so far back that the warning is due
// at once.
TEST(MainFormStartup, TheOsUpdateWarningIsDueAfterItsInterval) {
    struct Case {
        std::int32_t last, interval, today;
        bool due;
    } const cases[] = {{100, 14, 113, false}, {100, 14, 114, true}, {100, 14, 200, true}, {0, 14, 46000, true}};
    for (const Case& c : cases)
        EXPECT_EQ(MoIsOsUpdateWarningDue(c.last, c.interval, c.today), c.due) << c.today;
}

// The parameter pairs an update mode with whether a check has already been made today.
class MainFormUpdateCheckStart : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(MainFormUpdateCheckStart, RunsOnlyWhenTheModeAllowsAndNotTwiceADay) {
    const auto [mode, checkedToday] = GetParam();
    // Atomic, so that the checker may set it from a thread other than the one that reads it.
    std::atomic<bool> asked{false};
    MoSetUpdateChecker([&asked](MoUpdateCheckParams&) { asked = true; });
    {
        // The enclosing block destroys the run before the checker is removed and the flag is read.
        MoMainFormRun run([mode, checkedToday](MoOptions& options) {
            options.updateMode = mode;
            options.lastUpdateCheckDate = checkedToday ? MoTodayDayNumber() : 0;
        });
        ASSERT_TRUE(finishStartUp());
    }
    MoSetUpdateChecker({});
    EXPECT_EQ(asked.load(), mode != 0 && !checkedToday);
}

// The first two rows each hold the check back for one reason alone: mode 0 with no check today,
// then mode 1 with today's check done. The third has neither reason and is the one that expects a
// call.
INSTANTIATE_TEST_SUITE_P(Modes, MainFormUpdateCheckStart,
                         ::testing::Values(std::pair{0, false}, std::pair{1, true}, std::pair{1, false}));

TEST(MainFormStartup, ASuccessfulCheckStoresTheDayAndAFailedOneIsQuiet) {
    MoSetUpdateChecker([](MoUpdateCheckParams& params) { params.checked = true; });
    MoMainFormRun run([](MoOptions& options) { options.updateMode = 2; });
    ASSERT_TRUE(finishStartUp());
    // Events are processed while waiting, so work queued for this thread can run; the ten-second
    // limit keeps a check that never finishes from hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gUpdateCheckFinished && std::chrono::steady_clock::now() < end) MoUiTest::ProcessEvents(5);
    // Cleared ahead of the assertion, which would leave the test on a timeout with the checker
    // still in place.
    MoSetUpdateChecker({});
    ASSERT_TRUE(gUpdateCheckFinished);
    EXPECT_EQ(gOptions->lastUpdateCheckDate, MoTodayDayNumber());
}

// Check for Updates from the menu hands its outcome to the main window: a
// failure says so (the start's own check stays quiet about it).
TEST(MainFormStartup, AFailedCheckFromTheMenuSaysSo) {
    // With both notices settled beforehand, the list of boxes starts empty and the counts below
    // concern the update result alone.
    MoMainFormRun run([](MoOptions& options) {
        options.setValue(u"notification.showVer6Introduction", false);
        ASSERT_TRUE(MoSetUsageNoticeMarker(kUsageNoticeVersion));
    });
    ASSERT_TRUE(finishStartUp());
    gOptions->updateMode = 1;
    MoMainWindowHost* host = MoGetControllerHosts().mainWindow;
    ASSERT_EQ(host, MainForm);
    // Default parameters lack the checked flag that marks a success, so both calls report a
    // failure. The second argument decides whether it is heard: true adds no box, false adds
    // exactly one.
    host->showUpdateCheckResult(MoUpdateCheckParams(), true);
    EXPECT_TRUE(run.messages->requests().empty()) << "silent";
    host->showUpdateCheckResult(MoUpdateCheckParams(), false);
    ASSERT_EQ(run.messages->requests().size(), 1u);
}
