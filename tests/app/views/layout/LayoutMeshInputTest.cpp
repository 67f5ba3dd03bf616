// Presses on a mesh part's vertices: selecting them and dragging them in
// deform editing, selecting them in direct weight editing, and painting
// weights with the brush.

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"
#include "tests/app/views/layout/LayoutWeightWindow.h"

namespace {

using K = MoAttributeKind;
using Vertices = std::vector<int>;

// The sheet has five vertices: 0 at (-50, 25), 1 at (50, 25), 3 at the lower right corner and 4 in
// the middle among them. Tests add their bones and keys first and then call edit(), which opens
// the project with everything in place.
class LayoutMeshInputTest : public LayoutCanvasScene {
protected:
    void SetUp() override { sheet = addMeshPart(u"sheet"); }
    // Opens the project, then deform editing (animation mode) or weight
    // editing (setup mode) of the sheet, selected.
    void edit(bool weights) {
        open();
        viewSize(800, 600);
        options.layoutViewSettings.deformEditMode = !weights;
        options.layoutViewSettings.manualWeight = weights;
        // Weights are edited in setup mode and deforms in the animation. The switch comes before
        // evaluate(), so the states the tests hit match the mode.
        gController.ChangeSetupMode(weights);
        evaluate();
        select({sheet}, sheet);
    }
    // A hover finds the vertex the press then acts on.
    void pressAt(float x, float y, std::uint32_t keys = 0) {
        moveTo(x, y, keys);
        press(x, y, keys);
    }
    // Null when the part has no animation data, no deform track or no key at frame 0. The pointer
    // leads into the key's value, so tests fetch it again after another edit.
    const MoDeformAttr* deformKey() const {
        const MoPartAnime* partAnime = walk->anime(sheet);
        const MoAttribute* track = partAnime ? partAnime->getAttribute(K::DEFM) : nullptr;
        if (!track || !track->keyframeDic_.count(0)) return nullptr;
        return &track->keyframeDic_.at(0)->value->get<MoDeformAttr>();
    }
    // A reference to the live selection: tests set a starting selection through it as well as
    // reading the result.
    Vertices& vertices() { return core.partsSelecter.selectedVertices; }

