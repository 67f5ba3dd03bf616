// Scripted pointer, wheel and key events into the canvas: the drag
// threshold, deferred selection, panning, zoom and the arrow keys.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/views/layout/MoPartEditValues.h"
#include "platform/os/MoDisplayServices.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"
#include "tests/app/views/layout/LayoutWeightWindow.h"

#include <cmath>

namespace {

using K = MoAttributeKind;
constexpr std::uint16_t kLeft = 37, kUp = 38, kRight = 39, kShiftKey = 16;

// A keyboard whose space bar is held.
struct SpaceHeld : MoDisplayServices {
    bool isSpaceKeyDown() override { return true; }
};

// Pointer positions are layout units from the view's centre, and at zoom 1 a unit is a pixel. The
// large part covers -100 to 100 on both axes and the small one 40 to 60 in x, so a press at 50 is
// over both and one at -20 over the large one alone.
class LayoutInputTest : public LayoutCanvasScene {
protected:
    // A large part with a small one drawn over its middle; the large one
    // selected.
    void SetUp() override {
        large = addPart(u"large");
        key(large, K::SIZX, 0, 200);
        key(large, K::SIZY, 0, 200);
        // This key at 0 gives the tests that expect no change a real value to read.
        key(large, K::POSX, 0, 0);
        small = addPart(u"small");
        key(small, K::SIZX, 0, 20);
        key(small, K::SIZY, 0, 20);
        key(small, K::POSX, 0, 50);
        open();
        viewSize(800, 600);
        evaluate();
        select({large}, large);
    }

