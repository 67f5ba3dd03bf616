// The signal settings editor: working copies taken at showing, the five
// selection levels, ids of new entries, the reference popups' write-back,
// bounded item ids, and the commit that replaces and saves gSignal (Cancel
// leaves it and its file as they were).

#include "app/dialogs/TSignalSettingsEditor.h"
#include "app/foundation/MoFile.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/sigtag/SigTagScene.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The file is opened in binary, so line ends are not translated and two results can be compared
// byte for byte. A file that cannot be opened yields an empty string instead of an error, so a
// test that compares two results needs one of them to come from a file known to exist.
std::string fileBytes(const UnicodeString& path) {
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The texts come in index order, so one vector comparison checks both the content and the position
// of the entries. Position matters to the callers: in the reference popups entry 0 is the empty
// text, and the first real id is entry 1.
std::vector<UnicodeString> entries(TPopupBox* popup) {
    std::vector<UnicodeString> out;
    for (int i = 0; i < popup->Items()->Count(); ++i) out.push_back(popup->Items()->Get(i));
    return out;
}

// A test changes gSignal first and calls run() afterwards, because the editor takes its working
// copies when it is shown. What the step does reaches gSignal only if the editor is closed with
// OK, so checks on the copies belong inside the step and checks on the document after run().
class SignalSettingsEditorTest : public SigTagScene {
protected:
    // Opens the editor, runs the step inside it and closes it with the key
    // (Return: OK, Escape: Cancel) unless the step closed it.
    int run(const std::function<void(TSignalSettingsEditor&)>& step, bool ok = false) {
        // The queued lambda holds the editor, the step and the flag by reference. That works
        // because it runs while MoShowModal has not yet returned and these locals are still alive.
        TSignalSettingsEditor editor(nullptr);
        // The step has to be queued before the modal call, since that call does not return until
        // something closes the editor.
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents(10);
            step(editor);
            // A step that closed the editor has already set a modal result. Clicking a button
            // again would then act on a form that is on its way out.
            if (editor.ModalResult() == mrNone) {
                if (ok) MoUiTest::Click(editor.ButtonOK);
                else MoUiTest::Click(editor.ButtonCancel);
            }
        });
        return MoShowModal(&editor);
    }
    // Backspace on the selected text empties the field first, so an empty text really leaves an
    // empty field; typing nothing over a selection would leave the old content. Return at the end
    // completes the entry but does not close this editor, so a step can call this several times in
    // a row.
    static void type(TSignalSettingsEditor& e, TEdit* edit, const UnicodeString& text) {
        edit->SetFocus();
        edit->SelectAll();
        MoUiTest::KeyPress(&e, vkBack);
        MoUiTest::Type(&e, text);
        MoUiTest::KeyPress(&e, vkReturn);
    }
};

}  // namespace

TEST_F(SignalSettingsEditorTest, AnEmptyDocumentShowsEmptyListsAndDisabledGroups) {
    gSignal->commands.clear();
    gSignal->values.clear();
    gSignal->lists.clear();
    // The maps hold pointers into the vectors, as the check of commandMap against the address of a
    // command further down shows. After the vectors change, the maps must be rebuilt before
    // anything looks an entry up.
    gSignal->resetMap();
    run([](TSignalSettingsEditor& e) {
        EXPECT_EQ(e.Caption(), u"Signal Settings Editor");
        for (TListBox* list : {e.ListBoxCommands, e.ListBoxValues, e.ListBoxLists}) EXPECT_EQ(list->Count(), 0);
        for (TGroupBox* group : {e.GroupBoxCommand, e.GroupBoxValue, e.GroupBoxParam, e.GroupBoxList, e.GroupBoxItem})
            EXPECT_FALSE(group->Enabled()) << group->Text().ToUtf8();
        // The reference popups keep one empty entry even without a value or list to name, and it
        // stands for no reference.
        EXPECT_EQ(entries(e.PopupBoxCommandValueId), std::vector<UnicodeString>{UnicodeString()});
        EXPECT_EQ(entries(e.PopupBoxParamListId), std::vector<UnicodeString>{UnicodeString()});
        // The types do not depend on the document. Later tests choose them by position: 1 is index
        // and 2 is integer.
        EXPECT_EQ(entries(e.PopupBoxParamType),
                  (std::vector<UnicodeString>{u"none", u"index", u"integer", u"floating"}));
    });
}

