// The enabled state of the project-level commands after UpdateCommandStates.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"

#include <gtest/gtest.h>

TEST(MainFormCommandStates, FollowTheProjectAndTheWindowsUse) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    MoProject project;
    struct Case {
        const char* what;
        bool withProject;
        bool enable;
    };
    const Case cases[] = {
        {"no project, window in use", false, true},
        {"no project, window hidden", false, false},
        {"a project, window in use", true, true},
        {"a project, window hidden by its close button", true, false},
    };
    // Commands that need a project and the window; those that need the window only.
    const char16_t* projectCommands[] = {u"SaveProject", u"Cut", u"ResizeAnimation", u"LockPart",
                                         u"NewAnimationFile", u"NewEffectFile", u"CloseProject",
                                         u"AnimePlay", u"AnimeGotoTopFrame", u"AddMaskPartsWithSelectedCells"};
    const char16_t* windowCommands[] = {u"SaveLayout1", u"RestoreLayout0", u"ShowLayout", u"ToggleFullScreen"};
    for (const Case& c : cases) {
        gController.SetCurrentProject(c.withProject ? &project : nullptr, true);
        MainForm->UpdateCommandStates(c.enable);
        for (const char16_t* command : projectCommands)
            EXPECT_EQ(gGxGuiShell->IsCommandEnabled(command), c.withProject && c.enable)
                << c.what << ": " << UnicodeString(command).ToUtf8();
        for (const char16_t* command : windowCommands)
            EXPECT_EQ(gGxGuiShell->IsCommandEnabled(command), c.enable)
                << c.what << ": " << UnicodeString(command).ToUtf8();
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"RenderAll")) << c.what << ": the player holds no animation";
    }
    gController.SetCurrentProject(nullptr, true);
}
