// The fields of the Misc, New Animation, Cell Map, Base Folder and export
// pages held to their ranges, and the preferences page on the options.

#include "app/dialogs/TEnvironmentPage1.h"
#include "app/dialogs/TProjectOptionPage2.h"
#include "app/dialogs/TProjectOptionPage3.h"
#include "app/dialogs/TProjectOptionPage5.h"
#include "app/dialogs/TProjectOptionPage6.h"
#include "app/dialogs/TProjectOptionPage8.h"
#include "app/project/MoProject.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/projectoption/ProjectOptionScene.h"
#include "tests/app/editing/MoCommandTestSupport.h"

namespace {

using Pages = ProjectOptionScene;

// Fetches a page by its kind without selecting it in the tree. That also reaches pages that are
// not shown, and the export page, which the tree does not list.
template <class Page>
Page& pageOf(TProjectOption& d, ProjectOptionPage kind) {
    auto* page = dynamic_cast<Page*>(d.page(kind));
    EXPECT_NE(page, nullptr);
    return *page;
}

}  // namespace

TEST_F(Pages, NumberFieldsKeepTheirRanges) {
    // Each row names a field and its exit handler through member pointers. The test sets the text
    // and calls the handler itself, so no focus has to move.
    struct Case {
        const char* what;
        TEdit* TProjectOptionPage6::*edit;
        void (TProjectOptionPage6::*leave)(TObject*);
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {"canvas width 0", &TProjectOptionPage6::Edit1, &TProjectOptionPage6::Edit1Exit, u"0", u"1"},
        {"canvas height above the limit", &TProjectOptionPage6::Edit2, &TProjectOptionPage6::Edit2Exit, u"123456",
         u"99999"},
        {"no frames", &TProjectOptionPage6::Edit_frameCount, &TProjectOptionPage6::Edit_frameCountExit, u"0", u"1"},
        {"an empty frame rate", &TProjectOptionPage6::Edit_fps, &TProjectOptionPage6::Edit_fpsExit, u"", u"1"},
        {"a frame rate", &TProjectOptionPage6::Edit_fps, &TProjectOptionPage6::Edit_fpsExit, u"24", u"24"},
    };
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultAnimation, [&](TProjectOption& d) {
        auto& animation = pageOf<TProjectOptionPage6>(d, ProjectOptionPage::DefaultAnimation);
        // The rows share one page, and what they leave behind is what OK stores: a canvas of 1 by
        // 99999 and, from the last row, 24 frames per second.
        for (const Case& c : cases) {
            (animation.*c.edit)->SetText(c.typed);
            (animation.*c.leave)(nullptr);
            EXPECT_EQ((animation.*c.edit)->Text(), UnicodeString(c.shown)) << c.what;
        }
        // Emptied without calling the exit handler, so OK itself has to cope with an empty field.
        // It stores one frame.
        animation.Edit_frameCount->SetText(u"");
        auto& misc = pageOf<TProjectOptionPage5>(d, ProjectOptionPage::Others);
        misc.Edit_UseDecimalDigit->SetText(u"7");
        misc.Edit_UseDecimalDigitExit(nullptr);
        EXPECT_EQ(misc.Edit_UseDecimalDigit->Text(), u"3");
        // The same for the decimal digits: leaving the field cut 7 down to 3, but the field is now
        // empty and its handler does not run again, so OK stores 0.
        misc.Edit_UseDecimalDigit->SetText(u"");
        d.Button1->Click();
    }));
    const MoAnimationSettings& a = project->animeSettings_;
    EXPECT_EQ(a.canvasSize.x, 1);
    EXPECT_EQ(a.canvasSize.y, 99999);
    EXPECT_EQ(a.frameCount, 1) << "an empty frame count is one frame";
    // The end frame follows from the count: with one frame, counted from 0, the last is frame 0.
    EXPECT_EQ(a.endFrame, 0);
    EXPECT_EQ(a.fps, 24);
    EXPECT_EQ(project->settings_.useDecimalDigit, 0);
}

