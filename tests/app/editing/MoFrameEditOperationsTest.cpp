/*
 * Runs the frame commands of gEditOperations (insert, delete, change the frame count, scale
 * lengths) on the animation walk and checks keys, labels, range and undo. A test seeds keys and
 * labels through the scene's helpers, queues the presenter's answers where a command asks
 * something, calls the command and compares the frame lists that come back. Two tests drive undo
 * records directly through perform and revert, without the command around them. The fixture swaps
 * gOptions for its own object while a test runs. Frame numbers start at 0, so ten frames end at
 * frame 9.
 */
#include "MoEditTestScene.h"
#include "MoTimelineSelectionFake.h"

#include "app/editing/MoFrameUndo.h"
#include "app/settings/MoOptions.h"

using K = MoAttributeKind;
using V = std::vector<int>;

namespace {

class MoFrameEditOperationsTest : public MoEditScene {
protected:
    void SetUp() override {
        MoEditScene::SetUp();
        // Saved after the base SetUp, so the pointer that comes back in TearDown is the one in
        // force once the scene was built.
        previousOptions_ = gOptions;
        gOptions = &options;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp. Without this gOptions would go on pointing into a
        // fixture that no longer exists.
        gOptions = previousOptions_;
        MoEditScene::TearDown();
    }
    // Writes the settings directly, with no clamping and no undo step, so a case can start from
    // whatever range it needs.
    void setRange(int start, int end) {
        walk->settings.startFrame = start;
        walk->settings.endFrame = end;
    }
    V range() { return {walk->settings.startFrame, walk->settings.endFrame}; }

    // gtest builds a new fixture for each test, so a flag set here does not carry over to the next
    // one.
    MoOptions options;

private:
    MoOptions* previousOptions_ = nullptr;
};

// Three frames inserted at 5 leave keys 0 and 4 alone and move 5 to 8 and 9 to 12. With the link
// on, the end frame follows from 9 to 12, which costs a second undo step; with it off the range
// stays 2..9.
TEST_F(MoFrameEditOperationsTest, InsertingFramesMovesLaterKeysAndTheRangeWhenLinked) {
    keys(walk, body, K::POSX, {0, 4, 5, 9});
    const struct {
        bool linked;
        V keys, range;
        int steps;
    } cases[] = {{true, {0, 4, 8, 12}, {2, 12}, 2}, {false, {0, 4, 11, 15}, {2, 9}, 1}};
    for (const auto& c : cases) {
        options.frameControlViewSettings.totalFrameLinkEndFrame = c.linked;
        // The count and range are reset for each case but the keys are not: the second case starts
        // from 0, 4, 8, 12, so its insert gives 11 and 15.
        walk->settings.frameCount = 10;
        setRange(2, 9);
        const int stepsBefore = undoSteps();
        gEditOperations->InsertFrames(5, 3);
        EXPECT_EQ(frames(walk, body, K::POSX), c.keys);
        EXPECT_EQ(walk->settings.frameCount, 13);
        EXPECT_EQ(range(), c.range);
        EXPECT_EQ(undoSteps() - stepsBefore, c.steps);
    }
}

// Deleting three frames from 4 removes what lies on 4..6 and pulls later keys back by three: 7
// becomes 4 and 9 becomes 6 on the body, 8 becomes 5 on the arm.
TEST_F(MoFrameEditOperationsTest, DeletingFramesRemovesKeysAndLabelsAndOneUndoRestoresAll) {
    keys(walk, body, K::POSX, {0, 3, 4, 6, 7, 9});
    keys(walk, arm, K::ROTZ, {5, 8});
    labels(walk, {{u"in", 4}, {u"mid", 6}, {u"out", 7}, {u"first", 1}});
    // Kept to show that the key object itself is moved: the same pointer is found at frame 4
    // afterwards, not a copy.
    const MoKeyframe* seventh = track(walk, body, K::POSX)->findKeyframe(7);
    gEditOperations->DeleteFrames(4, 3);
    EXPECT_EQ(walk->settings.frameCount, 7);
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 3, 4, 6}));
    EXPECT_EQ(track(walk, body, K::POSX)->findKeyframe(4), seventh);
    EXPECT_EQ(frames(walk, arm, K::ROTZ), (V{5}));
    EXPECT_EQ(labelFrames(walk), (V{1, 7}));   // moved later by the command that shifts labels
    EXPECT_EQ(range(), (V{0, 6}));
    EXPECT_EQ(undoSteps(), 1);

    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(walk->settings.frameCount, 10);
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 3, 4, 6, 7, 9}));
    EXPECT_EQ(frames(walk, arm, K::ROTZ), (V{5, 8}));
    EXPECT_EQ(walk->labels.size(), 4u);
    EXPECT_EQ(range(), (V{0, 9}));
    ASSERT_TRUE(pack->undoBuffer()->redo());
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 3, 4, 6}));
}

