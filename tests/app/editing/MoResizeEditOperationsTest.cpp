/*
 * Checks how a changed image size travels through gEditOperations: a cell map request is queued,
 * the scripted presenter answers the question, the accepted change becomes an animation request,
 * and a second query applies that to keys and bones. The queues, the presenter and the undo
 * buffers are shared state, so the order of calls within a test matters: a query has work only
 * after a request, and the cell map query fills the queue that the animation query empties. Other
 * tests call the resize methods directly and look at the undo steps, the player and the log.
 */
#include "MoEditTestScene.h"

#include "app/editing/MoMeshWeightSetUndo.h"
#include "app/undo/MoUndoCommand.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"

#include <stdexcept>
#include <utility>

using K = MoAttributeKind;

namespace {

class MoResizeEditOperationsTest : public MoEditScene {
protected:
    void SetUp() override {
        MoEditScene::SetUp();
        bone = addPart(u"bone");
        bone->type = MoPartType::armature;
        bone->boneLength = 10.0f;
        // The unequal coordinates show which axis was scaled: a scale of 2 on x alone must give
        // (6, 4).
        bone->bonePosition = MoVector2(3.0f, 4.0f);
        keys(walk, body, K::POSX, {2});
        keys(walk, body, K::POSY, {2});
    }
    void TearDown() override {
        // The player is reached through instance() rather than owned by the fixture, so it must
        // let go of the test's animation before the base class tears the scene down.
        MoAnimePlayer::instance()->change(nullptr);
        MoEditScene::TearDown();
    }
    // A registered cell map of the size whose one cell the part animation shows.
    MoCellMap* cellMap(const UnicodeString& path, MoIntPoint size, MoPartAnime* user) {
        auto* map = new MoCellMap();
        map->path = path;
        map->pixelSize = size;
        project->addCellMap(map);
        auto* cell = new MoCell();
        cell->name = u"c";
        map->addCell(cell, nullptr);
        // This reference is the only link made here between the map and an animation. The grown
        // image test requests a resize with just the map and still expects the keys of walk to
        // scale.
        cell->addReference(user);
        return map;
    }
    // Needs a key at frame 2, because the lookup result is dereferenced directly. SetUp provides
    // one for POSX and POSY of body.
    float keyValue(MoPart* part, K kind) { return track(walk, part, kind)->findKeyframe(2)->value->get<float>(); }

    MoPart* bone = nullptr;
};

class Counting : public MoAnimePredicate {
public:
    void operator()(MoAnime* anime) override {
        // Recorded before the throw, so the animation that fails is itself counted as visited.
        visited.push_back(anime);
        if (anime == thrower) throw std::runtime_error("broken");
    }
    std::vector<MoAnime*> visited;
    MoAnime* thrower = nullptr;
};

TEST_F(MoResizeEditOperationsTest, BatchReportsFailureWhenAnOperationThrows) {
    MoAnime* run = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        run = pack->createAnime(u"run", true, false);
    }
    MoLogRecorder log;
    Counting counting;
    counting.thrower = walk;
    // The first exception ends the batch: setup and walk are visited, run is never reached, and
    // the call returns false with one logged error.
    EXPECT_FALSE(gEditOperations->applyToAnimations({setup, walk, run}, counting));
    EXPECT_EQ(counting.visited, (std::vector<MoAnime*>{setup, walk}));
    EXPECT_EQ(log.count(MoLogLevel::error, u"Exception occured during AnimePredicate operation."), 1);

    counting.thrower = nullptr;
    MoAnime notAnAnimation;
    // The object is a MoAnime in C++ but carries another class id. That mismatch is logged as an
    // error, yet the predicate still runs (visited grows from 2 to 3) and the batch still
    // succeeds.
    notAnAnimation.classId = MoClassId::animePack;
    notAnAnimation.name = u"hero";
    EXPECT_TRUE(gEditOperations->applyToAnimations({&notAnAnimation}, counting));
    EXPECT_EQ(log.count(MoLogLevel::error, u"Not animation object:hero"), 1);
    EXPECT_EQ(counting.visited.size(), 3u);

    // Without a current project the batch returns false before it calls the predicate, so the
    // count stays at 3. The pointer is put back straight afterwards because the controller is
    // global.
    gController.project = nullptr;
    EXPECT_FALSE(gEditOperations->applyToAnimations({walk}, counting));
    gController.project = project;
    EXPECT_EQ(counting.visited.size(), 3u);
}

