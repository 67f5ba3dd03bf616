// The settings dialog as a host: its modes and pages, the page it opens
// on, what OK applies to the project (pending base folders, the modified
// mark, the defaults), Reset, Cancel and the kept window size.

#include "app/dialogs/TEnvironmentPage1.h"
#include "app/dialogs/TProjectOption.h"
#include "app/dialogs/TProjectOptionPage3.h"
#include "app/dialogs/TProjectOptionPage4.h"
#include "app/dialogs/TProjectOptionPage6.h"
#include "app/dialogs/TProjectOptionPage8.h"
#include "app/project/MoProject.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/projectoption/ProjectOptionScene.h"

#include <functional>

namespace {

using Host = ProjectOptionScene;

// Falls back to "(none)" when no page or no header text exists, so a comparison fails with a
// readable text instead of a null dereference.
UnicodeString shownTitle(const TProjectOption& d) {
    const TProjectOptionPageBase* page = d.shownPage();
    return page && page->HeaderText ? page->HeaderText->Text() : UnicodeString(u"(none)");
}

// Collects header items and page items alike, in tree order, so a comparison checks the order and
// the headers too.
std::vector<UnicodeString> treeTexts(const TProjectOption& d) {
    std::vector<UnicodeString> texts;
    for (int i = 0; i < d.TV->GlobalCount(); ++i) texts.push_back(d.TV->ItemByGlobalIndex(i)->Text());
    return texts;
}

// The ASSERT returns from this helper only. With an unknown text the failure is recorded, but the
// calling step goes on with the page shown before.
void choose(TProjectOption& d, const UnicodeString& text) {
    TTreeViewItem* item = d.TV->ItemByText(text);
    ASSERT_NE(item, nullptr);
    d.TV->SetSelected(item);
}

}  // namespace

TEST_F(Host, ModesPagesAndTheirPictures) {
    // SetUp sets the last page to Compatibility, so LastPage opens there. The step presses neither
    // OK nor Cancel, so run cancels and the result is false.
    EXPECT_FALSE(run(TProjectOptionMode::Project, ProjectOptionPage::LastPage, [&](TProjectOption& d) {
        EXPECT_EQ(d.Caption(), u"Project Settings");
        EXPECT_EQ(shownTitle(d), u"Compatibility");
        EXPECT_EQ(treeTexts(d), (std::vector<UnicodeString>{u"General", u"Compatibility", u"Misc", u"Base Folder",
                                                              u"Default Settings", u"New Animation", u"Cell Map"}));
        // The tree has seven items but only five pages: General and Default Settings are headers.
        EXPECT_EQ(d.pages().size(), 5u) << "import and export are built but not listed";
        EXPECT_TRUE(d.Button_ProjDef->Visible());
        // Each title is paired with the blank-free name its picture is saved under. The order
        // matters below: Cell Map comes last and is the page still shown when the loop ends.
        const std::pair<const char16_t*, const char*> pages[] = {
            {u"Compatibility", "Compatibility"}, {u"Misc", "Misc"},         {u"Base Folder", "BaseFolder"},
            {u"New Animation", "NewAnimation"},  {u"Cell Map", "CellMap"}};
        for (const auto& [title, file] : pages) {
            choose(d, title);
            EXPECT_EQ(shownTitle(d), title);
            grab(&d, std::string("ProjectOption-") + file);
        }
        choose(d, u"General");
        EXPECT_EQ(shownTitle(d), u"Cell Map") << "a header item shows no page";
    }));
    EXPECT_FALSE(run(TProjectOptionMode::Environment, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        EXPECT_EQ(d.Caption(), u"Preferences");
        EXPECT_EQ(treeTexts(d), std::vector<UnicodeString>{u"General Settings"});
        EXPECT_EQ(shownTitle(d), u"General Settings");
        EXPECT_FALSE(d.Button_ProjDef->Visible());
        grab(&d, "ProjectOption-Environment");
    }));
    // Cell Map is remembered although the project dialog was cancelled. The Environment run in
    // between did not replace it, even though it was passed Compatibility.
    EXPECT_EQ(TProjectOption::lastPage(), ProjectOptionPage::DefaultCellMap);
}

TEST_F(Host, NoProjectNoDialog) {
    // Only the controller's pointer is cleared; the fixture's own pointer still holds the project.
    // Execute is called directly because no dialog opens, and the step that run queues would fail
    // for want of one.
    gController.project = nullptr;
    EXPECT_FALSE(TProjectOption::Execute(nullptr, TProjectOptionMode::Project, ProjectOptionPage::LastPage));
    ASSERT_EQ(presenter->requests().size(), 1u);
    EXPECT_EQ(presenter->requests()[0].text, u"No project exists");
    gController.project = project;
}

