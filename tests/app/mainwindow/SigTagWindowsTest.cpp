// The signal list, the sequence editor and the tag organiser in the main
// window as the program makes them: the Show command toggles the list by
// window id and the attribute panel's signal button opens it; "EditSequence"
// and "OpenCellTagOrganizer" run their dialogs and apply OK as one undo step.
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/dialogs/TSequenceEditorDialog.h"
#include "app/dialogs/TSequenceItemEditorDialog.h"
#include "app/dialogs/TTagEditor.h"
#include "app/dialogs/TTagOrganizer.h"
#include "app/dialogs/TTagSelector.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/compat/MoProjectOpen.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiTest.h"
#include "tests/app/compat/MoFixtureOpen.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class MainFormSigTag : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        ASSERT_FALSE(Application->Terminated());
    }
    void TearDown() override {
        // Closed as the user closes it: the project goes.
        gController.SetCurrentProject(nullptr, false);
        run.reset();
    }
    // A copy of the hero project, opened as the user opens one.
    MoProject* openHero() {
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                              std::filesystem::copy_options::recursive);
        return moOpenFixtureProject(folder.path("hero/hero.mopj"));
    }
    static int undoSteps() { return gUndoBuffer ? static_cast<int>(gUndoBuffer->undoStack.size()) : -1; }
    // The Cell List's reports of a tag that the project's list lacks.
    static std::vector<UnicodeString> unknownTagsDrawn(const MoLogRecorder& log) {
        std::vector<UnicodeString> found;
        for (const UnicodeString& line : log.lines())
            if (line.Pos(u"in cell tag list") > 0) found.push_back(line);
        return found;
    }

    MoTestFolder folder;
    std::unique_ptr<MoMainFormRun> run;
};

}  // namespace

TEST_F(MainFormSigTag, TheSignalListShowsByCommandAndFromTheAttributePanel) {
    ASSERT_NE(gSignalEditor, nullptr);
    EXPECT_EQ(MoGetControllerHosts().signalEditor, static_cast<MoToolWindowHost*>(gSignalEditor));
    MoMainWindowHost* host = MainForm;
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"ShowSignalEditor"));
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowSignalEditor"));
    EXPECT_TRUE(gSignalEditor->Visible());
    EXPECT_TRUE(host->isToolWindowVisible(MoWindowId::signalEditor));
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"ShowSignalEditor"));
    gSignalEditor->Activate();
    EXPECT_EQ(host->activeForm(), MoWindowId::signalEditor);
    MainForm->Activate();
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowSignalEditor"));
    EXPECT_FALSE(gSignalEditor->Visible());
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowSignalEditor"));

    const MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    ASSERT_TRUE(windows.signal);
    windows.signal();
    EXPECT_TRUE(gSignalEditor->Visible());
    // A layout reset puts it back hidden at its place.
    MainForm->resetLayoutSettings();
    EXPECT_FALSE(gSignalEditor->Visible());
    EXPECT_EQ(gSignalEditor->Left(), 140);
}

TEST_F(MainFormSigTag, EditSequenceAppliesOkAsOneUndoStep) {
    MoProject* project = openHero();
    ASSERT_NE(project, nullptr);
    MoSequencePack* moves = project->sequencepacks_.begin()->second;
    MoSequence* intro = moves->sequence(u"intro");
    ASSERT_NE(intro, nullptr);
    gController.SetCurrentSequence(intro);
    const int before = undoSteps();
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"EditSequence"));
    MoUiTest::Later([] {
        MoUiTest::ProcessEvents(5);
        TSequenceEditorDialog* dialog = nullptr;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* d = dynamic_cast<TSequenceEditorDialog*>(Screen->Forms(i)); d && d->Visible()) dialog = d;
        ASSERT_NE(dialog, nullptr);
        // The item editor: a pack without animations but its setup offers
        // nothing, so Cancel; then the type and OK.
        MoUiTest::Later([] {
            MoUiTest::ProcessEvents(5);
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (auto* e = dynamic_cast<TSequenceItemEditorDialog*>(Screen->Forms(i)); e && e->Visible()) {
                    EXPECT_FALSE(e->ButtonOK->Enabled()) << "hero has only its setup animation";
                    MoUiTest::Click(e->ButtonCancel);
                }
        });
        MoUiTest::DoubleClick(dialog->ListBoxList->ListItems(0));
        dialog->ComboBoxType->SetItemIndex(2);
        MoUiTest::Click(dialog->ButtonOK);
    });
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"EditSequence"));
    EXPECT_EQ(intro->type, MoSequenceType::top);
    EXPECT_EQ(undoSteps(), before + 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(intro->type, MoSequenceType::last);
}

