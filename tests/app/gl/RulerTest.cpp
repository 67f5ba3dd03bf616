// Guidelines and rulers: hit ranges, the guideline list, snapping, the
// ruler's steps and label indents, and the gestures that drag guidelines.

#include "app/gl/MoRuler.h"

#include <gtest/gtest.h>

namespace {

const MoRgba<float> grey{0.5f, 0.5f, 0.5f, 1};

TEST(GuidelineTest, HorizontalLineIsHitWithinEightModelUnits) {
    MoGuideline g;
    g.SetLineType(MoGuideline::LineHorizontal);
    g.SetPosition(100);
    struct Case {
        float modelY;
        bool hit;
    } cases[] = {{93.0f, true}, {107.9f, true}, {100, true}, {92.9f, false}, {108.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g.IsInside(0, static_cast<int>(c.modelY)), c.hit) << c.modelY;
    g.SetLineType(MoGuideline::LineNone);
    EXPECT_FALSE(g.IsInside(0, 100));
}

TEST(GuidelineTest, ListOperationsClampTypesAndKeepFreedSlots) {
    MoRuler ruler;
    ruler.AddGuidelineParam(1, 2, 40, grey);
    ruler.AddGuidelineParam(3, 7, 50, grey);   // out of range: both stored as 0
    int line = -1, disp = -1, pos = 0;
    MoRgba<float> color;
    ruler.GetGuidelineParam(1, line, disp, pos, color);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(disp, 0);
    EXPECT_EQ(pos, 50);
    line = 9;
    ruler.GetGuidelineParam(5, line, disp, pos, color);   // invalid index: untouched
    EXPECT_EQ(line, 9);

    EXPECT_FALSE(ruler.DeleteSelectedGuideline());
    // On the left ruler at the guideline's height.
    EXPECT_TRUE(ruler.SelectGuidelineByPosition(5, 200, MoVector2(0, 41.5f)));
    EXPECT_TRUE(ruler.DeleteSelectedGuideline());
    EXPECT_EQ(ruler.GetGuidelineCount(), 2);
    EXPECT_EQ(ruler.GetSelectedIndex(), -1);
    // Away from both rulers nothing is found, even over a guideline.
    ruler.AddGuidelineParam(1, 1, 0, grey);
    EXPECT_EQ(ruler.GetGuidelineIndexByPosition(100, 100, MoVector2(0, 0)), -1);
    EXPECT_FALSE(ruler.SelectGuidelineByPosition(5, 5, MoVector2(0, 0)));   // the corner
}

TEST(GuidelineTest, NearestGuidelineTakesTheFirstOfEqualDistances) {
    MoRuler ruler;
    EXPECT_FLOAT_EQ(ruler.GetNearestGuidelinePosition(10.7f, true), 10.7f);
    ruler.AddGuidelineParam(1, 1, 5, grey);
    ruler.AddGuidelineParam(1, 1, 16, grey);
    ruler.AddGuidelineParam(2, 1, 11, grey);
    EXPECT_FLOAT_EQ(ruler.GetNearestGuidelinePosition(10.7f, true), 5.0f);
    EXPECT_FLOAT_EQ(ruler.GetNearestGuidelinePosition(10.7f, false), 11.0f);
}

TEST(RulerTest, MajorStepAndDivisionsFollowTickAndZoom) {
    MoRuler ruler;
    struct Case {
        float zoom;
        int step;
    } cases[] = {{1, 32}, {0.5f, 64}, {0.4f, 96}, {4, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(ruler.MajorStep(c.zoom), c.step) << c.zoom;
    struct Div {
        int tick, division, safe;
    } divs[] = {{32, 4, 4}, {30, 4, 3}, {7, 4, 1}, {32, 0, 0}};
    for (const Div& d : divs) {
        ruler.SetTick(d.tick);
        ruler.SetTickDiv(d.division);
        EXPECT_EQ(ruler.GetSafeDiv(), d.safe) << d.tick << "/" << d.division;
    }
}

TEST(RulerTest, OverlappingLabelsStackAwayFromTheRuler) {
    IndentCalc indents(3);
    const int width = 16, label = 20;
    // Two horizontal guidelines 10 units apart at zoom 1.
    EXPECT_EQ(indents.Get(100, width, label, true), 4);
    EXPECT_EQ(indents.Get(110, width, label, true), 4 + label + 4);
    EXPECT_EQ(indents.Get(300, width, label, true), 4);   // far away: back at the ruler
    EXPECT_EQ(indents.Get(300, width, label, true), 0);   // no free region left
}

TEST(RulerTest, GesturesDragGuidelinesOutOfTheRulers) {
    MoRuler ruler;
    int cursor = 99;
    // The corner is handled and changes nothing.
    EXPECT_TRUE(ruler.OnMouseDown(true, false, 4, 4, MoVector2(0, 0), cursor));
    EXPECT_EQ(ruler.GetGuidelineCount(), 0);
    EXPECT_TRUE(ruler.OnMouseMove(false, false, 4, 4, MoVector2(0, 0), cursor));
    EXPECT_EQ(cursor, MoRulerCursor::Default);

    // Left ruler: a horizontal guideline at the pointer's model y, dragging.
    EXPECT_TRUE(ruler.OnMouseDown(true, false, 5, 200, MoVector2(33.7f, -20.4f), cursor));
    ASSERT_EQ(ruler.GetGuidelineCount(), 1);
    int line, disp, pos;
    MoRgba<float> color;
    ruler.GetGuidelineParam(0, line, disp, pos, color);
    EXPECT_EQ(line, MoGuideline::LineHorizontal);
    EXPECT_EQ(pos, -20);
    EXPECT_EQ(disp, MoGuideline::DispDotted);
    EXPECT_FLOAT_EQ(color.r, 170 / 255.0f);
    EXPECT_EQ(cursor, MoRulerCursor::SizeNS);
    EXPECT_EQ(ruler.GetDragIndex(), 0);
    EXPECT_TRUE(ruler.OnMouseMove(true, false, 300, 250, MoVector2(0, 57.9f), cursor));
    EXPECT_TRUE(ruler.OnMouseUp(false, false, 300, 250, MoVector2(0, 60.2f), cursor));
    ruler.GetGuidelineParam(0, line, disp, pos, color);
    EXPECT_EQ(pos, 60);
    EXPECT_EQ(ruler.GetDragIndex(), -1);

    // Top ruler: vertical; the right button on a guideline starts no drag.
    ruler.SetGuidelineSetting(MoRgba<unsigned char>{10, 20, 30, 255}, true);
    EXPECT_TRUE(ruler.OnMouseDown(true, false, 200, 5, MoVector2(12.9f, 0), cursor));
    EXPECT_TRUE(ruler.OnMouseUp(false, false, 200, 5, MoVector2(12.9f, 0), cursor));
    ruler.GetGuidelineParam(1, line, disp, pos, color);
    EXPECT_EQ(line, MoGuideline::LineVertical);
    EXPECT_EQ(pos, 12);
    EXPECT_EQ(disp, MoGuideline::DispSolid);
    EXPECT_EQ(cursor, MoRulerCursor::SizeWE);   // hovering over it after the release
    EXPECT_TRUE(ruler.OnMouseDown(false, true, 200, 5, MoVector2(12.9f, 0), cursor));
    EXPECT_EQ(ruler.GetDragIndex(), -1);

    // A deleted guideline's slot is reused with its colour and display type.
    ASSERT_TRUE(ruler.SelectGuidelineByPosition(5, 100, MoVector2(0, 60)));
    ASSERT_TRUE(ruler.DeleteSelectedGuideline());
    EXPECT_TRUE(ruler.OnMouseDown(true, false, 300, 5, MoVector2(80, 0), cursor));
    EXPECT_EQ(ruler.GetGuidelineCount(), 2);
    ruler.GetGuidelineParam(0, line, disp, pos, color);
    EXPECT_EQ(line, MoGuideline::LineVertical);
    EXPECT_EQ(disp, MoGuideline::DispDotted);
    EXPECT_FLOAT_EQ(color.r, 170 / 255.0f);
    // Away from the rulers nothing is handled.
    EXPECT_TRUE(ruler.OnMouseUp(false, false, 300, 5, MoVector2(80, 0), cursor));
    EXPECT_FALSE(ruler.OnMouseDown(true, false, 300, 300, MoVector2(0, 0), cursor));
}

}  // namespace
