/*
 * Runs the edit operations for animations, their settings, labels and hide keys, and checks what
 * they leave in the model and on the undo stack. A test edits through gEditOperations, reads the
 * result from the pack or from walk, the scene's current animation, and then often undoes and
 * redoes it. The recorders sink and hosts show which notifications reached the views. Where an
 * operation takes an animation, nullptr stands for the current one. Preparation that must not
 * count as a step runs under MoUndoRecordingGuard or writes to the model directly.
 */
#include "MoEditTestScene.h"

#include "app/editing/MoAnimationUndo.h"
#include "app/foundation/MoAssert.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/foundation/MoEnums.h"

using K = MoAttributeKind;

namespace {

class MoAnimeEditOperationsTest : public MoEditScene {};

TEST_F(MoAnimeEditOperationsTest, AddedAnimationAnimatesEveryPartAndUndoRedoKeepTheObjects) {
    // An empty name leaves the choice to the operation, which takes anime_1 here.
    gEditOperations->AddAnimation(UnicodeString());
    MoAnime* added = pack->anime(u"anime_1");
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->isSetup);
    EXPECT_EQ(sink.currentAnimation, added);
    EXPECT_EQ(sink.added, std::vector<MoProjectItem*>{added});
    MoPartAnime* bodyAnime = added->anime(body);
    ASSERT_NE(bodyAnime, nullptr);
    EXPECT_NE(added->anime(arm), nullptr);
    EXPECT_NE(added->anime(pack->model->rootPart), nullptr);
    for (const auto& [kind, track] : bodyAnime->attrKeyListDic_) {
        // The ASSERT protects the next line, since begin() of an empty track must not be
        // dereferenced.
        ASSERT_EQ(track->keyframeDic_.size(), 1u) << static_cast<int>(kind);
        EXPECT_EQ(track->keyframeDic_.begin()->first, 0);
    }
    const std::size_t defaultTracks = bodyAnime->attrKeyListDic_.size();
    // The animation, its part animations and their first keys together make one step.
    EXPECT_EQ(undoSteps(), 1);

    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(pack->anime(u"anime_1"), nullptr);
    EXPECT_EQ(sink.removed, std::vector<MoProjectItem*>{added});
    ASSERT_TRUE(pack->undoBuffer()->redo());
    // The pointers are compared, not just the names: redo has to bring back the same objects,
    // because later undo records may still refer to them.
    EXPECT_EQ(pack->anime(u"anime_1"), added);
    EXPECT_EQ(added->anime(body), bodyAnime);
    EXPECT_EQ(bodyAnime->attrKeyListDic_.size(), defaultTracks);

    gEditOperations->AddAnimation(u"run");
    EXPECT_NE(pack->anime(u"run"), nullptr);
}

TEST_F(MoAnimeEditOperationsTest, DuplicateNamesFollowTheSourceOrAnimeOneForTheSetup) {
    {
        // The guard lasts to the end of this block, so walk_3 exists without being a step of its
        // own.
        MoUndoRecordingGuard recordingOff;
        pack->createAnime(u"walk_3", true, false);
    }
    // The order matters, as each copy stays in the pack. A numbered name counts on from its own
    // number, walk_3 to walk_4; a plain one starts at 1, walk to walk_1; the second copy of Setup
    // finds anime_1 taken and becomes anime_2.
    const struct {
        const char16_t* source;
        const char16_t* copy;
    } cases[] = {{u"walk_3", u"walk_4"}, {u"Setup", u"anime_1"}, {u"Setup", u"anime_2"}, {u"walk", u"walk_1"}};
    for (const auto& c : cases) {
        gEditOperations->DuplicateAnimation(pack->anime(c.source));
        MoAnime* copy = pack->anime(c.copy);
        ASSERT_NE(copy, nullptr) << UnicodeString(c.copy);
        EXPECT_FALSE(copy->isSetup);
        EXPECT_EQ(sink.currentAnimation, copy);
    }
    // This was the last copy made, so a single undo removes it.
    MoAnime* copy = pack->anime(u"walk_1");
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(pack->anime(u"walk_1"), nullptr);
    ASSERT_TRUE(pack->undoBuffer()->redo());
    EXPECT_EQ(pack->anime(u"walk_1"), copy);
}