// An animation keeps at least one frame, so deleting all ten leaves a count of 1 with no keys. The
// current frame 8 no longer exists and goes back to 0.
TEST_F(MoFrameEditOperationsTest, DeletingEveryFrameKeepsOneAndMovesTheCurrentFrameBack) {
    keys(walk, body, K::POSX, {0, 5, 9});
    hosts.timeline.frame = 8;
    gEditOperations->DeleteFrames(0, 10);
    EXPECT_EQ(walk->settings.frameCount, 1);
    EXPECT_TRUE(frames(walk, body, K::POSX).empty());
    EXPECT_EQ(sink.time, 0);
    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(walk->settings.frameCount, 10);
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 5, 9}));
}

TEST_F(MoFrameEditOperationsTest, PlayRangeRecordClampsToTheFrameCount) {
    const struct {
        int start, end;
        V stored;
    } cases[] = {{2, 20, {2, 9}}, {7, 3, {3, 3}}, {-4, -1, {0, 0}}, {1, 5, {1, 5}}};
    for (const auto& c : cases) {
        MoChangeAnimeStartEndFrameUndo record(walk, c.start, c.end);
        record.perform();
        EXPECT_EQ(range(), c.stored) << c.start << ".." << c.end;
        // Each case has to start from the full range again, and the check below relies on 0..9
        // being in place.
        record.revert();
    }
    // Asking for the range already set is refused and returns false.
    EXPECT_FALSE(gEditOperations->ChangeAnimationStartEndFrame(0, 9));
    EXPECT_TRUE(gEditOperations->ChangeAnimationStartEndFrame(2, 4));
    EXPECT_EQ(range(), (V{2, 4}));
}

// With these two type values the record changes the count alone, so the key on 9 stays although
// only four frames remain. With atStart the two added frames go in front, moving 0 to 2 and 9 to
// 11.
TEST_F(MoFrameEditOperationsTest, FrameCountRecordWithoutMovingFramesOnlySetsTheCount) {
    keys(walk, body, K::POSX, {0, 9});
    for (int type : {2, 7}) {
        MoScaleFramesUndo record(walk, 4, static_cast<MoFrameScalingType>(type));
        record.perform();
        EXPECT_EQ(walk->settings.frameCount, 4);
        EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 9}));
        record.revert();
        EXPECT_EQ(walk->settings.frameCount, 10);
    }
    MoScaleFramesUndo atStart(walk, 12, MoFrameScalingType::atStart);
    atStart.perform();
    EXPECT_EQ(frames(walk, body, K::POSX), (V{2, 11}));
    atStart.revert();
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 9}));
}

// An unchanged count returns false without asking the user. The setup animation accepts its own
// count, also without a question.
TEST_F(MoFrameEditOperationsTest, SameFrameCountIsRefusedExceptInTheSetupAnimation) {
    EXPECT_FALSE(gEditOperations->ChangeAnimationFrameCount(10, MoFrameScalingType::defaultType));
    EXPECT_TRUE(presenter.asked.empty());
    project->currentAnime_ = setup;
    EXPECT_TRUE(gEditOperations->ChangeAnimationFrameCount(setup->settings.frameCount, MoFrameScalingType::atEnd));
    EXPECT_TRUE(presenter.asked.empty());
}

