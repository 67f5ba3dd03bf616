// The command registry: states pushed to bound buttons and menu items, and
// what ExecuteCommand hands the dispatcher.
#include "app/shell/GxImpl.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <functional>

namespace {

// The cases act through gGxGuiShell and read the outcome from three places: the bound controls,
// the command records in GxImpl, and the hooked and dispatched lists of the test dispatcher. The
// case table runs inside one test on one shell and form, so whatever a case registers is still
// there for the next; that is why the cases use different command names.
class GxCommandRegistryTest : public GxShellTest {
public:
    // A fresh command bound to a button and two menu items.
    struct Bound {
        UnicodeString name;
        // Raw pointers: the form is made the owner of these controls, so they end with it at the
        // latest.
        TSpeedButton* button;
        TMenuItem* items[2];
    };
    // Public because the lambdas of the case table sit in a class derived from this one and call
    // through a reference to the base, which protected access would refuse.
    Bound bind(const UnicodeString& name, int kind) {
        Bound b{name, new TSpeedButton(form), {new TMenuItem(form), new TMenuItem(form)}};
        b.button->SetParent(form);
        // Three registrations under one name, one control each, add up to one command; the kind is
        // repeated because the latest registration decides it.
        gGxGuiShell->RegisterCommand(name, kind, b.button, nullptr);
        for (TMenuItem* item : b.items) gGxGuiShell->RegisterCommand(name, kind, nullptr, item);
        return b;
    }
};

TEST_F(GxCommandRegistryTest, EdgeCasesOfStatesAndExecution) {
    GxGuiShell& shell = *gGxGuiShell;
    struct Case {
        const char* what;
        std::function<void(GxCommandRegistryTest&)> run;
    } cases[] = {
        {"an unseen name runs the hook, then the dispatcher, and the trigger ends unknown",
         [](GxCommandRegistryTest& t) {
             // A value other than unknown, so that the trigger seen during the dispatch (button)
             // can be told from the one left afterwards (unknown).
             GxImpl::instance().lastTrigger = GxCommandTrigger::button;
             EXPECT_FALSE(GxImpl::instance().commands.count(u"NeverSeen"));
             EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"NeverSeen"));
             EXPECT_TRUE(GxImpl::instance().commands.count(u"NeverSeen"));
             EXPECT_EQ(t.dispatcher.hooked, std::vector<UnicodeString>{u"NeverSeen"});
             ASSERT_EQ(t.dispatcher.dispatched.size(), 1u);
             EXPECT_EQ(t.dispatcher.dispatched[0].trigger, GxCommandTrigger::button) << "seen while it runs";
             EXPECT_EQ(gGxGuiShell->GetLastCommandTrigger(), GxCommandTrigger::unknown);
         }},
        {"a disabled command runs nothing and keeps the trigger",
         [](GxCommandRegistryTest& t) {
             // The name was never registered: setting a state is enough for the command to be
             // known as disabled.
             gGxGuiShell->SetCommandEnabled(u"Off", false, false);
             // Only a run that goes through resets the trigger, so contextMenu must survive the
             // refused one.
             GxImpl::instance().lastTrigger = GxCommandTrigger::contextMenu;
             EXPECT_FALSE(gGxGuiShell->ExecuteCommand(u"Off"));
             EXPECT_TRUE(t.dispatcher.hooked.empty());
             EXPECT_TRUE(t.dispatcher.dispatched.empty());
             EXPECT_EQ(gGxGuiShell->GetLastCommandTrigger(), GxCommandTrigger::contextMenu);
         }},
        {"a check command flips with its controls before each dispatch",
         [](GxCommandRegistryTest& t) {
             // Kind 1 makes a check command, kind 0 an ordinary one; a check command starts
             // unchecked.
             Bound b = t.bind(u"Toggle", 1);
             gGxGuiShell->ExecuteCommand(u"Toggle");
             EXPECT_TRUE(b.button->IsPressed());
             EXPECT_TRUE(b.items[0]->IsChecked());
             EXPECT_TRUE(b.items[1]->IsChecked());
             gGxGuiShell->ExecuteCommand(u"Toggle");
             EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"Toggle"));
             EXPECT_FALSE(b.button->IsPressed());
             ASSERT_EQ(t.dispatcher.dispatched.size(), 2u);
             // The records hold the state at dispatch time. True then false shows that the flip
             // comes first; flipping after the dispatch would record false then true.
             EXPECT_TRUE(t.dispatcher.dispatched[0].checked);
             EXPECT_FALSE(t.dispatcher.dispatched[1].checked);
         }},
        {"an ordinary command cannot be checked",
         [](GxCommandRegistryTest& t) {
             Bound b = t.bind(u"Plain", 0);
             // The request is dropped, not stored: neither the command nor its menu item shows a
             // check.
             gGxGuiShell->SetCommandChecked(u"Plain", true);
             EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"Plain"));
             EXPECT_FALSE(b.items[0]->IsChecked());
         }},
        {"a button's opacity follows its enabled state",
         [](GxCommandRegistryTest& t) {
             Bound b = t.bind(u"Dim", 0);
             EXPECT_EQ(b.button->Opacity(), 1.0f);
             gGxGuiShell->SetCommandEnabled(u"Dim", false, false);
             EXPECT_FALSE(b.button->Enabled());
             EXPECT_EQ(b.button->Opacity(), 0.4f);
             EXPECT_FALSE(b.items[1]->Enabled());
             // 0.7 is neither the enabled 1.0 nor the disabled 0.4, so it shows whether the
             // repeated disable below writes the opacity again.
             b.button->SetOpacity(0.7f);
             gGxGuiShell->SetCommandEnabled(u"Dim", false, false);
             EXPECT_EQ(b.button->Opacity(), 0.7f) << "a button already in the state is left alone";
             gGxGuiShell->SetCommandEnabled(u"Dim", true, false);
             EXPECT_EQ(b.button->Opacity(), 1.0f);
         }},
        {"buttonsOnly leaves the menu items as they are",
         [](GxCommandRegistryTest& t) {
             Bound b = t.bind(u"ButtonsOnly", 0);
             // The last argument limits which controls are touched, not the command: its own state
             // becomes disabled while the items stay enabled.
             gGxGuiShell->SetCommandEnabled(u"ButtonsOnly", false, true);
             EXPECT_FALSE(b.button->Enabled());
             EXPECT_TRUE(b.items[0]->Enabled());
             EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"ButtonsOnly"));
         }},
        {"a later registration sets the kind: 1 then 0 is ordinary",
         [](GxCommandRegistryTest& t) {
             gGxGuiShell->RegisterCommand(u"Kinds", 1, nullptr, nullptr);
             gGxGuiShell->RegisterCommand(u"Kinds", 0, nullptr, nullptr);
             // Had the first kind stayed, this run would flip the command to checked.
             gGxGuiShell->ExecuteCommand(u"Kinds");
             EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"Kinds"));
         }},
        {"a button bound to a disabled command stays enabled until the next change",
         [](GxCommandRegistryTest& t) {
             gGxGuiShell->SetCommandEnabled(u"Late", false, false);
             Bound b = t.bind(u"Late", 0);
             EXPECT_TRUE(b.button->Enabled());
             // The command is already disabled, yet the button must still change: what counts is
             // the button's own state, so returning early on an unchanged command would leave
             // late-bound buttons enabled.
             gGxGuiShell->SetCommandEnabled(u"Late", false, false);
             EXPECT_FALSE(b.button->Enabled());
         }},
        {"a text without controls stores nothing",
         [](GxCommandRegistryTest& t) {
             gGxGuiShell->SetCommandText(u"Unbound", u"New text");
             const GxCommandInfo& info = GxImpl::instance().command(u"Unbound");
             EXPECT_TRUE(info.buttons.empty());
             EXPECT_TRUE(info.menuItems.empty());
         }},
        {"a text goes to the menu items and to the buttons' tooltips",
         [](GxCommandRegistryTest& t) {
             Bound b = t.bind(u"Named", 0);
             // The tooltip has to exist before the text is set. The new text replaces it whole,
             // the "(Ctrl+N)" ending included, and back() below finds it as the newest entry.
             gGxGuiShell->PushTooltip(t.form, b.button, u"Old (Ctrl+N)");
             gGxGuiShell->SetCommandText(u"Named", u"Layout 2: Work");
             EXPECT_EQ(b.items[0]->Text(), u"Layout 2: Work");
             EXPECT_EQ(GxImpl::instance().tooltips.back().text, u"Layout 2: Work");
         }},
        {"a menu item keeps a click handler it has; one without gets the shell's",
         [](GxCommandRegistryTest& t) {
             auto* own = new TMenuItem(t.form);
             int clicks = 0;
             own->OnClick = [&clicks](TObject*) { ++clicks; };
             gGxGuiShell->RegisterCommand(u"OwnClick", 0, nullptr, own);
             own->Click();
             EXPECT_EQ(clicks, 1);
             auto* bare = new TMenuItem(t.form);
             gGxGuiShell->RegisterCommand(u"Bare", 0, nullptr, bare);
             // Checks only that a handler was given, not what it does.
             EXPECT_TRUE(bool(bare->OnClick));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Just the dispatcher's lists are cleared between cases. Commands, controls and the last
        // trigger carry over, so a case that depends on the trigger sets it first.
        dispatcher.hooked.clear();
        dispatcher.dispatched.clear();
        c.run(*this);
    }
    (void)shell;
}

