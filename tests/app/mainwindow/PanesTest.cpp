// The seven panes of the main window: the registry's answers, hiding and
// showing panes in their columns, floating a pane by its header and docking
// it back, moving and sizing a floating window by its frame, the header
// texts and the active pane. Driven through the UI layer's test API on the
// started main window.
#include "app/mainwindow/MoFloatingFrame.h"
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>
#include <memory>
#include <string>

namespace {

// Works the main form's panes with simulated presses, clicks and drags, or with direct calls to
// the form and its host, then reads the outcome from the controls, the pane records and the
// shell's command states. The fixture starts a new main form for every test and gives it a fixed
// size, so positions can be compared as numbers. Buttons are found by the handler they run and
// frame handles by their tag. A separate table checks the arithmetic of a frame drag without a
// window. The names here are the registry keys of the panes, and "Show" plus a name is the command
// that shows it.
const char16_t* const kPanes[] = {u"SourceList", u"ObjectList", u"SourceObject", u"Layout",
                                  u"FrameControl", u"LayoutInfo", u"Attribute"};

// The image among the control's descendants whose press runs the handler.
TImage* findButton(TFmxObject* parent, const TMouseEvent& handler) {
    // Searches depth first and returns the first match, testing a child before that child's own
    // descendants.
    for (TFmxObject* child : parent->ChildList()) {
        // Handlers are equal when both object and method match, so a button wired to the same
        // method of another object is not taken.
        if (auto* image = dynamic_cast<TImage*>(child); image && image->OnMouseDown == handler) return image;
        if (TImage* inner = findButton(child, handler)) return inner;
    }
    return nullptr;
}

// The rectangle of the floating frame with that tag.
TControl* findHandle(TFmxObject* parent, int tag) {
    for (TFmxObject* child : parent->ChildList()) {
        // Stops at the first rectangle with the tag, which is enough for pressing a handle. A
        // check of every piece of a corner needs findHandles.
        if (auto* shape = dynamic_cast<TRectangle*>(child); shape && shape->Tag() == tag) return shape;
        if (TControl* inner = findHandle(child, tag)) return inner;
    }
    return nullptr;
}

// Every piece of the floating frame with that tag (a corner has two).
void findHandles(TFmxObject* parent, int tag, std::vector<TControl*>& found) {
    for (TFmxObject* child : parent->ChildList()) {
        // No return after a match: the search goes on through children and siblings. The matches
        // are added to found, which is not emptied first, so the caller passes a new vector for
        // each tag.
        if (auto* shape = dynamic_cast<TRectangle*>(child); shape && shape->Tag() == tag) found.push_back(shape);
        findHandles(child, tag, found);
    }
}

class PanesTest : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        // Checked before MainForm is used: if the application has already terminated, SetUp stops
        // here.
        ASSERT_FALSE(Application->Terminated());
        form = MainForm;
        // The same bounds for every test, so that column widths and splitter positions do not
        // depend on the screen or on stored settings.
        form->SetBounds(40, 40, 1280, 800);
        form->Show();
        // Lets the layout that follows from showing and sizing take place before a test measures
        // anything.
        MoUiTest::ProcessEvents();
    }
    void TearDown() override { run.reset(); }
    template <class T = TControl>
    T* find(const char16_t* name) {
        return MoUiTest::Find<T>(form, name);
    }
    // Dereferences the result unchecked, so the name must be a registered one. Tests that expect
    // null call FindPane themselves.
    const MoPaneInfo& pane(const char16_t* name) { return *form->FindPane(name); }
    TImage* closeButton(TControl* header) {
        // The handler is bound to this form, and the same search serves for a docked header and
        // for a floating window's content.
        return findButton(header, TMouseEvent(form, &TMainForm::PaneCloseButtonMouseDown));
    }
    TImage* helpButton(TControl* header) {
        return findButton(header, TMouseEvent(form, &TMainForm::PaneHelpButtonMouseDown));
    }
    // Floats the cell-map pane by a double click on its docked caption.
    void floatCellMap() {
        MoUiTest::DoubleClick(pane(u"SourceObject").dockedCaption);
        MoUiTest::ProcessEvents();
        // An ASSERT in a helper ends the helper only; the test that called it continues.
        ASSERT_TRUE(form->IsPaneFloating(u"SourceObject"));
    }
    // A press on a frame handle, the pointer moved by (dx, dy), and a release.
    void dragHandle(TControl* handle, int dx, int dy, int steps = 1, TPointF at = {2, 2}) {
        // Taken in screen coordinates before the press, because the handle moves along with the
        // window while it is dragged and a local point would move with it.
        const TPointF start = handle->LocalToScreen(at);
        // The pointer's global position is set apart from the events. The moves below all pass the
        // same local point, so the distance dragged comes from this position.
        MoSetMousePos(start);
        MoUiTest::MouseDown(handle, at);
        for (int i = 1; i <= steps; ++i) {
            // Whole-number steps: for dx -30 and dy 45 in three steps the offsets are -10, 15,
            // then -20, 30, then -30, 45. The last step lands exactly on dx, dy whatever the
            // rounding before it.
            MoSetMousePos({start.X + float(dx * i / steps), start.Y + float(dy * i / steps)});
            MoUiTest::MouseMove(handle, at, TShiftState{ssLeft});
        }
        MoUiTest::MouseUp(handle, at);
    }
    // The floated cell map at 200, 150, 300 x 400, its right edge's handle
    // pressed; where the pointer is.
    TPointF pressRightEdge() {
        TForm* window = SourceObjectFloating;
        window->SetBounds(200, 150, 300, 400);
        MoUiTest::ProcessEvents();
        // Tag 6 is the right edge, as in the drag table further down.
        TControl* right = findHandle(window, 6);
        const TPointF start = right->LocalToScreen({1, 1});
        MoSetMousePos(start);
        // The button stays down on return, so the drag is still running; the caller has to end it
        // or have it ended.
        MoUiTest::MouseDown(right, {1, 1});
        return start;
    }

    std::unique_ptr<MoMainFormRun> run;
    TMainForm* form = nullptr;
};

