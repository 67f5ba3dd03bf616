/*
 * Edits cells, cell map images, cell key links and mesh bindings through the edit operations and
 * checks the model, the undo counts and the questions asked. Cell edits are recorded on the cell
 * map's own undo buffer and binding edits on the pack's, so the tests name the buffer they count.
 * Calls given null for a map or cell fall back to the project's current ones, which SetUp sets.
 * Players, windows and options reached through globals are put back before the objects behind them
 * go away.
 */
#include "app/editing/MoMeshWeightSetUndo.h"
#include "app/editing/MoPartOperations.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoCellRef.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"

#include "MoPartEditTestScene.h"

#include <algorithm>
#include <memory>

using K = MoAttributeKind;

namespace {

// A registered cell map "m" (m.moce) with the cells "a", "b", "c"; "b" is
// the current cell.
class MoEditCellsTest : public MoPartEditScene {
protected:
    // The base scene comes first because it provides the project. Cells are added straight to the
    // map and not through ops, so the map's undo count starts at 0. The three share the position
    // (1, 2) and the size (10, 20), which later checks rely on.
    void SetUp() override {
        MoPartEditScene::SetUp();
        map = new MoCellMap();
        map->name = u"m";
        map->path = u"m.moce";
        project->addCellMap(map);
        map->setDirty(false);
        for (const char16_t* name : {u"a", u"b", u"c"}) {
            auto* cell = new MoCell();
            cell->name = name;
            cell->pos = {1, 2};
            cell->size = {10, 20};
            map->addCell(cell, nullptr);
        }
        project->currentCellMap_ = map;
        project->currentCell_ = cell(u"b");
    }
    // Looks the name up anew each time, so a renamed cell is no longer found under its old name;
    // tests that rename keep the pointer.
    MoCell* cell(const char16_t* name) { return map->findCellByName(name); }
    // The cell names joined in list order, "abc" after SetUp.
    std::string order() {
        std::string out;
        for (const MoCell* c : map->cellList) out += c->name.ToUtf8();
        return out;
    }

    MoCellMap* map = nullptr;
};

TEST_F(MoEditCellsTest, AttributeChangesKeepWhatIsNotGivenAndUndoOnTheMap) {
    MoCell* b = cell(u"b");
    ASSERT_TRUE(ops.ChangeCellPivot(MoVector2(0.25f, -0.5f)));
    EXPECT_EQ(b->pivot.x, 0.25f);
    EXPECT_EQ(b->pos, (MoIntPoint{1, 2}));
    EXPECT_EQ(b->size, (MoIntPoint{10, 20}));
    EXPECT_EQ(b->name, u"b");
    // The step lies on the cell map, and the pack's history stays empty.
    EXPECT_EQ(undoCount(map), 1u);
    EXPECT_EQ(undoCount(pack), 0u);
    ASSERT_FALSE(sink.cells.empty());
    EXPECT_EQ(sink.cells.back(), b);
    EXPECT_TRUE(undo(map));
    EXPECT_EQ(b->pivot.x, 0.0f);

    // A taken name gets a number; the registry follows.
    ASSERT_TRUE(ops.RenameCell(u"a"));
    EXPECT_NE(b->name, u"a");
    // SubString counts from 1, so this is the first character: the new name still begins with the
    // one asked for.
    EXPECT_EQ(b->name.SubString(1, 1), u"a");
    EXPECT_EQ(map->findCellByName(b->name), b);
    EXPECT_EQ(cell(u"a")->name, u"a");

    // Without a current cell there is nothing to change, and without a source cell there is
    // nothing to apply, even when a target is given.
    project->currentCell_ = nullptr;
    EXPECT_FALSE(ops.ChangeCellPivot(MoVector2(1, 1)));
    EXPECT_FALSE(ops.ChangeCell(nullptr, b));
}

TEST_F(MoEditCellsTest, TheMeshFlagIsRecordedOnlyWhenItChanges) {
    MoCell* b = cell(u"b");
    // The flag is already false on a new cell, so this call must leave no step behind.
    ops.SetCellMeshFlag(b, false);
    EXPECT_EQ(undoCount(map), 0u);
    ops.SetCellMeshFlag(b, true);
    EXPECT_TRUE(b->ismesh);
    EXPECT_EQ(undoCount(map), 1u);

    // The step that refreshes the attribute windows changes nothing itself.
    const int before = sink.attributeRefreshes;
    ops.UpdateAttibuteWindowsRequest(map);
    EXPECT_EQ(undoCount(map), 2u);
    EXPECT_GT(sink.attributeRefreshes, before);
    // Takes back the refresh step alone; the flag set in the step before it stays.
    EXPECT_TRUE(undo(map));
    EXPECT_TRUE(b->ismesh);
}

TEST_F(MoEditCellsTest, ListEditsDefaultToTheCurrentMapAndCell) {
    MoCell source;
    source.name = u"a";
    // The new cell goes in front of the third argument, here a, and gets another name because a is
    // taken.
    MoCell* added = ops.AddCell(&source, nullptr, cell(u"a"));
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->name, u"a");
    EXPECT_EQ(map->cellList, (std::vector<MoCell*>{added, cell(u"a"), cell(u"b"), cell(u"c")}));
    EXPECT_TRUE(ops.MoveCellIndex(nullptr, cell(u"a"), nullptr));   // the current cell b before a
    EXPECT_EQ(map->cellList, (std::vector<MoCell*>{added, cell(u"b"), cell(u"a"), cell(u"c")}));
    EXPECT_TRUE(ops.DeleteCell(cell(u"c"), nullptr));
    EXPECT_TRUE(ops.SortCellList(nullptr, nullptr));
    EXPECT_EQ(map->cellList.size(), 3u);
    EXPECT_TRUE(std::is_sorted(map->cellList.begin(), map->cellList.end(), MoCellNameLess));
    // Adding, moving, deleting and sorting made one step each, so four undos lead back to the
    // starting order.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(undo(map));
    EXPECT_EQ(order(), "abc");

