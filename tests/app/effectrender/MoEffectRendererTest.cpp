// The incremental runtime without drawing: generator, emission, element
// hooks, pools, batches and replay.

#include "tests/app/effects/MoEffectTestUtil.h"

#include "app/effectrender/MoEffectRenderer.h"
#include "app/effects/MoEffectRenderAtoms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One top-level emitter in a model of render version 1, which tests adjust through basic before
// calling start(). The renderer holds the model by address and, being declared later, is destroyed
// first.
class MoEffectRendererTest : public testing::Test {
protected:
    void SetUp() override {
        model.renderVersion = 1;
        emitter = moTopEmitters(model, 1)[0];
        basic = moBasic(emitter);
    }

    // The renderer reloaded and playing.
    void start(MoEffectRenderer& r) {
        // The order matters: setEffectData() alone creates no atoms, reload() builds the emitters
        // from the model as it is at that moment, and play() lets update() advance them. Changes
        // to the model therefore belong before this call.
        r.setEffectData(&model);
        r.reload();
        r.play();
    }

    // The update list mixes emitters and particles, so the cast picks out the particles. It holds
    // what is still in the list, whereas getParticleCount() does not fall when particles die.
    std::vector<const MoEffectRenderParticle*> particles(const MoEffectRenderer& r) {
        std::vector<const MoEffectRenderParticle*> out;
        for (const MoEffectRenderAtom* atom : r.getUpdateList())
            if (auto* p = dynamic_cast<const MoEffectRenderParticle*>(atom)) out.push_back(p);
        return out;
    }

    MoEffectRegistryScope registry;
    MoEffectModel model;
    MoEffectNode* emitter = nullptr;
    ParticleElementBasic* basic = nullptr;
    MoEffectRenderer renderer;
};

TEST_F(MoEffectRendererTest, GeneratorSeedsDrawsAndRanges) {
    MoEffectRenderEmitter e;
    // A seed of 5 is replaced by another starting state, while 32 and 100 are taken as they are.
    e.setSeed(5);
    EXPECT_EQ(e.rand.state, 1901u);
    e.setSeed(32);
    EXPECT_EQ(e.rand.state, 32u);
    EXPECT_EQ(frand(0), 0.0f);
    // The largest draw still stays below 1, so a range built on frand() does not reach its upper
    // end through it.
    EXPECT_EQ(frand(0xFFFFFFFFu), 0.99999988f);

    e.setSeed(100);
    EXPECT_EQ(e.randomByte(255, 255), 255);
    EXPECT_EQ(e.rand.state, 100u);   // no draw
    // The bounds may come in descending order, and the upper one, 255, is not returned.
    for (int i = 0; i < 2000; ++i) EXPECT_LT(e.randomByte(255, 0), 255);

    e.setSeed(100);
    // The mirror starts from the same state and advances by one draw for each call, so the two
    // checks must stay in this order. They compare exactly; a regrouped formula could round
    // differently. The variance form gives 10 - 3 up to just under 10 + 3.
    MoXorShift32 mirror{100};
    EXPECT_EQ(e.randomRange(2.0f, 6.0f), 2.0f + frand(mirror.next()) * 4.0f);
    EXPECT_EQ(e.randomVariance(10.0f, 3.0f), frand(mirror.next()) * 2.0f * 3.0f - 3.0f + 10.0f);
}

TEST_F(MoEffectRendererTest, EachEmitterOfAReloadDiscardsItsCountModuloNine) {
    // Ten emitters come out in all; the one from SetUp() is not counted on top of them.
    moTopEmitters(model, 10);
    renderer.setSeed(77);
    start(renderer);
    // No update has run since the reload, so the list holds emitters alone and the casts give no
    // null.
    std::vector<const MoEffectRenderEmitter*> emitters;
    for (const MoEffectRenderAtom* atom : renderer.getUpdateList())
        emitters.push_back(dynamic_cast<const MoEffectRenderEmitter*>(atom));
    ASSERT_EQ(emitters.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        MoXorShift32 expected{77};
        // The emitters share seed 77 and differ only in how many draws they throw away. The first
        // discards 1, the ninth 9 % 9 = 0 and the tenth 1 again, so the first and the tenth start
        // from the same state.
        for (int k = 0; k < (i + 1) % 9; ++k) expected.next();
        EXPECT_EQ(emitters[i]->rand.state, expected.state) << i;
    }
}

