/*
 * Tests two edits that reshape existing curves: turning a selected stretch of keys round in time,
 * and carrying curve handles from one segment to another. The flip tests select frames in the
 * timeline, call FlipKeyframeSelected and compare whole tracks. The curve tests copy from a pair
 * of keys and paste onto a track, with the clipboard emptied before and after each test.
 */
#include "MoKeyEditTestScene.h"

#include "app/foundation/MoClipboard.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <cmath>

using K = MoAttributeKind;
using T = MoInterpolationType;

namespace {

class KeyFlipTest : public MoKeyEditTest {};

TEST_F(KeyFlipTest, StretchIsMirroredWithTheSegmentThatLedIntoEachKey) {
    MoPart* body = add(u"body");
    MoKeyframe* a = key(body, K::POSX, 0, 1.0f);
    a->ipType = T::bezier;
    a->curve.startT = 2.0f, a->curve.startV = 1.0f, a->curve.endT = -3.0f, a->curve.endV = 0.5f;
    key(body, K::POSX, 2, 2.0f);
    // All five frames are selected, with or without a key, so that they form one unbroken run.
    for (int frame = 0; frame <= 4; ++frame) selectPartKey(body, frame);
    gEditOperations->FlipKeyframeSelected();
    // Frame 4 got the value shown there (2) first; then the stretch turned round.
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{0, 2.0f}, {2, 2.0f}, {4, 1.0f}}));
    const MoKeyframe* b = find(body, K::POSX, 2);
    EXPECT_EQ(b->ipType, T::bezier);
    // A key holds the curve of the segment that follows it. The curve between 0 and 2 now lies
    // between 2 and 4, so the key at 2 carries it. Reversed time swaps the handles and negates
    // their T: the end (-3, 0.5) becomes the start (3, 0.5), and the start (2, 1) becomes the end
    // (-2, 1).
    EXPECT_EQ(b->curve.startT, 3.0f);
    EXPECT_EQ(b->curve.startV, 0.5f);
    EXPECT_EQ(b->curve.endT, -2.0f);
    EXPECT_EQ(b->curve.endV, 1.0f);
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{0, 1.0f}, {2, 2.0f}}));
    EXPECT_EQ(find(body, K::POSX, 0)->curve.startT, 2.0f);
}

TEST_F(KeyFlipTest, EachRunOfConsecutiveFramesFlipsOnItsOwn) {
    MoPart* body = add(u"body");
    for (int frame : {3, 5, 8, 9}) key(body, K::ROTZ, frame, static_cast<float>(frame));
    // Frame 4 has no key but joins 3 and 5 into one run, while the gap at 6 and 7 separates 8 and
    // 9. Values trade places within each run, 3 with 5 and 8 with 9, and frame 4 gains no key.
    for (int frame : {3, 4, 5, 8, 9}) selectPartKey(body, frame);
    gEditOperations->FlipKeyframeSelected();
    EXPECT_EQ(floats(body, K::ROTZ), (std::map<int, float>{{3, 5.0f}, {5, 3.0f}, {8, 9.0f}, {9, 8.0f}}));
}

TEST_F(KeyFlipTest, LockedPartsAreLeftAlone) {
    MoPart* body = add(u"body");
    key(body, K::POSX, 0, 1.0f);
    key(body, K::POSX, 3, 3.0f);
    body->locked = true;
    // The whole stretch is selected, so without the lock the values 1 and 3 would change places.
    selectPartKey(body, 0);
    selectPartKey(body, 1);
    selectPartKey(body, 2);
    selectPartKey(body, 3);
    gEditOperations->FlipKeyframeSelected();
    EXPECT_EQ(floats(body, K::POSX), (std::map<int, float>{{0, 1.0f}, {3, 3.0f}}));
}

