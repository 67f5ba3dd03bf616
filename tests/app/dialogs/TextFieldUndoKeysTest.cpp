// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in every kind of text field, with the
// shell's keys in place: where the program's Undo may run (a window that
// takes its commands, no modal dialog over it) a one-line field hands the
// first two to the program's Undo and Redo; in a modal dialog and in the
// rename pop-up they undo and redo what was typed into the field; a memo
// keeps its own everywhere. A Redo key never undoes, and Ctrl+Y, which the
// key bindings give nothing, does nothing unless they make it a Redo key.

#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/shell/GxImpl.h"
#include "app/widgets/MoNumberBox.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

enum class Field { text, numberBox, numberField, memo };
enum class Place { mainWindow, modalDialog, renameBox };

UnicodeString textOf(TControl* field) {
    if (auto* memo = dynamic_cast<TMemo*>(field)) return memo->Text();
    return static_cast<TCustomEdit*>(field)->Text();
}

void selectAll(TControl* field) {
    if (auto* memo = dynamic_cast<TMemo*>(field)) memo->SelectAll();
    else static_cast<TCustomEdit*>(field)->SelectAll();
}

class TextFieldUndoKeys : public GxShellTest {
protected:
    void SetUp() override {
        GxShellTest::SetUp();
        renameBox = std::make_unique<TInputPopBoxDlg>(nullptr);
        renameBox->SetWaitInterval(1);
        form->Show();
        form->Activate();
        dispatcher.activeTarget = u"MainWindow";
        MoUiTest::ProcessEvents();
    }
    void TearDown() override {
        renameBox.reset();
        GxShellTest::TearDown();
    }

    // A field of the kind on the form, focused, its text selected.
    TControl* makeField(TForm& owner, Field kind) {
        TControl* field = nullptr;
        switch (kind) {
        case Field::text: field = new TEdit(&owner); break;
        case Field::numberBox: {
            auto* box = new MoNumberBox(&owner);
            box->SetMax(9999);
            field = box;
            break;
        }
        case Field::numberField: {
            auto* edit = new TEdit(&owner);
            MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, 0, 9999), &boundValue);
            edit->SetText(u"");
            field = edit;
            break;
        }
        case Field::memo: field = new TMemo(&owner); break;
        }
        field->SetBounds(10, 40, 200, kind == Field::memo ? 60 : 24);
        owner.AddObject(field);
        field->SetFocus();
        selectAll(field);
        return field;
    }

    std::unique_ptr<TInputPopBoxDlg> renameBox;
    int boundValue = 0;
};

TEST_F(TextFieldUndoKeys, EachFieldUndoesAndRedoesByOneRuleInAModalRunAndOutOfOne) {
    struct Row {
        const char* what;
        Field field;
        Place place;
        bool nothingToUndo;  // the program's Undo and Redo disabled
        bool ctrlYRedoes;    // the key bindings give Redo Ctrl+Y as well
        // The field's text after 250 typed and then Ctrl+Z, Ctrl+Y,
        // Ctrl+Shift+Z and Ctrl+Y, one after the other.
        std::vector<UnicodeString> shown;
        // The program's commands the keys ran.
        std::vector<UnicodeString> commands;
    };
    const std::vector<UnicodeString> theFields = {u"25", u"25", u"250", u"250"};
    const std::vector<UnicodeString> untouched = {u"250", u"250", u"250", u"250"};
    const std::vector<UnicodeString> theProgram = {u"Undo", u"Redo"};
    const Row rows[] = {
        {"a text field of the main window", Field::text, Place::mainWindow, false, false, untouched, theProgram},
        {"a number box of the main window", Field::numberBox, Place::mainWindow, false, false, untouched, theProgram},
        {"a number field of the main window", Field::numberField, Place::mainWindow, false, false, untouched,
         theProgram},
        {"a text field of the main window with nothing to undo", Field::text, Place::mainWindow, true, false,
         untouched, {}},
        {"a memo of the main window", Field::memo, Place::mainWindow, false, false, theFields, {}},
        {"a text field of a modal dialog", Field::text, Place::modalDialog, false, false, theFields, {}},
        {"a number box of a modal dialog", Field::numberBox, Place::modalDialog, false, false, theFields, {}},
        {"a number field of a modal dialog", Field::numberField, Place::modalDialog, false, false, theFields, {}},
        {"a memo of a modal dialog", Field::memo, Place::modalDialog, false, false, theFields, {}},
        {"the rename pop-up", Field::text, Place::renameBox, false, false, theFields, {}},
        {"a text field of a modal dialog, Ctrl+Y bound to Redo", Field::text, Place::modalDialog, false, true,
         {u"25", u"250", u"250", u"250"}, {}},
        {"a text field of the main window, Ctrl+Y bound to Redo", Field::text, Place::mainWindow, false, true,
         untouched, {u"Undo", u"Redo", u"Redo", u"Redo"}},
        {"a memo of the main window, Ctrl+Y bound to Redo", Field::memo, Place::mainWindow, false, true,
         {u"25", u"250", u"250", u"250"}, {}},
    };
    const std::pair<Word, TShiftState> keys[] = {
        {vkZ, {ssCommand}}, {vkY, {ssCommand}}, {vkZ, {ssCommand, ssShift}}, {vkY, {ssCommand}}};
    GxImpl& shell = GxImpl::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dispatcher.dispatched.clear();
        gGxGuiShell->SetCommandEnabled(u"Undo", !row.nothingToUndo, false);
        gGxGuiShell->SetCommandEnabled(u"Redo", !row.nothingToUndo, false);
        const auto bound = row.ctrlYRedoes ? shell.keyBindings.insert({std::uint16_t(0x1000 + vkY), {true, u"Redo"}})
                                           : shell.keyBindings.end();
        std::vector<UnicodeString> shown;
        const auto typeAndPress = [&](TCommonCustomForm* window, TControl* field) {
            MoUiTest::Type(window, u"250");
            ASSERT_EQ(textOf(field), u"250");
            for (const auto& [key, shift] : keys) {
                MoUiTest::KeyPress(window, key, shift);
                MoUiTest::ProcessEvents(20);
                shown.push_back(textOf(field));
            }
        };
        TForm dialog(nullptr);
        dialog.SetBounds(300, 100, 300, 150);
        TControl* field = nullptr;
        switch (row.place) {
        case Place::mainWindow:
            form->Activate();
            field = makeField(*form, row.field);
            typeAndPress(form, field);
            break;
        case Place::modalDialog:
            MoUiTest::Later([&] {
                field = makeField(dialog, row.field);
                typeAndPress(&dialog, field);
                dialog.SetModalResult(mrOk);
            });
            dialog.ShowModal();
            break;
        case Place::renameBox: {
            UnicodeString result;
            MoUiTest::Later([&] {
                typeAndPress(renameBox.get(), renameBox->Edit1);
                MoUiTest::KeyPress(renameBox.get(), vkEscape);
            });
            TInputPopBoxDlg::Execute(nullptr, u"", u"Part name", u"", result, nullptr, 0, TNotifyEvent());
            break;
        }
        }
        MoUiTest::ProcessEvents(20);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(dispatcher.dispatchedNames(), row.commands);
        if (row.place == Place::mainWindow) field->Free();
        if (bound != shell.keyBindings.end()) shell.keyBindings.erase(bound);
    }
}

}  // namespace