// A press inside a pane, a click on its docked header and its window coming
// to the front each make that pane the active target.
TEST_F(PanesTest, PressesClicksAndActivationMakeThePaneTheActiveTarget) {
    // A registered pane and the event that should make it active; act gets that pane's record.
    struct Case {
        const char16_t* pane;
        std::function<void(const MoPaneInfo&)> act;
    };
    const Case cases[] = {
        {u"FrameControl", [](const MoPaneInfo& p) { MoUiTest::MouseDown(p.baseLayout, {5, 5}); }},
        // Where the panel's own controls cover the slot and the header,
        // their events are raised on them directly.
        {u"Attribute", [](const MoPaneInfo& p) { p.dockPanel->OnMouseDown(p.dockPanel, mbLeft, {}, 5, 5); }},
        {u"SourceList",
         [this](const MoPaneInfo&) {
             TControl* header = find(u"MOSourceListTitle");
             header->OnClick(header);
         }},
        {u"LayoutInfo", [](const MoPaneInfo& p) { p.form->OnActivate(p.form); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UnicodeString(c.pane).ToUtf8());
        // Layout is the expected answer of none of the cases, so setting it first makes sure the
        // name found afterwards comes from the case itself.
        form->SetActiveTarget(u"Layout");
        c.act(pane(c.pane));
        MoUiTest::ProcessEvents();
        EXPECT_EQ(form->activePaneName(), UnicodeString(c.pane));
    }
}

TEST_F(PanesTest, TheSevenPanesAreRegisteredDockedAndShown) {
    for (const char16_t* name : kPanes) {
        SCOPED_TRACE(UnicodeString(name).ToUtf8());
        // FindPane and not the pane helper, so that a missing pane fails the check below instead
        // of being dereferenced.
        const MoPaneInfo* info = form->FindPane(name);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(form->IsPaneVisible(name));
        EXPECT_TRUE(form->IsPaneDockedVisible(name));
        EXPECT_FALSE(form->IsPaneFloating(name));
        // While a pane is docked, the window that holds it is the main form.
        EXPECT_EQ(form->GetPaneFloatingWindow(name), form);
        EXPECT_EQ(info->contentLayout->Parent(), info->dockPanel) << "the content is docked";
        EXPECT_FALSE(info->form->Visible()) << "the floating window waits hidden";
        EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"Show" + UnicodeString(name)));
    }
    EXPECT_EQ(pane(u"ObjectList").helpKey, u"CellListFloating");
    EXPECT_EQ(pane(u"SourceObject").caption, u"Cell Map") << "the pane's UI text";
    EXPECT_EQ(pane(u"SourceObject").statusText, find<TText>(u"MOSourceObjectSubStatus"));
    // The status text ends in two blanks, so an empty status is those two blanks and not an empty
    // string.
    EXPECT_EQ(pane(u"SourceObject").statusText->Text(), u"  ") << "the status starts empty";
    EXPECT_EQ(pane(u"Layout").partnerName, u"SourceObject");
    EXPECT_TRUE(pane(u"FrameControl").partnerName.IsEmpty());
    EXPECT_EQ(LayoutFloating->ToolBarLayout->Parent(), find(u"MOLayoutToolBarLayout")) << "the strip in the header";
    EXPECT_EQ(pane(u"FrameControl").toolBarLayout, nullptr) << "no tool strip in its header";
    EXPECT_EQ(FrameControlFloating->PaneCaption, u"Frame Control");
    EXPECT_NE(pane(u"Layout").showHiddenToolsButton, nullptr);
    EXPECT_EQ(pane(u"Layout").showHiddenToolsButton->Visible(), !pane(u"Layout").hiddenToolButtons.empty())
        << "shown exactly while tool buttons wait in the queue";

    // A name never registered answers false and null and changes nothing.
    EXPECT_FALSE(form->IsPaneVisible(u"Nowhere"));
    EXPECT_FALSE(form->IsPaneDockedVisible(u"Nowhere"));
    EXPECT_FALSE(form->IsPaneFloating(u"Nowhere"));
    EXPECT_EQ(form->GetPaneFloatingWindow(u"Nowhere"), nullptr);
    // None of these three calls may register the name or make it active, which the checks after
    // them confirm.
    form->ShowPane(u"Nowhere", false, false);
    form->SetPaneFloating(u"Nowhere", true);
    form->SetActiveTarget(u"Nowhere");
    EXPECT_EQ(form->FindPane(u"Nowhere"), nullptr);
    // No pane has been made active in this test so far, so the name must still be empty after the
    // unknown one was tried.
    EXPECT_TRUE(form->activePaneName().IsEmpty());
    EXPECT_EQ(MoGetControllerHosts().mainWindow->paneWindow(u"Nowhere"), nullptr);
}

