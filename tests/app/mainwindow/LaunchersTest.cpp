// The main window's launchers: the help search box opens the site search
// with the query in both places, the dialog hosts are registered, the
// particle editor opens modally once at a time, "RenderAll" opens the
// render-to-file dialog, and the interpolation chooser answers the
// controller.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TRenderingSettingFrm.h"
#include "app/dialogs/TTexturePackForm.h"
#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/effects/MoEffectFile.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "app/foundation/MoHelpSearch.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoStringTable.h"
#include "app/mainwindow/MoPaneInfo.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Platform.h"
#include "app/mainwindow/MoMainFormDialogs.h"
#include "app/settings/MoOptions.h"
#include "platform/os/MoLaunch.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

// Drives the window's launch paths with the outside replaced: the opener for web addresses is
// swapped for one that records its targets, popup menus are answered by a chooser, and modal
// dialogs are closed by callbacks queued before the call that blocks on them. SetUp starts a new
// run for each test, and the helpers read reports from that run's log. Tests that make a local
// project current take the player and the controller off it again before it goes out of scope.
class MainFormLaunchers : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        ASSERT_FALSE(Application->Terminated());
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        MoUiTest::ProcessEvents();
        // Search addresses end up in the list and no browser starts. The previous opener is kept
        // for TearDown.
        previousOpener = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override {
        // The recording opener refers to this fixture, so it has to be taken out before the
        // fixture is destroyed.
        moSetDefaultHandlerOpener(previousOpener);
        run.reset();
    }
    // The project current with its animation "Walk" (of the pack "walker")
    // in the player and on the timeline.
    static void showWalk(MoProject& project) {
        auto* pack = new MoAnimePack();
        // The pack name and the animation name together form the base file name that the rendering
        // test expects.
        pack->name = u"walker";
        pack->path = u"walker.moae";
        project.addAnimePack(pack);
        MoAnime* anime = pack->createAnime(u"Walk", true, false);
        gController.SetCurrentProject(&project, true);
        // The player and the controller each get the animation in a call of their own, so a test
        // that ends has to clear both.
        MoAnimePlayer::instance()->change(anime);
        gController.SetCurrentAnime(anime);
    }
    // Return (or another key) in the search field holding the text.
    void typeInSearch(const UnicodeString& text, Word key) {
        MainForm->Edit1->SetText(text);
        char16_t keyChar = 0;
        // The handler can change the key through its argument, and clearing it would swallow the
        // key press. The copy keeps the value to compare with.
        const Word pressed = key;
        MainForm->Edit1KeyDown(MainForm->Edit1, key, keyChar, {});
        EXPECT_EQ(key, pressed) << "the key goes on to the field";
        EXPECT_EQ(MainForm->Edit1->Text(), text) << "the field keeps its text";
    }
    int assertionReports() const {
        int count = 0;
        // Pos counts from 1 and gives 0 when the text is absent, so each matching line adds one.
        // The count covers the whole run, so callers compare it with an earlier count.
        for (const UnicodeString& line : run->log()) count += line.Pos(u"ASSERTION FAILED") > 0;
        return count;
    }
    int registryReports() const {
        int count = 0;
        // Matches the text of the failed check itself, which tells a failed pane lookup from other
        // assertion reports.
        for (const UnicodeString& line : run->log()) count += line.Pos(u"m_Panes.find(paneName)") > 0;
        return count;
    }

    std::unique_ptr<MoMainFormRun> run;
    MoDefaultHandlerOpener previousOpener;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(MainFormLaunchers, ReturnInTheSearchBoxOpensTheQueryInBothPlaces) {
    struct Case {
        const char* what;
        const char16_t* text;
        std::vector<std::string> parts;
    };
    // The query is percent-encoded from its UTF-8 bytes: 検 is E6 A4 9C and 索 is E7 B4 A2. A space
    // becomes %20, and an ampersand becomes %26, since a bare one would end the parameter.
    const Case cases[] = {
        {"kanji", u"検索", {"&ie=UTF-8&q=%E6%A4%9C%E7%B4%A2&sa=", "gsc.q=%E6%A4%9C%E7%B4%A2&gsc.page=1"}},
        {"empty field", u"", {"&ie=UTF-8&q=&sa=", "gsc.q=&gsc.page=1"}},
        {"space and ampersand", u"a b&c", {"&q=a%20b%26c&sa=", "gsc.q=a%20b%26c&gsc.page=1"}},
    };
    for (const Case& c : cases) {
        opened.clear();
        typeInSearch(c.text, vkReturn);
        ASSERT_EQ(opened.size(), 1u) << c.what;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(opened[0].rfind(MoHelpSearchPage(), 0), 0u) << c.what << ": the build's search page";
        for (const std::string& part : c.parts) EXPECT_NE(opened[0].find(part), std::string::npos) << c.what;
    }
    opened.clear();
    // The field holds a valid query for both keys, so it is the key alone that keeps the search
    // from opening.
    typeInSearch(u"検索", vkA);
    typeInSearch(u"検索", vkTab);
    EXPECT_TRUE(opened.empty()) << "only Return searches";
    MainForm->OnLinkLabelClick(nullptr);
    EXPECT_TRUE(opened.empty()) << "a notice link changes nothing";
}

