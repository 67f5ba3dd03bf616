// What the canvas picks under a point, by area and by lasso, how the
// selection changes, and which edit handle a pointer hits with which cursor.

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoCell.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/playback/MoPartState.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

namespace {

using K = MoAttributeKind;
using T = MoPartType;

// Builds small layouts of keyed parts and checks the picking, selection and edit-handle results of
// the canvas core. Each test adds its parts first, then opens the 800 x 600 view, which also
// evaluates the parts, and only then queries the core. Picks, areas and lasso points are given in
// layout coordinates with the origin at the view's centre, while handle hits and the pointer
// position are in view pixels. Tests that change keys or the setup mode afterwards evaluate again
// before they query.
class LayoutPickingTest : public LayoutCanvasScene {
protected:
    // A shown part of that size at (x, y).
    MoPart* box(const char16_t* name, float x, float y, float w, float h, T type = T::normal) {
        MoPart* part = addPart(name, type);
        key(part, K::POSX, 0, x);
        key(part, K::POSY, 0, y);
        key(part, K::SIZX, 0, w);
        key(part, K::SIZY, 0, h);
        return part;
    }
    // Call this once the parts and their first keys exist: the evaluation at the end is what turns
    // the keys into the state that the picks read.
    void openAt800x600() {
        open();
        viewSize(800, 600);
        evaluate();
    }
    MoPart* pick(float x, float y) { return core.getPartAtPoint(MoVector2(x, y), nullptr, 0, nullptr); }
    // The handle under a layout point: the operation, 0 for none.
    int handleAt(float x, float y) {
        // Starts at a value that is no expected result, so a hit test that leaves the output
        // unwritten can't pass for the 0 of a miss.
        std::int32_t operation = -1;
        // Layout y grows upwards and view y downwards from the centre at (400, 300): layout (10,
        // 10) becomes view (410, 290).
        core.hitTestEditHandles(400 + x, 300 - y, &operation);
        return operation;
    }
};

TEST_F(LayoutPickingTest, TiesGoToTheTopPartAndBonesRankFirst) {
    MoPart* lower = box(u"lower", 0, 0, 100, 100);
    MoPart* upper = box(u"upper", 0, 0, 100, 100);
    MoPart* bone = addPart(u"bone", T::armature);
    bone->boneLength = 100;
    // The bone runs from x 300 to 400 along y 0, so the point (330, 1) used below is 1 away from
    // it.
    key(bone, K::POSX, 0, 300);
    MoPart* near = box(u"near", 330, 1, 4, 4);    // its centre on the point
    MoPart* away = box(u"away", 330, 11, 40, 40);  // 10 from the point
    openAt800x600();
    // Both centres are 10 from the point, so distance can't decide and the part added later wins.
    EXPECT_EQ(pick(10, 0), upper);
    EXPECT_EQ(pick(330, 1), near) << "more than a hundred times nearer than the bone";
    // The candidates are taken away one at a time to show the next in rank. The picks see the show
    // flag without a new evaluation.
    near->show = false;
    EXPECT_EQ(pick(330, 1), bone);
    bone->show = false;
    // With the bone gone the box is picked, although its centre is 10 away: it spans 310 to 350
    // across and -9 to 31 up.
    EXPECT_EQ(pick(330, 1), away);
    EXPECT_EQ(pick(2000, 0), nullptr);
    (void)lower;
}

TEST_F(LayoutPickingTest, FiltersOfThePointPick) {
    MoPart* image = box(u"image", 0, 0, 50, 50);
    MoPart* joint = addPart(u"joint", T::joint);
    key(joint, K::POSX, 0, 200);
    MoPart* constraint = addPart(u"constraint", T::transformConstraint);
    key(constraint, K::POSX, 0, -200);
    MoPart* hidden = box(u"hidden", 0, 200, 50, 50);
    hideKey(hidden, true);
    openAt800x600();
    struct Case {
        const char* what;
        std::function<void()> set;
        MoPart* at;
        MoVector2 point;
        bool picked;
    } cases[] = {
        {"shown", [] {}, image, {0, 0}, true},
        {"show off", [&] { image->show = false; }, image, {0, 0}, false},
        {"locked", [&] { image->locked = true; }, image, {0, 0}, false},
        {"a joint with bones hidden", [&] { options.layoutViewSettings.boneDisp = false; }, joint, {200, 0}, false},
        {"a transform constraint with bones hidden", [&] { options.layoutViewSettings.boneDisp = false; }, constraint,
         {-200, 0}, true},
        {"an image under the normal-parts lock", [&] { options.layoutViewSettings.normalPartsLock = true; }, image,
         {0, 0}, false},
        {"a transform constraint under it", [&] { options.layoutViewSettings.normalPartsLock = true; }, constraint,
         {-200, 0}, true},
        {"hidden at the frame, invisible parts pickable", [] {}, hidden, {0, 200}, true},
        {"hidden at the frame, not pickable", [&] { options.layoutViewSettings.selectInvisibleParts = false; }, hidden,
         {0, 200}, false},
    };
    // The flags and view settings go back to their defaults before each case, so no case depends
    // on the one before. The hide key stays throughout.
    for (const Case& c : cases) {
        image->show = true;
        image->locked = false;
        options.layoutViewSettings = MoLayoutViewSettings();
        c.set();
        evaluate();
        // A case that expects no pick only requires that this part isn't returned; another part or
        // null would both do.
        EXPECT_EQ(pick(c.point.x, c.point.y) == c.at, c.picked) << c.what;
    }
}

TEST_F(LayoutPickingTest, AreaEdgesAreStrictAndLassoPointsNeedADistance) {
    MoPart* inside = box(u"inside", 10, 10, 4, 4);
    MoPart* onEdge = box(u"onEdge", 40, 10, 4, 4);
    box(u"outside", 80, 10, 4, 4);
    openAt800x600();
    core.setSelectAreaCorner(0, 0, 0);
    // The area's right side is x 40, exactly the centre of onEdge, which is left out; moving the
    // side to 41 takes it in.
    core.setSelectAreaCorner(1, 40, 20);
    core.selectPartInArea();
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{inside}));
    EXPECT_EQ(core.currentPart, inside);
    core.setSelectAreaCorner(1, 41, 20);
    core.selectPartInArea();
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{inside, onEdge}));
    core.setSelectAreaCorner(1, 80, 0);
    core.selectPartInArea();
    EXPECT_TRUE(core.partsSelecter.selectedParts.empty()) << "no height, nothing taken";

    core.clearSelectPath();
    core.addSelectPath(0, 0);
    // About 0.71 from the first point, so it is dropped. The next point is exactly 1 from the
    // first and is kept, which leaves three of the four.
    core.addSelectPath(0.5f, 0.5f);
    core.addSelectPath(1, 0);
    core.addSelectPath(1, -3);
    ASSERT_EQ(core.getSelectPath().size(), 3u);
    MoVector2 min, max;
    core.getSelectPathBound(min, max);
    EXPECT_EQ(min.y, -3);
    EXPECT_EQ(max.x, 1);
}