TEST_F(MoEffectRendererTest, BasicEmitsAlongPositiveYAtAngleZero) {
    basic->angle = 0.0f;
    basic->angleVariance = 0.0f;
    start(renderer);
    // An update by 0 is enough for the first burst, which is due at time 0.
    renderer.update(0.0f);
    auto list = particles(renderer);
    ASSERT_EQ(list.size(), 1u);
    // The sideways part may keep a tiny rounding remainder, hence the tolerance.
    EXPECT_NEAR(list[0]->direction.x, 0.0f, 1e-6f);
    EXPECT_EQ(list[0]->direction.y, 1.0f);
}

TEST_F(MoEffectRendererTest, FirstUpdateEmitsTheBurstsDue) {
    basic->interval = 1;
    basic->attimeCreate = 3;
    basic->maximumParticle = 100;
    start(renderer);
    renderer.update(1.0f);
    // Bursts are due at times 0 and 1, so one step emits 2 x 3 = 6 particles.
    EXPECT_EQ(renderer.getParticleCount(), 6);

    // The maximum can cut a burst short: of the first three particles two are made, and the burst
    // at time 1 adds none.
    basic->maximumParticle = 2;
    renderer.reload();
    renderer.update(1.0f);
    EXPECT_EQ(renderer.getParticleCount(), 2);
}

TEST_F(MoEffectRendererTest, OneCallEmitsAtMost201Bursts) {
    basic->interval = 1;
    basic->attimeCreate = 1;
    basic->maximumParticle = 4000;
    basic->lifetime = 1000;
    start(renderer);
    renderer.update(0.0f);   // the first burst
    // 499 bursts fall due in this step, but one call emits no more than 201. The next update by 0
    // emits another 201 of the 298 left over, so a long step is spread over several calls instead
    // of being lost.
    renderer.update(499.0f);
    EXPECT_EQ(renderer.getParticleCount(), 1 + 201);
    // The clock kept the rest for the next update.
    renderer.update(0.0f);
    EXPECT_EQ(renderer.getParticleCount(), 1 + 201 + 201);
}

TEST_F(MoEffectRendererTest, ParticlePoolStopsAt4096UntilReloaded) {
    basic->interval = 1;
    basic->attimeCreate = 100;
    basic->maximumParticle = 500;
    basic->lifetime = 1000;
    basic->lifespan = {1, 1};
    start(renderer);
    // The 60 steps make 61 bursts of 100 due, 6100 particles, more than the pool gives out. With a
    // lifespan of 1 few are alive at once, so it is the pool and not the maximum of 500 that stops
    // the emission.
    for (int i = 0; i < 60; ++i) renderer.update(1.0f);
    // Dead particles do not return their places: the count stays at the limit with no particle
    // left, and only reload() starts it from 0. The step after that emits the bursts of times 0
    // and 1, 200 particles.
    EXPECT_EQ(renderer.getParticleCount(), MoEffectRenderer::kMaxParticles);
    EXPECT_TRUE(particles(renderer).empty());   // all died, none emitted since
    renderer.reload();
    EXPECT_EQ(renderer.getParticleCount(), 0);
    renderer.update(1.0f);
    EXPECT_EQ(renderer.getParticleCount(), 200);
}

// Records the step of each update() before passing it on. This works because setFrame() advances
// through the virtual update(), so the replay can be seen from outside.
class CountingRenderer : public MoEffectRenderer {
public:
    void update(float delta) override {
        deltas.push_back(delta);
        MoEffectRenderer::update(delta);
    }
    std::vector<float> deltas;
};

