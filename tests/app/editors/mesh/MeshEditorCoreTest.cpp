// The mesh editor's logic without its window: the undo history of
// snapshots, the canvas's view, hit tests and mouse modes, the point
// operations and the enabled states, on a cell of its own with a recording
// stand-in for the window's controls.

#include "app/editors/mesh/MoMeshEditorCore.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoCell.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include "tests/app/editors/mesh/MeshEditorTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {


// Drives the mesh editor core through the same calls the window would make and checks the mesh,
// selections, undo steps and view that result. The fake keeps in plain fields what the core reads
// from its controls and what it writes back, so a test sets a field, calls a handler and inspects
// the core. The fixture opens a core on a 100 x 40 cell and turns cell points into control
// positions, so the mouse tests can be written in cell pixels. The zoom rate is static and
// outlives a core, so the fixture saves and restores it around each test. The last two tests need
// no editor: they call the automatic mesh's free functions directly.
class FakeControls final : public MoMeshEditorControls {
public:
    bool isChecked(MoMeshEditorMode mode) const override { return mode == this->mode; }
    // Behaves like a radio group: checking one mode unchecks the former one. Unchecking the
    // current mode stores -1, which matches neither Manual nor Auto, and unchecking a mode that is
    // not current changes nothing.
    void setChecked(MoMeshEditorMode m, bool checked) override {
        if (checked) mode = m;
        else if (mode == m) mode = static_cast<MoMeshEditorMode>(-1);
    }
    int meshTypeIndex() const override { return meshType; }
    bool isInsertMethod() const override { return insert; }
    // Uses at() because the method is const and operator[] would insert. A box without an entry in
    // the map throws std::out_of_range instead of reading as 0, so a box the core starts to read
    // needs a starting value below.
    double boxValue(MoMeshEditorBox box) const override { return boxes.at(box); }
    void setBoxValue(MoMeshEditorBox box, double value) override { boxes[box] = value; }
    void normaliseRepeatInterval() override {}
    void imageUpdated() override { ++imageUpdates; }
    void repaintCanvas() override {}
    void updateControl() override {}
    void setCanvasCursor(TCursor c) override { cursor = c; }
    void setCanvasPressed(bool p) override { pressed = p; }
    void focusBackground() override {}
    bool isSpaceDown() const override { return space; }

    MoMeshEditorMode mode = MoMeshEditorMode::Manual;
    // The index of the type selector, 0 for the free mesh and 1 for the grid. It is not the
    // builder's meshType, where a free mesh is 1 and a grid is 2; the two can disagree, as when
    // the selector says grid while a free outline is still being edited.
    int meshType = 0;
    // True puts a clicked outline point into the nearest edge, false appends it to the end.
    bool insert = true;
    bool space = false;
    // The starting values matter to the tests: 100 % and 0 degrees are also what the core writes
    // back after a scale or a rotation, and the grid test starts from the 5 x 5 division given
    // here.
    std::map<MoMeshEditorBox, double> boxes{
        {MoMeshEditorBox::ScaleX, 100}, {MoMeshEditorBox::ScaleY, 100}, {MoMeshEditorBox::Rotation, 0},
        {MoMeshEditorBox::SplitX, 5},   {MoMeshEditorBox::SplitY, 5},   {MoMeshEditorBox::RepeatInterval, 30},
        {MoMeshEditorBox::Level, 5}};
    int imageUpdates = 0;
    TCursor cursor = crDefault;
    bool pressed = false;
};

