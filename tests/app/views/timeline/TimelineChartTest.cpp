// The key chart under the mouse: presses, double clicks, the context menu,
// rubber bands and Shift ranges, key drags and drops, and its keys.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoTimelineHost.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

using R = FrameControlRow;
using Kind = MoAttributeKind;
using Keys = TFrameControlFloating::RowKeySet;
using AttrKeys = TFrameControlFloating::AttrKeySet;

// The keyboard as a test holds it: Space and the modifier keys.
class HeldKeys final : public MoDisplayServices {
public:
    // The constructor installs this object as the display services and keeps the one it replaced,
    // and the destructor puts that one back. A test holds it as a local, so the keyboard is
    // restored even when an ASSERT leaves the test early.
    HeldKeys() : previous_(setMoDisplayServices(this)) {}
    ~HeldKeys() override { setMoDisplayServices(previous_); }
    bool isSpaceKeyDown() override { return space; }
    TShiftState modifierKeys() override { return modifiers; }
    bool space = false;
    TShiftState modifiers;

private:
    // Held only to be reinstalled; it is not deleted here.
    MoDisplayServices* previous_;
};

class TimelineChart : public testing::Test {
protected:
    // The panel is shown and the pending events are processed, so a test starts with a window that
    // is laid out.
    void SetUp() override {
        panel.Show();
        MoUiTest::ProcessEvents();
    }
    void TearDown() override { panel.Hide(); }

    // The chart point at the middle of a row's line of the kind at a frame.
    TPointF cell(MoPart* part, int frame, Kind kind = Kind::invalid) {
        // The middle of the cell in content coordinates, which is the chart point while nothing is
        // scrolled. Frame 10 at 16 px columns gives x = 10 * 16 + 8 = 168.
        const FrameControlRow& row = f.row(part);
        int top = row.m_TreeRect.Top;
        int height = R::ItemHeight;
        if (kind != Kind::invalid) {
            // Attribute lines lie below the part's own line in the map's order, so the line's
            // index is its distance from the beginning. The row must have a line of this kind;
            // otherwise the index is the number of lines and the point falls below the last one.
            top += R::ItemHeight + int(std::distance(row.m_AttrLines.begin(), row.m_AttrLines.find(kind))) *
                                       R::AttrItemHeight;
            height = R::AttrItemHeight;
        }
        return TPointF(float(frame * R::FrameWidth + R::FrameWidth / 2), float(top + height / 2));
    }
    // Calls the chart's handler directly. Tests that need a pointer grab or a menu go through
    // MoUiTest instead, which sends events to the control.
    void press(TPointF at, TShiftState shift = {}, TMouseButton button = mbLeft) {
        panel.ChartMouseDown(panel.Chart, button, shift, at.X, at.Y);
    }
    void release(TPointF at, TShiftState shift = {}) { panel.ChartMouseUp(panel.Chart, mbLeft, shift, at.X, at.Y); }
    void click(TPointF at, TShiftState shift = {}) {
        press(at, shift);
        release(at, shift);
    }
    // The depth of the pack's undo stack. Tests compare it before and after an action rather than
    // rely on an absolute value.
    std::size_t undoSteps() const { return f.pack->undoBuffer()->undoStack().size(); }

    // The panel reference below is bound from this member, so the fixture has to be declared
    // first.
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
};

// Space with the left button and the middle button alone both grab the chart for scrolling. The
// presses land on frame 20, so a press taken as an ordinary one would move the frame from 0 and
// replace the selection.
TEST_F(TimelineChart, HandScrollsChangeNeitherFrameNorSelection) {
    f.anime->settings.frameCount = 200;
    panel.RebuildRows(false, true, true);
    // The selection is written directly, as a click would also move the current frame.
    panel.chartKeySelection_ = {{&f.row(f.body), 10}};
    HeldKeys keys;
    keys.space = true;
    press(cell(f.body, 20));
    // A hand scroll is not recorded as a chart press, so no band or key drag can grow out of it.
    EXPECT_TRUE(panel.chartMouseDown_ == false);
    release(cell(f.body, 20));
    // Space is let go so that the middle button is tested by itself.
    keys.space = false;
    press(cell(f.body, 20), {}, mbMiddle);
    release(cell(f.body, 20));
    EXPECT_EQ(panel.currentFrame(), 0);
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&f.row(f.body), 10}}));
}

