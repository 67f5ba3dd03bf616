// View pixels and layout coordinates, the zoom steps and the camera moves
// of the canvas.

#include "app/model/MoAnime.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/MoLayoutCamera.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

namespace {

using K = MoAttributeKind;

// initZoom takes the option's percent divided by 100 and picks the nearest step. 110 gives 1.1,
// which is 0.1 from 1 and 0.4 from 1.5, so index 7 wins; 125 is 0.25 from both, so a later step
// has to be strictly nearer to replace an earlier one. 20000 gives 200, which matches no step and
// ends at index 0.
TEST(LayoutCameraTest, StartZoomIsTheNearestStepOfTheOption) {
    MoOptions options;
    gOptions = &options;
    struct Case {
        const char* what;
        float percent;
        float zoom;
        int index;
    } cases[] = {
        {"100 percent", 100, 1, 7},
        {"110: nearer 1 than 1.5", 110, 1, 7},
        {"125: a tie keeps the earlier step", 125, 1, 7},
        {"30", 30, 0.25f, 4},
        {"0 (a broken preference)", 0, 0.05f, 0},
        {"too far from every step", 20000, 0.05f, 0},
    };
    for (const Case& c : cases) {
        options.layoutViewSettings.zoom = c.percent;
        MoLayoutCamera camera;
        camera.initZoom();
        EXPECT_EQ(camera.zoom, c.zoom) << c.what;
        EXPECT_EQ(camera.zoomIndex, c.index) << c.what;
    }
    // The options object is local to the test, so the global pointer must not outlive it.
    gOptions = nullptr;
}

TEST(LayoutCameraTest, StepsStopAtBothEndsAndConversionsRoundTrip) {
    MoLayoutCamera camera;
    camera.initZoom();
    camera.zoomIndex = 0;
    for (int i = 0; i < 15; ++i) camera.ZoomIn();
    EXPECT_EQ(camera.getZoonScale(), 16.0f);
    camera.zoomIndex = 0;
    camera.ZoomOut();
    EXPECT_EQ(camera.getZoonScale(), 0.05f);

    camera.zoomIndex = 7;
    // The result is dropped on purpose: the index was written directly, and this call brings the
    // scale in line with it before the conversions.
    camera.getZoonScale();
    // Odd sizes show that the centre is a whole pixel: 801 x 601 gives (400, 300), so view x 400.5
    // is 0.5 in the layout and view y 300 is 0.
    camera.setParentWindowsSize(801, 601);
    EXPECT_EQ(camera.toLayoutPos(400.5f, 300).x, 0.5f);
    EXPECT_EQ(camera.toLayoutPos(400.5f, 300).y, 0.0f);
    camera.setCameraPos(12.5f, -40);
    for (int index : {0, 7, 11, 14}) {
        camera.zoomIndex = index;
        camera.getZoonScale();
        const MoVector2 layout = camera.toLayoutPos(123.25f, 77.5f);
        const MoVector2 back = camera.toScreenPos(layout.x, layout.y);
        EXPECT_NEAR(back.x, 123.25f, 1e-3) << index;
        EXPECT_NEAR(back.y, 77.5f, 1e-3) << index;
    }
}

class LayoutNavigationTest : public LayoutCanvasScene {};

TEST_F(LayoutNavigationTest, ZoomKeepsThePointUnderThePointer) {
    viewSize(800, 600);
    core.camera.setCameraPos(30, 20);
    core.pointerPos = MoVector2(650, 120);
    core.pointerInside = true;
    const MoVector2 before = core.camera.toLayoutPos(650, 120);
    // The pointer is 250 right of and 180 above the centre, so at zoom 1 it points at (280, 200).
    // At 1.5 those offsets shrink to 166.67 and 120, and the camera has to move to about (113.33,
    // 80).
    core.ZoomIn();
    EXPECT_EQ(core.camera.zoom, 1.5f);
    const MoVector2 after = core.camera.toLayoutPos(650, 120);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);

    // At the view centre, or with the pointer outside, the camera stays.
    const MoVector2 kept = core.camera.position;
    core.pointerPos = MoVector2(400, 300);
    core.ZoomOut();
    EXPECT_EQ(core.camera.position.x, kept.x);
    EXPECT_EQ(core.camera.position.y, kept.y);
    core.pointerInside = false;
    core.pointerPos = MoVector2(10, 10);
    core.ZoomOut();
    EXPECT_EQ(core.camera.position.x, kept.x);
    EXPECT_EQ(core.camera.position.y, kept.y);
}

TEST_F(LayoutNavigationTest, ResetPutsTheCanvasOriginAtTheCentre) {
    core.camera.setCameraPos(5, 5);
    core.resetViewPosition();
    EXPECT_EQ(core.camera.position.x, 0);
    walk->settings.canvasSize = MoIntPoint{320, 320};
    walk->settings.pivot = MoVector2(0.5f, -0.5f);
    open();
    core.resetViewPosition();
    // The camera goes to minus the pivot times the canvas size: -0.5 * 320 = -160, and 0.5 * 320 =
    // 160 for y.
    EXPECT_EQ(core.camera.position.x, -160);
    EXPECT_EQ(core.camera.position.y, 160);
}

TEST_F(LayoutNavigationTest, FocusCentresOnTheSelectedQuads) {
    MoPart* part = addPart(u"part");
    key(part, K::SIZX, 0, 20);
    key(part, K::SIZY, 0, 10);
    key(part, K::POSX, 0, 20);
    open();
    core.partsSelecter.selectedParts = {part};
    // The quad comes from the evaluation in open: 20 wide around x 20, it spans 10 to 30, so its
    // middle is 20.
    core.focusSelectionViewPosition();
    EXPECT_EQ(core.camera.position.x, 20);
    EXPECT_EQ(core.camera.position.y, 0);
    // Nothing selected: the canvas origin.
    walk->settings.pivot = MoVector2(0.5f, 0);
    core.partsSelecter.selectedParts.clear();
    core.focusSelectionViewPosition();
    EXPECT_EQ(core.camera.position.x, -160);
}

} // namespace
