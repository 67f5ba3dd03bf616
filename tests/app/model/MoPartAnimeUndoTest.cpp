/*
 * Runs undo records that add or remove keys on one part's animation, and checks the tracks after
 * perform, revert and destruction. The fixture tests share a MoTestScene, whose walk animation the
 * records edit in place, while the view updates they ask for gather in static state. A track
 * belongs either to the part animation or to the record that took it out, and much of the checking
 * is about that handover. The last two tests need no scene and build a part animation or a loose
 * animation themselves.
 */
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoPartAnimeUndo.h"
#include "app/undo/MoUndoRecording.h"

#include "MoModelTestUtil.h"

#include <memory>

using K = MoAttributeKind;

namespace {

class MoPartAnimeUndoTest : public ::testing::Test {
protected:
    // The pending requests are static and outlive a test, so they are emptied here; otherwise the
    // pointers and counts left by one test would show up in the next.
    MoPartAnimeUndoTest() { MoUndoCommand::pendingRequests() = MoViewUpdateRequests(); }
    MoPartAnime* partAnime() { return scene.walk->anime(&scene.part); }
    // Gives null for a kind without a track and leaves no slot behind, unlike scene.track(), which
    // makes the track.
    MoAttribute* trackOf(K kind) { return partAnime()->getAttribute(kind); }

    MoTestScene scene;
};

} // namespace

TEST_F(MoPartAnimeUndoTest, AddingTheFirstKeyOfAKind) {
    // Held by pointer so that the record can be destroyed at a chosen moment, here while it is
    // performed.
    auto undo = std::make_unique<MoAddKeyframeUndo>(partAnime(), K::POSX, moMakeKey(K::POSX, 3, 1.5f));
    MoAttribute* made = trackOf(K::POSX);
    ASSERT_NE(made, nullptr);   // in the part animation from creation on
    EXPECT_TRUE(undo->createdTrack);
    undo->perform();
    EXPECT_EQ(made->keyframeDic_.size(), 1u);
    EXPECT_EQ(MoUndoCommand::pendingRequests().currentAttribute, K::POSX);
    EXPECT_EQ(MoUndoCommand::pendingRequests().curveEditorKeyList, made);
    EXPECT_EQ(MoUndoCommand::pendingRequests().partViews.count(&scene.part), 1u);

    undo->revert();
    EXPECT_EQ(trackOf(K::POSX), nullptr);
    // Taking the track out on revert names it in curveEditorKeys. A revert that leaves the track
    // in place does not, as the next test checks with a count of 0.
    EXPECT_EQ(MoUndoCommand::pendingRequests().curveEditorKeys.count(made), 1u);
    undo->perform();
    EXPECT_EQ(trackOf(K::POSX), made);   // the same track object comes back
    undo.reset();                        // performed: the track stays
    EXPECT_EQ(trackOf(K::POSX), made);
}

TEST_F(MoPartAnimeUndoTest, AddingToAKindWithKeys) {
    MoAttribute* track = scene.track(scene.walk, K::ROTZ);
    track->addKeyframe(moMakeKey(K::ROTZ, 0, 10.0f));
    MoAddKeyframeUndo undo(partAnime(), K::ROTZ, moMakeKey(K::ROTZ, 5, 20.0f));
    EXPECT_FALSE(undo.createdTrack);
    undo.perform();
    EXPECT_EQ(track->keyframeDic_.size(), 2u);
    undo.revert();
    EXPECT_EQ(trackOf(K::ROTZ), track);
    EXPECT_EQ(track->keyframeDic_.size(), 1u);
    EXPECT_EQ(MoUndoCommand::pendingRequests().curveEditorKeys.count(track), 0u);
}

// A record made and dropped without ever being performed must not leave the
// part animation holding the track it destroys.
TEST_F(MoPartAnimeUndoTest, AnUnperformedAddTakesItsTrackOut) {
    // Covers both ways to be unperformed: never performed, and performed then reverted.
    for (bool performOnce : {false, true}) {
        auto undo = std::make_unique<MoAddKeyframeUndo>(partAnime(), K::SCLX, moMakeKey(K::SCLX, 1, 2.0f));
        if (performOnce) {
            undo->perform();
            undo->revert();
        }
        undo.reset();
        EXPECT_EQ(trackOf(K::SCLX), nullptr) << performOnce;
        // A null from trackOf() could also mean an empty slot, so the table itself is asked too.
        EXPECT_EQ(partAnime()->attrKeyListDic_.count(K::SCLX), 0u) << performOnce;
    }
    MoLogRecorder log;
    // The upper bound of the message is exclusive: 47 is already outside 0~47. The single error
    // covers construction and perform() together.
    MoAddKeyframeUndo outOfRange(partAnime(), static_cast<K>(47), moMakeKey(K::POSX, 1, 2.0f));
    outOfRange.perform();
    EXPECT_EQ(log.count(MoLogLevel::error, u"out of range->attr_=47 is out of 0~47"), 1);
}