TEST_F(Pages, PivotButtons) {
    // Matches none of the nine buttons, so none is pressed. OK must then leave the pivot alone;
    // falling back to some button would silently change the project's value.
    project->animeSettings_.pivot = MoVector2(0.25f, 0);
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultAnimation, [&](TProjectOption& d) {
        auto& animation = pageOf<TProjectOptionPage6>(d, ProjectOptionPage::DefaultAnimation);
        EXPECT_EQ(animation.pressedPivot(), -1) << "a pivot that is none of the nine";
        d.Button1->Click();
    }));
    EXPECT_EQ(project->animeSettings_.pivot.x, 0.25f);
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultAnimation, [&](TProjectOption& d) {
        auto& animation = pageOf<TProjectOptionPage6>(d, ProjectOptionPage::DefaultAnimation);
        // Button 6 stands for the pivot (-0.5, -0.5). The second click must not release it, or no
        // pivot would be chosen.
        animation.pivotButtons[6]->Click();
        animation.pivotButtons[6]->Click();
        EXPECT_EQ(animation.pressedPivot(), 6) << "clicking the pressed button keeps it pressed";
        d.Button1->Click();
    }));
    EXPECT_EQ(project->animeSettings_.pivot.x, -0.5f);
    EXPECT_EQ(project->animeSettings_.pivot.y, -0.5f);
}

TEST_F(Pages, CellMapModesAndTheHiddenPages) {
    // Stored values that the lists do not offer. The boxes fall back to Clamp, Nearest and MOAX,
    // but what OK does with them depends on whether the page is listed.
    project->settings_.wrapMode = static_cast<MoTexWrapMode>(7);
    project->settings_.filterMode = MoTexFilterMode::invalid;
    project->settings_.exportAnimeFileFormat = MoFileFormat::invalid;
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultCellMap, [&](TProjectOption& d) {
        auto& cellMap = pageOf<TProjectOptionPage8>(d, ProjectOptionPage::DefaultCellMap);
        EXPECT_EQ(cellMap.PopupBox1->Text(), u"Clamp") << "a stored mode outside the list";
        EXPECT_EQ(cellMap.PopupBox2->Text(), u"Nearest");
        auto& exportPage = pageOf<TProjectOptionPage2>(d, ProjectOptionPage::Export);
        EXPECT_EQ(exportPage.PopupBox1->Text(), u"MOAX");
        // The field cuts the 300 characters down to 240. The text also serves as a change that OK
        // must not store, because the export page is not listed.
        exportPage.ConverterOptionEdit->SetText(UnicodeString(std::u16string(300, u'x').c_str()));
        EXPECT_EQ(exportPage.ConverterOptionEdit->Text().Length(), 240);
        d.Button1->Click();
    }));
    // The listed Cell Map page writes back what it shows, so the unknown mode 7 becomes clamp. The
    // export format below stays invalid, although its box showed MOAX.
    EXPECT_EQ(project->settings_.wrapMode, MoTexWrapMode::clamp);
    EXPECT_EQ(project->settings_.exportAnimeFileFormat, MoFileFormat::invalid) << "an unlisted page stores nothing";
    EXPECT_TRUE(project->settings_.moConverterOptions.IsEmpty());
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::DefaultCellMap, [&](TProjectOption& d) {
        auto& cellMap = pageOf<TProjectOptionPage8>(d, ProjectOptionPage::DefaultCellMap);
        // The index is the position in the list: 2 is Mirror in the wrap box and 0 is Nearest in
        // the filter box.
        cellMap.PopupBox1->SetItemIndex(2);
        cellMap.PopupBox2->SetItemIndex(0);
        EXPECT_EQ(cellMap.PopupBox1->Text(), u"Mirror");
        d.Button1->Click();
    }));
    EXPECT_EQ(project->settings_.wrapMode, MoTexWrapMode::mirror);
    EXPECT_EQ(project->settings_.filterMode, MoTexFilterMode::nearest);
}