TEST_F(SignalSettingsEditorTest, AllFiveLevelsSelected) {
    run([this](TSignalSettingsEditor& e) {
        // Commands, parameters and items are listed as an id followed by the name in brackets,
        // while values and lists show the id alone.
        EXPECT_EQ(MoRowTexts(e.ListBoxCommands), (std::vector<UnicodeString>{u"mv ( move )", u"st ( stop )"}));
        e.ListBoxCommands->SetItemIndex(0);
        EXPECT_TRUE(e.GroupBoxCommand->Enabled());
        EXPECT_EQ(e.EditCommandName->Text(), u"move");
        EXPECT_EQ(e.PopupBoxCommandValueId->Text(), u"pos");
        // Commands, values and lists are selected independently of one another; parameters hang on
        // the selected value and items on the selected list. That is why a value has to be chosen
        // here before the parameter rows can be read.
        e.ListBoxValues->SetItemIndex(0);
        EXPECT_EQ(MoRowTexts(e.ListBoxParams),
                  (std::vector<UnicodeString>{u"x ( x )", u"speed ( speed )", u"dir ( direction )", u"mark ( mark )"}));
        // Row 2 is "dir", whose type is index. The list popup is enabled for this type, since the
        // parameter's number is looked up in a list.
        e.ListBoxParams->SetItemIndex(2);
        EXPECT_EQ(e.PopupBoxParamType->Text(), u"index");
        EXPECT_TRUE(e.PopupBoxParamListId->Enabled());
        EXPECT_EQ(e.PopupBoxParamListId->Text(), u"dirs");
        e.ListBoxLists->SetItemIndex(0);
        EXPECT_EQ(MoRowTexts(e.ListBoxItems), (std::vector<UnicodeString>{u"10 ( left )", u"20 ( up )", u"30 ( right )"}));
        e.ListBoxItems->SetItemIndex(1);
        EXPECT_EQ(e.EditItemId->Text(), u"20");
        for (TGroupBox* group : {e.GroupBoxCommand, e.GroupBoxValue, e.GroupBoxParam, e.GroupBoxList, e.GroupBoxItem})
            EXPECT_TRUE(group->Enabled()) << group->Text().ToUtf8();
        // Another value forgets the parameter of the first.
        e.ListBoxParams->SetItemIndex(0);
        grab(&e, "SignalSettingsEditor");
        // Index -1 clears the selection. The current parameter belongs to the selected value, so
        // its pointer has to become null along with it, and the group and the rows below must
        // empty too.
        e.ListBoxValues->SetItemIndex(-1);
        EXPECT_EQ(e.currentParam, nullptr);
        EXPECT_FALSE(e.GroupBoxParam->Enabled());
        EXPECT_EQ(e.ListBoxParams->Count(), 0);
    });
}

