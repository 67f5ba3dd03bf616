/*
 * Exercises the undo records that add, remove, move, scale and change keys on a track. A create
 * function builds a record without altering the keys in the track, perform applies it and revert
 * restores the earlier state, after which perform may run again. Keys pass between track and
 * record as this happens, so whichever holds a key at destruction has to free it. The tests
 * compare frames, values and curve handles after each step, and for cell tracks the reference
 * counts too.
 */
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"
#include "app/settings/MoOptions.h"

#include "tests/app/model/MoModelTestUtil.h"

#include <functional>
#include <memory>
#include <vector>

using K = MoAttributeKind;

namespace {

// A POSX track of the Walk animation (20 frames); each key's value is its
// frame and its end handle (frame, -frame).
class MoAttributeUndoTest : public ::testing::Test {
protected:
    // The track takes over each key passed to addKeyframe, so nothing here deletes them.
    MoAttribute* track(std::vector<int> frames) {
        MoAttribute* t = scene.track(scene.walk, K::POSX);
        for (int f : frames) t->addKeyframe(key(f));
        return t;
    }
    // Returns an unowned key that the caller must hand to a track, a record or a unique_ptr. Being
    // static, it can be called from the captureless lambdas in the last test.
    static MoKeyframe* key(int f) {
        MoKeyframe* k = moMakeKey(K::POSX, f, float(f));
        k->curve.endT = float(f);
        k->curve.endV = float(-f);
        return k;
    }
    // Also checks that each map entry agrees with the time stored in its key, so a record that
    // re-indexes a key without updating its time fails here.
    static std::vector<int> frames(const MoAttribute* t) {
        std::vector<int> out;
        for (const auto& [time, k] : t->keyframeDic_) {
            EXPECT_EQ(time, k->time);
            out.push_back(time);
        }
        return out;
    }
    // The values of the keys in frame order: which key went where.
    static std::vector<float> values(const MoAttribute* t) {
        std::vector<float> out;
        for (const auto& [time, k] : t->keyframeDic_) out.push_back(k->value->get<float>());
        return out;
    }
    // The frame must hold a key, since the lookup result is dereferenced directly.
    static std::pair<float, float> endHandle(const MoAttribute* t, int f) {
        const MoKeyframe* k = t->findKeyframe(f);
        return {k->curve.endT, k->curve.endV};
    }

    MoTestScene scene;
};

using Handle = std::pair<float, float>;

} // namespace

TEST_F(MoAttributeUndoTest, RemovingKeysHandsTheEndHandleOn) {
    MoAttribute* t = track({2, 5, 7, 9});
    struct Case { int start, end; std::vector<int> left; };
    // Both ends of the range are included and need not hold keys: 3..8 removes 5 and 7. When the
    // end lies before the start, only the start frame counts, so 7..3 removes 7 and leaves 5.
    for (const Case& c : {Case{5, 5, {2, 7, 9}}, Case{7, 3, {2, 5, 9}}, Case{3, 8, {2, 9}}}) {
        std::unique_ptr<MoRemoveKeyframesUndo> undo(MoAttribute::createRemoveKeyframesUndo(t, c.start, c.end));
        undo->perform();
        EXPECT_EQ(frames(t), c.left) << c.start << ".." << c.end;
        undo->revert();
        EXPECT_EQ(frames(t), (std::vector<int>{2, 5, 7, 9}));
    }

    std::unique_ptr<MoRemoveKeyframesUndo> middle(MoAttribute::createRemoveKeyframesUndo(t, 5));
    middle->perform();
    // A key's end handle shapes the arrival at the next key. With 5 gone, the key at 2 leads
    // straight to 7, so it takes over the handle (5, -5) that 5 held for that arrival.
    EXPECT_EQ(endHandle(t, 2), Handle(5, -5));
    middle->revert();
    EXPECT_EQ(endHandle(t, 2), Handle(2, -2));
    // Revert puts the same key object back, not a copy, so pointers to it stay valid.
    EXPECT_EQ(t->findKeyframe(5), middle->keys[0]);

    // A frame listed twice still hands the record the key once.
    const std::vector<int> twice{7, 7};
    std::unique_ptr<MoRemoveKeyframesUndo> doubled(MoAttribute::createRemoveKeyframesUndo(t, &twice));
    // This record is destroyed while performed and so frees key 7 itself; holding the pointer
    // twice would free it twice.
    doubled->perform();
    EXPECT_EQ(frames(t), (std::vector<int>{2, 5, 9}));
}