class MeshEditorCore : public ::testing::Test {
protected:
    // The order counts: the cell has its size before it is opened, and the paint comes last
    // because at() needs the origin that it sets.
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        savedZoom_ = MoMeshEditorCore::m_zoomRate;
        MoMeshEditorCore::m_zoomRate = 200;   // one control unit per cell pixel
        cell.size = MoIntPoint(100, 40);
        core.open(&cell);
        core.prepareShow();
        paint();
    }
    void TearDown() override { MoMeshEditorCore::m_zoomRate = savedZoom_; }

    // A paint of a 400 x 300 canvas: sets the view's origin.
    void paint() {
        // The bitmap is thrown away on return. Only the view state that the paint leaves in the
        // core is wanted.
        TBitmap bitmap(400, 300);
        TCanvas* canvas = MoBitmapCanvas(bitmap);
        core.paint(canvas, TRectF(0, 0, 400, 300));
    }
    // The control position of a cell point.
    TPointF at(float x, float y) const {
        const float s = core.viewScale();
        return TPointF(float(x * s + core.m_originX), float(y * s + core.m_originY));
    }
    void press(float x, float y, TShiftState shift = {}, TMouseButton button = mbLeft) {
        const TPointF p = at(x, y);
        core.mouseDown(button, shift, p.X, p.Y);
    }
    void move(float x, float y, TShiftState shift = {}) {
        const TPointF p = at(x, y);
        core.mouseMove(shift, p.X, p.Y);
    }
    void release(float x, float y, TShiftState shift = {}) {
        const TPointF p = at(x, y);
        core.mouseUp(shift, p.X, p.Y);
    }
    void click(float x, float y) {
        press(x, y);
        release(x, y);
    }
    // A free mesh set as the edited one, outside the history.
    void outline(const MePoints& outer, const MePoints& inner = {}) {
        core.editBuilder->reset();
        // The points go in after the reset and before make(), which builds the triangles from
        // them.
        core.editBuilder->outerPoints = meVectors(outer);
        core.editBuilder->innerPoints = meVectors(inner);
        core.editBuilder->make();
    }
    // The text ids of the messages asked for so far, oldest first, so back() is the latest one.
    std::vector<UnicodeString> messages() const {
        std::vector<UnicodeString> ids;
        for (const MoMessageRequest& request : presenter.requests()) ids.push_back(request.textId);
        return ids;
    }

    // Members are built in this order and destroyed in reverse. The controls must stay above the
    // core, which is constructed with them, and the presenter above both outlives them.
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    MoCell cell;
    FakeControls controls;
    MoMeshEditorCore core{controls};

private:
    int savedZoom_ = 100;
};

// undoPosition counts the steps in force: three clicks make it 3 and two undos make it 1. The next
// click cuts the history back to that one step and adds its own, so two steps remain and the two
// undone points can't come back.
TEST_F(MeshEditorCore, ANewEditAfterUndoDropsTheStepsUndone) {
    for (const auto& [x, y] : MePoints{{10, 10}, {50, 10}, {30, 30}}) click(x, y);
    ASSERT_EQ(core.undoSteps.size(), 3u);
    core.ButtonUndoClick();
    core.ButtonUndoClick();
    EXPECT_EQ(core.undoPosition, 1);
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{10, 10}}));
    EXPECT_TRUE(core.controlStates().redo);
    click(70, 30);
    EXPECT_EQ(core.undoSteps.size(), 2u);
    EXPECT_EQ(core.undoPosition, 2);
    EXPECT_FALSE(core.controlStates().redo);
    EXPECT_TRUE(core.controlStates().undo);
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{10, 10}, {70, 30}}));
    core.ButtonRedoClick();
    EXPECT_EQ(core.undoPosition, 2) << "nothing to redo";
}

TEST_F(MeshEditorCore, UndoBringsBackPointsAndSelectionsOfAMove) {
    // This outline never entered the history, yet the undo below returns to it, so the step of the
    // move must itself carry the state from before the edit.
    outline({{10, 10}, {60, 10}, {60, 30}, {10, 30}});
    press(60, 10);
    move(70, 20);
    release(70, 20);
    ASSERT_EQ(core.undoSteps.size(), 1u);
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[1], (std::pair<float, float>{70, 20}));
    core.ButtonUndoClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[1], (std::pair<float, float>{60, 10}));
    EXPECT_EQ(core.m_selectedOuterPoints, std::vector<int>{1}) << "selected at the release, before the move";
    // Snapshots are compared here by what is rebuilt from them: four outline points give 4 - 2 = 2
    // triangles.
    EXPECT_EQ(core.editBuilder->triangles.size(), 2u) << "the restored points are built";
    core.ButtonRedoClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[1], (std::pair<float, float>{70, 20}));

    // Moving the point there and back in one drag records nothing.
    press(70, 20);
    move(75, 25);
    move(70, 20);
    release(70, 20);
    EXPECT_EQ(core.undoSteps.size(), 1u);
}

