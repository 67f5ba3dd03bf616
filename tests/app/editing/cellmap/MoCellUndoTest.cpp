/*
 * Runs the undo commands of cell maps and cells and checks the map after perform and again after
 * revert. The factories of MoCellMap and MoCell return a raw command that a test puts into a
 * unique_ptr, so the test decides when the command dies; a cell that is out of the list lives and
 * dies with its command. View updates are gathered in one shared record,
 * MoUndoCommand::pendingRequests(), which is cleared before a command whose requests are checked.
 * Emitters are reached through gController.project and images through the map's project, so those
 * tests set one up.
 */
#include "app/editing/MoController.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoCommand.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/editing/cellmap/MoCellMapTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

TEST(MoCellUndo, AddedCellIsTheSameOnRedoAndFreedWithTheRevertedCommand) {
    MoCellMap map;
    map.name = u"hero";
    MoCell* a = moAddCell(map, u"a");
    MoCell* added = nullptr;
    // The factory builds and names the cell at once, so it can be read before perform. Here a
    // serves both as the source of the name, which is taken and becomes a_1, and as the place, so
    // the new cell lands in front of it.
    std::unique_ptr<MoUndoCommand> add(MoCellMap::createAddCellUndo(&map, a, a, &added));
    EXPECT_EQ(added->name, u"a_1");
    add->perform();
    EXPECT_EQ(map.cellList.front(), added);
    add->revert();
    EXPECT_EQ(map.findCellByName(u"a_1"), nullptr);
    EXPECT_TRUE(added->removed);
    // The pointer taken before the undo must still match: redo puts the same object back and does
    // not build a second a_1.
    add->perform();
    EXPECT_EQ(map.findCellByName(u"a_1"), added);
    add->revert();
    // After the revert the command holds the cell. The weak handle has to be taken while the cell
    // still exists, and it expires once the command is gone.
    const std::weak_ptr<MoProjectItem> handle = added->self;
    add.reset();
    EXPECT_TRUE(handle.expired());

    MoCell* blank = nullptr;
    // With no cell to take a name from, the new cell gets the name of the map.
    std::unique_ptr<MoUndoCommand> addBlank(MoCellMap::createAddCellUndo(&map, nullptr, nullptr, &blank));
    EXPECT_EQ(blank->name, u"hero");
}

TEST(MoCellUndo, DeleteChoosesTheNextCurrentCellAndUndoRestoresThePlace) {
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    MoCell* b = moAddCell(map, u"b");
    MoCell* c = moAddCell(map, u"c");
    struct Case {
        MoCell* cell;
        MoCell* current;
    };
    // b sits in the middle and c at the end, so the undo has to put a cell back both between two
    // others and behind the last one.
    for (const Case& k : {Case{b, c}, Case{c, b}}) {
        std::unique_ptr<MoUndoCommand> command(MoCellMap::createDeleteCellUndo(&map, k.cell));
        command->perform();
        // The deleted cell is out of the list but still held by the command, so reading its name
        // here is valid.
        EXPECT_EQ(map.findCellByName(k.cell->name), nullptr);
        command->revert();
        EXPECT_EQ(map.cellList, (std::vector<MoCell*>{a, b, c}));
    }
    MoCellMap single;
    MoCell* only = moAddCell(single, u"only");
    const std::weak_ptr<MoProjectItem> handle = only->self;
    std::unique_ptr<MoUndoCommand> command(MoCellMap::createDeleteCellUndo(&single, only));
    command->perform();
    EXPECT_TRUE(single.cellList.empty());
    command.reset();   // performed: the command owned the cell
    EXPECT_TRUE(handle.expired());
}