TEST_F(PanesTest, HidingAndShowingTheSourceListRestoresItsHeight) {
    TControl* list = find(u"MOSourceListLayout");
    TControl* cells = find(u"MOObjectListLayout");
    TControl* splitter = find(u"LeftPaneSplitter");
    TControl* column = find(u"LeftLayout");
    // A height chosen by the test, so that 240 after showing again can only be the remembered one.
    list->SetHeight(240);
    MoUiTest::ProcessEvents();

    MoUiTest::Click(closeButton(find(u"MOSourceListTitle")));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(form->IsPaneVisible(u"SourceList"));
    EXPECT_FALSE(list->Visible());
    EXPECT_FALSE(splitter->Visible());
    EXPECT_TRUE(column->Visible()) << "the cell list keeps the column";
    // With the list and its splitter gone, the cell list moves up to the top of the column.
    EXPECT_EQ(cells->Position()->Y(), 0);
    EXPECT_EQ(cells->Height(), column->Height()) << "the cell list fills the column";
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowSourceList"));
    EXPECT_EQ(form->activePaneName(), u"SourceList") << "the close button activates first";

    EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"ShowSourceList"));
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(form->IsPaneVisible(u"SourceList"));
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"ShowSourceList"));
    EXPECT_EQ(list->Height(), 240);
    EXPECT_EQ(list->Position()->Y(), 0);
    ASSERT_TRUE(splitter->Visible());
    EXPECT_EQ(splitter->Position()->Y(), 240) << "the splitter right below";
    // Everything stacks without gaps: the list from 0 to 240, then the splitter, then the cell
    // list.
    EXPECT_EQ(cells->Position()->Y(), 240 + splitter->Height());
}

TEST_F(PanesTest, BothLeftPanesHiddenHideTheColumnAndShowingOneBringsItBackBesideItsSplitter) {
    TControl* column = find(u"LeftLayout");
    TControl* splitter = find(u"LeftSplitter");
    TControl* centre = find(u"CenterLayout");
    // A width set by the test, which must survive the time when the whole column is hidden.
    column->SetWidth(220);
    MoUiTest::ProcessEvents();

    // Hiding the first pane leaves the column to the other one; only when both are hidden do the
    // column and its splitter go as well.
    form->ShowPane(u"SourceList", false, false);
    form->ShowPane(u"ObjectList", false, false);
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(column->Visible());
    EXPECT_FALSE(splitter->Visible());
    EXPECT_EQ(centre->Position()->X(), 0) << "the centre takes the room";

    form->ShowPane(u"ObjectList", true, false);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(column->Visible());
    EXPECT_TRUE(splitter->Visible());
    EXPECT_EQ(column->Position()->X(), 0);
    EXPECT_EQ(column->Width(), 220) << "the column's former width";
    EXPECT_EQ(splitter->Position()->X(), 220) << "the splitter beside the column";
    // The centre begins after the column and the splitter: 220 plus the splitter's width.
    EXPECT_EQ(centre->Position()->X(), 220 + splitter->Width());
    EXPECT_FALSE(find(u"MOSourceListLayout")->Visible()) << "the other pane stays hidden";
    // The pane shown alone takes the full height of the column, with no room kept for the hidden
    // one.
    EXPECT_EQ(find(u"MOObjectListLayout")->Height(), column->Height());
}

TEST_F(PanesTest, TheRightColumnComesBackOnItsEdgeAfterTheWindowChanged) {
    TControl* column = find(u"RightLayout");
    TControl* splitter = find(u"RightSplitter");
    const float width = column->Width();
    form->ShowPane(u"LayoutInfo", false, false);
    form->ShowPane(u"Attribute", false, false);
    // Narrowed from 1280 to 1000 while the column is hidden, so a remembered X position would now
    // be wrong. The width has to be remembered, but the position must be worked out again from the
    // right edge.
    form->SetWidth(1000);
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(column->Visible());

    // Shown in the same window but in the other order than they were hidden; the column must come
    // out the same either way.
    form->ShowPane(u"Attribute", true, false);
    form->ShowPane(u"LayoutInfo", true, false);
    MoUiTest::ProcessEvents();
    TControl* docking = find(u"DockingLayout");
    EXPECT_EQ(column->Width(), width);
    EXPECT_EQ(column->Position()->X() + column->Width(), docking->Width()) << "the column on the right edge";
    EXPECT_EQ(splitter->Position()->X() + splitter->Width(), column->Position()->X()) << "its splitter beside it";
    EXPECT_TRUE(find(u"RightPaneSplitter")->Visible());
    // The splitter lies directly under the layout information, which is the upper pane of the
    // column.
    EXPECT_EQ(find(u"RightPaneSplitter")->Position()->Y(), find(u"MOLayoutInfoLayout")->Height());
}