TEST_F(Pages, ResetShowsTheDefaults) {
    // Answers the question that Reset asks. The step never presses OK, so run cancels the dialog
    // and the project keeps its folders.
    presenter->queuePress(MoMsgDlgBtn::Yes);
    EXPECT_FALSE(run(TProjectOptionMode::Project, ProjectOptionPage::BaseFolder, [&](TProjectOption& d) {
        d.Button3->Click();
        auto& folders = pageOf<TProjectOptionPage3>(d, ProjectOptionPage::BaseFolder);
        std::vector<UnicodeString> shown;
        for (TEdit* edit : folders.edits) shown.push_back(edit->Text());
        EXPECT_EQ(shown, (std::vector<UnicodeString>{u"", u"", u"", u"", u"Export"}));
        // Reset reaches every page checked here, not just the shown one: Base Folder is open, yet
        // the filter on Cell Map changes too.
        EXPECT_EQ(pageOf<TProjectOptionPage8>(d, ProjectOptionPage::DefaultCellMap).PopupBox2->Text(), u"Bilinear");
    }));
    EXPECT_EQ(project->settings_.animeBaseDirectory, u"anime") << "Cancel after Reset changes nothing";
}

TEST_F(Pages, Preferences) {
    options.language = MoLanguage::en;
    options.curveParameterSettings.frame = 7;
    options.cellListViewSettings.itemHeight = 96;
    // Below the range, above it and inside it. The last row stays in the field, so 40 is the
    // height OK stores.
    const struct {
        const char16_t* typed;
        const char16_t* shown;
    } heights[] = {{u"5", u"16"}, {u"300", u"256"}, {u"40", u"40"}};
    ASSERT_TRUE(run(TProjectOptionMode::Environment, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TEnvironmentPage1*>(d.pages().at(0));
        for (const auto& h : heights) {
            page.CellItemHeightEdit->SetText(h.typed);
            page.CellItemHeightEditExit(nullptr);
            EXPECT_EQ(page.CellItemHeightEdit->Text(), UnicodeString(h.shown));
        }
        // The check box has the opposite sense of the option: unchecked stores dontQueryDeleteFile
        // as true.
        page.CheckBox_dontQueryDeleteFile->SetIsChecked(false);
        // The position in the list equals the value of the language enum. Changing from en to ja
        // is what brings up the restart message after OK.
        page.LanguagePopupBox->SetItemIndex(static_cast<int>(MoLanguage::ja));
        d.Button1->Click();
    }));
    EXPECT_EQ(asked(), std::vector<UnicodeString>{u"Message_InfoRestartToApplyChange"});
    EXPECT_EQ(options.language, MoLanguage::ja);
    EXPECT_EQ(options.cellListViewSettings.itemHeight, 40);
    EXPECT_TRUE(options.dontQueryDeleteFile);

    // Changed directly in the options, so that the second run can show Reset clearing it.
    options.logCommand = true;
    presenter->queuePress(MoMsgDlgBtn::Yes);
    ASSERT_TRUE(run(TProjectOptionMode::Environment, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        d.Button3->Click();
        d.Button1->Click();
    }));
    // One restart message from the first run and one reset question from the second. A third entry
    // would mean that OK had asked for a restart again.
    EXPECT_EQ(asked().size(), 2u) << "a reset of other options needs no restart";
    EXPECT_FALSE(options.logCommand);
    EXPECT_FALSE(options.dontQueryDeleteFile);
    // This is the default and not the 96 set at the start, which the first OK had replaced with
    // 40.
    EXPECT_EQ(options.cellListViewSettings.itemHeight, 96);
    EXPECT_EQ(options.language, MoLanguage::ja) << "reset keeps the language";
    EXPECT_EQ(options.curveParameterSettings.frame, 7) << "and the curve editor's settings";
    EXPECT_EQ(options.xmlParser, u"pugixml");
}

