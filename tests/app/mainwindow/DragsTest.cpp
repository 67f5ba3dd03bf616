// Drags routed by the main window: internal drags reach the one control that
// takes drags from their source, wherever it is; files from outside are only
// recorded during the drop.
#include "MainWindowFixture.h"

#include "app/shell/MoGLImageHost.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the drag calls a control receives, and puts its handlers back.
class DragRecorder {
public:
    // The initialiser list copies the control's current handlers before the body replaces them, so
    // the destructor has the originals to restore. The list of calls is held by reference and must
    // outlive the recorder. The name is copied into each lambda, so a temporary string is fine.
    DragRecorder(TControl* control, std::string name, std::vector<std::string>& calls)
        : control_(control), enter_(control->OnDragEnter), over_(control->OnDragOver), drop_(control->OnDragDrop),
          leave_(control->OnDragLeave) {
        control->OnDragEnter = [&calls, name](TObject*, const TDragObject&, const TPointF&) {
            calls.push_back(name + " enter");
        };
        control->OnDragOver = [&calls, name](TObject*, const TDragObject&, const TPointF&, TDragOperation& op) {
            calls.push_back(name + " over");
            // A test passes in None, so finding Move afterwards proves that this handler ran and
            // that its answer came back to the caller.
            op = TDragOperation::Move;
        };
        control->OnDragDrop = [&calls, name](TObject*, const TDragObject&, const TPointF&) {
            calls.push_back(name + " drop");
        };
        control->OnDragLeave = [&calls, name](TObject*) { calls.push_back(name + " leave"); };
    }
    // Writes through the stored pointer, so the control must still exist when the recorder goes
    // out of scope.
    ~DragRecorder() {
        control_->OnDragEnter = enter_;
        control_->OnDragOver = over_;
        control_->OnDragDrop = drop_;
        control_->OnDragLeave = leave_;
    }

private:
    // Not owned; the recorder never frees the control.
    TControl* control_;
    TDragEnterEvent enter_;
    TDragOverEvent over_;
    TDragDropEvent drop_;
    TNotifyEvent leave_;
};

