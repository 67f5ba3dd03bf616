// Cell, cell-map, cell-tag and rename commands run through the dispatcher on
// the fixture project: the body cell map holds c, a, b (mesh), d, e (mesh),
// f, and the setup animation of hero is current.

#include "MoProjectCommandScene.h"

#include "app/editing/MoControllerViewSink.h"

#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"

#include <fstream>

namespace {

// Drives cell commands through run and compares the cell map, the windows' recorded calls, the
// messages shown and the undo history with what is expected. A test puts its selection and
// scripted answers into hosts, messages or dialogs first, because the command reads them while it
// runs. The fixture starts with cell a current and with no history and no recorded calls. Many
// tests end with undoable(), which empties the history and so also brings the model back to its
// state before the command.
class MoCellCommands : public MoProjectCommandScene {
protected:
    void SetUp() override {
        MoProjectCommandScene::SetUp();
        // The controller's own sink, which hands selections to the windows.
        MoSetViewSink(MoControllerViewSink::shared());
        body = project().cellmaps_.at(u"body.moce");
        for (const auto& [name, mesh] : {std::pair{u"d", false}, std::pair{u"e", true}, std::pair{u"f", false}}) {
            auto* cell = new MoCell();
            cell->name = name;
            cell->ismesh = mesh;
            // Added in this order, the cells follow c, a, b. The tests compare whole name lists
            // and fixed indexes, so another order here breaks them.
            body->addCell(cell, nullptr);
        }
        gController.SetCurrentAnime(hero->getSetupAnimation());
        gController.SetCurrentCellMap(body, false);
        gController.SetCurrentCell(cell(u"a"), false);
        // Clearing comes after the selections, so that nothing done in setting up counts as a step
        // or a call of the command under test.
        gController.ClearUndo();
        hosts.calls.clear();
    }
    // Looks the name up afresh on each call: after a rename or a delete the old name gives null,
    // so keep the pointer when a cell has to be followed through a rename.
    MoCell* cell(const char16_t* name) { return body->findCellByName(name); }
    std::vector<std::string> cellNames() {
        std::vector<std::string> names;
        for (const MoCell* c : body->cellList) names.push_back(toUtf8String(c->name));
        return names;
    }
    // A part showing the cell, outside the undo history.
    MoPart* partShowing(const char16_t* name, MoPartType type, MoCell* shown) {
        MoCreatePartParams params;
        params.name = name;
        params.type = type;
        params.cell = shown;
        MoPart* part = gEditOperations->CreatePart(params);
        gController.ClearUndo();
        return part;
    }
    // Undoes until nothing is left and returns how many steps that took. It uses up the history,
    // so checks on the command's result must come before it and checks on the restored state after
    // it. An undo that fails ends the loop instead of repeating for ever.
    int undoable() {
        int steps = 0;
        while (gUndoBuffer->isUndoable() && gUndoBuffer->undo()) ++steps;
        return steps;
    }