TEST_F(MoAttributeUndoTest, AddingAKeyBetweenTwo) {
    MoAttribute* t = track({0, 10});
    std::unique_ptr<MoAddKeyframesUndo> add(MoAttribute::createAddKeyframesUndo(t, {key(4)}));
    add->perform();
    // The new key now leads to 10, so it takes the handle key 0 had for that arrival, (0, 0), in
    // place of its own (4, -4). Key 0 gets a fresh flat handle one frame long, pointing back from
    // 4.
    EXPECT_EQ(endHandle(t, 4), Handle(0, 0));
    EXPECT_EQ(endHandle(t, 0), Handle(-1, 0));
    add->revert();
    EXPECT_EQ(frames(t), (std::vector<int>{0, 10}));
    EXPECT_EQ(endHandle(t, 0), Handle(0, 0));

    // A saved incoming handle and the preferences' handle length.
    MoOptions options;
    options.curveParameterSettings.frame = 3;
    gOptions = &options;
    MoKeyframe* saved = key(6);
    saved->curve.savedPrevEnd = true;
    saved->curve.savedPrevEndT = -2.5f;
    saved->curve.savedPrevEndV = 8;
    std::unique_ptr<MoAddKeyframesUndo> two(MoAttribute::createAddKeyframesUndo(t, {key(3), saved}));
    // Creating the record already consumes the saved handle and clears its flag, before perform
    // runs.
    EXPECT_FALSE(saved->curve.savedPrevEnd);
    two->perform();
    gOptions = nullptr;
    // Inserted in order, 3 takes (0, 0) from key 0, which gets the preference length as (-3, 0).
    // Then 6 takes that (0, 0) from 3, which gets the handle saved in 6.
    EXPECT_EQ(endHandle(t, 0), Handle(-3, 0));
    EXPECT_EQ(endHandle(t, 3), Handle(-2.5f, 8));
    EXPECT_EQ(endHandle(t, 6), Handle(0, 0));
    two->revert();
    EXPECT_EQ(endHandle(t, 0), Handle(0, 0));

    // A key whose frame is taken stays the record's.
    MoLogRecorder log;
    std::unique_ptr<MoAddKeyframesUndo> clash(MoAttribute::createAddKeyframesUndo(t, {key(10)}));
    clash->perform();
    // The recorder exists before the record, so the count of one covers creation and perform
    // together.
    EXPECT_EQ(log.count(MoLogLevel::error, u"must be empty->key"), 1);
    EXPECT_EQ(t->findKeyframe(10)->curve.endT, 10.0f);
}