TEST_F(MoResizeEditOperationsTest, GrownImageScalesCellsAnimationsAndBonesInOneUndoEntry) {
    MoCellMap* map = cellMap(u"hero.moce", MoIntPoint(256, 128), walk->anime(body));
    // The scale is new size over old size per axis: 512 / 256 = 2 for x and 128 / 128 = 1 for y.
    gEditOperations->requestResizeCellMaps(MoIntPoint(256, 128), MoIntPoint(512, 128), map);
    // Replies are used up in order across both queries: the first for the cell map question, the
    // other two for the animation question and its closing message.
    presenter.answers = {MoQueryResult::Yes, MoQueryResult::Yes, MoQueryResult::OK};
    EXPECT_TRUE(gEditOperations->queryRequestedResizeCellMaps(nullptr));
    EXPECT_EQ(map->pixelSize.x, 512);
    ASSERT_EQ(gEditOperations->animationRequests.size(), 1u);
    EXPECT_EQ(gEditOperations->animationRequests[0].scale.x, 2.0f);
    EXPECT_TRUE(gEditOperations->cellMapRequests.empty());

    EXPECT_TRUE(gEditOperations->queryResizeAnimations(nullptr));
    EXPECT_EQ(presenter.asked, (std::vector<UnicodeString>{u"Message_QueryImageSizeModifiedAll",
                                                           u"Message_QueryResizeAnimeFromImageModifiedAll",
                                                           u"Message_InfoResizeAnimeFromImageModifiedAll"}));
    EXPECT_EQ(keyValue(body, K::POSX), 4.0f);
    EXPECT_EQ(keyValue(body, K::POSY), 2.0f);
    EXPECT_EQ(bone->boneLength, 20.0f);
    EXPECT_EQ(bone->bonePosition.x, 6.0f);
    EXPECT_EQ(bone->bonePosition.y, 4.0f);
    EXPECT_TRUE(gEditOperations->animationRequests.empty());
    EXPECT_TRUE(gEditOperations->requestedAnimations.empty());

    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(keyValue(body, K::POSX), 2.0f);
    EXPECT_EQ(bone->boneLength, 10.0f);
    // Nothing is left to undo after a single step, which shows that keys and bones were recorded
    // as one entry.
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoResizeEditOperationsTest, PackWithTwoScalesIsLeftAloneAndNamed) {
    MoCellMap* wide = cellMap(u"a.moce", MoIntPoint(100, 100), walk->anime(body));
    MoCellMap* tall = cellMap(u"b.moce", MoIntPoint(100, 100), walk->anime(arm));
    gEditOperations->requestResizeAnimations({walk}, MoVector3(2, 1, 1), wide);
    // This request lists no animation, but its map is used by arm in walk, so the pack now faces
    // both (2, 1) and (1, 3). With no single scale to apply, even a Yes leaves keys, bones and
    // undo history untouched.
    gEditOperations->requestResizeAnimations({}, MoVector3(1, 3, 1), tall);
    presenter.answers = {MoQueryResult::Yes, MoQueryResult::OK, MoQueryResult::OK};
    EXPECT_TRUE(gEditOperations->queryResizeAnimations(nullptr));
    EXPECT_EQ(presenter.asked, (std::vector<UnicodeString>{u"Message_QueryResizeAnimeFromImageModifiedAll",
                                                           u"Message_WarningResizeAnimeFromImageModifiedAll",
                                                           u"Message_InfoResizeAnimeFromImageModifiedNot"}));
    EXPECT_EQ(keyValue(body, K::POSX), 2.0f);
    EXPECT_EQ(bone->boneLength, 10.0f);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoResizeEditOperationsTest, RepeatedRequestIsIgnoredAndNoClearsTheQueue) {
    MoCellMap* map = cellMap(u"a.moce", MoIntPoint(100, 100), walk->anime(body));
    MoLogRecorder log;
    gEditOperations->requestResizeAnimations({walk}, MoVector3(2, 2, 1), map);
    // The repeat stays in the queue as a second entry, but with an empty animation list because
    // walk is already requested at this scale.
    gEditOperations->requestResizeAnimations({walk}, MoVector3(2, 2, 1), map);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"Resize animation request is redundant"), 1);
    ASSERT_EQ(gEditOperations->animationRequests.size(), 2u);
    EXPECT_TRUE(gEditOperations->animationRequests[1].animations.empty());

    presenter.answers = {MoQueryResult::No};
    EXPECT_TRUE(gEditOperations->queryResizeAnimations(nullptr));
    EXPECT_EQ(keyValue(body, K::POSX), 2.0f);
    // The No above also emptied the queue, so this call returns false and asks nothing; the count
    // of questions stays at 1.
    EXPECT_FALSE(gEditOperations->queryResizeAnimations(nullptr));
    // As a deferred call it is always done, queue or not.
    EXPECT_TRUE(MoEditOperations::queryResizeAnimationsProc(gEditOperations));
    EXPECT_EQ(presenter.asked.size(), 1u);
}

TEST_F(MoResizeEditOperationsTest, CellMapsQueueTheirSizeChangesHereOnceAProjectIsCurrent) {
    MoCellMap* map = cellMap(u"a.moce", MoIntPoint(100, 50), walk->anime(body));
    clearEditStatus();
    // The static hook is tested before the call since it can be unset, and an ASSERT stops the
    // test there.
    ASSERT_TRUE(MoCellMap::requestResizeCellMaps);
    MoCellMap::requestResizeCellMaps(MoIntPoint(100, 50), MoIntPoint(200, 50), map);
    ASSERT_EQ(gEditOperations->cellMapRequests.size(), 1u);
    EXPECT_EQ(gEditOperations->cellMapRequests[0].cellMap, map);
    EXPECT_EQ(gEditOperations->cellMapRequests[0].newSize.x, 200);
}