TEST_F(LayoutPickingTest, AdditiveSelectionAndSteppingThroughOverlaps) {
    // Away from the root's square at the origin.
    MoPart* a = box(u"a", 100, 0, 100, 100);
    MoPart* b = box(u"b", 100, 0, 100, 100);
    MoPart* c = box(u"c", 100, 0, 100, 100);
    openAt800x600();
    core.changePartSelection(a, false);
    // Adding a part that is already selected takes it out again, and with nothing left there is no
    // current part either.
    core.changePartSelection(a, true);
    EXPECT_TRUE(core.partsSelecter.selectedParts.empty());
    EXPECT_EQ(core.currentPart, nullptr);
    core.changePartSelection(a, false);
    core.changePartSelection(b, true);
    core.changePartSelection(c, true);
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{a, b, c}));
    core.changePartSelection(c, true);
    EXPECT_EQ(core.currentPart, b) << "the last one left";
    // The additive flag is ignored with both bone creation and setup mode on, so c replaces a and
    // b instead of joining them.
    options.layoutViewSettings.boneCreateMode = true;
    project->setupMode_ = true;
    core.changePartSelection(c, true);
    EXPECT_EQ(core.partsSelecter.selectedParts, (std::vector<MoPart*>{c})) << "bone creation replaces";
    options.layoutViewSettings.boneCreateMode = false;
    project->setupMode_ = false;

    // This view pixel is layout (100, 0), the shared centre of the three boxes, so stepping has
    // all of them under the pointer. From bottom to top they are a, b, c.
    core.pointerPos = MoVector2(500, 300);
    core.changePartSelection(a, false);
    core.SelectBackPart(false);
    EXPECT_EQ(core.currentPart, a) << "nothing behind the bottom-most";
    core.changePartSelection(c, false);
    core.SelectBackPart(false);
    EXPECT_EQ(core.currentPart, b);
    // Selecting nothing also leaves the canvas in the area-select operation.
    core.changePartSelection(nullptr, false);
    EXPECT_EQ(core.mouseOperation, OP_AREA_SELECT);
    core.SelectBackPart(true);
    EXPECT_EQ(core.currentPart, a) << "no current part: the bottom-most going forward";
}

