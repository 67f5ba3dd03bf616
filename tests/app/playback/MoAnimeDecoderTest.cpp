/*
 * Checks the order in which a decoder draws parts, how part states mirror the model, which camera
 * matrix wins when animations are nested, and how extra animations play inside a group. A test
 * builds a small scene, adds parts and keys, decodes it at a frame and reads the results. To look
 * at another frame it sets currentFrame and then calls update, which evaluates and sorts again.
 * New keys are picked up by update alone, while a new part needs rebuild.
 */
#include "app/playback/MoGroupAnimeState.h"
#include "app/project/MoProject.h"
#include "tests/app/playback/MoCurrentProjectScope.h"

#include "tests/app/playback/MoPlaybackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

using K = MoAttributeKind;

namespace {

// Joins the part names in drawing order and skips the root. The tests that use it give parts
// one-letter names, so the result reads as the order itself, such as bdac.
std::string drawOrder(const MoAnimeDecoder& decoder) {
    std::string names;
    for (const MoPartState* state : decoder.getDrawList()) {
        if (state->part->isRoot()) continue;
        names += state->part->name.ToUtf8();
    }
    return names;
}

} // namespace

TEST(MoAnimeDecoderTest, PriorityTiesKeepModelOrderAndResortEveryUpdate) {
    MoPlaybackScene scene;
    MoPart* a = scene.addPart(u"a");
    MoPart* b = scene.addPart(u"b");
    MoPart* c = scene.addPart(u"c");
    MoPart* d = scene.addPart(u"d");
    scene.key(scene.walk, a, K::PRIO, 0, 5);
    scene.key(scene.walk, b, K::PRIO, 0, -1);
    // Without interpolation c keeps priority 5 until its next key, at frame 4, drops it to -2.
    scene.key(scene.walk, c, K::PRIO, 0, 5, MoInterpolationType::none);
    scene.key(scene.walk, c, K::PRIO, 4, -2);
    scene.key(scene.walk, d, K::PRIO, 0, -1);
    auto decoder = scene.decode(scene.walk, 0.0f);
    // b and d tie at -1, a and c at 5, and both pairs stay in model order.
    EXPECT_EQ(drawOrder(*decoder), "bdac");
    decoder->currentFrame = 4.0f;
    decoder->update();
    EXPECT_EQ(drawOrder(*decoder), "cbda");
    decoder->currentFrame = 0.0f;
    decoder->update();
    // Back at frame 0 the ties must fall in model order again. Sorting on from the last result,
    // cbda, would give bdca instead.
    EXPECT_EQ(drawOrder(*decoder), "bdac");
}

TEST(MoAnimeDecoderTest, DepthOrderDrawsLargerZFirstAndMasksSortToo) {
    MoPlaybackScene scene;
    scene.walk->settings.sortMode = MoSortMode::z;
    MoPart* near = scene.addPart(u"n", MoPartType::mask);
    MoPart* far = scene.addPart(u"f", MoPartType::mask);
    MoPart* tie = scene.addPart(u"t");
    scene.key(scene.walk, far, K::POSZ, 0, 10.0f);
    scene.key(scene.walk, near, K::PRIO, 0, -50);   // priority does not count in Z mode
    auto decoder = scene.decode(scene.walk, 0.0f);
    // f lies at depth 10 and comes first; n and t tie at 0 and keep model order.
    EXPECT_EQ(drawOrder(*decoder), "fnt");
    ASSERT_EQ(decoder->getSortedMasks().size(), 2u);
    EXPECT_EQ(decoder->getSortedMasks()[0]->part, far);
    // The index is the place in the model, with the root at 0, and sorting does not change it.
    EXPECT_EQ(decoder->getPartState(tie)->index, 3);
}