TEST_F(MoAnimeEditOperationsTest, PerformedAddRecordFreesItsSubCommandsNotTheAnimation) {
    // The pack keeps the animation and its part animations; destroying the
    // performed record must leave them usable (and leak nothing).
    auto* record = new MoAddAnimationUndo(pack, u"jump");
    // The record is performed directly and not handed to an undo buffer, so the test owns it and
    // deletes it itself.
    record->perform();
    // Read before the delete, because the record's members go with it.
    MoAnime* jump = record->anime;
    MoPartAnime* bodyAnime = jump->anime(body);
    delete record;
    EXPECT_EQ(pack->anime(u"jump"), jump);
    EXPECT_EQ(jump->anime(body), bodyAnime);
    EXPECT_FALSE(bodyAnime->attrKeyListDic_.empty());
}

TEST_F(MoAnimeEditOperationsTest, SettingsRecordOnlyRealChangesAndUndoGivesEverythingBack) {
    walk->settings.pivot = MoVector2(0.0f, 0.0f);
    gEditOperations->ChangeAnimationFps(walk->settings.fps);
    // Negative zero equals zero in a float comparison, so this counts as no change and must not
    // leave a step.
    gEditOperations->ChangeAnimationPivot(MoVector2(0.0f, -0.0f));
    gEditOperations->ChangeAnimationIKLink(walk->settings.ik_depth);
    gEditOperations->ChangeAnimationSortMode(walk->settings.sortMode);
    gEditOperations->ChangeCanvasSize(walk->settings.canvasSize);
    // Entry 1 holds the back image and entry 0 the front one.
    gEditOperations->ChangeAnimationBGImageBack(walk->settings.bgSettings[1]);
    EXPECT_EQ(undoSteps(), 0);

    gEditOperations->ChangeAnimationFps(24);
    gEditOperations->ChangeAnimationPivot(MoVector2(1.5f, 0.0f));
    gEditOperations->ChangeAnimationIKLink(5);
    gEditOperations->ChangeAnimationSortMode(MoSortMode::z);
    gEditOperations->ChangeCanvasSize(MoIntPoint(640, 480));
    EXPECT_EQ(MoAnimePlayer::instance()->canvasSize.x, 640);
    EXPECT_EQ(hosts.count("preview.onChangeAnimationCanvasSize(640x480)"), 1);
    // A copy is edited and passed in; changing the settings in place would leave the operation no
    // difference to record.
    MoBgImageSettings hidden = walk->settings.bgSettings[0];
    hidden.imageDisp = false;
    gEditOperations->ChangeAnimationBGImageFront(hidden);
    EXPECT_EQ(undoSteps(), 6);
    EXPECT_EQ(walk->settings.fps, 24);
    EXPECT_EQ(walk->settings.pivot.x, 1.5f);
    EXPECT_EQ(walk->settings.ik_depth, 5);
    EXPECT_EQ(walk->settings.sortMode, MoSortMode::z);
    EXPECT_EQ(walk->settings.canvasSize.y, 480);
    EXPECT_FALSE(walk->settings.bgSettings[0].imageDisp);

    // There are six steps for six changes, so this returns to the values the scene started with.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(walk->settings.fps, 30);
    EXPECT_EQ(walk->settings.pivot.x, 0.0f);
    EXPECT_EQ(walk->settings.ik_depth, 3);
    EXPECT_EQ(walk->settings.sortMode, MoSortMode::prio);
    EXPECT_EQ(walk->settings.canvasSize.x, 320);
    // Undo reaches the views through the record, not through the direct calls.
    EXPECT_EQ(hosts.starting("preview.onChangeAnimationCanvasSize").size(), 1u);
    EXPECT_TRUE(walk->settings.bgSettings[0].imageDisp);
}

TEST_F(MoAnimeEditOperationsTest, SetupModeSwitchIsNoUndoStepAndWithoutProjectNothingHappens) {
    gEditOperations->ChangeAnimationSetupmode(true);
    // The second call changes nothing, so each view is rebuilt once and not twice.
    gEditOperations->ChangeAnimationSetupmode(true);
    EXPECT_TRUE(project->setupMode_);
    EXPECT_EQ(hosts.count("layout.rebuild(walk)"), 1);
    EXPECT_EQ(hosts.count("timeline.rebuild(walk)"), 1);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_FALSE(gUndoBuffer->isUndoable());

    gController.project = nullptr;
    MoLogRecorder log;
    gEditOperations->ChangeAnimationFps(12);
    gEditOperations->ChangeAnimationSetupmode(false);
    // The project is put back before the checks, and TearDown of the scene finds it in its place
    // as well.
    gController.project = project;
    // Each of the two calls logs one error and returns without touching the model, so the setup
    // mode stays on.
    EXPECT_EQ(log.count(MoLogLevel::error, u"gController.project"), 2);
    EXPECT_EQ(walk->settings.fps, 30);
    EXPECT_TRUE(project->setupMode_);
}