    MoCellMap* body = nullptr;
};

TEST_F(MoCellCommands, DuplicatedCellsFollowTheLastSelectedOneInOrderInOneStep) {
    hosts.cellList.selection = {cell(u"a"), cell(u"e")};
    run(u"DuplicateCell");
    const std::vector<std::string> names = cellNames();
    // Six cells and two copies. The copies go behind e, the last selected cell, at indexes 5 and
    // 6, which pushes f from 5 to 7.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"c", "a", "b", "d", "e"}));
    // Just the first letter is compared, which ties a copy to its source without fixing how the
    // rest of the new name is formed.
    EXPECT_EQ(names[5].front(), 'a');
    EXPECT_EQ(names[6].front(), 'e');
    EXPECT_EQ(names[7], "f");
    EXPECT_EQ(hosts.cellList.selection, (std::vector<MoCell*>{body->cellList[5], body->cellList[6]}));
    // With both copies selected, the first of them becomes the current cell.
    EXPECT_EQ(gController.getCell_(), body->cellList[5]);
    EXPECT_EQ(undoable(), 1);
    EXPECT_EQ(cellNames(), (std::vector<std::string>{"c", "a", "b", "d", "e", "f"}));
}

TEST_F(MoCellCommands, DeletingAUsedCellAsksForItAloneAndNoKeepsIt) {
    partShowing(u"arm", MoPartType::normal, cell(u"a"));
    hosts.cellList.selection = {cell(u"c"), cell(u"a"), cell(u"d")};
    // The answer has to be queued before the command runs, as the question comes up inside run.
    messages.queuePress(MoMsgDlgBtn::No);
    run(u"DeleteCell");
    EXPECT_EQ(messageIds(), std::vector<UnicodeString>{u"Message_QueryDeleteUsingCell"});
    // The unused cells c and d go without a question, while a, shown by the part arm, stays
    // because of the No. One undo then brings both back in their old places.
    EXPECT_EQ(cellNames(), (std::vector<std::string>{"a", "b", "e", "f"}));
    EXPECT_EQ(undoable(), 1);
    EXPECT_EQ(cellNames(), (std::vector<std::string>{"c", "a", "b", "d", "e", "f"}));
}

TEST_F(MoCellCommands, MeshesThatStayInUseAreReportedOnce) {
    partShowing(u"skin", MoPartType::mesh, cell(u"b"));
    partShowing(u"cloth", MoPartType::mesh, cell(u"e"));
    // Set directly on the cell, so that no history is involved. No part shows d, which makes it
    // the one selected mesh that can lose its flag.
    cell(u"d")->ismesh = true;
    hosts.cellList.selection = {cell(u"b"), cell(u"d"), cell(u"e")};
    run(u"DisenabledMeshCell");
    EXPECT_EQ(messageIds(), std::vector<UnicodeString>{u"Message_InfoCellDisenabledMesh"});
    EXPECT_TRUE(cell(u"b")->ismesh);
    EXPECT_FALSE(cell(u"d")->ismesh);
    EXPECT_TRUE(cell(u"e")->ismesh);
}

// The flag and the refresh of the attribute windows after it are recorded
// on the cell map, as one step that undo takes back whole.
TEST_F(MoCellCommands, MeshFlagCommandsAreRecordedOnTheCellMap) {
    struct Case {
        const char16_t* command;
        const char16_t* cell;
        bool mesh;
    };
    for (const Case& c : {Case{u"EnableMeshCell", u"a", true}, Case{u"DisenabledMeshCell", u"e", false}}) {
        SCOPED_TRACE(toUtf8String(c.command));
        gController.SetCurrentCell(cell(c.cell), false);
        hosts.cellList.selection = {cell(c.cell)};
        // The history is emptied for each case, so that the stack size and the step count below
        // belong to one command.
        gController.ClearUndo();
        MoLogLines log;
        run(c.command);
        EXPECT_TRUE(log.starting("##### ASSERTION FAILED").empty());
        EXPECT_EQ(cell(c.cell)->ismesh, c.mesh);
        ASSERT_TRUE(gUndoBuffer->isUndoable());
        // Two entries lie on the cell map's own stack, the flag and the refresh, yet undoable()
        // below counts one step because they are undone together.
        EXPECT_EQ(body->undoBuffer()->undoStack().size(), 2u);
        EXPECT_EQ(undoable(), 1);
        EXPECT_EQ(cell(c.cell)->ismesh, !c.mesh);
    }
}

TEST_F(MoCellCommands, ReloadingAnUnchangedCellMapAsksOnlyWhetherToGoOnAndEndsTheHistory) {
    // The rename is there to give the history something to lose; clearing the dirty flag
    // afterwards makes the map count as unchanged, so the question about the history is the one
    // that remains.
    ASSERT_TRUE(gEditOperations->renameItem(cell(u"f"), u"g", nullptr));
    body->setDirty(false);
    ASSERT_TRUE(gUndoBuffer->isUndoable());
    run(u"ReloadCellMap");
    EXPECT_EQ(messageIds(), std::vector<UnicodeString>{u"Message_QueryCannotBeUndone"});
    EXPECT_FALSE(gUndoBuffer->isUndoable());
    EXPECT_EQ(hosts.count("cellList.rebuild(body)"), 1);
    // The command leaves one piece of work for later; running it must not queue another.
    EXPECT_EQ(hosts.mainWindow.deferred.size(), 1u);
    hosts.mainWindow.drainDeferred();
    EXPECT_TRUE(hosts.mainWindow.deferred.empty());
}

TEST_F(MoCellCommands, AnImageThatCannotBeLoadedChangesNothing) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the command opens the file.
    std::ofstream(heroFile("images/broken.png")) << "not an image";
    MoCellMapTexture* image = body->texture;
    // Counted as well as the texture pointer, since a failed load could leave the map alone and
    // still add an image to the project.
    const size_t images = project().images_.size();
    dialogs.answers = {folder.path("hero/images/broken.png")};
    run(u"ChangeCellMapImage");
    EXPECT_EQ(body->texture, image);
    EXPECT_EQ(project().images_.size(), images);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoCellCommands, MaskPartsAreChainedAndSelectedInOneStep) {
    hosts.cellList.selection = {cell(u"c"), cell(u"b"), cell(u"a")};
    run(u"AddMaskPartsWithSelectedCells");
    MoPart* first = hero->model->findPart(u"mask_c");
    MoPart* second = hero->model->findPart(u"mask_a");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // b is a mesh cell and gets no mask part, although it stands between c and a in the selection.
    EXPECT_EQ(hero->model->findPart(u"mask_b"), nullptr);
    EXPECT_EQ(first->type, MoPartType::mask);
    EXPECT_EQ(second->parent, first->parent);
    const std::vector<MoPart*>& parts = hero->model->getPartList();
    // A distance of 1 puts mask_a directly behind mask_c in the part list: the skipped cell leaves
    // no gap and the selection order is kept.
    EXPECT_EQ(std::find(parts.begin(), parts.end(), second) - std::find(parts.begin(), parts.end(), first), 1);
    EXPECT_EQ(hosts.timeline.rows, (std::vector<MoPart*>{first, second}));
    EXPECT_EQ(undoable(), 1);
    EXPECT_EQ(hero->model->findPart(u"mask_c"), nullptr);
}