// The refusal needs both the Auto mode and the free mesh type. The click leaves one step at
// position 1, the two refused calls leave it there with one message each, and once the type is the
// grid the same undo goes through.
TEST_F(MeshEditorCore, UndoAndRedoAreRefusedInTheAutomaticPreview) {
    click(10, 10);
    controls.mode = MoMeshEditorMode::Auto;
    core.ButtonUndoClick();
    core.ButtonRedoClick();
    EXPECT_EQ(gMeshErrorCode, 10);
    EXPECT_EQ(messages(), (std::vector<UnicodeString>{u"Message_InfoMeshPreview", u"Message_InfoMeshPreview"}));
    EXPECT_EQ(core.undoPosition, 1);
    controls.meshType = 1;
    core.ButtonUndoClick();
    EXPECT_EQ(core.undoPosition, 0) << "the grid type shows no preview";
}

// Which fields count depends on the type: points for 1, divisions for 2, neither for 0. The
// leftovers of the earlier checks are kept on purpose, so the grids compare equal although their
// inner points differ, and type 0 compares equal although divY is 2 against 4.
TEST_F(MeshEditorCore, SnapshotsCompareByTypePointsOrDivisions) {
    MESHUNDODATA a, b;
    a.meshType = b.meshType = 1;
    a.outerPoints = meVectors({{1, 2}, {3, 4}});
    b.outerPoints = meVectors({{1, 2}, {3, 4.01f}});
    EXPECT_FALSE(a == b) << "points 0.01 apart";
    b.outerPoints = a.outerPoints;
    b.selectedOuterPoints = {1};
    EXPECT_TRUE(a == b) << "selections never count";
    b.innerPoints = meVectors({{2, 2}});
    EXPECT_FALSE(a == b);
    a.meshType = b.meshType = 2;
    a.divX = b.divX = 3;
    a.divY = b.divY = 2;
    EXPECT_TRUE(a == b) << "grids by their divisions only";
    b.divY = 4;
    EXPECT_FALSE(a == b);
    a.meshType = b.meshType = 0;
    EXPECT_TRUE(a == b);
    b.meshType = 1;
    EXPECT_FALSE(a == b);
}

// A wheel event moves the rate by 20 whatever its size, as a delta of 1 takes 100 to 120; only the
// sign matters. The result is held within 20 and 1000: 990 would reach 1010 and stops at 1000, and
// 30 would fall to 10 and stops at 20.
TEST_F(MeshEditorCore, TheWheelStepsTheZoomWithinItsRange) {
    struct Case {
        int from, delta, to;
    };
    for (const Case& c : {Case{980, 120, 1000}, Case{990, 120, 1000}, Case{30, -120, 20}, Case{100, 1, 120},
                          Case{100, -1, 80}}) {
        MoMeshEditorCore::m_zoomRate = c.from;
        core.mouseWheel(c.delta);
        EXPECT_EQ(MoMeshEditorCore::m_zoomRate, c.to) << c.from << " " << c.delta;
        // The scale has to be refreshed with the rate, or drawing and hit tests would go on at the
        // old zoom.
        EXPECT_EQ(core.m_viewScale, c.to * 0.5f);
    }
}

TEST_F(MeshEditorCore, APointIsHitWithinSixControlUnitsAtEveryZoom) {
    outline({{0, 0}, {50, 0}, {50, 30}}, {{25, 10}, {25.5f, 10}});
    for (int zoom : {100, 400}) {
        MoMeshEditorCore::m_zoomRate = zoom;
        // Assigning the static rate does not update the view's scale by itself, so this call must
        // follow it.
        core.applyZoomRate();
        const float s = core.viewScale();
        // Hit tests take control units measured from the view's origin, which is why these
        // positions have the scale but no origin added. The limit is exclusive: 5.9 hits and 6.0
        // gives -1.
        EXPECT_EQ(core.isPolylinePoint(5.9f, 0), 0) << zoom;
        EXPECT_EQ(core.isPolylinePoint(6.0f, 0), -1) << zoom;
        EXPECT_EQ(core.isPolylinePoint(50 * s, 30 * s + 5.9f), 2) << zoom;
        // x = 25.25 lies midway between the inner points at 25 and 25.5, so their distances are
        // equal and index 0 is kept.
        EXPECT_EQ(core.isInnerPointPoint(25.25f * s, 10 * s), 0) << zoom << ": the lower index wins";
    }
}