    MoPart* large = nullptr;
    MoPart* small = nullptr;
};

TEST_F(LayoutInputTest, TheDragStartsBeyondFourPixels) {
    press(-20, 0);
    moveTo(-16, 0);
    EXPECT_FALSE(core.dragStarted) << "4.0 pixels";
    moveTo(-15.9f, 0);
    EXPECT_TRUE(core.dragStarted) << "4.1 pixels";
    moveTo(4.1f, 0);
    release(4.1f, 0);
    EXPECT_FLOAT_EQ(keyValue(large, K::POSX, 0), 20) << "moved from where the drag started";
}

TEST_F(LayoutInputTest, APartKeyedOnlyInSetupStaysWhereItWasMoved) {
    MoPart* part = addPart(u"new");
    key(part, K::SIZX, 0, 40, true);
    key(part, K::SIZY, 0, 40, true);
    // At y = 200 the part covers 180 to 220, clear of the large part, which ends at 100.
    key(part, K::POSY, 0, 200, true);
    // The part was added after the project was opened, so the player has to be rebuilt before it
    // can be evaluated and selected.
    MoAnimePlayer::instance()->rebuild();
    evaluate();
    select({part}, part);
    drag(0, 200, 30, 200);
    evaluate();
    EXPECT_FLOAT_EQ(keyValue(part, K::POSX, 0), 30);
    EXPECT_FLOAT_EQ(state(part)->position.x, 30) << "its first key in the animation is shown";
}

// A press over the selected part's area doesn't select what lies on top at once. The choice waits
// for the release: a click selects the small part, while a drag moves the large one and drops the
// pending selection.
TEST_F(LayoutInputTest, AClickOverTheFrameSelectsADragMoves) {
    press(50, 0);
    release(50, 0);
    EXPECT_EQ(core.currentPart, small);
    EXPECT_FLOAT_EQ(keyValue(large, K::POSX, 0), 0);

    select({large}, large);
    const int before = undoSteps();
    drag(50, 0, 80, 0);
    EXPECT_EQ(core.currentPart, large);
    EXPECT_FLOAT_EQ(keyValue(large, K::POSX, 0), 30);
    EXPECT_FLOAT_EQ(keyValue(small, K::POSX, 0), 50);
    EXPECT_EQ(undoSteps(), before + 1) << "one undo step";
}

// The move to 56 starts the drag, so at 70 the preview shows 70 - 56 = 14. At 50.5 the pointer is
// half a pixel from the press, back within the threshold, and the release counts as a click.
TEST_F(LayoutInputTest, ADragBroughtBackToThePressEndsWithoutWriting) {
    const int before = undoSteps();
    press(50, 0);
    moveTo(56, 0);
    moveTo(70, 0);
    EXPECT_EQ(core.editDeltaValues->positionDelta.x, 14.0f) << "the drag runs";
    moveTo(50.5f, 0);
    release(50.5f, 0);
    EXPECT_EQ(core.currentPart, small) << "the deferred selection";
    EXPECT_EQ(core.mouseOperation, OP_NONE);
    EXPECT_FLOAT_EQ(keyValue(large, K::POSX, 0), 0) << "nothing written";
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(core.editDeltaValues->positionDelta.x, 0.0f) << "no preview left";
    moveTo(90, 0);
    EXPECT_EQ(core.editDeltaValues->positionDelta.x, 0.0f) << "later moves change nothing";
}

TEST_F(LayoutInputTest, MiddleButtonAndSpacePanWithoutSelecting) {
    core.pointerInside = true;
    press(0, 0, 0, MoLayoutCore::MOUSE_MIDDLE);
    moveTo(6, 0);   // past the threshold: the pan starts over from here
    moveTo(36, -20);
    release(36, -20, 0, MoLayoutCore::MOUSE_MIDDLE);
    // The pan starts at (6, 0) and ends at (36, -20). The camera goes the opposite way by that
    // difference, -30 and 20, which makes the content follow.
    EXPECT_EQ(core.camera.position.x, -30) << "the content follows the pointer";
    EXPECT_EQ(core.camera.position.y, 20);
    EXPECT_EQ(core.currentPart, large);

    SpaceHeld space;
    MoDisplayServices* previous = setMoDisplayServices(&space);
    press(50, 0);
    EXPECT_EQ(core.mouseOperation, OP_PAN);
    release(50, 0);
    // Put back right after the release: the services are global while this object is local, so
    // leaving it installed would keep the space bar held and later leave a dangling pointer.
    setMoDisplayServices(previous);
    EXPECT_EQ(core.currentPart, large) << "the press over the small part selected nothing";
    EXPECT_EQ(core.mouseOperation, OP_NONE);

    // The wheel zooms about the pointer.
    core.camera.setCameraPos(0, 0);
    moveTo(120, 80);
    core.recvMouseWheelEvent(120, 0);
    EXPECT_EQ(core.camera.zoom, 1.5f);
    // The same pointer position is converted back at the new zoom. Had the camera stayed at 0, the
    // pointer would now be over 120 / 1.5 = 80 in x, so the zoom has to move the camera too.
    const MoVector2 under = core.camera.toLayoutPos(core.pointerPos.x, core.pointerPos.y);
    EXPECT_NEAR(under.x, 120, 1e-3);
    EXPECT_NEAR(under.y, 80, 1e-3);
}

// The cases build on each other and must stay in order: 0 + 1 = 1, then 1 + 8 = 9, then from 9
// onto the grid at 32, then 64. With grid snap Shift makes no difference.
TEST_F(LayoutInputTest, ArrowStepsAndTheirEnd) {
    struct Case {
        const char* what;
        std::uint32_t keys;
        bool snap;
        float x;
    } cases[] = {
        {"plain: one", 0, false, 1},
        {"with Shift: eight", EXKEY_SHIFT, false, 9},
        {"grid snap: 32, onto the grid", 0, true, 32},
        {"grid snap and Shift: 32", EXKEY_SHIFT, true, 64},
    };
    for (const Case& c : cases) {
        options.layoutViewSettings.snapToGrid = c.snap;
        keyDown(kRight, c.keys);
        // The step is written when the arrow is released, so each case needs both events.
        keyUp(kRight, c.keys);
        EXPECT_FLOAT_EQ(keyValue(large, K::POSX, 0), c.x) << c.what;
    }
    const float x = 64;
    options.layoutViewSettings.snapToGrid = false;
    keyDown(kUp);
    keyUp(kUp);
    EXPECT_FLOAT_EQ(keyValue(large, K::POSY, 0), 1) << "up is up";

    // Shift let go before the arrow: the edit ends uncommitted.
    keyDown(kLeft, EXKEY_SHIFT);
    keyDown(kLeft, EXKEY_SHIFT);
    // Two steps of eight to the left are pending here. Releasing Shift ends the key operation, so
    // the arrow's own release finds nothing to commit and x stays at 64.
    keyUp(kShiftKey, 0);
    EXPECT_EQ(core.keyOperation, OP_NONE);
    keyUp(kLeft, 0);
    EXPECT_FLOAT_EQ(keyValue(large, K::POSX, 0), x);

    core.ChangeKeyControlMode(0);
    EXPECT_FALSE(core.isAllowMouseEvent()) << "until a key is released";
    // Any key will do: no arrow is held here, and releasing Shift alone lets the mouse in again.
    keyUp(kShiftKey, 0);
    EXPECT_TRUE(core.isAllowMouseEvent());
}

TEST_F(LayoutInputTest, TheWheelSizesTheWeightBrushAndAltStartsAnIkDrag) {
    LayoutWeightWindow brush;
    options.layoutViewSettings.manualWeight = true;
    core.pointerInside = true;
    core.recvMouseWheelEvent(-120, EXKEY_CTRL);
    // One wheel step changes a brush value by 5 in the wheel's direction: Ctrl changes the radius,
    // once down to -5, and Shift the power, twice up to 10.
    core.recvMouseWheelEvent(120, EXKEY_SHIFT);
    core.recvMouseWheelEvent(120, EXKEY_SHIFT);
    EXPECT_EQ(brush.radius, -5);
    EXPECT_EQ(brush.power, 10);
    EXPECT_EQ(core.camera.zoom, 1.0f) << "no zoom meanwhile";
    options.layoutViewSettings.manualWeight = false;
    core.recvMouseWheelEvent(120, EXKEY_SHIFT);
    EXPECT_EQ(core.camera.zoom, 1.5f);

    // Index 7 and a centred camera bring back zoom 1, so that the press position means the same
    // layout point as in the other tests.
    core.camera.zoomIndex = 7;
    core.camera.getZoonScale();
    core.camera.setCameraPos(0, 0);
    press(-20, 0, EXKEY_ALT);
    EXPECT_EQ(core.mouseOperation, OP_IK_DRAG) << "a move with Alt on a part that is no bone";
    core.cancelOperation();
}

} // namespace