TEST_F(MoResizeEditOperationsTest, CancelledCellMapQuestionKeepsTheRecordedSize) {
    MoCellMap* map = cellMap(u"a.moce", MoIntPoint(100, 50), walk->anime(body));
    // The cell gets a known size so that an unwanted doubling (100 to 200) would show as 20
    // instead of 10.
    map->cells.begin()->second->size = MoIntPoint(10, 10);
    gEditOperations->requestResizeCellMaps(MoIntPoint(100, 50), MoIntPoint(200, 100), map);
    presenter.answers = {MoQueryResult::Cancel};
    EXPECT_TRUE(gEditOperations->queryRequestedResizeCellMaps(nullptr));
    EXPECT_EQ(map->pixelSize.x, 100);
    EXPECT_EQ(map->cells.begin()->second->size.x, 10);
    EXPECT_TRUE(gEditOperations->animationRequests.empty());
    // Cancel drops the request instead of keeping it for later, so a second query finds nothing to
    // do.
    EXPECT_FALSE(gEditOperations->queryRequestedResizeCellMaps(nullptr));
}

TEST_F(MoResizeEditOperationsTest, UnitScaleStillRecordsOneCommandPerAnimation) {
    // There is no shortcut for a scale of 1: both animations get a command although the key value
    // stays 2.
    gEditOperations->ResizeAnimation({walk, setup}, MoVector3(1, 1, 1));
    // One step of the pack (the batch's group) holding a command per animation.
    ASSERT_EQ(undoSteps(), 1);
    const auto* group = dynamic_cast<const MoUndoGroupCommand*>(pack->undoBuffer()->undoStack().back().get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->commands.size(), 2u);
    EXPECT_EQ(keyValue(body, K::POSX), 2.0f);
}

TEST_F(MoResizeEditOperationsTest, MeshWeightsFollowTheBonesOnTheirOwnPackAndThePlayerComesBack) {
    MoPart* mesh = addPart(u"mesh");
    mesh->type = MoPartType::mesh;
    // Another pack's animation is current: the weights still belong to hero.
    auto* other = new MoAnimePack();
    other->name = u"other";
    other->path = u"other.moae";
    project->addAnimePack(other);
    {
        MoUndoRecordingGuard recordingOff;
        project->currentAnime_ = other->createAnime(u"idle", true, false);
    }
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->change(walk);
    // A frame other than the start reveals whether the player was really restored, as the resize
    // must bring back both the animation and its position.
    player->setFrame(3);

    EXPECT_TRUE(gEditOperations->ResizeAnimationAndBoneParts(project, {walk}, MoVector3(2, 1, 1), true));
    EXPECT_EQ(player->anime(), walk);
    ASSERT_NE(player->decoder, nullptr);
    EXPECT_EQ(player->decoder->currentFrame, 3.0f);
    EXPECT_TRUE(other->undoBuffer()->undoStack().empty());
    ASSERT_EQ(undoSteps(), 3);   // keys, bones, weights
    // Weights are recorded last, so their group is at the back of the pack's stack.
    auto* weights = dynamic_cast<MoUndoGroupCommand*>(pack->undoBuffer()->undoStack().back().get());
    ASSERT_NE(weights, nullptr);
    ASSERT_EQ(weights->commands.size(), 1u);
    EXPECT_EQ(dynamic_cast<MoMeshWeightSetUndo*>(weights->commands[0].get())->target, &mesh->meshBind);

    // The three pack steps sit behind one entry of the global buffer, so a single undo takes the
    // pack from 3 steps to 0.
    EXPECT_EQ(gUndoBuffer->undoStack.size(), 1u);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(bone->boneLength, 10.0f);
}

TEST_F(MoResizeEditOperationsTest, AnImageWithoutASizeNeverScalesCellsOrKeys) {
    MoCellMap* map = cellMap(u"a.moce", MoIntPoint(100, 60), walk->anime(body));
    map->cells.begin()->second->size = MoIntPoint(10, 10);
    MoLogRecorder log;
    // An image that failed to load reports 0 x 0; a document may record a 0.
    for (const auto& [from, to] : {std::pair{MoIntPoint(100, 60), MoIntPoint(0, 0)},
                                   std::pair{MoIntPoint(0, 60), MoIntPoint(100, 60)}}) {
        gEditOperations->requestResizeCellMaps(from, to, map);
        // Skipping the scaling still counts as success. Each pair warns once for the request and
        // once for this direct call, which makes the 4 warnings expected below.
        EXPECT_TRUE(gEditOperations->ResizeCellMap(map, from, to, true, false));
    }
    EXPECT_TRUE(gEditOperations->cellMapRequests.empty());
    EXPECT_EQ(log.count(MoLogLevel::warning, u"is not scaled"), 4);
    EXPECT_EQ(map->cells.begin()->second->size.x, 10);
    EXPECT_TRUE(gEditOperations->animationRequests.empty());
    EXPECT_EQ(keyValue(body, K::POSX), 2.0f);
}

} // namespace
