// The time slider: Shift play ranges mirrored in the player, label drags,
// the label zone with small tool bar icons, and no player animation.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPart.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using R = FrameControlRow;
using MoUiTest::ShownAt;

// The player as the slider sees it: the animation it holds and its range.
class Player final : public MoPreviewPlayerHost {
public:
    explicit Player(MoAnime* held) : held_(held), previous_(MoGetControllerHosts().player) {
        MoGetControllerHosts().player = this;
    }
    ~Player() override { MoGetControllerHosts().player = previous_; }
    MoAnime* anime() const override { return held_; }
    void setPlayRange(bool set, int first, int last) override {
        rangeSet = set;
        rangeFirst = first;
        rangeLast = last;
    }
    MoAnime* held_;
    bool rangeSet = false;
    int rangeFirst = 0, rangeLast = 0;

private:
    MoPreviewPlayerHost* previous_;
};

class TimelineSlider : public testing::Test {
protected:
    float x(int frame) const { return float(frame * R::FrameWidth + R::FrameWidth / 2); }
    void press(int frame, float y, TShiftState shift = {}) {
        panel.ChartSliderMouseDown(panel.ChartSlider, mbLeft, shift, x(frame), y);
    }
    void move(int frame, float y, TShiftState shift = {}) { panel.ChartSliderMouseMove(panel.ChartSlider, shift, x(frame), y); }
    void release(int frame, float y, TShiftState shift = {}) {
        panel.ChartSliderMouseUp(panel.ChartSlider, mbLeft, shift, x(frame), y);
    }
    MoLabel* addLabel(const char16_t* name, int frame) {
        auto* label = new MoLabel{name, frame};
        f.anime->labels.push_back(label);
        return label;
    }

    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
};

TEST_F(TimelineSlider, TheRulerNumbersEveryTenthFrameAndTicksEveryFifthLong) {
    f.anime->settings.frameCount = 25;
    f.anime->settings.endFrame = 24;
    panel.RebuildRows(false, true, true);
    panel.SetCurrentFrame(13, false, false);   // the thumb away from the numbers
    const int width = int(panel.ChartSlider->Width()), height = int(panel.ChartSlider->Height());
    TBitmap slider(width, height);
    TCanvas* canvas = MoBitmapCanvas(slider);
    canvas->BeginScene();
    canvas->Clear(0xFF000000);
    panel.ChartSliderPaint(panel.ChartSlider, canvas, slider.BoundsF());
    canvas->EndScene();
    // Bright text pixels in the number band above a column.
    auto numbered = [&](int frame) {
        const int centre = frame * R::FrameWidth + R::FrameWidth / 2;
        for (int y = 2; y < 16; ++y)
            for (int x = centre - 10; x <= centre + 10; ++x)
                if (x >= 0 && (slider.Pixel(x, y) & 0xFF) > 0xC0) return true;
        return false;
    };
    for (int frame : {0, 10, 20}) EXPECT_TRUE(numbered(frame)) << "frame " << frame;
    for (int frame : {5, 15}) EXPECT_FALSE(numbered(frame)) << frame;
    auto tick = [&](int frame, int y) { return slider.Pixel(frame * R::FrameWidth + R::FrameWidth / 2, y) != 0xFF000000u; };
    EXPECT_TRUE(tick(5, height - 12)) << "long tick";
    EXPECT_FALSE(tick(6, height - 12)) << "short tick";
    EXPECT_TRUE(tick(6, height - 7));
}

TEST_F(TimelineSlider, ShiftClicksSetThePlayRangeInThePlayerToo) {
    Player player(f.anime);
    struct Step {
        int frame;
        int first, last;
    } steps[] = {{10, 10, 10}, {20, 10, 20}, {5, 5, 20}};
    for (const Step& s : steps) {
        press(s.frame, 5, {ssShift});
        release(s.frame, 5, {ssShift});
        EXPECT_TRUE(panel.playAreaSet_);
        EXPECT_EQ(panel.playAreaStart_, s.first) << "after " << s.frame;
        EXPECT_EQ(panel.playAreaEnd_, s.last) << "after " << s.frame;
        EXPECT_TRUE(player.rangeSet);
        EXPECT_EQ(player.rangeFirst, s.first);
        EXPECT_EQ(player.rangeLast, s.last);
    }
    press(12, 5);
    release(12, 5);
    EXPECT_EQ(panel.currentFrame(), 12) << "a plain press scrubs";
}

TEST_F(TimelineSlider, ALabelDraggedOverAnOccupiedFrameStaysAtTheLastFreeOne) {
    Player player(f.anime);
    MoLabel* walk = addLabel(u"walk", 4);
    addLabel(u"jump", 7);
    const std::size_t before = f.pack->undoBuffer()->undoStack().size();
    press(4, 30);
    ASSERT_TRUE(panel.labelDragging_);
    move(5, 30);
    move(6, 30);
    move(7, 30);
    EXPECT_EQ(walk->time, 6) << "frame 7 holds another label";
    release(7, 30);
    EXPECT_EQ(walk->time, 6);
    EXPECT_EQ(f.pack->undoBuffer()->undoStack().size(), before + 1) << "one undo step";
}