    // A cell of another map, or no current map, changes nothing.
    MoCellMap other;
    MoCell* stranger = new MoCell();
    stranger->name = u"x";
    other.addCell(stranger, nullptr);
    EXPECT_FALSE(ops.DeleteCell(stranger, nullptr));
    project->currentCellMap_ = nullptr;
    EXPECT_EQ(ops.AddCell(&source, nullptr, nullptr), nullptr);
    EXPECT_FALSE(ops.SortCellList(nullptr, nullptr));
    // The four steps were undone above, and the refused calls added none.
    EXPECT_EQ(undoCount(map), 0u);
}

TEST_F(MoEditCellsTest, TheSameImageOrACancelledScaleChangesNothing) {
    MoCellMapTexture current;
    current.path = u"/images/m.png";
    current.size = {64, 64};
    // Points at a local object, so it has to be reset before the test body ends; the map outlives
    // it.
    map->texture = &current;
    MoCellMapTexture same;
    same.path = u"/images/m.png";
    MoCellMapTexture wide;
    wide.path = u"/images/wide.png";
    wide.size = {128, 64};
    MoRecordingMessagePresenter presenter(MoQueryResult::Cancel);
    // The same path counts as the same image, and the call returns before asking anything.
    EXPECT_FALSE(ops.ChangeCellMapImage(&same, nullptr));
    EXPECT_TRUE(presenter.requests().empty());
    // The width goes from 64 to 128, so the user is asked about scaling. Cancel drops the whole
    // change, not just the scaling.
    EXPECT_FALSE(ops.ChangeCellMapImage(&wide, nullptr));
    EXPECT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(map->texture, &current);
    EXPECT_EQ(undoCount(map), 0u);
    EXPECT_FALSE(ops.ChangeCellMapImage(nullptr, map));
    map->texture = nullptr;
}

TEST_F(MoEditCellsTest, AWiderImageAnsweredYesScalesTheCellsAndQueuesTheAnimationsThatUseThem) {
    auto image = [this](const char16_t* path, MoIntPoint size) {
        auto* texture = new MoCellMapTexture();
        texture->path = path;
        texture->size = size;
        project->addImage(texture);
        return texture;
    };
    map->setTexture(image(u"/images/m.png", {64, 64}), {}, false);
    MoPart* part = add(u"p");
    {
        MoUndoRecordingGuard off;
        // This key on cell a is what makes walk an animation that uses the map, and so puts it
        // into the request below.
        std::unique_ptr<MoKeyValue> value(MoKeyValue::create(K::CELL));
        value->set<MoCellRef>(MoCellRef(cell(u"a")));
        walk->anime(part)->addKeyframe(K::CELL, 0, value.get());
    }
    MoRecordingMessagePresenter presenter(MoQueryResult::Yes);
    ASSERT_TRUE(ops.ChangeCellMapImage(image(u"/images/wide.png", {128, 64}), nullptr));
    ASSERT_EQ(ops.animationRequests.size(), 1u);
    const MoEditOperations::ResizeAnimationRequest_& request = ops.animationRequests[0];
    EXPECT_EQ(request.animations, (std::vector<MoAnime*>{walk}));
    // The new size divided by the old: 128 / 64 = 2 across and 64 / 64 = 1 down. Depth keeps 1.
    EXPECT_EQ(request.scale.x, 2.0f);
    EXPECT_EQ(request.scale.y, 1.0f);
    EXPECT_EQ(request.scale.z, 1.0f);
    EXPECT_EQ(request.cellMap, map);
    // Position (1, 2) times (2, 1) gives (2, 2), and size (10, 20) gives (20, 20).
    EXPECT_EQ(cell(u"a")->pos, (MoIntPoint{2, 2}));
    EXPECT_EQ(cell(u"a")->size, (MoIntPoint{20, 20}));
    EXPECT_TRUE(undo(map));
    EXPECT_EQ(cell(u"a")->size, (MoIntPoint{10, 20}));
    // The call queues the animations without changing them. Nothing here carries the request out,
    // so the test empties the queue itself.
    ops.clearResizeAnimationRequests();
}