TEST_F(MeshEditorCore, APressSelectsOrCreatesOrStartsARubberBand) {
    outline({{10, 10}, {60, 10}, {60, 30}, {10, 30}}, {{30, 20}});
    // A point is hit: it alone is selected and moves.
    press(60, 10);
    EXPECT_EQ(core.m_selectedOuterPoints, std::vector<int>{1});
    EXPECT_TRUE(core.m_isDragging);
    release(60, 10);
    // Command adds the inner point to the selection.
    press(30, 20, {ssCommand});
    EXPECT_EQ(core.m_selectedInnerPoints, std::vector<int>{0});
    EXPECT_EQ(core.m_selectedOuterPoints, std::vector<int>{1});
    release(30, 20);
    // Empty canvas with a selection clears it at the release, creating nothing.
    press(80, 35);
    EXPECT_TRUE(core.m_isDeselectPending);
    release(80, 35);
    EXPECT_TRUE(core.m_selectedOuterPoints.empty());
    EXPECT_EQ(core.editBuilder->outerPoints.size(), 4u);
    // Shift on empty canvas: a rubber band selecting what lies inside.
    press(5, 5, {ssShift});
    move(35, 35, {ssShift});
    EXPECT_TRUE(core.m_isRectSelecting);
    release(35, 35, {ssShift});
    EXPECT_EQ(core.m_selectedOuterPoints, (std::vector<int>{0, 3}));
    EXPECT_EQ(core.m_selectedInnerPoints, std::vector<int>{0});
    EXPECT_TRUE(core.undoSteps.empty()) << "selecting is no edit";
    // The middle button pans, also in the grid type; nothing is edited.
    controls.meshType = 1;
    const MoVector2 offset = core.m_viewOffset;
    press(50, 20, {}, mbMiddle);
    EXPECT_EQ(controls.cursor, crSizeAll);
    // Calls the core directly because a pan is measured in control units: 10 of them shift the
    // view by 10 divided by the scale, in cell pixels.
    core.mouseMove({}, at(50, 20).X + 10, at(50, 20).Y);
    EXPECT_FLOAT_EQ(core.m_viewOffset.x, offset.x + 10 / core.viewScale());
    // The place of the release doesn't matter to a pan; it just ends it and brings the cursor
    // back.
    release(0, 0);
    EXPECT_EQ(controls.cursor, crDefault);
    EXPECT_FALSE(core.m_isPanning);
}

// The point is dragged to (-0.7, 2.9) and lands on (0, 2). The negative x tells truncation from
// rounding down, which would give -1.
TEST_F(MeshEditorCore, AShiftMoveLandsOnWholePixelsTowardZero) {
    outline({{10, 10}, {60, 10}, {60, 30}});
    press(10, 10);
    move(10 - 10.7f, 10 - 7.1f, {ssShift});
    release(10 - 10.7f, 10 - 7.1f, {ssShift});
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[0], (std::pair<float, float>{0, 2}));
    EXPECT_EQ(core.undoSteps.size(), 1u);
}

// The target (59.5, 10.3) is about 0.58 pixels from the point (60, 10), too close for two points
// to coexist. The point returns to (10, 10), and the triangle is there again after the release.
TEST_F(MeshEditorCore, AMoveOntoAnotherPointIsAbandonedWithoutAStep) {
    outline({{10, 10}, {60, 10}, {60, 30}});
    press(10, 10);
    move(59.5f, 10.3f);
    release(59.5f, 10.3f);
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{10, 10}, {60, 10}, {60, 30}}));
    EXPECT_TRUE(core.undoSteps.empty());
    EXPECT_TRUE(presenter.requests().empty()) << "no message";
    EXPECT_EQ(core.editBuilder->triangles.size(), 1u);
}