// A label drag whose pointer a modal run takes ends there as its release
// would: the label stays where it was shown, as one undo step, and the
// pointer passing over the slider afterwards moves it no more.
TEST_F(TimelineSlider, ALabelDragCutOffByAModalRunIsOneStepThere) {
    Player player(f.anime);
    MoLabel* walk = addLabel(u"walk", 4);
    const std::size_t before = f.pack->undoBuffer()->undoStack().size();
    MoUiTest::MouseDown(panel.ChartSlider, TPointF(x(4), 30));
    MoUiTest::MouseMove(panel.ChartSlider, TPointF(x(5), 30));
    MoUiTest::MouseMove(panel.ChartSlider, TPointF(x(6), 30));
    ASSERT_EQ(walk->time, 6);
    { MoModalRun run; }
    EXPECT_FALSE(panel.labelDragging_);
    EXPECT_FALSE(gIsMouseDragging);
    EXPECT_EQ(walk->time, 6);
    EXPECT_EQ(f.pack->undoBuffer()->undoStack().size(), before + 1);
    MoUiTest::MouseUp(panel.ChartSlider, TPointF(x(6), 30));
    move(9, 30);
    EXPECT_EQ(walk->time, 6);
}

TEST_F(TimelineSlider, SmallToolBarIconsWidenTheLabelZone) {
    Player player(f.anime);
    addLabel(u"walk", 4);
    press(4, 18);
    EXPECT_FALSE(panel.labelDragging_) << "y 18 scrubs";
    release(4, 18);
    f.options->ToolBarSmallIcon = true;
    press(4, 18);
    EXPECT_TRUE(panel.labelDragging_);
    release(4, 18);
}

TEST_F(TimelineSlider, WithoutAnAnimationInThePlayerPressesDoNothing) {
    Player player(nullptr);
    press(10, 5, {ssShift});
    move(12, 5, {ssShift});
    release(12, 5, {ssShift});
    EXPECT_FALSE(panel.playAreaSet_);
    EXPECT_EQ(panel.currentFrame(), 0);
}

