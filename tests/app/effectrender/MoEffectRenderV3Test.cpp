// The deterministic renderer without drawing: emitters built from the node
// tree within the nesting limits, seeds, length, playback and counters.

#include "tests/app/effects/MoEffectTestUtil.h"

#include "app/effectrender/MoEffectRenderV3.h"

#include <gtest/gtest.h>

namespace {

// The members are destroyed in reverse order: the renderer goes before the model it was given by
// address, and the registry outlives both.
class MoEffectRenderV3Test : public testing::Test {
protected:
    MoEffectRegistryScope registry;
    MoEffectModel model;
    MoEffectRenderV3 renderer;
};

// The calls are harmless without a model: play() does not start, draw() counts nothing, and the
// rate falls back to 30. A model with a rate of 0 gets the same fallback.
TEST_F(MoEffectRenderV3Test, WithoutModel) {
    renderer.play();
    EXPECT_FALSE(renderer.isplay());
    EXPECT_EQ(renderer.getCurrentFPS(), 30);
    EXPECT_EQ(renderer.getVersion(), 2);
    renderer.draw();
    EXPECT_EQ(renderer.getLayoutDrawParticleNum(), 0);
    model.fps = 0;
    renderer.setEffectData(&model);
    EXPECT_EQ(renderer.getCurrentFPS(), 30);
}

// Ten top-level emitters are the limit. A rejected one has its accepted flag cleared, and its
// child emitters are left out with it.
TEST_F(MoEffectRenderV3Test, ElevenTopLevelEmittersDropTheLastWithAWarning) {
    std::vector<MoEffectNode*> top = moTopEmitters(model, 11);
    // Child emitters under the first and under the eleventh (rejected) one.
    MoEffectNode* kept = MoEffectNodeNamer::createEmitterNode(moParticleOf(top[0]));
    MoEffectNode* orphan = MoEffectNodeNamer::createEmitterNode(moParticleOf(top[10]));
    renderer.setEffectData(&model);
    EXPECT_TRUE(renderer.isWarning());
    EXPECT_EQ(renderer.getDrawList().size(), 11u);   // ten top-level, one child
    EXPECT_FALSE(top[10]->accepted);
    EXPECT_FALSE(orphan->accepted);
    EXPECT_TRUE(kept->accepted);
    int children = 0;
    for (const MoEffectEmitter* e : renderer.getDrawList())
        if (e->parentEmitter) {
            ++children;
            // An emitter's uid is its node's arrayIndex, which lets the test trace a draw-list
            // entry back to its node.
            EXPECT_EQ(e->parentEmitter->uid, top[0]->arrayIndex);
        }
    EXPECT_EQ(children, 1);
    // Under the limit the eleventh is drawn again, but its flag stays
    // cleared and keeps its child emitters out.
    top[9]->del();
    // Ten top-level nodes remain, so no warning is due. The list holds those ten and the kept
    // child, again 11; the orphan would have made it 12.
    renderer.reload();
    EXPECT_FALSE(renderer.isWarning());
    EXPECT_FALSE(top[10]->accepted);
    EXPECT_EQ(renderer.getDrawList().size(), 11u);
    for (const MoEffectEmitter* e : renderer.getDrawList())
        if (e->parentEmitter) {
            EXPECT_EQ(e->uid, kept->arrayIndex);
        }
}

// Child emitters may nest one level deep. The list keeps the top-level emitter and its child, and
// the third level only raises the warning.
TEST_F(MoEffectRenderV3Test, ChildUnderChildIsDroppedWithAWarning) {
    MoEffectNode* first = moTopEmitters(model, 1)[0];
    MoEffectNode* child = MoEffectNodeNamer::createEmitterNode(moParticleOf(first));
    MoEffectNodeNamer::createEmitterNode(moParticleOf(child));
    renderer.setEffectData(&model);
    EXPECT_TRUE(renderer.isWarning());
    EXPECT_EQ(renderer.getDrawList().size(), 2u);
}

// Lower priorities are drawn first, and equal ones keep their node order: 70, 10, 70 gives the
// second node, then the first, then the third.
TEST_F(MoEffectRenderV3Test, DrawOrderByPriorityThenNodeOrder) {
    std::vector<MoEffectNode*> top = moTopEmitters(model, 3);
    moBasic(top[0])->priority = 70;
    moBasic(top[1])->priority = 10;
    moBasic(top[2])->priority = 70;
    renderer.setEffectData(&model);
    std::vector<int> order;
    for (const MoEffectEmitter* e : renderer.getDrawList()) order.push_back(e->uid);
    EXPECT_EQ(order, (std::vector<int>{top[1]->arrayIndex, top[0]->arrayIndex, top[2]->arrayIndex}));
}

TEST_F(MoEffectRenderV3Test, LengthDelayAndInfiniteEmission) {
    MoEffectNode* emitter = moTopEmitters(model, 1)[0];
    // The delay is added to the emitter's own lifetime: 30 + 10 = 40. With a particle lifespan of
    // 30 the effect is 70 frames long, and the table needs 71 entries because frame 0 and frame 70
    // both count.
    moEnable<ParticleElementDelay>(emitter, u"Delay")->DelayTime = 10;
    renderer.setEffectData(&model);
    EXPECT_EQ(renderer.getDrawList()[0]->lifetime, 40);
    EXPECT_EQ(renderer.getEffectTimeLength(), 30 + 0 + 40);
    EXPECT_EQ(renderer.getFrameTimeTableSize(), 71);
    EXPECT_FALSE(renderer.isInfinity());

    moEnable<ParticleInfiniteEmitEnabled>(emitter, u"InfiniteEmit");
    renderer.reload();
    EXPECT_TRUE(renderer.isInfinity());
    renderer.play();
    // Far beyond the 70 frames an infinite effect neither loops nor stops, and its frame number is
    // not wrapped.
    renderer.update(100000.0f);
    EXPECT_TRUE(renderer.isplay());
    EXPECT_EQ(renderer.getFrame(), 100000.0f);

    moBasic(emitter)->lifetime = 9000;
    // Infinite emission is switched off again so that the length follows the lifetime. That length
    // is now above 9000 frames, and the table is cut at its maximum instead of growing with it.
    emitter->getBehavior()->findElement(u"InfiniteEmit")->enabled = false;
    renderer.reload();
    EXPECT_EQ(renderer.getFrameTimeTableSize(), MoEffectRenderV3::kMaxFrameTimeTable);
}

TEST_F(MoEffectRenderV3Test, EndOfEffectLoopsToZeroOrStops) {
    renderer.setEffectData(&model);   // lifespan 30 + lifetime 30
    ASSERT_EQ(renderer.getEffectTimeLength(), 60);
    for (bool looping : {true, false}) {
        renderer.reload();
        renderer.setLoop(looping);
        renderer.play();
        // 59.5 + 1.5 = 61 passes the end at 60. Looping goes back to exactly 0 and drops the
        // surplus frame; otherwise the frame is held at 60 and playback ends.
        renderer.setFrame(59.5f);
        renderer.update(1.5f);
        EXPECT_EQ(renderer.getFrame(), looping ? 0.0f : 60.0f);
        EXPECT_EQ(renderer.isplay(), looping);
    }
    renderer.play();
    renderer.pause();
    // While paused, setFrame() still moves the frame, but update() does not advance it.
    renderer.setFrame(10.0f);
    renderer.update(5.0f);
    EXPECT_EQ(renderer.getFrame(), 10.0f);
}

TEST_F(MoEffectRenderV3Test, SeedsOfTopLevelEmitters) {
    std::vector<MoEffectNode*> top = moTopEmitters(model, 2);
    // An overriding seed replaces the emitter's share of the renderer's seed: 4 + 7573, whatever
    // setSeed() was given. The first emitter has none and takes 3 x 7573.
    moEnable<ParticleElementRndSeedChange>(top[1], u"OverWriteSeed")->Seed = 4;
    renderer.setSeed(3);
    renderer.setEffectData(&model);
    EXPECT_EQ(renderer.getDrawList()[0]->seed, 3u * 7573u);
    EXPECT_EQ(renderer.getDrawList()[1]->seed, 4u + 7573u);
    model.isLockRandSeed = true;
    model.lockRandSeed = 2;
    // With the model's seed locked, 99 has no effect: the first emitter gets (2 + 1) x 7573 =
    // 22719. The overriding seed of the second is untouched by the lock.
    renderer.setSeed(99);
    renderer.reload();
    EXPECT_EQ(renderer.getDrawList()[0]->seed, 2u * 7573u + 7573u);
    EXPECT_EQ(renderer.getDrawList()[1]->seed, 4u + 7573u);
}

TEST_F(MoEffectRenderV3Test, CountersOfDrawAndUpdate) {
    // No cell: particles count as drawn and draw nothing.
    renderer.setEffectData(&model);
    renderer.setFrame(5.0f);
    renderer.draw();
    const int first = renderer.getLayoutDrawParticleNum();
    EXPECT_GT(first, 0);
    EXPECT_EQ(renderer.getDrawParticleNum(), first);
    EXPECT_GE(renderer.getUpdateParticleNum(), first);
    // The layout counter covers the latest draw() alone, while the draw counter adds up over the
    // draws since the last update(): two draws of the same frame give twice the first count.
    renderer.draw();
    EXPECT_EQ(renderer.getLayoutDrawParticleNum(), first);
    EXPECT_EQ(renderer.getDrawParticleNum(), 2 * first);
    EXPECT_EQ(renderer.getMaxDrawParticle(), 2 * first);
    // Even an update by 0 clears the running counters. The maximum is kept until reload().
    renderer.update(0.0f);
    EXPECT_EQ(renderer.getDrawParticleNum(), 0);
    EXPECT_EQ(renderer.getUpdateParticleNum(), 0);
    // Nothing is born before frame 0, so a negative frame draws no particles.
    renderer.setFrame(-1.0f);
    renderer.draw();
    EXPECT_EQ(renderer.getLayoutDrawParticleNum(), 0);
    renderer.reload();
    EXPECT_EQ(renderer.getMaxDrawParticle(), 0);
}

TEST_F(MoEffectRenderV3Test, ChildEmittersDrawUnderEveryBornParentSlot) {
    MoEffectNode* first = moTopEmitters(model, 1)[0];
    moBasic(first)->maximumParticle = 3;
    MoEffectNode* child = MoEffectNodeNamer::createEmitterNode(moParticleOf(first));
    moBasic(child)->maximumParticle = 2;
    renderer.setEffectData(&model);
    renderer.setFrame(2.0f);
    renderer.draw();
    // Parent slots are born at 0, 1, 2; each carries the child's particles.
    const MoEffectEmitter* childEmitter = renderer.getDrawList()[1];
    ASSERT_NE(childEmitter->parentEmitter, nullptr);
    // The three parents are 2, 1 and 0 frames old at frame 2. Their children number 2, 2 and 1,
    // since the child emitter's maximum of 2 already caps the oldest set; with the parents that
    // makes 8.
    EXPECT_EQ(renderer.getLayoutDrawParticleNum(), 3 + 2 + 2 + 1);
}

}   // namespace