TEST_F(MainFormLaunchers, TheDialogHostsAndTheInterpolationChooserAnswerTheController) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    ASSERT_NE(hosts.dialogs, nullptr);
    EXPECT_NE(dynamic_cast<MoMainFormDialogs*>(hosts.dialogs), nullptr);
    EXPECT_NE(dynamic_cast<MoMainFormDialogs*>(hosts.toolDialogs), nullptr);
    // The cast comes before the comparison because the host part of the form need not have the
    // same address as the form itself.
    ASSERT_EQ(hosts.mainWindow, static_cast<MoMainWindowHost*>(MainForm));

    const std::vector<MoInterpolationType> types{MoInterpolationType::linear, MoInterpolationType::hermite};
    int shown = 0;
    // Picks the second entry while the current type is the first, so the hermite result can only
    // come from the menu.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        shown = static_cast<int>(items.size());
        return items.at(1);
    });
    EXPECT_EQ(hosts.mainWindow->showInterpolationSelector(types, MoInterpolationType::linear),
              MoInterpolationType::hermite);
    EXPECT_EQ(shown, 2);
    // The chooser outlives this test unless cleared, and it refers to a local variable.
    MoUiTest::SetPopupMenuChooser(nullptr);
}

TEST_F(MainFormLaunchers, RenderAllOpensTheRenderingDialogOnThePlayersAnimation) {
    MoProject project;
    showWalk(project);
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"RenderAll"));
    bool shown = false;
    UnicodeString baseName;
    // Queued first because the command does not return until the dialog closes. The callback runs
    // inside the modal loop, and without its Close call the test would wait forever.
    MoUiTest::Later([&] {
        shown = RenderingSettingFrm && RenderingSettingFrm->Visible() && MoIsFormShownAsModal(RenderingSettingFrm);
        if (RenderingSettingFrm) {
            baseName = RenderingSettingFrm->BaseFilename->Text();
            RenderingSettingFrm->Close();
        }
    });
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"RenderAll"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(baseName, u"walker_Walk");
    // The project is a local variable while the player and the controller live on, so both must
    // let go of it before the test returns.
    MoAnimePlayer::instance()->change(nullptr);
    gController.SetCurrentProject(nullptr, true);
}

TEST_F(MainFormLaunchers, MakeSpriteSheetOpensANewSpriteSheetDialogOverTheMainWindow) {
    EXPECT_TRUE(MoCommandDispatcher::MissingOperation(u"MakeSpriteSheet").IsEmpty());
    MoProject project;
    showWalk(project);
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"MakeSpriteSheet"));
    // The pointers are kept only for the null checks below. The forms are closed by then and must
    // not be used through them.
    std::vector<TTexturePackForm*> shown;
    // The second round shows that the command still works after its dialog has been closed once.
    for (int opening = 0; opening < 2; ++opening) {
        MoUiTest::Later([&] {
            auto* form = dynamic_cast<TTexturePackForm*>(MoGetTopModalForm());
            shown.push_back(form);
            if (form) form->Close();
        });
        EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"MakeSpriteSheet"));
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], nullptr);
    EXPECT_NE(shown[1], nullptr);
    MoAnimePlayer::instance()->change(nullptr);
    gController.SetCurrentProject(nullptr, true);
}