TEST_F(PanesTest, HidingTheTimelineLetsTheTopAreaFillAndShowingItRestoresTheHeight) {
    TControl* top = find(u"CenterTopLayout");
    TControl* timeline = find(u"MOFrameControlLayout");
    TControl* centre = find(u"CenterPanel");
    // Gives the top area a known height, to be found again once the timeline returns.
    top->SetHeight(300);
    MoUiTest::ProcessEvents();

    MoUiTest::Click(closeButton(find(u"MOFrameControlTitle")));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(timeline->Visible());
    EXPECT_FALSE(find(u"CenterPaneSplitter")->Visible());
    // With the timeline and its splitter hidden, the top area takes the full height of the centre.
    EXPECT_EQ(top->Height(), centre->Height());

    form->ShowPane(u"FrameControl", true, false);
    MoUiTest::ProcessEvents();
    EXPECT_EQ(top->Height(), 300);
    EXPECT_EQ(find(u"CenterPaneSplitter")->Position()->Y(), 300);
    EXPECT_EQ(timeline->Position()->Y(), 300 + find(u"CenterPaneSplitter")->Height());
}

TEST_F(PanesTest, TheCanvasHiddenLetsTheCellMapFillTheTopAreaAndComesBackAtItsWidth) {
    TControl* cellMap = find(u"MOSourceObjectLayout");
    TControl* canvas = find(u"MOLayoutLayout");
    TControl* splitter = find(u"CenterTopPaneSplitter");
    // The width to be remembered. The cell map is later closed while it fills the whole top area,
    // so the test also shows that this stretched width does not replace the 300.
    cellMap->SetWidth(300);
    MoUiTest::ProcessEvents();
    MoUiTest::Click(closeButton(find(u"MOLayoutTitle")));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(canvas->Visible());
    EXPECT_FALSE(splitter->Visible());
    EXPECT_EQ(cellMap->Width(), find(u"CenterTopLayout")->Width());

    // Closes the second pane of the pair, which must take the whole top area with it.
    MoUiTest::Click(closeButton(find(u"MOSourceObjectTitle")));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(find(u"CenterTopLayout")->Visible()) << "neither pane of the pair is shown";
    EXPECT_EQ(find(u"MOFrameControlLayout")->Position()->Y(), 0) << "the timeline takes the centre";

    // The canvas comes back first and has the area to itself; the cell map must still get its 300
    // on the left, with the splitter and the canvas moved over to the right of it.
    form->ShowPane(u"Layout", true, false);
    form->ShowPane(u"SourceObject", true, false);
    MoUiTest::ProcessEvents();
    EXPECT_EQ(cellMap->Position()->X(), 0);
    EXPECT_EQ(cellMap->Width(), 300);
    EXPECT_EQ(splitter->Position()->X(), 300);
    EXPECT_EQ(canvas->Position()->X(), 300 + splitter->Width());
    EXPECT_TRUE(find(u"CenterPaneSplitter")->Visible());
}

TEST_F(PanesTest, HoveringAHeaderButtonFadesToItsActiveImageAndBack) {
    TImage* button = closeButton(find(u"MOAttributeTitle"));
    const TAlphaColor normal = button->Bitmap()->Pixel(5, 5);
    // The bitmap loaded belongs to the test, so the unique_ptr frees it.
    const std::unique_ptr<TBitmap> active(MoLoadBitmapResource(u"PanelCloseActive"));
    // If the two images had the same colour at this point, the comparisons below would hold
    // without a change of image.
    ASSERT_NE(normal, active->Pixel(5, 5)) << "two images to tell apart";
    // The image changes by a fade that takes time, so one turn of the events is not enough; thirty
    // are run before the pixel is read.
    auto settle = [] {
        for (int i = 0; i < 30; ++i) MoUiTest::ProcessEvents(10);
    };
    MoUiTest::MouseMove(button, {5, 5});
    settle();
    EXPECT_EQ(button->Bitmap()->Pixel(5, 5), active->Pixel(5, 5)) << "the pointer rests on it";
    // A point in the middle of the form, well away from the button, so that the pointer leaves it.
    MoUiTest::MouseMoveTo(form, {640, 400});
    settle();
    EXPECT_EQ(button->Bitmap()->Pixel(5, 5), normal);
}

