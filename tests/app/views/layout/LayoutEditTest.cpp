// Transform edits driven by scripted pointer events, checked in the model
// and its undo history.

#include "app/editing/MoController.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/undo/MoUndoBuffer.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <cmath>

namespace {

using K = MoAttributeKind;
using T = MoPartType;

// Multiplying by this turns degrees into radians for std::cos and std::sin, and dividing an
// std::atan2 result by it turns radians back into degrees.
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Parts and keys are made first, then openAndSelect shows them, and only then do the pointer
// events run. Tests that loop over cases key the same part again rather than making a new scene.
class LayoutEditTest : public LayoutCanvasScene {
protected:
    MoPart* box(const char16_t* name, float x, float y, float size, MoPart* parent = nullptr) {
        MoPart* part = addPart(name, T::normal, parent);
        placeKeys(part, x, y, size);
        return part;
    }
    // Writes frame 0 keys for position and size only. After a clear() this leaves scale and
    // rotation without keys, so a following case doesn't inherit what the last drag wrote.
    void placeKeys(MoPart* part, float x, float y, float size) {
        key(part, K::POSX, 0, x);
        key(part, K::POSY, 0, y);
        key(part, K::SIZX, 0, size);
        key(part, K::SIZY, 0, size);
    }
    // The first part becomes the current one, whose origin group rotations turn about, so the
    // order of the list matters and the list must not be empty. The handle update comes last
    // because it works from the selection and the evaluated states, and tests read its corners
    // straight afterwards.
    void openAndSelect(std::vector<MoPart*> parts) {
        open();
        viewSize(800, 600);
        evaluate();
        select(parts, parts.front());
        core.updateGroupHandle();
    }
    // A rotation drag around a centre from one angle to another at a radius.
    void turn(MoVector2 centre, float radius, float fromDegrees, float toDegrees, std::uint32_t keys) {
        const auto at = [&](float r, float degrees) {
            return MoVector2(centre.x + r * std::cos(degrees * kDeg), centre.y + r * std::sin(degrees * kDeg));
        };
        // The press lands on the knob, 68 from the centre. The first move goes outward at the same
        // angle, which passes the drag threshold without turning anything, and the second sweeps
        // the angle at a constant radius.
        const MoVector2 a = at(68, fromDegrees), b = at(radius, fromDegrees), c = at(radius, toDegrees);
        press(a.x, a.y, keys);
        moveTo(b.x, b.y, keys);
        moveTo(c.x, c.y, keys);
        release(c.x, c.y, keys);
    }
};

TEST_F(LayoutEditTest, MovesSnapToTheGridAndAreOneUndoStep) {
    MoPart* part = box(u"part", 0, 0, 100);
    openAndSelect({part});
    options.layoutViewSettings.snapToGrid = true;
    // The distance is cut toward zero to a multiple of 32. 31 gives 0 where rounding to the
    // nearest would give 32, and -47 gives -32 where rounding down would give -64.
    struct Case {
        const char* what;
        float by, snapped;
    } cases[] = {{"47", 47, 32}, {"-47", -47, -32}, {"31", 31, 0}};
    for (const Case& c : cases) {
        walk->anime(part)->clear();
        placeKeys(part, 0, 0, 100);
        evaluate();
        // Counted after the keys are placed again, so the difference holds the drag's steps alone.
        // The drag by 31 also has to add one step, although it snaps back to 0.
        const int before = undoSteps();
        drag(0, 0, c.by, 0);
        EXPECT_FLOAT_EQ(keyValue(part, K::POSX, 0), c.snapped) << c.what;
        EXPECT_EQ(undoSteps(), before + 1) << c.what;
    }

    // A release before the threshold writes nothing.
    const int before = undoSteps();
    const float x = keyValue(part, K::POSX, 0);
    press(0, 0);
    release(3, 0);
    EXPECT_FLOAT_EQ(keyValue(part, K::POSX, 0), x);
    EXPECT_EQ(undoSteps(), before);
}

TEST_F(LayoutEditTest, RotationDragsTurnFromTheStartAndShiftStepsBy15) {
    MoPart* part = box(u"part", 0, 0, 100);
    openAndSelect({part});
    // With Shift the turned angle is cut toward zero to whole steps of 15, so 29.9 gives 15 and 14
    // gives 0. The last case has no Shift and starts from a keyed 30, so a turn by 10 must end at
    // 40 rather than at 10.
    struct Case {
        const char* what;
        float start, turned;
        std::uint32_t keys;
        float rotation;
    } cases[] = {
        {"Shift, 29.9", 0, 29.9f, EXKEY_SHIFT, 15},
        {"Shift, -29.9", 0, -29.9f, EXKEY_SHIFT, -15},
        {"Shift, 14", 0, 14, EXKEY_SHIFT, 0},
        {"from 30 by 10", 30, 10, 0, 40},
    };
    for (const Case& c : cases) {
        walk->anime(part)->clear();
        placeKeys(part, 0, 0, 100);
        key(part, K::ROTZ, 0, c.start);
        evaluate();
        // The pointer goes down at the part's own keyed angle: for the last case it presses at 30
        // degrees and lets go at 40.
        turn(MoVector2(), 80, c.start, c.start + c.turned, c.keys);
        EXPECT_NEAR(keyValue(part, K::ROTZ, 0), c.rotation, 1e-3) << c.what;
    }
}

TEST_F(LayoutEditTest, ScaleHandlesAndTheCentreLine) {
    MoPart* part = box(u"part", 0, 0, 100);
    openAndSelect({part});
    // The handle starts 50 from the centre, so the scale is the end position over 50: 100 gives 2
    // and -50 gives -1. Position 0 would give a scale of 0, and 0.001 is expected in its place.
    struct Case {
        const char* what;
        float to;
        float scale;
    } cases[] = {{"double", 100, 2}, {"on the centre line", 0, 0.001f}, {"past the centre", -50, -1}};
    for (const Case& c : cases) {
        walk->anime(part)->clear();
        placeKeys(part, 0, 0, 100);
        evaluate();
        press(50, 0);   // the right edge handle
        moveTo(56, 0);
        moveTo(c.to, 0);
        release(c.to, 0);
        EXPECT_NEAR(keyValue(part, K::SCLX, 0), c.scale, 1e-5) << c.what;
        EXPECT_NEAR(keyValue(part, K::SCLY, 0), 1, 1e-5) << c.what;
    }
}

TEST_F(LayoutEditTest, GroupsRotateToOneValueAndScaleByOneFactor) {
    MoPart* a = box(u"a", 0, 0, 40);
    MoPart* b = box(u"b", 200, 0, 40);
    key(b, K::SCLX, 0, 2);
    openAndSelect({a, b});
    // b is 40 wide with a scale of 2, so it reaches 40 to the right of its origin at 200. A corner
    // at 240 shows that the group box takes the scale into account.
    ASSERT_FLOAT_EQ(core.groupHandleCorners[2].x, 240);
    const MoVector2 centre = core.groupHandleCenter;

    // The group's knob, turned by 20 degrees about the current part's origin.
    const MoVector2 knob(centre.x + 68, centre.y);
    // The knob's coordinates serve directly as a vector from the pivot. That holds because the
    // current part, a, lies at 0, 0.
    const float from = std::atan2(knob.y, knob.x) / kDeg;
    press(knob.x, knob.y);
    moveTo(knob.x + 6, knob.y);
    const float r = std::hypot(knob.x + 6, knob.y);
    moveTo(r * std::cos((from + 20) * kDeg), r * std::sin((from + 20) * kDeg));
    release(r * std::cos((from + 20) * kDeg), r * std::sin((from + 20) * kDeg));
    EXPECT_NEAR(keyValue(a, K::ROTZ, 0), 20, 1e-2);
    EXPECT_NEAR(keyValue(b, K::ROTZ, 0), 20, 1e-2);

    walk->anime(a)->clear();
    walk->anime(b)->clear();
    placeKeys(a, 0, 0, 40);
    placeKeys(b, 200, 0, 40);
    key(b, K::SCLX, 0, 2);
    evaluate();
    // The selection is unchanged but its parts were keyed again, so the box has to be worked out
    // afresh before its edge is read.
    core.updateGroupHandle();
    // The right edge of the group box, moved twice as far from the centre.
    const float edge = core.groupHandleCorners[2].x, middle = core.groupHandleCenter.x;
    press(edge, 0);
    moveTo(edge + 6, 0);
    // With a box from -20 to 240 the middle is 110 and the edge is 130 away. The drag ends at 370,
    // 260 away, so the factor is 2: a goes from 1 to 2 and b from 2 to 4.
    moveTo(edge + (edge - middle), 0);
    release(edge + (edge - middle), 0);
    EXPECT_NEAR(keyValue(a, K::SCLX, 0), 2, 1e-4);
    EXPECT_NEAR(keyValue(b, K::SCLX, 0), 4, 1e-4);
}

TEST_F(LayoutEditTest, APlayRangeMovesItsKeysAndChildrenCanStay) {
    MoPart* parent = box(u"parent", 0, 0, 100);
    key(parent, K::POSX, 2, 0);
    key(parent, K::POSX, 5, 0);
    MoPart* child = addPart(u"child", T::null, parent);
    key(child, K::POSX, 0, 3);
    key(child, K::POSX, 5, 7);
    openAndSelect({parent});

    MoAnimePlayer::instance()->setPlayRange(true, 2, 5);
    drag(-20, 0, -10, 0);
    EXPECT_FLOAT_EQ(keyValue(parent, K::POSX, 2), 10);
    EXPECT_FLOAT_EQ(keyValue(parent, K::POSX, 5), 10);
    EXPECT_FLOAT_EQ(keyValue(parent, K::POSX, 0), 0) << "outside the range";

    // A range that starts and ends on frame 2 doesn't count as a range, so the drag by 10 changes
    // the key at frame 0 and not the one at frame 2.
    MoAnimePlayer::instance()->setPlayRange(true, 2, 2);
    evaluate();
    drag(-10, 0, 0, 0);
    EXPECT_FLOAT_EQ(keyValue(parent, K::POSX, 0), 10) << "one frame: the current frame's key";
    MoAnimePlayer::instance()->setPlayRange(false, 0, 0);

    // Without the parental relation the children keep their place.
    core.ToggleParentalRelation();
    evaluate();
    drag(0, 0, 10, 0);
    EXPECT_FLOAT_EQ(keyValue(parent, K::POSX, 0), 20);
    // The parent moves by 10, so each child key is lowered by 10 to make up for it: 3 becomes -7
    // and 7 becomes -3, at frame 5 as well as at the current frame.
    EXPECT_FLOAT_EQ(keyValue(child, K::POSX, 0), -7);
    EXPECT_FLOAT_EQ(keyValue(child, K::POSX, 5), -3);
}

TEST_F(LayoutEditTest, SetupBonesMoveAsPartSettingsAndCancelledLengthsGoBack) {
    MoPart* bone = addPart(u"bone", T::armature);
    bone->boneLength = 100;
    openAndSelect({bone});
    gController.ChangeSetupMode(true);
    evaluate();
    select({bone}, bone);

    int before = undoSteps();
    // In setup mode the drag by 20 goes into the bone's own bonePosition instead of a key, yet it
    // still has to be a single step that undo can take back.
    drag(30, 0, 50, 0);
    EXPECT_EQ(bone->bonePosition.x, 20);
    EXPECT_EQ(setup->anime(bone)->getAttribute(K::POSX), nullptr) << "no key";
    EXPECT_EQ(undoSteps(), before + 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(bone->bonePosition.x, 0);

    // The tip handle drags the length; a cancel half-way puts it back.
    evaluate();
    before = undoSteps();
    press(100, 0);
    EXPECT_EQ(core.mouseOperation, OP_BONE_LENGTH);
    moveTo(106, 0);
    moveTo(150, 0);
    // The drag changes the bone's length in the model while it runs, so a cancel has to restore
    // 100 itself; there is no undo step to do it.
    EXPECT_NEAR(bone->boneLength, 150, 1e-3) << "shown while dragged";
    core.cancelOperation();
    EXPECT_EQ(bone->boneLength, 100);
    EXPECT_EQ(undoSteps(), before);
    EXPECT_FALSE(MoUndoBuffer::isGrouping());
    EXPECT_EQ(core.mouseOperation, OP_NONE);
    // The button comes up after the cancel. With no operation running, this release must not apply
    // the length of 150.
    release(150, 0);
    EXPECT_EQ(bone->boneLength, 100);

    press(100, 0);
    moveTo(106, 0);
    moveTo(150, 0);
    release(150, 0);
    EXPECT_NEAR(bone->boneLength, 150, 1e-3);
    EXPECT_EQ(undoSteps(), before + 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(bone->boneLength, 100);
}

} // namespace
