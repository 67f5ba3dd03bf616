/*
 * Exercises a cell map on its own and inside a project: its name registry and ordered cell list,
 * neighbour lookup, unique names, texture settings and the question asked before a packed map is
 * edited. Cells mostly come from moAddCell, which allocates a cell and hands it to addCell. The
 * checks on adding, renaming and removing look at both the registry and the list, because the two
 * must describe the same cells.
 */
#include "app/editing/MoController.h"
#include "app/project/MoProject.h"
#include "tests/app/editing/cellmap/MoCellMapTestUtil.h"

#include <gtest/gtest.h>

TEST(MoCellMap, AddingRefusesATakenNameAndHonoursBefore) {
    MoLogRecorder log;
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    MoCell twin;
    twin.name = u"a";
    map.addCell(&twin, nullptr);
    EXPECT_EQ(log.matching(MoLogLevel::error, u"The cell named \"a\" already exists, ignored.").size(), 1u);
    EXPECT_EQ(map.cells.size(), 1u);
    EXPECT_EQ(map.cellList.size(), 1u);
    EXPECT_EQ(twin.cellMap, nullptr);

    // A before cell that is not in the list counts as none, so b lands at the end; c names a and
    // goes in front of it, giving c, a, b.
    MoCell stranger;
    MoCell* b = moAddCell(map, u"b", &stranger);
    MoCell* c = moAddCell(map, u"c", a);
    EXPECT_EQ(map.cellList, (std::vector<MoCell*>{c, a, b}));
    EXPECT_EQ(a->cellMap, &map);
}

TEST(MoCellMap, SteppingThroughTheList) {
    MoCellMap map, other;
    MoCell* a = moAddCell(map, u"a");
    MoCell* b = moAddCell(map, u"b");
    MoCell* elsewhere = moAddCell(other, u"x");
    EXPECT_EQ(map.nextCell(a), b);
    EXPECT_EQ(map.prevCell(b), a);
    // Null and a cell of another map both yield null, just as stepping past either end does.
    for (const MoCell* none : {static_cast<MoCell*>(nullptr), elsewhere}) {
        EXPECT_EQ(map.nextCell(none), nullptr);
        EXPECT_EQ(map.prevCell(none), nullptr);
    }
    EXPECT_EQ(map.nextCell(b), nullptr);
    EXPECT_EQ(map.prevCell(a), nullptr);
}

TEST(MoCellMap, NamesOrderByCodeUnitsAndUniqueNamesStayShort) {
    MoCellMap map;
    moAddCell(map, u"b");
    moAddCell(map, u"B");
    moAddCell(map, u"a");
    moAddCell(map, u"eye_007");
    // Exactly 32 characters, so a suffix fits only if the base is cut.
    const UnicodeString longName(u"abcdefghijklmnopqrstuvwxyz012345");
    moAddCell(map, longName);
    std::vector<UnicodeString> order;
    for (const auto& [name, cell] : map.cells) order.push_back(name);
    EXPECT_EQ(order, (std::vector<UnicodeString>{u"B", u"a", longName, u"b", u"eye_007"}));

    EXPECT_EQ(map.makeUniqueCellName(u"free"), u"free");
    EXPECT_EQ(map.makeUniqueCellName(u"a"), u"a_1");
    EXPECT_EQ(map.makeUniqueCellName(u"eye_007"), u"eye_008");
    const UnicodeString unique = map.makeUniqueCellName(longName);
    EXPECT_EQ(unique.Length(), 32);
    // SubString counts from 1, so positions 31 and 32 hold the suffix and the result is still 32
    // long.
    EXPECT_EQ(unique.SubString(31, 2), u"_1");
}

TEST(MoCellMap, RenameAndRemoveKeepRegistryAndListInStep) {
    MoCellMap map;
    MoCell* a = moAddCell(map, u"a");
    MoCell* b = moAddCell(map, u"b");
    UnicodeString suggestion;
    // A cell's own current name counts as taken, so this fails and still offers a free name.
    EXPECT_FALSE(map.renameCell(a, u"a", &suggestion));
    EXPECT_EQ(suggestion, u"a_1");
    EXPECT_TRUE(map.renameCell(a, u"z", nullptr));
    EXPECT_EQ(map.findCellByName(u"a"), nullptr);
    EXPECT_EQ(map.findCellByName(u"z"), a);
    EXPECT_EQ(map.cellList, (std::vector<MoCell*>{a, b}));

    map.removeCell(b);
    EXPECT_EQ(b->cellMap, nullptr);
    EXPECT_TRUE(b->removed);
    EXPECT_EQ(map.findCellByName(u"b"), nullptr);
    EXPECT_EQ(map.cellList.size(), 1u);
    // Removal detaches the cell and marks it removed without freeing it, so deleting it is left to
    // the caller.
    delete b;
}

TEST(MoCellMap, TextureModesFallBackToTheProject) {
    MoProject project;
    auto* map = new MoCellMap();
    map->path = u"m.moce";
    project.addCellMap(map);
    map->wrapMode = MoTexWrapMode::mirror;
    project.settings_.wrapMode = MoTexWrapMode::repeat;
    EXPECT_EQ(map->getWrapMode(), MoTexWrapMode::repeat);
    project.settings_.filterMode = MoTexFilterMode::nearest;
    EXPECT_EQ(map->getFilterMode(), MoTexFilterMode::nearest);
    // Until this flag is set, the map's own mirror is ignored in favour of the project's repeat.
    map->overrideTexSettings = true;
    EXPECT_EQ(map->getWrapMode(), MoTexWrapMode::mirror);
    EXPECT_EQ(map->getFilterMode(), MoTexFilterMode::linear);
}

TEST(MoCellMap, NewMapTakesThePackingSettingsOfTheCurrentProject) {
    auto* project = new MoProject();
    project->texPackSettings_.margin = 7;
    MoProject* previous = gController.project;
    gController.project = project;
    const MoCellMap map;
    // Put the global back before the delete, so that it never points to a freed project. The
    // margin is read afterwards, which shows that the map holds its own copy.
    gController.project = previous;
    delete project;
    EXPECT_EQ(map.texPackSettings.margin, 7);
    EXPECT_EQ(map.generator, u"Motiloom");
}

TEST(MoCellMap, PackedMapsAskBeforeEditing) {
    MoCellMap map;
    {
        MoRecordingMessagePresenter presenter(MoQueryResult::No);
        EXPECT_TRUE(MoCellMap::validateEditable(&map));
        EXPECT_TRUE(presenter.requests().empty());
        map.packed = true;
        EXPECT_FALSE(MoCellMap::validateEditable(&map));
        EXPECT_TRUE(map.packed);
        EXPECT_EQ(presenter.requests().size(), 1u);
    }
    MoRecordingMessagePresenter yes(MoQueryResult::Yes);
    // Start from an unmodified map, so the later check shows that agreeing to unpack does not mark
    // it as changed.
    map.setDirty(false);
    EXPECT_TRUE(MoCellMap::validateEditable(&map));
    EXPECT_FALSE(map.packed);
    EXPECT_FALSE(map.modified);
    EXPECT_FALSE(MoCellMap::validateEditable(nullptr));
}
