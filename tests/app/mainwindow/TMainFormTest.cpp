// The least main window: a top-level window that takes the instance slot,
// starts the splash job (hidden) and the GUI shell with its menu bar and main
// tool bar.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/MoMessageDialog.h"
#include "app/foundation/TLoadProgressDlg.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoSplash.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/MoShellTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

// Builds the main form by hand, without the fixture, and follows it from creation through showing,
// sizing and a saved picture to its release. The splash form, message dialog and shell are reached
// through globals, checked once the form has set them up; the form and shell globals must be null
// again at the end. Events are processed after showing and after resizing, so that pending work is
// done before the form is inspected.
TEST(TMainForm, ShowsTheShellsMenuBarAndMainToolBarGrabbedForReview) {
    MoOwnInstanceList instances;
    Application->Initialize();
    MainForm = new TMainForm(nullptr);
    Application->SetMainForm(MainForm);
    EXPECT_FALSE(Application->Terminated()) << "the instance slot was taken";
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_FALSE(SplashForm->Visible());
    ASSERT_NE(gMessageDialog, nullptr);
    EXPECT_EQ(MoGetOwnMessageDialog(), gMessageDialog) << "the program's own message box";
    EXPECT_NE(TLoadProgressDlg::SetView(nullptr), nullptr) << "the progress window";
    MainForm->Show();
    MoUiTest::ProcessEvents();
    EXPECT_EQ(MainForm->Caption(), u"Velqar Motiloom") << "the product name, without a project";
    MainForm->SetClientWidth(1280);
    MainForm->SetClientHeight(800);
    MoUiTest::ProcessEvents();
    ASSERT_NE(gGxGuiShell, nullptr) << "the shell started";
    ASSERT_EQ(MainForm->MainMenu1->ItemsCount(), 8);
    EXPECT_EQ(MainForm->MainMenu1->Items(0)->Text(), u"Motiloom") << "the program's own menu";
    int buttons = 0;
    // Only direct children of the layout are looked at. The cast gives null for a control of
    // another class, so each comparison adds 1 for a speed button and 0 for anything else.
    for (int i = 0; i < MainForm->ToolBarLayout->ControlsCount(); ++i)
        buttons += dynamic_cast<TSpeedButton*>(MainForm->ToolBarLayout->Controls(i)) != nullptr;
    EXPECT_EQ(buttons, 6);
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    // Existing directories are no error here, so a repeated run can write its picture to the same
    // folder.
    std::filesystem::create_directories(folder.ToUtf8());
    const UnicodeString path = folder + u"/MainForm.png";
    ASSERT_TRUE(MoUiTest::GrabToPng(MainForm, path));
    MainForm->Close();
    // Closing may either free the splash form or merely hide it; the null test comes first so that
    // a freed form is not asked for its visibility.
    EXPECT_EQ(SplashForm == nullptr || !SplashForm->Visible(), true);
    MainForm->Free();
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(gGxGuiShell, nullptr) << "destroyed with the main window";
}
