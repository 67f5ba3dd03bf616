/*
 * Checks the emitter's random numbers, its precalculated tables, the life of its slots and the
 * particles worked out from them. The tests set the emitter's fields directly or let elements fill
 * them through initializeEmitter. precalculate2 then builds the tables from those fields and has
 * to run before updateEmitter, which decides for a given time what each slot holds. updateParticle
 * works out a single particle from its slot's start and end times.
 */
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectEmitter.h"
#include "app/effects/MoEffectNode.h"
#include "tests/app/effects/MoEffectTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MoEffectEmitterTest, XorShiftStepsAndUniformValues) {
    MoXorShift32 rand{7573};
    EXPECT_EQ(rand.next(), 1570028620u);
    EXPECT_EQ(rand.next(), 1723619650u);
    EXPECT_EQ(rand.next(), 3662704520u);
    rand.state = 7573;
    // Each draw advances the state, so it is set back to compare the same first step. The float is
    // close to that step divided by 2^32: 1570028620 / 4294967296 is about 0.36555. The
    // two-argument form takes the base first and the width second, here about 10.73.
    EXPECT_EQ(rand.nextFloat(), 0.3655507564544678f);
    rand.state = 7573;
    EXPECT_EQ(rand.next(10.0f, 2.0f), 0.3655507564544678f * 2.0f + 10.0f);
    // The seed table holds the raw states from the seed on.
    MoEffectEmitter emitter;
    // One slot gives a table of three states. Entry 0 is the state after the first step, not the
    // seed itself.
    emitter.maximumParticle = 1;
    emitter.precalculate2();
    ASSERT_EQ(emitter.seedTableSize, 3u);
    EXPECT_EQ(emitter.seedTable[0], 1570028620u);
    EXPECT_EQ(emitter.seedTable[2], 3662704520u);
}

TEST(MoEffectEmitterTest, PatternTablesAndBirthTimes) {
    // The sizes fit eight patterns per slot with a minimum of 64: 7 slots would need 56 and get
    // 64, 8 need exactly 64, and 9 get 72.
    for (const auto& [slots, patterns] : {std::pair{7, 64u}, std::pair{8, 64u}, std::pair{9, 72u}}) {
        MoEffectEmitter emitter;
        emitter.maximumParticle = slots;
        emitter.precalculate2();
        EXPECT_EQ(emitter.patterns.size(), patterns) << slots;
        // A cycle shorter than the life would start a slot's next particle before the current one
        // has ended.
        for (const auto& p : emitter.patterns) EXPECT_GE(p.cycle, p.life) << slots;
    }
    MoEffectEmitter emitter;
    emitter.maximumParticle = 7;
    // Three particles are born together every 5 frames after a delay of 2, so slot i starts at 2 +
    // (i / 3) x 5 in whole numbers; slot 6 starts at 2 + 2 x 5 = 12.
    emitter.attimeCreate = 3;
    emitter.interval = 5;
    emitter.delay = 2.0f;
    emitter.precalculate2();
    EXPECT_EQ(emitter.birthTimes, (std::vector<int>{2, 2, 2, 7, 7, 7, 12}));
}

TEST(MoEffectEmitterTest, SlotsLiveForTheirPatternAndStopWithTheEmission) {
    MoEffectEmitter emitter;
    emitter.maximumParticle = 1;
    emitter.attimeCreate = 1;
    emitter.lifespanMin = 10;
    emitter.lifespanRange = 0;
    emitter.lifetime = 30;
    emitter.precalculate2();
    struct Case {
        double time;
        int exist, born, stime;
    };
    // The single slot starts a new ten-frame life every ten frames, so at 25 the current one began
    // at 20. At 35 the start would be 30, when the emission of 30 frames is already over, so the
    // slot stays empty.
    for (const Case& c : {Case{-1, 0, 0, 0}, Case{0, 1, 1, 0}, Case{9, 1, 1, 0}, Case{25, 1, 1, 20},
                          Case{35, 0, 0, 30}}) {
        emitter.updateEmitter(c.time, 0);
        const auto& record = emitter.getParticleDataFromID(0);
        EXPECT_EQ(record.exist, c.exist) << c.time;
        EXPECT_EQ(record.born, c.born) << c.time;
        if (c.time >= 0) {
            EXPECT_EQ(record.stime, c.stime) << c.time;
        }
    }
    // Endless emission ignores the lifetime, and the change takes effect without another
    // precalculate2.
    emitter.infinite = true;
    emitter.updateEmitter(35, 0);
    EXPECT_EQ(emitter.getParticleDataFromID(0).exist, 1);
}