TEST_F(MoPartAnimeUndoTest, RemovingKeysOfOneKind) {
    MoAttribute* track = scene.track(scene.walk, K::POSY);
    for (int t : {0, 5, 10}) track->addKeyframe(moMakeKey(K::POSY, t, float(t)));

    // Of the keys at 0, 5 and 10 only 5 lies in 4 to 6, so two remain and the track keeps its
    // place.
    MoRemoveKeyListUndo some(partAnime(), K::POSY, 4, 6);
    some.perform();
    EXPECT_EQ(trackOf(K::POSY), track);
    EXPECT_EQ(track->keyframeDic_.size(), 2u);
    some.revert();
    EXPECT_EQ(track->keyframeDic_.size(), 3u);

    {
        // Both ends of the range count: 0 to 10 takes the keys at 0 and 10 as well. That empties
        // the track, which moves out of the part animation into removedList until revert() hands
        // it back.
        MoRemoveKeyListUndo all(partAnime(), K::POSY, 0, 10);
        all.perform();
        EXPECT_EQ(trackOf(K::POSY), nullptr);
        EXPECT_EQ(all.removedList, track);
        all.revert();
        EXPECT_EQ(trackOf(K::POSY), track);
        EXPECT_EQ(track->keyframeDic_.size(), 3u);
        EXPECT_EQ(all.removedList, nullptr);
        all.perform();
    }   // destroyed while performed: the track and its keys go with it (LeakSanitizer)
    EXPECT_EQ(trackOf(K::POSY), nullptr);

    MoLogRecorder log;
    // The constructor already logs the missing track; perform() then has to cope with having none.
    MoRemoveKeyListUndo missing(partAnime(), K::POSZ, 0, 1);
    EXPECT_EQ(log.count(MoLogLevel::error, u"it != partAnime_->attrKeyListDic_.end()"), 1);
    missing.perform();
}

TEST_F(MoPartAnimeUndoTest, CompositesDriveTheirRecordsInOrder) {
    MoAttribute* x = scene.track(scene.walk, K::POSX);
    MoAttribute* y = scene.track(scene.walk, K::POSY);
    MoAttribute* r = scene.track(scene.walk, K::ROTZ);
    x->addKeyframe(moMakeKey(K::POSX, 12, 1.0f));
    y->addKeyframe(moMakeKey(K::POSY, 0, 1.0f));
    y->addKeyframe(moMakeKey(K::POSY, 15, 1.0f));
    r->addKeyframe(moMakeKey(K::ROTZ, 30, 1.0f));

    // POSX loses its only key (12) and so its track, POSY loses 15 but keeps 0, and ROTZ has only
    // 30.
    MoRemoveKeyRangeUndo range(partAnime(), 10, 20);
    ASSERT_EQ(range.innerUndos.size(), 2u);   // ROTZ has no key in the range
    range.perform();
    EXPECT_EQ(trackOf(K::POSX), nullptr);
    EXPECT_EQ(y->keyframeDic_.size(), 1u);
    range.revert();
    EXPECT_EQ(trackOf(K::POSX), x);
    EXPECT_EQ(y->keyframeDic_.size(), 2u);

    MoSetDefaultKeysUndo defaults(partAnime(), 4, {K::SCLX, K::SCLY});
    defaults.addKeyUndo(new MoAddKeyframeUndo(partAnime(), K::SCLX, moMakeKey(K::SCLX, 4, 1.0f)));
    defaults.addKeyUndo(new MoAddKeyframeUndo(partAnime(), K::SCLY, moMakeKey(K::SCLY, 4, 1.0f)));
    defaults.perform();
    EXPECT_EQ(trackOf(K::SCLY)->keyframeDic_.size(), 1u);
    defaults.revert();
    EXPECT_EQ(trackOf(K::SCLX), nullptr);
    EXPECT_EQ(trackOf(K::SCLY), nullptr);

    // With no inner records both calls change nothing. The three tracks counted are POSX, POSY and
    // ROTZ, so the reverted default keys left no slots either.
    MoPartAnimeScaleKeyPosUndo empty(partAnime());
    empty.perform();
    empty.revert();
    EXPECT_EQ(partAnime()->attrKeyListDic_.size(), 3u);
}

// A kind can be marked with no track in its slot, as the table's operator[]
// leaves it; clearing or deleting the part animation passes over the slot.
TEST(MoPartAnime, KindsWithoutATrackAreClearedAndDeleted) {
    auto partAnime = std::make_unique<MoPartAnime>();
    // Merely naming the slot inserts a null track pointer.
    partAnime->attrKeyListDic_[K::POSX];
    partAnime->attrKeyListDic_[K::POSY] = new MoAttribute(K::POSY, partAnime.get());
    partAnime->clear();
    EXPECT_TRUE(partAnime->attrKeyListDic_.empty());
    partAnime->attrKeyListDic_[K::SCLX];
    partAnime.reset();
}

// Recording on, an animation in no pack has no undo buffer to take its keys:
// they are set directly and nothing reaches the global order.
TEST(MoPartAnime, KeysOfAnAnimationOutsideAnyPackAreSetDirectly) {
    MoUndoRecordingGuard recording(true);
    MoGlobalUndoBuffer global(100);
    MoAnime loose;
    MoPart part;
    MoPartAnime* partAnime = loose.getOrCreatePartAnime(&part, 0);
    ASSERT_NE(partAnime, nullptr);
    MoKeyframe* key = partAnime->ensureKeyframe(MoAttributeKind::POSX, 4);
    ASSERT_NE(key, nullptr);
    // The same pointer comes back from the lookup, so the key is really in the track and not
    // waiting in a record.
    EXPECT_EQ(partAnime->keyframe(MoAttributeKind::POSX, 4), key);
    EXPECT_TRUE(global.undoStack.empty());
}