// Deleting a label frees it, and an undo of a label edit gives the
// animation new label objects: the label the slider marked as current is
// never read again, neither by its painting nor by the label commands.
TEST_F(TimelineSlider, TheCurrentLabelIsNeverReadAfterItsAnimationLetItGo) {
    Player player(f.anime);
    MoLabel* walk = addLabel(u"walk", 4);
    addLabel(u"jump", 16);
    press(4, 30);
    release(4, 30);
    ASSERT_EQ(panel.sliderLabel(), walk);
    auto heldByTheAnimation = [&](const MoLabel* label) {
        return !label || std::count(f.anime->labels.begin(), f.anime->labels.end(), label) == 1;
    };
    panel.Show();
    gEditOperations->deleteLabel(f.anime, walk);
    EXPECT_TRUE(heldByTheAnimation(panel.sliderLabel()));
    ASSERT_TRUE(MoUiTest::GrabToPng(&panel, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/FrameControl-label-gone.png"));
    EXPECT_TRUE(heldByTheAnimation(panel.currentLabel_));

    // The same while the label is dragged: the release moves nothing that is gone.
    press(16, 30);
    ASSERT_TRUE(panel.labelDragging_);
    move(18, 30);
    f.pack->undoBuffer()->undo();
    move(19, 30);
    release(19, 30);
    EXPECT_FALSE(panel.labelDragging_);
    EXPECT_TRUE(heldByTheAnimation(panel.sliderLabel()));
    EXPECT_TRUE(MoUiTest::GrabToPng(&panel, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/FrameControl-label-gone.png"));
    panel.Hide();
}

// The panel in the middle of the user's gestures, a picture at each step
// that shows what the step adds: a play range with two labels and a rubber
// band over four cells, a key dragged over frame 14, and a row dragged onto
// another's right half (to become its child).
TEST_F(TimelineSlider, GesturesGrabbedForReview) {
    Player player(f.anime);
    addLabel(u"walk", 4);
    addLabel(u"jump", 16);
    panel.Show();
    MoUiTest::ProcessEvents();
    const UnicodeString forms = UnicodeString(MO_ARTIFACT_DIR) + u"/forms/";
    auto cell = [&](MoPart* part, int frame) {
        return TPointF(x(frame), float(f.row(part).m_TreeRect.Top + R::ItemHeight / 2));
    };
    const auto grey = [](TAlphaColorRec c) { return c.R() == c.B() && c.G() == c.B(); };
    const auto olive = [](TAlphaColorRec c) { return c.R() == c.G() && c.G() > c.B() + 0x30; };
    const auto green = [](TAlphaColorRec c) { return c.G() > c.R() + 0x30; };

    // Shift-clicks on the ruler set the play range; a Shift-drag over the
    // chart, not yet released, is the band.
    for (int frame : {3, 18}) MoUiTest::Click(panel.ChartSlider, TPointF(x(frame), 5), mbLeft, {ssShift});
    ASSERT_TRUE(player.rangeSet);
    EXPECT_EQ(player.rangeFirst, 3);
    EXPECT_EQ(player.rangeLast, 18);
    const std::unique_ptr<TBitmap> before = MoUiTest::Grab(&panel);
    MoUiTest::MouseDown(panel.Chart, cell(f.head, 2), mbLeft, {ssShift});
    MoUiTest::MouseMove(panel.Chart, cell(f.legs, 3), {ssShift});
    std::unique_ptr<TBitmap> shown = MoUiTest::Grab(&panel, forms + u"FrameControl-gestures.png");
    for (int frame : {3, 9, 12}) EXPECT_TRUE(olive(ShownAt(*shown, panel.ChartSlider, TPointF(x(frame), 10)))) << frame;
    for (int frame : {1, 19, 25}) EXPECT_TRUE(grey(ShownAt(*shown, panel.ChartSlider, TPointF(x(frame), 10)))) << frame;
    for (int frame : {4, 16}) EXPECT_TRUE(green(ShownAt(*shown, panel.ChartSlider, TPointF(x(frame), 30)))) << frame;
    EXPECT_FALSE(green(ShownAt(*shown, panel.ChartSlider, TPointF(x(9), 30))));
    // The band tints its cells: on the legs, against the picture before it;
    // on the head, whose row the press made the active one, against the
    // head's own empty cells beside it.
    auto shownIn = [&](const TBitmap& picture, MoPart* part, int frame) {
        return ShownAt(picture, panel.Chart, cell(part, frame) + TPointF(0, -6));
    };
    for (int frame : {1, 2, 3, 4})
        EXPECT_EQ(shownIn(*shown, f.legs, frame) != shownIn(*before, f.legs, frame), frame == 2 || frame == 3) << frame;
    EXPECT_EQ(shownIn(*shown, f.head, 6), shownIn(*shown, f.head, 7));
    for (int frame : {2, 3}) EXPECT_NE(shownIn(*shown, f.head, frame), shownIn(*shown, f.head, 6)) << frame;
    MoUiTest::MouseUp(panel.Chart, cell(f.legs, 3), mbLeft, {ssShift});

    // A key of the body pressed and moved past the drag threshold drags;
    // over frame 14 its column lights up.
    const std::unique_ptr<TBitmap> still = MoUiTest::Grab(&panel);
    const TPointF key = cell(f.body, 10);
    MoUiTest::MouseDown(panel.Chart, key);
    MoUiTest::MouseMove(panel.Chart, key + TPointF(TFrameControlFloating::DragThreshold + 1, 0));
    TDragObject drag;
    drag.Source = panel.Chart;
    TDragOperation operation = TDragOperation::None;
    panel.ChartDragOver(panel.Chart, drag, cell(f.body, 14), operation);
    EXPECT_EQ(operation, TDragOperation::Copy);
    shown = MoUiTest::Grab(&panel, forms + u"FrameControl-gestures-keydrag.png");
    for (MoPart* part : {f.root, f.arm})
        for (int frame : {13, 14, 15}) {
            const TPointF p = cell(part, frame);
            EXPECT_EQ(ShownAt(*shown, panel.Chart, p) != ShownAt(*still, panel.Chart, p), frame == 14)
                << part->name.ToUtf8() << " at " << frame;
        }
    MoDragCancel();
    MoUiTest::MouseUp(panel.Chart, key + TPointF(TFrameControlFloating::DragThreshold + 1, 0));

    // The head's row dragged over the right half of the arm's: a bar along
    // the arm's foot from the middle on.
    const TPointF head(120, float(f.row(f.head).m_TreeRect.Top + 10));
    MoUiTest::MouseDown(panel.Tree, head);
    MoUiTest::MouseMove(panel.Tree, head + TPointF(6, 6));
    const std::unique_ptr<TBitmap> dragged = MoUiTest::Grab(&panel);
    drag.Source = panel.Tree;
    const float width = panel.Tree->Width();
    panel.TreeDragOver(panel.Tree, drag, TPointF(width * 0.75f, float(f.row(f.arm).m_TreeRect.Top + 10)), operation);
    EXPECT_EQ(operation, TDragOperation::Copy);
    shown = MoUiTest::Grab(&panel, forms + u"FrameControl-gestures-drop.png");
    const float foot = float(f.row(f.arm).m_TreeRect.Top + R::ItemHeight - 1);
    for (float share : {0.25f, 0.6f, 0.9f}) {
        const TPointF p(width * share, foot);
        EXPECT_EQ(ShownAt(*shown, panel.Tree, p) != ShownAt(*dragged, panel.Tree, p), share > 0.5f) << share;
    }
    MoDragCancel();
    MoUiTest::MouseUp(panel.Tree, head + TPointF(6, 6));
    panel.Hide();
}

}  // namespace