TEST(MoCellUndo, MoveAndSortChangeOnlyTheListOrder) {
    MoCellMap map;
    MoCell* c = moAddCell(map, u"c");
    MoCell* a = moAddCell(map, u"a");
    MoCell* b = moAddCell(map, u"b");
    struct Case {
        MoCell* cell;
        MoCell* before;
        std::vector<MoCell*> moved;
    };
    MoCell stranger;
    // From c, a, b: moving c before itself takes it to the end, and so does a place that is not in
    // the list, which gives c, b, a for a; b before c comes to the front. The revert at the end of
    // each case gives the next one the same starting order.
    for (const Case& k : {Case{c, c, {a, b, c}}, Case{a, &stranger, {c, b, a}}, Case{b, c, {b, c, a}}}) {
        std::unique_ptr<MoUndoCommand> move(MoCellMap::createMoveCellUndo(&map, k.cell, k.before));
        move->perform();
        EXPECT_EQ(map.cellList, k.moved);
        move->revert();
        EXPECT_EQ(map.cellList, (std::vector<MoCell*>{c, a, b}));
    }
    std::unique_ptr<MoUndoCommand> sort(
        MoCellMap::createSortCellsUndo(&map, [](const MoCell* x, const MoCell* y) { return x->name < y->name; }));
    sort->perform();
    EXPECT_EQ(map.cellList, (std::vector<MoCell*>{a, b, c}));
    // The old order c, a, b follows no rule of the names, so the command must have kept it.
    sort->revert();
    EXPECT_EQ(map.cellList, (std::vector<MoCell*>{c, a, b}));
}

// Each record asks for the cell list of its map, and for the cell that is
// current after it.
TEST(MoCellUndo, RecordsRequestTheCellListAndTheCurrentCell) {
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    MoCell* b = moAddCell(map, u"b");
    MoCell* c = moAddCell(map, u"c");
    MoCell* added = nullptr;
    struct Case {
        const char* what;
        MoUndoCommand* command;
        // Null stands for the added cell, which the check below reads from added.
        MoCell* current;
    };
    MoUndoCommand* sort =
        MoCellMap::createSortCellsUndo(&map, [](const MoCell* x, const MoCell* y) { return x->name < y->name; });
    sort->context.cell = b;   // current when the sort was made
    // The commands are all made on the untouched map before the first one runs. Each pass reverts
    // its own command, so the next finds the list it was made for.
    const Case cases[] = {
        {"add: the new cell", MoCellMap::createAddCellUndo(&map, a, nullptr, &added), nullptr},
        {"delete: the next cell", MoCellMap::createDeleteCellUndo(&map, b), c},
        {"move: the moved cell", MoCellMap::createMoveCellUndo(&map, a, nullptr), a},
        {"sort: the current cell kept", sort, b},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::unique_ptr<MoUndoCommand> command(k.command);
        MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
        command->perform();
        // This refers to the shared record itself, so it is checked before the revert, which can
        // write to it again.
        const MoViewUpdateRequests& r = MoUndoCommand::pendingRequests();
        EXPECT_EQ(r.updatedCellList, &map);
        EXPECT_TRUE(r.changeCell);
        EXPECT_EQ(r.cell, k.current ? k.current : added);
        command->revert();
    }
    // Without this the record would keep pointers to the map and cells of this test after they are
    // gone.
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
}

TEST(MoCellUndo, ModifyRenamesThroughTheRegistryAndKeepsTheNameWhenRefused) {
    MoLogRecorder log;
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    moAddCell(map, u"b");
    // A loose cell that carries the new values; the command applies them to a, which stays the
    // same object in the map.
    MoCell values;
    values.copyFrom(*a);
    values.name = u"z";
    values.pos = {5, 5};
    std::unique_ptr<MoUndoCommand> rename(MoCell::createModifyUndo(a, &values));
    rename->perform();
    EXPECT_EQ(map.findCellByName(u"z"), a);
    EXPECT_EQ(a->pos, MoIntPoint(5, 5));
    rename->revert();
    EXPECT_EQ(map.findCellByName(u"a"), a);
    EXPECT_EQ(a->pos, MoIntPoint(0, 0));

    values.name = u"b";
    // The name b belongs to the other cell. The name alone is refused, with one warning: the
    // position from the same values still goes from (0, 0) to (5, 5).
    std::unique_ptr<MoUndoCommand> refused(MoCell::createModifyUndo(a, &values));
    refused->perform();
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Changing cell name was failed: b").size(), 1u);
    EXPECT_EQ(a->name, u"a");
    EXPECT_EQ(map.findCellByName(u"a"), a);
    EXPECT_EQ(a->pos, MoIntPoint(5, 5));
}

