// Keys offered to the shell before the focused control, against the shipped
// key bindings and a few of the test's own.
#include "app/shell/GxImpl.h"
#include "platform/ui/Keys.h"
#include "tests/app/shell/GxShellTestSupport.h"

namespace {

// Both helpers go straight to the shell singleton: one offers a key to the global handler as a
// call, with no key event, the other edits the binding table that the handler searches.
class GxGlobalKeysTest : public GxShellTest {
public:
    // The result is the handler's verdict: true when a command ran for the key, false when the key
    // goes on to the focused control.
    bool press(Word key, TShiftState shift = {}) { return GxImpl::instance().HandleGlobalKeyDownMac(key, shift); }
    // A code holds the modifier bits above the key, so 0x1035 is Command with 0x35 and 0x4051 is
    // Ctrl with 0x51. The binding is added beside those the key already has, and one left without
    // a target also applies while Layout is active.
    void bindKey(std::uint16_t code, const UnicodeString& command, const UnicodeString& target = {}) {
        TKeyBindingItem item;
        item.command = command;
        item.target = target;
        GxImpl::instance().keyBindings.emplace(code, item);
    }
};

TEST_F(GxGlobalKeysTest, BindingsRunForTheTargetTheyApplyTo) {
    const TShiftState ctrl{ssCommand};
    struct Case {
        const char* what;
        const char16_t* target;
        Word key;
        TShiftState shift;
        const char16_t* runs;  // null: nothing runs and the key goes on
    } cases[] = {
        {"a Layout binding on the layout", u"Layout", vkAdd, ctrl, u"ZoomIn"},
        {"a Layout binding elsewhere", u"FrameControl", vkAdd, ctrl, nullptr},
        {"a binding for everywhere", u"FrameControl", vkF1 + 1, {}, u"LoToggleSetupMode"},
        {"no active target", u"", vkF1 + 1, {}, nullptr},
        {"a key without a binding", u"Layout", 0x4A, ctrl, nullptr},
        {"a menu item serves Undo", u"Layout", 0x5A, ctrl, nullptr},
        {"except in the mesh editor", u"MeshEditor", 0x5A, ctrl, u"Undo"},
        {"and Redo there too", u"MeshEditor", 0x5A, TShiftState{ssCommand, ssShift}, u"Redo"},
        {"other menu-served keys stay with the menu in the mesh editor", u"MeshEditor", 0x53, ctrl, nullptr},
        {"the effect editor takes Undo", u"EffectEditor", 0x5A, ctrl, u"Undo"},
        {"and Redo", u"EffectEditor", 0x5A, TShiftState{ssCommand, ssShift}, u"Redo"},
    };
    for (const Case& c : cases) {
        // The recorder keeps what earlier rows dispatched, so without this a row that expects
        // nothing would see the previous row's command.
        dispatcher.dispatched.clear();
        dispatcher.activeTarget = c.target;
        EXPECT_EQ(press(c.key, c.shift), c.runs != nullptr) << c.what;
        if (c.runs) {
            // This must stop the test on a mismatch, because the next check reads element 0 of the
            // list.
            ASSERT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{c.runs}) << c.what;
            EXPECT_EQ(dispatcher.dispatched[0].trigger, GxCommandTrigger::shortcut) << c.what;
        } else {
            EXPECT_TRUE(dispatcher.dispatched.empty()) << c.what;
        }
    }
}

TEST_F(GxGlobalKeysTest, AnEditorsOwnUndoRunsWhileTheDocumentsUndoIsDisabled) {
    // The dispatcher turns the key into the editor's command, which its own
    // history enables.
    gGxGuiShell->SetCommandEnabled(u"Undo", false, false);
    for (const char16_t* target : {u"MeshEditor", u"EffectEditor"}) {
        dispatcher.dispatched.clear();
        dispatcher.activeTarget = target;
        EXPECT_TRUE(press(0x5A, {ssCommand})) << UnicodeString(target).ToUtf8();
        EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Undo"});
    }
    dispatcher.dispatched.clear();
    // The same key and the same disabled command, but Layout has no Undo of its own, so the
    // shell's disabled state decides.
    dispatcher.activeTarget = u"Layout";
    EXPECT_FALSE(press(0x5A, {ssCommand})) << "elsewhere a disabled Undo runs nothing";
    EXPECT_TRUE(dispatcher.dispatched.empty());
}