TEST_F(PanesTest, DoubleClickingTheCellMapHeaderFloatsItWhereItsContentWas) {
    // Wider than the panel's 200-point floating minimum, whatever the
    // start-up's layout reset made of the column.
    find(u"MOSourceObjectLayout")->SetWidth(257);
    MoUiTest::ProcessEvents();
    TControl* content = SourceObjectFloating->ContentLayout;
    // Position and size are read while the content is still docked, since floating gives it a new
    // parent.
    const TPointF p = content->LocalToScreen({0, 0});
    const float w = content->Width(), h = content->Height();
    const int strip = int(SourceObjectFloating->ToolBar->Height());
    floatCellMap();

    TForm* window = SourceObjectFloating;
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Left(), int(p.X) - 4);
    // The frame puts a border of 4, a title bar of 20 and the tool strip above the content. With
    // content at 300, 200 of 257 x 180 and a strip of 24, the window is at 296, 152 and measures
    // 265 x 232, and the content begins again at 152 + 4 + 20 + 24 = 200.
    EXPECT_EQ(window->Top(), int(p.Y - 4 - 20 - strip));
    EXPECT_EQ(window->Width(), int(w + 8));
    EXPECT_EQ(window->Height(), int(h + strip + 8 + 20));
    EXPECT_EQ(content->Parent(), SourceObjectFloating->BaseLayout);
    // The tool strip moves along with the content, from the docked header into the window.
    EXPECT_EQ(SourceObjectFloating->ToolBarLayout->Parent(), SourceObjectFloating->ToolBar);
    EXPECT_EQ(form->GetPaneFloatingWindow(u"SourceObject"), window);
    EXPECT_TRUE(form->IsPaneVisible(u"SourceObject"));
    EXPECT_FALSE(form->IsPaneDockedVisible(u"SourceObject"));
    EXPECT_EQ(MoGetWindowLevel(window), TMoWindowLevel::Floating);
    EXPECT_TRUE(window->Transparency());
    // The docked slot hides and the canvas fills the top centre area.
    EXPECT_FALSE(find(u"MOSourceObjectLayout")->Visible());
    // The slot left empty gives its room to the canvas, as when the pane is hidden.
    EXPECT_EQ(find(u"MOLayoutLayout")->Width(), find(u"CenterTopLayout")->Width());

    // The close button hides the window, showing brings it back floating.
    MoUiTest::Click(closeButton(SourceObjectFloating->BaseLayout));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(form->IsPaneVisible(u"SourceObject"));
    EXPECT_FALSE(form->IsPaneDockedVisible(u"SourceObject"));
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowSourceObject"));
    form->ShowPane(u"SourceObject", true, false);
    EXPECT_TRUE(window->Visible());
    // Hiding does not dock: the pane remembers that it was floating and returns to its window.
    EXPECT_TRUE(form->IsPaneFloating(u"SourceObject"));
    EXPECT_FALSE(form->IsPaneDockedVisible(u"SourceObject"));

    // A double click on the title bar docks it again.
    MoUiTest::DoubleClick(pane(u"SourceObject").floatingCaption);
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(form->IsPaneFloating(u"SourceObject"));
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(form->IsPaneDockedVisible(u"SourceObject"));
    // Docking gives both parts back to the main form, the content to its panel and the tool strip
    // to its header.
    EXPECT_EQ(content->Parent(), find(u"MOSourceObjectPanel"));
    EXPECT_EQ(SourceObjectFloating->ToolBarLayout->Parent(), find(u"MOSourceObjectToolBarLayout"));
    EXPECT_TRUE(find(u"MOSourceObjectLayout")->Visible());
    EXPECT_FALSE(form->IsFrameDragging()) << "the release ended the drag the press began";
}

// Every edge and corner of each floating pane's frame takes the pointer: the
// content lies inside the frame at every size of the window, its anchored
// controls kept to the margins they were designed with.
TEST_F(PanesTest, EachFloatingPaneResizesFromEveryEdgeAndCorner) {
    for (const char16_t* name : kPanes) {
        SCOPED_TRACE(UnicodeString(name).ToUtf8());
        form->SetPaneFloating(name, true);
        ASSERT_TRUE(form->IsPaneFloating(name));
        TCommonCustomForm* window = form->GetPaneFloatingWindow(name);
        // TRect takes edges, not sizes: the two windows are 374 x 293 and 700 x 600, so anchored
        // controls are tried at a small and at a large size.
        for (const TRect bounds : {TRect(200, 150, 574, 443), TRect(180, 120, 880, 720)}) {
            window->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
            MoUiTest::ProcessEvents();
            // Tags 2 to 9 are the eight edges and corners; 1 is the title bar, which does not
            // size.
            for (int tag = 2; tag <= 9; ++tag) {
                std::vector<TControl*> pieces;
                findHandles(window, tag, pieces);
                ASSERT_FALSE(pieces.empty()) << "handle " << tag;
                for (TControl* piece : pieces) {
                    const TPointF middle = piece->LocalToAbsolute({piece->Width() / 2, piece->Height() / 2});
                    // The hit test returns the topmost object at the point, so content lying over
                    // the frame would come back in place of the piece.
                    EXPECT_EQ(window->ObjectAtPoint(middle), piece)
                        << "handle " << tag << " of a " << bounds.Width() << " x " << bounds.Height() << " window";
                }
            }
        }
        // Docked again so that the next pane is floated from the same starting state.
        form->SetPaneFloating(name, false);
    }
}

TEST_F(PanesTest, DoubleClicksOnHeaderButtonsNeitherFloatNorDock) {
    TControl* header = find(u"MOSourceObjectTitle");
    MoUiTest::DoubleClick(closeButton(header));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(form->IsPaneFloating(u"SourceObject"));
    // The close button may have hidden the pane, so it is shown again before the next header is
    // tried.
    form->ShowPane(u"SourceObject", true, false);
    MoUiTest::DoubleClick(helpButton(find(u"MOLayoutTitle")));
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(form->IsPaneFloating(u"Layout"));
}

TEST_F(PanesTest, DockingMakesAShrunkDockPanelAtLeastAHundredEachWay) {
    floatCellMap();
    TControl* panel = find(u"MOSourceObjectPanel");
    // Without alignment the panel keeps the size set on the next line; aligned, the layout would
    // stretch it back to its slot.
    panel->SetAlign(TAlignLayout::None);
    // Both sides are below 100, so docking has to enlarge width and height alike.
    panel->SetSize(40, 60);
    form->SetPaneFloating(u"SourceObject", false);
    EXPECT_GE(panel->Width(), 100);
    EXPECT_GE(panel->Height(), 100);
}