// The Project pane shows a sequence's new number and name as soon as the
// editor's OK applies them, in both of its tabs, and again after an undo.
TEST_F(MainFormSigTag, TheProjectPaneFollowsTheSequenceEditor) {
    MainForm->SetBounds(40, 40, 1280, 800);
    MainForm->Show();
    MoProject* project = openHero();
    ASSERT_NE(project, nullptr);
    MoUiTest::ProcessEvents(50);   // the pane lays its rows out
    MoSequence* intro = project->sequencepacks_.begin()->second->sequence(u"intro");
    ASSERT_NE(intro, nullptr);
    const auto rowTexts = [&] {
        std::vector<UnicodeString> texts;
        for (MoSourceListItem* item : SourceListFloating->FindObjectItems(intro)) texts.push_back(item->Text());
        return texts;
    };
    ASSERT_EQ(rowTexts(), (std::vector<UnicodeString>{u"(0) - intro", u"(0) - intro"}));
    MoSourceListItem* row = nullptr;
    for (MoSourceListItem* item : SourceListFloating->FindObjectItems(intro))
        if (item->TreeView() == SourceListFloating->ShownTree()) row = item;
    ASSERT_NE(row, nullptr);
    // As the user opens it: a double click on the row. The editor shows a
    // few turns of the event loop later.
    std::function<void(int)> whenShown = [&](int turnsLeft) {
        TSequenceEditorDialog* dialog = nullptr;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* d = dynamic_cast<TSequenceEditorDialog*>(Screen->Forms(i)); d && d->Visible()) dialog = d;
        if (!dialog) {
            if (turnsLeft > 0) MoUiTest::Later([&, turnsLeft] { whenShown(turnsLeft - 1); }, 10);
            else ADD_FAILURE() << "no sequence editor";
            return;
        }
        for (auto [field, text] : {std::pair{dialog->TextBoxIndex, u"7"}, std::pair{dialog->TextBoxName, u"opening"}}) {
            MoUiTest::Click(field);
            field->SelectAll();
            MoUiTest::Type(dialog, text);
        }
        MoUiTest::Click(dialog->ButtonOK);
    };
    MoUiTest::Later([&] { whenShown(200); });
    MoUiTest::DoubleClick(row);
    for (int turn = 0; turn < 100 && intro->index != 7; ++turn) MoUiTest::ProcessEvents(10);
    EXPECT_EQ(intro->index, 7);
    EXPECT_EQ(intro->name, u"opening");
    EXPECT_EQ(rowTexts(), (std::vector<UnicodeString>{u"(7) - opening", u"(7) - opening"}));
    ASSERT_TRUE(gUndoBuffer->undo());
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(rowTexts(), (std::vector<UnicodeString>{u"(0) - intro", u"(0) - intro"}));
}

TEST_F(MainFormSigTag, TheOrganisersRenameReachesEveryCellInOneUndoStep) {
    MoProject* project = openHero();
    ASSERT_NE(project, nullptr);
    std::vector<MoCell*> tagged;
    for (const auto& [path, map] : project->cellmaps_)
        for (MoCell* cell : map->cellList)
            if (cell->hasTag(u"face")) tagged.push_back(cell);
    ASSERT_GE(tagged.size(), 2u) << "both cell maps have a cell tagged face";
    gController.SetCurrentCellMap(project->cellmaps_.begin()->second, true);
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"OpenCellTagOrganizer"));
    const int before = undoSteps();
    // The Cell List draws the cells' tags all the while: none of them is
    // ever missing from the project's list.
    MoLogRecorder log;
    const auto missingTags = [&] { return unknownTagsDrawn(log); };
    MoUiTest::Later([] {
        MoUiTest::ProcessEvents(5);
        ASSERT_TRUE(gTagOrganizer && gTagOrganizer->Visible());
        gTagOrganizer->TagListBox->SetItemIndex(0);
        // face → head → mask: the cells follow to the last name.
        for (const char16_t* name : {u"head", u"mask"}) {
            MoUiTest::Later([name] {
                MoUiTest::ProcessEvents(5);
                gTagEditor->NameEdit->SetText(name);
                MoUiTest::Click(gTagEditor->OkButton);
            });
            MoUiTest::Click(gTagOrganizer->EditButton);
        }
        MoUiTest::Click(gTagOrganizer->OkButton);
    });
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"OpenCellTagOrganizer"));
    ASSERT_EQ(project->settings_.cellTags.size(), 1u);
    EXPECT_EQ(project->settings_.cellTags[0].name, u"mask");
    for (MoCell* cell : tagged) EXPECT_EQ(cell->tags, std::set<UnicodeString>{u"mask"}) << cell->name.ToUtf8();
    EXPECT_EQ(undoSteps(), before + 1);
    MoUiTest::ProcessEvents(5);
    EXPECT_EQ(missingTags(), std::vector<UnicodeString>{}) << "renamed";
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(project->settings_.cellTags[0].name, u"face");
    for (MoCell* cell : tagged) EXPECT_TRUE(cell->hasTag(u"face"));
    MoUiTest::ProcessEvents(5);
    EXPECT_EQ(missingTags(), std::vector<UnicodeString>{}) << "undone";
    ASSERT_TRUE(gUndoBuffer->redo());
    MoUiTest::ProcessEvents(5);
    EXPECT_EQ(missingTags(), std::vector<UnicodeString>{}) << "redone";
}

// A tag added in the selector and given to the chosen cell: the Cell List
// draws the cell with it once the project's list holds it.
TEST_F(MainFormSigTag, TheSelectorsNewTagReachesTheCellWithTheProjectsList) {
    MoProject* project = openHero();
    ASSERT_NE(project, nullptr);
    MoCellMap* map = project->cellmaps_.begin()->second;
    gController.SetCurrentCellMap(map, true);
    MoCell* cell = map->cellList.front();
    gController.SetCurrentCell(cell, false);
    MoUiTest::ProcessEvents(5);
    ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"SelectCellTag"));
    MoLogRecorder log;
    MoUiTest::Later([] {
        MoUiTest::ProcessEvents(5);
        ASSERT_TRUE(gTagSelector && gTagSelector->Visible());
        MoUiTest::Later([] {
            MoUiTest::ProcessEvents(5);
            gTagEditor->NameEdit->SetText(u"hat");
            MoUiTest::Click(gTagEditor->OkButton);
        });
        MoUiTest::Click(gTagSelector->AddButton);
        MoUiTest::Click(gTagSelector->OkButton);
    });
    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"SelectCellTag"));
    MoUiTest::ProcessEvents(5);
    EXPECT_NE(project->cellTagNamed(u"hat"), nullptr);
    EXPECT_TRUE(cell->hasTag(u"hat"));
    EXPECT_EQ(unknownTagsDrawn(log), std::vector<UnicodeString>{});
}
