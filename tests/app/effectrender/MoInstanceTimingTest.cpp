/*
 * Checks how a part that refers to another animation or to an effect turns the cell's frame into a
 * time of its own. The first tests call the timing functions directly, on keys from keyAt10 and a
 * bare five-frame animation. The later ones build playback scenes, decode a frame and read the
 * part states, so the same arithmetic shows up in child decoders and effect renderers. The player
 * and the current project are shared state. Tests that hand them scene objects detach those again
 * before the scene is destroyed.
 */
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effects/MoEffectFile.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "tests/app/playback/MoCurrentProjectScope.h"

#include "tests/app/playback/MoPlaybackFixture.h"

#include <gtest/gtest.h>

#include <vector>

using K = MoAttributeKind;

namespace {

// Frames 0..4 of the referenced animation from a key at frame 10.
MoInstanceAttr keyAt10(int loops, bool pingpong, float speed, bool infinity = false) {
    MoInstanceAttr value;
    value.keyFrame = 10;
    value.loopNum = loops;
    value.pingpong = pingpong;
    value.speed = speed;
    value.infinity = infinity;
    return value;
}

} // namespace

// One loop of frames 0..4 lasts five cell frames at speed 1, so two loops from key 10 cover
// 10..19. Ping-pong doubles a loop to ten and shows each turning frame twice: 14 and 15 both give
// 4. At speed 0.5, frame 11 is 0.5 in and is cut to 0, while 19 is 4.5 in and gives 4. An endless
// key wraps: 1012 is 1002 in, and 1002 mod 5 is 2. Before the key the result is -1.
TEST(MoInstanceTimingTest, PlayTimeOfInstanceKeys) {
    MoAnime ref;
    ref.settings.startFrame = 0;
    ref.settings.endFrame = 4;
    const struct {
        const char* name;
        MoInstanceAttr value;
        std::vector<int> times;
        std::vector<int> frames;
        bool pastEndAtLast;
    } cases[] = {
        {"before the key", keyAt10(2, false, 1.0f), {0, 9}, {-1, -1}, false},
        {"two loops", keyAt10(2, false, 1.0f), {10, 14, 15, 19}, {0, 4, 0, 4}, false},
        {"past the end holds the last frame", keyAt10(2, false, 1.0f), {20, 35}, {4, 4}, true},
        {"ping-pong", keyAt10(2, true, 1.0f), {10, 14, 15, 19, 20, 24, 25, 29}, {0, 4, 4, 0, 0, 4, 4, 0}, false},
        {"speed 0.5", keyAt10(1, false, 0.5f), {11, 12, 19}, {0, 1, 4}, false},
        {"endless", keyAt10(1, false, 1.0f, true), {10, 17, 1012}, {0, 2, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so a call that never writes the flag fails
        // the case. The flag is compared after the loop and thus belongs to the last time in the
        // list.
        bool pastEnd = !c.pastEndAtLast;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(getInstancePlayTime(c.times[i], c.value, nullptr, &ref, &pastEnd), c.frames[i]) << c.times[i];
        EXPECT_EQ(pastEnd, c.pastEndAtLast);
    }
    // Frame 11 is one frame in; counted back from the end that is 4 - 1 = 3.
    MoInstanceAttr reversed = keyAt10(1, false, 1.0f);
    reversed.reverse = true;
    EXPECT_EQ(getInstancePlayTime(11, reversed, nullptr, &ref), 3);
    // With the start label at the end and the end label at the start there is no range to play, so
    // even a frame after the key gives -1.
    MoInstanceAttr empty = keyAt10(1, false, 1.0f);
    empty.startLabel = u"_end";
    empty.endLabel = u"_start";
    EXPECT_EQ(getInstancePlayTime(12, empty, nullptr, &ref), -1);
    // Three cell frames at speed 0.5 are 1.5 frames; the part lost by the cut to a whole frame
    // comes back through the last argument.
    float fraction = 0.0f;
    getInstancePlayTime(13, keyAt10(1, false, 0.5f), nullptr, &ref, nullptr, &fraction);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
}

TEST(MoInstanceTimingTest, EndTimeOfInstanceKeys) {
    MoAnime ref;
    ref.settings.startFrame = 0;
    ref.settings.endFrame = 4;
    // Three loops are 15 frames with 14 steps from first to last, so the last one falls on 10 + 14
    // = 24. At speed 2 the steps take half as long: 10 + 7 = 17. The endless key gives 100000 in
    // spite of its three loops, no loops give the key's own frame, and one ping-pong loop has ten
    // frames and ends on 19.
    EXPECT_EQ(getInstanceEndtime(keyAt10(3, false, 1.0f), &ref), 24.0f);
    EXPECT_EQ(getInstanceEndtime(keyAt10(3, false, 2.0f), &ref), 17.0f);
    EXPECT_EQ(getInstanceEndtime(keyAt10(3, false, 1.0f, true), &ref), 100000.0f);
    EXPECT_EQ(getInstanceEndtime(keyAt10(0, false, 1.0f), &ref), 10.0f);
    EXPECT_EQ(getInstanceEndtime(keyAt10(1, true, 1.0f), &ref), 19.0f);
}

TEST(MoInstanceTimingTest, FrameDifferenceWrapsOnlyWhilePlaying) {
    MoPlaybackScene scene;
    scene.walk->settings.frameCount = 30;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    player->change(scene.walk);
    player->playing = true;
    // While playing, a step back counts as a wrap: 1 - 29 = -28, plus the 30 frames of the
    // animation, is 2. A forward step is left as it is. When stopped, the same pair gives the
    // plain -28.
    EXPECT_FLOAT_EQ(GetFrameDiff(player->decoder, 29.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(GetFrameDiff(player->decoder, 3.0f, 5.5f), 2.5f);
    player->playing = false;
    EXPECT_FLOAT_EQ(GetFrameDiff(player->decoder, 29.0f, 1.0f), -28.0f);
    // The player is a singleton that outlives the scene, so it must let go of the animation first.
    player->change(nullptr);
}

TEST(MoInstanceTimingTest, ChildDecoderFollowsTheInstanceKey) {
    MoCurrentProjectScope current;
    {
        MoPlaybackScene other;
        MoPart* moving = other.addPart(u"m");
        // The part moves 190 in 19 frames, ten per frame, so its position tells which frame the
        // child decoder shows: 60 means frame 6.
        other.key(other.walk, moving, K::POSX, 0, 0.0f);
        other.key(other.walk, moving, K::POSX, 19, 190.0f);
        MoPlaybackScene scene;
        // The project gets pointers to packs that live inside the two scenes, which is why the map
        // is cleared before this block ends.
        current.project->animepacks_[u"other"] = &other.pack;
        current.project->animepacks_[u"own"] = &scene.pack;
        MoPart* instance = scene.addPart(u"inst", MoPartType::instance);
        instance->setRefAnime_(other.walk);
        MoInstanceAttr value;
        value.speed = 2.0f;
        scene.key(scene.walk, instance, K::IPRM, 4, value);

        // Frame 3 lies before the instance key at 4, yet the child decoder must already exist.
        auto decoder = scene.decode(scene.walk, 3.0f);
        MoPartState* state = decoder->getPartState(instance);
        ASSERT_TRUE(state->childDecoder);
        EXPECT_EQ(state->size.x, 320.0f);   // the referenced canvas
        decoder->currentFrame = 7.0f;
        decoder->update();
        // (7 - 4) x 2 frames into the referenced animation.
        EXPECT_EQ(state->childDecoder->currentFrame, 6.0f);
        EXPECT_EQ(state->instanceKeyFrame, 4);
        EXPECT_FLOAT_EQ(state->childDecoder->getPartState(moving)->position.x, 60.0f);

        // An instance of its own animation builds nothing.
        MoPart* self = scene.addPart(u"self", MoPartType::instance);
        self->setRefAnime_(scene.walk);
        // The part was added after the decoder was made, so its state exists only after a rebuild.
        // A child decoder for its own animation would need another one inside it, without end.
        decoder->rebuild();
        EXPECT_FALSE(decoder->getPartState(self)->childDecoder);
        current.project->animepacks_.clear();
    }
}

TEST(MoInstanceTimingTest, EffectPartsFollowTheirKeyAndLoseAMissingEffect) {
    MoCurrentProjectScope current;
    auto* file = new MoEffectFile();
    file->name = u"fx";
    current.project->effects_[u"fx.moee"] = file;
    {
        MoPlaybackScene scene;
        MoPart* part = scene.addPart(u"sparks", MoPartType::effect);
        part->refEffectName = u"fx";
        MoEffectAttr value;
        value.startTime = 10;
        value.speed = 2.0f;
        scene.key(scene.walk, part, K::EFCT, 2, value);

        auto decoder = scene.decode(scene.walk, 5.0f);
        MoPartState* state = decoder->getPartState(part);
        ASSERT_TRUE(state->effectRenderer);
        EXPECT_NE(dynamic_cast<MoEffectRenderV3*>(state->effectRenderer.get()), nullptr);
        EXPECT_EQ(state->effectRenderer->getFrame(), 16.0f);   // 10 + 2 x (5 - 2)
        // Decoding stores the seed on the part and the state takes it from there, which is how
        // separate decoders come to agree.
        EXPECT_TRUE(part->effectSeedStored);
        EXPECT_EQ(state->effectSeed, part->effectSeed);
        // A second decoder of the same part draws with the same seed.
        auto again = scene.decode(scene.walk, 5.0f);
        EXPECT_EQ(again->getPartState(part)->effectSeed, part->effectSeed);

        decoder->restartTriger();
        EXPECT_FALSE(part->effectSeedStored);

        // No effect has this name, so the next update drops the renderer while the state object
        // itself stays in place.
        part->refEffectName = u"gone";
        decoder->update();
        EXPECT_FALSE(state->effectRenderer);
    }
}