// The four runs build on each other through the static last page: Cell Map is chosen and
// cancelled, then found again by LastPage. A run on the defaults chooses Misc without being
// remembered, and at the end an explicitly passed page wins over the remembered one.
TEST_F(Host, ReopensOnTheLastProjectPage) {
    run(TProjectOptionMode::Project, ProjectOptionPage::LastPage, [&](TProjectOption& d) { choose(d, u"Cell Map"); });
    run(TProjectOptionMode::Project, ProjectOptionPage::LastPage,
        [&](TProjectOption& d) { EXPECT_EQ(shownTitle(d), u"Cell Map"); });
    run(TProjectOptionMode::DefaultProject, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        EXPECT_EQ(shownTitle(d), u"Compatibility");
        choose(d, u"Misc");
    });
    EXPECT_EQ(TProjectOption::lastPage(), ProjectOptionPage::DefaultCellMap) << "defaults mode leaves it";
    run(TProjectOptionMode::Project, ProjectOptionPage::DefaultAnimation,
        [&](TProjectOption& d) { EXPECT_EQ(shownTitle(d), u"New Animation"); });
}

TEST_F(Host, BaseFoldersBecomePendingTheExportFolderAppliesAtOnce) {
    const UnicodeString oldCellMaps = project->settings_.cellMapBaseDirectory;
    // Clears the mark first, so that a modified project after the run can only come from OK, which
    // is pressed here with no field changed.
    project->setDirty(false);
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::LastPage, [&](TProjectOption& d) {
        d.Button1->Click();
    }));
    EXPECT_TRUE(project->isModified()) << "OK always marks the project modified";
    EXPECT_TRUE(asked().empty());
    EXPECT_FALSE(project->hasPendingSettings_);

    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::BaseFolder, [&](TProjectOption& d) {
        auto* page = dynamic_cast<TProjectOptionPage3*>(d.shownPage());
        ASSERT_NE(page, nullptr);
        // Field 4 is the export folder and field 1, used further down, the cell map folder. The
        // export folder goes straight into settings_, while a new cell map folder goes into
        // pendingSettings_ and brings up a warning.
        page->edits[4]->SetText(u"Out");
        d.Button1->Click();
    }));
    EXPECT_TRUE(asked().empty()) << "a new export folder is silent";
    EXPECT_EQ(project->settings_.exportBaseDirectory, u"Out");

    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::BaseFolder, [&](TProjectOption& d) {
        dynamic_cast<TProjectOptionPage3*>(d.shownPage())->edits[1]->SetText(u"maps2");
        d.Button1->Click();
    }));
    // asked() covers the whole test, not just the last run. One entry here therefore also means
    // that the two earlier OKs showed nothing.
    EXPECT_EQ(asked(), std::vector<UnicodeString>{u"Message_WarningBaseDirChanged"});
    ASSERT_TRUE(project->hasPendingSettings_);
    EXPECT_EQ(project->pendingSettings_.cellMapBaseDirectory, u"maps2");
    EXPECT_EQ(project->settings_.cellMapBaseDirectory, oldCellMaps) << "the live project keeps its folder";
    // Confirms again with the folder unchanged from the pending copy. The field must show maps2
    // rather than the live folder, and OK must not warn a second time, so the count below stays at
    // one.
    run(TProjectOptionMode::Project, ProjectOptionPage::BaseFolder, [&](TProjectOption& d) {
        EXPECT_EQ(dynamic_cast<TProjectOptionPage3*>(d.shownPage())->edits[1]->Text(), u"maps2")
            << "the dialog starts from the pending copy";
        d.Button1->Click();
    });
    EXPECT_EQ(asked().size(), 1u) << "shown once";
}

