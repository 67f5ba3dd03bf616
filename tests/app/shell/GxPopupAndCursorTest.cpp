// Context menus shown from mouse handlers, and the program's own cursors.
#include "app/foundation/MoShellFlags.h"
#include "app/shell/GxImpl.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <QApplication>
#include <QWidget>

namespace {

// A right press on the tree opens a menu through the shell, and a chooser takes the user's place.
// Tests set menuId, prepare and choose before the press, because the handlers read them only when
// it arrives.
class GxPopupTest : public GxShellTest {
public:
    void SetUp() override {
        GxShellTest::SetUp();
        // The shell places a context menu by the last mouse event, so its watching of mouse events
        // has to start before a test presses anything.
        GxImpl::instance().InitOSXWorkaroundForMouseEvent();
        form->SetBounds(0, 0, 400, 700);
        tree = new TRectangle(form);
        tree->SetBounds(0, 0, 400, 700);
        form->AddObject(tree);
        form->Show();
        // The application is active while one of its windows is.
        MoWidgetOfForm(form)->activateWindow();
        form->Activate();
        // Activation comes through the event loop, so events are run before a test relies on the
        // application being active.
        MoUiTest::ProcessEvents(20);
        // Right-clicking the tree shows its context menu, as the panels do.
        tree->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, float, float) {
            // The 7 is arbitrary data that the shell hands on to the prepare callback, where a
            // test can recognise it.
            if (button == mbRight) gGxGuiShell->ShowPopupMenu(menuId, prepare, 7);
        };
        // Returning an item counts as choosing it, and null closes the menu without a choice.
        // Items are matched by TagString, which holds the command.
        MoUiTest::SetPopupMenuChooser([this](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            shownWhilePopup = gShowsPopupMenu;
            // The working copy is gone once the menu closed: what it showed.
            shown.clear();
            for (TMenuItem* item : items) shown.push_back({item->TagString(), item->Enabled()});
            for (TMenuItem* item : items)
                if (item->TagString() == choose) return item;
            return nullptr;
        });
    }
    void TearDown() override {
        // The chooser captures this fixture, so it has to go before the fixture does.
        MoUiTest::SetPopupMenuChooser(nullptr);
        GxShellTest::TearDown();
    }
    TRectangle* tree = nullptr;
    UnicodeString menuId = u"FrameControlTreeContextMenu";
    UnicodeString choose;
    GxGuiShell::PreparePopupMenu prepare;
    // Keeps copies of the values, because pointers to the menu's items would dangle once the menu
    // has closed.
    struct Shown {
        UnicodeString command;
        bool enabled;
    };
    std::vector<Shown> shown;
    bool shownWhilePopup = false;
};

TEST_F(GxPopupTest, AChosenItemRunsItsCommandAsAContextMenuCommand) {
    ASSERT_TRUE(MoIsApplicationActive());
    long seenData = 0;
    bool flagInPrepare = false;
    prepare = [&](TPopupMenu* menu, long data) {
        seenData = data;
        flagInPrepare = gShowsPopupMenu;
        // The index belongs to the menu as it is built; the check on shown[8] below confirms that
        // the item there is CutPart.
        menu->Items(8)->SetEnabled(false);  // CutPart
    };
    choose = u"CopyPart";
    // The menu opens, is answered and closes within this call, so its results are ready before the
    // button is released.
    MoUiTest::MouseDown(tree, {30, 40}, mbRight);
    MoUiTest::MouseUp(tree, {30, 40}, mbRight);
    EXPECT_EQ(seenData, 7);
    EXPECT_TRUE(flagInPrepare);
    EXPECT_TRUE(shownWhilePopup);
    EXPECT_FALSE(gShowsPopupMenu) << "restored afterwards";
    ASSERT_EQ(shown.size(), 33u);
    EXPECT_EQ(shown[8].command, u"CutPart");
    EXPECT_FALSE(shown[8].enabled);
    ASSERT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"CopyPart"});
    EXPECT_EQ(dispatcher.dispatched[0].trigger, GxCommandTrigger::contextMenu);
    // The menu opened at the press.
    const TPointF at = MoUiTest::LastPopupPoint();
    const TPointF expected = tree->LocalToScreen({30, 40});
    // One unit of tolerance leaves room for rounding between local and screen coordinates.
    EXPECT_NEAR(at.X, expected.X, 1);
    EXPECT_NEAR(at.Y, expected.Y, 1);
}

