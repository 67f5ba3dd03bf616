// Menu items and tool-bar buttons of the built-in content, driven through
// the user-interface layer's test API the way a user clicks them; the tool
// bars' layout and tooltips; pictures of them for a reviewer.
#include "app/shell/GxImpl.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

namespace {

// Drives menu items and tool-bar buttons and reads what arrives in the recording dispatcher. A
// menu click only queues its command, so a test calls ProcessEvents before it looks at the result,
// also when it expects nothing to have run. The record is not cleared between the steps of a test,
// so expected names and counts add up. Tool bars are built into panels that the test places on the
// form, and their buttons are found again by command name.
class GxClicksTest : public GxShellTest {
public:
    // The form has to be active, because a menu command runs for an active form the shell knows
    // or, with no form active, only while the main window is hidden.
    void SetUp() override {
        GxShellTest::SetUp();
        form->Show();
        form->Activate();
        MoUiTest::ProcessEvents();
    }
    // The item of the main form's menu bar with that command.
    TMenuItem* mainMenuItem(const UnicodeString& command) {
        // A command of the main menu has one item in the hidden bar and one in the form's menu.
        // Root and owner together pick the latter.
        for (const auto& ref : GxImpl::instance().command(command).menuItems)
            if (TMenuItem* item = ref.Get(); item && item->Root() == form && item->Owner() == mainMenu) return item;
        return nullptr;
    }
    // A panel along the top of the form to build a tool bar into.
    TLayout* panel(float top, float height) {
        auto* p = new TLayout(form);
        p->SetBounds(0, top, float(form->ClientWidth()), height);
        form->AddObject(p);
        return p;
    }
    TSpeedButton* buttonOf(TControl* parent, const UnicodeString& command) {
        // BuildToolBar leaves the command name in each button's TagString, which is what
        // identifies it here. Spacers fail the cast or the comparison.
        for (int i = 0; i < parent->ControlsCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(parent->Controls(i)); b && b->TagString() == command) return b;
        return nullptr;
    }
};

TEST_F(GxClicksTest, AMainMenuItemRunsItsCommandOnceAfterTheClickReturned) {
    TMenuItem* undo = mainMenuItem(u"Undo");
    ASSERT_NE(undo, nullptr);
    // The low byte 0x5A is the letter Z, and the rest of the value holds the modifier.
    EXPECT_EQ(undo->ShortCut(), 0x105A) << "the binding Def+Z serves the menu item";
    ASSERT_TRUE(MoUiTest::ChooseMenuBarItem(form, undo));
    EXPECT_TRUE(dispatcher.dispatched.empty()) << "nothing runs inside the click";
    MoUiTest::ProcessEvents(20);
    // An ASSERT, because the next line reads the first entry of this list.
    ASSERT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Undo"});
    EXPECT_EQ(dispatcher.dispatched[0].trigger, GxCommandTrigger::menuOrAccel);
    EXPECT_EQ(dispatcher.hooked, std::vector<UnicodeString>{u"Undo"});
    // A second round of events gives a doubled command the chance to show up.
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatched.size(), 1u) << "each click runs once";
    // The same item of the hidden bar runs the same way.
    GxImpl::instance().menus[u"Main"].Get()->Items(2)->Items(1)->Click();
    MoUiTest::ProcessEvents(20);
    // The hidden bar's item was the second one of the Edit menu, Redo. Undo is still listed from
    // the first click.
    EXPECT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"Undo", u"Redo"}));
}

TEST_F(GxClicksTest, MenuClicksThatRunNothing) {
    TMenuItem* save = mainMenuItem(u"Save");
    ASSERT_NE(save, nullptr);
    // A key equivalent a text field served swallows the next menu click.
    GxImpl::instance().suppressNextMenuClick = true;
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(dispatcher.dispatched.empty());
    // The flag is used up by the one click it swallows, so it cannot block a later one.
    EXPECT_FALSE(GxImpl::instance().suppressNextMenuClick);
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Save"}) << "the next click runs";
    // Menu commands switched off (an editor window is open).
    EXPECT_TRUE(gGxGuiShell->SetMenuItemCommandEnabled(false));
    // The call returns the previous state: true here, and false when the commands are switched on
    // again below.
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(gGxGuiShell->SetMenuItemCommandEnabled(true) == false);
    EXPECT_EQ(dispatcher.dispatched.size(), 1u);
    // A disabled command.
    gGxGuiShell->SetCommandEnabled(u"Save", false, false);
    MoUiTest::ProcessEvents();  // the window's menu bar follows once the event is handled
    EXPECT_FALSE(MoUiTest::ChooseMenuBarItem(form, save)) << "its item is disabled in the menu bar";
    // Calling Click directly goes past the menu bar's own refusal, so here the shell itself has to
    // stop the disabled command.
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatched.size(), 1u);
    // An active form the shell does not know.
    gGxGuiShell->SetCommandEnabled(u"Save", true, false);
    TForm other(nullptr);
    other.Show();
    other.Activate();
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatched.size(), 1u);
    gGxGuiShell->RegisterForm(&other);
    // Registering a form again adds no second entry: the main form and this one make two.
    gGxGuiShell->RegisterForm(&other);
    EXPECT_EQ(GxImpl::instance().registeredForms.size(), 2u);
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(dispatcher.dispatched.size(), 2u) << "a registered form runs it";
}