TEST_F(Host, ResetCancelAndSetAsDefault) {
    // 640 by 480 differs from the default width of 320, so the test can tell the project's values
    // from the reset ones.
    project->animeSettings_.canvasSize = {640, 480};
    // Both the stored defaults and the project get a cell tag. If the defaults end up with none,
    // their old tag was replaced and the project's tag was not copied either.
    options.projectSettings.cellTags.push_back(MoTag());
    project->settings_.cellTags.push_back(MoTag());
    const MoProjectSettings before = project->settings_;
    // Queued before the dialog runs, since Reset asks its question while the step is inside the
    // click. Without it the presenter would give its standard answer, OK, instead of Yes.
    presenter->queuePress(MoMsgDlgBtn::Yes);
    EXPECT_FALSE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultAnimation, [&](TProjectOption& d) {
        d.Button3->Click();
        auto* page = dynamic_cast<TProjectOptionPage6*>(d.shownPage());
        EXPECT_EQ(page->Edit1->Text(), u"320") << "reset shows the defaults";
        d.Button2->Click();
    }));
    EXPECT_EQ(asked(), std::vector<UnicodeString>{u"Message_QueryResetSetting"});
    // Reset changed only the fields on the pages; after Cancel the project still has its width of
    // 640.
    EXPECT_EQ(project->animeSettings_.canvasSize.x, 640);

    EXPECT_FALSE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultAnimation, [&](TProjectOption& d) {
        dynamic_cast<TProjectOptionPage6*>(d.shownPage())->Edit2->SetText(u"200");
        // Copies what the pages show at this moment into the defaults, without waiting for OK. The
        // width of 640 comes from the project and the height of 200 from the field just typed, so
        // the defaults become 640 by 200 even though the dialog is then cancelled.
        d.Button_ProjDef->Click();
        d.Button2->Click();
    }));
    EXPECT_EQ(options.animeSettings.canvasSize.x, 640);
    EXPECT_EQ(options.animeSettings.canvasSize.y, 200);
    EXPECT_TRUE(options.projectSettings.cellTags.empty()) << "the copied defaults carry no cell tags";
    EXPECT_EQ(project->animeSettings_.canvasSize.y, 480) << "the project is not changed";
    EXPECT_EQ(project->settings_.cellTags.size(), before.cellTags.size());
}

TEST_F(Host, KeptWindowSize) {
    MoProjectOptionWindowSettings stored;
    // The width of 150 is too small on purpose: it comes back as at least 200, while the height of
    // 420 is kept. The upper bounds below leave less than 20 for the frame.
    stored.size = MoRectOf<int>(30, 40, 150, 420);
    TProjectOption::ProjectOption_SetSettings(&stored);
    run(TProjectOptionMode::Project, ProjectOptionPage::LastPage, [&](TProjectOption& d) {
        MoProjectOptionWindowSettings now;
        // Asked while the dialog is open, so the answer reflects the real window and not just the
        // values stored above.
        TProjectOption::ProjectOption_GetSettings(&now);
        // The window's size, its frame included.
        EXPECT_GE(now.size.w, 200);
        EXPECT_LT(now.size.w, 220);
        EXPECT_GE(now.size.h, 420);
        EXPECT_LT(now.size.h, 440);
    });
    TProjectOption::ResetWindowSettings();
    MoProjectOptionWindowSettings reset;
    TProjectOption::ProjectOption_GetSettings(&reset);
    EXPECT_EQ(reset.size, MoRectOf<int>(-1, -1, 717, 500));
}

TEST_F(Host, PreferencesOpenTheNewProjectDefaults) {
    options.projectSettings.cellTags.push_back(MoTag());
    EXPECT_FALSE(run(TProjectOptionMode::Environment, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto* page = dynamic_cast<TEnvironmentPage1*>(d.pages().at(0));
        ASSERT_NE(page, nullptr);
        // Queued before the click on the button, because that click returns only after the inner
        // dialog has closed. The references it captures stay valid for the same reason.
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents(5);
            TProjectOption* defaults = TProjectOption::openDialog();
            // openDialog() must now give the inner dialog. If it still gave the preferences, the
            // steps below would act on the wrong window.
            ASSERT_NE(defaults, &d);
            EXPECT_EQ(defaults->mode(), TProjectOptionMode::DefaultProject);
            EXPECT_EQ(defaults->Caption(), u"Project Default Settings");
            EXPECT_FALSE(defaults->Button_ProjDef->Visible());
            EXPECT_EQ(shownTitle(*defaults), u"Compatibility");
            choose(*defaults, u"New Animation");
            dynamic_cast<TProjectOptionPage6*>(defaults->shownPage())->Edit_fps->SetText(u"12");
            defaults->Button1->Click();
        });
        page->NewProjectSettingButton->Click();
        EXPECT_EQ(TProjectOption::openDialog(), &d) << "the preferences are the open dialog again";
        // Cancels the preferences only. The frame rate of 12 was already stored by OK in the inner
        // dialog, so it survives this.
        d.Button2->Click();
    }));
    EXPECT_EQ(options.animeSettings.fps, 12) << "the defaults are confirmed in the inner dialog";
    // Differs from the Set as Default button, which leaves the defaults without cell tags.
    EXPECT_EQ(options.projectSettings.cellTags.size(), 1u) << "confirmed defaults keep their cell tags";
    EXPECT_EQ(project->animeSettings_.fps, 30);
}