TEST_F(MeshEditorCore, ClicksInsertIntoTheNearestEdgeOrPushBack) {
    click(10, 10);
    click(60, 10);
    click(60, 30);
    EXPECT_EQ(core.undoSteps.size(), 3u) << "the first points are steps too";
    // The click is 2 pixels from that edge, so the new point takes index 1 and the later ones move
    // up.
    click(35, 8);   // nearest the edge from point 0 to point 1
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{10, 10}, {35, 8}, {60, 10}, {60, 30}}));
    controls.insert = false;
    click(20, 30);
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints).back(), (std::pair<float, float>{20, 30}));
    // Type 1 makes clicks create inner points, 0 outline points.
    core.m_pointType = 1;
    click(40, 20);
    EXPECT_EQ(mePairs(core.editBuilder->innerPoints), (MePoints{{40, 20}}));
    click(90, 5);
    EXPECT_TRUE(core.editBuilder->innerPoints.size() == 1) << "an inner point outside the outline is dropped";
    // A click on a grid starts a new free outline.
    core.m_pointType = 0;
    // makeBox() turns the builder to type 2 without a step. The click must then replace the grid,
    // not add to it: the type is 1 again and the new point is the only one.
    core.editBuilder->makeBox(&cell, 2, 2);
    click(5, 5);
    EXPECT_EQ(core.editBuilder->meshType, 1);
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{5, 5}}));
}

TEST_F(MeshEditorCore, ADragCreatesAPointEveryRepeatIntervalOfMovesInOneStep) {
    controls.boxes[MoMeshEditorBox::RepeatInterval] = 30;
    press(10, 10);
    // Move i goes to (10 + 0.81i, 10 + 0.005i²). Move 30 is at (34.3, 14.5) and is kept as it is.
    // Move 60 is at (58.6, 28) with Shift held, so it becomes (58, 28). Moves 61 to 75 don't fill
    // another interval, and the release adds no point.
    for (int i = 1; i <= 75; ++i)
        move(10 + i * 0.81f, 10 + i * i * 0.005f, i > 40 ? TShiftState{ssShift} : TShiftState{});
    release(70.75f, 38.125f);
    // The press, the 30th move, and the 60th truncated with Shift.
    const std::vector<MoVector2>& p = core.editBuilder->outerPoints;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(mePairs(p)[0], (std::pair<float, float>{10, 10}));
    EXPECT_NEAR(p[1].x, 34.3, 1e-4);
    EXPECT_NEAR(p[1].y, 14.5, 1e-4);
    EXPECT_EQ(mePairs(p)[2], (std::pair<float, float>{58, 28}));
    EXPECT_EQ(core.undoSteps.size(), 1u);
    // One undo takes back all three points, since the whole drag is one step.
    core.ButtonUndoClick();
    EXPECT_TRUE(core.editBuilder->outerPoints.empty());
}

TEST_F(MeshEditorCore, DensityDoublesOrHalvesTheOutline) {
    outline({{0, 0}, {20, 0}, {20, 20}});
    core.ButtonVertexDensityUPClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{10, 10}, {0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}}))
        << "the closing edge's midpoint first";
    EXPECT_EQ(core.undoSteps.size(), 1u);

    // Every second point stays, starting with index 1 and wrapping round: indices 1, 3, 5 and then
    // 7, which is 0 again. Seven points become four, and point 0 ends up last.
    outline({{0, 0}, {10, 0}, {20, 0}, {30, 10}, {20, 20}, {10, 20}, {0, 20}});
    core.ButtonVertexDensityDOWNClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), (MePoints{{10, 0}, {30, 10}, {10, 20}, {0, 0}}));

    outline({{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}});
    core.ButtonVertexDensityDOWNClick();
    EXPECT_EQ(core.editBuilder->outerPoints.size(), 5u) << "fewer than 6: nothing";

    // The midpoint of the first edge would be (0.75, 0), under a pixel from both its ends. The
    // whole operation is refused with a message, with no points added and no step.
    outline({{0, 0}, {1.5f, 0}, {20, 20}});
    const std::size_t steps = core.undoSteps.size();
    core.ButtonVertexDensityUPClick();
    EXPECT_EQ(core.editBuilder->outerPoints.size(), 3u) << "a midpoint would overlap";
    EXPECT_EQ(messages().back(), u"Message_InfoMeshDeformationError2");
    EXPECT_EQ(core.undoSteps.size(), steps);
}