// Every part keyed at frame 0 with one list of values and at frame 4 with
// another (held, no interpolation); every third part a mask. The draw and
// mask orders must be a stable sort of model order by priority (ascending)
// or depth (descending, NaN in front of everything), whatever order the
// previous frame left.
TEST(MoAnimeDecoderTest, DrawAndMaskOrdersAreAStableSortOfModelOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        MoSortMode mode;
        std::vector<float> first, second;
    };
    const Case cases[] = {
        {"priorities with ties, then reversed", MoSortMode::prio,
         {3, -1, 3, 0, -1, 7, 0, 3, -4, 7}, {7, 3, -4, 0, 3, -1, 0, 3, -1, 3}},
        {"priorities already in order, then all equal", MoSortMode::prio,
         {-2, -1, 0, 0, 1, 2, 2, 3}, {5, 5, 5, 5, 5, 5, 5, 5}},
        {"depths with ties, NaN, signed zeros and infinities", MoSortMode::z,
         {2, nan, -0.0f, 0.0f, 2, inf, -inf, nan, 5, -3}, {-inf, 0.0f, nan, 2, -0.0f, 5, inf, 2, nan, -3}},
        {"depths far to near, then near to far", MoSortMode::z,
         {9, 8, 7, 6, 5, 4, 3, 2}, {2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoPlaybackScene scene;
        scene.walk->settings.sortMode = c.mode;
        const bool byPriority = c.mode == MoSortMode::prio;
        std::vector<MoPart*> parts;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            const char16_t name[2] = {char16_t(u'a' + i), 0};
            // Positions 2, 5 and 8 become masks; expected() filters by the same rule, so the two
            // must be changed together.
            parts.push_back(scene.addPart(name, i % 3 == 2 ? MoPartType::mask : MoPartType::normal));
            for (const auto& [time, values] : {std::pair{0, &c.first}, std::pair{4, &c.second}}) {
                const float v = (*values)[i];
                if (byPriority) scene.key(scene.walk, parts[i], K::PRIO, time, int(v), MoInterpolationType::none);
                else scene.key(scene.walk, parts[i], K::POSZ, time, v, MoInterpolationType::none);
            }
        }
        // Sorts model positions by value with a stable sort, so ties stay in model order. For
        // masksOnly it filters that same order instead of sorting the masks separately.
        const auto expected = [&](const std::vector<float>& values, bool masksOnly) {
            std::vector<int> order(values.size());
            std::iota(order.begin(), order.end(), 0);
            // NaN is replaced by minus infinity, since comparisons with NaN itself would give the
            // sort no consistent order. It thus ties with a real -inf and comes last. The first
            // depth list gives fiaecdjbgh: b, g and h are NaN, -inf and NaN, and c and d are -0
            // and 0, which also tie.
            const auto depth = [&](int i) { return std::isnan(values[i]) ? -inf : values[i]; };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return byPriority ? int(values[a]) < int(values[b]) : depth(a) > depth(b);
            });
            std::string names;
            for (int i : order)
                if (!masksOnly || i % 3 == 2) names += char('a' + i);
            return names;
        };
        const auto maskOrder = [](const MoAnimeDecoder& decoder) {
            std::string names;
            for (const MoPartState* state : decoder.getSortedMasks()) names += state->part->name.ToUtf8();
            return names;
        };
        auto decoder = scene.decode(scene.walk, 0.0f);
        EXPECT_EQ(drawOrder(*decoder), expected(c.first, false));
        EXPECT_EQ(maskOrder(*decoder), expected(c.first, true));
        // Going to 4, back to 0 and to 4 again makes each update follow a frame that was ordered
        // by the other list.
        for (float frame : {4.0f, 0.0f, 4.0f}) {
            decoder->currentFrame = frame;
            decoder->update();
            const std::vector<float>& values = frame == 0.0f ? c.first : c.second;
            EXPECT_EQ(drawOrder(*decoder), expected(values, false)) << "frame " << frame;
            EXPECT_EQ(maskOrder(*decoder), expected(values, true)) << "frame " << frame;
        }
    }
}

TEST(MoAnimeDecoderTest, CameraMatrixIsTheLastWrittenInModelOrder) {
    // Declared outside the block, so the project outlives the scenes whose packs it points to.
    MoCurrentProjectScope current;
    {
        // Another pack whose animation has its own camera, shown through an
        // instance part that lies after this model's camera.
        MoPlaybackScene other;
        MoPart* otherCamera = other.addPart(u"cam", MoPartType::camera);
        other.key(other.walk, otherCamera, K::POSX, 0, 7.0f);
        // Declared after the other scene and so destroyed before it, since an instance part in
        // here refers to that scene's animation.
        MoPlaybackScene scene;
        current.project->animepacks_[u"other"] = &other.pack;
        current.project->animepacks_[u"own"] = &scene.pack;
        MoPart* camera = scene.addPart(u"cam", MoPartType::camera);
        scene.key(scene.walk, camera, K::POSX, 0, 3.0f);
        MoPart* instance = scene.addPart(u"inst", MoPartType::instance);
        instance->setRefAnime_(other.walk);
        scene.key(scene.walk, instance, K::POSX, 0, 100.0f);

        auto decoder = scene.decode(scene.walk, 0.0f);
        ASSERT_TRUE(decoder->getPartState(instance)->childDecoder);
        float m[16];
        ASSERT_TRUE(decoder->IsCameraEnable());
        decoder->GetCameraMatrix(m);
        // The child's camera sits under the instance part: 100 + 7.
        EXPECT_FLOAT_EQ(m[12], 107.0f);

        // With the instance hidden, this model's camera is the writer.
        scene.key(scene.walk, instance, K::HIDE, 0, true);
        // The hide key is newer than the decoder, yet update evaluates it without a rebuild.
        decoder->update();
        decoder->GetCameraMatrix(m);
        EXPECT_FLOAT_EQ(m[12], 3.0f);
        // The project holds plain addresses of packs on the stack, so they are taken out before
        // the scenes end.
        current.project->animepacks_.clear();
    }
}