// ---- re-linking CELL keys after cell maps were added ----

class MoLinkMissingCellsTest : public MoEditCellsTest {
protected:
    // Gives p and q a CELL key that knows its cell by map index and name but has no cell pointer.
    // Index 0 stands for "old/m.moce" in the pack's list, while the project holds "m.moce": the
    // file name matches and the path does not, which is why linking has to ask.
    void SetUp() override {
        MoEditCellsTest::SetUp();
        pack->cellmapNames_ = {u"old/m.moce"};
        for (const char16_t* name : {u"p", u"q"}) {
            MoPart* part = add(name);
            MoUndoRecordingGuard off;
            std::unique_ptr<MoKeyValue> value(MoKeyValue::create(K::CELL));
            MoCellRef ref;
            ref.mapId = 0;
            ref.name = u"a";
            value->set<MoCellRef>(ref);
            walk->anime(part)->addKeyframe(K::CELL, 0, value.get());
            parts.push_back(part);
        }
    }
    MoCell* linked(int index) {
        return key(walk, parts[index], K::CELL, 0)->value->get<MoCellRef>().getCell();
    }
    std::vector<MoPart*> parts;
};

TEST_F(MoLinkMissingCellsTest, AnswersDecideWhichKeysAreLinked) {
    // There are two unlinked keys. An answer for all is asked once and covers both; a single
    // answer is asked again for the second key.
    struct Case {
        int answer;
        std::size_t questions;
        bool linked;
    };
    // Closing the box links nothing, like No.
    const Case cases[] = {
        {MoQueryResult::NoToAll, 1, false}, {MoQueryResult::YesToAll, 1, true}, {MoQueryResult::Yes, 2, true},
        {MoQueryResult::No, 2, false},      {MoQueryResult::Cancel, 2, false},
    };
    for (const Case& c : cases) {
        // The case before may have linked the keys, so both are unlinked and the pack is marked
        // unmodified before each answer.
        for (int i = 0; i < 2; ++i) key(walk, parts[i], K::CELL, 0)->value->get<MoCellRef>().setCell(nullptr);
        pack->setDirty(false);
        MoRecordingMessagePresenter presenter(c.answer);
        ops.LinkMissingCellKeyToCellMap();
        EXPECT_EQ(presenter.requests().size(), c.questions) << c.answer;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(linked(i), c.linked ? cell(u"a") : nullptr) << c.answer;
        EXPECT_EQ(pack->modified, c.linked) << c.answer;
    }
}

TEST_F(MoLinkMissingCellsTest, TheSamePathLinksSilentlyAndAnIndexOutsideTheListIsLeft) {
    // Now the listed path equals the map's own path, so there is no doubt and no question, and the
    // pack does not count as modified.
    pack->cellmapNames_ = {u"m.moce"};
    MoRecordingMessagePresenter presenter(MoQueryResult::No);
    ops.LinkMissingCellKeyToCellMap();
    EXPECT_TRUE(presenter.requests().empty());
    EXPECT_EQ(linked(0), cell(u"a"));
    EXPECT_FALSE(pack->modified);

    // The list has one entry, so 0 is its only valid index and 1 lies outside. The cell linked by
    // the call above is cleared to show that it is not found again.
    key(walk, parts[1], K::CELL, 0)->value->get<MoCellRef>().mapId = 1;
    key(walk, parts[1], K::CELL, 0)->value->get<MoCellRef>().setCell(nullptr);
    ops.LinkMissingCellKeyToCellMap();
    EXPECT_EQ(linked(1), nullptr);
    EXPECT_TRUE(presenter.requests().empty());
}

// ---- mesh bindings ----