// The item height is a number input like the two fields beside it: Up,
// Down and the wheel step it within 16 to 256, an emptied field commits 48,
// and a height typed out of the range shows the range's end aloud.
TEST_F(Pages, TheItemHeightStepsWithinItsRange) {
    options.cellListViewSettings.itemHeight = 96;
    const struct {
        const char* what;
        const char16_t* typed;  // null: the shown height stays
        std::vector<Word> keys;
        int wheel;
        const char16_t* shown;
        int beeps;
    } cases[] = {
        {"Up", nullptr, {vkUp}, 0, u"97", 0},
        {"Down twice", nullptr, {vkDown, vkDown}, 0, u"95", 0},
        {"the wheel up", nullptr, {}, 120, u"96", 0},
        {"the wheel down", nullptr, {}, -120, u"95", 0},
        {"Up at the top", u"256", {vkUp}, 0, u"256", 0},
        {"Down at the bottom", u"16", {vkDown}, 0, u"16", 0},
        {"Up from an empty field", u"", {vkUp}, 0, u"49", 0},
        {"an emptied field left", u"", {vkTab}, 0, u"48", 0},
        {"too high, typed", u"300", {}, 0, u"256", 1},
        {"too low, left", u"5", {vkTab}, 0, u"16", 1},
    };
    ASSERT_TRUE(run(TProjectOptionMode::Environment, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TEnvironmentPage1*>(d.pages().at(0));
        TEdit* height = page.CellItemHeightEdit;
        EXPECT_EQ(height->Text(), u"96");
        // Rows with a null text go on from the height the row before left: 96, 97, 95, 96, 95.
        // Their order therefore matters. From the empty field, Up counts from 48 and gives 49.
        for (const auto& c : cases) {
            // Needed in every round, since the rows that end with Tab move the focus away.
            height->SetFocus();
            // Only a null pointer skips the typing. An empty text still comes in here, so the
            // field is cleared and nothing is typed.
            if (c.typed) {
                height->SelectAll();
                MoUiTest::KeyPress(&d, vkDelete);
                // Created after the field was cleared, so it counts only beeps from the typing and
                // the keys of this row. 300 is corrected while it is typed, but 5 only when Tab
                // leaves the field, as it could still become 50.
                MoInstalledBeepCounter beeps;
                MoUiTest::Type(&d, c.typed);
                for (Word key : c.keys) MoUiTest::KeyPress(&d, key);
                EXPECT_EQ(beeps.beeps, c.beeps) << c.what;
            } else {
                for (Word key : c.keys) MoUiTest::KeyPress(&d, key);
            }
            if (c.wheel) MoUiTest::Wheel(height, c.wheel);
            EXPECT_EQ(height->Text(), UnicodeString(c.shown)) << c.what;
        }
        // The last row left 16 in the field and the focus elsewhere. Up makes it 17, and OK must
        // store that without the field being left first.
        height->SetFocus();
        MoUiTest::KeyPress(&d, vkUp);
        d.Button1->Click();
    }));
    EXPECT_EQ(options.cellListViewSettings.itemHeight, 17) << "OK stores the stepped height";
}

TEST_F(Pages, PickedBaseFolders) {
    std::vector<TMoFileRequest> requests;
    UnicodeString answer;
    // Replaces the folder picker with one that notes each request and returns answer; while answer
    // is empty it acts as cancelled. It refers to locals of this test, so the previous picker is
    // put back at the end.
    TMoFilePresenter previous =
        MoSetFilePresenter([&](const TMoFileRequest& request, std::vector<UnicodeString>& chosen) {
            requests.push_back(request);
            if (answer.IsEmpty()) return false;
            chosen.push_back(answer);
            return true;
        });
    const UnicodeString projectFolder = project->projectDirectory;
    run(TProjectOptionMode::Project, ProjectOptionPage::BaseFolder, [&](TProjectOption& d) {
        auto& folders = pageOf<TProjectOptionPage3>(d, ProjectOptionPage::BaseFolder);
        folders.edits[0]->SetText(u"nowhere");
        folders.buttons[0]->Click();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].initialDir, projectFolder) << "a folder that does not exist starts at the project";
        EXPECT_EQ(folders.edits[0]->Text(), u"nowhere") << "cancelled: unchanged";
        // From here on the picker returns a folder. This one lies inside the project, so the field
        // shows just cellmaps instead of the full path.
        answer = projectFolder + u"/cellmaps";
        folders.buttons[1]->Click();
        EXPECT_EQ(folders.edits[1]->Text(), u"cellmaps") << "inside the project: relative";
    });
    // Mixes both separators on purpose: the field must show /somewhere/else with forward slashes
    // only.
    answer = u"/somewhere\\else";
    run(TProjectOptionMode::DefaultProject, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& folders = pageOf<TProjectOptionPage3>(d, ProjectOptionPage::BaseFolder);
        folders.buttons[2]->Click();
        EXPECT_EQ(folders.edits[2]->Text(), u"/somewhere/else") << "the defaults keep absolute folders";
    });
    MoSetFilePresenter(previous);
}
