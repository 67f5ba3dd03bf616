// The tool windows the main window makes and reaches: "ShowUserDataEditor"
// and "ShowPreview" toggle them by window id, a layout reset hides the
// user-data editor unzoomed at its place, "AddLabel" adds the label typed
// in the real dialog, and every window of the attribute panel's buttons is
// installed.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TCreateLabel.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "platform/ui/Keys.h"
#include "platform/ui/UiTest.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a main form of its own, shown and with its events processed, and takes it down
// afterwards. The tests then act through the shell's commands, the attribute panel's functions or
// the main form, and compare what the window itself, the main form and the shell report. The
// windows, the shell and the controller are reached through globals, so they are usable only while
// the run lives, and a project given to the controller has to be taken back before it is
// destroyed.
class MainFormToolWindows : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        // A terminated application means the form did not get its instance slot, and the steps
        // below would have no working window.
        ASSERT_FALSE(Application->Terminated());
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        MoUiTest::ProcessEvents();
    }
    void TearDown() override { run.reset(); }

    // Held by pointer so that the run begins in SetUp, where a fatal assertion can stop the test,
    // and ends in TearDown rather than with the fixture object.
    std::unique_ptr<MoMainFormRun> run;
};

}  // namespace

TEST_F(MainFormToolWindows, TheShowCommandsToggleTheWindowsById) {
    ASSERT_NE(gV4UserDataEditor, nullptr);
    ASSERT_NE(gPreviewForm, nullptr);
    const MoControllerHosts& hosts = MoGetControllerHosts();
    // The cast turns the form pointer into the host base that the controller's table holds, so
    // both sides compare the same part of the object.
    EXPECT_EQ(hosts.userDataEditor, static_cast<MoToolWindowHost*>(gV4UserDataEditor));
    EXPECT_EQ(hosts.preview, static_cast<MoPreviewHost*>(gPreviewForm));
    struct Case {
        const char16_t* command;
        TCommonCustomForm* window;
        MoWindowId id;
    } cases[] = {{u"ShowUserDataEditor", gV4UserDataEditor, MoWindowId::userDataEditor},
                 {u"ShowPreview", gPreviewForm, MoWindowId::preview}};
    // Each command runs twice: the first call must show the window and the second hide it. This
    // relies on the window being hidden at the start, and leaves it hidden again. The window, the
    // main form's answer by id and the command's checked state have to agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.command).ToUtf8());
        ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(c.command));
        EXPECT_TRUE(gGxGuiShell->ExecuteCommand(c.command));
        EXPECT_TRUE(c.window->Visible());
        EXPECT_TRUE(MainForm->isToolWindowVisible(c.id));
        EXPECT_TRUE(gGxGuiShell->IsCommandChecked(c.command));
        EXPECT_TRUE(gGxGuiShell->ExecuteCommand(c.command));
        EXPECT_FALSE(c.window->Visible());
        EXPECT_FALSE(gGxGuiShell->IsCommandChecked(c.command));
    }
    EXPECT_FALSE(MainForm->isToolWindowVisible(MoWindowId::layout)) << "an id of no tool window";
}

TEST_F(MainFormToolWindows, EveryWindowOfTheAttributePanelIsInstalled) {
    const MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    // These lines test only that a function has been set; apart from userData, called below, none
    // of them is run.
    EXPECT_TRUE(windows.partsColor);
    EXPECT_TRUE(windows.colorBlend);
    EXPECT_TRUE(windows.vertex);
    EXPECT_TRUE(windows.effect);
    EXPECT_TRUE(windows.instance);
    EXPECT_TRUE(windows.shader);
    EXPECT_TRUE(windows.userData);
    EXPECT_TRUE(windows.signal);
    EXPECT_TRUE(windows.effectSelector);
    EXPECT_TRUE(windows.openEffect);
    // The user-data editor, reached through its tool-window row, opens.
    ASSERT_NE(gV4UserDataEditor, nullptr);
    windows.userData();
    EXPECT_TRUE(gV4UserDataEditor->Visible());
    gV4UserDataEditor->Close();
}

TEST_F(MainFormToolWindows, ALayoutResetHidesTheUserDataEditorUnzoomedAtItsPlace) {
    // The editor is first put into the opposite of the expected state, visible and full screen, so
    // the reset has to change both flags for the test to pass.
    MoUserDataEditorWindowSettings zoomed;
    zoomed.isVisible = true;
    zoomed.isFullScreen = true;
    gV4UserDataEditor->SetWindowSettings(&zoomed);
    ASSERT_TRUE(gV4UserDataEditor->Visible());
    MainForm->resetLayoutSettings();
    // A fresh record filled from the window, so the checks see its state after the reset and not
    // the values handed in above.
    MoWindowSettings captured;
    gV4UserDataEditor->GetWindowSettings(&captured);
    EXPECT_FALSE(captured.isVisible);
    EXPECT_FALSE(captured.isFullScreen);
    EXPECT_EQ(captured.size, MoRectOf<int>(100, 100, 350, 370));
}

TEST_F(MainFormToolWindows, AddLabelAddsTheNameTypedInTheDialog) {
    MoProject project;
    auto* pack = new MoAnimePack();
    pack->name = u"walker";
    pack->path = u"walker.moae";
    project.addAnimePack(pack);
    MoAnime* anime = pack->createAnime(u"Walk", true, false);
    gController.SetCurrentProject(&project, true);
    // The command adds its label to the current animation, so this is chosen before the command is
    // asked whether it is enabled.
    project.currentAnime_ = anime;
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"AddLabel"));
    ASSERT_NE(gLabelInputDialog, nullptr);
    // Queued before the command is executed, because the command returns only after the dialog has
    // been answered; the typing and the Return key therefore have to arrive while it is open.
    MoUiTest::Later([] {
        MoUiTest::Type(gLabelInputDialog, u" jump ");
        MoUiTest::KeyPress(gLabelInputDialog, vkReturn);
    });
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"AddLabel"));
    ASSERT_EQ(anime->labels.size(), 1u);
    // The name was typed with a space on either side, so " jump " must be stored trimmed as
    // "jump".
    EXPECT_EQ(anime->labels.front()->name, u"jump");
    // The project is a local object, so the controller has to let go of it before it is destroyed
    // at the end of the test.
    gController.SetCurrentProject(nullptr, true);
}