TEST_F(PanesTest, DraggingTheTopLeftCornerFiveHundredToTheRightLeavesElevenAndTheLeftEdge) {
    floatCellMap();
    TForm* window = SourceObjectFloating;
    window->SetBounds(200, 150, 300, 400);
    MoUiTest::ProcessEvents();
    TControl* corner = findHandle(window, 2);
    ASSERT_NE(corner, nullptr);
    // One step of 500 asks for a width of 300 - 500 = -200. The width stops at 11, and the left
    // edge stays at 200 and does not follow the pointer.
    dragHandle(corner, 500, 0);
    EXPECT_EQ(window->Width(), 11);
    EXPECT_EQ(window->Left(), 200) << "one jump past the minimum leaves the edge";
    EXPECT_EQ(window->Top(), 150);
    EXPECT_EQ(window->Height(), 400);
    EXPECT_FALSE(form->IsFrameDragging());

    // The title bar moves without sizing.
    window->SetBounds(200, 150, 300, 400);
    MoUiTest::ProcessEvents();
    // The caption is a child of the title bar, and it is the bar that takes the drag.
    TControl* titleBar = pane(u"SourceObject").floatingCaption->ParentControl();
    // Three steps add up to -30, 45, so the window goes from 200, 150 to 170, 195. Distances added
    // twice from one step to the next would show here.
    dragHandle(titleBar, -30, 45, 3);
    EXPECT_EQ(window->Left(), 170);
    EXPECT_EQ(window->Top(), 195);
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->Height(), 400);

    // So does the panel's own tool strip, beside its buttons.
    TControl* strip = SourceObjectFloating->ToolBar;
    // Pressed 3 points from the right end of the strip, clear of its buttons, which would take the
    // press themselves. The move starts from 170, 195 and ends at 180, 190.
    dragHandle(strip, 10, -5, 1, {strip->Width() - 3, 2});
    EXPECT_EQ(window->Left(), 180);
    EXPECT_EQ(window->Top(), 190);
}

TEST_F(PanesTest, AMoveReportedByAnotherHandleEndsTheDrag) {
    floatCellMap();
    TForm* window = SourceObjectFloating;
    const TPointF start = pressRightEdge();
    TControl* right = findHandle(window, 6);
    ASSERT_TRUE(form->IsFrameDragging());
    MoSetMousePos({start.X + 50, start.Y});
    // The handler is called directly with the bottom edge's handle as sender while the right
    // edge's drag is running. Had the move been accepted, the window would now be 350 wide.
    form->FloatingFrameMouseMove(findHandle(window, 8), TShiftState{ssLeft}, 1, 1);
    EXPECT_FALSE(form->IsFrameDragging());
    EXPECT_EQ(window->Width(), 300) << "nothing moved";
    // Releases the button that pressRightEdge left down, although the drag is already over.
    MoUiTest::MouseUp(right, {1, 1});
}

// A frame drag whose pointer a modal run or a pop-up takes ends there: the
// window keeps the size the drag gave it, and the pointer going on
// afterwards sizes it no more.
TEST_F(PanesTest, AFrameDragCutOffEndsThere) {
    floatCellMap();
    TForm* window = SourceObjectFloating;
    for (const MoUiTest::PointerTaker taker : MoUiTest::PointerTakers) {
        SCOPED_TRACE(MoUiTest::Name(taker));
        // Puts the window back to 300 wide and starts a new drag for each way of taking the
        // pointer, so the cases do not depend on each other.
        const TPointF start = pressRightEdge();
        TControl* right = findHandle(window, 6);
        ASSERT_TRUE(form->IsFrameDragging());
        MoUiTest::TakePointer(taker);
        EXPECT_FALSE(form->IsFrameDragging());
        // Moves the pointer 50 to the right; a drag still running would make the width 350 at the
        // next move.
        MoSetMousePos({start.X + 50, start.Y});
        MoUiTest::MouseMove(right, {1, 1});
        EXPECT_EQ(window->Width(), 300) << "nothing sized after";
    }
}

// One row of the table: the handle's tag, how far the pointer is from where it was pressed, and
// the bounds that must result.
struct DragCase {
    const char* what;
    int handle, dx, dy;
    MoFrameDragBounds expected;
};

// googletest finds this by the parameter's type and prints the row's description; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class FrameDragTable : public testing::TestWithParam<DragCase> {};

// Start 100, 50, 300 x 200; the window is where the last step put it.
TEST_P(FrameDragTable, EachHandleMovesItsEdgesAndKeepsElevenEachWay) {
    const DragCase& c = GetParam();
    const MoFrameDragBounds start{100, 50, 300, 200};
    // Differs from start in all four values, so a result shows which of the two it was worked out
    // from: edges the handle moves come from start plus the distance, the others stay as they are
    // in current.
    const MoFrameDragBounds current{90, 40, 310, 210};
    EXPECT_EQ(MoFrameDragStep(c.handle, current, start, c.dx, c.dy), c.expected) << c.what;
}