// Halving 100 frames truncates positions: 50 and 51 both land on 25, so one of them must go. That
// collision is what brings the second question.
TEST_F(MoFrameEditOperationsTest, ShrinkingWithScalingAsksBeforeLosingKeys) {
    walk->settings.frameCount = 100;
    setRange(0, 99);
    keys(walk, body, K::POSX, {0, 50, 51, 99});
    labels(walk, {{u"l", 60}});
    gController.SetPlayRange(10, 90);
    MoTimelineSelectionFake timeline;

    // No to "continue": nothing changes, the play range included, and the
    // key that would be lost is selected.
    presenter.answers = {MoQueryResult::Yes, MoQueryResult::No};
    EXPECT_FALSE(gEditOperations->ChangeAnimationFrameCount(50, MoFrameScalingType::atEnd));
    EXPECT_EQ(presenter.asked,
              (std::vector<UnicodeString>{u"Message_QueryScaleKeyPos", u"Message_QueryContinueScaleKeyPos"}));
    EXPECT_EQ(walk->settings.frameCount, 100);
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 50, 51, 99}));
    EXPECT_EQ(undoSteps(), 0);
    int first = 0, last = 0;
    // The play range of the controller is separate from the start and end frame in the settings;
    // 10..90 still counts 81 frames, both ends included.
    EXPECT_EQ(gController.GetPlayRange(&first, &last), 81);
    ASSERT_NE(timeline.applied, nullptr);
    ASSERT_NE(timeline.applied->partKeys, nullptr);
    EXPECT_EQ(*timeline.applied->partKeys, (MoFrameControlSelection::PartKeySet{{body, 50}}));

    presenter.answers = {MoQueryResult::Yes, MoQueryResult::Yes};
    const MoKeyframe* from51 = track(walk, body, K::POSX)->findKeyframe(51);
    EXPECT_TRUE(gEditOperations->ChangeAnimationFrameCount(50, MoFrameScalingType::atEnd));
    EXPECT_EQ(walk->settings.frameCount, 50);
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 25, 49}));
    // The later key wins the shared frame: the object from 51 now sits on 25, and the one from 50,
    // selected above as the loss, is gone.
    EXPECT_EQ(track(walk, body, K::POSX)->findKeyframe(25), from51);
    EXPECT_EQ(labelFrames(walk), (V{30}));
    EXPECT_EQ(range(), (V{0, 49}));
    gController.GetPlayRange(&first, &last);
    // The old end 90 lies past the shortened animation, so the play range now ends on its last
    // frame.
    EXPECT_EQ(last, 49);
    EXPECT_EQ(undoSteps(), 1);

    ASSERT_TRUE(pack->undoBuffer()->undo());
    EXPECT_EQ(walk->settings.frameCount, 100);
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 50, 51, 99}));
    EXPECT_EQ(labelFrames(walk), (V{60}));
}

// Doubling takes key 9 to 18 and label 5 to 10, but the end frame goes to 19, the new last frame,
// not to twice 9.
TEST_F(MoFrameEditOperationsTest, GrowingWithScalingMovesKeysLabelsAndTheEnd) {
    keys(walk, body, K::POSX, {0, 9});
    labels(walk, {{u"l", 5}});
    presenter.answers = {MoQueryResult::Yes};
    EXPECT_TRUE(gEditOperations->ChangeAnimationFrameCount(20, MoFrameScalingType::atEnd));
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 18}));
    EXPECT_EQ(labelFrames(walk), (V{10}));
    EXPECT_EQ(range(), (V{0, 19}));
}

// No to scaling leaves positions alone: the key on 8 is cut, while the label on 8 is kept and
// moved to the last frame, 4.
TEST_F(MoFrameEditOperationsTest, ChangingTheCountWithoutScalingCutsKeysAndParksLabels) {
    keys(walk, body, K::POSX, {0, 3, 8});
    labels(walk, {{u"late", 8}, {u"early", 2}});
    presenter.answers = {MoQueryResult::No};
    EXPECT_TRUE(gEditOperations->ChangeAnimationFrameCount(5, MoFrameScalingType::atEnd));
    EXPECT_EQ(frames(walk, body, K::POSX), (V{0, 3}));
    EXPECT_EQ(labelFrames(walk), (V{2, 4}));
    EXPECT_EQ(range(), (V{0, 4}));
}