// The centre of a control in its form's client coordinates.
TPointF centreOf(const TControl* control) {
    // Midpoint of the absolute rectangle: a control spanning 100 to 300 across and 40 to 60 down
    // gives (200, 50).
    const TRectF r = control->AbsoluteRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

using DragsTest = MainWindowFixture;

// Follows one cell drag across two forms. The recorders share one list, so the final comparison
// checks the order of calls between the two controls as well as the calls themselves.
TEST_F(DragsTest, ACellLeavesTheCanvasBeforeTheTimelineTreeSeesItAndNoTargetGetsAnEnter) {
    ASSERT_TRUE(LayoutFloating && FrameControlFloating && ObjectListFloating);
    std::vector<std::string> calls;
    DragRecorder canvas(LayoutFloating->ContentLayout, "canvas", calls);
    DragRecorder tree(FrameControlFloating->Tree, "tree", calls);
    TDragObject cell;
    // The source alone marks this as a cell drag; the rest of the drag object keeps its defaults.
    cell.Source = ObjectListFloating->ListBox;

    TCommonCustomForm* canvasForm = LayoutFloating->ContentLayout->Root();
    TCommonCustomForm* treeForm = FrameControlFloating->Tree->Root();
    TDragOperation op = TDragOperation::None;
    // The point lies on the drawer, yet the recorder sits on the layout around it, so a call is
    // logged only if the search climbs from the control under the pointer.
    MainForm->FormDragEnter(canvasForm, cell, centreOf(LayoutFloating->OpenGLDrawer));
    MainForm->FormDragOver(canvasForm, cell, centreOf(LayoutFloating->OpenGLDrawer), op);
    EXPECT_EQ(MainForm->DragTarget(), LayoutFloating->ContentLayout) << "found through the drawer's parents";
    EXPECT_EQ(op, TDragOperation::Move);
    op = TDragOperation::None;
    // No leave is sent for the canvas form first. The change of target has to produce "canvas
    // leave" by itself, and before the tree's first over.
    MainForm->FormDragOver(treeForm, cell, centreOf(FrameControlFloating->Tree), op);
    EXPECT_EQ(MainForm->DragTarget(), FrameControlFloating->Tree);
    MainForm->FormDragDrop(treeForm, cell, centreOf(FrameControlFloating->Tree));
    EXPECT_EQ(MainForm->DragTarget(), FrameControlFloating->Tree) << "kept until the leave";
    MainForm->FormDragLeave(treeForm);
    EXPECT_EQ(MainForm->DragTarget(), nullptr);
    // The drag did enter the canvas form, but neither "canvas enter" nor "tree enter" may appear.
    EXPECT_EQ(calls, (std::vector<std::string>{"canvas over", "canvas leave", "tree over", "tree drop", "tree leave"}));
}

TEST_F(DragsTest, EachSourceReachesOnlyItsOwnCandidates) {
    ASSERT_TRUE(LayoutFloating && FrameControlFloating && ObjectListFloating);
    std::vector<std::string> calls;
    DragRecorder tree(FrameControlFloating->Tree, "tree", calls);
    DragRecorder chart(FrameControlFloating->Chart, "chart", calls);
    TCommonCustomForm* treeForm = FrameControlFloating->Tree->Root();
    // One drag: where it comes from, the control under the pointer, and the expected target, where
    // null means that nobody takes it.
    struct Case {
        const char* what;
        TObject* source;
        TControl* over;
        TControl* target;
    };
    // A live object that is none of the window's drag sources, to tell an unknown source from a
    // null one.
    TObject stranger;
    const Case cases[] = {
        {"a key over the tree", FrameControlFloating->Chart, FrameControlFloating->Tree, nullptr},
        {"a key over the chart", FrameControlFloating->Chart, FrameControlFloating->Chart, FrameControlFloating->Chart},
        {"a part row over the tree", FrameControlFloating->Tree, FrameControlFloating->Tree, FrameControlFloating->Tree},
        {"a part row over the chart", FrameControlFloating->Tree, FrameControlFloating->Chart, nullptr},
        {"a cell over the tree", ObjectListFloating->ListBox, FrameControlFloating->Tree, FrameControlFloating->Tree},
        {"anything else", &stranger, FrameControlFloating->Tree, nullptr},
        {"no source", nullptr, FrameControlFloating->Tree, nullptr},
    };
    for (const Case& c : cases) {
        TDragObject data;
        data.Source = c.source;
        TDragOperation op = TDragOperation::None;
        // The same form is passed for every row, although the centre is worked out in the form of
        // the control in question. That holds because the tree and the chart are on one form.
        MainForm->FormDragOver(treeForm, data, centreOf(c.over), op);
        EXPECT_EQ(MainForm->DragTarget(), c.target) << c.what;
        // The operation starts at None and only a recorder's over handler changes it, so it stays
        // None exactly when no target was found. A key over the tree leaves None; a key over the
        // chart gives Move.
        EXPECT_EQ(op == TDragOperation::None, c.target == nullptr) << c.what << ": the operation is the target's";
        // Clears the target so that the next row cannot pass on one left over from this row.
        MainForm->FormDragLeave(treeForm);
    }
}

TEST_F(DragsTest, AControlInsideACandidateRoutesToTheCandidate) {
    ASSERT_TRUE(ObjectListFloating);
    TPanel* list = ObjectListFloating->ListBox;
    auto* row = new TRectangle(ObjectListFloating);
    row->SetParent(list);
    row->SetBounds(0, 0, list->Width(), 20);
    // Lets the pointer search land on the row, so that the list has to be reached through its
    // child.
    row->SetHitTest(true);
    TDragObject cell;
    cell.Source = list;
    TDragOperation op = TDragOperation::None;
    MainForm->FormDragOver(list->Root(), cell, centreOf(row), op);
    EXPECT_EQ(MainForm->DragTarget(), list);
    MainForm->FormDragLeave(list->Root());
    // Taken out again so that the list is left without the extra child.
    row->Free();
}

// The target is held weakly: freed during the drag, it is simply gone.
TEST_F(DragsTest, ATargetFreedDuringTheDragIsForgotten) {
    ASSERT_TRUE(ObjectListFloating);
    TPanel* const list = ObjectListFloating->ListBox;
    auto* stand = new TPanel(ObjectListFloating);
    stand->SetParent(list->ParentControl());
    stand->SetBounds(list->Position()->X(), list->Position()->Y(), 50, 50);
    stand->SetHitTest(true);
    ObjectListFloating->ListBox = stand;
    TDragObject cell;
    cell.Source = stand;
    TDragOperation op = TDragOperation::None;
    const TPointF at = centreOf(stand);
    MainForm->FormDragOver(stand->Root(), cell, at, op);
    EXPECT_EQ(MainForm->DragTarget(), stand);
    // Also read before the free, since the form cannot be asked of a deleted control.
    TCommonCustomForm* form = stand->Root();
    stand->Free();
    EXPECT_EQ(MainForm->DragTarget(), nullptr);
    // The source pointed at the freed control. With null no candidate matches, so the over, drop
    // and leave below must all cope with having no target.
    cell.Source = nullptr;
    MainForm->FormDragOver(form, cell, at, op);
    MainForm->FormDragDrop(form, cell, at);
    MainForm->FormDragLeave(form);
    ObjectListFloating->ListBox = list;
}

// The canvas's GL view is a native window of its own over the drawer: while
// a cell is dragged, its moves and its release are the drag's, which the
// main window routes to the canvas area, not the drawer's.
TEST_F(DragsTest, TheCanvasViewHandsItsPointerToADragFromTheCellList) {
    ASSERT_TRUE(LayoutFloating && ObjectListFloating && gGxGuiShell);
    TImage* drawer = LayoutFloating->OpenGLDrawer;
    // The drawer's handlers are saved before the view is attached to it and put back after the
    // view has been destroyed.
    const TNotifyEvent resize = drawer->OnResize;
    const TMouseMoveEvent move = drawer->OnMouseMove;
    const TMouseEvent up = drawer->OnMouseUp;
    int drawerMoves = 0, drawerUps = 0;
    drawer->OnMouseMove = [&](TObject*, TShiftState, float, float) { ++drawerMoves; };
    drawer->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float, float) { ++drawerUps; };
    std::vector<std::string> calls;
    {
        // The inner block ends the lives of the picture, the view and the recorder, in that order,
        // before the drawer's own handlers return.
        DragRecorder canvas(LayoutFloating->ContentLayout, "canvas", calls);
        MoGLImageHost view(drawer);
        TBitmap picture(16, 16);
        picture.Clear(0xFF3A78C2);
        // The hot spot (8, 8) is the middle of the 16 by 16 picture. The picture is passed by
        // address, so it is declared outside the drag's lifetime.
        gGxGuiShell->BeginDrag(ObjectListFloating->ListBox, &picture, TPointF(8, 8));
        view.MouseMove(MoGLShift::Left, 40, 40);
        view.MouseMove(MoGLShift::Left, 60, 50);
        const TPointF pointer = drawer->LocalToScreen(TPointF(60, 50));
        // The hot spot stays under the pointer, so the picture's corner lies 8 left of and 8 above
        // it.
        EXPECT_EQ(MoDragImageRect().TopLeft(), TPointF(pointer.X - 8, pointer.Y - 8)) << "the picture follows";
        view.MouseUp(MoGLMouseButton::Left, MoGLShift::Left, 60, 50);
        EXPECT_FALSE(MoDragActive());
        // Two overs come from the two moves and the third from the release, ahead of the drop. No
        // leave is among them.
        EXPECT_EQ(calls, (std::vector<std::string>{"canvas over", "canvas over", "canvas over", "canvas drop"}))
            << "the release moves the drag there, then drops";
        // Both counters only go up, so a zero sum means that neither handler ran.
        EXPECT_EQ(drawerMoves + drawerUps, 0);

        // Released elsewhere (the grab lost): the next move, with no button
        // held, ends the drag and is the drawer's again.
        calls.clear();
        gGxGuiShell->BeginDrag(ObjectListFloating->ListBox, &picture, TPointF(8, 8));
        // A shift state of 0 means that no button is held.
        view.MouseMove(0, 30, 30);
        EXPECT_FALSE(MoDragActive());
        EXPECT_TRUE(MoDragImageRect().IsEmpty());
        EXPECT_EQ(drawerMoves, 1);
        // Only drops are counted, so other calls the ending drag may make on the canvas do not
        // matter here.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "canvas drop"), 0);
        // Clears any target still kept, while the recorder is alive to receive a leave.
        MainForm->FormDragLeave(MainForm);
    }
    drawer->OnResize = resize;
    drawer->OnMouseMove = move;
    drawer->OnMouseUp = up;
}

