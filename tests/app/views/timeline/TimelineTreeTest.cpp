// The part tree under the mouse and the keys: clicks and drags, boxes and
// fold buttons, the slow-click rename, arrow keys and Tab, and drops.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/settings/MoOptions.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Keys.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

using R = FrameControlRow;
using Kind = MoAttributeKind;

// The timeline is the main window's active pane.
class ActivePane final : public MoMainWindowHost {
public:
    // Puts itself in the shared host slot and remembers who was there; the destructor puts that
    // one back. Objects that take the same slot must therefore be destroyed in the reverse order
    // of their creation, as locals are.
    ActivePane() : previous_(MoGetControllerHosts().mainWindow) { MoGetControllerHosts().mainWindow = this; }
    ~ActivePane() override { MoGetControllerHosts().mainWindow = previous_; }
    UnicodeString activePaneName() const override { return u"FrameControl"; }

private:
    MoMainWindowHost* previous_;
};

// The cell list with one pressed row, the source of its drags.
class PressedList final : public MoCellListHost {
public:
    PressedList() : previous_(MoGetControllerHosts().cellList) { MoGetControllerHosts().cellList = this; }
    ~PressedList() override { MoGetControllerHosts().cellList = previous_; }
    // Answers only for its own drag source, and only while a cell or an animation is set. On false
    // the two outputs are left unwritten. On true one of them may be null, which tells the caller
    // whether a cell or an animation is dragged.
    bool pressedItem(const TObject* source, MoCell** cell, MoAnime** anime) const override {
        if (source != &dragSource || (!pressedCell && !pressedAnime)) return false;
        *cell = pressedCell;
        *anime = pressedAnime;
        return true;
    }
    // Used only for its address: a drag counts as coming from this list when its Source points
    // here.
    TObject dragSource;
    MoCell* pressedCell = nullptr;
    MoAnime* pressedAnime = nullptr;

private:
    MoCellListHost* previous_;
};

// Calls the panel's mouse and key handlers directly, so a test decides exactly which press, move
// and release they see. Tests that need the platform to know about the press use MoUiTest instead.
class TimelineTree : public testing::Test {
protected:
    // A point on a row: its title, or x from the row's own left for a box.
    TPointF title(MoPart* part) {
        const FrameControlRow& row = f.row(part);
        // The title moves right with the depth, so the x does too: 110 for a part at depth 1, 120
        // at depth 2. The y is taken from the row's present place, so a point must be worked out
        // again after the rows move.
        return TPointF(float(10 * row.m_nDepth + 100), float(row.m_TreeRect.Top + 10));
    }
    TPointF at(MoPart* part, float x) { return TPointF(x, float(f.row(part).m_TreeRect.Top + 10)); }
    // Press and release at the same point with no move between them, so this can never turn into a
    // drag.
    void click(TPointF p, TShiftState shift = {}) {
        panel.TreeMouseDown(panel.Tree, mbLeft, shift, p.X, p.Y);
        panel.TreeMouseUp(panel.Tree, mbLeft, shift, p.X, p.Y);
    }
    void key(Word code, TShiftState shift = {}, char16_t character = 0) {
        panel.TreeKeyDown(panel.Tree, code, character, shift);
    }
    std::size_t undoSteps() const { return f.pack->undoBuffer()->undoStack().size(); }
    // The parts come in displayed order from top to bottom, whatever the order of the clicks, and
    // the expected lists below rely on it.
    std::vector<MoPart*> selectedParts() {
        std::vector<MoPart*> parts;
        panel.GetTreeParts(parts);
        return parts;
    }

    // Must stay declared before panel, which is bound to an object the fixture holds.
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
};

