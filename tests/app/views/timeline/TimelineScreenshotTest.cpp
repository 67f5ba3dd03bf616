// The panel on the fixture pack grabbed for review: nested, hidden, locked
// and instance parts, unfolded attribute lines, keys of each kind, HIDE
// keys, a selected row and two selected keys.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

TEST(TimelineScreenshot, FixturePackGrabbedForReview) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.SelectRow(true, &f.row(f.body), MoAttributeKind::invalid);
    panel.chartKeySelection_ = {{&f.row(f.body), 10}, {&f.row(f.head), 4}};
    panel.SetCurrentFrame(12, true, true);
    panel.Show();
    MoUiTest::ProcessEvents();

    const std::unique_ptr<TBitmap> shot =
        MoUiTest::Grab(&panel, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/FrameControl.png");
    EXPECT_EQ(shot->Width(), 1057);
    EXPECT_EQ(shot->Height(), 808);
    panel.Hide();
}

}  // namespace