TEST_F(SignalSettingsEditorTest, NewEntriesTakeTheCountBeforeThemAsId) {
    gSignal->commands.clear();
    gSignal->resetMap();
    run(
        [](TSignalSettingsEditor& e) {
            for (int i = 0; i < 3; ++i) MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddCommand"));
            // A new entry has no name, which leaves two spaces between the brackets.
            EXPECT_EQ(MoRowTexts(e.ListBoxCommands), (std::vector<UnicodeString>{u"0 (  )", u"1 (  )", u"2 (  )"}));
            EXPECT_EQ(e.ListBoxCommands->ItemIndex(), 2) << "the new entry is selected";
            // Entry 0 is the empty one, so a new command starts without a value.
            EXPECT_EQ(e.PopupBoxCommandValueId->ItemIndex(), 0);
            e.ListBoxCommands->SetItemIndex(1);
            MoUiTest::Click(MoUiTest::Find(&e, u"ButtonRemoveCommand"));
            EXPECT_EQ(e.ListBoxCommands->ItemIndex(), 1) << "the next entry takes its place";
            // Rows "0" and "2" are left after the removal. The count before adding is 2, so the
            // new command gets the id "2" a second time; ids are counted, not made unique.
            MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddCommand"));
            // Items of a new list start at 0.
            MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddItem"));
            EXPECT_EQ(e.ListBoxItems->Count(), 0) << "no list selected";
            // The scene already has one list, so the new one lands at index 1 and becomes the
            // selected list that the next item goes into.
            MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddList"));
            MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddItem"));
            // Items are counted within their own list. The scene's list holds three, yet the first
            // item here gets 0 and not 3.
            EXPECT_EQ(MoRowTexts(e.ListBoxItems), std::vector<UnicodeString>{u"0 (  )"});
        },
        true);
    std::vector<UnicodeString> ids;
    for (const MoSignalCommandSettings& c : gSignal->commands) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<UnicodeString>{u"0", u"2", u"2"}));
    // The later of two equal ids is the one found.
    EXPECT_EQ(gSignal->commandMap.at(u"2"), &gSignal->commands[2]);
    ASSERT_EQ(gSignal->lists.size(), 2u);
    // An ASSERT guards the size because the next line indexes into the vector; with an EXPECT a
    // failure would go on to read past its end.
    ASSERT_EQ(gSignal->lists[1].items.size(), 1u);
    EXPECT_EQ(gSignal->lists[1].items[0].id, 0);
}

TEST_F(SignalSettingsEditorTest, RemovingAndMovingSelectTheRightRow) {
    run([](TSignalSettingsEditor& e) {
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddValue"));
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddValue"));
        // The scene brings one value, so the two added ones take the counts 1 and 2 as ids. Should
        // this ASSERT fail, it leaves only the lambda, and run() still closes the editor.
        ASSERT_EQ(MoRowTexts(e.ListBoxValues), (std::vector<UnicodeString>{u"pos", u"1", u"2"}));
        // Moving the first value down keeps it selected with its parameters.
        e.ListBoxValues->SetItemIndex(0);
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonMoveDownValue"));
        EXPECT_EQ(MoRowTexts(e.ListBoxValues), (std::vector<UnicodeString>{u"1", u"pos", u"2"}));
        EXPECT_EQ(e.ListBoxValues->ItemIndex(), 1);
        // The four parameters belong to "pos", which shows that the selection moved with the value
        // and did not stay on row 0, where "1" is now.
        EXPECT_EQ(e.ListBoxParams->Count(), 4);
        // The last of three removed: the new last one.
        e.ListBoxValues->SetItemIndex(2);
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonRemoveValue"));
        // After a removal the same index stays selected unless it is past the end, in which case
        // the new last row is taken: 2 becomes 1 here, and 0 stays 0 in the next removal.
        EXPECT_EQ(e.ListBoxValues->ItemIndex(), 1);
        // The first removed: the one that moved up.
        e.ListBoxValues->SetItemIndex(0);
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonRemoveValue"));
        EXPECT_EQ(MoRowTexts(e.ListBoxValues), std::vector<UnicodeString>{u"pos"});
        EXPECT_EQ(e.ListBoxValues->ItemIndex(), 0);
        // The only one removed: the level empties and disables.
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonRemoveValue"));
        EXPECT_EQ(e.ListBoxValues->Count(), 0);
        EXPECT_FALSE(e.GroupBoxValue->Enabled());
        EXPECT_EQ(e.EditValueId->Text(), UnicodeString());
        // Move and remove with nothing selected do nothing.
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonMoveUpCommand"));
        // No command has been selected in this step, so both buttons have nothing to act on and
        // the scene's two commands remain.
        MoUiTest::Click(MoUiTest::Find(&e, u"ButtonRemoveCommand"));
        EXPECT_EQ(e.ListBoxCommands->Count(), 2);
    });
}

