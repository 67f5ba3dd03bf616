// The main window's window events, the recent-projects menu and the docked
// pane tool bars that do not fit.
#include "MainWindowFixture.h"

#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "app/mainwindow/TMainFormEvents.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/shell/GxGuiShell.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using EventsTest = MainWindowFixture;

// Calls the main window's event handlers directly and reads back menus, window visibility and pane
// queues, after two table tests of free functions that need no window. The window tests work on
// shared globals, so a test that swaps in its own resize handler, options or neighbour width puts
// the old one back at its end. In the tool-bar tests events are processed after each width or
// title change, so that the layout has settled before edges are measured.
TEST(RecentProjectMenuText, AcceleratorsRunOneToNineThenZero) {
    struct Case { int index; const char16_t* want; };
    // The expected digit is (index + 1) % 10: index 0 gives 1, index 8 gives 9, and index 9 wraps
    // to 0.
    for (const Case& c : {Case{0, u"(&1) /p/a.mopj"}, Case{8, u"(&9) /p/a.mopj"}, Case{9, u"(&0) /p/a.mopj"}})
        EXPECT_EQ(MoRecentProjectMenuText(c.index, u"/p/a.mopj"), c.want) << c.index;
}

TEST(ZeroExtent, ToleranceScalesWithTheLargerEdge) {
    struct Case { const char* what; float from, to; bool empty; };
    // The large pair differs by 1 in 1,000,000 and counts as empty, while 120 to 121 differs by
    // almost one percent and does not. A fixed tolerance would swallow the 1.0e-30 step. With both
    // edges zero the scaled tolerance is zero too, so equality itself has to count as empty.
    const Case cases[] = {
        {"same edge", 120.0f, 120.0f, true},
        {"a pixel apart", 120.0f, 121.0f, false},
        {"within a millionth of a large edge", 1.0e6f, 1.0e6f + 1.0f, true},
        {"both zero", 0.0f, 0.0f, true},
        {"zero and a tiny step", 0.0f, 1.0e-30f, false},
        {"negative edges", -50.0f, -50.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(MoIsZeroExtent(c.from, c.to), c.empty) << c.what;
}

TEST_F(EventsTest, RecentProjectsMenu) {
    TMenuItem* recent = gGxGuiShell->FindMenuItem(u"RecentFiles");
    ASSERT_NE(recent, nullptr);
    MoOptions options;
    for (int i = 0; i < 12; ++i) options.recentProjects.push_back(u"/projects/p" + IntToStr(i) + u".mopj");
    MainForm->UpdateRecentFilesMenu(&options);
    EXPECT_TRUE(recent->Enabled());
    ASSERT_EQ(recent->ItemsCount(), 10) << "the first ten of twelve";
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(recent->Items(i)->Text(),
                  u"(&" + IntToStr((i + 1) % 10) + u") /projects/p" + IntToStr(i) + u".mopj");
        // The tag counts from 0 while the accelerator counts from 1, so the tenth item has the
        // accelerator 0 but the tag RecentProject9.
        EXPECT_EQ(recent->Items(i)->TagString(), u"RecentProject" + IntToStr(i));
    }

    // Going from ten items to two shows that a refresh removes the surplus items and does not
    // merely overwrite the first ones.
    options.recentProjects.resize(2);
    MainForm->UpdateRecentFilesMenu(&options);
    EXPECT_EQ(recent->ItemsCount(), 2);

    // An empty list only disables the menu, so the count checked below is the one left by the
    // two-entry refresh above.
    options.recentProjects.clear();
    MainForm->UpdateRecentFilesMenu(&options);
    EXPECT_FALSE(recent->Enabled()) << "the last entry removed";
    EXPECT_EQ(recent->ItemsCount(), 2) << "its old entries stay";

    // Filled beforehand to show that the call replaces the list's contents and does not append to
    // them.
    std::vector<UnicodeString> list = {u"stale"};
    MoOptions* kept = gOptions;
    // GetRecentProjects is given no options and reads the global ones. The pointer must be put
    // back before the local options go out of scope, or it would dangle.
    gOptions = &options;
    MainForm->GetRecentProjects(list);
    EXPECT_TRUE(list.empty());
    // Deliberately not in alphabetical order: the list must keep the stored order.
    options.recentProjects = {u"/b.mopj", u"/a.mopj"};
    MainForm->GetRecentProjects(list);
    EXPECT_EQ(list, (std::vector<UnicodeString>{u"/b.mopj", u"/a.mopj"}));
    gOptions = kept;
}

TEST_F(EventsTest, MinimisingTakesTheOpenToolWindowsAlongAndRestoringBringsOnlyThoseBack) {
    ASSERT_NE(CurveEditorForm, nullptr);
    ASSERT_NE(gSignalEditor, nullptr);
    // One window open and one hidden, so that restoring a remembered set can be told from showing
    // every tool window.
    CurveEditorForm->Show();
    gSignalEditor->Hide();
    MainForm->OnMinimize(MainForm);
    MainForm->FormHide(MainForm);
    EXPECT_FALSE(CurveEditorForm->Visible());
    EXPECT_FALSE(gSignalEditor->Visible());
    MainForm->FormShow(MainForm);
    EXPECT_TRUE(CurveEditorForm->Visible());
    EXPECT_EQ(CurveEditorForm->WindowState(), TWindowState::wsNormal);
    EXPECT_FALSE(gSignalEditor->Visible()) << "already hidden before";
    CurveEditorForm->Hide();
}

TEST_F(EventsTest, ASecondScreenChangeAtTheSameScaleRedrawsNothing) {
    ASSERT_NE(ObjectListFloating, nullptr);
    int resizes = 0;
    const TNotifyEvent original = ObjectListFloating->ListBox->OnResize;
    // The list box's resize event serves as the redraw counter. The handler refers to a local
    // variable, so the original has to be back before the test returns.
    ObjectListFloating->ListBox->OnResize = [&resizes](TObject*) { ++resizes; };
    // No real scale is zero, so the first call sees a change on any display. It stores the current
    // scale, which the second call then finds unchanged.
    gLastScreenScale = 0;
    MainForm->OnChangeScreen(MainForm);
    EXPECT_GT(resizes, 0) << "the first change always redraws";
    EXPECT_EQ(gLastScreenScale, gGxGuiShell->GetScale());
    resizes = 0;
    MainForm->OnChangeScreen(MainForm);
    EXPECT_EQ(resizes, 0);
    ObjectListFloating->ListBox->OnResize = original;
}

// Narrowing the docked layout header until its last button reaches the
// right edge: that button hides and waits in the pane's queue.
TEST_F(EventsTest, ToolButtonsThatDoNotFitTheDockedHeaderAreHiddenAndQueued) {
    MoPaneInfo* pane = MainForm->FindPane(u"Layout");
    ASSERT_TRUE(pane && pane->toolBarLayout && pane->showHiddenToolsButton);
    TControl* bar = pane->toolBarLayout;
    ASSERT_GT(bar->ControlsCount(), 1);
    TControl* last = nullptr;
    for (int i = 0; i < bar->ControlsCount(); ++i)
        if (bar->Controls(i)->OnClick) last = bar->Controls(i);
    ASSERT_NE(last, nullptr);
    // Widening this neighbour takes the same width from the tool bar, which is how the test
    // narrows the bar while the window keeps its size.
    const float partner = MainForm->MOSourceObjectLayout->Width();
    MainForm->SetBounds(0, 0, 1900, 1000);
    MainForm->MOSourceObjectLayout->SetWidth(60);
    MoUiTest::ProcessEvents();
    MainForm->ArrangePaneToolBars();
    ASSERT_TRUE(pane->hiddenToolButtons.empty()) << "everything fits at first";
    EXPECT_FALSE(pane->showHiddenToolsButton->Visible());
    EXPECT_EQ(pane->showHiddenToolsButton->Width(), 32);
    EXPECT_EQ(pane->showHiddenToolsButton->Height(), 14);

    // A child without a click handler past the end is hidden, not queued.
    auto* spacer = new TRectangle(MainForm);
    spacer->SetParent(bar);
    // 2000 pixels past the last button is more than the 1900-pixel window holds, so the spacer
    // lies beyond the bar's end at any width used here.
    spacer->SetBounds(last->Position()->X() + last->Width() + 2000, 0, 10, 10);
    // Giving the gap to the neighbour brings the bar's end exactly to the button's right edge.
    // With the bar ending at 900 and the button at 700, the neighbour grows by 200 and both end at
    // 700. Touching already counts as not fitting.
    const float gap = bar->AbsoluteRect().Right - last->AbsoluteRect().Right;
    MainForm->MOSourceObjectLayout->SetWidth(60 + gap);
    MoUiTest::ProcessEvents();
    MainForm->ArrangePaneToolBars();
    EXPECT_FALSE(last->Visible());
    EXPECT_FALSE(spacer->Visible());
    ASSERT_EQ(pane->hiddenToolButtons.size(), 1u);
    EXPECT_EQ(pane->hiddenToolButtons.front(), last);
    EXPECT_TRUE(pane->showHiddenToolsButton->Visible());

    // Floating shows every child again, including the spacer, which was never queued, so working
    // through the queue alone would not be enough.
    MainForm->SetPaneFloating(u"Layout", true);
    for (int i = 0; i < bar->ControlsCount(); ++i) EXPECT_TRUE(bar->Controls(i)->Visible()) << i;
    MainForm->SetPaneFloating(u"Layout", false);

    spacer->Free();
    MainForm->MOSourceObjectLayout->SetWidth(60);
    MoUiTest::ProcessEvents();
    MainForm->ArrangePaneToolBars();
    EXPECT_TRUE(last->Visible());
    EXPECT_TRUE(pane->hiddenToolButtons.empty());
    EXPECT_FALSE(pane->showHiddenToolsButton->Visible());
    MainForm->MOSourceObjectLayout->SetWidth(partner);
}

// The status text beside the layout pane's tool bar takes its room from the
// bar: a longer status (the canvas size the pane shows once a project is
// open) fits the bar again, so that no button stays past the bar's end,
// neither shown nor in the hidden-tools menu.
TEST_F(EventsTest, ALongerStatusTextFitsTheDockedToolBarAgain) {
    MoPaneInfo* pane = MainForm->FindPane(u"Layout");
    ASSERT_TRUE(pane && pane->toolBarLayout && LayoutFloating);
    TControl* bar = pane->toolBarLayout;
    const float partner = MainForm->MOSourceObjectLayout->Width();
    MainForm->SetBounds(0, 0, 1600, 1000);
    MainForm->MOSourceObjectLayout->SetWidth(160);
    // The empty title gives the baseline: the buttons cut off before any status text takes room.
    MainForm->SetPaneTitle(LayoutFloating, UnicodeString());
    MoUiTest::ProcessEvents();
    MainForm->ArrangePaneToolBars();
    ASSERT_FALSE(pane->hiddenToolButtons.empty()) << "the bar is cut at this width";
    const std::size_t cut = pane->hiddenToolButtons.size();

    // ArrangePaneToolBars is not called after this: the title change and the events it causes must
    // fit the bar by themselves.
    MainForm->SetPaneTitle(LayoutFloating, u"(100%) 1280 x 1024");
    MoUiTest::ProcessEvents();
    // Read only now, because the longer title has moved the bar's right edge.
    const float end = bar->AbsoluteRect().Right;
    for (int i = 0; i < bar->ControlsCount(); ++i) {
        TControl* button = bar->Controls(i);
        if (!button->OnClick) continue;
        const bool queued = std::find(pane->hiddenToolButtons.begin(), pane->hiddenToolButtons.end(), button) !=
                            pane->hiddenToolButtons.end();
        // Comparing the two flags for inequality fails both for a button that is shown and queued
        // and for one that is neither.
        EXPECT_NE(button->Visible(), queued) << "button " << i << " is shown or in the menu, not both";
        if (button->Visible()) {
            EXPECT_LT(button->AbsoluteRect().Right, end) << "button " << i << " past the bar's end";
        }
    }
    EXPECT_GT(pane->hiddenToolButtons.size(), cut) << "the longer status leaves the bar less room";
    MainForm->SetPaneTitle(LayoutFloating, UnicodeString());
    MainForm->MOSourceObjectLayout->SetWidth(partner);
}

}  // namespace
