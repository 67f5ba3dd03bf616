// Rebuilding and laying out the rows: status fields, which attribute lines
// a row shows, folding, stripes and the content extents.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/model/MoPart.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Checks what the panel shows for the fixture's animation, then for none. The chart is as wide as
// 30 frames times the frame width, and as tall as the tree because both sides show the same rows.
TEST(TimelineLayout, ShowsTheAnimationAndNothingWithoutOne) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    EXPECT_EQ(panel.TotalFramesEdit->Text(), u"30");
    EXPECT_EQ(panel.UnitTimeEdit->Text(), u"30");
    EXPECT_EQ(panel.Text_PartsCountNum->Text(), u"9");
    EXPECT_EQ(panel.chartExtent_.Right, TimelineFixture::kFrames * FrameControlRow::FrameWidth);
    EXPECT_EQ(panel.chartExtent_.Bottom, panel.treeExtent_.Bottom);

    // Without an animation the count and frame fields read 0 but the unit time is blank, and the
    // rows are dropped with the extents.
    panel.Rebuild(nullptr);
    for (TEdit* edit : {panel.FrameTimeEdit, panel.TotalFramesEdit, panel.StartFrameEdit, panel.EndFrameEdit})
        EXPECT_EQ(edit->Text(), u"0") << edit->Name().ToUtf8();
    EXPECT_EQ(panel.Text_PartsCountNum->Text(), u"0");
    EXPECT_EQ(panel.UnitTimeEdit->Text(), u"");
    EXPECT_FALSE(panel.ContentLayout->Enabled());
    EXPECT_EQ(panel.rootRow_, nullptr);
    EXPECT_TRUE(panel.displayedRows_.empty());
    EXPECT_EQ(panel.chartExtent_.Right, 0);
}

}  // namespace