TEST_F(SignalSettingsEditorTest, ReferencesFollowTheirPopups) {
    // A third command names the same value but is never selected, so it can be told apart from the
    // selected one when the value is renamed. Growing the vector may move its elements, hence the
    // resetMap that follows.
    gSignal->commands.push_back({u"other", u"other", u"pos"});
    gSignal->resetMap();
    run(
        [](TSignalSettingsEditor& e) {
            // Renaming the value the selected command names empties its valueId.
            e.ListBoxCommands->SetItemIndex(0);
            e.ListBoxValues->SetItemIndex(0);
            type(e, e.EditValueId, u"place");
            // The popup is refilled with the ids as they are now. "pos" is no longer among them,
            // so the popup falls back to its empty entry, and that is written to the command it
            // currently edits.
            EXPECT_EQ(e.commandsCopy[0].valueId, UnicodeString());
            EXPECT_EQ(e.commandsCopy[2].valueId, u"pos") << "a command not selected keeps the old id";
            EXPECT_EQ(entries(e.PopupBoxCommandValueId), (std::vector<UnicodeString>{UnicodeString(), u"place"}));
            // Choosing it again in the popup writes it.
            e.PopupBoxCommandValueId->SetItemIndex(1);
            EXPECT_EQ(e.commandsCopy[0].valueId, u"place");

            // Index to integer empties the list id; back to index offers the empty entry.
            e.ListBoxParams->SetItemIndex(2);
            e.PopupBoxParamType->SetItemIndex(2);
            // An integer needs no list, so the reference is dropped and not merely hidden.
            // Switching back to index therefore does not bring "dirs" back; it has to be chosen
            // again.
            EXPECT_EQ(e.currentParam->listId, UnicodeString());
            EXPECT_FALSE(e.PopupBoxParamListId->Enabled());
            e.PopupBoxParamType->SetItemIndex(1);
            EXPECT_TRUE(e.PopupBoxParamListId->Enabled());
            EXPECT_EQ(e.PopupBoxParamListId->ItemIndex(), 0);
            e.PopupBoxParamListId->SetItemIndex(1);
            EXPECT_EQ(e.currentParam->listId, u"dirs");

            // Item ids are whole numbers held to ±999999.
            e.ListBoxLists->SetItemIndex(0);
            e.ListBoxItems->SetItemIndex(0);
            struct Case {
                const char16_t* typed;
                int id;
            } cases[] = {{u"1234567", 999999}, {u"", 0}, {u"-999999", -999999}, {u"42", 42}};
            // The cases run one after another on the same item. 1234567 is cut to 999999, an empty
            // field counts as 0, and -999999 is just within the range. 42 comes last because the
            // row text and the saved document are checked for it afterwards.
            for (const Case& c : cases) {
                type(e, e.EditItemId, c.typed);
                EXPECT_EQ(e.currentItem->id, c.id) << UnicodeString(c.typed).ToUtf8();
            }
            EXPECT_EQ(e.ListBoxItems->ListItems(0)->Text(), u"42 ( left )");
        },
        true);
    EXPECT_EQ(gSignal->values[0].id, u"place");
    EXPECT_EQ(gSignal->commands[0].valueId, u"place");
    EXPECT_EQ(gSignal->lists[0].items[0].id, 42);
    // Finding 42 through listMap and itemMap shows that the lookups were built from the committed
    // lists, not left from before the edit.
    EXPECT_EQ(gSignal->listMap.at(u"dirs")->itemMap.count(42), 1u) << "the lookups are rebuilt";
}