// The two selected points have their centre at (5, 0). At 200 % their offsets of -5 and 5 become
// -10 and 10, giving x = -5 and 15. At 90 degrees the offset (5, 0) becomes (0, -5), so positive
// angles turn toward smaller y. The boxes go back to 100 and 0 after use, so that pressing the
// button again doesn't repeat the change.
TEST_F(MeshEditorCore, ScaleAndRotationTurnAboutTheSelectionsCentre) {
    const MePoints outer{{0, 0}, {10, 0}, {30, 30}, {0, 30}};
    outline(outer);
    core.m_selectedOuterPoints = {0, 1};
    controls.boxes[MoMeshEditorBox::ScaleX] = 200;
    core.ButtonScaleClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[0], (std::pair<float, float>{-5, 0}));
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[1], (std::pair<float, float>{15, 0}));
    EXPECT_EQ(controls.boxes[MoMeshEditorBox::ScaleX], 100);

    outline(outer);
    core.m_selectedOuterPoints = {0, 1};
    controls.boxes[MoMeshEditorBox::Rotation] = 90;
    core.ButtonRotationClick();
    const std::vector<MoVector2>& p = core.editBuilder->outerPoints;
    EXPECT_NEAR(p[0].x, 5, 1e-5);
    EXPECT_NEAR(p[0].y, 5, 1e-5);
    EXPECT_NEAR(p[1].x, 5, 1e-5);
    EXPECT_NEAR(p[1].y, -5, 1e-5);
    EXPECT_EQ(controls.boxes[MoMeshEditorBox::Rotation], 0);

    // Scaling to 1 % puts the two within a pixel: refused, boxes reset.
    outline(outer);
    core.m_selectedOuterPoints = {0, 1};
    const std::size_t steps = core.undoSteps.size();
    // The two points would land at x = 4.95 and 5.05, only 0.1 apart.
    controls.boxes[MoMeshEditorBox::ScaleX] = 1;
    core.ButtonScaleClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints), outer);
    EXPECT_EQ(gMeshErrorCode, 6);
    EXPECT_EQ(controls.boxes[MoMeshEditorBox::ScaleX], 100);
    EXPECT_EQ(core.undoSteps.size(), steps);

    // Fewer than 3 outline points: code 2, or 5 while Auto is checked.
    outline({{0, 0}, {10, 0}});
    core.m_selectedOuterPoints = {0, 1};
    core.ButtonRotationClick();
    EXPECT_EQ(gMeshErrorCode, 2);
    controls.mode = MoMeshEditorMode::Auto;
    core.ButtonScaleClick();
    EXPECT_EQ(gMeshErrorCode, 5);
}

TEST_F(MeshEditorCore, AlignmentTruncatesToTheFirstSelectedPoint) {
    outline({{10.6f, 0}, {20, 5.5f}, {40, 30}, {0, 30}}, {{15.7f, 12.2f}});
    // Listed as 1, 0 on purpose: the reference is the lowest index in the outline, not the point
    // selected first. It keeps its own 10.6, while the others take the truncated 10 and lose the
    // fractions of their y as well, 5.5 becoming 5 and 12.2 becoming 12.
    core.m_selectedOuterPoints = {1, 0};
    core.m_selectedInnerPoints = {0};
    core.ButtonXAlignClick();
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[0], (std::pair<float, float>{10.6f, 0})) << "the reference";
    EXPECT_EQ(mePairs(core.editBuilder->outerPoints)[1], (std::pair<float, float>{10, 5}));
    EXPECT_EQ(mePairs(core.editBuilder->innerPoints)[0], (std::pair<float, float>{10, 12}));
    core.m_selectedOuterPoints = {2};
    core.m_selectedInnerPoints.clear();
    const std::size_t steps = core.undoSteps.size();
    core.ButtonYAlignClick();
    EXPECT_EQ(core.undoSteps.size(), steps) << "one point: nothing";
}