class CurveParamTest : public MoKeyEditTest {
protected:
    CurveParamTest() {
        MoClipboard::instance().clear();
        body = add(u"body");
    }
    ~CurveParamTest() override { MoClipboard::instance().clear(); }
    // Needs a key on the part first, because walk->anime(body) is null until one has been planted.
    MoAttribute* track() { return walk->anime(body)->getAttribute(K::POSX); }
    // As a member it is set up before the constructor body clears the clipboard and goes away
    // after the destructor body has cleared it again.
    MoTestClipboardBlock clipboardBlock_{"MoCurveParamTest"};
    MoPart* body;
};

TEST_F(CurveParamTest, HandlesFollowTheTargetSegmentAndClampToItsFrames) {
    MoKeyframe* source = key(body, K::POSX, 0, 0.0f);
    MoKeyframe* next = key(body, K::POSX, 10, 0.0f);
    source->ipType = T::bezier;
    source->curve.startT = 20.0f;   // twice the segment
    source->curve.endT = 0.0f;      // no length at all
    gEditOperations->CopyCurveParam({source}, {next});
    EXPECT_EQ(gEditOperations->GetCurveParamCount(), 1);

    MoKeyframe* target = key(body, K::POSX, 12, 0.0f);
    key(body, K::POSX, 15, 0.0f);
    gEditOperations->PasteCurveParam(K::POSX, track(), 12, false, 0, 1);
    const MoCurve& c = find(body, K::POSX, 12)->curve;
    EXPECT_EQ(find(body, K::POSX, 12)->ipType, T::bezier);
    // The source handle is 20 long on a segment of 10 frames, twice its length. On the target
    // segment from 12 to 15 that would be 6, which is cut to the 3 frames available.
    EXPECT_FLOAT_EQ(c.startT, 3.0f);
    EXPECT_NEAR(c.startV, 0.0f, 1e-6);
    // The end handle had no length, and it is pasted with a length of 0.001 instead of zero.
    EXPECT_NEAR(std::hypot(c.endT, c.endV), 0.001f, 1e-6);
    EXPECT_FALSE(c.syncStartEnd);
    (void)target;
}

TEST_F(CurveParamTest, FlipMirrorsAboutTheSegmentAndZeroLengthSegmentsKeepTheCurve) {
    MoKeyframe* source = key(body, K::POSX, 0, 0.0f);
    MoKeyframe* next = key(body, K::POSX, 10, 0.0f);
    source->ipType = T::bezier;
    // Builds a handle of length 2 at an angle of 0.5. The segment is flat, so the flip turns the
    // angle to -0.5, and pasting onto the same segment leaves the length at 2.
    source->curve.startT = std::cos(0.5f) * 2.0f;
    source->curve.startV = std::sin(0.5f) * 2.0f;
    source->curve.endT = -1.0f;
    gEditOperations->CopyCurveParam({source}, {next});
    gEditOperations->PasteCurveParam(K::POSX, track(), 0, true, 0, 1);
    const MoCurve& c = find(body, K::POSX, 0)->curve;
    EXPECT_NEAR(std::atan2(c.startV, c.startT), -0.5, 1e-5);
    EXPECT_NEAR(std::hypot(c.startT, c.startV), 2.0, 1e-5);

    // A last key at frame 0 with value 0 has no segment: its curve stays.
    MoPart* lone = add(u"lone");
    MoKeyframe* only = key(lone, K::POSX, 0, 0.0f);
    only->curve.startT = 4.0f;
    gEditOperations->PasteCurveParam(K::POSX, walk->anime(lone)->getAttribute(K::POSX), 0, false, 0, 1);
    const MoCurve& kept = find(lone, K::POSX, 0)->curve;
    EXPECT_EQ(kept.startT, 4.0f);
    // Scaling by a segment without length could yield NaN or infinity, so the untouched handle is
    // checked for finite numbers too.
    EXPECT_TRUE(std::isfinite(kept.endT) && std::isfinite(kept.endV));
}

} // namespace