// With only the active part's lines shown, lines the user opened on the
// active row open on the part chosen next elsewhere (the canvas) in their
// place; once the record is cleared (a project change), they do not.
TEST_F(TimelineTree, OpenLinesOfTheActiveRowFollowThePartChosenElsewhere) {
    gOptions->frameControlViewSettings.expandActiveAttributeLineOnly = true;
    MoTimelineHost* host = MoGetControllerHosts().timeline;
    ASSERT_EQ(host, &panel);
    click(title(f.head));
    ASSERT_TRUE(f.row(f.head).m_bAttrFolded);
    // The attribute fold button lies 56 pixels in plus 10 per level, so at x 66 for head. The
    // click opens the lines and also records that the active row is expanded, which the next steps
    // depend on.
    click(at(f.head, float(10 * f.row(f.head).m_nDepth + 56)));
    ASSERT_FALSE(f.row(f.head).m_bAttrFolded) << "the fold button opened them";
    EXPECT_TRUE(host->activeRowExpanded());

    // The canvas makes another part current and asks for its lines.
    gController.SetCurrentPart(f.legs, MoAttributeKind::invalid, true);
    // Making the part current does not open anything by itself; this second call moves the open
    // lines over. Legs opens because the record is set, and head folds because only one part may
    // show its lines.
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    EXPECT_FALSE(f.row(f.legs).m_bAttrFolded);
    EXPECT_TRUE(f.row(f.head).m_bAttrFolded);
    EXPECT_TRUE(host->activeRowExpanded());

    // Clears the record but folds nothing: legs still has its lines open afterwards, and the next
    // expand call leaves both rows as they were.
    host->clearActiveRowExpandState();
    EXPECT_FALSE(host->activeRowExpanded());
    gController.SetCurrentPart(f.head, MoAttributeKind::invalid, true);
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    EXPECT_TRUE(f.row(f.head).m_bAttrFolded) << "nothing recorded: the lines stay as they are";
    EXPECT_FALSE(f.row(f.legs).m_bAttrFolded);
}

TEST_F(TimelineTree, FourPixelsAreAClickAndFiveADrag) {
    const TPointF p = title(f.head);
    panel.TreeMouseDown(panel.Tree, mbLeft, {}, p.X, p.Y);
    // Each axis is measured on its own: 4 pixels both across and down is still a click, although
    // the straight distance is about 5.7. Five pixels along one axis, as below, is enough for a
    // drag.
    panel.TreeMouseMove(panel.Tree, {}, p.X + 4, p.Y + 4);
    EXPECT_FALSE(panel.treeDragging_);
    panel.TreeMouseUp(panel.Tree, mbLeft, {}, p.X + 4, p.Y);
    EXPECT_EQ(selectedParts(), std::vector<MoPart*>{f.head}) << "a click";
    EXPECT_EQ(panel.activeRow_, &f.row(f.head));
    EXPECT_EQ(gController.getPart_(), f.head);

    const TPointF q = title(f.legs);
    panel.TreeMouseDown(panel.Tree, mbLeft, {}, q.X, q.Y);
    panel.TreeMouseMove(panel.Tree, {}, q.X + 5, q.Y);
    EXPECT_TRUE(panel.treeDragging_) << "a drag";
    EXPECT_EQ(selectedParts(), std::vector<MoPart*>{f.legs}) << "the unselected row, selected first";
    MoDragCancel();
    EXPECT_FALSE(panel.treeDragging_);
}

// A modal run that takes the pointer during a press on a row ends the
// press there, as its release would: the pointer going on afterwards with
// no button held drags no row.
TEST_F(TimelineTree, APressCutOffByAModalRunDragsNoRowAfterwards) {
    const TPointF p = title(f.legs);
    // The press goes through the platform rather than straight to the handler, because the modal
    // run has to have a pointer to take away.
    MoUiTest::MouseDown(panel.Tree, p);
    ASSERT_TRUE(panel.treeMouseDown_);
    { MoModalRun run; }
    EXPECT_FALSE(panel.treeMouseDown_);
    EXPECT_FALSE(gIsMouseDragging);
    EXPECT_EQ(selectedParts(), std::vector<MoPart*>{f.legs}) << "the press's release selects";
    MoUiTest::MouseUp(panel.Tree, p);
    // 20 pixels is far past the drag threshold, so only the missing press keeps this move from
    // starting a drag.
    panel.TreeMouseMove(panel.Tree, {}, p.X + 20, p.Y + 20);
    EXPECT_FALSE(panel.treeDragging_);
    EXPECT_FALSE(MoDragActive());
}