// A row's label follows each key typed into its fields, before the field
// is left.
TEST_F(SignalSettingsEditorTest, RowTextsFollowEachKeystroke) {
    run([](TSignalSettingsEditor& e) {
        // Unlike type(), this sends no Return and checks that the focus is still in the field. A
        // changed row text can then only come from the typing itself, not from the field being
        // left.
        const auto typeInto = [&](TEdit* edit, const UnicodeString& text) {
            MoUiTest::Click(edit);
            edit->SelectAll();
            MoUiTest::Type(&e, text);
            EXPECT_TRUE(edit->IsFocused()) << "still in the field";
        };
        e.ListBoxCommands->SetItemIndex(0);
        typeInto(e.EditCommandName, u"walk");
        EXPECT_EQ(e.ListBoxCommands->ListItems(0)->Text(), u"mv ( walk )");
        typeInto(e.EditCommandId, u"w");
        // The row is put together from both fields, so a new id keeps the name typed just before.
        EXPECT_EQ(e.ListBoxCommands->ListItems(0)->Text(), u"w ( walk )");
        e.ListBoxValues->SetItemIndex(0);
        typeInto(e.EditValueId, u"at");
        EXPECT_EQ(e.ListBoxValues->ListItems(0)->Text(), u"at");
        e.ListBoxParams->SetItemIndex(1);
        typeInto(e.EditParamName, u"pace");
        EXPECT_EQ(e.ListBoxParams->ListItems(1)->Text(), u"speed ( pace )");
        e.ListBoxLists->SetItemIndex(0);
        typeInto(e.EditListId, u"ways");
        EXPECT_EQ(e.ListBoxLists->ListItems(0)->Text(), u"ways");
        e.ListBoxItems->SetItemIndex(0);
        typeInto(e.EditItemId, u"12345678");
        // The limit applies to the field's own text as well as to the item, so the two cannot show
        // different numbers while the user is still typing.
        EXPECT_EQ(e.EditItemId->Text(), u"999999") << "past its limit the field shows the limit";
        EXPECT_EQ(e.ListBoxItems->ListItems(0)->Text(), u"999999 ( left )") << "and the item takes it";
        typeInto(e.EditItemId, u"15");
        EXPECT_EQ(e.ListBoxItems->ListItems(0)->Text(), u"15 ( left )");
        typeInto(e.EditItemName, u"west");
        EXPECT_EQ(e.ListBoxItems->ListItems(0)->Text(), u"15 ( west )");
    });
}

TEST_F(SignalSettingsEditorTest, CancelKeepsTheDocumentAndOkRewritesIt) {
    // Saving first puts the file into the form the writer itself produces. Without this, the later
    // comparison after OK could differ by layout alone.
    ASSERT_TRUE(gSignal->saveToFile(gSignal->path, MoDocumentBase::defaultIoOptions, true));
    const std::string before = fileBytes(gSignal->path);
    const std::vector<MoSignalCommandSettings> commands = gSignal->commands;
    // The step makes both a field edit and a structural change, so Cancel has to drop either kind.
    EXPECT_EQ(run([](TSignalSettingsEditor& e) {
                  e.ListBoxCommands->SetItemIndex(0);
                  type(e, e.EditCommandName, u"renamed");
                  MoUiTest::Click(MoUiTest::Find(&e, u"ButtonAddCommand"));
              }),
              mrCancel);
    EXPECT_EQ(gSignal->commands.size(), commands.size());
    EXPECT_EQ(gSignal->commands[0].name, u"move");
    EXPECT_EQ(fileBytes(gSignal->path), before) << "byte for byte";

    // OK writes the file even without an edit; a name typed is in it.
    std::filesystem::remove(gSignal->path.ToUtf8());
    EXPECT_EQ(run([](TSignalSettingsEditor&) {}, true), mrOk);
    EXPECT_EQ(fileBytes(gSignal->path), before);
    run([](TSignalSettingsEditor& e) {
        e.ListBoxCommands->SetItemIndex(1);
        type(e, e.EditCommandName, u"halt");
    }, true);
    // The search is made in the file and not in gSignal, so it covers the saving as well as the
    // taking over of the copies.
    EXPECT_NE(fileBytes(gSignal->path).find("<name>halt</name>"), std::string::npos);
}