TEST(MoCellUndo, RenameCarriesEmittersOfTheMapAlongAndUndoNamesThemBack) {
    MoProject project;
    // The rename looks for emitters in the controller's project, so the local one is put there and
    // the previous one kept for the end.
    MoProject* previous = std::exchange(gController.project, &project);
    auto* effect = new MoEffectFile();
    effect->path = u"fx/spark.moef";
    project.addResource(effect);
    effect->effectData->updateNodeList();
    std::vector<MoEffectBehavior*> emitters;
    for (MoEffectNode* node : effect->effectData->getNodeList())
        if (node->GetType() == u"Emitter") emitters.push_back(node->getBehavior());
    ASSERT_FALSE(emitters.empty());
    emitters[0]->CellMapName = u"maps/m.moce";
    emitters[0]->CellName = u"a";

    MoCellMap map;
    // The map has a name but no path, and an emitter that refers to maps/m.moce still counts as
    // using it.
    map.name = u"m";
    MoCell* a = moAddCell(map, u"a");
    MoCell values;
    values.copyFrom(*a);
    values.name = u"z";
    // Cleared before the command is made, so that the revert has an unmodified state to return to.
    effect->setDirty(false);
    std::unique_ptr<MoUndoCommand> rename(MoCell::createModifyUndo(a, &values));
    EXPECT_EQ(emitters[0]->CellName, u"z");   // at once
    rename->perform();
    EXPECT_TRUE(effect->modified);
    rename->revert();
    EXPECT_EQ(emitters[0]->CellName, u"a");
    EXPECT_EQ(a->name, u"a");
    EXPECT_FALSE(effect->modified);
    rename->perform();
    EXPECT_EQ(emitters[0]->CellName, u"z");

    // An emitter of another map's cell of that name is left alone.
    emitters[0]->CellMapName = u"other.moce";
    values.name = u"y";
    std::unique_ptr<MoUndoCommand> again(MoCell::createModifyUndo(a, &values));
    again->perform();
    EXPECT_EQ(emitters[0]->CellName, u"z");
    // Put back before the local project goes out of scope, or the controller would point to a dead
    // object.
    gController.project = previous;
}

TEST(MoCellUndo, ChangingTheImageWithScalingIsUndoneFromTheSnapshot) {
    MoTestFolder folder;
    // The second image is twice as large in both directions, so scaling doubles the cell: position
    // 10 becomes 20 and the point 1.5 becomes 3.0. A float holds both exactly, so they can be
    // compared with EXPECT_EQ.
    for (const auto& [file, w, h] : {std::tuple{"small.png", 100, 50}, std::tuple{"big.png", 200, 100}}) {
        TBitmap bitmap(w, h);
        bitmap.Clear(0xFF000000);
        MoBitmapFiles::SaveToFile(bitmap, folder.path(file));
    }
    MoProject project;
    MoCellMap map;
    map.project = &project;
    std::vector<MoCellMapTexture*> images;
    for (const char* file : {"small.png", "big.png"}) {
        auto* image = new MoCellMapTexture();
        image->path = folder.path(file);
        project.addImage(image);
        image->load();
        images.push_back(image);
    }
    map.setTexture(images[0], {}, false);
    MoCell* cell = moAddCell(map, u"a");
    cell->pos = {10, 10};
    cell->size = {20, 20};
    cell->ismesh = true;
    cell->outerPoint = {{1.5f, 3}};
    cell->meshPointList = {{1.5f, 3}};

    std::unique_ptr<MoUndoCommand> change(MoCellMap::createChangeImageUndo(&map, images[1], true));
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
    change->perform();
    EXPECT_EQ(MoUndoCommand::pendingRequests().updatedCellMap, &map) << "its views and thumbnails";
    EXPECT_EQ(MoUndoCommand::pendingRequests().sourceListProject, &project) << "the map's image name";
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
    EXPECT_EQ(map.texture, images[1]);
    EXPECT_EQ(map.pixelSize, MoIntPoint(200, 100));
    EXPECT_EQ(cell->pos, MoIntPoint(20, 20));
    EXPECT_EQ(cell->outerPoint[0].x, 3.0f);
    change->revert();
    EXPECT_EQ(map.texture, images[0]);
    EXPECT_EQ(map.pixelSize, MoIntPoint(100, 50));
    EXPECT_EQ(cell->pos, MoIntPoint(10, 10));
    EXPECT_EQ(cell->size, MoIntPoint(20, 20));
    EXPECT_EQ(cell->outerPoint[0].x, 1.5f);
    EXPECT_EQ(cell->meshPointList[0].x, 1.5f);
    // The command is dropped first, so the small image must be kept by the map's own use of it.
    change.reset();
    EXPECT_NE(project.findImage(folder.path("small.png")), nullptr);   // still bound
    map.setTexture(nullptr, {}, false);
}