// A drag of an unselected row clicks it first, and that click may rebuild
// the rows (a show or lock box's edit), as an undo may between press and
// move: the drag carries the pressed part's new row, or ends with its part.
TEST_F(TimelineTree, ARowDragOutlivesARebuildOfTheRows) {
    auto rebuild = [this] { panel.RebuildRows(true, true, true); };
    const struct {
        const char* what;
        // A negative value stands for the title, whose x depends on the row's depth.
        float x;   // from the row's left
        std::function<void()> meanwhile;
        bool drags;
    } cases[] = {
        {"on the title", -1, rebuild, true},
        {"on the show box", float(R::ButtonMargin + R::ButtonWidth / 2), rebuild, true},
        {"on the title, another animation shown", -1, [this] { panel.Rebuild(f.setup); }, false},
        {"on the title, the part removed", -1,
         [this, rebuild] {
             // Nothing is recorded, so legs cannot be brought back by an undo. This case has to
             // stay last, as every case presses on legs.
             MoUndoRecordingGuard recordingOff;
             f.pack->model->removePart(f.legs, true, nullptr, true);
             rebuild();
         },
         false},
    };
    for (const auto& c : cases) {
        // An earlier case may have left the setup animation shown, so each starts from the main
        // one again. The click on head then makes sure legs is unselected when it is pressed.
        panel.Rebuild(f.anime);
        click(title(f.head));
        // The point is fixed before the rows change, since legs may have no row to ask for
        // afterwards.
        const TPointF p = c.x < 0 ? title(f.legs) : at(f.legs, c.x);
        panel.TreeMouseDown(panel.Tree, mbLeft, {}, p.X, p.Y);
        c.meanwhile();
        panel.TreeMouseMove(panel.Tree, {}, p.X + 8, p.Y + 8);
        EXPECT_EQ(panel.treeDragging_, c.drags) << c.what;
        if (c.drags) {
            EXPECT_EQ(panel.treePressHit_.row, &f.row(f.legs)) << c.what << ": the row of the new tree";
            EXPECT_EQ(selectedParts(), std::vector<MoPart*>{f.legs}) << c.what;
        } else {
            // The stored hit must be cleared along with the press, or it would go on pointing at a
            // row of the old tree.
            EXPECT_EQ(panel.treePressHit_.row, nullptr) << c.what;
            EXPECT_FALSE(panel.treeMouseDown_) << c.what << ": the press ended";
        }
        MoDragCancel();
        panel.TreeMouseUp(panel.Tree, mbLeft, {}, p.X + 8, p.Y + 8);
    }
}

// Shift takes every displayed row from the active one to the clicked one, whatever its depth.
// Command takes out only the clicked row: finger stays selected although its parent hand is
// dropped.
TEST_F(TimelineTree, ClicksSelectRowsAndRanges) {
    click(title(f.head));
    click(title(f.arm), {ssShift});
    EXPECT_EQ(selectedParts(), (std::vector<MoPart*>{f.head, f.body, f.hand, f.finger, f.arm}));
    click(title(f.hand), {ssCommand});
    EXPECT_EQ(selectedParts(), (std::vector<MoPart*>{f.head, f.body, f.finger, f.arm}));
    panel.chartKeySelection_ = {{&f.row(f.body), 10}};
    click(title(f.legs));
    EXPECT_EQ(selectedParts(), std::vector<MoPart*>{f.legs});
    EXPECT_TRUE(panel.chartKeySelection_.empty()) << "a tree click drops the key selection";
}

TEST_F(TimelineTree, TheLockOfOneOfSeveralSelectedRowsLocksThemAllInOneStep) {
    click(title(f.head));
    click(title(f.body), {ssCommand});
    const std::size_t before = undoSteps();
    // x 22 lies in the lock box, which starts at 20. Because body is one of several selected rows,
    // the click applies to head as well, and arm and finger below body must end up locked too.
    click(at(f.body, 22));
    EXPECT_EQ(undoSteps(), before + 1) << "one undo step";
    for (MoPart* part : {f.head, f.body, f.arm, f.finger}) EXPECT_TRUE(part->locked) << part->name.ToUtf8();
    EXPECT_FALSE(f.legs->locked);
    click(at(f.head, 22), {ssCommand});
    EXPECT_FALSE(f.head->locked) << "Command: that row only";
    EXPECT_TRUE(f.body->locked);
}

TEST_F(TimelineTree, CollapsingTheParentOfTheCurrentPartMakesItCurrent) {
    click(title(f.finger));
    ASSERT_EQ(gController.getPart_(), f.finger);
    // For depth 1 the children fold starts at 48, so this x of 52 is inside it. Finger, two levels
    // below body, is hidden by the collapse, and the current part may not stay on a hidden row.
    click(at(f.body, float(10 * 1 + 38 + 4)));
    EXPECT_TRUE(f.row(f.body).m_bCollapsed);
    EXPECT_FALSE(f.body->expandChildren);
    EXPECT_EQ(gController.getPart_(), f.body);
}

