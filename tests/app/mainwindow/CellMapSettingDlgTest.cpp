// The cell-map settings dialog as "CellMapSetting" opens it on the current
// cell map: the override switch enables the two pop-up boxes, OK writes the
// three fields without an undo step and keeps the map marked modified,
// Cancel, Escape and the close box change nothing, a mode from a file that
// the lists do not hold selects their first item, and the defaults button
// opens the project settings on their cell-map page.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/dialogs/TCellMapSettingDlg.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Remembers how the project settings were asked to open.
class ProjectOptionsRecorder final : public MoToolDialogHost {
public:
    // Only records the request, in call order, so the list also shows how often the button asked.
    void projectOptions(int mode, int page) override { opened.emplace_back(mode, page); }
    std::vector<std::pair<int, int>> opened;
};

// Runs the command in the real main window on a project with a single cell map. The tests change
// and check that map directly through the raw pointer, which is good only while the project is the
// current one.
class CellMapSettings : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        MoUiTest::ProcessEvents();
        auto* project = new MoProject();
        project->projectDirectory = u"/tmp/motiloom-cellmap-settings";
        map = new MoCellMap();
        map->path = u"maps/body.moce";
        map->imagePath = u"body.png";
        // The one cell the map starts with; the undo test counts on getting back to exactly this
        // one.
        auto* cell = new MoCell();
        cell->name = u"arm";
        cell->size = {16, 16};
        map->addCell(cell, nullptr);
        project->addCellMap(map);
        // Done after the map is added, so that building the project does not count as an unsaved
        // change.
        project->undoBuffer()->markSaved();
        // The project becomes current before its map does, and the command states are refreshed
        // once both are set.
        gController.SetCurrentProject(project, false);
        gController.SetCurrentCellMap(map, true);
        MainForm->UpdateCommandStates(true);
        MoUiTest::ProcessEvents();
    }
    void TearDown() override {
        // The chooser outlives a single test, so it is cleared here even if a test stopped early.
        MoUiTest::SetPopupMenuChooser(nullptr);
        // Takes the project away from the window while the window still exists.
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        run.reset();
    }

    // Puts the map into a known, unmodified state. The fields are written directly and unchecked,
    // which lets a case store modes that the lists do not hold.
    void setMap(bool override, MoTexWrapMode wrap, MoTexFilterMode filter) {
        map->overrideTexSettings = override;
        map->wrapMode = wrap;
        map->filterMode = filter;
        // Comes after the field writes, so the new values count as the saved state; the caption is
        // then brought up to date from it.
        map->undoBuffer()->markSaved();
        MoViewUpdater::UpdateProjectModified(gController.getProject());
        // Pos counts from 1 and gives 0 when nothing is found, so 1 means that the caption begins
        // with the modified mark.
        ASSERT_NE(MainForm->Caption().Pos(u"* "), 1) << MainForm->Caption().ToUtf8();
    }
    // Runs the command; act gets the dialog it shows.
    void openAndAct(const std::function<void(TCellMapSettingDlg&)>& act) {
        ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"CellMapSetting"));
        bool shown = false;
        // Queued first, as the command returns only after the dialog has closed.
        MoUiTest::Later([&] {
            TCellMapSettingDlg* dialog = CellMapSettingDlg;
            shown = dialog && dialog->Visible() && MoIsFormShownAsModal(dialog);
            // Only a missing dialog ends the callback. One that exists but is not shown modally
            // still gets act, and fails the check on shown below.
            if (!dialog) return;
            act(*dialog);
            // Whatever act left open goes.
            if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
        });
        EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"CellMapSetting"));
        EXPECT_TRUE(shown);
        // The dialog is gone once the command returns, so whatever a test wants to know about it
        // has to be copied out inside act.
        EXPECT_EQ(CellMapSettingDlg, nullptr) << "made for one use";
    }
    // The pop-up box's menu answered with the item of that text.
    static void choose(TPopupBox* box, const UnicodeString& text) {
        // Set before the click, because the click opens the menu and the answer is needed then.
        MoUiTest::SetPopupMenuChooser([text](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* item : items)
                if (item->Text() == text) return item;
            // No item of that text means no choice; the box then keeps its old text and the
            // comparison at the end reports it.
            return nullptr;
        });
        MoUiTest::Click(box);
        MoUiTest::SetPopupMenuChooser(nullptr);
        EXPECT_EQ(box->Text(), text);
    }
    static std::vector<UnicodeString> items(TPopupBox* box) {
        std::vector<UnicodeString> texts;
        for (int i = 0; i < box->Items()->Count(); ++i) texts.push_back(box->Items()->Get(i));
        return texts;
    }
    // True when all four controls are enabled, false when none is. A mixture is reported as a
    // failure and also returns false.
    static bool popupsEnabled(TCellMapSettingDlg& d) {
        const bool all = d.Label1->Enabled() && d.Label2->Enabled() && d.PopupBox1->Enabled() && d.PopupBox2->Enabled();
        const bool none = !d.Label1->Enabled() && !d.Label2->Enabled() && !d.PopupBox1->Enabled() &&
                          !d.PopupBox2->Enabled();
        EXPECT_TRUE(all || none) << "the labels and pop-up boxes go together";
        return all;
    }

    std::unique_ptr<MoMainFormRun> run;
    MoCellMap* map = nullptr;
};

}  // namespace