// At 50 % eleven frames become 5 (5.5 truncated), start 3 becomes 1, and end 10 is held to 4. The
// keys 2 and 3 of run would both land on 1, so run is skipped and reported in skippedAnimes.
TEST_F(MoFrameEditOperationsTest, LengthScalingIsOneGlobalEntryAndCanSkipAnimationsThatLoseKeys) {
    MoAnime* run = nullptr;
    {
        // Recording is off only inside this block, so making the second animation adds no undo
        // step.
        MoUndoRecordingGuard recordingOff;
        run = pack->createAnime(u"run", true, false);
        run->getOrCreatePartAnime(body, -1);
    }
    walk->settings.frameCount = 11;
    setRange(3, 10);
    run->settings.frameCount = 10;
    keys(run, body, K::POSX, {2, 3});

    MoAnimationLengthScalerParams params;
    params.scaleFactor = 50.0f;
    params.ignoreAnimesLoseKey = true;
    gEditOperations->ScaleAnimationLength({walk, run}, params);
    EXPECT_EQ(walk->settings.frameCount, 5);
    EXPECT_EQ(range(), (V{1, 4}));
    EXPECT_EQ(params.skippedAnimes, std::vector<MoAnime*>{run});
    EXPECT_EQ(run->settings.frameCount, 10);
    // The batch spans animations, so it is undone through gUndoBuffer and not through the pack's
    // own buffer.
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(walk->settings.frameCount, 11);
    EXPECT_EQ(range(), (V{3, 10}));

    // The scaled length truncates to 0 here, and the minimum of one frame applies.
    params.scaleFactor = 0.01f;
    params.ignoreAnimesLoseKey = false;
    gEditOperations->ScaleAnimationLength({walk}, params);
    EXPECT_EQ(walk->settings.frameCount, 1);
}

// 5.5 is cut to 5, 0.1 is raised to 1, and 18000 is lowered to 9999.
TEST_F(MoFrameEditOperationsTest, ScaledLengthsAreTruncatedAndHeldToOneTo9999) {
    struct Case {
        const char* what;
        int frames;
        float percent;
        int scaled;
    };
    const Case cases[] = {{"10 at 55 %", 10, 55, 5}, {"10 at 1 %", 10, 1, 1}, {"9000 at 200 %", 9000, 200, 9999}};
    for (const Case& c : cases) {
        walk->settings.frameCount = c.frames;
        setRange(0, c.frames - 1);
        MoAnimationLengthScalerParams params;
        params.scaleFactor = c.percent;
        gEditOperations->ScaleAnimationLength({walk}, params);
        EXPECT_EQ(walk->settings.frameCount, c.scaled) << c.what;
        ASSERT_TRUE(gUndoBuffer->undo()) << c.what;
        EXPECT_EQ(walk->settings.frameCount, c.frames) << c.what << ": one undo reverts the batch";
    }
}

} // namespace

// A batch of more commands than the pack's undo buffer holds is still one
// step there: Undo takes every animation back, the first ones included.
TEST_F(MoFrameEditOperationsTest, OneUndoRevertsABatchLargerThanThePacksUndoBuffer) {
    std::vector<MoAnime*> animations{walk};
    {
        MoUndoRecordingGuard recordingOff;
        for (int i = 0; i < 60; ++i) {
            MoAnime* anime = pack->createAnime(UnicodeString("a" + std::to_string(i)), true, false);
            anime->settings.frameCount = 10;
            anime->settings.endFrame = 9;
            animations.push_back(anime);
        }
    }
    // Guards the premise of the test: 61 animations at three commands each make 183. If the
    // capacity grew past that, the batch would fit and prove nothing.
    ASSERT_LT(pack->undoBuffer()->capacity(), 3 * static_cast<int>(animations.size())) << "more commands than held";
    const int stepsBefore = undoSteps();
    MoAnimationLengthScalerParams params;
    params.scaleFactor = 200.0f;
    gEditOperations->ScaleAnimationLength(animations, params);
    EXPECT_EQ(walk->settings.frameCount, 20);
    EXPECT_EQ(animations.back()->settings.frameCount, 20);
    EXPECT_EQ(undoSteps() - stepsBefore, 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    for (const MoAnime* anime : animations) EXPECT_EQ(anime->settings.frameCount, 10) << anime->name.ToUtf8();
    EXPECT_EQ(walk->settings.endFrame, 9);
}
