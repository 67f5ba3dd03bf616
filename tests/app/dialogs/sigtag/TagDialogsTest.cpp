// The tag editor, organiser and selector driven as a user does: names
// refused and accepted, palette and custom colours, renames and deletions
// recorded step by step and from the names at opening, the sort's
// direction, duplicate names reopening the editor, three-state boxes.

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/TTagEditor.h"
#include "app/dialogs/TTagOrganizer.h"
#include "app/dialogs/TTagSelector.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoCell.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/sigtag/SigTagScene.h"

#include <functional>
#include <memory>

namespace {

// The highest byte of the colour is alpha, so 0xFF at the front means opaque. The tests give it
// explicitly because two colours that differ in alpha alone count as different.
MoTag tag(const char16_t* name, std::uint32_t argb) {
    MoTag t;
    t.name = name;
    t.color.fromARGB(argb);
    return t;
}

// Order and duplicates are kept, so comparing the result also checks the order of the rows.
std::vector<UnicodeString> names(const std::vector<MoTag>& tags) {
    std::vector<UnicodeString> out;
    for (const MoTag& t : tags) out.push_back(t.name);
    return out;
}

// The organiser and the selector open the same tag editor that the fixture holds. A step queued
// with inEditor() therefore reaches it whether the test opens it directly or a button in another
// dialog does.
class TagDialogsTest : public SigTagScene {
protected:
    // The scene is set up before the forms are built, and TearDown goes the other way round, so
    // the forms are gone before the scene is taken down.
    void SetUp() override {
        SigTagScene::SetUp();
        editor = std::make_unique<TTagEditor>(nullptr);
        organizer = std::make_unique<TTagOrganizer>(nullptr);
        selector = std::make_unique<TTagSelector>(nullptr);
        picker = std::make_unique<TMoColorPicker>(nullptr);
        // Messages are recorded rather than shown, so a warning does not stop a step, and the
        // tests can read its type and text id afterwards.
        messages = std::make_unique<MoRecordingMessagePresenter>(MoQueryResult::OK);
    }
    void TearDown() override {
        messages.reset();
        picker.reset();
        selector.reset();
        organizer.reset();
        editor.reset();
        SigTagScene::TearDown();
    }
    // The step runs inside the tag editor's next modal run.
    void inEditor(std::function<void(TTagEditor&)> step) {
        // The call returns at once, so the step is moved into the lambda. Queue it before the
        // action that opens the editor: that action does not come back until the editor is closed.
        MoUiTest::Later([this, step = std::move(step)] {
            MoUiTest::ProcessEvents(5);
            ++editorRuns;
            step(*editor);
            // A step that leaves the editor open would keep the modal call from returning. Ending
            // it with mrAbort lets the test go on and fail in its own checks. The test for a shown
            // form skips the case where the step has already closed it.
            if (MoIsFormShownAsModal(editor.get()) && editor->ModalResult() == mrNone) editor->SetModalResult(mrAbort);
        });
    }
    // Replaces the name as a user types it and accepts with Enter.
    static void typeName(TTagEditor& e, const UnicodeString& name) {
        // Emptying the field with Backspace makes it possible to enter an empty name. If the name
        // is refused, Return leaves the editor open, so several names can be tried within one
        // step.
        e.NameEdit->SetFocus();
        e.NameEdit->SelectAll();
        MoUiTest::KeyPress(&e, vkBack);
        MoUiTest::Type(&e, name);
        MoUiTest::KeyPress(&e, vkReturn);
    }
    // The same arrangement as inEditor() for the two outer dialogs. Callers have to name the
    // dialog type, because it cannot be deduced from a lambda passed for a std::function
    // parameter. The dialog is captured by reference and must outlive the queued step.
    template <class Dialog>
    void inDialog(Dialog& dialog, std::function<void(Dialog&)> step) {
        MoUiTest::Later([&dialog, step = std::move(step)] {
            MoUiTest::ProcessEvents(5);
            step(dialog);
            if (MoIsFormShownAsModal(&dialog) && dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
        });
    }

    std::unique_ptr<TTagEditor> editor;
    std::unique_ptr<TTagOrganizer> organizer;
    std::unique_ptr<TTagSelector> selector;
    std::unique_ptr<TMoColorPicker> picker;
    std::unique_ptr<MoRecordingMessagePresenter> messages;
    // Counts the steps that ran through inEditor(), and the openings that the Return and Escape
    // test looks out for. A test can so tell how often the editor came up.
    int editorRuns = 0;
};

}  // namespace

TEST_F(TagDialogsTest, TheEditorRefusesBadNamesAndTellsWhetherTheTagChanged) {
    struct Case {
        const char* what;
        std::function<void(TTagEditor&)> step;
        bool changed;
        const char16_t* name;
        std::uint32_t argb;
        std::vector<UnicodeString> warnings;
    };
    const Case cases[] = {
        {"OK unchanged", [](TTagEditor& e) { MoUiTest::Click(e.OkButton); }, false, u"face", 0xFFFF0000, {}},
        {"a palette colour only",
         [](TTagEditor& e) {
             // Button 6 carries 0xFF336FDD, the colour expected in this case.
             MoUiTest::Click(e.colorButtons_[6]);
             MoUiTest::Click(e.OkButton);
         },
         true, u"face", 0xFF336FDD, {}},
        {"the name only", [](TTagEditor& e) { typeName(e, u"head"); }, true, u"head", 0xFFFF0000, {}},
        {"a space, a tab and the no-tags text are refused, an ideographic space is not",
         [](TTagEditor& e) {
             typeName(e, u"a b");
             // A tab comes in with a paste, not from the keyboard.
             e.NameEdit->SetText(u"a\tb");
             MoUiTest::Click(e.OkButton);
             typeName(e, u"(No Tags)");
             // An empty name has a warning of its own. The four refusals so far give three
             // "invalid" and one "cannot be empty", in the order they were typed.
             typeName(e, UnicodeString());
             EXPECT_TRUE(e.Visible()) << "still open";
             typeName(e, u"a\u3000b");
         },
         true, u"a\u3000b", 0xFFFF0000,
         {u"Message_WarningTagNameInvalid", u"Message_WarningTagNameInvalid", u"Message_WarningTagNameInvalid",
          u"Message_WarningTagNameCannotBeEmpty"}},
        {"other letter case and the text's id are no predefined name", [](TTagEditor& e) { typeName(e, u"NoTags"); },
         true, u"NoTags", 0xFFFF0000, {}},
        {"a 17th character cannot be typed", [](TTagEditor& e) { typeName(e, u"abcdefghijklmnopq"); }, true,
         u"abcdefghijklmnop", 0xFFFF0000, {}},
        {"Escape keeps the tag after colours were clicked",
         [](TTagEditor& e) {
             // A click on a colour changes the editor's working tag. The caller's tag is written
             // on acceptance, so Escape leaves it red.
             MoUiTest::Click(e.colorButtons_[0]);
             MoUiTest::KeyPress(&e, vkEscape);
         },
         false, u"face", 0xFFFF0000, {}},
        {"Return accepts while Cancel has the focus",
         [](TTagEditor& e) {
             MoUiTest::Click(e.colorButtons_[6]);
             // Return on a focused button could be taken as a press of it. The result shows that
             // it accepts the dialog instead, with the colour chosen before.
             e.CancelButton->SetFocus();
             MoUiTest::KeyPress(&e, vkReturn);
         },
         true, u"face", 0xFF336FDD, {}},
    };
    for (const Case& c : cases) {
        MoTag face = tag(u"face", 0xFFFF0000);
        // The recorder is shared by all cases, so the warnings of one case start at the count
        // taken here.
        const std::size_t before = messages->requests().size();
        inEditor(c.step);
        // The result tells whether the tag changed, not which button was used: OK without an edit
        // returns false, just as Escape does.
        EXPECT_EQ(editor->Open(&face, u"Edit Cell Tag"), c.changed) << c.what;
        EXPECT_EQ(face.name, UnicodeString(c.name)) << c.what;
        EXPECT_EQ(face.color.toARGB(), c.argb) << c.what;
        std::vector<UnicodeString> warnings;
        for (std::size_t i = before; i < messages->requests().size(); ++i) {
            EXPECT_EQ(messages->requests()[i].type, MoMsgDlgType::Warning);
            warnings.push_back(messages->requests()[i].textId);
        }
        EXPECT_EQ(warnings, c.warnings) << c.what;
    }
    EXPECT_EQ(editor->Caption(), u"Edit Cell Tag");
}

TEST_F(TagDialogsTest, TheCustomButtonShowsAColourNotInThePalette) {
    // The last field is what the custom button should show: the tag's own colour if the palette
    // lacks it, otherwise the grey 0xFF808080. The comparison covers the whole value, so
    // 0x805FD255 is not taken for the palette's 0xFF5FD255.
    struct Case {
        const char* what;
        std::uint32_t argb;
        std::uint32_t custom;
    } cases[] = {{"a palette colour", 0xFF5FD255, 0xFF808080},
                 {"one component off", 0xFF5FD256, 0xFF5FD256},
                 {"only alpha off", 0x805FD255, 0x805FD255}};
    for (const Case& c : cases) {
        MoTag t = tag(u"t", c.argb);
        inEditor([&](TTagEditor& e) {
            EXPECT_EQ(e.customColor(), c.custom) << c.what;
            EXPECT_EQ(e.CustomColorButton->Color(), c.custom) << c.what;
            EXPECT_EQ(e.NameSample->Fill()->Color(), c.argb) << "the name field shows the tag's colour";
            if (c.argb == 0xFF5FD255) grab(&e, "TagEditor");
            MoUiTest::Click(e.CancelButton);
        });
        editor->Open(&t, UnicodeString());
    }
    // The picker closed untouched: the custom colour (grey) becomes the tag's.
    MoTag t = tag(u"t", 0xFF5FD255);
    MoUiTest::Later([] {
        // The click on the custom button does not return until the picker is closed, so the step
        // that closes it has to be queued before the click. The check of the working tag comes
        // after that and sees the colour taken over.
        MoUiTest::Later([] {
            MoUiTest::ProcessEvents(5);
            gColorPicker->Close();
        });
        MoUiTest::Click(gTagEditor->CustomColorButton);
        EXPECT_EQ(gTagEditor->workTag().color.toARGB(), 0xFF808080u);
        MoUiTest::Click(gTagEditor->OkButton);
    });
    EXPECT_TRUE(editor->Open(&t, UnicodeString()));
    EXPECT_EQ(t.color.toARGB(), 0xFF808080u);
}

TEST_F(TagDialogsTest, TheOrganiserRecordsRenamesStepByStepAndFromTheOpeningNames) {
    MoTagOrganizerParams params;
    params.vocabulary = {tag(u"A", 0xFFD71F05), tag(u"X", 0xFF336FDD), tag(u"Y", 0xFF11A457), tag(u"Z", 0xFFFFD527)};
    inDialog<TTagOrganizer>(*organizer, [this](TTagOrganizer& o) {
        EXPECT_EQ(o.TagListBox->Count(), 4);
        // A pill is as wide as its name and 8.
        MoTagListItem* first = o.row(0);
        EXPECT_FLOAT_EQ(first->bg->Width(), first->text->TextSize().cx + 8);
        EXPECT_EQ(first->text->Color(), first->tag->textColor().toAlphaColor());
        grab(&o, "TagOrganizer");
        o.TagListBox->SetItemIndex(0);
        // A becomes B and then C in two edits. The step-by-step map keeps both, A to B and B to C,
        // while the net map joins them into A to C.
        inEditor([](TTagEditor& e) { typeName(e, u"B"); });
        MoUiTest::Click(o.EditButton);
        inEditor([](TTagEditor& e) { typeName(e, u"C"); });
        MoUiTest::DoubleClick(o.row(0));
        // Z deleted after it was renamed W.
        o.TagListBox->SetItemIndex(3);
        inEditor([](TTagEditor& e) { typeName(e, u"W"); });
        MoUiTest::Click(o.EditButton);
        o.TagListBox->SetFocus();
        MoUiTest::KeyPress(&o, vkDelete);
        // Row 3 was the last one, so the selection goes to row 2.
        EXPECT_EQ(o.TagListBox->ItemIndex(), 2) << "the row before the deleted one";
        MoUiTest::Click(o.OkButton);
    });
    ASSERT_TRUE(organizer->Open(&params));
    EXPECT_EQ(names(params.vocabulary), (std::vector<UnicodeString>{u"C", u"X", u"Y"}));
    EXPECT_EQ(params.renames,
              (std::map<UnicodeString, UnicodeString>{{u"A", u"B"}, {u"B", u"C"}, {u"Z", u"W"}}));
    // The removal is recorded under the name the tag had at that moment, W, to follow on from the
    // rename Z to W. The net set uses Z, the name at opening, and there is no net rename for a tag
    // that is gone.
    EXPECT_EQ(params.removed, std::set<UnicodeString>{u"W"});
    EXPECT_EQ(params.netRenames, (std::map<UnicodeString, UnicodeString>{{u"A", u"C"}}));
    EXPECT_EQ(params.netRemoved, std::set<UnicodeString>{u"Z"});
    std::vector<UnicodeString> edited;
    for (const auto& [name, t] : organizer->editedTags()) edited.push_back(name);
    // The entries are keyed by the name an edit started from. C is missing because it was not
    // edited again, and W because it was deleted and not edited.
    EXPECT_EQ(edited, (std::vector<UnicodeString>{u"A", u"B", u"Z"}));
}

TEST_F(TagDialogsTest, TheOrganiserRefusesADuplicateAndReopensTheEditor) {
    MoTagOrganizerParams params;
    params.vocabulary = {tag(u"a", 0xFFD71F05), tag(u"b", 0xFF336FDD)};
    const std::vector<MoTag> input = params.vocabulary;
    inDialog<TTagOrganizer>(*organizer, [this](TTagOrganizer& o) {
        o.TagListBox->SetItemIndex(1);
        // b renamed a with a new colour: refused; the editor comes back with
        // b and the colour chosen; OK unchanged ends the edit.
        inEditor([this](TTagEditor& e) {
            MoUiTest::Click(e.colorButtons_[3]);
            // The second step must be queued before the name is accepted, since the organiser
            // reopens the editor as soon as it finds the duplicate. By then the first step has no
            // further chance to prepare anything.
            inEditor([](TTagEditor& again) {
                EXPECT_EQ(again.NameEdit->Text(), u"b");
                EXPECT_EQ(again.workTag().color.toARGB(), 0xFF5FD255u);
                // OK without a further change counts as no edit, so the colour carried over from
                // the refused attempt does not reach the row either.
                MoUiTest::Click(again.OkButton);
            });
            typeName(e, u"a");
        });
        MoUiTest::Click(o.EditButton);
        EXPECT_EQ(o.row(1)->tag->color.toARGB(), 0xFF336FDDu) << "the old colour stays";
        // A name differing in letter case only is accepted; a new tag goes
        // right below the selected row.
        o.TagListBox->SetItemIndex(0);
        // "A" is accepted beside "a", so names are compared with their letter case.
        inEditor([](TTagEditor& e) { typeName(e, u"A"); });
        MoUiTest::Click(o.AddButton);
        EXPECT_EQ(o.TagListBox->ItemIndex(), 1);
        MoUiTest::Click(o.CancelButton);
    });
    EXPECT_FALSE(organizer->Open(&params));
    // The three runs are the refused rename, the editor coming back, and the new tag. Only the
    // first of them leads to a warning.
    EXPECT_EQ(editorRuns, 3);
    EXPECT_EQ(messages->requests().size(), 1u);
    EXPECT_EQ(messages->requests()[0].textId, u"Message_WarningOverlappedTagName");
    EXPECT_EQ(names(params.vocabulary), names(input)) << "Cancel writes nothing";
    EXPECT_TRUE(params.renames.empty());
}

TEST_F(TagDialogsTest, SortTurnsAroundOnlyRightAfterASort) {
    MoTagOrganizerParams params;
    params.vocabulary = {tag(u"b", 0xFFD71F05), tag(u"c", 0xFF336FDD), tag(u"a", 0xFF11A457)};
    std::vector<std::vector<UnicodeString>> orders;
    inDialog<TTagOrganizer>(*organizer, [&](TTagOrganizer& o) {
        // The order is taken from the organiser's own tags after each sort, since the caller's
        // vocabulary is not written until the dialog is accepted.
        auto order = [&] { orders.push_back(names(MoTagsOf(o.tags()))); };
        MoUiTest::Click(o.SortButton);
        order();
        MoUiTest::Click(o.SortButton);
        order();
        inEditor([](TTagEditor& e) { typeName(e, u"d"); });
        // Adding "d" comes between two sorts, so the next one starts ascending again. Without it,
        // the third click would have turned the descending order around anyway, but the new tag
        // shows that the rows were really sorted afresh.
        MoUiTest::Click(o.AddButton);
        MoUiTest::Click(o.SortButton);
        order();
        EXPECT_EQ(o.TagListBox->ItemIndex(), -1) << "rebuilt rows have no selection";
        o.TagListBox->SetFocus();
        MoUiTest::KeyPress(&o, vkReturn);
    });
    ASSERT_TRUE(organizer->Open(&params));
    const std::vector<std::vector<UnicodeString>> expected = {
        {u"a", u"b", u"c"}, {u"c", u"b", u"a"}, {u"a", u"b", u"c", u"d"}};
    EXPECT_EQ(orders, expected);
    EXPECT_EQ(names(params.vocabulary), expected.back());
}

// Added by the keyboard, the new tag's row is selected and has the focus:
// the next Space opens no editor again, Delete removes the row.
TEST_F(TagDialogsTest, TheOrganisersNewRowTakesTheFocus) {
    MoTagOrganizerParams params;
    params.vocabulary = {tag(u"a", 0xFFD71F05), tag(u"b", 0xFF336FDD)};
    bool reopened = false;
    std::vector<UnicodeString> afterDelete;
    inDialog<TTagOrganizer>(*organizer, [&](TTagOrganizer& o) {
        o.TagListBox->SetItemIndex(0);
        inEditor([](TTagEditor& e) { typeName(e, u"c"); });
        o.AddButton->SetFocus();
        MoUiTest::KeyPress(&o, vkSpace);
        EXPECT_EQ(o.TagListBox->ItemIndex(), 1) << "the new row, below the selected one";
        EXPECT_EQ(o.Focused(), o.TagListBox) << "the focus stayed on Add";
        // This looks for an editor that the second Space should not open. It returns at once if
        // there is none, and otherwise notes it and closes it, so that a failure ends in the
        // checks and does not hang the test.
        MoUiTest::Later([&] {
            if (!MoIsFormShownAsModal(editor.get())) return;
            reopened = true;
            editor->SetModalResult(mrCancel);
        });
        MoUiTest::KeyPress(&o, vkSpace);
        // Gives the queued look at the editor its turn before Delete changes the rows.
        MoUiTest::ProcessEvents(5);
        MoUiTest::KeyPress(&o, vkDelete);
        // The names have to be read before Cancel, because a cancelled organiser leaves the
        // caller's vocabulary as it was.
        afterDelete = names(MoTagsOf(o.tags()));
        MoUiTest::Click(o.CancelButton);
    });
    EXPECT_FALSE(organizer->Open(&params));
    EXPECT_EQ(editorRuns, 1);
    EXPECT_FALSE(reopened) << "Space opened the tag editor again";
    EXPECT_EQ(afterDelete, (std::vector<UnicodeString>{u"a", u"b"})) << "Delete removed the new row";
}

// Both open with Add focused: Return accepts and Escape cancels there, and
// the tag editor that a press of Add opens stays closed.
TEST_F(TagDialogsTest, ReturnAndEscapeEndTheOrganiserAndTheSelectorOnTheFocusedAdd) {
    struct Case {
        const char* what;
        Word key;
        bool accepted;
    };
    const Case cases[] = {{"Return", vkReturn, true}, {"Escape", vkEscape, false}};
    // Closes the tag editor should the key have opened it.
    const auto keyOnAdd = [this](TCommonCustomForm& dialog, TButton* add, Word key) {
        EXPECT_EQ(dialog.Focused(), add);
        // Opening the editor would block the key press, so the look-out is queued first and closes
        // it. It raises editorRuns, which the test expects to be 0 at the end.
        MoUiTest::Later([this] {
            if (!MoIsFormShownAsModal(editor.get())) return;
            ++editorRuns;
            editor->SetModalResult(mrCancel);
        });
        MoUiTest::KeyPress(&dialog, key);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoTagOrganizerParams organised;
        organised.vocabulary = {tag(u"a", 0xFFD71F05)};
        inDialog<TTagOrganizer>(*organizer, [&](TTagOrganizer& o) { keyOnAdd(o, o.AddButton, c.key); });
        EXPECT_EQ(organizer->Open(&organised), c.accepted);
        MoTagSelectorParams selected;
        selected.vocabulary = {tag(u"a", 0xFFD71F05)};
        inDialog<TTagSelector>(*selector, [&](TTagSelector& s) { keyOnAdd(s, s.AddButton, c.key); });
        EXPECT_EQ(selector->Open(&selected), c.accepted);
        // Without items the box of "a" starts unchecked, and accepting reports an unchecked tag as
        // one to detach. After Escape the set stays empty, which tells the two endings apart.
        EXPECT_EQ(selected.detach, c.accepted ? std::set<UnicodeString>{u"a"} : std::set<UnicodeString>{});
    }
    EXPECT_EQ(editorRuns, 0);
}

TEST_F(TagDialogsTest, TheSelectorsBoxesStartFromTheItemsAndCycle) {
    std::vector<std::unique_ptr<MoCell>> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(std::make_unique<MoCell>());
    cells[0]->tags = {u"some", u"all"};
    cells[1]->tags = {u"some", u"all"};
    cells[2]->tags = {u"all"};
    MoTagSelectorParams params;
    params.vocabulary = {tag(u"none", 0xFFD71F05), tag(u"some", 0xFF336FDD), tag(u"all", 0xFFFFEEA9)};
    // The parameters hold plain pointers; the cells stay owned by the vector above, which has to
    // live until the selector has closed.
    for (auto& cell : cells) params.items.push_back(cell.get());
    inDialog<TTagSelector>(*selector, [this](TTagSelector& s) {
        // "none" is on 0 of the 3 cells and starts unchecked (0), "some" is on 2 and starts mixed
        // (2), and "all" is on all 3 and starts checked (1).
        EXPECT_EQ(s.box(0)->state(), 0);
        EXPECT_EQ(s.box(1)->state(), 2);
        // IsChecked() is true for a mixed box as well, so state() is needed to tell mixed from
        // checked.
        EXPECT_TRUE(s.box(1)->IsChecked());
        EXPECT_FLOAT_EQ(s.box(1)->Opacity(), 0.7f);
        EXPECT_EQ(s.box(2)->state(), 1);
        EXPECT_FALSE(s.EditButton->Visible());
        EXPECT_FALSE(s.SortButton->Visible());
        grab(&s, "TagSelector");
        // Mixed: unchecked, checked, mixed, unchecked; the others toggle.
        std::vector<int> cycle;
        // The box starts mixed, so the four clicks give 0, 1, 2 and 0 again. It therefore ends
        // unchecked, which the clicks further down rely on.
        for (int i = 0; i < 4; ++i) {
            MoUiTest::Click(s.box(1));
            cycle.push_back(s.box(1)->state());
        }
        EXPECT_EQ(cycle, (std::vector<int>{0, 1, 2, 0}));
        MoUiTest::Click(s.box(0));
        MoUiTest::Click(s.box(0));
        MoUiTest::Click(s.box(0));
        // This box started unchecked and does not pass through mixed: three clicks give 1, 0 and
        // 1.
        EXPECT_EQ(s.box(0)->state(), 1);
        MoUiTest::Click(s.box(1));
        MoUiTest::Click(s.box(1));
        EXPECT_EQ(s.box(1)->state(), 2) << "left mixed";
        // A new tag starts checked.
        s.TagListBox->SetItemIndex(-1);
        // With the selection cleared there is no row to go below, so the new tag is added at the
        // end, as row 3.
        inEditor([](TTagEditor& e) { typeName(e, u"new"); });
        MoUiTest::Click(s.AddButton);
        EXPECT_EQ(s.box(3)->state(), 1);
        MoUiTest::Click(s.OkButton);
    });
    ASSERT_TRUE(selector->Open(&params));
    // Checked tags are attached, including "all", which every cell already had. "some" was left
    // mixed and appears in neither set, so the cells keep it as they have it.
    EXPECT_EQ(params.attach, (std::set<UnicodeString>{u"none", u"new", u"all"}));
    EXPECT_TRUE(params.detach.empty());
    EXPECT_TRUE(params.vocabularyChanged);
    EXPECT_EQ(names(params.vocabulary), (std::vector<UnicodeString>{u"none", u"some", u"all", u"new"}));
    EXPECT_TRUE(params.renames.empty());
}

TEST_F(TagDialogsTest, TheSelectorWithoutItemsAndItsDeleteKey) {
    MoTagSelectorParams params;
    params.vocabulary = {tag(u"a", 0xFFD71F05), tag(u"b", 0xFF336FDD)};
    inDialog<TTagSelector>(*selector, [](TTagSelector& s) {
        EXPECT_EQ(s.box(0)->state(), 0);
        EXPECT_EQ(s.box(1)->state(), 0);
        s.TagListBox->SetItemIndex(0);
        s.TagListBox->SetFocus();
        MoUiTest::KeyPress(&s, vkDelete);
        // Deleting "a" moved "b" up to row 0. No step is queued for the tag editor here, so a
        // double-click that opened it would leave nothing to close it.
        MoUiTest::DoubleClick(s.row(0));
        MoUiTest::Click(s.OkButton);
    });
    ASSERT_TRUE(selector->Open(&params));
    EXPECT_EQ(names(params.vocabulary), std::vector<UnicodeString>{u"b"});
    // "b" is still in the vocabulary with its box unchecked, so it is to be detached. The deleted
    // "a" is not listed here; its absence from the vocabulary and the changed flag report it.
    EXPECT_EQ(params.detach, std::set<UnicodeString>{u"b"});
    EXPECT_TRUE(params.vocabularyChanged);

    MoTagSelectorParams cancelled;
    cancelled.vocabulary = params.vocabulary;
    inDialog<TTagSelector>(*selector, [](TTagSelector& s) {
        // The click checks the box, which would put "b" into attach on OK. Escape has to leave the
        // set empty.
        MoUiTest::Click(s.box(0));
        MoUiTest::KeyPress(&s, vkEscape);
    });
    EXPECT_FALSE(selector->Open(&cancelled));
    EXPECT_TRUE(cancelled.attach.empty());
    EXPECT_FALSE(cancelled.vocabularyChanged);
}
