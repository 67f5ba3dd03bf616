/*
 * Checks the animation player: how ticks become frame steps, how play, stop, step and play ranges
 * move the frame, and how it switches between animations and comes back. The player is one shared
 * instance, so each test holds a PlayerScene that puts it into a known state and lets go of the
 * animation afterwards. The host tests use a recorder in place of the editor, which lists the
 * calls made to the timeline, the curve editor and the preview window. Which calls are made
 * depends on the sync option and on the thread that stops the player.
 */
#include "app/playback/MoAnimePlayer.h"

#include "app/model/MoTextureReloadNotice.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "MoPlaybackFixture.h"
#include "MoRecordingPlayerHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The player on Walk (window 0..9 unless a case says otherwise), stopped.
struct PlayerScene : MoPlaybackScene {
    // The window is set before change, so the player starts on ten frames, 0 to 9. The flags come
    // last, because the shared instance may carry values from an earlier test and the redraw flag
    // should show only what the test itself causes.
    PlayerScene() {
        walk->settings.endFrame = 9;
        walk->settings.frameCount = 10;
        player->change(walk);
        player->loop = true;
        player->playing = false;
        player->redrawRequested = false;
    }
    // Runs before the base class is destroyed, so the player, which lives on, lets go of walk in
    // time. The play range belongs to the player too and is switched off for the next test.
    ~PlayerScene() {
        player->stop();
        player->change(nullptr);
        player->setPlayRange(false, 0, 0);
    }
    // Needs an animation: after change(nullptr) there is no decoder to ask.
    float frame() const { return player->decoder->currentFrame; }
    // A part whose x is ten times the frame, in the player's states.
    MoPart* addMovingPart(const char16_t* name) {
        MoPart* part = addPart(name);
        key(walk, part, MoAttributeKind::POSX, 0, 0.0f);
        key(walk, part, MoAttributeKind::POSX, 9, 90.0f);
        // The part is newer than the player's states, so it has none until they are rebuilt.
        player->rebuild();
        return part;
    }

    MoAnimePlayer* player = MoAnimePlayer::instance();
};

} // namespace

TEST(MoAnimePlayerTest, TickTurnsMillisecondsIntoFrames) {
    PlayerScene scene;
    // Sets the time from which the next tick is measured.
    scene.player->tick(1000u);
    EXPECT_FALSE(scene.player->tick(1050u));   // stopped, nothing requested
    // 50 ms at 30 frames a second are 1.5 frames; the step is worked out even while the player is
    // stopped.
    EXPECT_FLOAT_EQ(scene.player->frameStep(), 1.5f);
    // The tick count wraps.
    scene.player->tick(0xFFFFFFF0u);
    scene.player->playing = true;
    EXPECT_TRUE(scene.player->tick(0x00000010u));
    // From 0xFFFFFFF0 to 0x10 the unsigned difference is 32 ms, which makes 0.96 frames.
    EXPECT_FLOAT_EQ(scene.player->frameStep(), 0.96f);
}