// A click whose command still waits when the shell goes runs nothing, not
// even in a shell started after it.
TEST_F(GxClicksTest, AMenuClickStillWaitingWhenTheShellGoesRunsNothing) {
    TMenuItem* save = mainMenuItem(u"Save");
    ASSERT_NE(save, nullptr);
    // No events are processed here, so the command is still queued when the shell stops.
    save->Click();
    stopShell();
    started = GxGuiShell::Init(param);
    ASSERT_TRUE(started);
    dispatcher.installActiveTarget();
    // The new shell must know the active form. Otherwise it would refuse the command for that
    // reason, and the empty record would prove nothing about the old click.
    gGxGuiShell->RegisterForm(form);
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(dispatcher.dispatched.empty());
}

TEST_F(GxClicksTest, WithNoActiveFormAHiddenMainWindowStillRunsMenuCommands) {
    TMenuItem* save = mainMenuItem(u"Save");
    Screen->SetActiveForm(nullptr);
    save->Click();
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(dispatcher.dispatched.empty()) << "visible main window, yet no form active";
    // With the main window hidden, the missing active form no longer blocks the command.
    form->Hide();
    Screen->SetActiveForm(nullptr);
    save->Click();
    MoUiTest::ProcessEvents(20);
    // A single Save also shows that the refused click was dropped and not kept for later.
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Save"});
}

TEST_F(GxClicksTest, AToolBarButtonTellsTheMainWindowThenRunsItsCommand) {
    std::vector<UnicodeString> order;
    // Both callbacks are replaced so that they write into one list, which gives their relative
    // order. The recording dispatcher sees nothing in this test.
    GxImpl::instance().onButtonClick = [&](TObject* sender) {
        order.push_back(u"button " + static_cast<TFmxObject*>(sender)->TagString());
    };
    GxImpl::instance().onDispatchCommand = [&](const UnicodeString& command) {
        // The trigger is read during the dispatch, so it must be set before the callback runs.
        order.push_back(u"dispatch " + command + u" " + ToString(gGxGuiShell->GetLastCommandTrigger()));
    };
    TLayout* bar = panel(0, 32);
    gGxGuiShell->BuildToolBar(u"Main", bar);
    MoUiTest::Click(buttonOf(bar, u"Save"));
    EXPECT_EQ(order, (std::vector<UnicodeString>{u"button Save", u"dispatch Save button"}));
    // A check command's button stays pressed with the command's state.
    TLayout* layout = panel(40, 30.6f);
    gGxGuiShell->BuildToolBar(u"Layout", layout);
    TSpeedButton* grid = buttonOf(layout, u"LoToggleShowGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->StaysPressed());
    MoUiTest::Click(grid);
    EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"LoToggleShowGrid"));
    EXPECT_TRUE(grid->IsPressed());
    // The link works both ways: the click above checked the command, and changing the command now
    // releases the button.
    gGxGuiShell->SetCommandChecked(u"LoToggleShowGrid", false);
    EXPECT_FALSE(grid->IsPressed());
}

TEST_F(GxClicksTest, ToolBarsLayOutSquareButtonsAndSpacersFromTheLeft) {
    TLayout* layout = panel(0, 30.6f);
    gGxGuiShell->BuildToolBar(u"Layout", layout);
    // LoToggleShowGizomoSRT; --; LoZoomIn; LoZoomOut; ... 11 buttons; --; ...
    std::vector<TRectF> bounds;
    for (int i = 0; i < layout->ControlsCount(); ++i) bounds.push_back(layout->Controls(i)->BoundsRect());
    // Spacers are controls too, so they count here and take up indexes in the checks below.
    ASSERT_EQ(bounds.size(), 33u);
    // The panel is 30.6 high and the button gets whole units, 30 by 30.
    EXPECT_EQ(bounds[0], TRectF(0, 0, 30, 30));
    EXPECT_EQ(bounds[1].Left, 30);
    EXPECT_EQ(bounds[1].Width(), 12) << "\"--\" is 12 wide";
    // The edges add up from the left: 30 for the first button plus 12 for the spacer gives 42, and
    // the next buttons end at 72 and 102.
    EXPECT_EQ(bounds[2], TRectF(42, 0, 72, 30));
    EXPECT_EQ(bounds[3], TRectF(72, 0, 102, 30));
    TLayout* frame = panel(40, 30.6f);
    gGxGuiShell->BuildToolBar(u"FrameControl", frame);
    EXPECT_EQ(frame->Controls(1)->Width(), 8) << "\"-\" is 8 wide";
    // 30 for the first button plus 8 for the narrow spacer.
    EXPECT_EQ(frame->Controls(2)->Position()->X(), 38);
    // An unknown name gives an empty list and not null, so the result can be dereferenced without
    // a check, and building such a bar adds no control.
    EXPECT_TRUE(gGxGuiShell->GetToolBarItems(u"NoSuchBar")->empty());
    const int before = layout->ControlsCount();
    gGxGuiShell->BuildToolBar(u"NoSuchBar", layout);
    EXPECT_EQ(layout->ControlsCount(), before);

    stopShell();
    param.useSmallToolBarImages = true;
    ASSERT_TRUE(GxGuiShell::Init(param));
    TLayout* small = panel(80, 30.6f);
    gGxGuiShell->BuildToolBar(u"Layout", small);
    EXPECT_EQ(small->Controls(0)->BoundsRect(), TRectF(0, 0, 24, 24)) << "small images set the size";
    // The panel would allow 30, but the 24-pixel images limit the button. The spacer keeps its 12,
    // so this one starts at 24 + 12 = 36 and ends at 60.
    EXPECT_EQ(small->Controls(2)->BoundsRect(), TRectF(36, 0, 60, 24));
}