TEST_F(GxPopupTest, ADisabledCommandRunsNothing) {
    // The command is disabled in the shell and not on the menu item, so it can still be chosen and
    // the refusal comes when it is to run.
    gGxGuiShell->SetCommandEnabled(u"CopyPart", false, false);
    choose = u"CopyPart";
    MoUiTest::MouseDown(tree, {30, 40}, mbRight);
    EXPECT_EQ(shown.size(), 33u) << "the menu showed";
    EXPECT_TRUE(dispatcher.dispatched.empty());
}

TEST_F(GxPopupTest, NothingShowsWithoutAMouseEventOrAKnownMenu) {
    int prepared = 0;
    prepare = [&](TPopupMenu*, long) { ++prepared; };
    // Called outside a mouse handler, so there is no press to open the menu at. The preparation
    // and the trigger come before that is found out, which is why both are visible here.
    gGxGuiShell->ShowPopupMenu(menuId, prepare, 0);
    EXPECT_EQ(prepared, 1) << "the prepare callback ran";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(gGxGuiShell->GetLastCommandTrigger(), GxCommandTrigger::contextMenu);
    gGxGuiShell->ShowPopupMenu(u"NoSuchMenu", prepare, 0);
    EXPECT_EQ(prepared, 1) << "an unknown menu prepares nothing";
}

TEST_F(GxPopupTest, ALongMenuNearTheBottomOpensHighEnoughToFit) {
    auto* bar = new TMenuBar(form);
    // Thirty items at a height of 18 make a menu 540 high, the number the expectations below are
    // built on.
    for (int i = 0; i < 30; ++i) {
        auto* item = new TMenuItem(bar);
        item->SetText(u"Item");
        bar->AddObject(item);
    }
    // Replaces the fixture's handler to pass a menu bar instead of an id, this time without a
    // prepare callback.
    tree->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) {
        gGxGuiShell->ShowPopupMenu(bar, nullptr, 0);
    };
    MoUiTest::MouseDown(tree, {30, 650}, mbRight);
    const float windowHeight = float(MoWidgetOfForm(form)->height());
    // The form's client origin less its menu height is the window's top. Adding the window height
    // gives the bottom edge, and 30 * 18 above that is where the menu must start, since 650 + 540
    // does not fit.
    EXPECT_NEAR(MoUiTest::LastPopupPoint().Y, form->ClientToScreen({0, 0}).Y - MoMenuHeightOfForm(form) +
                                                  windowHeight - 30 * 18, 1)
        << "its top 540 above the view's bottom edge";
    MoUiTest::MouseDown(tree, {30, 100}, mbRight);
    EXPECT_NEAR(MoUiTest::LastPopupPoint().Y, tree->LocalToScreen({30, 100}).Y, 1) << "at the press when it fits";
    EXPECT_EQ(GxImpl::PopupMenuTop(540, 100, 700), 100);
    // The limit itself: 160 + 540 = 700 just fits, so the top stays, while a press at 161 is moved
    // up to 160.
    EXPECT_EQ(GxImpl::PopupMenuTop(540, 160, 700), 160);
    EXPECT_EQ(GxImpl::PopupMenuTop(540, 161, 700), 160);
}

TEST_F(GxPopupTest, PictureOfTheTimelineTreeMenu) {
    // With no chooser a real popup opens, and the picture can be taken from it.
    MoUiTest::SetPopupMenuChooser(nullptr);
    prepare = [](TPopupMenu* menu, long) {
        menu->Items(2)->SetEnabled(false);  // AddJointPart
        menu->Items(1)->SetIsChecked(true);  // AddEmitterPart
    };
    bool grabbed = false;
    // Has to be scheduled before the press, because the press does not return until the menu is
    // closed, and this callback is what closes it.
    MoUiTest::Later(
        [&] {
            // If no popup came up, grabbed stays false and the test fails on that.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                grabbed = popup->grab().save(
                    QString::fromStdString(gxArtifactPath(u"forms/FrameControlTreeContextMenu.png").ToUtf8()));
                popup->close();
            }
        },
        100);
    MoUiTest::MouseDown(tree, {20, 20}, mbRight);
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(dispatcher.dispatched.empty()) << "closed without a choice";
}