// A press on the canvas drops the chart's key selection through the
// controller's timeline host: the keys and the count text go.
TEST_F(TimelineChart, TheHostsClearDropsTheKeySelection) {
    click(cell(f.body, 10));
    click(cell(f.arm, 5), {ssCommand});
    ASSERT_EQ(panel.chartKeySelection_.size(), 2u);
    MoTimelineHost* host = MoGetControllerHosts().timeline;
    // The panel itself is the registered host, so the call below takes the same route as one from
    // the controller.
    ASSERT_EQ(host, &panel);
    host->clearChartSelection();
    EXPECT_TRUE(panel.chartKeySelection_.empty());
    EXPECT_TRUE(panel.chartAttrKeySelection_.empty());
    EXPECT_EQ(panel.activeRow_, &f.row(f.arm)) << "the rows stay selected";
}

// Each click starts from the state the previous one left, so the order matters. The body has
// part-line keys at 0, 10 and 20 and the arm at 5 and 15.
TEST_F(TimelineChart, PressesSelectKeys) {
    FrameControlRow& body = f.row(f.body);
    FrameControlRow& arm = f.row(f.arm);
    click(cell(f.body, 10));
    EXPECT_EQ(panel.currentFrame(), 10);
    EXPECT_EQ(panel.activeRow_, &body);
    EXPECT_EQ(gController.getPart_(), f.body);
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&body, 10}})) << "an unselected key, selected alone";
    click(cell(f.arm, 5), {ssCommand});
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&body, 10}, {&arm, 5}})) << "Command adds";
    click(cell(f.arm, 5));
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&body, 10}, {&arm, 5}})) << "a selected key keeps the selection";
    click(cell(f.body, 10), {ssCommand});
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&arm, 5}})) << "Command removes";
    EXPECT_EQ(panel.InfoText->Text(), u"1 item(s) selected");
    // Part-line keys and attribute keys are kept in two sets, and chartAttrMode_ tells which one
    // is in use. Pressing an attribute line empties the other set.
    click(cell(f.body, 20, Kind::HIDE));
    EXPECT_TRUE(panel.chartAttrMode_);
    EXPECT_TRUE(panel.chartKeySelection_.empty()) << "an attribute line drops the part-line keys";
    EXPECT_EQ(panel.chartAttrKeySelection_, (AttrKeys{{Kind::HIDE, 20}}));
    // The hand has a key at frame 3 but is locked, so the press does not even make its row active.
    click(cell(f.hand, 3));
    EXPECT_EQ(panel.activeRow_, &body) << "a locked row takes no press";
    // The head has keys at 0 and 4 only. Frame 7 is an empty cell: the frame moves and the
    // selection is cleared.
    click(cell(f.head, 7));
    EXPECT_TRUE(panel.chartKeySelection_.empty()) << "an empty cell selects nothing";
    EXPECT_EQ(panel.currentFrame(), 7);
    // 12.5 columns of 16 px is x = 200, the middle of frame 12, at a height where there is no row.
    click(TPointF(12.5f * R::FrameWidth, float(panel.treeExtent_.Bottom + 30)));
    EXPECT_EQ(panel.currentFrame(), 12) << "below the rows: the frame only";
}

// A double click on an empty part-line cell adds keys, and on a cell with a key it toggles the
// part's visibility. Both arrive as a single press with ssDouble.
TEST_F(TimelineChart, DoubleClicksAddKeysAndToggleHide) {
    gController.SetCurrentPart(f.head, Kind::invalid, false);
    const std::size_t before = undoSteps();
    press(cell(f.head, 12), {ssDouble});
    EXPECT_EQ(undoSteps(), before + 1) << "one undo step";
    EXPECT_TRUE(f.anime->anime(f.head)->getAttribute(Kind::POSX)->keyframeDic_.count(12));

    const MoAttribute* hide = f.anime->anime(f.body)->getAttribute(Kind::HIDE);
    // The body has a POSX key at 0 but its HIDE keys are at 10 and 20, so the toggle has to create
    // a HIDE key.
    ASSERT_FALSE(hide->keyframeDic_.count(0));
    press(cell(f.body, 0), {ssDouble});
    EXPECT_TRUE(hide->keyframeDic_.count(0)) << "a part-line key toggles hide";
    const std::size_t steps = undoSteps();
    press(cell(f.body, 10), {ssDouble, ssCommand});
    EXPECT_EQ(undoSteps(), steps) << "with Command nothing";
}