// For the top-left corner, 289 to the right leaves 300 - 289 = 11, so the edge follows to 100 +
// 289 = 389. At 290 only 10 would be left, so the width is held at 11 and the left edge stays at
// the current 90. The top edge and height work the same way with 189 and 190.
INSTANTIATE_TEST_SUITE_P(
    Handles, FrameDragTable,
    testing::Values(DragCase{"title bar moves", 1, 7, -3, {107, 47, 310, 210}},
                    DragCase{"top-left grows", 2, -10, -20, {90, 30, 310, 220}},
                    DragCase{"top-left at 11 keeps the edges", 2, 500, 500, {90, 40, 11, 11}},
                    DragCase{"top-left to width 11 follows", 2, 289, 189, {389, 239, 11, 11}},
                    DragCase{"top-left to width 10 stops", 2, 290, 190, {90, 40, 11, 11}},
                    DragCase{"top edge", 3, 99, 20, {90, 70, 310, 180}},
                    DragCase{"top-right", 4, 20, 20, {90, 70, 320, 180}},
                    DragCase{"left edge", 5, -5, 99, {95, 40, 305, 210}},
                    DragCase{"right edge shrinks to 11", 6, -400, 0, {90, 40, 11, 210}},
                    DragCase{"bottom-left", 7, 30, 30, {130, 40, 270, 230}},
                    DragCase{"bottom edge", 8, 30, -250, {90, 40, 310, 11}},
                    DragCase{"bottom-right", 9, 5, 6, {90, 40, 305, 206}}));

TEST_F(PanesTest, TheStatusTitleAndTheCaptionShowInBothHeaders) {
    const MoPaneInfo& info = pane(u"Layout");
    form->SetPaneTitle(LayoutFloating, UnicodeString(u"(50%) 640 x 480"));
    // The title reaches the two headers in different forms: followed by two blanks in the docked
    // status, and after the caption and " - " in the floating title bar.
    EXPECT_EQ(info.statusText->Text(), u"(50%) 640 x 480  ");
    EXPECT_EQ(info.floatingCaption->Text(), u"Layout - (50%) 640 x 480");
    // An empty title must also take away the " - ", leaving the plain caption.
    form->SetPaneTitle(LayoutFloating, UnicodeString());
    EXPECT_EQ(info.statusText->Text(), u"  ");
    EXPECT_EQ(info.floatingCaption->Text(), u"Layout");

    // This replaces the caption itself, unlike SetPaneTitle, which adds a status to it.
    MoGetControllerHosts().mainWindow->setPaneText(u"SourceList", u"Project - hero");
    EXPECT_EQ(pane(u"SourceList").caption, u"Project - hero");
    EXPECT_EQ(pane(u"SourceList").dockedCaption->Text(), u"Project - hero");
    EXPECT_EQ(pane(u"SourceList").floatingCaption->Text(), u"Project - hero");
    EXPECT_GT(pane(u"SourceList").dockedCaption->Width(), pane(u"Layout").dockedCaption->Width())
        << "the docked caption measured its new text";
}

TEST_F(PanesTest, TheActivePaneHasTheActiveCaptionColour) {
    const TAlphaColor active = gGxGuiShell->ColorTable(u"FloatingTitleBarActiveCaption");
    const TAlphaColor inactive = gGxGuiShell->ColorTable(u"FloatingTitleBarInactiveCaption");
    MoUiTest::Click(find(u"MOAttributeTitle"));
    EXPECT_EQ(form->activePaneName(), u"Attribute");
    for (const char16_t* name : kPanes) {
        SCOPED_TRACE(UnicodeString(name).ToUtf8());
        // Attribute was made active by the click, so it alone may have the active colour; both
        // captions of a pane are coloured, whether it floats or not.
        const TAlphaColor expected = UnicodeString(name) == u"Attribute" ? active : inactive;
        EXPECT_EQ(pane(name).dockedCaption->Color(), expected);
        EXPECT_EQ(pane(name).floatingCaption->Color(), expected);
    }
    // The change goes through the controller's host this time, and the pane active before must
    // lose its colour.
    MoGetControllerHosts().mainWindow->activatePane(u"FrameControl");
    EXPECT_EQ(form->activePaneName(), u"FrameControl");
    EXPECT_EQ(pane(u"Attribute").dockedCaption->Color(), inactive);
    EXPECT_EQ(pane(u"FrameControl").dockedCaption->Color(), active);
}