TEST_F(LayoutPickingTest, HandleOrderRotateBoneThenPivotThenScale) {
    // Half of 136 is 68, which puts the right edge handle exactly under the rotation knob, so the
    // order of the tests decides the hit.
    MoPart* wide = box(u"wide", 0, 0, 136, 100);
    openAt800x600();
    select({wide}, wide);
    EXPECT_EQ(handleAt(68, 0), OP_ROTATE) << "the knob lies on the right edge handle";
    EXPECT_EQ(core.requestedCursor, core.cursorRotate);
    core.rotationHandleHidden = true;
    EXPECT_EQ(handleAt(68, 0), OP_SCALE_HANDLE_HIT);
    EXPECT_EQ(core.hitHandleIndex, 5);
    // Inside the frame but off every handle, the hit is a move; the point at x 200 lies outside
    // the frame and gives 0.
    EXPECT_EQ(handleAt(10, 10), OP_MOVE);
    EXPECT_EQ(core.requestedStandardCursor, -22);
    EXPECT_EQ(handleAt(200, 0), 0);
    core.rotationHandleHidden = false;

    // Nothing selected but a current part: no frame, no hit.
    core.partsSelecter.selectedParts.clear();
    // The part is still the current one here, so this shows that the handles depend on the
    // selected list.
    EXPECT_EQ(handleAt(68, 0), 0);
    // The operation pointer may be null when only the hit itself matters.
    EXPECT_FALSE(core.hitTestEditHandles(400, 300, nullptr));
}

TEST_F(LayoutPickingTest, BoneHandleAndPivotHandle) {
    MoPart* bone = addPart(u"bone", T::armature);
    // A length of 68 puts the bone's tip under the rotation knob, so the length handle is reached
    // only while the knob is hidden.
    bone->boneLength = 68;
    MoCell cell;
    cell.size = MoIntPoint{4, 4};
    MoPart* image = addPart(u"image");
    key(image, K::POSX, 0, 300);
    cellKey(image, &cell);
    openAt800x600();
    gController.ChangeSetupMode(true);
    evaluate();
    select({bone}, bone);
    EXPECT_EQ(handleAt(68, 0), OP_ROTATE);
    core.rotationHandleHidden = true;
    EXPECT_EQ(handleAt(68, 0), OP_BONE_LENGTH);
    core.rotationHandleHidden = false;

    gController.ChangeSetupMode(false);
    evaluate();
    select({image}, image);
    EXPECT_EQ(handleAt(300, 8), OP_SCALE_HANDLE_HIT) << "the pivot lock is on";
    // The same point is tested before and after, so the changed result comes from the lock alone.
    options.layoutViewSettings.pivotLock = false;
    EXPECT_EQ(handleAt(300, 8), OP_PIVOT) << "the pivot before the edge handle 8 away";
    EXPECT_EQ(core.requestedCursor, core.cursorMove);
}

TEST_F(LayoutPickingTest, ScaleCursorsFollowTheHandleDirection) {
    MoPart* part = box(u"part", 0, 0, 100, 100);
    openAt800x600();
    select({part}, part);
    // The cursor follows the direction a handle has on screen, not its place in the part.
    // Mirroring moves the top-left corner from (-50, 50) to (50, 50), so it gets the top-right
    // cursor, -6.
    struct Case {
        const char* what;
        float rotation, scaleX;
        float x, y;   // the handle, in the part's own axes
        int cursor;
    } cases[] = {
        {"top-left corner", 0, 1, -50, 50, -8},
        {"top edge", 0, 1, 0, 50, -7},
        {"top-right corner", 0, 1, 50, 50, -6},
        {"right edge", 0, 1, 50, 0, -9},
        {"top-left corner turned 90", 90, 1, -50, 50, -6},
        {"top edge turned 90", 90, 1, 0, 50, -9},
        {"mirrored: its top-left is on the right", 0, -1, -50, 50, -6},
        {"mirrored right edge", 0, -1, 50, 0, -9},
    };
    for (const Case& c : cases) {
        // Clearing drops the last case's rotation and scale but also the size, which is why the
        // size is keyed again.
        walk->anime(part)->clear();
        key(part, K::SIZX, 0, 100);
        key(part, K::SIZY, 0, 100);
        key(part, K::ROTZ, 0, c.rotation);
        key(part, K::SCLX, 0, c.scaleX);
        evaluate();
        MoVector3 at;
        // The draw matrix carries the handle from the part's own axes into the layout, so the hit
        // point follows the rotation and mirroring just evaluated.
        state(part)->drawMatrix.transformPoint(MoVector3(c.x, c.y, 0), at);
        EXPECT_EQ(handleAt(at.x, at.y), OP_SCALE_HANDLE_HIT) << c.what;
        EXPECT_EQ(core.requestedStandardCursor, c.cursor) << c.what;
    }
}

} // namespace