// The strictVer4 setting is read when the menu opens, so changing it between two right clicks is
// enough to change the commands offered.
TEST_F(TimelineChart, TheContextMenuFollowsStrictVersion4) {
    // A context menu opens only in an active application, so the panel is shown through showActive
    // and the state is asserted before any click.
    f.showActive();
    ASSERT_TRUE(MoIsApplicationActive());
    std::vector<std::vector<UnicodeString>> shown;
    // The chooser stands in for the user. It records each item's command and returns null, which
    // picks nothing and lets the test go on.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        std::vector<UnicodeString> commands;
        for (TMenuItem* item : items) commands.push_back(item->TagString());
        shown.push_back(commands);
        return nullptr;
    });
    MoUiTest::MouseDown(panel.Chart, cell(f.body, 10), mbRight);
    MoUiTest::MouseUp(panel.Chart, cell(f.body, 10), mbRight);
    EXPECT_EQ(panel.currentFrame(), 10) << "the press reached the chart";
    f.project->settings_.strictVer4 = true;
    MoUiTest::MouseDown(panel.Chart, cell(f.body, 10), mbRight);
    MoUiTest::MouseUp(panel.Chart, cell(f.body, 10), mbRight);
    // The chooser refers to locals of this test, so it is removed before an assertion could
    // return.
    MoUiTest::SetPopupMenuChooser(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    auto has = [](const std::vector<UnicodeString>& commands, const char16_t* command) {
        return std::find(commands.begin(), commands.end(), UnicodeString(command)) != commands.end();
    };
    EXPECT_TRUE(has(shown[0], u"CopyAttribute"));
    EXPECT_TRUE(has(shown[0], u"SetupAttributeAddKeyframe"));
    EXPECT_FALSE(has(shown[1], u"CopyAttribute")) << "the version-4 menu";
    EXPECT_FALSE(has(shown[1], u"SetupAttributeAddKeyframe"));
    EXPECT_TRUE(has(shown[1], u"DeleteKeyframe"));
    EXPECT_FALSE(panel.chartMouseDown_);
}

// The band is a rectangle of cells and not of existing keys: the body has no key at 9 or 11, yet
// both cells are selected. During the move the cells are pending, and the release makes them the
// selection.
TEST_F(TimelineChart, RubberBandsAndShiftRanges) {
    FrameControlRow& body = f.row(f.body);
    FrameControlRow& head = f.row(f.head);
    const TPointF anchor = cell(f.body, 10);
    press(anchor, {ssShift});
    // Left of the anchor by less than a column but more than 14 px.
    panel.ChartMouseMove(panel.Chart, {ssShift}, float(10 * R::FrameWidth - 15), anchor.Y);
    // x = 145 lies in column 9, which spans 144 to 159, while the anchor at 168 lies in column 10.
    EXPECT_EQ(panel.chartPendingKeys_, (Keys{{&body, 9}, {&body, 10}}));
    // x = 178 is column 11, and one row up is the head, which lies directly above the body. Two
    // rows by two columns give four cells.
    panel.ChartMouseMove(panel.Chart, {ssShift}, float(11 * R::FrameWidth + 2), anchor.Y - R::ItemHeight);
    release(TPointF(float(11 * R::FrameWidth + 2), anchor.Y - R::ItemHeight), {ssShift});
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&head, 10}, {&head, 11}, {&body, 10}, {&body, 11}}));
    EXPECT_EQ(panel.InfoText->Text(), u"4 item(s) selected");

    // Shift-clicks: the first replaces by the rectangle from the previous
    // anchor, the second extends from that same anchor.
    click(cell(f.body, 2));
    // The click on frame 2 hit an empty cell and selected nothing, but it set the anchor. This
    // range therefore runs from 2 to 4, and the next one from 2 again to 5.
    click(cell(f.body, 4), {ssShift});
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&body, 2}, {&body, 3}, {&body, 4}}));
    click(cell(f.body, 5), {ssShift});
    EXPECT_EQ(panel.chartKeySelection_, (Keys{{&body, 2}, {&body, 3}, {&body, 4}, {&body, 5}}));
}