TEST_F(MoEditCellsTest, RemovingABindingIsUndoable) {
    MoPart* mesh = add(u"mesh", nullptr, MoPartType::mesh);
    // Two entries, with a weight on bone 3 in the first one, so the undo check can tell restored
    // contents from a list that merely has the right length.
    mesh->meshBind.bindInfos.resize(2);
    mesh->meshBind.bindInfos[0].params.resize(1);
    mesh->meshBind.bindInfos[0].params[0].boneIndex = 3;
    mesh->meshBind.bindInfos[0].params[0].weight = 100;
    mesh->meshBind.bindInfos[0].isBind = true;
    mesh->meshBind.isEdit = true;
    {
        // Without a pack to record on, nothing changes.
        MoLogRecorder log;
        ops.removeBindInfo(nullptr, mesh);
        EXPECT_EQ(log.matching(MoLogLevel::error, u"must exist").size(), 1u);
        EXPECT_EQ(mesh->meshBind.bindInfos.size(), 2u);
    }
    ops.removeBindInfo(pack, mesh);
    EXPECT_TRUE(mesh->meshBind.bindInfos.empty());
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(undo());
    ASSERT_EQ(mesh->meshBind.bindInfos.size(), 2u);
    // Not just the count is back: the binding to bone 3 returned with its entry.
    EXPECT_TRUE(mesh->meshBind.isBoneBinded(3));
    EXPECT_FALSE(mesh->meshBind.isEdit);   // the edit was cancelled first
    EXPECT_TRUE(redo());
    EXPECT_TRUE(mesh->meshBind.bindInfos.empty());
}

class MoEditMeshWeightsTest : public MoEditCellsTest {
protected:
    // The player is shared between tests. It lets go of the animation before the base scene is
    // torn down, so it does not keep a pointer to a deleted one.
    void TearDown() override {
        MoAnimePlayer::instance()->change(nullptr);
        MoEditCellsTest::TearDown();
    }
};

TEST_F(MoEditMeshWeightsTest, WithoutBonesNoBindingIsStored) {
    MoPart* mesh = add(u"mesh", nullptr, MoPartType::mesh);
    mesh->meshBind.bindInfos.resize(1);
    MoAnimePlayer::instance()->change(walk);
    ops.applyMeshWeightAll();
    // The selection also holds the root part, which is no mesh. With no bones in the model, the
    // mesh keeps the one entry it had and no step is recorded.
    ops.applyMeshWeightSelection({mesh, pack->model->getRootPart()});
    EXPECT_EQ(mesh->meshBind.bindInfos.size(), 1u);
    EXPECT_EQ(undoCount(), 0u);
}

TEST_F(MoEditMeshWeightsTest, BindingEveryPackAfterOpeningLeavesThePlayerAndTheHistoryAlone) {
    // The mesh exists in the first pack only. The second pack has just a normal part, so it has
    // nothing to bind and must stay unmodified.
    add(u"mesh", nullptr, MoPartType::mesh);
    MoAnimePack* plain = addPack(u"b");
    addAnime(plain, u"Setup", true);
    add(u"body", nullptr, MoPartType::normal, plain);
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->change(walk);
    // A frame other than 0, so that a player restarted on the way would be noticed below.
    player->setFrame(3);
    pack->setDirty(false);
    ops.applyMeshWeightForceAll();
    EXPECT_TRUE(pack->modified);
    EXPECT_FALSE(plain->modified);
    // The forced binding marks the pack modified but cannot be undone: it records no step.
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_FALSE(gController.IsModeSetup());
    EXPECT_EQ(player->anime(), walk);
    ASSERT_NE(player->decoder, nullptr);
    EXPECT_EQ(player->decoder->currentFrame, 3.0f);
}

TEST_F(MoEditCellsTest, TheManualWeightFilterCountsOnlyWhileTheWindowIsShown) {
    // A window that always has its filter on, for bone 4. The result then depends on the layout
    // setting alone: -1 while the window is hidden, 4 once it is shown.
    struct Window : MoManualWeightWindow {
        bool IsViewFilter() const override { return true; }
        int GetCurrentBoneIndex() const override { return 4; }
    } window;
    MoManualWeightWindow* previous = MoSetManualWeightWindow(&window);
    MoOptions options;
    gOptions = &options;
    EXPECT_EQ(ops.GetManualWeightViewFilterBoneId(), -1);
    options.layoutViewSettings.manualWeight = true;
    EXPECT_EQ(ops.GetManualWeightViewFilterBoneId(), 4);
    // Both globals point at local objects here, so they are reset before those go out of scope.
    gOptions = nullptr;
    MoSetManualWeightWindow(previous);
}

} // namespace