TEST_F(MoAttributeUndoTest, MovingKeys) {
    struct Case { std::vector<int> listed; int delta; std::vector<int> after; std::vector<float> values; };
    // Listed keys move as one set, so 2 landing on 3 does not overwrite the 3 that is moving too,
    // and the listing order does not matter. Valid frames are 0 to 19; keys landing outside are
    // dropped. A listed frame without a key, such as 5, is ignored.
    const Case cases[] = {
        {{2, 3}, 1, {3, 4, 8}, {2, 3, 8}},
        {{3, 2}, -2, {0, 1, 8}, {2, 3, 8}},
        {{2}, 1, {3, 8}, {2, 8}},          // the unlisted key at 3 is overwritten
        {{8}, 12, {2, 3}, {2, 3}},         // frame 20 is past the animation
        {{2, 3}, -3, {0, 8}, {3, 8}},      // frame -1 is before it
        {{5}, 1, {2, 3, 8}, {2, 3, 8}},
    };
    for (const Case& c : cases) {
        MoTestScene fresh;
        MoAttribute* t = fresh.track(fresh.walk, K::POSX);
        for (int f : {2, 3, 8}) t->addKeyframe(key(f));
        // Declared after the scene, so the record is destroyed first, while the track still
        // exists.
        std::unique_ptr<MoMoveKeyframesUndo> move(MoAttribute::createMoveKeyframesUndo(t, &c.listed, c.delta));
        move->perform();
        EXPECT_EQ(frames(t), c.after) << c.delta;
        EXPECT_EQ(values(t), c.values) << c.delta;
        move->revert();
        EXPECT_EQ(frames(t), (std::vector<int>{2, 3, 8})) << c.delta;
        EXPECT_EQ(values(t), (std::vector<float>{2, 3, 8})) << c.delta;
        move->perform();   // destroyed while performed: the dropped keys go with it
    }
}

TEST_F(MoAttributeUndoTest, ScalingKeyPositions) {
    MoAttribute* t = track({0, 5, 9});
    // Frames are multiplied by 20/10, so 5 becomes 10 and 9 becomes 18. The last argument may be
    // null when the caller does not need the dropped keys.
    std::unique_ptr<MoScaleTrackKeyPosUndo> stretch(MoAttribute::createScaleKeyPosUndo(t, 10, 20, nullptr));
    EXPECT_EQ(frames(t), (std::vector<int>{0, 5, 9}));
    stretch->perform();
    EXPECT_EQ(frames(t), (std::vector<int>{0, 10, 18}));
    stretch->revert();
    EXPECT_EQ(frames(t), (std::vector<int>{0, 5, 9}));

    t->addKeyframe(key(1));
    std::vector<MoKeyframe*> dropped;
    // Halving sends 1 to 0.5, 5 to 2.5 and 9 to 4.5, which end up at 0, 2 and 4. Key 1 collides
    // with key 0 and loses. It is reported at creation, while it is still in the track.
    std::unique_ptr<MoScaleTrackKeyPosUndo> shrink(MoAttribute::createScaleKeyPosUndo(t, 10, 5, &dropped));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], t->findKeyframe(1));
    shrink->perform();
    EXPECT_EQ(frames(t), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(values(t), (std::vector<float>{0, 5, 9}));
    shrink->revert();
    EXPECT_EQ(frames(t), (std::vector<int>{0, 1, 5, 9}));
    shrink->perform();
}