TEST(MoAnimePlayerTest, AdvanceWrapsClampsAndReturns) {
    // The last frame is 9, and 9.8 plus 0.5 gives 10.3, past the end. Looping then lands exactly
    // on 0, not on 0.3. The return frame 12 lies beyond the window and is reached all the same.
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
        // playEndFrame is the frame to go on from after the end, and -1 means there is none. It
        // counts even with looping off and keeps the player running.
        scene.walk->playEndFrame = c.loopReturn;
        scene.player->loop = c.loop;
        scene.player->decoder->currentFrame = c.from;
        if (c.playing) {
            scene.player->playing = true;
            scene.player->advance(c.delta);
        } else {
            // The stopped rows go through step, which moves the frame without starting playback.
            scene.player->step(c.delta);
        }
        EXPECT_FLOAT_EQ(scene.frame(), c.expected);
        EXPECT_EQ(scene.player->playing.load(), c.stillPlaying);
        // lastStep holds the requested step, not the distance covered: after the wrap from 9.8 to
        // 0 it is still 0.5.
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
    // Frame 1 lies outside the range 3 to 6, so play starts from the first frame of the range.
    scene.player->play();
    EXPECT_FLOAT_EQ(scene.frame(), 3.0f);
    scene.player->decoder->currentFrame = 6.5f;
    // 6.5 plus 0.5 is 7, past the last frame of the range, and looping returns to 3 instead of 0.
    scene.player->advance(0.5f);
    EXPECT_FLOAT_EQ(scene.frame(), 3.0f);

    // setFrame ignores the play range and clamps to the whole animation: -4 gives 0 and 40 gives
    // 9. gotoEndFrame respects the range and goes to 6 until the range is switched off.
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
    // Even a single animation is played through a group state, so others can be added to it.
    EXPECT_EQ(scene.player->decoder->GetType(), "MoGroupAnimeState");
    EXPECT_EQ(scene.player->change(scene.setup), scene.walk);
    EXPECT_EQ(scene.player->canvasSize, scene.setup->settings.canvasSize);
    EXPECT_EQ(scene.player->change(nullptr), scene.setup);
    EXPECT_EQ(scene.player->decoder, nullptr);
    // With no animation there is no decoder to advance, and tick answers false.
    EXPECT_FALSE(scene.player->tick(5u));
}

// A drop or an edit rebuilds the part states from the model: whatever
// reads them before the next drawn frame (the canvas's picking, the
// weight window's next stroke) finds the player's frame, the new part's
// state too, not states never evaluated.
TEST(MoAnimePlayerTest, ARebuildShowsThePlayersFrameAtOnce) {
    PlayerScene scene;
    MoPart* arm = scene.addMovingPart(u"arm");
    scene.player->setFrame(6);
    scene.player->update();
    MoPart* hand = scene.addPart(u"hand");
    scene.key(scene.walk, hand, MoAttributeKind::POSY, 0, 0.0f);
    scene.key(scene.walk, hand, MoAttributeKind::POSY, 9, -9.0f);
    // Cleared so that the request found at the end can only come from rebuild.
    scene.player->redrawRequested = false;
    scene.player->rebuild();
    EXPECT_FLOAT_EQ(scene.frame(), 6.0f);
    const MoPartState* armState = scene.player->decoder->getPartState(arm);
    const MoPartState* handState = scene.player->decoder->getPartState(hand);
    ASSERT_TRUE(armState && handState);
    // No update follows the rebuild, so these values show that rebuild itself evaluates at frame
    // 6: arm moves 10 a frame and hand -1.
    EXPECT_FLOAT_EQ(armState->position.x, 60.0f);
    EXPECT_FLOAT_EQ(handState->position.y, -6.0f) << "the new part at the frame";
    EXPECT_TRUE(scene.player->redrawRequested);
}

