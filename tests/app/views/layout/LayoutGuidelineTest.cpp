// Guidelines made and moved on the ruler, written back as undo steps, the
// ruler's menu operations and the snap of moved parts.

#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

namespace {

using K = MoAttributeKind;

// The tests compare two copies of the guidelines: the list in the animation, which positions()
// reads, and the ruler's working copy, which the mouse changes first. At zoom 1 in a view 600
// high, layout y is 300 minus the pointer's y.
class LayoutGuidelineTest : public LayoutCanvasScene {
protected:
    void SetUp() override {
        options.layoutViewSettings.showRuler = true;
        open();
        viewSize(800, 600);
        evaluate();
    }
    // A press and release in the left band (x 5 pixels) at a layout y.
    void clickLeftBand(float y) {
        core.recvMouseDownEvent(MoLayoutCore::MOUSE_LEFT, 5, 300 - y, 0);
        core.recvMouseUpEvent(MoLayoutCore::MOUSE_LEFT, 5, 300 - y, 0);
    }
    void addGuideline(int type, int position, MoRgba<unsigned char> colour, int disp) {
        auto* guideline = new MoGuidelineParam;
        guideline->lineType = type;
        guideline->dispType = disp;
        guideline->position = position;
        guideline->color = colour;
        walk->guidelines.push_back(guideline);
        // The guideline went straight into the animation's list, so the ruler has to load it
        // before a press can find it.
        core.updateGuideline();
    }
    std::vector<int> positions() const {
        std::vector<int> out;
        for (const MoGuidelineParam* g : walk->guidelines) out.push_back(g->position);
        return out;
    }
    // The pointer over the left band at a layout y.
    void pointAtLeftBand(float y) { core.pointerPos = MoVector2(5, 300 - y); }
};

// The grab limit is strict: from 50, a press at 57.9 takes the guideline and one at 58 makes
// another. Each press and release that changes something is one undo step, however many moves lie
// between.
TEST_F(LayoutGuidelineTest, GrabWithinEightUnitsElseCreateOneUndoStepEach) {
    addGuideline(1, 50, {248, 248, 16, 255}, 2);
    int before = undoSteps();
    clickLeftBand(50);
    EXPECT_EQ(positions(), (std::vector<int>{50}));
    EXPECT_EQ(undoSteps(), before) << "a click that changes nothing records nothing";

    // 7.9 away the guideline is grabbed (and takes the pointer's place);
    // 8 away a new one is made.
    clickLeftBand(57.9f);
    // Positions are whole numbers and the fraction is cut off: 57.9 becomes 57, not 58.
    EXPECT_EQ(positions(), (std::vector<int>{57}));
    EXPECT_EQ(undoSteps(), before + 1);
    // The undo has to come first: it puts the guideline back to 50, exactly 8 from the next press.
    // Left at 57 it would be 1 away and would be grabbed.
    ASSERT_TRUE(gUndoBuffer->undo());
    clickLeftBand(58);
    EXPECT_EQ(positions(), (std::vector<int>{50, 58}));
    EXPECT_EQ(undoSteps(), before + 1) << "made and released: one step";

    // A drag moves it at the release, as one step.
    before = undoSteps();
    core.recvMouseDownEvent(MoLayoutCore::MOUSE_LEFT, 5, 300 - 58, 0);
    core.recvMouseMoveEvent(5, 300 - 80, 0);
    // Once grabbed, the guideline follows the pointer's y even when the pointer leaves the band,
    // here to x = 300.
    core.recvMouseMoveEvent(300, 300 - 120, 0);
    EXPECT_EQ(positions(), (std::vector<int>{50, 58})) << "only the working copy moves";
    core.recvMouseUpEvent(MoLayoutCore::MOUSE_LEFT, 300, 300 - 120, 0);
    EXPECT_EQ(positions(), (std::vector<int>{50, 120}));
    EXPECT_EQ(undoSteps(), before + 1);
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(positions(), (std::vector<int>{50, 58}));
    // Undo changes the animation's list, and the ruler must follow, or its next write would bring
    // the undone position back.
    EXPECT_EQ(core.ruler.GetGuidelineCount(), 2) << "the refresh reloads the working copy";
}

TEST_F(LayoutGuidelineTest, DeleteUndoCopyAndPaste) {
    addGuideline(1, 50, {255, 0, 0, 255}, 2);
    addGuideline(1, 100, {0, 255, 0, 255}, 1);
    addGuideline(1, 150, {0, 0, 255, 255}, 1);
    // Only the pointer position is set, with no press. SelectGuideline looks there, and the
    // delete, copy or paste that follows acts on the guideline it found.
    pointAtLeftBand(100);
    ASSERT_TRUE(core.SelectGuideline());
    ASSERT_TRUE(core.DeleteGuideline());
    EXPECT_EQ(positions(), (std::vector<int>{50, 150}));
    ASSERT_TRUE(gUndoBuffer->undo());
    EXPECT_EQ(positions(), (std::vector<int>{50, 100, 150})) << "back at its place";

    pointAtLeftBand(50);
    ASSERT_TRUE(core.SelectGuideline());
    ASSERT_TRUE(core.CopyToGuidelineSetting());
    // The copied guideline is the red one at 50, whose dispType of 2 becomes the solid flag in the
    // settings.
    EXPECT_EQ(options.layoutViewSettings.guidelineColor.r, 255);
    EXPECT_TRUE(options.layoutViewSettings.guidelineSolid);
    const int before = undoSteps();
    // Pasting reports success even when colour and display type are already the same; only the
    // undo step is saved.
    EXPECT_TRUE(core.PasteFromGuidelineSetting());
    EXPECT_EQ(undoSteps(), before) << "onto itself: nothing to record";
    pointAtLeftBand(150);
    ASSERT_TRUE(core.SelectGuideline());
    ASSERT_TRUE(core.PasteFromGuidelineSetting());
    const MoGuidelineParam* pasted = walk->guidelines[2];
    EXPECT_EQ(pasted->color, MoRgba<unsigned char>(255, 0, 0, 255));
    EXPECT_EQ(pasted->dispType, 2);
    EXPECT_EQ(undoSteps(), before + 1);

    EXPECT_TRUE(core.DeleteGuidelineAll());
    EXPECT_TRUE(walk->guidelines.empty());
    options.layoutViewSettings.showRuler = false;
    EXPECT_FALSE(core.HasGuideline());
    EXPECT_FALSE(core.SelectGuideline());
}

// The distance loses its fraction before the zoom counts. At zoom 2, 4.9 becomes 4, which is 8
// pixels and snaps; taken as 9.8 pixels it would not. 5 is 10 pixels and stays.
TEST_F(LayoutGuidelineTest, MovesSnapWithinEightPixels) {
    addGuideline(2, 100, {248, 248, 16, 255}, 2);
    options.layoutViewSettings.snapToGuideline = true;
    struct Case {
        const char* what;
        int zoomIndex;
        float value, snapped;
    } cases[] = {
        {"7.5 away", 7, 107.5f, 100},
        {"8.9 away: truncated to the limit", 7, 108.9f, 100},
        {"9 away", 7, 109, 109},
        {"zoom 2: 4.9 away", 9, 104.9f, 100},
        {"zoom 2: 5 away", 9, 105, 105},
    };
    for (const Case& c : cases) {
        core.camera.zoomIndex = c.zoomIndex;
        // Only the index was set by hand, so this call is needed to bring the zoom itself in line:
        // index 7 stands for zoom 1 and index 9 for zoom 2.
        core.camera.getZoonScale();
        float v = c.value;
        core.GuidelineSnapCheck(v, false);
        EXPECT_EQ(v, c.snapped) << c.what;
    }
    // 104 is near enough to snap at zoom 2, so only the axis flag can explain that it stays.
    float y = 104;
    core.GuidelineSnapCheck(y, true);
    EXPECT_EQ(y, 104) << "a vertical guideline snaps x only";
}

// Without an animation a new guideline lives only in the ruler's working copy. Rebuilding with one
// replaces that copy with the animation's empty list, so the guideline is lost and must not slip
// into the animation.
TEST_F(LayoutGuidelineTest, WithoutAnAnimationGuidelinesAreNotKept) {
    core.Rebuild(nullptr);
    clickLeftBand(40);
    EXPECT_EQ(core.ruler.GetGuidelineCount(), 1);
    core.Rebuild(walk);
    EXPECT_EQ(core.ruler.GetGuidelineCount(), 0);
    EXPECT_TRUE(walk->guidelines.empty());
}

} // namespace