// A band begun on an attribute line selects attribute keys of that part only. Ending over the
// hand's row still stretches the frames, from 10 to 12, but adds nothing of the hand.
TEST_F(TimelineChart, AnAttributeBandStaysOnItsPart) {
    press(cell(f.body, 10, Kind::HIDE), {ssShift});
    const TPointF below = cell(f.hand, 12);
    panel.ChartMouseMove(panel.Chart, {ssShift}, below.X, below.Y);
    release(below, {ssShift});
    EXPECT_EQ(panel.chartAttrKeySelection_, (AttrKeys{{Kind::HIDE, 10}, {Kind::HIDE, 11}, {Kind::HIDE, 12}}));
}

// The threshold is exclusive: a move of exactly 4 px is still a click and 5 px starts the drag.
// The drag begun here stays active through all the drops below, as the drop handlers are called by
// hand.
TEST_F(TimelineChart, KeyDragsAndDrops) {
    HeldKeys keys;
    const TPointF at = cell(f.arm, 5);
    press(at);
    panel.ChartMouseMove(panel.Chart, {}, at.X + TFrameControlFloating::DragThreshold, at.Y);
    release(TPointF(at.X + TFrameControlFloating::DragThreshold, at.Y));
    EXPECT_FALSE(panel.keyDragActive_) << "within 4 px no drag starts";

    press(at);
    panel.ChartMouseMove(panel.Chart, {}, at.X + TFrameControlFloating::DragThreshold + 1, at.Y);
    ASSERT_TRUE(panel.keyDragActive_);
    // The chart accepts a drag only when its Source is the chart itself. The object is filled in
    // by hand to stand for the running drag.
    TDragObject drag;
    drag.Source = panel.Chart;
    TDragOperation operation = TDragOperation::None;
    panel.ChartDragOver(panel.Chart, drag, cell(f.arm, 8), operation);
    EXPECT_EQ(operation, TDragOperation::Copy);
    EXPECT_EQ(panel.keyDragFrame_, 8);

    const std::size_t before = undoSteps();
    panel.ChartDragDrop(panel.Chart, drag, cell(f.arm, 5));
    EXPECT_EQ(undoSteps(), before) << "a drop on its own frame";

    TDragObject foreign;
    foreign.Source = panel.Tree;
    // The operation still holds Copy from the call before, so None here shows that the handler
    // actively refuses the drag.
    panel.ChartDragOver(panel.Chart, foreign, cell(f.arm, 9), operation);
    EXPECT_EQ(operation, TDragOperation::None) << "only the chart's own key drag";
    panel.ChartDragDrop(panel.Chart, foreign, cell(f.arm, 9));
    EXPECT_EQ(undoSteps(), before) << "a foreign drop moves nothing";

    // The drag handlers get no shift state, so Option has to come from the display services. Frame
    // 5 dropped on 7 is a shift of 2, which also takes the arm's later key from 15 to 17, all in
    // one undo step.
    keys.modifiers = {ssAlt};
    panel.ChartDragDrop(panel.Chart, drag, cell(f.arm, 7));
    EXPECT_EQ(undoSteps(), before + 1);
    const auto& moved = f.anime->anime(f.arm)->getAttribute(Kind::POSX)->keyframeDic_;
    EXPECT_TRUE(moved.count(7));
    EXPECT_TRUE(moved.count(17)) << "with Option the keys after move too";
    MoDragCancel();
    EXPECT_FALSE(panel.keyDragActive_) << "the drag's end reaches the chart";
    EXPECT_EQ(panel.keyDragFrame_, -1);
}

