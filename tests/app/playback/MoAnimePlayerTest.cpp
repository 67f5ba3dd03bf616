#include "app/playback/MoAnimePlayer.h"

#include "MoPlaybackFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The player on Walk (window 0..9 unless a case says otherwise), stopped.
struct PlayerScene : MoPlaybackScene {
    PlayerScene() {
        walk->settings.endFrame = 9;
        walk->settings.frameCount = 10;
        player->change(walk);
        player->loop = true;
        player->playing = false;
        player->redrawRequested = false;
    }
    ~PlayerScene() {
        player->stop();
        player->change(nullptr);
        player->setPlayRange(false, 0, 0);
    }
    float frame() const { return player->decoder->currentFrame; }

    MoAnimePlayer* player = MoAnimePlayer::instance();
};

} // namespace

TEST(MoAnimePlayerTest, TickTurnsMillisecondsIntoFrames) {
    PlayerScene scene;
    scene.player->tick(1000u);
    EXPECT_FALSE(scene.player->tick(1050u));   // stopped, nothing requested
    EXPECT_FLOAT_EQ(scene.player->frameStep(), 1.5f);
    // The tick count wraps.
    scene.player->tick(0xFFFFFFF0u);
    scene.player->playing = true;
    EXPECT_TRUE(scene.player->tick(0x00000010u));
    EXPECT_FLOAT_EQ(scene.player->frameStep(), 0.96f);
}

TEST(MoAnimePlayerTest, AdvanceWrapsClampsAndReturns) {
    const struct {
        const char* name;
        bool loop;
        bool playing;
        int loopReturn;
        float from;
        float delta;
        float expected;
        bool stillPlaying;
    } cases[] = {
        {"a step of 1.5", true, true, -1, 2.0f, 1.5f, 3.5f, true},
        {"looping past the end wraps to the start", true, true, -1, 9.8f, 0.5f, 0.0f, true},
        {"without loop it holds the end and stops", false, true, -1, 9.8f, 0.5f, 9.0f, false},
        {"a loop return frame is jumped to", false, true, 12, 9.8f, 0.5f, 12.0f, true},
        {"step -1 at the start goes to the end when looping", true, false, -1, 0.0f, -1.0f, 9.0f, false},
        {"and stays at the start otherwise", false, false, -1, 0.0f, -1.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene scene;
        scene.walk->playEndFrame = c.loopReturn;
        scene.player->loop = c.loop;
        scene.player->decoder->currentFrame = c.from;
        if (c.playing) {
            scene.player->playing = true;
            scene.player->advance(c.delta);
        } else {
            scene.player->step(c.delta);
        }
        EXPECT_FLOAT_EQ(scene.frame(), c.expected);
        EXPECT_EQ(scene.player->playing.load(), c.stillPlaying);
        EXPECT_EQ(scene.player->decoder->lastStep, c.delta);
    }
}

TEST(MoAnimePlayerTest, PlayStepAndSetFrame) {
    PlayerScene scene;
    scene.player->decoder->currentFrame = 9.0f;
    scene.player->play();   // stopped at the end: restart at the start
    EXPECT_FLOAT_EQ(scene.frame(), 0.0f);
    EXPECT_TRUE(scene.player->playing);
    scene.player->decoder->currentFrame = 5.0f;
    scene.player->play();   // already playing: back to the start
    EXPECT_FLOAT_EQ(scene.frame(), 0.0f);

    scene.player->setPlayRange(true, 3, 6);
    scene.player->decoder->currentFrame = 1.0f;
    scene.player->stop();
    scene.player->play();
    EXPECT_FLOAT_EQ(scene.frame(), 3.0f);
    scene.player->decoder->currentFrame = 6.5f;
    scene.player->advance(0.5f);
    EXPECT_FLOAT_EQ(scene.frame(), 3.0f);

    scene.player->setFrame(-4);
    EXPECT_FLOAT_EQ(scene.frame(), 0.0f);
    EXPECT_TRUE(scene.player->redrawRequested);
    scene.player->setFrame(40);
    EXPECT_FLOAT_EQ(scene.frame(), 9.0f);
    scene.player->gotoEndFrame();
    EXPECT_FLOAT_EQ(scene.frame(), 6.0f);
    scene.player->setPlayRange(false, 0, 0);
    scene.player->gotoEndFrame();
    EXPECT_FLOAT_EQ(scene.frame(), 9.0f);
    scene.player->gotoStartFrame();
    EXPECT_FLOAT_EQ(scene.frame(), 0.0f);
}

TEST(MoAnimePlayerTest, ChangeReturnsThePreviousAnimation) {
    PlayerScene scene;
    EXPECT_EQ(scene.player->anime(), scene.walk);
    EXPECT_EQ(scene.player->decoder->GetType(), "MoGroupAnimeState");
    EXPECT_EQ(scene.player->change(scene.setup), scene.walk);
    EXPECT_EQ(scene.player->canvasSize, scene.setup->settings.canvasSize);
    EXPECT_EQ(scene.player->change(nullptr), scene.setup);
    EXPECT_EQ(scene.player->decoder, nullptr);
    EXPECT_FALSE(scene.player->tick(5u));
}

// The render thread ticks while the user-interface thread switches
// animations: tick must never read a decoder that change is deleting.
TEST(MoAnimePlayerTest, TickDuringChangeIsSafe) {
    PlayerScene scene;
    scene.player->playing = true;
    std::atomic<bool> done{false};
    std::thread render([&] {
        std::uint32_t now = 0;
        while (!done) scene.player->tick(now += 16);
    });
    for (int i = 0; i < 200; ++i) {
        scene.player->change(i % 2 ? scene.walk : scene.setup);
        EXPECT_FALSE(MoAnimePlayer::isSwitching());
    }
    done = true;
    render.join();
    scene.player->playing = false;
}

// The timeline follows playback whatever the sync option says; stopped,
// a move without the option sets the editor's time instead.
TEST(MoAnimePlayerTest, ReportsEveryFrameReachedWhilePlaying) {
    PlayerScene scene;
    std::vector<int> reported;
    scene.player->listeners.setPlayingFrame = [&reported](int frame) { reported.push_back(frame); };
    scene.player->playing = true;
    scene.player->advance(1.5f);
    scene.player->advance(1.0f);
    scene.player->playing = false;
    scene.player->advance(1.0f);
    scene.player->listeners.setPlayingFrame = nullptr;
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
}