TEST(MoAnimeDecoderTest, PartStatesFollowTheModel) {
    MoPlaybackScene scene;
    MoPart* body = scene.addPart(u"body");
    MoPart* arm = scene.addPart(u"arm", MoPartType::normal, body);
    auto decoder = scene.decode(scene.walk, 0.0f);
    // The root counts as well: root, body and arm.
    EXPECT_EQ(decoder->getStateCount(), 3);
    EXPECT_EQ(decoder->getPartState(arm)->parentState, decoder->getPartState(body));
    EXPECT_EQ(decoder->getRootPart()->part, scene.root());
    MoPart stranger;
    // A part that is not in the model has no state, and asking for it gives null.
    EXPECT_EQ(decoder->getPartState(&stranger), nullptr);
    scene.addPart(u"leg", MoPartType::normal, body);
    // The decoder does not notice the added part by itself; rebuild reads the model's parts again
    // and gives leg its state.
    decoder->rebuild();
    EXPECT_EQ(decoder->getStateCount(), 4);
}

TEST(MoGroupAnimeStateTest, AddedAnimationsTakeOffsetAndPlayFlag) {
    MoPlaybackScene scene;
    MoPart* part = scene.addPart(u"p");
    scene.key(scene.walk, part, K::POSX, 0, 0.0f);
    scene.key(scene.walk, part, K::POSX, 19, 19.0f);
    MoAnime* jump = scene.pack.createAnime(u"Jump", true, false);
    jump->settings.frameCount = 20;
    jump->settings.endFrame = 19;
    // Jump moves the part ten units a frame, so its x tells which frame was evaluated.
    scene.key(jump, part, K::POSX, 0, 0.0f);
    scene.key(jump, part, K::POSX, 19, 190.0f);

    MoGroupAnimeState group;
    group.initialize(scene.walk);
    MoGroupAnimeState::AddAnimation(&group, scene.walk);   // its own: nothing
    EXPECT_EQ(group.FindAnime(scene.walk), nullptr);
    MoGroupAnimeState::AddAnimation(&group, jump);
    MoGroupAnimeEntry* entry = group.FindAnime(jump);
    ASSERT_NE(entry, nullptr);
    // The entry's root shifts the added animation in time and in space, apart from the group's own
    // animation.
    entry->root->startFrameOffset = 2;
    entry->root->position.x = 1000.0f;

    group.currentFrame = 7.9f;
    group.update();
    const MoPartState* added = entry->decoder->getPartState(part);
    // The group's frame 7.9 is cut to 7 and the offset 2 makes it 9; without the cut it would be
    // 9.9 and x would be 99.
    EXPECT_FLOAT_EQ(added->position.x, 90.0f);                 // frame 9
    EXPECT_FLOAT_EQ(added->worldMatrix.m[12], 1090.0f);        // placed by the root
    entry->root->playFlag = false;
    entry->root->startFrameOffset = 5;
    group.update();
    // With the play flag off the group's frame no longer counts: the offset alone picks frame 5.
    EXPECT_FLOAT_EQ(added->position.x, 50.0f);

    // Disabling keeps the entry and its settings. Adding the animation again wakes the same entry,
    // still with offset 5, so pointers to it stay usable here.
    MoGroupAnimeState::disableAnimation(&group, jump);
    EXPECT_FALSE(entry->active);
    MoGroupAnimeState::AddAnimation(&group, jump);
    EXPECT_EQ(group.FindAnime(jump), entry);
    EXPECT_TRUE(entry->active);
    EXPECT_EQ(entry->root->startFrameOffset, 5);
    // Check tells a group from a plain decoder: it returns the group itself, or null.
    EXPECT_EQ(MoGroupAnimeState::Check(&group), &group);
    MoAnimeDecoder plain;
    EXPECT_EQ(MoGroupAnimeState::Check(&plain), nullptr);
}