// As the window system delivers them: every forwarding window accepts the
// drag with the copy action, and the drop only records the paths.
TEST_F(DragsTest, FilesDroppedOnAnyForwardingWindowGiveTheirPathsAndOneTimerTick) {
    ASSERT_TRUE(FrameControlFloating && SourceListFloating && LayoutFloating && ObjectListFloating);
    int ticks = 0;
    const TNotifyEvent original = MainForm->OnDropFilesTimer->OnTimer;
    // Stands in for the real import. Switching the timer off on the first tick makes a count of
    // exactly one meaningful.
    MainForm->OnDropFilesTimer->OnTimer = [&ticks](TObject*) {
        ++ticks;
        MainForm->OnDropFilesTimer->SetEnabled(false);
    };
    // Covers a space in the path, a folder, and different extensions; the comparison below also
    // checks their order.
    const std::vector<UnicodeString> paths = {u"/tmp/drop test/a.png", u"/tmp/drop test/folder",
                                              u"/tmp/drop test/c.mopj"};
    QMimeData mime;
    QList<QUrl> urls;
    for (const UnicodeString& p : paths) urls.append(QUrl::fromLocalFile(QString::fromStdU16String(p.str())));
    mime.setUrls(urls);
    struct Case { const char* what; TCommonCustomForm* form; };
    const Case cases[] = {{"main window", MainForm},           {"timeline", FrameControlFloating},
                          {"source list", SourceListFloating}, {"layout", LayoutFloating},
                          {"cell list", ObjectListFloating}};
    for (const Case& c : cases) {
        // Both the count and the recorded paths start afresh, so each window must deliver the
        // files itself.
        ticks = 0;
        MainForm->m_DroppedFiles.clear();
        // Events go straight to the form's Qt widget, so the test covers the path from Qt's event
        // to the form without a real drag.
        QWidget* window = c.form->impl().widget.get();
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        EXPECT_TRUE(move.isAccepted()) << c.what;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        EXPECT_EQ(MainForm->m_DroppedFiles, paths) << c.what;
        EXPECT_TRUE(MainForm->OnDropFilesTimer->Enabled()) << c.what;
        // sendEvent returns only once the event is handled and the event loop has not run since,
        // so a tick here could only come from the drop itself.
        EXPECT_EQ(ticks, 0) << c.what << ": nothing is imported inside the drop";
        // Runs the event loop so that the timer can fire.
        MoUiTest::ProcessEvents(30);
        EXPECT_EQ(ticks, 1) << c.what;
    }
    // The replacement refers to a local counter, so it must not stay on the timer after the test
    // returns.
    MainForm->OnDropFilesTimer->OnTimer = original;
}

}  // namespace
