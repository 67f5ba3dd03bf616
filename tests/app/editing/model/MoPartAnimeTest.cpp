/*
 * Exercises the keyframe tracks one part has in an animation: adding, removing, optimising and
 * copying keys, setting defaults and fitting deform data to a mesh. The fixture places a project
 * in the global controller, because new keys and default keys depend on its settings. Some tests
 * edit the part animation directly; others build an undo command and drive it with perform and
 * revert. Where the pack's undo stack is read, a MoUndoRecordingGuard turns recording on first. A
 * track exists as long as it has keys, and many checks turn on when it vanishes and whether it
 * comes back.
 */
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/clipboard/MoKeyClipboardData.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/model/MoSignalAttr.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"

#include "tests/app/model/MoAnimeTestUtil.h"
#include "tests/app/model/MoModelTestUtil.h"

using K = MoAttributeKind;
using T = MoInterpolationType;

namespace {

class MoPartAnimeTest : public ::testing::Test {
protected:
    // The scene member is built before this body runs and destroyed after the destructor body has
    // deleted the project, so neither step may rely on the scene and project ending together.
    MoPartAnimeTest() { gController.project = new MoProject(); }
    ~MoPartAnimeTest() override {
        delete gController.project;
        gController.project = nullptr;
    }

    MoPartAnime* walk() { return scene.walk->anime(&scene.part); }
    // The stack keeps ownership, so the pointer is valid as long as the command stays on it. At
    // least one command must have been recorded, since back() on an empty stack is undefined.
    MoUndoCommand* lastCommand() { return scene.pack.undoBuffer()->undoStack().back().get(); }
    std::vector<int> frames(K kind) {
        // A missing track gives an empty list, so tests that care about the track itself also ask
        // hasAttribute().
        std::vector<int> out;
        if (const MoAttribute* track = walk()->getAttribute(kind))
            for (const auto& [time, key] : track->keyframeDic_) out.push_back(time);
        return out;
    }

    MoTestScene scene;
};

} // namespace

TEST_F(MoPartAnimeTest, NewKeysTakeTheProjectsInterpolationFirst) {
    gController.project->settings_.interpolationType = T::hermite;
    MoPartAnime* pa = walk();
    MoKeyframe* first = pa->addKeyframe(K::POSX, 5, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ipType, T::hermite);
    // An occupied frame yields null and keeps the existing key, so callers have to check the
    // result.
    EXPECT_EQ(pa->addKeyframe(K::POSX, 5, nullptr), nullptr);   // the frame is taken
    // The track now has a linear key while the project still says hermite; the next key follows
    // the track, which shows the setting matters just for a track's first key.
    first->ipType = T::linear;
    // createKeyframe() builds a key without inserting it, so the test owns it and lastKeyTime()
    // below is still 5, not 9.
    const std::unique_ptr<MoKeyframe> later(pa->createKeyframe(K::POSX, 9));
    EXPECT_EQ(later->ipType, T::linear);
    EXPECT_EQ(pa->addKeyframe(K::HIDE, 0, nullptr)->ipType, T::none);   // not interpolatable
    EXPECT_EQ(pa->lastKeyTime(), 5);
    // These searches span the tracks: frame 0 comes from HIDE and frame 5 from POSX.
    EXPECT_EQ(pa->findKeyframeAtOrBefore(4), 0);
    EXPECT_EQ(pa->findNextKeyframe(0), 5);
    std::vector<MoKeyframeEntry> entries;
    EXPECT_EQ(pa->collectKeyframesAt(0, &entries), 1);
    EXPECT_EQ(entries[0].kind, K::HIDE);
}

TEST_F(MoPartAnimeTest, RemovingKeysDirectly) {
    MoPartAnime* pa = walk();
    for (int t : {3, 5, 7, 8, 10}) pa->addKeyframe(K::POSX, t, nullptr);
    // Both ends of the range are included, so 5 to 5 removes one key, and the track is returned
    // while keys remain.
    EXPECT_EQ(pa->removeKeyframes(K::POSX, 5, 5), pa->getAttribute(K::POSX));
    EXPECT_EQ(frames(K::POSX), (std::vector<int>{3, 7, 8, 10}));
    // With the end before the start, just the start frame is removed: 7 goes, while 3 stays
    // although it would lie in the swapped range.
    pa->removeKeyframes(K::POSX, 7, 3);
    EXPECT_EQ(frames(K::POSX), (std::vector<int>{3, 8, 10}));
    pa->removeKeyframes(K::POSX, 3, 8);
    EXPECT_EQ(frames(K::POSX), (std::vector<int>{10}));
    // Removing the last key also removes the track, and the result is null so that the caller does
    // not keep a pointer to it. Repeating the call on the missing track is harmless and gives null
    // again.
    EXPECT_EQ(pa->removeKeyframes(K::POSX, 10, 10), nullptr);
    EXPECT_FALSE(pa->hasAttribute(K::POSX));
    EXPECT_EQ(pa->removeKeyframes(K::POSX, 10, 10), nullptr);
}