TEST_F(GxCommandRegistryTest, DestroyedControlsAreSkipped) {
    Bound b = bind(u"Gone", 1);
    // Gives the text and overlay calls below a tooltip whose control is gone, besides the dead
    // button and item in the command.
    gGxGuiShell->PushTooltip(form, b.button, u"Gone");
    delete b.button;
    delete b.items[0];
    gGxGuiShell->SetCommandEnabled(u"Gone", false, false);
    // Disabling and then enabling makes both calls a real change, so neither can pass merely by
    // finding nothing to do.
    gGxGuiShell->SetCommandEnabled(u"Gone", true, false);
    gGxGuiShell->SetCommandChecked(u"Gone", true);
    gGxGuiShell->SetCommandText(u"Gone", u"Still here");
    gGxGuiShell->UpdateOverlayLayout();
    EXPECT_TRUE(b.items[1]->IsChecked()) << "the living item still follows";
    EXPECT_EQ(b.items[1]->Text(), u"Still here");
    delete form;  // a whole window of bound controls goes
    // Clears the fixture's pointer, which would otherwise name a deleted form.
    form = nullptr;
    gGxGuiShell->SetCommandEnabled(u"Gone", false, false);
    gGxGuiShell->SetCommandChecked(u"Gone", false);
    gGxGuiShell->UpdateOverlayLayout();
    // The state belongs to the command, so it still changes with no control left to show it.
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"Gone"));
}

}  // namespace