TEST_F(MoAttributeUndoTest, ChangingKeysAndValuesMovesCellReferences) {
    MoCell a, b;
    MoPartAnime* partAnime = scene.walk->anime(&scene.part);
    MoAttribute* cells = scene.track(scene.walk, K::CELL);
    // The track owns this key after addKeyframe; the pointer stays usable because both change
    // records edit the key in place.
    MoKeyframe* k = moMakeKey(K::CELL, 4, MoCellRef(&a));
    cells->addKeyframe(k);

    std::unique_ptr<MoKeyValue> to(MoKeyValue::create(K::CELL));
    to->set(MoCellRef(&b));
    std::unique_ptr<MoChangeKeyValueUndo> change(MoKeyValue::createChangeUndo(cells, k->value, to.get()));
    to.reset();   // the record keeps its own copy
    change->perform();
    EXPECT_EQ(k->value->get<MoCellRef>().getCell(), &b);
    // Counts are kept per part animation, so swapping the value must release a and register b in
    // the same step, and revert must do the opposite.
    EXPECT_EQ(a.getReferencingPartAnimes(nullptr), 0);
    EXPECT_EQ(b.refCounts[partAnime], 1);
    change->revert();
    EXPECT_EQ(a.refCounts[partAnime], 1);
    EXPECT_EQ(b.getReferencingPartAnimes(nullptr), 0);

    // The source sits on frame 5 but the target on 4. The mismatch is logged, yet the record is
    // still built: perform takes over the value and leaves the key's time at 4.
    std::unique_ptr<MoKeyframe> source(moMakeKey(K::CELL, 5, MoCellRef(&b), MoInterpolationType::none));
    MoLogRecorder log;
    std::unique_ptr<MoChangeKeyframeUndo> whole(MoKeyframe::createChangeUndo(cells, k, source.get()));
    EXPECT_EQ(log.count(MoLogLevel::error, u"target->time == src->time"), 1);
    whole->perform();
    EXPECT_EQ(k->time, 4);
    EXPECT_EQ(cells->findKeyframe(4), k);
    EXPECT_EQ(k->value->get<MoCellRef>().getCell(), &b);
    EXPECT_EQ(b.refCounts[partAnime], 1);
    whole->revert();
    EXPECT_EQ(k->value->get<MoCellRef>().getCell(), &a);
    EXPECT_EQ(a.refCounts[partAnime], 1);
}

TEST_F(MoAttributeUndoTest, RecordsFreeExactlyTheKeysOutsideTheTrack) {
    // Every record built, then destroyed unperformed, performed and reverted;
    // the sanitizers report any key freed twice or never.
    using Make = std::function<MoUndoCommand*(MoAttribute*)>;
    const std::vector<Make> makers = {
        [](MoAttribute* t) { return MoAttribute::createAddKeyframesUndo(t, {key(4), key(6)}); },
        [](MoAttribute* t) { return MoAttribute::createRemoveKeyframesUndo(t, 0, 9); },
        [](MoAttribute* t) {
            // This list dies when the lambda returns, so the record must not keep the pointer. The
            // moved keys reach 16 and 19, the last valid frame.
            const std::vector<int> listed{2, 5};
            return MoAttribute::createMoveKeyframesUndo(t, &listed, 14);
        },
        [](MoAttribute* t) { return MoAttribute::createScaleKeyPosUndo(t, 10, 3, nullptr); },
        [](MoAttribute* t) {
            // Freed on return as well, so the record has to work from its own copy of the source.
            std::unique_ptr<MoKeyframe> source(key(5));
            return MoKeyframe::createChangeUndo(t, t->findKeyframe(5), source.get());
        },
        [](MoAttribute* t) {
            std::unique_ptr<MoKeyValue> source(MoKeyValue::create(K::POSX));
            return MoKeyValue::createChangeUndo(t, t->findKeyframe(2)->value, source.get());
        },
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        // Even step counts end in the original state: 0 is never performed, 2 is reverted. Odd
        // counts, 1 and 3, destroy the record while performed.
        for (int steps = 0; steps <= 3; ++steps) {
            MoTestScene fresh;
            MoAttribute* t = fresh.track(fresh.walk, K::POSX);
            for (int f : {0, 2, 5, 9}) t->addKeyframe(key(f));
            // Deletion goes through the base pointer, so MoUndoCommand needs a virtual destructor
            // for each record to free its keys.
            std::unique_ptr<MoUndoCommand> record(makers[i](t));
            for (int s = 0; s < steps; ++s) {
                if (s % 2 == 0) record->perform();
                else record->revert();
            }
            if (steps % 2 == 0) {
                EXPECT_EQ(frames(t), (std::vector<int>{0, 2, 5, 9})) << i << " after " << steps;
            }
        }
    }
    EXPECT_TRUE(MoKeyOptimizerParams().kinds.count(K::DEFM));
    EXPECT_FALSE(MoKeyOptimizerParams().kinds.count(K::IMGX));
    EXPECT_EQ(MoKeyOptimizerParams().kinds.size(), 41u);
}