// The player shown other animations for a while comes back to the one it
// showed, at the frame it showed and evaluated there, however the detour
// ends.
TEST(MoAnimePlayerTest, ADetourComesBackToTheAnimationAndTheFrameItLeft) {
    struct Case {
        const char* what;
        float frame;
        bool showsAnother;
        int frameCountMeanwhile;   // 0: unchanged
        bool throws;
        float expected;
    } cases[] = {
        {"a whole frame", 6.0f, true, 0, false, 6.0f},
        {"between frames, as playback leaves it", 6.5f, true, 0, false, 6.5f},
        {"a frame the animation lost meanwhile", 8.0f, true, 5, false, 4.0f},
        {"left by an exception", 6.0f, true, 0, true, 6.0f},
        {"nothing else shown", 6.0f, false, 0, false, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerScene scene;
        MoPart* arm = scene.addMovingPart(u"arm");
        scene.player->decoder->currentFrame = c.frame;
        scene.player->update();
        const MoAnimeDecoder* before = scene.player->decoder;
        try {
            // The detour's destructor brings the player back, so it does so both at the end of the
            // block and when the exception leaves it.
            MoAnimePlayerDetour detour(*scene.player);
            if (c.showsAnother) {
                detour.show(scene.setup);
                EXPECT_EQ(scene.player->anime(), scene.setup);
            }
            // Shortened while the detour runs, the animation has frames 0 to 4, so the return to
            // frame 8 is clamped to 4. endFrame stays 9, so the frame count is what limits it.
            if (c.frameCountMeanwhile) scene.walk->settings.frameCount = c.frameCountMeanwhile;
            if (c.throws) throw std::runtime_error("a thumbnail failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(scene.player->anime(), scene.walk);
        EXPECT_FLOAT_EQ(scene.frame(), c.expected);
        if (!c.showsAnother) {
            EXPECT_EQ(scene.player->decoder, before) << "the decoder is left as it was";
        }
        const MoPartState* state = scene.player->decoder->getPartState(arm);
        ASSERT_NE(state, nullptr);
        // Parts are evaluated at whole frames: with the player at 6.5, x is 60 and not 65.
        EXPECT_FLOAT_EQ(state->position.x, 10.0f * float(int(c.expected))) << "evaluated there";
    }
}

// The render thread ticks while the user-interface thread switches
// animations: tick must never read a decoder that change is deleting.
TEST(MoAnimePlayerTest, TickDuringChangeIsSafe) {
    PlayerScene scene;
    scene.player->playing = true;
    // Atomic because one thread sets it while the other reads it.
    std::atomic<bool> done{false};
    std::thread render([&] {
        std::uint32_t now = 0;
        while (!done) scene.player->tick(now += 16);
    });
    for (int i = 0; i < 200; ++i) {
        scene.player->change(i % 2 ? scene.walk : scene.setup);
        // The switching state must be over by the time change returns.
        EXPECT_FALSE(MoAnimePlayer::isSwitching());
    }
    // The render loop runs until this is set, so it has to come before join, and join before the
    // scene is destroyed.
    done = true;
    render.join();
    scene.player->playing = false;
}

// The timeline follows playback whatever the sync option says; stopped,
// a move without the option sets the editor's time instead.
TEST(MoAnimePlayerTest, ReportsEveryFrameReachedWhilePlaying) {
    PlayerScene scene;
    MoRecordingPlayerHost host;
    const std::vector<int>& reported = host.playingFrames;
    scene.player->playing = true;
    scene.player->advance(1.5f);
    scene.player->advance(1.0f);
    scene.player->playing = false;
    scene.player->advance(1.0f);
    // Frames are reported as whole numbers, 1.5 as 1 and 2.5 as 2. The third advance happens while
    // stopped and reports nothing.
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
}

namespace {

// The timeline sync option on while it lives.
struct SyncTimeSlider {
    // options is declared before previous, so it is already built when its address goes into
    // gOptions.
    SyncTimeSlider() : previous(std::exchange(gOptions, &options)) {
        options.frameControlViewSettings.syncTimeSliderWhilePlaying = true;
    }
    // Restores the old pointer before options is destroyed, so gOptions is not left pointing at
    // it.
    ~SyncTimeSlider() { gOptions = previous; }
    MoOptions options;
    MoOptions* previous;
};

} // namespace

TEST(MoAnimePlayerHostTest, PlayStopAndStepTellTheTimelineAndTheEditorsTime) {
    PlayerScene scene;
    MoRecordingPlayerHost host;
    host.curveEditorOpen = true;
    scene.player->decoder->currentFrame = 4.0f;
    scene.player->play();
    scene.player->stop();
    scene.player->step(1.0f);
    // play keeps frame 4, since that is not the end. The stop reports 4, and the step to 5 is
    // reported by the same pair of calls.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"OnPlayStart", "OnPlayStop(false,-1)", "SetCurrentTime(4)",
                                                    "OnPlayStop(false,-1)", "SetCurrentTime(5)"}));
    EXPECT_FALSE(host.curveEditorTimer) << "without the sync option the curve editor is left alone";
    EXPECT_EQ(host.previewRedraws, 1) << "the step redraws the preview window too";
    // All of this ran on one thread, so nothing had to be deferred.
    EXPECT_TRUE(host.deferred.empty());
}