TEST_F(GxGlobalKeysTest, SwitchesLetKeysPass) {
    dispatcher.activeTarget = u"Layout";
    // This switch holds for one key: the press that passes also turns shortcuts on again, which is
    // why the second press runs without another call.
    gGxGuiShell->SetShortCutKeyEneble(false);
    EXPECT_FALSE(press(vkF1 + 1)) << "the first key after switching off passes";
    EXPECT_TRUE(press(vkF1 + 1)) << "the second is handled";
    bindKey(0x35, u"DigitCommand");
    bindKey(0x65, u"PadCommand");
    bindKey(0x1035, u"CommandDigit");
    // Unlike the switch above, this one stays off: both the digit 0x35 and the keypad's 0x65 pass,
    // until the call with true further down.
    gGxGuiShell->SetNumberOnlyShortCutKeyEneble(false);
    EXPECT_FALSE(press(0x35));
    EXPECT_FALSE(press(0x65));
    EXPECT_TRUE(press(0x35, {ssCommand})) << "a digit with a modifier is still a shortcut";
    gGxGuiShell->SetNumberOnlyShortCutKeyEneble(true);
    EXPECT_TRUE(press(0x35));
    // The list spans the whole test, so it also proves that the presses which passed dispatched
    // nothing: PadCommand is missing and DigitCommand comes last.
    EXPECT_EQ(dispatcher.dispatchedNames(),
              (std::vector<UnicodeString>{u"LoToggleSetupMode", u"CommandDigit", u"DigitCommand"}));
}

TEST_F(GxGlobalKeysTest, ADisabledCommandGivesWayToTheNextBindingOfItsKey) {
    dispatcher.activeTarget = u"Layout";
    // Equal codes stay in the order they were added, so First is tried before Second.
    bindKey(0x4051, u"First");
    bindKey(0x4051, u"Second");
    gGxGuiShell->SetCommandEnabled(u"First", false, false);
    EXPECT_TRUE(press(0x51, {ssCtrl}));
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Second"});
    EXPECT_EQ(dispatcher.hooked, std::vector<UnicodeString>{u"Second"}) << "a disabled binding is not hooked";
}

TEST_F(GxGlobalKeysTest, AKeyRunsACheckCommandWithoutFlippingIt) {
    dispatcher.activeTarget = u"Layout";
    // Starts true so that the false expected below can only come from the hook having run.
    bool flagInHook = true;
    GxImpl::instance().onCommandHook = [&](const UnicodeString&) {
        flagInHook = GxImpl::instance().shortCutKeys;
    };
    ASSERT_EQ(GxImpl::instance().command(u"LoToggleSetupMode").kind, 0) << "no control registered it yet";
    // Kind 1 makes it a check command; before this call the kind reads 0.
    gGxGuiShell->RegisterCommand(u"LoToggleSetupMode", 1, nullptr, nullptr);
    EXPECT_TRUE(press(vkF1 + 1));
    ASSERT_EQ(dispatcher.dispatched.size(), 1u);
    EXPECT_FALSE(dispatcher.dispatched[0].checked) << "the dispatcher sees the old state";
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"LoToggleSetupMode"));
    EXPECT_EQ(gGxGuiShell->GetLastCommandTrigger(), GxCommandTrigger::shortcut) << "the trigger stays";
    EXPECT_FALSE(flagInHook) << "keys pass while the hook runs";
    EXPECT_TRUE(GxImpl::instance().shortCutKeys);
}

}  // namespace
