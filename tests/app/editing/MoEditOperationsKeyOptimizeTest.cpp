/*
 * Checks that key optimization drops keyframes which repeat the value before them, for one part
 * and for a batch of animations, and that a single undo brings them back. The fixture builds one
 * pack with an animation and a part whose track holds four equal keys, and the tests compare the
 * frames left after a call. Edits and undo go through the global gEditOperations and gUndoBuffer,
 * so a test that asks whether a step exists clears the buffer once its scene is built.
 */
#include "MoEditingTestUtil.h"

#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"

namespace {

using K = MoAttributeKind;

class MoKeyOptimizeTest : public MoEditingTest {
protected:
    void SetUp() override {
        MoEditingTest::SetUp();
        pack = addPack(u"p.moae", u"p");
        anime = addAnime(pack, u"walk");
        part = addPart(pack, u"body", MoPartType::normal);
        partAnime = new MoPartAnime(anime, part);
        anime->animes[part] = partAnime;
        // Binds to the map slot that operator[] inserts, so the assignment below stores the track
        // in the part animation.
        MoAttribute*& track = partAnime->attrKeyListDic_[K::POSX];
        track = new MoAttribute(K::POSX, partAnime);
        // With 5.0 at every frame, the keys at 10, 20 and 30 add nothing to the key at 0.
        for (int frame : {0, 10, 20, 30}) {
            auto* key = new MoKeyframe();
            key->time = frame;
            key->ipType = MoInterpolationType::linear;
            key->value = MoKeyValue::create(K::POSX);
            key->value->set<float>(5.0f);
            track->addKeyframe(key);
        }
    }
    std::vector<int> frames() const {
        std::vector<int> out;
        std::vector<MoKeyframe*> keys;
        // An end of -1 sets no upper limit: all four frames come back, up to 30. Without a track
        // the list stays empty.
        if (MoAttribute* track = partAnime->getAttribute(K::POSX)) track->getKeyframesInRange(&keys, 0, -1);
        for (const MoKeyframe* key : keys) out.push_back(key->time);
        return out;
    }
    MoAnimePack* pack = nullptr;
    MoAnime* anime = nullptr;
    MoPart* part = nullptr;
    MoPartAnime* partAnime = nullptr;
    MoKeyOptimizerParams params;
};

TEST_F(MoKeyOptimizeTest, RedundantKeysOfOnePartGoInOneUndoStep) {
    EXPECT_TRUE(gEditOperations->OptimizeKeyInPart(anime, part, params));
    EXPECT_EQ(frames(), std::vector<int>{0});
    EXPECT_TRUE(pack->modified);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(frames(), (std::vector<int>{0, 10, 20, 30}));
}

TEST_F(MoKeyOptimizeTest, LockedPartsMissingAnimationsAndNoProject) {
    part->locked = true;
    // True here does not mean that keys were removed: the locked part is skipped and keeps all
    // four.
    EXPECT_TRUE(gEditOperations->OptimizeKeyInPart(anime, part, params));
    EXPECT_EQ(frames(), (std::vector<int>{0, 10, 20, 30}));

    MoPart* other = addPart(pack, u"other", MoPartType::normal);
    // Adding the part may leave steps of its own; after clearing, isUndoable speaks only for the
    // two refused calls.
    gUndoBuffer->clear();
    EXPECT_FALSE(gEditOperations->OptimizeKeyInPart(anime, other, params));
    EXPECT_FALSE(gEditOperations->OptimizeKeyInPart(nullptr, part, params));
    EXPECT_FALSE(gUndoBuffer->isUndoable());

    MoLogRecorder log;
    gUndoBuffer->clear();
    setProject(nullptr);
    EXPECT_FALSE(gEditOperations->OptimizeKeyInPart(anime, part, params));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"must exist->gController.project").size(), 1u);
}

} // namespace

namespace {

TEST_F(MoKeyOptimizeTest, OneUndoRestoresEveryPackOfABatch) {
    MoAnimePack* other = addPack(u"q.moae", u"q");
    MoAnime* run = addAnime(other, u"run");
    MoPart* leg = addPart(other, u"leg", MoPartType::normal);
    auto* legAnime = new MoPartAnime(run, leg);
    run->animes[leg] = legAnime;
    // A second pack, another kind and keys without interpolation: of the equal keys at 0 and 5
    // only the first may stay.
    MoAttribute*& track = legAnime->attrKeyListDic_[K::POSY];
    track = new MoAttribute(K::POSY, legAnime);
    for (int frame : {0, 5}) {
        auto* key = new MoKeyframe();
        key->time = frame;
        key->ipType = MoInterpolationType::none;
        key->value = MoKeyValue::create(K::POSY);
        key->value->set<float>(2.0f);
        track->addKeyframe(key);
    }

    gUndoBuffer->clear();   // building the scene recorded its own steps
    EXPECT_TRUE(gEditOperations->OptimizeKey({anime, run}, params));
    EXPECT_EQ(frames(), std::vector<int>{0});
    EXPECT_EQ(track->findKeyframe(5), nullptr);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(frames(), (std::vector<int>{0, 10, 20, 30}));
    EXPECT_NE(track->findKeyframe(5), nullptr);
    // Nothing is left after one undo, so both packs were recorded as a single step.
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

} // namespace
