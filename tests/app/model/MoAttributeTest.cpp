/*
 * Exercises the keyframe track of one attribute: values at a frame, key lookup, range edits,
 * shifting, copying, and the counts that cell keys keep in their cells. Most tests take tracks
 * from a scene with a normal and a setup animation, because a normal track falls back on the setup
 * track of the same kind. Keys are allocated by the test and belong to the track once it accepts
 * them; a refused key stays with the caller. The last test leaves tracks aside and follows a cell
 * reference through the death of its cell.
 */
#include "app/model/MoCell.h"
#include "app/model/MoCellRef.h"

#include "MoModelTestUtil.h"

#include <vector>

using K = MoAttributeKind;
using T = MoInterpolationType;

namespace {

// Times come in the track's own order, so comparing the list checks the order as well.
std::vector<int> times(const MoAttribute& track) {
    std::vector<int> out;
    for (const auto& [time, key] : track.keyframeDic_) out.push_back(time);
    return out;
}

float floatAt(const MoAttribute& track, int frame) {
    // The result is read through the returned pointer, not from this buffer, whose start value
    // matches no expected one.
    float v = -1234;
    return *track.value(frame, &v);
}

} // namespace

TEST(MoAttributeTest, ValuesBeforeBetweenAndAfterKeysWithTheSetupFallback) {
    MoTestScene scene;
    MoAttribute* posx = scene.track(scene.walk, K::POSX);
    posx->addKeyframe(moMakeKey(K::POSX, 0, 0.0f));
    posx->addKeyframe(moMakeKey(K::POSX, 10, 100.0f));
    MoAttribute* setupPosx = scene.track(scene.setup, K::POSX);
    setupPosx->addKeyframe(moMakeKey(K::POSX, 0, 0.0f));
    setupPosx->addKeyframe(moMakeKey(K::POSX, 10, 100.0f));

    struct Case { int frame; float walk, setup; };
    // Frame 5 is halfway from 0 to 100, so 50. Past the last key its value holds, and -3 lies
    // before the first key.
    const Case cases[] = {{5, 50, 50}, {10, 100, 100}, {15, 100, 100}, {-3, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(floatAt(*posx, c.frame), c.walk) << c.frame;
        EXPECT_EQ(floatAt(*setupPosx, c.frame), c.setup) << c.frame;
    }
    // Before its first key a normal animation takes the setup key at frame 0.
    setupPosx->findKeyframe(0)->value->set(7.0f);
    EXPECT_EQ(floatAt(*posx, -3), 7.0f);
    // Frame 5 lies between two keys of the walk track itself, so the changed setup key has no
    // effect there.
    EXPECT_EQ(floatAt(*posx, 5), 50.0f);
    EXPECT_EQ(floatAt(*setupPosx, -3), 7.0f);

    // An empty track: the setup key, else the kind's initial value.
    MoAttribute* posy = scene.track(scene.walk, K::POSY);
    scene.track(scene.setup, K::POSY)->addKeyframe(moMakeKey(K::POSY, 0, 7.0f));
    EXPECT_EQ(floatAt(*posy, 3), 7.0f);
    // Neither animation has a key of these kinds, so the initial value answers: 0 for rotation, 1
    // for scale.
    EXPECT_EQ(floatAt(*scene.track(scene.walk, K::ROTZ), 3), 0.0f);
    EXPECT_EQ(floatAt(*scene.track(scene.walk, K::SCLX), 3), 1.0f);
    EXPECT_EQ(floatAt(*scene.track(scene.setup, K::SCLY), 3), 1.0f);

    MoAttribute* prio = scene.track(scene.walk, K::PRIO);
    prio->addKeyframe(moMakeKey(K::PRIO, 0, 0));
    prio->addKeyframe(moMakeKey(K::PRIO, 4, 3));
    std::vector<int> ints;
    for (int f = 0; f <= 4; ++f) {
        int v;
        ints.push_back(*prio->value(f, &v));
    }
    // Integers are interpolated and then truncated: 0, 0.75, 1.5, 2.25 and 3 give 0, 0, 1, 2 and
    // 3.
    EXPECT_EQ(ints, (std::vector<int>{0, 0, 1, 2, 3}));

    MoAttribute* rotz = scene.track(scene.walk, K::ROTZ);
    // The key that begins a span decides its interpolation, so with none the value 5 holds until
    // the key at frame 6.
    rotz->addKeyframe(moMakeKey(K::ROTZ, 2, 5.0f, T::none));
    rotz->addKeyframe(moMakeKey(K::ROTZ, 6, 9.0f));
    EXPECT_EQ(floatAt(*rotz, 5), 5.0f);
    EXPECT_EQ(floatAt(*rotz, 6), 9.0f);
}

TEST(MoAttributeTest, BezierValuesLeaveTheKeysUntouched) {
    MoTestScene scene;
    MoAttribute* track = scene.track(scene.walk, K::POSX);
    MoKeyframe* first = moMakeKey(K::POSX, 2, 0.0f, T::bezier);
    first->curve.startT = 1, first->curve.endT = -1;
    track->addKeyframe(first);
    track->addKeyframe(moMakeKey(K::POSX, 12, 10.0f));
    EXPECT_NEAR(floatAt(*track, 7), 5.0f, 0.1f);
    // Evaluation needs the times of the span from 2 to 12, but must not store them in the key's
    // own curve.
    EXPECT_EQ(first->curve.startKeyTime, 0.0f);
    EXPECT_EQ(first->curve.endKeyTime, 0.0f);
}

TEST(MoAttributeTest, FindingAddingRemovingAndShifting) {
    MoTestScene scene;
    MoAttribute* track = scene.track(scene.walk, K::POSX);
    EXPECT_EQ(track->lastKeyTime(), -1);
    for (int t : {3, 5, 6, 9, 12}) track->addKeyframe(moMakeKey(K::POSX, t, float(t)));

    MoLogRecorder log;
    MoKeyframe* again = moMakeKey(K::POSX, 5, 99.0f);
    // A second key at a taken time is refused and logged, and the old key stays. The track does
    // not take the new one, so the test deletes it.
    EXPECT_FALSE(track->addKeyframe(again));
    EXPECT_EQ(log.count(MoLogLevel::error, u"must be empty->key"), 1);
    EXPECT_EQ(track->findKeyframe(5)->value->get<float>(), 5.0f);
    delete again;

    EXPECT_EQ(track->findKeyframeAtOrBefore(8)->time, 6);
    // This lookup includes the given frame, while the previous and next lookups below leave it
    // out.
    EXPECT_EQ(track->findKeyframeAtOrBefore(6)->time, 6);
    EXPECT_EQ(track->findKeyframeAtOrBefore(2), nullptr);
    EXPECT_EQ(track->findPrevKeyframe(6)->time, 5);
    EXPECT_EQ(track->findNextKeyframe(6)->time, 9);
    EXPECT_EQ(track->findNextKeyframe(12), nullptr);
    EXPECT_EQ(track->lastKeyTime(), 12);
    // When the end is below the start, the answer depends on a key at the start frame itself: 5
    // has one, 4 and 7 do not, although 2 to 7 spans several keys.
    EXPECT_TRUE(track->hasKeyframeInRange(5, -1));
    EXPECT_FALSE(track->hasKeyframeInRange(4, -1));
    EXPECT_FALSE(track->hasKeyframeInRange(7, 2));
    EXPECT_TRUE(track->hasKeyframeInRange(5, 2));
    EXPECT_FALSE(track->hasKeyframeInRange(10, 11));
    std::vector<int> found;
    // Here the bounds may come in either order, so 9 and 4 mean frames 4 to 9, and an end of -1
    // means up to the last key.
    track->getKeyTimesInRange(&found, 9, 4);
    EXPECT_EQ(found, (std::vector<int>{5, 6, 9}));
    found.clear();
    track->getKeyTimesInRange(&found, 6, -1);
    EXPECT_EQ(found, (std::vector<int>{6, 9, 12}));

    EXPECT_FALSE(track->removeKeyframe(4, true));
    // Removal treats its bounds the same way: 10 and 5 take out the keys at 5, 6 and 9, and then 5
    // with -1 takes out 12.
    track->removeKeyframesInRange(10, 5);
    EXPECT_EQ(times(*track), (std::vector<int>{3, 12}));
    track->removeKeyframesInRange(5, -1);
    EXPECT_EQ(times(*track), (std::vector<int>{3}));

    struct Case { std::vector<int> keys; int from, delta; std::vector<int> after; std::vector<float> values; };
    const Case shifts[] = {
        {{4, 5, 6}, 5, 3, {4, 8, 9}, {4, 5, 6}},
        {{3, 5, 6}, 5, -2, {3, 4}, {5, 6}},
        {{3, 5, 6}, 7, 4, {3, 5, 6}, {3, 5, 6}},
        {{3, 5, 6}, 5, 0, {3, 5, 6}, {3, 5, 6}},
    };
    for (const Case& c : shifts) {
        // Empties the track, so that each case starts from its own keys. Each value equals the
        // key's first time and so identifies the key after a move.
        track->initialize();
        for (int t : c.keys) track->addKeyframe(moMakeKey(K::POSX, t, float(t)));
        track->shiftKeyframes(c.from, c.delta);
        EXPECT_EQ(times(*track), c.after) << c.from << " by " << c.delta;
        std::vector<float> values;
        for (const auto& [time, key] : track->keyframeDic_) {
            // The time is held both in the key and as its place in the track, and a shift must
            // change both.
            EXPECT_EQ(key->time, time);
            values.push_back(key->value->get<float>());
        }
        EXPECT_EQ(values, c.values) << c.from << " by " << c.delta;
    }
}

TEST(MoAttributeTest, InterpolatedKeyAndCopies) {
    MoTestScene scene;
    MoAttribute* track = scene.track(scene.walk, K::POSX);
    track->addKeyframe(moMakeKey(K::POSX, 0, 0.0f));
    track->addKeyframe(moMakeKey(K::POSX, 10, 100.0f));
    // A frame that already has a key gives null. Otherwise the caller owns the new key, which is
    // not added to the track.
    EXPECT_EQ(track->createInterpolatedKeyframe(K::POSX, 10), nullptr);
    std::unique_ptr<MoKeyframe> key(track->createInterpolatedKeyframe(K::POSX, 4));
    EXPECT_EQ(key->time, 4);
    EXPECT_EQ(key->ipType, T::linear);
    // Frame 4 is four tenths of the way from 0 to 100.
    EXPECT_EQ(key->value->get<float>(), 40.0f);
    EXPECT_EQ(key->curve.startT, 0.0f);
    EXPECT_TRUE(key->curve.syncStartEnd);

    MoAttribute copy(*track);
    EXPECT_EQ(times(copy), (std::vector<int>{0, 10}));
    // The copy has key objects of its own, so the two tracks do not share keys.
    EXPECT_NE(copy.findKeyframe(10), track->findKeyframe(10));
    EXPECT_EQ(copy.ToString(), UnicodeString(u"time: 0 ipType: linear value: 0\ntime: 10 ipType: linear value: 100\n"));
}

TEST(MoAttributeTest, CellKeysCountTheirPartAnimationInTheCell) {
    MoTestScene scene;
    MoCell a, b;
    MoPartAnime* partAnime = scene.walk->anime(&scene.part);
    MoAttribute* cells = scene.track(scene.walk, K::CELL);
    // Frames 0 and 2 show cell a, frames 4 and 6 show cell b, so each cell counts this part
    // animation twice.
    for (int t : {0, 2, 4, 6}) cells->addKeyframe(moMakeKey(K::CELL, t, MoCellRef(t < 4 ? &a : &b)));
    EXPECT_EQ(a.refCounts[partAnime], 2);
    EXPECT_EQ(b.refCounts[partAnime], 2);

    cells->removeKeyframe(0, true);
    EXPECT_EQ(a.refCounts[partAnime], 1);
    cells->removeKeyframesInRange(2, 4);   // one of each
    EXPECT_EQ(a.getReferencingPartAnimes(nullptr), 0);
    EXPECT_EQ(b.refCounts[partAnime], 1);
    cells->addKeyframe(moMakeKey(K::CELL, 3, MoCellRef(&a)));
    cells->shiftKeyframes(6, -3);   // the key at 6 replaces the one at 3
    // The replaced key must give up its count in a, while the moved key keeps its single count in
    // b.
    EXPECT_EQ(a.getReferencingPartAnimes(nullptr), 0);
    EXPECT_EQ(b.refCounts[partAnime], 1);
    cells->initialize();
    EXPECT_EQ(b.getReferencingPartAnimes(nullptr), 0);
}

// A reference answers its cell while the cell lives and is not removed, and
// never a dead cell: not even once another cell lives where it was, until
// it is set to that one.
TEST(MoAttributeTest, CellReferencesFollowTheirCellsLife) {
    // Raw storage lets a second cell be built at the address of the first. The cells are therefore
    // destroyed by explicit destructor calls.
    alignas(MoCell) unsigned char storage[sizeof(MoCell)];
    MoCell* first = new (storage) MoCell();
    MoCellRef ref(first), copy;
    EXPECT_EQ(ref.getCell(), first);
    first->removed = true;
    EXPECT_EQ(ref.getCell(), nullptr);
    first->removed = false;
    // The copy is taken before the cell dies, to check that assigned references notice the death
    // too.
    copy = ref;
    ref.setCell(first);
    EXPECT_EQ(ref.getCell(), first);
    first->~MoCell();
    EXPECT_EQ(ref.getCell(), nullptr);
    EXPECT_EQ(copy.getCell(), nullptr);

    MoCell* second = new (storage) MoCell();
    // The checks below mean something only if both cells share one address: a reference that
    // compared addresses alone would then take the second cell for the first.
    ASSERT_EQ(second, first);
    EXPECT_EQ(ref.getCell(), nullptr);
    ref.setCell(second);
    EXPECT_EQ(ref.getCell(), second);
    // Setting one reference to the new cell does not revive its copy.
    EXPECT_EQ(copy.getCell(), nullptr);
    ref.setCell(nullptr);
    EXPECT_EQ(ref.getCell(), nullptr);
    second->~MoCell();
}