TEST_F(MeshEditorCore, FitZoomsToTheMeshInTheLastPaint) {
    outline({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    // Stands in for a paint of this size. The width limits the fit: 343.5 / 100 is a scale of
    // 3.435, or a rate of 687, which is brought down to 680 so the mesh still fits. The height
    // alone would allow a scale of 6.2.
    core.m_paintRect = TRectF(0, 0, 343.5f, 310);
    core.ButtonFitClick();
    EXPECT_EQ(MoMeshEditorCore::m_zoomRate, 680);
    EXPECT_EQ(core.m_viewOffset.x, 0);
    // The offset is the cell's centre less the mesh's, 20 - 25 = -5.
    EXPECT_EQ(core.m_viewOffset.y, -5) << "the mesh's centre (50, 25) at the canvas centre";
    // The extremes are held to the wheel's limits: a mesh of 2 pixels would ask for far more than
    // 1000, one of 9000 for less than 20.
    outline({{0, 0}, {2, 0}, {2, 2}});
    core.ButtonFitClick();
    EXPECT_EQ(MoMeshEditorCore::m_zoomRate, 1000);
    outline({{0, 0}, {9000, 0}, {9000, 9000}});
    core.ButtonFitClick();
    EXPECT_EQ(MoMeshEditorCore::m_zoomRate, 20);
    EXPECT_TRUE(core.undoSteps.empty());
}

TEST_F(MeshEditorCore, DeleteRemovesTheSelectionOrTheWholeGrid) {
    outline({{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    core.ButtonDeleteClick();
    EXPECT_TRUE(core.undoSteps.empty()) << "nothing selected";
    core.ButtonAllSelectClick();
    core.ButtonDeleteClick();
    EXPECT_TRUE(core.editBuilder->outerPoints.empty());
    EXPECT_EQ(core.undoSteps.size(), 1u) << "an empty mesh is a valid state";
    // A grid is deleted whole, without a selection, and leaves an empty free mesh, not an empty
    // grid.
    core.editBuilder->makeBox(&cell, 3, 2);
    core.ButtonDeleteClick();
    EXPECT_EQ(core.editBuilder->meshType, 1);
    EXPECT_TRUE(core.editBuilder->triangles.empty());
}

// The boxes ask for 5 x 5, but a 12 x 12 cell gets 3 x 3, and the boxes are set to what was really
// built. Undo has to restore the type along with the points, and redo rebuilds 3 x 3 x 2 = 18
// triangles.
TEST_F(MeshEditorCore, AGridApplyIsOneStepThatUndoes) {
    cell.size = MoIntPoint(12, 12);
    outline({{0, 0}, {10, 0}, {10, 10}});
    core.ButtonBoxSplitClick();
    EXPECT_EQ(std::pair(core.editBuilder->divX, core.editBuilder->divY), std::pair(3, 3));
    EXPECT_EQ(controls.boxes[MoMeshEditorBox::SplitX], 3);
    EXPECT_EQ(controls.boxes[MoMeshEditorBox::SplitY], 3);
    EXPECT_EQ(core.undoSteps.size(), 1u);
    core.ButtonUndoClick();
    EXPECT_EQ(core.editBuilder->meshType, 1);
    EXPECT_EQ(core.editBuilder->outerPoints.size(), 3u);
    core.ButtonRedoClick();
    EXPECT_EQ(core.editBuilder->meshType, 2);
    EXPECT_EQ(core.editBuilder->triangles.size(), 18u);
}

// The modes follow the type selector, while selecting all follows the mesh really built, which is
// why the last two rows differ in both. The tools need the manual mode, a free mesh and two
// selected points; deleting is already possible with one.
TEST_F(MeshEditorCore, TheControlsFollowModeTypeGridAndSelection) {
    struct Case {
        const char* what;
        MoMeshEditorMode mode;
        int meshType;
        bool gridBuilt;
        std::vector<int> selected;
        bool modes, autoPage, manualPage, tools, deleteItem, selectAll;
    };
    const Case cases[] = {
        {"manual, one point", MoMeshEditorMode::Manual, 0, false, {0}, true, false, true, false, true, true},
        {"manual, two points", MoMeshEditorMode::Manual, 0, false, {0, 1}, true, false, true, true, true, true},
        {"auto", MoMeshEditorMode::Auto, 0, false, {0, 1}, true, true, false, false, false, false},
        {"grid type", MoMeshEditorMode::Manual, 1, false, {0, 1}, false, false, false, false, true, true},
        {"a grid built", MoMeshEditorMode::Manual, 0, true, {0, 1}, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        controls.mode = c.mode;
        controls.meshType = c.meshType;
        if (c.gridBuilt) core.editBuilder->makeBox(&cell, 2, 2);
        else outline({{0, 0}, {30, 0}, {30, 30}});
        // Set after the mesh is built, so that each row has its own selection, not the one of the
        // row before.
        core.m_selectedOuterPoints = c.selected;
        const MoMeshEditorCore::ControlStates s = core.controlStates();
        EXPECT_EQ(s.modes, c.modes) << c.what;
        EXPECT_EQ(s.autoPage, c.autoPage) << c.what;
        EXPECT_EQ(s.manualPage, c.manualPage) << c.what;
        EXPECT_EQ(s.tools, c.tools) << c.what;
        EXPECT_EQ(s.alignItems, c.tools) << c.what;
        EXPECT_EQ(s.deleteItem, c.deleteItem) << c.what;
        EXPECT_EQ(s.selectAllItems, c.selectAll) << c.what;
    }
}

TEST_F(MeshEditorCore, APaintStrokesTheEdgesThatCrossTheCanvasFromOutside) {
    const MoRgba<unsigned char> background = MoMeshEditorCore::m_BGColor;
    // Black makes any red in a pixel the mark of a stroke. The colour is static and the fixture
    // doesn't restore it, so it is put back right after the paint.
    MoMeshEditorCore::m_BGColor.fromARGB(0xFF000000u);
    MoMeshEditorCore::m_zoomRate = 1000;   // 5 control units a pixel: the corners lie off the canvas
    core.applyZoomRate();
    outline({{0, 0}, {100, 0}, {0, 40}});
    TBitmap bitmap(400, 300);
    core.paint(MoBitmapCanvas(bitmap), TRectF(0, 0, 400, 300));
    MoMeshEditorCore::m_BGColor = background;
    // Takes the highest red of a 3 x 3 block, since a thin or smoothed line needn't fall on the
    // exact pixel. The callers keep one pixel away from the bitmap's border.
    auto brightest = [&](int x, int y) {
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, int(TAlphaColorRec(bitmap.Pixel(x + dx, y + dy)).R()));
        return best;
    };
    // The long edge from (100, 0) to (0, 40) runs from (450, 50) to (-50, 250).
    EXPECT_GT(brightest(200, 150), 150) << "its middle";
    EXPECT_GT(brightest(350, 90), 150) << "near where it enters";
    EXPECT_EQ(brightest(200, 110), 0) << "inside the triangle, away from its edges";
}

TEST(MeshEditorAutoMesh, ParametersFollowTheLevelAndTheCellsShorterSide) {
    struct Case {
        int level, width, height;
        double space, margin, epsilon, area;
    };
    // In each row the space is the level's ninth part of half the shorter side, rounded up: 5/9 of
    // 20 is 11.1 and becomes 12. The area is half the space squared, 72 for 12. The margin is a
    // fiftieth of the shorter side, and epsilon equals it but is at least 1.
    for (const Case& c : {Case{5, 100, 40, 12, 0.8, 1, 72}, Case{1, 10, 10, 1, 0.2, 1, 0.5},
                          Case{9, 200, 300, 100, 4, 4, 5000}}) {
        const MoAutoMeshParameters p = MoAutoMeshParametersAt(c.level / 9.0, c.width, c.height);
        EXPECT_NEAR(p.space, c.space, 1e-9) << c.level;
        EXPECT_NEAR(p.margin, c.margin, 1e-9) << c.level;
        EXPECT_NEAR(p.epsilon, c.epsilon, 1e-9) << c.level;
        EXPECT_NEAR(p.area, c.area, 1e-9) << c.level;
    }
}

TEST(MeshEditorAutoMesh, AFailingLevelIsRetriedCoarserUpToNine) {
    struct Case {
        int asked, firstBuilding, built;
        std::vector<int> tried;
    };
    // In the last row no level builds, yet the result is 9, the last one tried. A result of 9
    // therefore doesn't tell by itself whether a mesh was built.
    for (const Case& c : {Case{7, 8, 8, {7, 8}}, Case{5, 5, 5, {5}}, Case{6, 99, 9, {6, 7, 8, 9}}}) {
        std::vector<int> tried;
        const int built = MoBuildAtLevelOrCoarser(c.asked, [&](int level) {
            tried.push_back(level);
            return level >= c.firstBuilding;
        });
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(tried, c.tried);
    }
}

}  // namespace
