// Which gizmo handle lies under the pointer, in which mode, and the redraw
// the highlight asks for.

#include "app/project/MoProject.h"
#include "app/views/layout/LayoutGizmo.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <cmath>

namespace {

// The selected part sits in the middle of an 800 by 600 view, which puts the focus at (400, 300).
// The tests give handle positions as pixel offsets from there, and the assertions stop a test
// early if that base is off.
class LayoutGizmoTest : public LayoutCanvasScene {
protected:
    void SetUp() override {
        part = addPart(u"part");
        open();
        viewSize(800, 600);
        select({part}, part);
        ASSERT_EQ(core.getFoucusTargetScreenPos().x, 400);
        ASSERT_EQ(core.getFoucusTargetScreenPos().y, 300);
    }
    // The operation under the point at (dx, dy) from the focus, 0 for none.
    int at(float dx, float dy) {
        // The pointer position is set directly and HitCheck called by hand, without any mouse
        // event. View y grows downwards, so a dy of -120 lies above the focus.
        core.pointerViewPos = MoVector2(400 + dx, 300 + dy);
        return core.gizmo.HitCheck(0, 0, false) ? core.gizmo.hitOperation : 0;
    }

    MoPart* part = nullptr;
};

// Edges belong to the outside: 16 from the centre misses the square and 15 hits it. Where an axis
// handle crosses the ring, as at 76, the handle wins, so the ring can only be reached off the
// axes.
TEST_F(LayoutGizmoTest, HandlesByModeWithStrictEdges) {
    // Split over both axes this is about 48.4 each way, which gives a point 68.5 from the focus,
    // just past the ring's inner edge at 68. The (32, 60) case lies exactly on that edge: 1024 +
    // 3600 = 68 * 68.
    const float diagonal = 68.5f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        int mode;
        float dx, dy;
        int operation;
    } cases[] = {
        {"centre square edge", EDITMODE_GIZMO, -16, 0, 0},
        {"one pixel inside it", EDITMODE_GIZMO, -15, 0, OP_MOVE},
        {"x shaft at ring distance", EDITMODE_GIZMO, 76, 0, OP_MOVE_X},
        {"x scale bar at ring distance", EDITMODE_GIZMO, -76, 0, OP_SCALE_X},
        {"y arrow head", EDITMODE_GIZMO, 0, -120, OP_MOVE_Y},
        {"y scale knob", EDITMODE_GIZMO, 0, 118, OP_SCALE_Y},
        {"middle diagonal box", EDITMODE_GIZMO, -90, 90, OP_SCALE_XY},
        {"ring, exactly 68 (32, 60)", EDITMODE_GIZMO, -32, -60, 0},
        {"ring, 68.5 to the top left", EDITMODE_GIZMO, -diagonal, -diagonal, OP_ROTATE},
        {"outside everything", EDITMODE_GIZMO, 100, -100, 0},
        {"scale mode: no x arrow", EDITMODE_SCALE_GIZMO, 76, 0, 0},
        {"scale mode: scale bar", EDITMODE_SCALE_GIZMO, -76, 0, OP_SCALE_X},
        {"scale mode: no ring", EDITMODE_SCALE_GIZMO, -diagonal, -diagonal, 0},
        {"no gizmo in vertex mode", EDITMODE_VERTEX, -15, 0, 0},
    };
    for (const Case& c : cases) {
        core.setEditMode(c.mode);
        EXPECT_EQ(at(c.dx, c.dy), c.operation) << c.what;
    }
}

// The ring takes distances above 68 and below 84; both limits themselves miss. isHitFunction
// expects absolute view positions, hence the added 400.
TEST_F(LayoutGizmoTest, RingRadiiAreStrict) {
    core.setEditMode(EDITMODE_GIZMO);
    // Every axis is covered by an arrow or a bar: test the ring alone.
    core.gizmo.handles.clear();
    std::int32_t id = 0, kind = 0;
    for (float d : {68.0f, 84.0f})
        EXPECT_FALSE(core.gizmo.isHitFunction(MoVector2(400 + d, 300), id, kind)) << d;
    EXPECT_TRUE(core.gizmo.isHitFunction(MoVector2(400 + 83.9f, 300), id, kind));
    EXPECT_EQ(id, 8);
    EXPECT_EQ(kind, 6);
}

// For this root the centre and both arrows still move, while the scale handles and the ring answer
// 0. Scale mode offers no moving handle, so there even the centre gives nothing.
TEST_F(LayoutGizmoTest, TheStrictVersion4RootOnlyMoves) {
    project->settings_.strictVer4 = true;
    select({root}, root);
    // At 70 the point is well within the ring, so the expected 0 comes from the root's rule and
    // not from a ring edge.
    const float diagonal = 70.0f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        int mode;
        float dx, dy;
        int operation;
    } cases[] = {
        {"centre", EDITMODE_GIZMO, 0, 0, OP_MOVE},
        {"x arrow", EDITMODE_GIZMO, 76, 0, OP_MOVE_X},
        {"y arrow", EDITMODE_GIZMO, 0, -76, OP_MOVE_Y},
        {"x scale bar", EDITMODE_GIZMO, -76, 0, 0},
        {"uniform box", EDITMODE_GIZMO, -90, 90, 0},
        {"ring", EDITMODE_GIZMO, -diagonal, -diagonal, 0},
        {"scale mode: scale bar", EDITMODE_SCALE_GIZMO, -76, 0, 0},
        {"scale mode: centre", EDITMODE_SCALE_GIZMO, 0, 0, 0},
    };
    for (const Case& c : cases) {
        core.setEditMode(c.mode);
        EXPECT_EQ(at(c.dx, c.dy), c.operation) << c.what;
    }
}

// A redraw is asked for only when the handle under the pointer changes, from none to one or from
// one to none. The flag is reset by hand before each step so that each step is judged alone.
TEST_F(LayoutGizmoTest, LeavingAHandleRedrawsOnce) {
    core.setEditMode(EDITMODE_GIZMO);
    core.redrawRequested = false;
    EXPECT_EQ(at(0, 0), OP_MOVE);
    EXPECT_TRUE(core.redrawRequested);
    core.redrawRequested = false;
    EXPECT_EQ(at(100, -100), 0);
    EXPECT_TRUE(core.redrawRequested) << "the highlight goes";
    core.redrawRequested = false;
    EXPECT_EQ(at(110, -100), 0);
    EXPECT_FALSE(core.redrawRequested) << "moving in empty space";
    EXPECT_EQ(core.gizmo.hitOperation, 0);
}

} // namespace