TEST_F(MoPartAnimeTest, AddingTheFirstKeyOfAKindIsUndoable) {
    MoUndoRecordingGuard recording(true);
    MoPartAnime* pa = walk();
    pa->addKeyframe(K::ALPH, 4, nullptr);
    MoAttribute* track = pa->getAttribute(K::ALPH);
    ASSERT_NE(track, nullptr);
    MoUndoCommand* command = lastCommand();
    command->revert();
    EXPECT_FALSE(pa->hasAttribute(K::ALPH));
    command->perform();
    // Redo has to bring back the same object, because other code may still point at the track.
    EXPECT_EQ(pa->getAttribute(K::ALPH), track);   // the same track object comes back
    EXPECT_EQ(frames(K::ALPH), (std::vector<int>{4}));

    // A key added to an existing track: undo leaves the track.
    pa->addKeyframe(K::ALPH, 8, nullptr);
    lastCommand()->revert();
    EXPECT_EQ(pa->getAttribute(K::ALPH), track);
    EXPECT_EQ(frames(K::ALPH), (std::vector<int>{4}));
}

TEST_F(MoPartAnimeTest, AnAddCommandDroppedUnperformedLeavesNoTrackBehind) {
    MoPartAnime* pa = walk();
    MoKeyframe* key = pa->createKeyframe(K::SCLX, 2);
    // The command is destroyed without having been performed, so preparing it must not leave a
    // trace in the part animation.
    delete MoPartAnime::createAddKeyframeUndo(pa, K::SCLX, key);
    EXPECT_FALSE(pa->hasAttribute(K::SCLX));
    // hasAttribute() alone would not prove this, since an entry without keys could remain in the
    // dictionary.
    EXPECT_TRUE(pa->attrKeyListDic_.find(K::SCLX) == pa->attrKeyListDic_.end());
}

TEST_F(MoPartAnimeTest, RemovingAllKeysOfAKindIsOneUndoableStep) {
    MoPartAnime* pa = walk();
    for (int t : {0, 4, 9}) pa->addKeyframe(K::ROTZ, t, nullptr);
    MoUndoRecordingGuard recording(true);
    // Measured after the three keys were added, so the difference of 1 belongs to the removal
    // alone: three keys cost one command, not three.
    const std::size_t before = scene.pack.undoBuffer()->undoStack().size();
    pa->removeAllKeyframes(K::ROTZ);
    EXPECT_FALSE(pa->hasAttribute(K::ROTZ));
    ASSERT_EQ(scene.pack.undoBuffer()->undoStack().size(), before + 1);
    lastCommand()->revert();
    EXPECT_EQ(frames(K::ROTZ), (std::vector<int>{0, 4, 9}));
    lastCommand()->perform();
    EXPECT_FALSE(pa->hasAttribute(K::ROTZ));
}

TEST_F(MoPartAnimeTest, RemovingARangeAcrossTracks) {
    MoPartAnime* pa = walk();
    for (int t : {0, 30}) pa->addKeyframe(K::POSX, t, nullptr);
    for (int t : {12, 14}) pa->addKeyframe(K::POSY, t, nullptr);
    // Frames 1 to 5 contain no key of either track, and the factory still returns a command, just
    // one without inner steps.
    std::unique_ptr<MoRemoveKeyRangeUndo> none(MoPartAnime::createRemoveKeyframesInRangeUndo(pa, 1, 5));
    EXPECT_TRUE(none->innerUndos.empty());
    std::unique_ptr<MoRemoveKeyRangeUndo> range(MoPartAnime::createRemoveKeyframesInRangeUndo(pa, 10, 20));
    // Between 10 and 20 lie the POSY keys at 12 and 14, while the POSX keys at 0 and 30 are
    // outside, so one inner command is enough.
    ASSERT_EQ(range->innerUndos.size(), 1u);
    range->perform();
    EXPECT_FALSE(pa->hasAttribute(K::POSY));
    range->revert();
    EXPECT_EQ(frames(K::POSY), (std::vector<int>{12, 14}));
    range->perform();   // destroyed performed: the detached track goes with it
}