TEST(MoAnimePlayerHostTest, WithTheSyncOptionTheCurveEditorFollowsAndAStopElsewhereIsDeferred) {
    PlayerScene scene;
    SyncTimeSlider sync;
    MoRecordingPlayerHost host;
    host.curveEditorOpen = true;
    scene.player->decoder->currentFrame = 2.0f;
    scene.player->play();
    // play gives the host a timer, which the test calls by hand; false means it goes on, true that
    // it has finished.
    ASSERT_TRUE(host.curveEditorTimer);
    EXPECT_FALSE(host.curveEditorTimer());
    EXPECT_FALSE(host.curveEditorTimer()) << "the same frame is not set again";
    scene.player->decoder->currentFrame = 3.5f;
    EXPECT_FALSE(host.curveEditorTimer());
    scene.player->stop();
    EXPECT_TRUE(host.curveEditorTimer()) << "the timer ends once the player stops";
    // The two curve editor entries come from the timer, which passes 3.5 on as 3. The stop and the
    // timer's last call account for the three entries after them.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"OnPlayStart", "CurveEditor_SetCurrent(2)", "CurveEditor_SetCurrent(3)",
                                                    "OnPlayStop(false,-1)", "SetCurrentTime(3)", "OnPlayStop(true,3)"}));

    host.calls.clear();
    // The player is already stopped, but a stop from another thread still reports. The thread is
    // joined before the recorder is read, so the two do not touch it at once.
    std::thread render([&] { scene.player->stop(); });
    render.join();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"OnPlayStop(false,-1)", "SetCurrentTime(3)"}));
    ASSERT_EQ(host.deferred.size(), 1u) << "the timeline is told on the user-interface thread";
    // Running the deferred call by hand tells the timeline, this time with -1 where the earlier
    // stop gave frame 3.
    EXPECT_TRUE(host.deferred.front()());
    EXPECT_EQ(host.calls.back(), "OnPlayStop(true,-1)");
}

TEST(MoAnimePlayerHostTest, AReloadedTextureRedrawsOnlyWhileItsProjectShowsAnAnimation) {
    PlayerScene scene;
    MoRecordingPlayerHost host;
    MoProject project;
    // The project shows no animation yet, so the reload asks for no redraw.
    MoNotifyTextureReloaded(&project);
    EXPECT_FALSE(scene.player->redrawRequested);
    EXPECT_EQ(host.previewRedraws, 0);
    project.currentAnime_ = scene.walk;
    MoNotifyTextureReloaded(&project);
    EXPECT_TRUE(scene.player->redrawRequested);
    EXPECT_EQ(host.previewRedraws, 1);
    // The animation belongs to the scene, so the project lets go of it before it is destroyed.
    project.currentAnime_ = nullptr;
}

// While the preview window renders, an instance's frame difference follows
// the window's play state, not the player's.
TEST(MoAnimePlayerHostTest, WhileThePreviewRendersItsPlayStateCounts) {
    PlayerScene scene;
    MoRecordingPlayerHost host;
    // The player is stopped, so the difference is the plain one, 1 minus 8.
    EXPECT_FLOAT_EQ(GetFrameDiff(scene.player->decoder, 8.0f, 1.0f), -7.0f);
    host.previewIsPlaying = true;
    EXPECT_FLOAT_EQ(GetFrameDiff(scene.player->decoder, 8.0f, 1.0f), -7.0f) << "not rendering: the player counts";
    host.previewIsRendering = true;
    // In playback, going from 8 to 1 counts as a loop past the end of the ten frames: 2 to reach
    // 10 and 1 more make 3.
    EXPECT_FLOAT_EQ(GetFrameDiff(scene.player->decoder, 8.0f, 1.0f), 3.0f);
}
