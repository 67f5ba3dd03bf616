// Shut-down: the close button's question, the quit path's releases, and a
// quit while the update check still blocks.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLViewManager.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/project/MoProject.h"
#include "app/settings/MoWindowLayout.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

// The tests close the main window in different ways: refused at the question, through the shell's
// quit path, and by ending the run while a worker thread is blocked. MoMainFormRun owns the
// window's lifetime, so checks that the window and the remaining globals are gone stand after the
// scope that holds it.
TEST(MainFormShutdown, CancelAtTheCloseButtonKeepsWindowAndProject) {
    MoMainFormRun run;
    MainForm->Show();
    auto* project = new MoProject();
    project->modified = true;
    gController.SetCurrentProject(project, true);
    // The answer is queued first because the question is asked and answered inside
    // QueryCloseMainWindow.
    run.messages->queuePress(MoMsgDlgBtn::Cancel);
    // Starts true, so false afterwards can only come from the call.
    bool mayClose = true;
    MainForm->QueryCloseMainWindow(mayClose);
    EXPECT_FALSE(mayClose);
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_EQ(gController.getProject(), project);
    ASSERT_EQ(run.messages->requests().size(), 1u);
    EXPECT_EQ(run.messages->requests()[0].textId, u"Message_QuerySaveAllFiles");
    // The controller lets go of the project before the test deletes it.
    gController.SetCurrentProject(nullptr, true);
    delete project;
}

TEST(MainFormShutdown, QuittingWritesSlotZeroAndReleasesTheGlobals) {
    {
        MoMainFormRun run;
        MainForm->Show();
        MoUiTest::ProcessEvents(20);
        // With the old file removed, its existence later proves that quitting wrote it.
        std::filesystem::remove(run.preferenceFile());
        ASSERT_TRUE(gGxGuiShell);
        // The shell's quit path: the question, then the close of the main form.
        ASSERT_TRUE(MainForm->QuerySaveBeforeQuit());
        gGxGuiShell->TerminateApplication();
        MoUiTest::ProcessEvents(50);
        EXPECT_TRUE(std::filesystem::exists(run.preferenceFile())) << "slot 0 saved with the preferences";
        // Checked while run still exists, so the quit itself released these, not the end of the
        // run.
        EXPECT_EQ(gOptions, nullptr) << "released by FormClose";
        EXPECT_EQ(gGLViewManager, nullptr);
    }
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(SourceListFloating, nullptr);
    EXPECT_EQ(LayoutFloating, nullptr);
    EXPECT_EQ(CurveEditorForm, nullptr);
    EXPECT_EQ(gUndoBuffer, nullptr);
    EXPECT_EQ(MoGLTaskRunner::myInst, nullptr);
    EXPECT_EQ(gGxGuiShell, nullptr);
}

TEST(MainFormShutdown, QuittingWhileTheUpdateCheckBlocksLeavesItBehindSafely) {
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    bool checking = false;
    MoSetUpdateChecker([&](MoUpdateCheckParams& params) {
        std::unique_lock<std::mutex> lock(mutex);
        checking = true;
        release.notify_all();
        // Waiting gives up the mutex, so the test can go on while the checker stays blocked. One
        // condition variable carries both signals; each side's predicate ignores the other's.
        release.wait(lock, [&] { return released; });
        params.checked = true;
    });
    {
        MoMainFormRun run([](MoOptions& options) { options.updateMode = 1; });
        // Declared after run, so the mutex is unlocked before the window is torn down.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(release.wait_for(lock, std::chrono::seconds(10), [&] { return checking; }));
        ASSERT_NE(gUpdateCheckThread.load(), nullptr);
    }
    // Reached with released still false, so the shut-down did not wait for the checker.
    ASSERT_EQ(MainForm, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    release.notify_all();
    // The check ends after the window: its end reaches no window.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gUpdateCheckThread.load() && std::chrono::steady_clock::now() < end) MoUiTest::ProcessEvents(5);
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(gUpdateCheckThread.load(), nullptr);
    EXPECT_FALSE(gUpdateCheckFinished);
    // The checker refers to this test's locals, so it is replaced before they go.
    MoSetUpdateChecker({});
}