TEST(MoEffectEmitterTest, ParticlesAreAPureFunctionOfTheFrame) {
    MoEffectEmitter emitter;
    ParticleElementBasic basic;
    // Basic has to go first because it resets what other elements have set.
    basic.initializeEmitter(&emitter);
    for (MoEffectElementBase* element : std::initializer_list<MoEffectElementBase*>{
             new ParticleElementGravity, new ParticleElementPosition, new ParticleElementRotation,
             new ParticleElementInitColor, new ParticleElementTransColor, new ParticleElementSize,
             new ParticleElementTransSize, new ParticleElementAlphaFade, new ParticleTurnToDirectionEnabled,
             new ParticlePointGravity}) {
        // The element is deleted right after this call and the emitter is used long afterwards, so
        // it must not keep pointers into elements.
        element->initializeEmitter(&emitter);
        delete element;
    }
    emitter.precalculate2();
    auto frame = [&](float time) {
        std::vector<MoEffectEmitter::particleDrawData> out;
        emitter.updateEmitter(time, 0);
        for (int i = 0; i < emitter.maximumParticle; ++i) {
            const auto& record = emitter.getParticleDataFromID(i);
            if (!record.exist) continue;
            MoEffectEmitter::particleDrawData d;
            d.id = i;
            // updateParticle works from the draw data, so the slot's times are copied into it
            // first.
            d.stime = record.stime;
            d.endtime = record.endtime;
            emitter.updateParticle(time, d, false);
            out.push_back(d);
        }
        return out;
    };
    const auto first = frame(40);
    ASSERT_FALSE(first.empty());
    // Jumping back to frame 10 in between would expose state carried from one frame to the next,
    // hence the exact comparisons below.
    frame(10);
    const auto again = frame(40);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].y, again[i].y);
        EXPECT_EQ(first[i].rot, again[i].rot);
        EXPECT_EQ(first[i].direc, again[i].direc);
        EXPECT_EQ(first[i].color, again[i].color);
        EXPECT_EQ(first[i].scale.x, again[i].scale.x);
    }
}

TEST(MoEffectEmitterTest, ElementsFillTheEmitterFields) {
    MoEffectEmitter emitter;
    ParticleElementBasic basic;
    basic.initializeEmitter(&emitter);
    // The emitter holds angles in radians: a quarter turn, with a variance of half that.
    EXPECT_EQ(emitter.angle, 1.5707964f);
    EXPECT_EQ(emitter.angleVariance, 0.7853982f);
    EXPECT_EQ(emitter.lifespanRange, 0);

    ParticleElementInitColor color;
    // Bounds may come in either order per channel and become a minimum and a width: green 200 and
    // 100 gives 100 and 100, alpha 255 and 0 gives 0 and 255.
    color.Color = {MoRgba<unsigned char>(10, 200, 30, 255), MoRgba<unsigned char>(50, 100, 30, 0)};
    color.initializeEmitter(&emitter);
    EXPECT_TRUE(emitter.useInitColor);
    EXPECT_EQ(emitter.initColorMin, MoRgba<unsigned char>(10, 100, 30, 0));
    EXPECT_EQ(emitter.initColorRange, MoRgba<unsigned char>(40, 100, 0, 255));

    ParticleElementRndSeedChange seed;
    seed.initializeEmitter(&emitter);
    EXPECT_EQ(emitter.seed, 7573u);
    EXPECT_TRUE(emitter.useOverwriteSeed);

    // Basic, first in every list, resets what came before it.
    basic.initializeEmitter(&emitter);
    EXPECT_FALSE(emitter.useInitColor);
    EXPECT_FALSE(emitter.useOverwriteSeed);
}

TEST(MoEffectEmitterTest, BehavioursFillEmittersFromEnabledElementsOnly) {
    MoEffectRegistryScope registry;
    {
        MoEffectEmitterPart node;
        MoEffectBehavior* behavior = node.getBehavior();
        // With Basic disabled nothing writes the priority, so the -5 set below must survive while
        // Gravity still takes effect.
        behavior->getBasicElement()->enabled = false;
        behavior->findElement(u"Gravity")->enabled = true;
        MoEffectEmitter emitter;
        emitter.priority = -5;
        behavior->initializeTarget(&emitter);
        EXPECT_TRUE(emitter.useGravity);
        EXPECT_EQ(emitter.gravity.y, -3.0f);
        EXPECT_EQ(emitter.priority, -5);
    }
}