TEST_F(MainFormLaunchers, TheParticleEditorOpensModallyOnceAtATime) {
    ASSERT_NE(ParticleEditor, nullptr);
    ASSERT_NE(gOptions, nullptr);
    // Cleared so that the first opening shows its warning. Opening sets the flag, which keeps the
    // second opening silent.
    gOptions->openedEffectEditor = false;
    MoRecordingMessagePresenter& messages = *run->messages;
    // Owns the effect for the whole test, since the same raw pointer is opened three times.
    auto document = std::make_unique<MoEffectFile>();
    MoEffectFile* effect = document.get();
    // Both flags start with the value that fails the checks, so a callback that never ran would be
    // noticed.
    bool second = true;
    bool layoutEnabledWhileOpen = true;
    MoUiTest::Later([&] {
        // Runs while the outer call is still blocking. The nested call must return at once, and
        // the cancel result then ends the outer one.
        second = MoOpenEffectFile(effect);
        layoutEnabledWhileOpen = MainForm->MainFormLayout->Enabled();
        ParticleEditor->SetModalResult(mrCancel);
    });
    // True although the dialog ends with cancel: the result tells that the editor was opened, not
    // how it was left.
    EXPECT_TRUE(MoOpenEffectFile(effect));
    EXPECT_FALSE(second) << "the editor is already shown modally";
    EXPECT_FALSE(layoutEnabledWhileOpen);
    EXPECT_TRUE(MainForm->MainFormLayout->Enabled());
    EXPECT_EQ(ParticleEditor->effectFile(), effect);
    EXPECT_TRUE(gOptions->openedEffectEditor);
    ASSERT_GE(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].textId, u"Message_WarningEffectEditorFirstOpen");
    const std::size_t warnings = messages.requests().size();

    MoUiTest::Later([&] { ParticleEditor->SetModalResult(mrCancel); });
    EXPECT_TRUE(MoOpenEffectFile(effect));
    EXPECT_EQ(messages.requests().size(), warnings) << "the warning comes the first time only";

    // The attribute panel's open-effect button reaches the same editor.
    bool openedByPanel = false;
    MoUiTest::Later([&] {
        openedByPanel = ParticleEditor->isOpen() && MoIsFormShownAsModal(ParticleEditor);
        ParticleEditor->SetModalResult(mrCancel);
    });
    ASSERT_TRUE(MoGetAttributeEditorWindows().openEffect);
    MoGetAttributeEditorWindows().openEffect(effect);
    EXPECT_TRUE(openedByPanel);
}

TEST_F(MainFormLaunchers, ThePointerIsMeasuredFromThePanesWindow) {
    ASSERT_NE(MainForm->FindPane(u"ObjectList"), nullptr);
    MainForm->SetPaneFloating(u"ObjectList", true);
    MoUiTest::ProcessEvents();
    ASSERT_TRUE(MainForm->IsPaneFloating(u"ObjectList"));
    // Read after the pane was set floating, so that the form is the pane's own window.
    TForm* window = MainForm->FindPane(u"ObjectList")->form;
    ASSERT_NE(window, nullptr);
    window->SetBounds(100, 200, window->Width(), window->Height());
    // Relative to the window at (100, 200) the pointer is at 150 - 100 = 50 and 260 - 200 = 60,
    // with no offset for a floating pane.
    MoSetMousePos({150, 260});
    TPointF p = MainForm->GetMousePos(u"ObjectList");
    EXPECT_EQ(p.X, 50);
    EXPECT_EQ(p.Y, 60);

    MainForm->SetPaneFloating(u"ObjectList", false);
    MoUiTest::ProcessEvents();
    MainForm->SetBounds(10, 20, 1280, 800);
    // Docked, the main window at (10, 20) is the origin: 110 - 10 = 100 across and 220 - 20 - 44 =
    // 156 down.
    MoSetMousePos({110, 220});
    p = MainForm->GetMousePos(u"ObjectList");
    EXPECT_EQ(p.X, 100);
    EXPECT_EQ(p.Y, 156) << "docked panes lie 44 pixels below the window's top";
    // Taken just before the failing lookups, so that earlier reports in the log do not count.
    const int before = assertionReports();

    // An unregistered name is reported on every call and counts as docked.
    for (int call = 1; call <= 2; ++call) {
        p = MainForm->GetMousePos(u"Nowhere");
        EXPECT_EQ(assertionReports(), before + call);
        // Compared without an earlier count, so this also requires that no pane lookup failed
        // before the loop.
        EXPECT_EQ(registryReports(), call);
        EXPECT_EQ(p.X, 100);
        EXPECT_EQ(p.Y, 156);
    }
    EXPECT_EQ(MainForm->FindPane(u"Nowhere"), nullptr) << "the entry left behind stays unregistered";
}