TEST_F(MoPartAnimeTest, OptimisationKeepsWhatMatters) {
    MoPartAnime* pa = walk();
    MoAttribute* track = scene.track(scene.walk, K::POSX);
    const float values[] = {1, 1, 1, 2};
    // The keys sit at 0, 5, 10 and 15 with values 1, 1, 1, 2. On the linear track the key at 5
    // adds nothing, but the one at 10 must stay: without it the value would climb from frame 0
    // instead of frame 10.
    for (int i = 0; i < 4; ++i) track->addKeyframe(moMakeKey(K::POSX, i * 5, values[i], T::linear));
    MoAttribute* none = scene.track(scene.walk, K::POSY);
    // Without interpolation a value holds until the next key, so here both 5 and 10 repeat the 1
    // from frame 0 and can go.
    for (int i = 0; i < 4; ++i) none->addKeyframe(moMakeKey(K::POSY, i * 5, values[i], T::none));
    MoAttribute* curve = scene.track(scene.walk, K::ROTZ);
    // Equal values do not make a bezier key redundant, because its handles can bend the curve
    // between keys.
    for (int i = 0; i < 3; ++i) curve->addKeyframe(moMakeKey(K::ROTZ, i * 5, 1.0f, T::bezier));
    // Instance values compare equal whatever their fields.
    MoAttribute* instance = scene.track(scene.walk, K::IPRM);
    for (int i = 0; i < 3; ++i) {
        MoInstanceAttr value;
        value.loopNum = i + 1;
        instance->addKeyframe(moMakeKey(K::IPRM, i * 5, value, T::none));
    }
    MoAttribute* signal = scene.track(scene.walk, K::SIGN);
    // The signal keys carry equal values as well, yet all three must survive the optimisation.
    for (int i = 0; i < 3; ++i) signal->addKeyframe(moMakeKey(K::SIGN, i * 5, MoSignalAttr(), T::none));

    MoKeyOptimizerParams params;
    params.kinds = {K::POSX, K::POSY, K::ROTZ, K::IPRM, K::SIGN};
    std::unique_ptr<MoPartAnimeOptimizeKeyUndo> command(MoPartAnime::createOptimizeKeyUndo(pa, params, 0, -1));
    command->perform();
    EXPECT_EQ(frames(K::POSX), (std::vector<int>{0, 10, 15}));
    EXPECT_EQ(frames(K::POSY), (std::vector<int>{0, 15}));
    EXPECT_EQ(frames(K::ROTZ), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(frames(K::IPRM), (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(frames(K::SIGN), (std::vector<int>{0, 5, 10}));
    command->revert();
    EXPECT_EQ(frames(K::POSX), (std::vector<int>{0, 5, 10, 15}));

    // The keys are back after the revert and just as redundant as before, so the empty command is
    // due to the lock.
    scene.part.locked = true;
    std::unique_ptr<MoPartAnimeOptimizeKeyUndo> locked(MoPartAnime::createOptimizeKeyUndo(pa, params, 0, -1));
    EXPECT_TRUE(locked->innerUndos.empty());
}

TEST_F(MoPartAnimeTest, DefaultKeysOfABoneAndASizedCell) {
    MoPartAnime* pa = walk();
    scene.part.type = MoPartType::armature;
    scene.part.bonePosition = MoVector2(12, -3);
    scene.part.boneRotation = 45;
    const std::deque<K> kinds{K::POSX, K::POSY, K::ROTZ};
    std::unique_ptr<MoSetDefaultKeysUndo> bone(
        MoPartAnime::createSetDefaultKeysUndo(pa, MoPartType::armature, 0, &kinds));
    bone->perform();
    EXPECT_EQ(pa->keyframe(K::POSX, 0)->value->get<float>(), 12.0f);
    EXPECT_EQ(pa->keyframe(K::POSY, 0)->value->get<float>(), -3.0f);
    EXPECT_EQ(pa->keyframe(K::ROTZ, 0)->value->get<float>(), 45.0f);
    bone->revert();
    // Undo has to remove the tracks it created as well as the keys, so the dictionary is empty
    // again.
    EXPECT_TRUE(pa->attrKeyListDic_.empty());

    MoCellMap map;
    auto* cell = new MoCell();
    cell->name = u"c";
    cell->size = MoIntPoint(64, 32);
    map.addCell(cell, nullptr);
    // The cell key is at frame 0 and the defaults are set at frame 3, so the size of 64 by 32
    // comes from the cell still in effect there.
    scene.track(scene.walk, K::CELL)->addKeyframe(moMakeKey(K::CELL, 0, MoCellRef(cell), T::none));
    const std::deque<K> sizes{K::SIZX, K::SIZY};
    std::unique_ptr<MoSetDefaultKeysUndo> sized(
        MoPartAnime::createSetDefaultKeysUndo(pa, MoPartType::normal, 3, &sizes));
    sized->perform();
    EXPECT_EQ(pa->keyframe(K::SIZX, 3)->value->get<float>(), 64.0f);
    EXPECT_EQ(pa->keyframe(K::SIZY, 3)->value->get<float>(), 32.0f);
    // Drops the keys, among them the one referring to the cell, while the map still exists; the
    // map is local and goes before the fixture's scene.
    pa->clear();
}

TEST_F(MoPartAnimeTest, DefaultKeysWithoutKindsOnlyWarn) {
    gController.project->settings_.defaultSetAttributes.clear();
    MoLogRecorder log;
    walk()->setDefaultKeys(0, MoPartType::normal);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"No default keys to set in current setting."), 1);
    // An empty list of kinds ends in a warning and must not leave empty tracks.
    EXPECT_TRUE(walk()->attrKeyListDic_.empty());
}

TEST_F(MoPartAnimeTest, DeformKeysFollowTheSetupMesh) {
    scene.part.type = MoPartType::mesh;
    MoCellMap map;
    auto* cell = new MoCell();
    cell->name = u"mesh";
    cell->ismesh = true;
    cell->meshPointList.resize(5);
    map.addCell(cell, nullptr);
    // The mesh cell is keyed in the setup animation while the deform keys are in walk, so the
    // point count has to be looked up across animations.
    scene.track(scene.setup, K::CELL)->addKeyframe(moMakeKey(K::CELL, 0, MoCellRef(cell), T::none));
    MoDeformAttr shorter;
    shorter.offsets = {MoVector2(1, 1), MoVector2(2, 2), MoVector2(3, 3)};
    MoDeformAttr longer;
    longer.offsets.assign(7, MoVector2(4, 4));
    MoAttribute* deform = scene.track(scene.walk, K::DEFM);
    deform->addKeyframe(moMakeKey(K::DEFM, 0, shorter, T::none));
    deform->addKeyframe(moMakeKey(K::DEFM, 5, longer, T::none));
    // The result tells whether data changed. With five mesh points, three offsets are extended
    // with zeros and seven are cut to five; the second call below finds matching lengths and
    // returns false.
    EXPECT_TRUE(walk()->fixToData());
    const auto& a = deform->findKeyframe(0)->value->get<MoDeformAttr>().offsets;
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[2].x, 3.0f);
    EXPECT_EQ(a[4].x, 0.0f);
    EXPECT_EQ(deform->findKeyframe(5)->value->get<MoDeformAttr>().offsets.size(), 5u);
    EXPECT_FALSE(walk()->fixToData());
    scene.part.type = MoPartType::normal;
    EXPECT_FALSE(walk()->fixToData());
}

TEST_F(MoPartAnimeTest, CopiesOwnTheirTracks) {
    MoPartAnime* pa = walk();
    pa->addKeyframe(K::POSX, 2, nullptr);
    // Passing null for the part keeps the part of the source, while the animation is replaced by
    // the given one.
    auto copy = std::make_unique<MoPartAnime>(*pa, scene.setup, nullptr);
    EXPECT_EQ(copy->part, &scene.part);
    // Copied tracks must point back to the copy; a pointer left at the source would dangle once
    // the source is gone.
    EXPECT_EQ(copy->getAttribute(K::POSX)->partAnime, copy.get());
    EXPECT_EQ(pa->getAttribute(K::POSX)->partAnime, pa);
    copy->getAttribute(K::POSX)->findKeyframe(2)->value->set<float>(9);
    EXPECT_EQ(pa->keyframe(K::POSX, 2)->value->get<float>(), 0.0f);
    // Pos() counts from 1 and returns 0 when the text is not found.
    EXPECT_NE(pa->ToString().Pos(u"part->name: body"), 0);
}