TEST_F(TimelineTree, ASlowSecondClickRenames) {
    ActivePane pane;
    click(title(f.head));
    // The first click only selects the row; the second, on a row already selected, starts the wait
    // for a rename. The command is sent once that wait runs out, so events are processed before
    // counting, and exactly one is expected.
    click(title(f.head));
    MoUiTest::ProcessEvents(300);
    EXPECT_EQ(std::count(f.dispatched.begin(), f.dispatched.end(), u"RenamePart@1"), 1);

    struct Cancel {
        const char* what;
        std::function<void(TFrameControlFloating&, TPointF)> act;
    } cancels[] = {
        {"a 4-px move", [](TFrameControlFloating& p, TPointF at) { p.TreeMouseMove(p.Tree, {}, at.X + 4, at.Y); }},
        {"a leave", [](TFrameControlFloating& p, TPointF) { p.TreeMouseLeave(p.Tree); }},
        {"a press", [](TFrameControlFloating& p, TPointF at) { p.TreeMouseDown(p.Tree, mbLeft, {}, at.X, at.Y); }},
    };
    for (const Cancel& c : cancels) {
        f.dispatched.clear();
        const TPointF p = title(f.head);
        click(p);
        // Head is already selected here, so the single click above starts the wait, and the action
        // comes before it runs out. The 4-pixel move is too short for a drag yet still cancels the
        // rename.
        c.act(panel, p);
        MoUiTest::ProcessEvents(300);
        panel.TreeMouseUp(panel.Tree, mbLeft, {}, p.X + 50, p.Y);
        EXPECT_TRUE(f.dispatched.empty()) << c.what;
    }
}

TEST_F(TimelineTree, TabIndentsAndOutdents) {
    // Shown top to bottom: holder, shadow, legs, head, body (hand, finger), arm.
    click(title(f.holder));
    // Tab arrives as the character 9, with 0xFF in place of a key code.
    key(0xFF, {}, 9);
    EXPECT_EQ(f.holder->parentPart(), f.root) << "the top-most row has no row above";
    click(title(f.head));
    key(0xFF, {ssShift}, 9);
    EXPECT_EQ(f.head->parentPart(), f.root) << "a child of the root stays";

    click(title(f.body));
    // Hand is selected together with its parent. Only the top-most selected parts are moved, so
    // hand travels inside body and is not made a child of head itself.
    click(title(f.hand), {ssCommand});
    key(0xFF, {}, 9);
    EXPECT_EQ(f.body->parentPart(), f.head) << "body went below the row above it";
    EXPECT_EQ(static_cast<MoPart*>(f.head->firstChild), f.body) << "as the bottom-most child";
    EXPECT_EQ(f.hand->parentPart(), f.body) << "only the parent moved";

    click(title(f.arm));
    key(0xFF, {ssShift}, 9);
    EXPECT_EQ(f.arm->parentPart(), f.head) << "out of body, below it";
    // Children are displayed from the last to the first, so arm coming just before body in the
    // list means it is shown just below it.
    EXPECT_EQ(static_cast<MoPart*>(f.arm->next), f.body);
}

TEST_F(TimelineTree, UpFromAPartLineLandsOnTheLastAttributeLineAbove) {
    click(title(f.hand));
    key(vkUp);
    EXPECT_EQ(panel.activeRow_, &f.row(f.body));
    EXPECT_TRUE(panel.attrLineMode_);
    EXPECT_EQ(panel.selectedAttrLines_, std::set<Kind>{Kind::HIDE});
    key(vkUp);
    EXPECT_EQ(panel.selectedAttrLines_, std::set<Kind>{Kind::POSX});
    key(vkUp);
    EXPECT_FALSE(panel.attrLineMode_) << "up from the first line: the part line";
    EXPECT_EQ(panel.activeRow_, &f.row(f.body));
    // The way back down takes three steps: from the part line to POSX, to HIDE, and then to hand.
    // Attribute lines count as stops only because body is unfolded.
    key(vkDown);
    key(vkDown);
    key(vkDown);
    EXPECT_EQ(panel.activeRow_, &f.row(f.hand)) << "down from the last line: the next row";
    key(vkLeft);
    EXPECT_TRUE(f.row(f.hand).m_bCollapsed);
    key(vkRight, {ssShift});
    EXPECT_TRUE(f.hand->expandAttribute);
}