    MoPart* sheet = nullptr;
};

TEST_F(LayoutMeshInputTest, ADeformDragMovesTheVertexInOneUndoStep) {
    edit(false);
    ASSERT_TRUE(state(sheet)->IsMeshInitOK());
    moveTo(-50, 25);
    EXPECT_EQ(core.hitVertexIndex, 0) << "the hover finds the corner";
    press(-50, 25);
    EXPECT_EQ(vertices(), Vertices{0});
    EXPECT_EQ(core.mouseOperation, OP_DEFORM);
    moveTo(-45, 25);   // past the threshold: the drag starts here
    // Measured from the drag's start at (-45, 25), this is 10 in each direction. The first 5 units
    // only got past the threshold and are not in the offset.
    moveTo(-35, 35);
    release(-35, 35);
    EXPECT_EQ(core.mouseOperation, OP_NONE);
    const MoDeformAttr* deform = deformKey();
    ASSERT_NE(deform, nullptr);
    // The key holds one offset for each vertex of the sheet, including the ones that did not move.
    ASSERT_EQ(deform->offsets.size(), 5u);
    EXPECT_FLOAT_EQ(deform->offsets[0].x, 10);
    EXPECT_FLOAT_EQ(deform->offsets[0].y, 10);
    EXPECT_FLOAT_EQ(deform->offsets[4].x, 0) << "only the selected vertex moved";
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_FALSE(state(sheet)->meshPart->keepOffsets) << "the key's offsets are shown again";

    // A press that does not move writes nothing.
    moveTo(-40, 35);
    // Vertex 0 is now shown at its rest position plus the offset, (-50 + 10, 25 + 10), and has to
    // be pressed there.
    press(-40, 35);
    release(-40, 35);
    EXPECT_EQ(undoSteps(), 1);

    // A second drag starts from the keyed offset.
    evaluate();
    moveTo(-40, 35);
    press(-40, 35);
    moveTo(-35, 35);
    moveTo(-25, 25);
    release(-25, 25);
    deform = deformKey();
    // The second drag adds (10, -10) to the keyed (10, 10), giving (20, 0). Starting again from
    // zero would give (10, -10).
    EXPECT_FLOAT_EQ(deform->offsets[0].x, 20);
    EXPECT_FLOAT_EQ(deform->offsets[0].y, 0);
    EXPECT_EQ(undoSteps(), 2);
}

// The pointer's way is divided by the part's scale on each axis: 10 units become 10 / 2 = 5 in x
// and 10 / 0.5 = 20 in y. Vertex 0 appears at -50 * 2 + 100 = 0 in x.
TEST_F(LayoutMeshInputTest, DeformOffsetsAreInThePartsOwnUnits) {
    key(sheet, K::POSX, 0, 100);
    key(sheet, K::SCLX, 0, 2);
    key(sheet, K::SCLY, 0, 0.5f);
    edit(false);
    pressAt(0, 25 * 0.5f);   // vertex 0: (-50, 25) scaled, moved by 100
    ASSERT_EQ(vertices(), Vertices{0});
    moveTo(5, 12.5f);
    moveTo(15, 22.5f);
    release(15, 22.5f);
    const MoDeformAttr* deform = deformKey();
    ASSERT_NE(deform, nullptr);
    EXPECT_FLOAT_EQ(deform->offsets[0].x, 5);
    EXPECT_FLOAT_EQ(deform->offsets[0].y, 20);
}

// A press on a vertex first settles the selection and then starts a deform drag if anything is
// still selected. Beside the vertices a plain press clears it, while Shift or Alt keeps it and
// starts an area selection.
TEST_F(LayoutMeshInputTest, VertexPressesWithModifiers) {
    edit(false);
    struct Case {
        const char* what;
        Vertices before;
        float x, y;
        std::uint32_t keys;
        Vertices after;
        int operation;
    } cases[] = {
        {"a plain press selects the vertex alone", {2}, 50, 25, 0, {1}, OP_DEFORM},
        {"one of several: they stay to be dragged together", {0, 1}, 50, 25, 0, {0, 1}, OP_DEFORM},
        {"Command adds", {0}, 50, 25, EXKEY_CTRL, {0, 1}, OP_DEFORM},
        {"Shift takes a selected one away", {0, 1}, 50, 25, EXKEY_SHIFT, {0}, OP_DEFORM},
        {"Alt toggles as well", {0}, 0, 0, EXKEY_ALT, {0, 4}, OP_DEFORM},
        {"the last one taken away: no drag", {1}, 50, 25, EXKEY_CTRL, {}, OP_NONE},
        {"beside the vertices: the selection goes", {0, 1}, 20, -10, 0, {}, OP_NONE},
        {"Shift beside them: a rectangle", {0}, 20, -10, EXKEY_SHIFT, {0}, OP_AREA_SELECT},
        {"Alt beside them: a lasso", {0}, 20, -10, EXKEY_ALT, {0}, OP_AREA_SELECT},
    };
    for (const Case& c : cases) {
        vertices() = c.before;
        pressAt(c.x, c.y, c.keys);
        EXPECT_EQ(vertices(), c.after) << c.what;
        EXPECT_EQ(core.mouseOperation, c.operation) << c.what;
        if (c.operation == OP_AREA_SELECT) {
            EXPECT_EQ(core.lassoMode, c.keys == EXKEY_ALT) << c.what;
        }
        // Cancelled before the release so that no case writes a deform key, which the check for
        // zero undo steps relies on. The operation is then reset so that the next case starts from
        // none.
        core.cancelOperation();
        release(c.x, c.y);
        core.mouseOperation = OP_NONE;
    }
    EXPECT_EQ(undoSteps(), 0);

    // The rectangle selects the vertices inside it on release.
    vertices().clear();
    pressAt(60, 10, EXKEY_SHIFT);
    // The rectangle runs from (60, 10) to (-10, -35), whichever corner comes first. The middle
    // vertex and the lower right one are inside; vertex 1, at y = 25, is above it.
    moveTo(-10, -35, EXKEY_SHIFT);
    release(-10, -35, EXKEY_SHIFT);
    EXPECT_EQ(vertices(), (Vertices{3, 4}));
    EXPECT_EQ(core.mouseOperation, OP_NONE);
}

TEST_F(LayoutMeshInputTest, DirectWeightEditingOnlySelects) {
    LayoutWeightWindow window;
    // This flag sets direct editing apart from the brush: with it a press selects vertices, and in
    // the brush test, which leaves it alone, a press paints.
    window.editable = true;
    edit(true);
    ASSERT_TRUE(core.isManualWeightingNow(state(sheet)));
    pressAt(0, 0);
    EXPECT_EQ(vertices(), Vertices{4});
    EXPECT_EQ(core.mouseOperation, OP_NONE) << "no deform drag in weight editing";
    // Far past the drag threshold, so the unchanged undo count shows that no drag was started and
    // not just that it was too short.
    moveTo(20, 20);
    release(20, 20);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_TRUE(window.calls.empty());
}

// The press paints at once, the move paints again and the release commits, so one stroke makes
// three calls. With Alt the press picks a bone instead and no paint call is made.
TEST_F(LayoutMeshInputTest, TheBrushPaintsAndAltPicksTheBone) {
    LayoutWeightWindow window;
    window.bones = {{3, u"arm"}};
    MoPart* arm = addPart(u"arm", MoPartType::armature);
    arm->boneLength = 100;
    arm->boneIndex = 3;
    MoPart* leg = addPart(u"leg", MoPartType::armature);
    leg->boneLength = 100;
    leg->boneIndex = 4;
    // Moves the leg well away from the arm and the sheet, so that a press at (50, -200) can only
    // meet the leg.
    key(leg, K::POSY, 0, -200, true);
    edit(true);

    pressAt(0, 0);
    EXPECT_EQ(core.mouseOperation, OP_WEIGHT_PAINT);
    EXPECT_EQ(core.requestedCursor, core.cursorDot);
    moveTo(10, 5);
    release(10, 5);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"OnWeightPaint(4)", "OnWeightPaint(4)",
                                                      "OnWeightPaintCommit(4)"}));
    EXPECT_FLOAT_EQ(window.paintedAt.x, 10);
    EXPECT_FLOAT_EQ(window.paintedAt.y, 5);
    EXPECT_EQ(core.mouseOperation, OP_NONE);
    EXPECT_EQ(vertices(), Vertices{}) << "the brush selects nothing";

    window.calls.clear();
    // Halfway along the arm, whose index 3 is in the window's list. The leg's index 4 is not, so
    // the second press is ignored without falling back to another bone.
    pressAt(50, 0, EXKEY_ALT);
    release(50, 0, EXKEY_ALT);
    pressAt(50, -200, EXKEY_ALT);
    release(50, -200, EXKEY_ALT);
    EXPECT_EQ(window.calls, std::vector<std::string>{"ChangeBone(3)"}) << "a bone the window does not know is no pick";
    EXPECT_EQ(core.mouseOperation, OP_NONE);
}

} // namespace