// Return is OK and Escape Cancel while the dialog runs, also when the focus
// is on a pop-up box or a push button, which would click themselves with
// the key: the page's Texture Wrap Mode box, the dialog's Reset button, a
// page's push button. Nothing of what they do runs.
TEST_F(Host, ReturnAndEscapeCloseTheDialogWhereverTheFocusIs) {
    // One row for each control and key. ok is the expected result of Execute, and stored the wrap
    // mode the project must have afterwards.
    struct Case {
        const char* what;
        // The control to focus, its page shown.
        std::function<TControl*(TProjectOption&)> focus;
        Word key;
        bool ok;
        MoTexWrapMode stored;
    };
    // Finds the box without changing the shown page, so it relies on the dialog having been opened
    // on Cell Map.
    const auto wrapBox = [](TProjectOption& d) -> TControl* {
        return dynamic_cast<TProjectOptionPage8&>(*d.page(ProjectOptionPage::DefaultCellMap)).PopupBox1;
    };
    // Compatibility's button that turns the three alpha switches on.
    const auto alphaButton = [](TProjectOption& d) -> TControl* {
        TProjectOptionPageBase* compatibility = d.page(ProjectOptionPage::Compatibility);
        // The dialog opens on Cell Map, so the page must be selected before its button can take
        // the focus.
        d.selectPage(compatibility);
        return dynamic_cast<TProjectOptionPage4&>(*compatibility).Btn_setPMAforVer5;
    };
    const Case cases[] = {
        {"Return on Texture Wrap Mode after Mirror was chosen in its list", wrapBox, vkReturn, true,
         MoTexWrapMode::mirror},
        {"Escape on Texture Wrap Mode after Mirror was chosen in its list", wrapBox, vkEscape, false,
         MoTexWrapMode::clamp},
        {"Return on the Reset button", [](TProjectOption& d) -> TControl* { return d.Button3; }, vkReturn, true,
         MoTexWrapMode::mirror},
        {"Return on a push button of Compatibility", alphaButton, vkReturn, true, MoTexWrapMode::mirror},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round starts from the same values. The first one stores mirror through Return;
        // without this line the Escape round would find mirror in the project and fail, although
        // Cancel had stored nothing.
        project->settings_.wrapMode = MoTexWrapMode::clamp;
        project->settings_.unpremultiplyAlpha = false;
        std::vector<UnicodeString> menus;  // the first item of each pop-up menu shown
        bool stillOpen = false;
        const bool result = run(TProjectOptionMode::Project, ProjectOptionPage::DefaultCellMap, [&](TProjectOption& d) {
            auto* wrap = dynamic_cast<TPopupBox*>(wrapBox(d));
            // Mirror chosen in the box's list, as the keys do: Space opens it.
            MoUiTest::SetPopupMenuChooser([](const std::vector<TMenuItem*>& items) { return items.at(2); });
            wrap->SetFocus();
            MoUiTest::KeyPress(&d, vkSpace);
            ASSERT_EQ(wrap->Text(), u"Mirror");
            // Replaces the first chooser only after Mirror was picked, so menus records just the
            // lists opened from here on. Returning null picks nothing.
            MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) {
                menus.push_back(items.empty() ? UnicodeString() : items.front()->Text());
                return nullptr;
            });
            TControl* target = c.focus(d);
            target->SetFocus();
            // Makes sure the key really goes to the control under test; otherwise the round could
            // pass with the focus elsewhere.
            ASSERT_EQ(d.Focused(), target);
            MoUiTest::KeyPress(&d, c.key);
            // Must be read inside the step: run cancels a dialog that is still open, and
            // afterwards an ignored Escape would look just like a working one.
            stillOpen = d.ModalResult() == mrNone;
        });
        // The chooser refers to menus, which ends with this round, so it must not stay installed.
        MoUiTest::SetPopupMenuChooser(nullptr);
        EXPECT_FALSE(stillOpen) << "the key closes the dialog";
        EXPECT_EQ(result, c.ok);
        EXPECT_EQ(project->settings_.wrapMode, c.stored);
        EXPECT_TRUE(menus.empty()) << "no pop-up list opened; the first: " << (menus.empty() ? "" : menus[0].ToUtf8());
        EXPECT_TRUE(asked().empty()) << "no question asked; the first: " << (asked().empty() ? "" : asked()[0].ToUtf8());
        EXPECT_FALSE(project->settings_.unpremultiplyAlpha) << "the alpha switches are left as they were";
    }
}