TEST_F(CellMapSettings, TheOverrideEnablesThePopupsThatOfferTheModesByName) {
    // Mirror and linear are the last entries of their lists, so seeing them selected shows that
    // the boxes follow the map and do not just start at their first item.
    setMap(false, MoTexWrapMode::mirror, MoTexFilterMode::linear);
    openAndAct([&](TCellMapSettingDlg& d) {
        EXPECT_EQ(d.Caption(), u"Cell Map Settings");
        EXPECT_EQ(d.OpenDefaultSettingButton->Text(), u"Project Default Settings");
        EXPECT_EQ(d.CheckBox1->Text(), u"Override Settings");
        EXPECT_EQ(items(d.PopupBox1), (std::vector<UnicodeString>{u"Clamp", u"Repeat", u"Mirror"}));
        EXPECT_EQ(items(d.PopupBox2), (std::vector<UnicodeString>{u"Nearest", u"Bilinear"}));
        EXPECT_EQ(d.PopupBox1->Text(), u"Mirror");
        EXPECT_EQ(d.PopupBox2->Text(), u"Bilinear");
        EXPECT_FALSE(d.CheckBox1->IsChecked());
        EXPECT_FALSE(popupsEnabled(d));
        MoUiTest::Click(d.CheckBox1);
        EXPECT_TRUE(popupsEnabled(d));
        MoUiTest::ProcessEvents(20);
        std::filesystem::create_directories(MO_ARTIFACT_DIR "/forms");
        EXPECT_TRUE(MoUiTest::GrabToPng(&d, MO_ARTIFACT_DIR "/forms/CellMapSettingDlg.png"));
        // The second click checks the way back: unchecking has to disable the boxes again.
        MoUiTest::Click(d.CheckBox1);
        EXPECT_FALSE(popupsEnabled(d));
        MoUiTest::Click(d.Button2);
    });
}