TEST_F(PanesTest, FloatingPaneWithBorderTitleBarAndButtonsGrabbedForReview) {
    floatCellMap();
    TForm* window = SourceObjectFloating;
    // The size fixes the pixels examined below: 1 and 418, 318 lie within the border of a 420 x
    // 320 window, and 200, 10 lies in its title bar.
    window->SetBounds(120, 100, 420, 320);
    form->SetActiveTarget(u"SourceObject");
    // Lets the window be laid out and painted before its picture is taken.
    MoUiTest::ProcessEvents(50);
    const std::unique_ptr<TBitmap> shot =
        MoUiTest::Grab(window, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/FloatingPane.png");
    const TAlphaColor border = gGxGuiShell->ColorTable(u"FloatingBorder");
    EXPECT_EQ(shot->Pixel(1, 150), border) << "left border";
    EXPECT_EQ(shot->Pixel(210, 1), border) << "top border";
    EXPECT_EQ(shot->Pixel(418, 318), border) << "bottom-right corner";
    EXPECT_EQ(shot->Pixel(200, 10), gGxGuiShell->ColorTable(u"FloatingTitleBarBack")) << "title bar";
}

TEST_F(PanesTest, TheHiddenToolsMenuListsTheHiddenButtonsAndChoosingOneRunsItsCommand) {
    // A reference to the registered record itself, because the test fills its queue of hidden
    // buttons by hand.
    MoPaneInfo& record = *form->FindPane(u"Layout");
    ASSERT_NE(record.showHiddenToolsButton, nullptr);
    // Buttons as the shell's builder makes them, one strip of them disabled.
    auto strip = [&](const UnicodeString& id, std::initializer_list<std::pair<const char16_t*, std::uint32_t>> defs) {
        // The items are registered under the id, and BuildToolBar is called with the same id to
        // make the buttons from them.
        std::shared_ptr<GxToolBarItems> items = gGxGuiShell->GetToolBarItems(id);
        for (const auto& [text, type] : defs) {
            GxToolBarItemDef& def = items->emplace_back();
            def.text = text;
            // SubString counts from 1, so the first four letters make the command: "Snap to grid
            // (G)" gives MoTestHiddenSnap and "Zoom in" gives MoTestHiddenZoom.
            def.command = u"MoTestHidden" + UnicodeString(text).SubString(1, 4);
            def.type = type;
        }
        auto* layout = new TLayout(record.toolBarLayout);
        layout->SetBounds(0, 0, 100, 20);
        record.toolBarLayout->AddObject(layout);
        gGxGuiShell->BuildToolBar(id, layout);
        std::vector<TControl*> buttons;
        // Keeps the speed buttons in the order of the items, so shown[0] is Snap and shown[1] is
        // Zoom.
        for (TFmxObject* child : layout->ChildList())
            if (auto* button = dynamic_cast<TSpeedButton*>(child)) buttons.push_back(button);
        return std::pair(layout, buttons);
    };
    const auto [enabledStrip, shown] = strip(u"MoTestHiddenTools", {{u"Snap to grid (G)", 1}, {u"Zoom in", 0}});
    const auto [disabledStrip, locked] = strip(u"MoTestHiddenLocked", {{u"Lock guides", 1}});
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(locked.size(), 1u);
    // Disables the strip and not the button in it; the menu row must still come out disabled.
    disabledStrip->SetEnabled(false);
    // The pane's strip is disabled while no project is open.
    ASSERT_FALSE(record.toolBarLayout->Enabled());
    // Enabled for the first part of the test, so that a disabled row can be put down to its own
    // strip.
    record.toolBarLayout->SetEnabled(true);
    // Checked beforehand, so that running the command has a visible effect: it becomes unchecked.
    gGxGuiShell->SetCommandChecked(u"MoTestHiddenSnap", true);
    // The queue's order differs from the order in the strips, so the rows show which of the two
    // the menu follows.
    record.hiddenToolButtons = {shown[1], locked[0], shown[0]};
    record.showHiddenToolsButton->SetVisible(true);
    MoUiTest::ProcessEvents();

    struct Row {
        UnicodeString text, command;
        bool enabled, checked;
        // Lets whole lists of rows be compared with EXPECT_EQ.
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    int menus = 0;
    UnicodeString choose;
    // Called with the menu's items in place of a user's choice. It notes each row and returns the
    // one whose command equals choose, or null when none does.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        ++menus;
        // Emptied at every menu, so rows describes the latest one and stays empty for a menu
        // without items.
        rows.clear();
        TMenuItem* chosen = nullptr;
        for (TMenuItem* item : items) {
            rows.push_back({item->Text(), item->TagString(), item->Enabled(), item->IsChecked()});
            if (item->TagString() == choose) chosen = item;
        }
        return chosen;
    });
    auto press = [&] {
        MoUiTest::MouseDown(record.showHiddenToolsButton, {2, 2});
        MoUiTest::MouseUp(record.showHiddenToolsButton, {2, 2});
        MoUiTest::ProcessEvents();
    };
    choose = u"MoTestHiddenSnap";
    press();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(rows, (std::vector<Row>{{u"Zoom in", u"MoTestHiddenZoom", true, false},
                                      {u"Lock guides", u"MoTestHiddenLock", false, false},
                                      {u"Snap to grid (G)", u"MoTestHiddenSnap", true, true}}))
        << "front to back, the tool-tips, a disabled strip's button disabled";
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"MoTestHiddenSnap")) << "the chosen check command ran";
    EXPECT_FALSE(dynamic_cast<TSpeedButton*>(shown[0])->IsPressed()) << "as from its button";

    // Cut to no length, choose matches none of the three commands, so from here on the menus are
    // recorded but nothing in them is chosen.
    choose.SetLength(0);
    // The pane's own strip is the parent of both test strips, so disabling it must disable all
    // three rows, the formerly enabled ones too.
    record.toolBarLayout->SetEnabled(false);
    press();
    EXPECT_EQ(rows.size(), 3u);
    for (const Row& row : rows) EXPECT_FALSE(row.enabled) << row.text.ToUtf8() << ": its pane's strip is disabled";

    record.hiddenToolButtons.clear();
    press();
    // The third press still opens a menu, though it has no rows.
    EXPECT_EQ(menus, 3);
    EXPECT_TRUE(rows.empty()) << "nothing hidden: an empty menu";

    // The button's TagString names the pane whose queue is listed, so an unknown name finds no
    // record and the count stays at 3.
    record.showHiddenToolsButton->SetTagString(u"NoSuchPane");
    press();
    EXPECT_EQ(menus, 3) << "a pane never registered: no menu";
    record.showHiddenToolsButton->SetTagString(u"Layout");
    // The chooser holds references to locals of this test, so it must be removed before they go
    // out of scope.
    MoUiTest::SetPopupMenuChooser(nullptr);
}

}  // namespace