TEST_F(GxClicksTest, TooltipsShowTheCommandTextWithItsShortcut) {
    TLayout* bar = panel(0, 32);
    gGxGuiShell->BuildToolBar(u"Main", bar);
    TSpeedButton* undo = buttonOf(bar, u"Undo");
    ASSERT_NE(undo, nullptr);
    UnicodeString tip;
    EXPECT_FALSE(MoToolTipAt(form, undo->LocalToAbsolute({16, 16}), tip)) << "not placed yet";
    // Building a bar only records its tooltips. They answer to a position once this call has
    // placed them.
    gGxGuiShell->UpdateOverlayLayout();
    ASSERT_TRUE(MoToolTipAt(form, undo->LocalToAbsolute({16, 16}), tip));
    EXPECT_EQ(tip, u"Undo (Ctrl+Z)");
    gGxGuiShell->SetCommandText(u"Undo", u"Undo Move");
    // No new layout call is needed after a change of text, since the place stays the same.
    ASSERT_TRUE(MoToolTipAt(form, undo->LocalToAbsolute({16, 16}), tip));
    EXPECT_EQ(tip, u"Undo Move") << "a new text replaces the whole tooltip";
    // Building the same bar twice gives one record per button.
    const std::size_t records = GxImpl::instance().tooltips.size();
    gGxGuiShell->BuildToolBar(u"Main", panel(40, 32));
    // Main has six buttons, and the records of the first bar stay because that bar still exists.
    EXPECT_EQ(GxImpl::instance().tooltips.size(), records + 6);
}

TEST_F(GxClicksTest, PicturesOfTheMenuBarAndEveryToolBar) {
    // The height has to hold every bar: 4 + 11 * 36 = 400 for the first round, then 4 * 28 = 112
    // for the small ones, 512 in all.
    form->SetBounds(0, 0, 1280, 560);
    MoUiTest::ProcessEvents();
    float top = 4;
    for (const char16_t* id : {u"Main", u"FrameControl", u"FrameControlBottom", u"SourceObject", u"ObjectList",
                               u"ObjectListTagBar", u"Layout", u"MeshEditor", u"EffectEditor", u"PreviewTop",
                               u"PreviewBottom"}) {
        // The ids are char16_t pointers, and comparing those directly would compare addresses, so
        // one side is made a string.
        gGxGuiShell->BuildToolBar(id, panel(top, id == std::u16string(u"FrameControlBottom") ||
                                                         id == std::u16string(u"ObjectListTagBar") ||
                                                         id == std::u16string(u"PreviewBottom")
                                                     ? 20.0f
                                                     : 32.0f));
        top += 36;
    }
    stopShell();
    param.useSmallToolBarImages = true;
    mainMenu->DeleteChildren();
    ASSERT_TRUE(GxGuiShell::Init(param));
    // These are the bars that have a 24-pixel strip. The top position keeps counting, which puts
    // them below the eleven large ones in the same picture.
    for (const char16_t* id : {u"FrameControl", u"SourceObject", u"ObjectList", u"Layout"}) {
        gGxGuiShell->BuildToolBar(id, panel(top, 24));
        top += 28;
    }
    // One checked and one disabled command, so that the pictures show these states as well.
    gGxGuiShell->SetCommandChecked(u"LoToggleShowGrid", true);
    gGxGuiShell->SetCommandEnabled(u"Redo", false, false);
    // As the main window has it: the program's name on the first menu.
    gGxGuiShell->EnableOSMenu();
    // Pending changes to the menu bar and the buttons take effect here, before the pictures are
    // taken.
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(MoUiTest::GrabWindowToPng(form, gxArtifactPath(u"forms/ShellToolBars.png")));
    // One picture for each top-level menu, numbered from MainMenu-0.
    for (int i = 0; i < mainMenu->ItemsCount(); ++i)
        EXPECT_TRUE(MoUiTest::GrabMenuToPng(form, i, gxArtifactPath(u"forms/MainMenu-" + UnicodeString(std::to_string(i)) + u".png")));
}

}  // namespace