TEST_F(CellMapSettings, OkWritesTheThreeFieldsWithoutUndoAndEveryOtherCloseNothing) {
    struct Case {
        const char* what;
        bool override;
        MoTexWrapMode wrap;
        MoTexFilterMode filter;
        std::function<void(TCellMapSettingDlg&)> act;
        // Says whether the map ends up marked modified, apart from the wanted values: Return as OK
        // stores the same values it found and still marks the map.
        bool written;
        bool wantOverride;
        MoTexWrapMode wantWrap;
        MoTexFilterMode wantFilter;
    };
    // For cases that start with the override off: the click on the switch has to come first, since
    // the boxes are disabled until then.
    const auto changePopups = [](TCellMapSettingDlg& d) {
        MoUiTest::Click(d.CheckBox1);
        choose(d.PopupBox1, u"Repeat");
        choose(d.PopupBox2, u"Nearest");
    };
    const Case cases[] = {
        {"OK with the override unchecked still stores both pop-ups", true, MoTexWrapMode::mirror,
         MoTexFilterMode::linear,
         [](TCellMapSettingDlg& d) {
             // Chosen while the override is still on; unchecking it first would disable both
             // boxes. OK then has to store their values although they are disabled.
             choose(d.PopupBox1, u"Repeat");
             choose(d.PopupBox2, u"Nearest");
             MoUiTest::Click(d.CheckBox1);
             MoUiTest::Click(d.Button1);
         },
         true, false, MoTexWrapMode::repeat, MoTexFilterMode::nearest},
        {"Return is OK", true, MoTexWrapMode::repeat, MoTexFilterMode::nearest,
         [](TCellMapSettingDlg& d) {
             // With the focus on the check box, Return can't be taken for a press of a focused OK
             // button. If this fails, openAndAct cancels the dialog.
             ASSERT_EQ(d.Focused(), d.CheckBox1);
             MoUiTest::KeyPress(&d, vkReturn);
         },
         true, true, MoTexWrapMode::repeat, MoTexFilterMode::nearest},
        {"Cancel after changing the pop-ups", false, MoTexWrapMode::mirror, MoTexFilterMode::linear,
         [&](TCellMapSettingDlg& d) {
             changePopups(d);
             MoUiTest::Click(d.Button2);
         },
         false, false, MoTexWrapMode::mirror, MoTexFilterMode::linear},
        {"Escape", false, MoTexWrapMode::mirror, MoTexFilterMode::linear,
         [&](TCellMapSettingDlg& d) {
             changePopups(d);
             MoUiTest::KeyPress(&d, vkEscape);
         },
         false, false, MoTexWrapMode::mirror, MoTexFilterMode::linear},
        {"the close box", false, MoTexWrapMode::mirror, MoTexFilterMode::linear,
         [&](TCellMapSettingDlg& d) {
             changePopups(d);
             d.Close();
         },
         false, false, MoTexWrapMode::mirror, MoTexFilterMode::linear},
        {"modes from a file outside the lists show the first items, which OK stores", true,
         static_cast<MoTexWrapMode>(7), static_cast<MoTexFilterMode>(5),
         [](TCellMapSettingDlg& d) {
             // The map holds 7 and 5 while the lists have three and two items. Both boxes fall
             // back to their first item, and OK replaces the odd values by clamp and nearest.
             EXPECT_EQ(d.PopupBox1->Text(), u"Clamp");
             EXPECT_EQ(d.PopupBox2->Text(), u"Nearest");
             EXPECT_TRUE(popupsEnabled(d));
             MoUiTest::Click(d.Button1);
         },
         true, true, MoTexWrapMode::clamp, MoTexFilterMode::nearest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one map, so each starts by writing its own values over the last result
        // and marking them saved.
        setMap(c.override, c.wrap, c.filter);
        ASSERT_FALSE(map->modified);
        // Counted just before the dialog opens; only a step added by the dialog can change it.
        const std::size_t steps = map->undoBuffer()->undoStack().size();
        openAndAct(c.act);
        EXPECT_EQ(map->overrideTexSettings, c.wantOverride);
        EXPECT_EQ(map->wrapMode, c.wantWrap);
        EXPECT_EQ(map->filterMode, c.wantFilter);
        EXPECT_EQ(map->modified, c.written);
        EXPECT_EQ(map->undoBuffer()->undoStack().size(), steps) << "no undo step";
        // The caption has to agree with the map: the mark stands at its start exactly when the
        // change was written.
        EXPECT_EQ(MainForm->Caption().Pos(u"* ") == 1, c.written) << MainForm->Caption().ToUtf8();
    }
}

// The map's own edits before the change undone back to its saved state
// leave it marked: otherwise the settings would go unsaved.
TEST_F(CellMapSettings, UndoingTheMapsEarlierEditsKeepsTheChangeMarkedModified) {
    setMap(false, MoTexWrapMode::clamp, MoTexFilterMode::linear);
    MoCell* added = nullptr;
    // Adds a second cell as an ordinary undoable edit, so the buffer has one step beyond its saved
    // state when the settings change.
    map->pushUndo(std::unique_ptr<MoUndoCommand>(MoCellMap::createAddCellUndo(map, nullptr, nullptr, &added)), true);
    ASSERT_TRUE(map->modified);
    openAndAct([](TCellMapSettingDlg& d) {
        MoUiTest::Click(d.CheckBox1);
        choose(d.PopupBox1, u"Mirror");
        MoUiTest::Click(d.Button1);
    });
    // Takes the buffer back to the saved state. The cell goes, leaving one, but the settings are
    // not part of the undo steps and are still unsaved, so the map must stay marked.
    ASSERT_TRUE(map->undoBuffer()->undo());
    EXPECT_EQ(map->cellList.size(), 1u);
    EXPECT_TRUE(map->modified);
    EXPECT_TRUE(map->overrideTexSettings) << "undo does not revert the settings";
    EXPECT_EQ(map->wrapMode, MoTexWrapMode::mirror);
    // Moving forward again must not clear the mark either.
    ASSERT_TRUE(map->undoBuffer()->redo());
    EXPECT_TRUE(map->modified);
}

TEST_F(CellMapSettings, TheDefaultsButtonOpensTheProjectSettingsOnTheirCellMapPage) {
    setMap(false, MoTexWrapMode::clamp, MoTexFilterMode::linear);
    // The main window's own dialogs: the button works once they show the
    // project settings.
    openAndAct([](TCellMapSettingDlg& d) {
        // With the window's own host, the button is enabled exactly when that host implements the
        // operation.
        EXPECT_EQ(d.OpenDefaultSettingButton->Enabled(), MoHostImplements(MO_HOST_OPERATION(toolDialogs, projectOptions)));
        MoUiTest::Click(d.Button2);
    });

    MoControllerHosts& hosts = MoGetControllerHosts();
    // Kept so that it can be put back before the recorder, a local object, goes out of scope.
    MoToolDialogHost* previous = hosts.toolDialogs;
    ProjectOptionsRecorder recorder;
    hosts.toolDialogs = &recorder;
    bool stillOpen = false;
    openAndAct([&](TCellMapSettingDlg& d) {
        ASSERT_TRUE(d.OpenDefaultSettingButton->Enabled());
        MoUiTest::Click(d.OpenDefaultSettingButton);
        // Read inside the callback, while the dialog still exists: opening the project settings
        // must not close it.
        stillOpen = d.ModalResult() == mrNone;
        MoUiTest::Click(d.Button2);
    });
    hosts.toolDialogs = previous;
    // Exactly one request, with mode 0 and page 6.
    EXPECT_EQ(recorder.opened, (std::vector<std::pair<int, int>>{{0, 6}})) << "project mode, the default cell-map page";
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(map->modified);
}