TEST_F(MoEffectRendererTest, SetFrameReplaysInHalfFrames) {
    CountingRenderer r;
    start(r);
    r.setFrame(3.7f);
    // A replay begins with an update by 0 for the first burst and goes on in whole half frames:
    // 3.7 gives seven of them, up to 3.5, and the remaining 0.2 is not stepped.
    EXPECT_EQ(r.deltas, (std::vector<float>{0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(r.getUpdateList().front()->existTime, 3.5f);
    r.deltas.clear();
    // Going back also replays from a fresh start, so only the burst of time 0 is left.
    r.setFrame(0.0f);
    EXPECT_EQ(r.deltas, std::vector<float>{0.0f});
    EXPECT_EQ(r.getParticleCount(), basic->attimeCreate);
    // Stopped: reloaded at the start and nothing advances.
    r.stop();
    r.setFrame(5.0f);
    EXPECT_EQ(r.getParticleCount(), 0);
    EXPECT_EQ(r.getVersion(), 1);
    EXPECT_EQ(r.getFrame(), 0.0f);
}

TEST_F(MoEffectRendererTest, PauseKeepsPlayingAndFreezes) {
    start(renderer);
    renderer.update(1.0f);
    renderer.pause();
    EXPECT_TRUE(renderer.isplay());
    EXPECT_TRUE(renderer.ispause());
    const float age = renderer.getUpdateList().front()->existTime;
    renderer.update(1.0f);
    // A paused update is ignored, not saved up: after play() the next step adds its own 1 and no
    // more.
    EXPECT_EQ(renderer.getUpdateList().front()->existTime, age);
    renderer.play();
    renderer.update(1.0f);
    EXPECT_EQ(renderer.getUpdateList().front()->existTime, age + 1.0f);
}

TEST_F(MoEffectRendererTest, LockedSeedIgnoresTheRenderersSeed) {
    // The offset range makes the random draws visible as positions; without it the seeds could not
    // be told apart here.
    moEnable<ParticleElementPosition>(emitter, u"init_position")->OffsetX = {-50.0f, 50.0f};
    const auto positionsWithSeed = [&](std::uint32_t s) {
        // The seed is set before start() because the reload seeds the emitters. setFrame() then
        // replays the same steps, so equal seeds give exactly equal positions.
        renderer.setSeed(s);
        start(renderer);
        renderer.setFrame(3.0f);
        std::vector<float> xs;
        for (const MoEffectRenderParticle* p : particles(renderer)) xs.push_back(p->particlePosition.x);
        return xs;
    };
    EXPECT_NE(positionsWithSeed(1), positionsWithSeed(2));
    model.isLockRandSeed = true;
    model.lockRandSeed = 9;
    EXPECT_EQ(positionsWithSeed(1), positionsWithSeed(2));
}

TEST_F(MoEffectRendererTest, BatchesDrawByPriorityThenCreation) {
    std::vector<MoEffectNode*> top = moTopEmitters(model, 3);
    moBasic(top[0])->priority = 10;
    moBasic(top[1])->priority = 5;
    moBasic(top[2])->priority = 10;
    start(renderer);
    renderer.update(0.0f);
    std::vector<int> order;
    for (const MoEffectDrawBatch* batch : renderer.getDrawBatchList()) order.push_back(batch->priority);
    EXPECT_EQ(order, (std::vector<int>{5, 10, 10}));
    // The priorities cannot tell the two batches of 10 apart, so their addresses are compared with
    // those of the first and third emitters. The unchecked casts rely on the emitters from the
    // reload standing at the front of the list, ahead of the particles.
    const auto& emitters = renderer.getUpdateList();
    auto it = renderer.getDrawBatchList().begin();
    EXPECT_EQ(*std::next(it), static_cast<const MoEffectRenderEmitter*>(emitters[0])->drawBatch);
    EXPECT_EQ(*std::next(it, 2), static_cast<const MoEffectRenderEmitter*>(emitters[2])->drawBatch);
}

TEST_F(MoEffectRendererTest, DelayedEmitterLivesLongerAndCatchesUp) {
    basic->lifetime = 30;
    basic->interval = 2;
    basic->maximumParticle = 100;
    moEnable<ParticleElementDelay>(emitter, u"Delay")->DelayTime = 10;
    start(renderer);
    for (int i = 0; i < 9; ++i) renderer.update(1.0f);
    EXPECT_EQ(renderer.getParticleCount(), 0);
    renderer.update(1.0f);   // existTime 10: the bursts due meanwhile come at once
    // At time 10 the bursts of 0, 2, 4, 6, 8 and 10 come together: the delay holds emission back
    // without moving its schedule. It is also added to the lifetime, 30 + 10 = 40, so the emitter
    // loses no time at its end.
    EXPECT_EQ(renderer.getParticleCount(), 6);
    const MoEffectRenderAtom* e = renderer.getUpdateList().front();
    EXPECT_EQ(e->lifetime, 40.0f);
}

TEST_F(MoEffectRendererTest, LoopingEffectRestartsAfterItsLastAtomsWent) {
    basic->lifetime = 2;
    basic->lifespan = {2, 2};
    basic->maximumParticle = 1;
    renderer.setLoop(true);
    start(renderer);
    int updates = 0;
    // The bound of 20 turns an effect that does not end into a failed test instead of an endless
    // loop.
    while (!renderer.getUpdateList().empty() && updates < 20) {
        renderer.update(1.0f);
        ++updates;
    }
    ASSERT_LT(updates, 20);
    // The restart takes an update of its own: the list empties first, and the next call finds
    // nothing and reloads. The emitter is back then, but its first burst waits for another update.
    renderer.update(1.0f);   // visits nothing alive: reloads
    EXPECT_EQ(renderer.getUpdateList().size(), 1u);
    EXPECT_EQ(renderer.getParticleCount(), 0);
}

TEST_F(MoEffectRendererTest, ParticleCreatesItsChildEmittersInChildOrder) {
    MoEffectNode* particle = moParticleOf(emitter);
    MoEffectNode* a = MoEffectNodeNamer::createEmitterNode(particle);
    MoEffectNode* b = MoEffectNodeNamer::createEmitterNode(particle);
    basic->maximumParticle = 1;
    // A single update by 0 emits the one particle and creates its child emitters too, so with the
    // top-level emitter there are three.
    start(renderer);
    renderer.update(0.0f);
    std::vector<const MoEffectNode*> children;
    for (const MoEffectRenderAtom* atom : renderer.getUpdateList())
        if (atom->parent && dynamic_cast<const MoEffectRenderParticle*>(atom->parent)) children.push_back(atom->node);
    EXPECT_EQ(children, (std::vector<const MoEffectNode*>{a, b}));
    EXPECT_EQ(renderer.getEmitterCount(), 3);
}

TEST_F(MoEffectRendererTest, FadeAndColourChangeOverTheLife) {
    auto* fade = moEnable<ParticleElementAlphaFade>(emitter, u"trans_colorfade");
    MoEffectRenderParticle p;
    p.lifetime = 100.0f;
    struct Case {
        float in, out, age;
        int alpha;
    };
    // 200 x 0.4 in floats is 79.99..., truncated.
    for (const Case& c : {Case{25, 75, 10, 79}, Case{25, 75, 50, 200}, Case{25, 75, 90, 79}, Case{25, 100, 101, 0}}) {
        // The range is in percent of the life, here 100 frames. At age 10 the fade-in has reached
        // 10 / 25 = 0.4, and at age 90 the fade-out is at (100 - 90) / 25 = 0.4 too; between 25
        // and 75 the alpha stays whole. Past the end of the life it is 0.
        fade->disprange = {c.in, c.out};
        p.existTime = c.age;
        // The step scales the alpha already in the colour, so it is put back to 200 for each case.
        p.color.a = 200;
        fade->stepParticle(&p);
        EXPECT_EQ(p.color.a, c.alpha) << c.age;
    }
    auto* change = moEnable<ParticleElementTransColor>(emitter, u"trans_vertexcolor");
    p.startColor = MoRgba<unsigned char>(0, 0, 0, 0);
    p.endColor = MoRgba<unsigned char>(200, 100, 50, 255);
    // An age of 150 in a life of 100 is held at the end, giving the end colour and not one beyond
    // it.
    p.existTime = 150.0f;
    change->stepParticle(&p);
    EXPECT_EQ(p.color, p.endColor);
}

// Setting the data and playing create nothing: the emitters come from reload(), so an update
// before it leaves the list empty.
TEST_F(MoEffectRendererTest, NoAtomsUntilReloadAndFpsDefault) {
    EXPECT_EQ(renderer.getCurrentFPS(), 30);
    renderer.setEffectData(&model);
    renderer.play();
    renderer.update(1.0f);
    EXPECT_TRUE(renderer.getUpdateList().empty());
    renderer.setAnimeFrameOffset(7);
    EXPECT_EQ(renderer.getAnimeFrameOffset(), 7);
}

}   // namespace
