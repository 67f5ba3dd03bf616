// The signal edit dialog: the command chosen by id, a row per parameter of
// its value set with the stored values, the values returned in id order,
// and numbers that read back whatever the user's locale.

#include "app/dialogs/TSignalEditDialog.h"
#include "app/model/MoSignal.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/sigtag/SigTagScene.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <functional>
#include <map>

namespace {

class SignalEditDialogTest : public SigTagScene {
protected:
    // Shows the dialog on the command, runs the step inside it; the modal
    // result and the command as the dialog left it.
    std::pair<int, MoSignalCommand> run(const MoSignalCommand& start,
                                        const std::function<void(TSignalEditDialog&)>& step) {
        TSignalEditDialog dialog(nullptr);
        dialog.SetCommand(start);
        // Capturing by reference works because the step runs inside MoShowModal, while the dialog
        // and the arguments are still alive.
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents(10);
            step(dialog);
            // A step that failed early leaves the dialog open.
            if (dialog.Visible() && dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
        });
        const int result = MoShowModal(&dialog);
        // Read after the dialog has closed, whatever the result. A cancelled run returns a command
        // too, so the caller has to look at the modal result first.
        return {result, dialog.GetCommand()};
    }
    static TSignalEditDialog::ParamListItem* row(TSignalEditDialog& d, const char16_t* id) {
        // Looks the id up without adding an entry, which would change the row count the tests
        // compare. An unknown id gives null.
        const auto it = d.paramRows.find(id);
        return it == d.paramRows.end() ? nullptr : it->second;
    }
    // Has the signature of a step, so the case table below can use it as one.
    static void ok(TSignalEditDialog& d) { MoUiTest::Click(d.ButtonOK); }
};

}  // namespace

TEST_F(SignalEditDialogTest, StoredValuesShowInTheirRowsAndComeBackInIdOrder) {
    // In force until the end of the test, so both showing the numbers and reading them back happen
    // under a locale that writes a decimal comma.
    MoUserLocale comma("de_DE.UTF-8");
    // Holds no value for "mark". The dialog must still show its row, and it returns four
    // parameters for the three stored.
    const MoSignalCommand stored =
        MoSceneCommand(u"mv", {MoSceneParam(u"x", MoSignalParamType::integer, 7), MoSceneFloat(u"speed", 1.5f),
                        MoSceneParam(u"dir", MoSignalParamType::index, 20)}, u"a note");
    // A failed ASSERT in the step leaves only the lambda. The flag, set near its end, shows that
    // the checks there were reached.
    bool grabbed = false;
    auto [result, edited] = run(stored, [&](TSignalEditDialog& d) {
        EXPECT_EQ(d.Caption(), u"Signal Editor");
        EXPECT_EQ(d.ComboBoxCommand->Text(), u"move");
        ASSERT_EQ(d.paramRows.size(), 4u);
        EXPECT_EQ(row(d, u"x")->edit()->Text(), u"7");
        EXPECT_EQ(row(d, u"speed")->edit()->Text(), u"1.500") << "a point under a comma locale";
        EXPECT_EQ(row(d, u"dir")->popup()->ItemIndex(), 1) << "the item of id 20";
        EXPECT_EQ(row(d, u"mark")->editor, nullptr) << "type none has no editor";
        EXPECT_EQ(row(d, u"mark")->Text(), u"mark");
        // Rows stack in the value set's order.
        EXPECT_LT(row(d, u"x")->Position()->Y(), row(d, u"speed")->Position()->Y());
        EXPECT_LT(row(d, u"dir")->Position()->Y(), row(d, u"mark")->Position()->Y());
        EXPECT_EQ(d.MemoMemo->Text(), u"a note");
        grab(&d, "SignalEditDialog");
        grabbed = true;
        ok(d);
    });
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(edited.commandId, u"mv");
    EXPECT_EQ(edited.note, u"a note");
    // Returned by parameter id: dir, mark, speed, x.
    ASSERT_EQ(edited.params.size(), 4u);
    EXPECT_EQ(edited.params[0].paramId, u"dir");
    // The id of the chosen item, not its row number 1.
    EXPECT_EQ(edited.params[0].intValue(), 20);
    EXPECT_EQ(edited.params[1].paramId, u"mark");
    EXPECT_EQ(edited.params[1].type, MoSignalParamType::none);
    EXPECT_EQ(edited.params[2].paramId, u"speed");
    // An exact comparison holds because 1.5 has an exact binary form and survives the text "1.500"
    // unchanged.
    EXPECT_EQ(edited.params[2].floatValue(), 1.5f);
    EXPECT_EQ(edited.params[3].paramId, u"x");
    EXPECT_EQ(edited.params[3].intValue(), 7);
}