// A modal run that takes the pointer during a press on a key ends the
// press there, as its release would: the pointer going on afterwards with
// no button held starts no key drag.
TEST_F(TimelineChart, APressCutOffByAModalRunEndsThere) {
    const TPointF at = cell(f.arm, 5);
    // The press goes through the control so that it holds the pointer, which is what the modal run
    // takes away.
    MoUiTest::MouseDown(panel.Chart, at);
    ASSERT_TRUE(panel.chartMouseDown_);
    { MoModalRun run; }
    EXPECT_FALSE(panel.chartMouseDown_);
    EXPECT_FALSE(gIsMouseDragging);
    MoUiTest::MouseUp(panel.Chart, at);
    // A move of 20 px is well over the 4 px threshold, so a press still remembered would start a
    // drag here.
    MoUiTest::MouseMove(panel.Chart, TPointF(at.X + 20, at.Y));
    EXPECT_FALSE(panel.keyDragActive_);
    EXPECT_FALSE(MoDragActive());
}

// A key drag that a modal run or the chart's own menu (a right press while
// the left button is held) cuts off ends where the pointer was when it was
// taken, as its release would: the key is moved there, one undo step,
// before the menu shows.
TEST_F(TimelineChart, AKeyDragCutOffDropsWhereThePointerWas) {
    f.showActive();
    int menus = 0;
    std::size_t stepsAtMenu = 0;
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>&) -> TMenuItem* {
        ++menus;
        // The depth is noted while the menu is being shown, which proves that the key had already
        // moved by then.
        stepsAtMenu = undoSteps();
        return nullptr;
    });
    struct Cut {
        const char* what;
        std::function<void(TPointF)> take;
        // How many menus the interruption is expected to show.
        int menus;
    } cuts[] = {
        {"a modal run", [](TPointF) { MoModalRun run; }, 0},
        {"the chart's menu", [&](TPointF to) { MoUiTest::MouseDown(panel.Chart, to, mbRight); }, 1},
    };
    // The key's present frame. Each case moves it on by three, 5 to 8 and then 8 to 11, short of
    // the arm's other key at 15.
    int frame = 5;
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        menus = 0;
        const std::size_t before = undoSteps();
        const TPointF from = cell(f.arm, frame), to = cell(f.arm, frame + 3);
        MoUiTest::MouseDown(panel.Chart, from);
        // 10 px passes the threshold and starts the drag while the pointer is still near the key's
        // own cell.
        MoUiTest::MouseMove(panel.Chart, TPointF(from.X + 10, from.Y));
        ASSERT_TRUE(panel.keyDragActive_);
        MoUiTest::MouseMove(panel.Chart, to);
        c.take(to);
        EXPECT_FALSE(panel.keyDragActive_);
        EXPECT_FALSE(MoDragActive());
        const auto& keys = f.anime->anime(f.arm)->getAttribute(Kind::POSX)->keyframeDic_;
        EXPECT_TRUE(keys.count(frame + 3) && !keys.count(frame)) << "the key at the pointer";
        EXPECT_EQ(undoSteps(), before + 1);
        EXPECT_EQ(menus, c.menus);
        if (c.menus) EXPECT_EQ(stepsAtMenu, before + 1) << "moved before the menu shows";
        // Both buttons are released in both cases, after the drop has been done. The unchanged
        // undo depth shows that the key is not dropped twice.
        MoUiTest::MouseUp(panel.Chart, to, mbRight);
        MoUiTest::MouseUp(panel.Chart, to);
        EXPECT_EQ(undoSteps(), before + 1) << "the releases move nothing more";
        frame += 3;
    }
    MoUiTest::SetPopupMenuChooser(nullptr);
}

// Right from the last frame goes to 0 and Left from 0 goes back to the last. The handler sets the
// key to 0 when it has used it, so the variable is filled again before the second call.
TEST_F(TimelineChart, ArrowKeysWrapTheFrame) {
    panel.SetCurrentFrame(TimelineFixture::kFrames - 1, false, false);
    Word key = vkRight;
    char16_t character = 0;
    panel.ChartKeyDown(panel.Chart, key, character, {});
    EXPECT_EQ(panel.currentFrame(), 0);
    EXPECT_EQ(key, 0) << "consumed";
    key = vkLeft;
    panel.ChartKeyDown(panel.Chart, key, character, {});
    EXPECT_EQ(panel.currentFrame(), TimelineFixture::kFrames - 1);
}

}  // namespace