// Two controls side by side, at x 0 to 100 and 150 to 250, let a test move the mouse from one to
// the other using the form's coordinates.
class GxCursorTest : public GxShellTest {
public:
    void SetUp() override {
        GxShellTest::SetUp();
        GxImpl::instance().InitOSXWorkaroundForMouseEvent();
        form->SetBounds(0, 0, 300, 200);
        for (TRectangle** r : {&left, &right}) {
            *r = new TRectangle(form);
            form->AddObject(*r);
        }
        left->SetBounds(0, 0, 100, 100);
        right->SetBounds(150, 0, 100, 100);
        form->Show();
        form->Activate();
        MoUiTest::ProcessEvents();
    }
    TRectangle *left = nullptr, *right = nullptr;
};

TEST_F(GxCursorTest, EachFindMakesANewCursor) {
    GxCursorHandle a = gGxGuiShell->FindCursor(u"LoCursorMove");
    GxCursorHandle b = gGxGuiShell->FindCursor(u"LoCursorMove");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(gGxGuiShell->FindCursor(u"NoSuchCursor"), nullptr);
    // The definition is complete, so the failure comes from the image: MacRes, the second name, is
    // the one used here, and no image has that name.
    GxImpl::instance().cursorDefs[u"TestBroken"] = GxCursorDef{u"w", u"NoSuchImage", {}, {}};
    EXPECT_EQ(gGxGuiShell->FindCursor(u"TestBroken"), nullptr) << "an image that cannot be had";
    // Each find made a cursor of its own, so each handle is released separately.
    gGxGuiShell->ReleaseCursor(a);
    gGxGuiShell->ReleaseCursor(b);
}

TEST_F(GxCursorTest, ACustomCursorStaysOnItsControlAndGivesWayOnAnother) {
    GxCursorHandle chart = gGxGuiShell->FindCursor(u"CursorChartDrag1");
    ASSERT_NE(chart, nullptr);
    // The cursor belongs to the control under the mouse when it is set, so the mouse is placed
    // over the left one first.
    MoSetMousePos(left->LocalToScreen({10, 10}));
    gGxGuiShell->SetCursor(chart);
    EXPECT_EQ(gGxGuiShell->GetCurrentCursor(), chart);
    TCustomCursor* shown = MoOverrideCursor();
    ASSERT_NE(shown, nullptr);
    MoUiTest::MouseMoveTo(form, {50, 50});
    EXPECT_EQ(MoOverrideCursor(), shown) << "the form's own cursor does not replace it on its control";
    // x 160 lies in the right control, which starts at 150; the move to 50 before it stayed within
    // the left one.
    MoUiTest::MouseMoveTo(form, {160, 50});
    EXPECT_EQ(MoOverrideCursor(), nullptr) << "another control's cursor shows";
    // None while it shows: it stays until the mouse moves on.
    MoSetMousePos(left->LocalToScreen({10, 10}));
    gGxGuiShell->SetCursor(chart);
    // Clearing does not take the cursor down at once. The next mouse move does, even though 20, 20
    // is still on the same control.
    gGxGuiShell->SetCursor(nullptr);
    EXPECT_EQ(MoOverrideCursor(), shown);
    MoUiTest::MouseMoveTo(form, {20, 20});
    EXPECT_EQ(MoOverrideCursor(), nullptr);
    gGxGuiShell->SetCursor(chart);
    // Releasing works at once, unlike clearing: both the current handle and the shown cursor are
    // gone without a mouse move.
    gGxGuiShell->ReleaseCursor(chart);
    EXPECT_EQ(gGxGuiShell->GetCurrentCursor(), nullptr) << "a released cursor is nobody's current one";
    EXPECT_EQ(MoOverrideCursor(), nullptr);
}

}  // namespace
