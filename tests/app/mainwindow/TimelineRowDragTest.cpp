// A row drag in the timeline's tree of the main window, over the playback
// scene: pressed on the show box of a row not yet selected, the drag first
// clicks the box, whose undo step rebuilds the tree through the views.
#include "MainWindowFixture.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/DragDrop.h"
#include "tests/platform/rtl/MoTestFolder.h"

namespace {

class TimelineRowDrag : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(openPlaybackScene(folder), nullptr);
    }
    void TearDown() override {
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        MainWindowFixture::TearDown();
    }
    MoTestFolder folder;
};

TEST_F(TimelineRowDrag, ADragFromTheShowBoxOfAnUnselectedRowDragsTheRowOfTheRebuiltTree) {
    using R = FrameControlRow;
    TFrameControlFloating* panel = FrameControlFloating;
    ASSERT_NE(panel, nullptr);
    MoAnime* anime = gController.getAnimation_();
    ASSERT_TRUE(anime && anime->animePack);
    MoPart* part = anime->animePack->model->findPart(u"mirror");
    ASSERT_NE(part, nullptr);
    const FrameControlRow* row = panel->FindPartRow(part);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->m_bSelected);
    ASSERT_TRUE(part->show);

    ASSERT_EQ(panel->TreeVSB->Value(), 0) << "the tree shows its top";
    const TPointF box(float(R::ButtonMargin + R::ButtonWidth / 2), float(row->m_TreeRect.Top + R::ItemHeight / 2));
    MoUiTest::MouseDown(panel->Tree, box);
    MoUiTest::MouseMove(panel->Tree, {box.X + 8, box.Y + 8}, {ssLeft});
    EXPECT_FALSE(part->show) << "the drag clicked the box first";
    EXPECT_TRUE(panel->treeDragging_);
    EXPECT_EQ(panel->treePressHit_.row, panel->FindPartRow(part)) << "the pressed part's row in the rebuilt tree";
    MoDragCancel();
    MoUiTest::MouseUp(panel->Tree, {box.X + 8, box.Y + 8});
}

}  // namespace
