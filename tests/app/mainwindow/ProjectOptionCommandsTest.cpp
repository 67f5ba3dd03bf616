// "ProjectOptions" and "Options" in the main window as the program makes
// them: the settings dialog of the open project on its last page, and the
// preferences; the project command is disabled without a project.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/dialogs/TProjectOption.h"
#include "app/dialogs/TProjectOptionPage.h"
#include "app/dialogs/TProjectOptionPage6.h"
#include "app/editing/MoController.h"
#include "app/compat/MoProjectOpen.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/compat/MoFixtureOpen.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Runs the command with the step inside the dialog it opens; the mode the
// dialog had, or -1 when none opened.
int inDialog(const char16_t* command, const std::function<void(TProjectOption&)>& step) {
    int mode = -1;
    MoUiTest::Later([&] {
        MoUiTest::ProcessEvents(5);
        TProjectOption* dialog = TProjectOption::openDialog();
        if (!dialog) return;
        mode = static_cast<int>(dialog->mode());
        step(*dialog);
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(command));
    MoUiTest::ProcessEvents(5);
    return mode;
}

}  // namespace

TEST(MainFormProjectOptions, BothCommandsOpenTheDialog) {
    MoMainFormRun run;
    MoTestFolder folder;
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"ProjectOptions")) << "no project";
    EXPECT_EQ(inDialog(u"Options", [](TProjectOption& d) {
                  EXPECT_EQ(d.pages().size(), 1u);
                  EXPECT_EQ(d.Caption(), u"Preferences");
              }),
              static_cast<int>(TProjectOptionMode::Environment));

    std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                          std::filesystem::copy_options::recursive);
    MoProject* project = moOpenFixtureProject(folder.path("hero/hero.mopj"));
    ASSERT_NE(project, nullptr);
    MainForm->UpdateCommandStates(true);
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"ProjectOptions"));
    EXPECT_EQ(inDialog(u"ProjectOptions", [](TProjectOption& d) {
                  EXPECT_EQ(d.Caption(), u"Project Settings");
                  auto* animation = dynamic_cast<TProjectOptionPage6*>(d.page(ProjectOptionPage::DefaultAnimation));
                  d.selectPage(animation);
                  animation->Edit1->SetText(u"640");
                  d.Button1->Click();
              }),
              static_cast<int>(TProjectOptionMode::Project));
    EXPECT_EQ(project->animeSettings_.canvasSize.x, 640);
    EXPECT_TRUE(project->isModified());
    EXPECT_TRUE(MainForm->Caption().StartsWith(u"* ")) << "the caption shows the change";
    EXPECT_EQ(TProjectOption::lastPage(), ProjectOptionPage::DefaultAnimation);
    gController.SetCurrentProject(nullptr, false);
}