TEST_F(MoAnimeEditOperationsTest, LabelsInThePlayRangeOrTheFramesGoInOneStep) {
    labels(walk, {{u"a", 4}, {u"b", 5}, {u"c", 9}, {u"late", 12}});
    gController.SetPlayRange(5, 9);
    gEditOperations->deleteLabelsInPlaybackRange(nullptr);
    // Both ends of the range 5 to 9 belong to it: b at 5 and c at 9 go, while a at 4 and late at
    // 12 stay.
    EXPECT_EQ(labelFrames(walk), (std::vector<int>{4, 12}));
    EXPECT_EQ(undoSteps(), 1);
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(labelFrames(walk), (std::vector<int>{4, 5, 9, 12}));

    gEditOperations->deleteAllLabels(walk);
    // The label at 12 lies beyond the animation's frames and is kept even by this call.
    EXPECT_EQ(labelFrames(walk), std::vector<int>{12});
    gController.ClearPlayRange();
    // With no play range set there is nothing to delete, rather than everything.
    gEditOperations->deleteLabelsInPlaybackRange(nullptr);
    EXPECT_EQ(labelFrames(walk), std::vector<int>{12});
}

TEST_F(MoAnimeEditOperationsTest, LabelEditsAndQueries) {
    hosts.timeline.frame = 3;
    // A frame of -1 means the timeline's current one, so the label lands on 3. The query
    // getLabelAt below does not read -1 that way and finds nothing.
    gEditOperations->addLabel(nullptr, u"hit", -1);
    gEditOperations->addLabel(walk, u"end", 8);
    ASSERT_TRUE(gEditOperations->hasLabel(nullptr, 3));
    EXPECT_TRUE(gEditOperations->hasLabelName(walk, u"end"));
    EXPECT_FALSE(gEditOperations->hasLabelName(walk, u"End"));
    MoLabel* hit = gEditOperations->getLabelAt(walk, 3);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(gEditOperations->hasLabel(walk, hit));
    EXPECT_EQ(gEditOperations->getLabelAt(walk, -1), nullptr);

    gEditOperations->renameLabel(nullptr, hit, u"strike");
    gEditOperations->moveLabel(nullptr, 8, 6);
    // Labels from frame 4 on move by 3: end, just moved from 8 to 6, goes to 9, while strike at 3
    // stays.
    gEditOperations->shiftLabels(nullptr, 4, 3);
    EXPECT_EQ(walk->findLabelTime(u"strike"), 3);
    EXPECT_EQ(walk->findLabelTime(u"end"), 9);
    gEditOperations->deleteLabel(nullptr, gEditOperations->getLabelAt(walk, 3));
    EXPECT_FALSE(gEditOperations->hasLabelName(walk, u"strike"));
    // Two additions, a rename, a move, a shift and a deletion make six steps; the queries add
    // none.
    EXPECT_EQ(undoSteps(), 6);
}

TEST_F(MoAnimeEditOperationsTest, LabelCommandsGoToThePackOfTheCurrentAnimation) {
    // Another pack's animation, edited while walk is current.
    auto* other = new MoAnimePack();
    other->path = u"other.moae";
    project->addAnimePack(other);
    MoAnime* jump = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        jump = other->createAnime(u"jump", true, false);
    }
    gEditOperations->addLabel(jump, u"up", 2);
    EXPECT_TRUE(jump->hasLabelAt(2));
    // The label goes into jump, but its step is kept with the pack of walk, so undoing in the
    // other pack would not find it.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(other->undoBuffer()->undoStack().empty());
}

TEST_F(MoAnimeEditOperationsTest, HideKeyClickAddsTheShownValueThenFlips) {
    MoAttribute* hide = track(walk, body, K::HIDE);
    {
        auto* key = new MoKeyframe();
        key->time = 0;
        key->value = MoKeyValue::create(K::HIDE);
        key->value->set<bool>(true);
        hide->addKeyframe(key);
    }
    // Frame 4 has no key yet and shows true from the key at 0. The first click adds a key with
    // that value, so the picture does not change; the second click flips it to false.
    gEditOperations->ToggleHideKey(body, 4);
    MoKeyframe* added = hide->findKeyframe(4);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->value->get<bool>());
    gEditOperations->ToggleHideKey(body, 4);
    EXPECT_FALSE(hide->findKeyframe(4)->value->get<bool>());
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_TRUE(hide->findKeyframe(4)->value->get<bool>());
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(hide->findKeyframe(4), nullptr);

    MoPart stranger;
    // The part does not belong to the animation, so the click is ignored and no step is recorded.
    gEditOperations->ToggleHideKey(&stranger, 4);
    EXPECT_EQ(undoSteps(), 0);
}

} // namespace