TEST_F(MoCellCommands, AVocabularyEditedInACancelledTagSelectorStaysInOneStep) {
    const size_t tags = project().settings_.cellTags.size();
    hosts.cellList.selection = {cell(u"a")};
    hosts.dialogs.confirm = false;
    // Stands for a user who adds a tag to the vocabulary, asks for it on the cell and then
    // cancels. The new tag is kept in the project settings, while the request to attach it is
    // dropped.
    hosts.dialogs.onSelectTags = [](MoTagSelectorParams& params) {
        MoTag hair;
        hair.name = u"hair";
        params.vocabulary.push_back(hair);
        params.vocabularyChanged = true;
        params.attach = {u"hair"};
    };
    run(u"SelectCellTag");
    ASSERT_EQ(project().settings_.cellTags.size(), tags + 1);
    EXPECT_EQ(project().settings_.cellTags.back().name, u"hair");
    EXPECT_FALSE(cell(u"a")->hasTag(u"hair"));
    EXPECT_EQ(undoable(), 1);
    EXPECT_EQ(project().settings_.cellTags.size(), tags);
}

TEST_F(MoCellCommands, CellTagCommandsDoNothingInTheSecondListing) {
    hosts.cellList.mode = 1;
    hosts.cellList.selection = {cell(u"a")};
    // Written straight to the cell, so the history stays empty and ClearCellTag would have
    // something to remove.
    cell(u"a")->tags = {u"face"};
    for (const char16_t* command : {u"SelectCellTag", u"ClearCellTag", u"OpenCellTagOrganizer", u"ClearCellTagFilter",
                                    u"MoveToCellTagFilter"})
        run(command);
    EXPECT_TRUE(hosts.starting("dialogs.").empty());
    EXPECT_TRUE(hosts.starting("cellList.").empty());
    EXPECT_TRUE(cell(u"a")->hasTag(u"face"));
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

// ---- renames

TEST_F(MoCellCommands, RenameWithANumberOpensAtOnceAndWithoutAfterTheCommand) {
    MoPart* arm = partShowing(u"limb", MoPartType::normal, nullptr);
    gController.SetCurrentPart(arm, MoAttributeKind::invalid, false);
    // The name is read back from the part instead of assumed to be limb, because the box is
    // expected to open with whatever name the part really has.
    const std::string created = toUtf8String(arm->name);
    hosts.dialogs.inputText = u"leg";
    run(u"RenamePart@1");
    EXPECT_EQ(hosts.starting("dialogs."), std::vector<std::string>{"dialogs.inputPopBox(" + created + ",32)"});
    EXPECT_EQ(arm->name, u"leg");
    hosts.calls.clear();
    hosts.dialogs.inputText = u"shin";
    run(u"RenamePart");
    // Without a parameter the command just queues the box; it opens when the deferred work is
    // drained.
    EXPECT_TRUE(hosts.starting("dialogs.").empty());
    hosts.mainWindow.drainDeferred();
    EXPECT_EQ(hosts.starting("dialogs."), std::vector<std::string>{"dialogs.inputBox(leg,32)"});
    EXPECT_EQ(arm->name, u"shin");
}

TEST_F(MoCellCommands, RenamedCellsBeepOnAnEmptyNameAndRefuseBadOnes) {
    struct Case {
        const char* what;
        const char16_t* entered;
        int beeps;
        const char16_t* message;   // null: none
        const char16_t* name;
    };
    // The order matters: the first four cases leave the cell named a, which the later ones rely
    // on, so the case that really renames it must stay last.
    const Case cases[] = {
        {"empty", u"", 1, nullptr, u"a"},
        {"unchanged", u"a", 0, nullptr, u"a"},
        {"a slash", u"x/y", 0, u"Message_WarningRenameObjectName", u"a"},
        {"a control character", u"x\ty", 0, u"Message_WarningRenameObjectName", u"a"},
        {"a new name", u"arm", 0, nullptr, u"arm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the cases, so a case without one is recognised by an unchanged
        // count.
        const size_t shown = messages.requests().size();
        beeps.beeps = 0;
        hosts.dialogs.inputText = c.entered;
        // Held by pointer, because looking the cell up by name would fail once it is called arm.
        MoCell* current = gController.getCell_();
        run(u"RenameCell@1");
        EXPECT_EQ(beeps.beeps, c.beeps);
        EXPECT_EQ(current->name, c.name);
        if (c.message)
            EXPECT_EQ(messageIds().back(), c.message);
        else
            EXPECT_EQ(messages.requests().size(), shown);
    }
}

TEST_F(MoCellCommands, ADeferredRenameOfAProjectThatClosedEndsWithoutEffect) {
    run(u"RenameCell");
    gController.SetCurrentProject(nullptr, false);
    hosts.mainWindow.drainDeferred();
    EXPECT_TRUE(hosts.starting("dialogs.").empty());
}

// The pop-up box pumps events: what arrives meanwhile may close the project
// or delete the item, which is then left alone.
TEST_F(MoCellCommands, APopUpRenameLeavesAnItemThatWentDuringTheBox) {
    struct Case {
        const char* what;
        const char16_t* cell;
        const char16_t* during;
    };
    hosts.mainWindow.pane = u"ObjectList";
    hosts.dialogs.inputText = u"renamed";
    // Closing the project comes second, since the delete case needs the project open and nothing
    // can follow the close.
    for (const Case& c : {Case{"the cell deleted", u"c", u"DeleteCell"}, Case{"the project closed", u"a", u"CloseProject"}}) {
        SCOPED_TRACE(c.what);
        gController.SetCurrentCell(cell(c.cell), false);
        hosts.cellList.selection = {cell(c.cell)};
        hosts.dialogs.duringPump = [&] { run(c.during); };
        run(u"RenameCell@1");
        // The callback refers to the loop's own c, so it must not outlive this round.
        hosts.dialogs.duringPump = nullptr;
        // The cell map is looked into only while a project is open; after the close, body may no
        // longer be used.
        if (gController.getProject()) {
            EXPECT_EQ(cell(c.cell), nullptr);
            EXPECT_EQ(cell(u"renamed"), nullptr);
        }
    }
    EXPECT_EQ(gController.getProject(), nullptr);
}

TEST_F(MoCellCommands, AFileNameLeavesRoomForItsFolderAndAtLeastOneCharacter) {
    hosts.sourceList.selected = hero;
    hosts.dialogs.inputText = u"hero";
    run(u"RenameFile");
    hosts.mainWindow.drainDeferred();
    // The limit handed to the box is what the folder leaves of 255: a folder path of 40 characters
    // would give 215.
    const int room = 255 - MoPath::getDirectory(hero->absolutePath()).Length();
    EXPECT_EQ(hosts.starting("dialogs."),
              std::vector<std::string>{"dialogs.inputBox(hero," + std::to_string(room) + ")"});

    hosts.calls.clear();
    // The folder name alone takes 300 characters, so 255 less its length is negative and the limit
    // is raised to 1. The rename then ends in the save message with the old name kept.
    hero->path = UnicodeString(std::string(300, 'x')) + u"/hero.moae";
    hosts.dialogs.inputText = u"champion";
    run(u"RenameFile");
    hosts.mainWindow.drainDeferred();
    EXPECT_EQ(hosts.starting("dialogs."), std::vector<std::string>{"dialogs.inputBox(hero,1)"});
    EXPECT_EQ(hero->name, u"hero");
    EXPECT_EQ(messageIds().back(), u"Message_ErrorFileSaveFailed");
}

}  // namespace