TEST_F(SignalEditDialogTest, ChoosingCommandsAndIndexValues) {
    struct Case {
        const char* what;
        MoSignalCommand start;
        std::function<void(TSignalEditDialog&)> step;
        UnicodeString commandId;
        // Names only the values a case cares about. An empty map is stricter: the command must
        // then return no parameters at all.
        std::map<UnicodeString, int> ints;   // integer and index values returned
    };
    const MoSignalCommand stored = MoSceneCommand(u"mv", {MoSceneParam(u"x", MoSignalParamType::integer, 7),
                                                   MoSceneParam(u"dir", MoSignalParamType::index, 30)});
    const Case cases[] = {
        {"a new command takes the first definition with defaults", MoSignalCommand(), ok, u"mv",
         {{u"x", 0}, {u"dir", 10}}},
        {"an index of no item keeps the first entry", MoSceneCommand(u"mv", {MoSceneParam(u"dir", MoSignalParamType::index, 25)}),
         ok, u"mv", {{u"dir", 10}}},
        {"a stored value of another type is not shown",
         MoSceneCommand(u"mv", {MoSceneParam(u"x", MoSignalParamType::floating, 0x40400000)}), ok, u"mv", {{u"x", 0}}},
        {"switching away and back shows the stored values again", stored,
         [](TSignalEditDialog& d) {
             // Entry 1 is "stop" and entry 0 is "move", in the order of the scene's settings.
             d.ComboBoxCommand->SetItemIndex(1);
             EXPECT_TRUE(d.paramRows.empty()) << "stop takes no value set";
             d.ComboBoxCommand->SetItemIndex(0);
             // Looked up anew, since the rows from before the switch are gone from paramRows. The
             // 7 has to come from the stored command, as x would otherwise show its default of 0.
             EXPECT_EQ(d.paramRows.at(u"x")->edit()->Text(), u"7");
             ok(d);
         },
         u"mv", {{u"x", 7}, {u"dir", 30}}},
        {"another command returns its own defaults", stored,
         [](TSignalEditDialog& d) {
             d.ComboBoxCommand->SetItemIndex(1);
             ok(d);
         },
         u"st", {}},
        {"a typed integer is held to 999999", stored,
         [](TSignalEditDialog& d) {
             TEdit* x = d.paramRows.at(u"x")->edit();
             x->SetFocus();
             x->SelectAll();
             // Replaces the selected 7. The eight digits exceed the bound, so 999999 comes back,
             // while the index value 30 is returned as stored.
             MoUiTest::Type(&d, u"12345678");
             ok(d);
         },
         u"mv", {{u"x", 999999}, {u"dir", 30}}},
    };
    for (const Case& c : cases) {
        auto [result, edited] = run(c.start, c.step);
        EXPECT_EQ(result, mrOk) << c.what;
        EXPECT_EQ(edited.commandId, c.commandId) << c.what;
        for (const auto& [id, value] : c.ints) {
            // Searched by id and not by position, because the set also returns parameters the case
            // does not list, such as speed and mark.
            const auto it = std::find_if(edited.params.begin(), edited.params.end(),
                                         [&](const MoSignalParam& p) { return p.paramId == id; });
            ASSERT_NE(it, edited.params.end()) << c.what;
            EXPECT_EQ(it->intValue(), value) << c.what << " " << id.ToUtf8();
        }
        if (c.ints.empty()) {
            EXPECT_TRUE(edited.params.empty()) << c.what;
        }
    }
}

TEST_F(SignalEditDialogTest, ParametersShowInSetOrderAndReturnInIdOrder) {
    MoSignalValueSettings ba;
    ba.id = u"ba";
    // The ids stand in reverse alphabetical order, so the order shown (b, a) and the order
    // returned (a, b) cannot be confused.
    ba.params = {{u"b", u"bee", MoSignalParamType::integer, UnicodeString()},
                 {u"a", u"ay", MoSignalParamType::integer, UnicodeString()}};
    // Changes the shared settings, which each test's SetUp fills anew, so the additions do not
    // reach other tests.
    gSignal->values.push_back(ba);
    gSignal->commands.push_back({u"two", u"two", u"ba"});
    // A later command of the same id is the one chosen.
    gSignal->commands.push_back({u"two", u"two again", u"ba"});
    // Needed after the additions, so that the lookup by id knows the new set and commands.
    gSignal->resetMap();
    auto [result, edited] = run(MoSceneCommand(u"two", {}), [](TSignalEditDialog& d) {
        // The scene's two commands are entries 0 and 1 and the two additions are 2 and 3, so 3 is
        // the later one.
        EXPECT_EQ(d.ComboBoxCommand->ItemIndex(), 3);
        EXPECT_LT(d.paramRows.at(u"b")->Position()->Y(), d.paramRows.at(u"a")->Position()->Y());
        ok(d);
    });
    ASSERT_EQ(edited.params.size(), 2u);
    EXPECT_EQ(edited.params[0].paramId, u"a");
    EXPECT_EQ(edited.params[1].paramId, u"b");
}

TEST_F(SignalEditDialogTest, CancelAndEscapeEndWithoutOk) {
    // A key of 0 stands for a click on the Cancel button, the other pass presses Escape.
    for (Word key : {Word(0), static_cast<Word>(vkEscape)}) {
        auto [result, edited] = run(MoSignalCommand(), [key](TSignalEditDialog& d) {
            // Gives the dialog a pending edit, which must not change how it closes.
            d.MemoMemo->SetText(u"typed");
            if (key) MoUiTest::KeyPress(&d, key);
            else MoUiTest::Click(d.ButtonCancel);
        });
        EXPECT_EQ(result, mrCancel);
    }
}

TEST_F(SignalEditDialogTest, FloatingTextReadsItsLeadingNumber) {
    // Built without a dialog or settings, so only the row's own conversion between text and value
    // is at work.
    TSignalEditDialog::ParamListItem row(nullptr, MoSignalParamType::floating);
    row.SetParamId(u"f");
    struct Case {
        const char16_t* text;
        float value;
    } cases[] = {{u"", 0.0f}, {u"abc", 0.0f}, {u"1e999", 0.0f}, {u"-2.25x", -2.25f}, {u"1.5", 1.5f}};
    for (const Case& c : cases) {
        // Puts the text in directly, without key presses.
        row.edit()->SetTextInternal(c.text);
        EXPECT_EQ(row.GetParam().floatValue(), c.value) << UnicodeString(c.text).ToUtf8();
    }
    // A stored value beyond the field's range shows and returns its bound.
    row.SetParam(MoSceneFloat(u"f", 123456789.0f));
    EXPECT_EQ(row.edit()->Text(), u"999999.000");
    EXPECT_EQ(row.GetParam().floatValue(), 999999.0f);
}