TEST_F(TimelineTree, DropsMoveTheSelectedParts) {
    TDragObject drag;
    drag.Source = panel.Tree;
    TDragOperation operation = TDragOperation::None;
    click(title(f.body));
    // Finger lies under body by way of hand, so a drop here would put body inside itself. The drag
    // is refused, and no target row may be left behind for a later drop.
    panel.TreeDragOver(panel.Tree, drag, title(f.finger), operation);
    EXPECT_EQ(operation, TDragOperation::None) << "not into its own branch";
    EXPECT_EQ(panel.dropTargetRow_, nullptr);

    click(title(f.head));
    // A point below the last row means the end of the tree, given as position 3, and not a place
    // relative to some row. The drag-over comes first because it sets the position that the drop
    // is to follow.
    panel.TreeDragOver(panel.Tree, drag, TPointF(20, float(panel.treeExtent_.Bottom + 10)), operation);
    EXPECT_EQ(operation, TDragOperation::Copy);
    EXPECT_EQ(panel.dropPosition_, 3);
    panel.TreeDragDrop(panel.Tree, drag, TPointF(20, float(panel.treeExtent_.Bottom + 10)));
    // The root's first child, which the tree shows at the bottom.
    EXPECT_EQ(f.head->parentPart(), f.root);
    EXPECT_EQ(f.root->firstChild, f.head);
    EXPECT_EQ(panel.displayedRows_.back()->m_pPart, f.head) << "the bottom row";

    TDragObject foreign;
    foreign.Source = panel.Chart;
    panel.TreeDragOver(panel.Tree, foreign, title(f.legs), operation);
    EXPECT_EQ(operation, TDragOperation::None) << "neither the tree nor the cell list";
}

// For each pressed cell or animation the drag-over has to accept or refuse it, and the drop then
// makes a part under legs or nothing. The part's type follows the source: mesh for a mesh cell,
// normal for another cell, instance for an animation.
TEST_F(TimelineTree, CellListDropsCreateParts) {
    PressedList list;
    MoCell mesh, plain;
    mesh.name = u"wing";
    mesh.ismesh = true;
    plain.name = u"eye";
    MoAnime* run = nullptr;
    {
        MoUndoRecordingGuard recordingOff;
        auto* other = new MoAnimePack();
        other->name = u"other";
        other->path = u"other.moae";
        f.project->addAnimePack(other);
        run = other->createAnime(u"run", true, false);
    }
    TDragObject drag;
    drag.Source = &list.dragSource;
    struct Case {
        const char* what;
        MoCell* cell;
        MoAnime* anime;
        MoPartType type;
        // Checked as the beginning of the created part's name, so anything added after it is
        // allowed. An instance is named from the pack and the animation: other and run give
        // other_run.
        UnicodeString name;   // empty: the drop is refused
    } cases[] = {
        {"a mesh cell", &mesh, nullptr, MoPartType::mesh, u"wing"},
        {"a cell", &plain, nullptr, MoPartType::normal, u"eye"},
        {"an animation of another pack", nullptr, run, MoPartType::instance, u"other_run"},
        {"an animation of the pack itself: it would show itself", nullptr, f.anime, MoPartType::instance, u""},
    };
    for (const Case& c : cases) {
        list.pressedCell = c.cell;
        list.pressedAnime = c.anime;
        MoTreeNode* firstBefore = f.legs->firstChild;
        TDragOperation operation = TDragOperation::None;
        panel.TreeDragOver(panel.Tree, drag, title(f.legs), operation);
        EXPECT_EQ(operation, c.name.IsEmpty() ? TDragOperation::None : TDragOperation::Copy) << c.what;
        EXPECT_EQ(panel.dropPosition_, c.name.IsEmpty() ? -1 : 1) << c.what;
        // The drop is sent even after a refusal, to show that it makes nothing when the drag-over
        // left the position at -1.
        panel.TreeDragDrop(panel.Tree, drag, title(f.legs));
        if (c.name.IsEmpty()) {
            EXPECT_EQ(f.legs->firstChild, firstBefore) << c.what << ": nothing made";
            continue;
        }
        // A new part goes in as the first child, which is the bottom-most one on screen. Comparing
        // with the first child from before the drop proves that a part was added.
        MoPart* created = static_cast<MoPart*>(f.legs->firstChild);
        ASSERT_NE(created, firstBefore) << c.what;
        EXPECT_EQ(created->type, c.type) << c.what;
        EXPECT_TRUE(created->name.Pos(c.name) == 1) << c.what << ": " << created->name.ToUtf8();
        EXPECT_EQ(created->getRefAnime_(), c.anime) << c.what;
        // The created part needs a row, and legs must have an up-to-date one, before the next case
        // asks for its title point.
        panel.RebuildRows(true, true, true);
    }
    list.pressedCell = nullptr;
    list.pressedAnime = nullptr;
    // Starts as Copy so that the None expected below can only come from the handler writing it.
    TDragOperation operation = TDragOperation::Copy;
    panel.TreeDragOver(panel.Tree, drag, title(f.head), operation);
    EXPECT_EQ(operation, TDragOperation::None) << "a list with no pressed row";
}

}  // namespace
