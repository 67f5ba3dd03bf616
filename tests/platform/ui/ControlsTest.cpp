// Behaviour of the standard controls that the program's panes rely on:
// change events for changes made by code, editing rules, pressed buttons,
// modal results, popup choices, splitters, expanders and scroll boxes.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include <functional>
#include <string>

namespace {

// Puts controls on forms, changes them by code or by simulated keys, pointer moves and wheel
// turns, and checks their values and the events they raise. Handlers count or record into locals
// of the test, which are compared afterwards. Many tests are tables: a row holds the input or a
// function that acts, with the result expected, and mostly gets a form of its own, so focus,
// capture and selection do not carry over. Where a call holds the test until a window closes, as
// ShowModal does, the input is queued beforehand with MoUiTest::Later.
struct ChangeCase {
    const char* name;
    // Makes the control on the form, counts its change events and makes one
    // change by code; a second identical change must not fire again.
    std::function<void(TForm&, int& changes)> run;
};

// GoogleTest finds this by its name and argument type and prints the case's name with it;
// otherwise it would print the bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeByCode : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeByCode, FiresOnceForAChangeAndNotForTheSameValue) {
    TForm form(nullptr);
    int changes = 0;
    GetParam().run(form, changes);
    // A count of 0 means that the change by code was silent, 2 that the repeat of the same value
    // fired as well.
    EXPECT_EQ(changes, 1) << GetParam().name;
}

// Passes the form to the constructor and makes it the parent too. A control that belongs inside
// another one is built by hand instead, as the tree items are.
template <class T>
T* make(TForm& form) {
    auto* c = new T(&form);
    c->SetParent(&form);
    return c;
}

// The function at the end names each test after its case, so the names must be unique and made of
// letters and digits only, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Controls, ChangeByCode,
    testing::Values(
        ChangeCase{"CheckBox", [](TForm& f, int& n) {
                       auto* c = make<TCheckBox>(f);
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetIsChecked(true);
                       c->SetIsChecked(true);
                   }},
        ChangeCase{"ListBox", [](TForm& f, int& n) {
                       auto* c = make<TListBox>(f);
                       c->Items()->Add(u"a");
                       c->Items()->Add(u"b");
                       // Connected after the rows are added, so only the change of selection is
                       // counted.
                       c->OnChange = [&n, c](TObject*) {
                           ++n;
                           EXPECT_EQ(c->Selected()->Text(), u"b") << "the new row is selected when it fires";
                       };
                       c->SetItemIndex(1);
                       c->SetItemIndex(1);
                   }},
        ChangeCase{"TreeView", [](TForm& f, int& n) {
                       auto* c = make<TTreeView>(f);
                       auto* item = new TTreeViewItem(&f);
                       item->SetParent(c);
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetSelected(item);
                       // Selects the same item by the other route, through the item instead of the
                       // tree; that too must count as no change.
                       item->SetIsSelected(true);
                   }},
        ChangeCase{"PopupBox", [](TForm& f, int& n) {
                       auto* c = make<TPopupBox>(f);
                       c->Items()->SetText(u"x\ny\nz");
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetItemIndex(2);
                       c->SetItemIndex(2);
                       EXPECT_EQ(c->Text(), u"z");
                   }},
        ChangeCase{"ComboBox", [](TForm& f, int& n) {
                       auto* c = make<TComboBox>(f);
                       c->Items()->Add(u"one");
                       c->Items()->Add(u"two");
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetItemIndex(0);
                       c->SetItemIndex(0);
                   }},
        ChangeCase{"TrackBar", [](TForm& f, int& n) {
                       auto* c = make<TTrackBar>(f);
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetValue(40);
                       c->SetValue(40);
                   }},
        ChangeCase{"NumberBox", [](TForm& f, int& n) {
                       auto* c = make<TNumberBox>(f);
                       c->SetMax(10);
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetValue(50);  // clamped to 10
                       // Compared with the 10 that the clamp left, not with the 50 that was asked
                       // for, so it is no change.
                       c->SetValue(10);
                       EXPECT_EQ(c->Text(), u"10");
                   }},
        ChangeCase{"Edit", [](TForm& f, int& n) {
                       auto* c = make<TEdit>(f);
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetText(u"abc");
                       c->SetText(u"abc");
                   }},
        ChangeCase{"TabControl", [](TForm& f, int& n) {
                       auto* c = make<TTabControl>(f);
                       c->Add(u"one");
                       c->Add(u"two");
                       c->OnChange = [&n](TObject*) { ++n; };
                       // Besides firing once, the move to the second tab has to hide the page of
                       // the first.
                       c->SetTabIndex(1);
                       c->SetTabIndex(1);
                       EXPECT_FALSE(c->Tabs(0)->Visible());
                   }},
        ChangeCase{"ColorPanel", [](TForm& f, int& n) {
                       auto* c = make<TColorPanel>(f);
                       c->OnChange = [&n](TObject*) { ++n; };
                       c->SetColor(0xFF102030);
                       c->SetColor(0xFF102030);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Edit, TypingFollowsFilterCharsMaxLengthAndCaret) {
    TForm form(nullptr);
    auto* edit = make<TEdit>(form);
    edit->SetBounds(0, 0, 100, 22);
    edit->SetFilterChar(u"0123456789-");
    edit->SetMaxLength(4);
    int tracking = 0, changes = 0;
    edit->OnChangeTracking = [&](TObject*) { ++tracking; };
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    // The filter drops a and b, and 5 comes when the four characters are full. That leaves four
    // accepted keys and so four tracking events.
    MoUiTest::Type(&form, u"1a2b345");
    EXPECT_EQ(edit->Text(), u"1234");
    EXPECT_EQ(edit->CaretPosition(), 4);
    EXPECT_EQ(changes, 0) << "typing is tracked; the change comes on commit";
    EXPECT_EQ(tracking, 4);
    // The caret goes from 4 to 2, Backspace takes the 2 and leaves 134 with the caret at 1, and
    // the minus goes in there. The caret is then at 2, so Shift+Home below selects the two
    // characters before it.
    MoUiTest::KeyPress(&form, vkLeft);
    MoUiTest::KeyPress(&form, vkLeft);
    MoUiTest::KeyPress(&form, vkBack);
    MoUiTest::Type(&form, u"-");
    EXPECT_EQ(edit->Text(), u"1-34");
    MoUiTest::KeyPress(&form, vkHome, {ssShift});
    EXPECT_EQ(edit->SelText(), u"1-");
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_EQ(changes, 1);
    edit->SetReadOnly(true);
    MoUiTest::Type(&form, u"9");
    EXPECT_EQ(edit->Text(), u"1-34");
}

TEST(Edit, HandlerClearingTheKeyKeepsItFromTheEdit) {
    TForm form(nullptr);
    auto* edit = make<TEdit>(form);
    edit->SetFocus();
    // Key and character come by reference, so setting both to 0 leaves the edit nothing to act on.
    // The handler leaves a and b as they are, and they are typed as usual.
    edit->OnKeyDown = [](TObject*, Word& key, char16_t& ch, TShiftState) {
        if (ch == u'x') {
            key = 0;
            ch = 0;
        }
    };
    MoUiTest::Type(&form, u"axb");
    EXPECT_EQ(edit->Text(), u"ab");
}

TEST(Edit, LeavingTheEditCommitsWhatWasTyped) {
    TForm form(nullptr);
    auto* edit = make<TEdit>(form);
    auto* other = make<TEdit>(form);
    int changes = 0, exits = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    // Runs at both exits. At the second the count is still 1, as nothing was typed in between, so
    // the same check holds both times.
    edit->OnExit = [&](TObject*) {
        ++exits;
        EXPECT_EQ(changes, 1) << "the change comes before the exit";
    };
    edit->SetFocus();
    MoUiTest::Type(&form, u"hi");
    other->SetFocus();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(exits, 1);
    edit->SetFocus();
    other->SetFocus();
    EXPECT_EQ(changes, 1) << "nothing typed, nothing committed";
}

TEST(NumberBox, KeysStepAndCommitsClampTheValue) {
    TForm form(nullptr);
    auto* box = make<TNumberBox>(form);
    box->SetValueType(TNumValueType::Float);
    box->SetDecimalDigits(2);
    box->SetMin(-1);
    box->SetMax(1);
    box->SetIncrement(0.25);
    box->SetFocus();
    // Two steps of 0.25 from 0 make 0.5, shown with the two decimals set above.
    MoUiTest::KeyPress(&form, vkUp);
    MoUiTest::KeyPress(&form, vkUp);
    EXPECT_DOUBLE_EQ(box->Value(), 0.5);
    EXPECT_EQ(box->Text(), u"0.50");
    // With all of the text selected, the typed 7 replaces it instead of joining it. Return then
    // reads 7 and the maximum of 1 cuts it down.
    box->SelectAll();
    MoUiTest::Type(&form, u"7");
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_DOUBLE_EQ(box->Value(), 1);
    EXPECT_EQ(box->Text(), u"1.00");
    box->SelectAll();
    MoUiTest::Type(&form, u"-");
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_DOUBLE_EQ(box->Value(), 1) << "a text that is no number keeps the value";
    EXPECT_EQ(box->Text(), u"1.00");
}

// A drag past the first few points changes the value by the increments per
// point, live: each change raises the change-tracking event while the
// button is held. A box without increments is dragged over as an edit.
TEST(NumberBox, DraggingChangesTheValueLiveByItsIncrements) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(100);
    auto* box = make<TNumberBox>(form);
    box->SetBounds(10, 10, 100, 22);
    // Makes room below zero for the -10 that the drag reaches.
    box->SetMin(-100);
    box->SetHorzIncrement(2);
    box->SetVertIncrement(0);
    std::vector<double> tracked;
    int changes = 0;
    box->OnChange = [&](TObject*) { ++changes; };
    box->OnChangeTracking = [&](TObject*) { tracked.push_back(box->Value()); };
    MoUiTest::MouseDown(box, {20, 10});
    MoUiTest::MouseMove(box, {22, 10});
    EXPECT_TRUE(tracked.empty()) << "two points are no drag yet";
    // The value follows the distance from the press, not from the last move: 10 points right of it
    // at 2 a point give 20, and 15, which is 5 points left of it, gives -10. The move between them
    // is purely vertical and the vertical increment is 0, so it changes nothing.
    MoUiTest::MouseMove(box, {30, 10});
    MoUiTest::MouseMove(box, {30, 4});
    MoUiTest::MouseMove(box, {15, 10});
    EXPECT_EQ(tracked, (std::vector<double>{20, -10})) << "a move that changes nothing is not tracked";
    EXPECT_EQ(changes, 2);
    MoUiTest::MouseUp(box, {15, 10});
    EXPECT_EQ(tracked.size(), 2u) << "the release adds no change";

    auto* plain = make<TNumberBox>(form);
    plain->SetBounds(10, 50, 100, 22);
    plain->SetHorzIncrement(0);
    plain->SetVertIncrement(0);
    plain->SetValue(5);
    plain->OnChangeTracking = [&](TObject*) { tracked.push_back(plain->Value()); };
    MoUiTest::MouseDown(plain, {5, 10});
    MoUiTest::MouseMove(plain, {60, 10});
    MoUiTest::MouseUp(plain, {60, 10});
    // Both increments are 0, so 55 points of dragging leave the value at 5, and the list shared
    // with the first box keeps its two entries.
    EXPECT_EQ(plain->Value(), 5);
    EXPECT_EQ(tracked.size(), 2u);
}

// A number box whose capture is taken during its drag (its form hidden,
// another control's capture) is pressed no more: the pointer passing over
// it afterwards, the button seemingly still held, drags nothing.
TEST(NumberBox, ADragWhoseCaptureIsTakenIsOver) {
    struct Case {
        const char* what;
        std::function<void(TForm&, TControl* other)> take;
    } cases[] = {
        {"the form hidden and shown again", [](TForm& form, TControl*) {
             // Hiding takes the capture away in the middle of the drag; the form is shown again so
             // that the pointer can pass over the box afterwards.
             form.Hide();
             form.Show();
         }},
        {"another control's capture, let go", [](TForm&, TControl* other) {
             // Capture moves to the other control and is let go at once, so at the end neither
             // control has it and only the box's own pressed state could carry the drag on.
             other->Capture();
             other->ReleaseCapture();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(300);
        form.SetClientHeight(100);
        auto* box = make<TNumberBox>(form);
        box->SetBounds(10, 10, 100, 22);
        box->SetHorzIncrement(2);
        box->SetVertIncrement(0);
        auto* other = make<TRectangle>(form);
        other->SetBounds(10, 50, 100, 22);
        form.Show();
        MoUiTest::MouseDown(box, {20, 10});
        MoUiTest::MouseMove(box, {30, 10});
        // Makes sure the drag is really under way, 10 points at 2 each, before its capture is
        // taken; otherwise the checks below would pass without showing anything.
        ASSERT_EQ(box->Value(), 20);
        c.take(form, other);
        EXPECT_FALSE(box->Pressed());
        // Goes to the form with the left button marked as held. The box starts at 10, 10, so this
        // is 50, 10 inside it, 30 points right of the press: a drag still alive would set the
        // value to 60.
        form.MouseMove(TShiftState{ssLeft}, 60, 20);
        EXPECT_EQ(box->Value(), 20);
        MoUiTest::MouseUp(box, {50, 10});
    }
}

TEST(Memo, LinesAndTypingAcrossLines) {
    TForm form(nullptr);
    auto* memo = make<TMemo>(form);
    memo->Lines()->Add(u"first");
    memo->Lines()->Add(u"second");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Text(), u"first\nsecond");
    memo->SetFocus();
    memo->SetCaretPosition({5, 0});
    MoUiTest::KeyPress(&form, vkReturn);
    MoUiTest::Type(&form, u"x");
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Get(1), u"x");
    EXPECT_EQ(memo->CaretPosition(), TPoint(1, 1));
}

TEST(Memo, WordWrapBreaksAtSpacesAndContentSizeFollows) {
    TForm form(nullptr);
    auto* memo = make<TMemo>(form);
    memo->SetText(u"alpha beta gamma delta");
    TSizeF one = memo->ContentSize();
    // Half the width that the text needs on one row, so it cannot fit once wrapping is on.
    memo->SetWidth(one.cx / 2);
    EXPECT_EQ(memo->ContentSize().cy, one.cy) << "no wrap: one row however narrow";
    memo->SetWordWrap(true);
    TSizeF wrapped = memo->ContentSize();
    // More than one and a half times the height of one row means at least two rows, without
    // relying on an exact row height.
    EXPECT_GT(wrapped.cy, 1.5f * one.cy);
    EXPECT_LE(wrapped.cx, memo->Width());
    EXPECT_EQ(memo->Text(), u"alpha beta gamma delta") << "wrapping changes no text";
}

// The two kinds of text field, read and set alike.
struct TextFieldKind {
    const char* what;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    TControl* (*make)(TForm& form);
};

const TextFieldKind kTextFields[] = {
    {"a one-line edit", [](TForm& form) -> TControl* { return make<TEdit>(form); }},
    {"a memo", [](TForm& form) -> TControl* { return make<TMemo>(form); }},
};

// Whatever is not a memo is taken for a TCustomEdit without a check, so only controls made from
// kTextFields may be passed here and to setFieldText.
UnicodeString fieldText(TControl* field) {
    if (auto* memo = dynamic_cast<TMemo*>(field)) return memo->Text();
    return static_cast<TCustomEdit*>(field)->Text();
}

// The program's text, the caret at its end.
void setFieldText(TControl* field, const UnicodeString& text) {
    // The caret is moved to the end in both branches because the steps type right after: x
    // followed by the keys a and b must give xab, wherever setting the text leaves the caret.
    if (auto* memo = dynamic_cast<TMemo*>(field)) {
        memo->SetText(text);
        memo->GoToTextEnd();
    } else {
        static_cast<TCustomEdit*>(field)->SetText(text);
        static_cast<TCustomEdit*>(field)->GoToTextEnd();
    }
}

// Both kinds edit through one core: Ctrl+Z undoes and Ctrl+Shift+Z redoes
// the user's edits (a Redo key never undoes; Ctrl+Y is none of theirs),
// back to the text the program last set and no further, and a new edit
// drops what was undone. Text the program sets starts the history again,
// unless a change handler sets it while the field tells of the user's
// edit: then it is part of that edit.
TEST(TextFields, UndoAndRedoTakeTheUsersEditsSinceTheProgramSetTheText) {
    enum class Do { set, type, undo, redo, ctrlY };
    struct Step {
        const char* what;
        Do act;
        // Null for the steps that only press a shortcut; the switch below reads it for set and
        // type alone.
        const char16_t* text;  // set or typed
        const char16_t* shown;
    };
    // The rows are one continuous story: each starts from the text and history that the row before
    // left, so a row added or moved changes what those after it see. Only the kind of field starts
    // it afresh.
    const Step steps[] = {
        {"the program's text", Do::set, u"x", u"x"},
        {"typed", Do::type, u"ab", u"xab"},
        {"Ctrl+Z takes the last key back", Do::undo, nullptr, u"xa"},
        {"Ctrl+Y does nothing", Do::ctrlY, nullptr, u"xa"},
        {"Ctrl+Z once more", Do::undo, nullptr, u"x"},
        {"no further than the program's text", Do::undo, nullptr, u"x"},
        {"Ctrl+Shift+Z redoes", Do::redo, nullptr, u"xa"},
        {"Ctrl+Shift+Z once more", Do::redo, nullptr, u"xab"},
        {"nothing left to redo", Do::redo, nullptr, u"xab"},
        {"undone again", Do::undo, nullptr, u"xa"},
        {"a new key", Do::type, u"c", u"xac"},
        {"what was undone is gone", Do::redo, nullptr, u"xac"},
        {"the program's text again", Do::set, u"y", u"y"},
        {"the earlier edits are gone", Do::undo, nullptr, u"y"},
        {"a 7 the change handler makes a 9", Do::type, u"7", u"y9"},
        {"the key with what its handler made of it", Do::undo, nullptr, u"y"},
        {"redone as the handler left it", Do::redo, nullptr, u"y9"},
    };
    for (const TextFieldKind& kind : kTextFields) {
        SCOPED_TRACE(kind.what);
        TForm form(nullptr);
        TControl* field = kind.make(form);
        field->SetFocus();
        // Turns y7 into y9 while the field is reporting the typed 7. Undo must then go straight
        // back to y and redo straight to y9, without stopping at y7. The condition also ends
        // matters if setting the text raises the event again, since the text is y9 by then.
        const auto rewrite = [field](TObject*) {
            if (fieldText(field) == u"y7") setFieldText(field, u"y9");
        };
        // The event is set through the concrete type, so the same handler is connected in one of
        // two branches.
        if (auto* memo = dynamic_cast<TMemo*>(field)) memo->OnChangeTracking = rewrite;
        else static_cast<TCustomEdit*>(field)->OnChangeTracking = rewrite;
        for (const Step& step : steps) {
            switch (step.act) {
            case Do::set: setFieldText(field, step.text); break;
            case Do::type: MoUiTest::Type(&form, step.text); break;
            case Do::undo: MoUiTest::KeyPress(&form, vkZ, {ssCommand}); break;
            case Do::redo: MoUiTest::KeyPress(&form, vkZ, {ssCommand, ssShift}); break;
            case Do::ctrlY: MoUiTest::KeyPress(&form, vkY, {ssCommand}); break;
            }
            // The text is compared after every step, so a failure names the first step that went
            // wrong; later steps may fail only in its wake.
            EXPECT_EQ(fieldText(field), UnicodeString(step.shown)) << step.what;
        }
    }
}

// The caret and deletion keys are one table for both kinds: on one line a
// memo moves and deletes as an edit does.
TEST(TextFields, CaretKeysAreTheSameInBothKinds) {
    struct Row {
        const char* what;
        std::vector<std::pair<Word, TShiftState>> keys;
        const char16_t* text;  // after the keys, from "one two" with the caret at its end
        int selStart, selLength;
    };
    // The text has 7 characters and its second word starts at 4. In the fourth row two Shift+Left
    // select 5 to 7, and the plain Left goes to the start of that selection, 5, rather than one
    // further to 4. With a length of 0 the start is the caret's place.
    const Row rows[] = {
        {"Alt+Left to the word's start", {{vkLeft, {ssAlt}}}, u"one two", 4, 0},
        {"Ctrl+Left to the line's start", {{vkLeft, {ssCommand}}}, u"one two", 0, 0},
        {"Shift+Home selects to the start", {{vkHome, {ssShift}}}, u"one two", 0, 7},
        {"Left ends a selection at its start", {{vkLeft, {ssShift}}, {vkLeft, {ssShift}}, {vkLeft, {}}},
         u"one two", 5, 0},
        {"Alt+Backspace deletes the word", {{vkBack, {ssAlt}}}, u"one ", 4, 0},
        {"Delete at the start takes the first character", {{vkHome, {}}, {vkDelete, {}}}, u"ne two", 0, 0},
        {"Ctrl+A, then Backspace empties it", {{vkA, {ssCommand}}, {vkBack, {}}}, u"", 0, 0},
    };
    for (const TextFieldKind& kind : kTextFields) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.what) + ": " + row.what);
            TForm form(nullptr);
            TControl* field = kind.make(form);
            field->SetFocus();
            // Leaves the caret at the end, at 7, which every row counts from.
            setFieldText(field, u"one two");
            // Keys go to the form, which hands them to the focused field; that is why the field
            // takes the focus first.
            for (const auto& [key, shift] : row.keys) MoUiTest::KeyPress(&form, key, shift);
            EXPECT_EQ(fieldText(field), UnicodeString(row.text));
            if (auto* memo = dynamic_cast<TMemo*>(field)) {
                EXPECT_EQ(memo->SelStart(), row.selStart);
                EXPECT_EQ(memo->SelLength(), row.selLength);
            } else {
                EXPECT_EQ(static_cast<TCustomEdit*>(field)->SelStart(), row.selStart);
                EXPECT_EQ(static_cast<TCustomEdit*>(field)->SelLength(), row.selLength);
            }
        }
    }
}

TEST(AniIndicator, TurnsOnlyWhileShownAndEnabledRepaintingItselfAlone) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* indicator = new TAniIndicator(&form);
    indicator->SetParent(&form);
    auto* beside = new TPaintBox(&form);
    beside->SetParent(&form);
    // Well away from the top left corner, so that a paint of this box during a turn means that
    // more than the indicator was repainted.
    beside->SetBounds(150, 100, 100, 60);
    int besidePaints = 0;
    beside->OnPaint = [&](TObject*, TCanvas*, const TRectF&) { ++besidePaints; };
    // The phase turns by one at a time: no three turns bring it round.
    const auto turnsIn = [&](int ms) {
        const int before = indicator->Phase();
        MoUiTest::ProcessEvents(ms);
        return indicator->Phase() != before;
    };
    EXPECT_FALSE(turnsIn(350)) << "on a form never shown";
    form.Show();
    MoUiTest::ProcessEvents(50);
    // Showing the form has painted this box already; from here on only paints caused by the
    // turning count.
    besidePaints = 0;
    EXPECT_TRUE(turnsIn(350));
    EXPECT_EQ(besidePaints, 0) << "a turn repaints the indicator, not the window";
    indicator->SetEnabled(false);
    EXPECT_FALSE(turnsIn(350)) << "disabled";
    indicator->SetEnabled(true);
    EXPECT_TRUE(turnsIn(350)) << "enabled again";
    indicator->SetVisible(false);
    // Lets the events of the hiding pass first, so that the 350 milliseconds measured next start
    // from a phase that has settled.
    MoUiTest::ProcessEvents(150);
    EXPECT_FALSE(turnsIn(350)) << "hidden";
    indicator->SetVisible(true);
    EXPECT_TRUE(turnsIn(350)) << "shown again";
    form.Hide();
    MoUiTest::ProcessEvents(150);
    EXPECT_FALSE(turnsIn(350)) << "on a hidden form";
}

TEST(Buttons, StaysPressedTogglesAndGroupsReleaseEachOther) {
    TForm form(nullptr);
    auto* a = make<TSpeedButton>(form);
    auto* b = make<TSpeedButton>(form);
    auto* solo = make<TSpeedButton>(form);
    a->SetBounds(0, 0, 20, 20);
    b->SetBounds(30, 0, 20, 20);
    solo->SetBounds(60, 0, 20, 20);
    // All three stay down when clicked; what sets a and b apart from solo is only the group name
    // they share.
    for (auto* x : {a, b, solo}) x->SetStaysPressed(true);
    a->SetGroupName(u"tools");
    b->SetGroupName(u"tools");
    MoUiTest::Click(a);
    EXPECT_TRUE(a->IsPressed());
    MoUiTest::Click(b);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_FALSE(a->IsPressed());
    MoUiTest::Click(b);
    EXPECT_TRUE(b->IsPressed()) << "a grouped button stays down";
    // The first click puts the button down and the second lifts it, where the same second click
    // left the grouped one pressed.
    MoUiTest::Click(solo);
    MoUiTest::Click(solo);
    EXPECT_FALSE(solo->IsPressed()) << "an ungrouped one toggles";
}

TEST(Buttons, RepeatClickRepeatsWhileHeld) {
    TForm form(nullptr);
    auto* b = make<TButton>(form);
    b->SetBounds(0, 0, 40, 20);
    b->SetRepeatClick(true);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    MoUiTest::MouseMove(b, {5, 5});
    MoUiTest::MouseDown(b, {5, 5});
    // With repeating on, the click comes at the press itself and does not wait for the release.
    EXPECT_EQ(clicks, 1);
    // Long enough for at least two repeats after the first click. Only a lower bound is checked,
    // as the exact number depends on timing.
    MoUiTest::ProcessEvents(800);
    MoUiTest::MouseUp(b, {5, 5});
    EXPECT_GE(clicks, 3);
    // Read after the release, so a click that the release itself might add is not taken for a
    // repeat.
    int after = clicks;
    MoUiTest::ProcessEvents(300);
    EXPECT_EQ(clicks, after) << "the release stops the repeats";
}

TEST(Buttons, ModalResultOfTheClickedButtonEndsTheModalRun) {
    for (TModalResult result : {mrOk, mrCancel, mrClose}) {
        TForm dialog(nullptr);
        auto* b = make<TButton>(dialog);
        b->SetBounds(10, 10, 60, 22);
        b->SetModalResult(result);
        // ShowModal returns only when the dialog ends, so the click has to be queued before it and
        // runs inside the modal loop. Without it nothing would end the dialog.
        MoUiTest::Later([&] { MoUiTest::Click(b); });
        EXPECT_EQ(dialog.ShowModal(), result);
    }
}

TEST(Buttons, ReturnPressesTheDefaultAndEscapeTheCancelButton) {
    TForm dialog(nullptr);
    auto* ok = make<TButton>(dialog);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = make<TButton>(dialog);
    cancel->SetCancel(true);
    int cancels = 0;
    cancel->OnClick = [&](TObject*) { ++cancels; };
    // The result mrAbort can come only from this button, so getting it shows that Escape went
    // through the button and did not just close the dialog.
    cancel->SetModalResult(mrAbort);
    MoUiTest::Later([&] { MoUiTest::KeyPress(&dialog, vkEscape); });
    EXPECT_EQ(dialog.ShowModal(), mrAbort);
    EXPECT_EQ(cancels, 1);
    // The same form runs modally a second time, so the mrAbort of the first run must not be left
    // over to end this one or be returned by it.
    MoUiTest::Later([&] { MoUiTest::KeyPress(&dialog, vkReturn); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST(Popup, ASynchronousPopupMenuReturnsTheChosenItem) {
    TForm form(nullptr);
    auto* menu = new TPopupMenu(&form);
    menu->SetParent(&form);
    std::vector<std::string> clicked;
    for (const char16_t* text : {u"Copy", u"-", u"Paste"}) {
        auto* item = new TMenuItem(&form);
        item->SetText(text);
        // The item is captured by value because the loop variable is gone when the handler runs;
        // the list of clicks outlives the menu's use and is captured by reference.
        item->OnClick = [&clicked, item](TObject*) { clicked.push_back(item->Text().ToUtf8()); };
        item->SetParent(menu);
    }
    int offered = 0;
    // Answers in place of a user at an open menu. The separator is among the items, so Paste is at
    // index 2 and three are offered.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) {
        offered = int(items.size());
        return items[2];
    });
    TMenuItem* chosen = menu->PopupChoose(100, 100);
    EXPECT_EQ(offered, 3);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Text(), u"Paste");
    EXPECT_TRUE(clicked.empty()) << "choosing alone does not run the item";
    // The same choice through Popup does run the item's handler, unlike PopupChoose above.
    menu->Popup(100, 100);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Paste"}));
    // Choosing nothing stands for a menu that is dismissed, and the caller gets a null pointer.
    MoUiTest::SetPopupMenuChooser([](const std::vector<TMenuItem*>&) { return nullptr; });
    EXPECT_EQ(menu->PopupChoose(0, 0), nullptr);
    // The chooser is not tied to this test's objects, so it is taken off again; tests further down
    // work with a real menu on the screen.
    MoUiTest::SetPopupMenuChooser(nullptr);
}

TEST(Popup, PopupBoxChoosesFromItsTexts) {
    TForm form(nullptr);
    auto* box = make<TPopupBox>(form);
    box->SetBounds(0, 0, 100, 22);
    box->Items()->SetText(u"Mix\nAdd\nSub");
    box->SetItemIndex(0);
    int changes = 0;
    box->OnChange = [&](TObject*) { ++changes; };
    MoUiTest::SetPopupMenuChooser([](const std::vector<TMenuItem*>& items) {
        // Index 0 was set before the click, so the first entry has to carry the mark while the
        // list is open.
        EXPECT_TRUE(items[0]->IsChecked()) << "the current item is marked";
        return items[1];
    });
    MoUiTest::Click(box);
    MoUiTest::SetPopupMenuChooser(nullptr);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), u"Add");
    EXPECT_EQ(changes, 1);
}

// The list a box opens marks its current item and the arrows move from it
// (none current: from the edge they enter by); Return takes the marked
// item, Escape keeps the value. Keys go to the open list as the window
// system sends them.
TEST(Popup, TheOpenedListStartsOnTheCurrentItem) {
    const struct {
        const char* what;
        int start;
        std::vector<Word> keys;
        int chosen;
    } cases[] = {
        {"Down takes the next item", 1, {vkDown, vkReturn}, 2},
        {"Up takes the item above", 1, {vkUp, vkReturn}, 0},
        {"Return alone keeps the current item", 2, {vkReturn}, 2},
        {"Escape keeps the value", 1, {vkDown, vkEscape}, 1},
        {"no current item: Down takes the first", -1, {vkDown, vkReturn}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(200);
        form.SetClientHeight(100);
        auto* box = make<TPopupBox>(form);
        box->SetBounds(10, 10, 120, 22);
        box->Items()->SetText(u"Mix\nMultiplication\nAddition\nSubtraction");
        box->SetItemIndex(c.start);
        int changes = 0;
        box->OnChange = [&](TObject*) { ++changes; };
        form.Show();
        box->SetFocus();
        // Starts as a text that no entry has, so a list that did not open differs from one that
        // opened with nothing marked, which gives an empty text.
        QString marked = "(no list)";
        // Queued before the space key, because that key press opens the list and comes back only
        // once the list is closed. The checks after it therefore see the final value.
        MoUiTest::Later([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            marked = menu->activeAction() ? menu->activeAction()->text() : QString();
            // The form is named as the target, but the keys end up in the open list.
            for (Word key : c.keys) MoUiTest::KeyPress(&form, key);
        });
        MoUiTest::KeyPress(&form, vkSpace);
        EXPECT_EQ(marked.toStdString(), c.start < 0 ? "" : box->Items()->Get(c.start).ToUtf8()) << "marked as it opens";
        EXPECT_EQ(box->ItemIndex(), c.chosen);
        // An event is due only when the index differs from the start: from 1 to 2 is one change,
        // while Return on the entry already current and Escape are none.
        EXPECT_EQ(changes, c.chosen == c.start ? 0 : 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list closed";
    }
}

TEST(ComboBox, ItemsAddedAsObjectsKeepTheirOrderAndReturnOpensTheList) {
    TForm form(nullptr);
    auto* box = make<TComboBox>(form);
    box->SetBounds(0, 0, 100, 22);
    for (const char16_t* text : {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"}) {
        auto* item = new TListBoxItem(&form);
        item->SetText(text);
        box->AddObject(item);
    }
    ASSERT_EQ(box->Count(), 6);
    // The order of adding is told from a sorted one here: by alphabet, index 3 would hold Six.
    EXPECT_EQ(box->ListItems(3)->Text(), u"Four");
    EXPECT_EQ(box->ListItems(5)->Text(), u"Six");
    form.Show();
    box->SetFocus();
    std::vector<Word> seen;
    // Records what the box's own handler sees: first the Return that opens the list, then the
    // Escape pressed while the list is open.
    box->OnKeyDown = [&](TObject*, Word& key, char16_t&, TShiftState) { seen.push_back(key); };
    MoUiTest::KeyPress(&form, vkReturn);
    ASSERT_TRUE(box->IsDroppedDown());
    // The keys of the open list reach the combo box's handler; Escape closes it.
    MoUiTest::KeyPress(box->ListBox()->Root(), vkEscape);
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(seen, (std::vector<Word>{vkReturn, vkEscape}));
}

// What a closed box shows is its owner's value: moved by a key or the
// wheel, it tells its owner as a close of its drop-down does, once per
// entry it moves to; a move that stays on the entry tells nothing.
TEST(ComboBox, AClosedBoxMovedByKeyOrWheelHasMadeAChoice) {
    struct Case {
        const char* what;
        int start;
        std::function<void(TForm&, TComboBox*)> move;
        int shown;
        std::vector<int> heard;  // the entry shown each time the owner heard
    };
    // Makes the function for a row. The keys are captured by value, since the parameter is gone by
    // the time the row is run.
    const auto keys = [](std::vector<Word> pressed) {
        return [pressed](TForm& form, TComboBox*) {
            for (Word key : pressed) MoUiTest::KeyPress(&form, key);
        };
    };
    // A negative delta turns the wheel down and moves to a later entry; each delta is one turn and
    // one step, so two of -120 go from 0 to 2 by way of 1.
    const auto wheel = [](std::vector<int> deltas) {
        return [deltas](TForm&, TComboBox* box) {
            for (int delta : deltas) MoUiTest::Wheel(box, delta);
        };
    };
    const Case cases[] = {
        {"Down three times", 0, keys({vkDown, vkDown, vkDown}), 3, {1, 2, 3}},
        {"Up from the last", 3, keys({vkUp}), 2, {2}},
        {"Down on the last stays and tells nothing", 3, keys({vkDown}), 3, {}},
        {"Up on the first stays and tells nothing", 0, keys({vkUp}), 0, {}},
        {"the wheel turned down", 0, wheel({-120, -120}), 2, {1, 2}},
        {"the wheel turned up", 3, wheel({120}), 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(200);
        form.SetClientHeight(100);
        auto* box = make<TComboBox>(form);
        box->SetBounds(10, 10, 100, 22);
        for (const char16_t* text : {u"5.8", u"6.0", u"6.2", u"6.4"}) box->Items()->Add(text);
        box->SetItemIndex(c.start);
        std::vector<int> heard;
        // Raised here without any list being open, once for each entry moved to. The index is read
        // inside the handler, so it must already be the new one when the event comes.
        box->OnClosePopup = [&](TObject* sender) {
            EXPECT_EQ(sender, box);
            heard.push_back(box->ItemIndex());
        };
        form.Show();
        box->SetFocus();
        c.move(form, box);
        EXPECT_FALSE(box->IsDroppedDown());
        EXPECT_EQ(box->ItemIndex(), c.shown);
        EXPECT_EQ(heard, c.heard);
    }
}

// The open list of a box on a form that holds the program modally takes
// the click on an entry and the keys, as on any other form.
TEST(ComboBox, TheListOfABoxOnAModalFormTakesClicksAndKeys) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        TForm form(nullptr);
        auto* box = make<TComboBox>(form);
        box->SetBounds(10, 10, 100, 22);
        for (const char16_t* text : {u"One", u"Two", u"Three"}) box->Items()->Add(text);
        box->SetItemIndex(0);
        // Neither is a valid index, so a run in which the choosing did not happen cannot pass.
        int clicked = -1, keyed = -1;
        // Chooses twice. A click opens the list and a click on the third entry takes index 2.
        // Opened again, the list starts there, Up goes to 1 and Return takes it.
        const auto choose = [&] {
            MoUiTest::Click(box);
            MoUiTest::ProcessEvents();
            ASSERT_TRUE(box->IsDroppedDown());
            MoUiTest::Click(box->ListItems(2));
            MoUiTest::ProcessEvents();
            EXPECT_FALSE(box->IsDroppedDown());
            clicked = box->ItemIndex();
            MoUiTest::Click(box);
            MoUiTest::ProcessEvents();
            // The keys are sent to the root that the open list sits on, not to the form with the
            // box.
            MoUiTest::KeyPress(box->ListBox()->Root(), vkUp);
            MoUiTest::KeyPress(box->ListBox()->Root(), vkReturn);
            EXPECT_FALSE(box->IsDroppedDown());
            keyed = box->ItemIndex();
            // Ends ShowModal in the modal pass; in the modeless one no call is waiting for it.
            form.SetModalResult(mrOk);
        };
        if (modal) {
            // Queued, as ShowModal below does not return until the function has set the modal
            // result. The modeless pass can call it directly.
            MoUiTest::Later(choose);
            form.ShowModal();
        } else {
            form.Show();
            choose();
        }
        EXPECT_EQ(clicked, 2);
        EXPECT_EQ(keyed, 1);
    }
}

TEST(ListBox, AddGivesThePlaceOfTheNewRow) {
    TForm form(nullptr);
    auto* list = make<TListBox>(form);
    struct Case {
        const char* what;
        bool sorted;
        std::vector<const char16_t*> texts;
        std::vector<int> places;
    } cases[] = {
        {"at the end, also for a text an earlier row has", false, {u"b", u"a", u"b"}, {0, 1, 2}},
        {"where a sorted list puts it", true, {u"b", u"a", u"c"}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        // One list serves both cases, so it is emptied before its sorting is switched.
        list->Clear();
        list->SetSorted(c.sorted);
        std::vector<int> places;
        for (const char16_t* t : c.texts) places.push_back(list->Items()->Add(t));
        EXPECT_EQ(places, c.places) << c.what;
    }
}

TEST(ListBox, ClicksSelectChecksToggleAndSortKeepsTheSelection) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(200);
    auto* list = make<TListBox>(form);
    list->SetBounds(0, 0, 150, 150);
    list->SetShowCheckboxes(true);
    for (const char16_t* t : {u"pear", u"apple", u"fig"}) list->Items()->Add(t);
    TListBoxItem* checked = nullptr;
    // The sender is the row whose box was clicked, not the list.
    list->OnChangeCheck = [&](TObject* sender) { checked = dynamic_cast<TListBoxItem*>(sender); };
    TListBoxItem* clicked = nullptr;
    list->OnItemClick = [&](TCustomListBox*, TListBoxItem* item) { clicked = item; };
    // Rows are 19 high, so 28 is in the middle of the second row and 47 below in the third. At 80
    // across the click lands on the text, at 8 on the check box.
    MoUiTest::Click(list, {80, 19 + 9});  // second row, on its text
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicked, list->ListItems(1));
    MoUiTest::Click(list, {8, 2 * 19 + 9});  // third row's check box
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->Text(), u"fig");
    EXPECT_TRUE(checked->IsChecked());
    EXPECT_EQ(list->ItemIndex(), 1) << "a check box click does not select";
    // The comparison gives a negative number, zero or a positive one, as CompareText does, without
    // regard to case. Apple moves from index 1 to 0 and stays the selected row.
    list->Sort([](TFmxObject* a, TFmxObject* b) {
        return CompareText(static_cast<TListBoxItem*>(a)->Text(), static_cast<TListBoxItem*>(b)->Text());
    });
    EXPECT_EQ(list->Items()->Text(), u"apple\nfig\npear\n");
    EXPECT_EQ(list->Selected()->Text(), u"apple");
    // The list was not given the focus by code: the clicks on it did that, and so the key sent to
    // the form reaches it.
    MoUiTest::KeyPress(&form, vkDown);
    EXPECT_EQ(list->Selected()->Text(), u"fig");
    // Removing rows keeps the selected row, or clears the selection with it.
    delete list->ListItems(0);
    // Fig was at 1 and moves up to 0 when the row above it is deleted: the selection follows the
    // row and not the number.
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->Selected()->Text(), u"fig");
    // This time the selected row itself goes. The selection does not pass to pear, the one row
    // left, but becomes none.
    list->Items()->Delete(0);
    EXPECT_EQ(list->Selected(), nullptr);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Count(), 1);
}

TEST(TreeView, ExpandingShowsChildrenAndKeysWalkTheVisibleRows) {
    TForm form(nullptr);
    auto* tree = make<TTreeView>(form);
    tree->SetBounds(0, 0, 200, 200);
    auto* root = new TTreeViewItem(&form);
    root->SetText(u"root");
    root->SetParent(tree);
    for (const char16_t* t : {u"a", u"b"}) {
        auto* child = new TTreeViewItem(&form);
        child->SetText(t);
        child->SetParent(root);
    }
    // The global count takes in the children of folded items, while the visible items are only the
    // rows that show, here the root alone.
    EXPECT_EQ(tree->GlobalCount(), 3);
    EXPECT_EQ(tree->VisibleItems().size(), 1u);
    EXPECT_EQ(root->Height(), tree->ItemHeight());
    MoUiTest::Click(tree, {4 + 5, 9});  // the expand arrow
    EXPECT_TRUE(root->IsExpanded());
    EXPECT_EQ(root->Height(), 3 * tree->ItemHeight());
    // Five points into the third row, below root and a.
    EXPECT_EQ(tree->ItemByPoint(60, 2 * tree->ItemHeight() + 5)->Text(), u"b");
    tree->SetFocus();
    tree->SetSelected(root);
    MoUiTest::KeyPress(&form, vkDown);
    EXPECT_EQ(tree->Selected()->Text(), u"a");
    // On an item without children Left goes to its parent.
    MoUiTest::KeyPress(&form, vkLeft);
    EXPECT_EQ(tree->Selected(), root);
    // The tree must let go of its selected item when that is deleted, or Selected would give a
    // pointer to a freed object.
    delete root;
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST(Splitter, DraggingResizesTheAlignedNeighbourWithinLimits) {
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(100);
    auto* left = make<TLayout>(form);
    left->SetAlign(TAlignLayout::Left);
    left->SetWidth(100);
    auto* splitter = make<TSplitter>(form);
    splitter->SetAlign(TAlignLayout::Left);
    // Both controls are aligned left and are placed in the order of their positions: 200 puts the
    // splitter to the right of the panel, and the layout then moves it up against the panel at
    // 100.
    splitter->Position()->SetX(200);
    splitter->SetWidth(4);
    splitter->SetMinSize(50);
    auto* rest = make<TLayout>(form);
    rest->SetAlign(TAlignLayout::Client);
    ASSERT_EQ(splitter->Position()->X(), 100);
    // A drag of 60 points takes the panel from 100 to 160, and the remaining area starts behind
    // the splitter's 4 points, at 164.
    MoUiTest::Drag(&form, {102, 50}, {162, 50});
    EXPECT_EQ(left->Width(), 160);
    EXPECT_EQ(rest->Position()->X(), 164);
    // By distance this would leave the panel at 160 - 162, below zero; the minimum of 50 stops it.
    MoUiTest::Drag(&form, {162, 50}, {0, 50});
    EXPECT_EQ(left->Width(), 50) << "not below MinSize";
}

TEST(Expander, FoldingKeepsTheHeaderAndHidesTheContent) {
    TForm form(nullptr);
    auto* ex = make<TExpander>(form);
    ex->SetBounds(0, 0, 200, 120);
    auto* inner = new TButton(&form);
    inner->SetParent(ex);
    inner->SetBounds(10, 10, 50, 20);
    // A control given the expander as its parent ends up in the content area, so its position
    // counts from below the header.
    EXPECT_EQ(inner->ParentControl(), ex->Content());
    EXPECT_EQ(inner->AbsoluteRect().Top, ex->HeaderHeight() + 10);
    int changes = 0;
    ex->OnExpandedChanged = [&](TObject*) { ++changes; };
    MoUiTest::Click(ex, {100, 10});
    EXPECT_FALSE(ex->IsExpanded());
    EXPECT_EQ(ex->Height(), ex->HeaderHeight());
    EXPECT_FALSE(inner->IsVisibleOnScreen());
    ex->SetIsExpanded(true);
    // The height from before the folding comes back, so the expander has to remember it while it
    // is folded. The click and the call by code make one event each.
    EXPECT_EQ(ex->Height(), 120);
    EXPECT_EQ(changes, 2);
}

TEST(ScrollBox, WheelScrollsTheContentAndStopsAtItsEnds) {
    TForm form(nullptr);
    auto* box = make<TVertScrollBox>(form);
    box->SetBounds(0, 0, 100, 100);
    auto* tall = new TRectangle(&form);
    tall->SetParent(box);
    tall->SetAlign(TAlignLayout::Top);
    tall->SetHeight(300);
    EXPECT_EQ(box->ContentBounds().Height(), 300);
    EXPECT_TRUE(box->VScrollBar()->Visible());
    EXPECT_LT(tall->Width(), 100) << "the bar takes its room";
    MoUiTest::Wheel(box, -120);
    EXPECT_GT(box->ViewportPosition().Y, 0);
    // Scrolling moves the content up by just as much as the viewport moves down.
    EXPECT_EQ(tall->AbsoluteRect().Top, -box->ViewportPosition().Y);
    for (int i = 0; i < 20; ++i) MoUiTest::Wheel(box, -120);
    // The furthest position is the content's 300 less the 100 shown. Twenty more turns of the
    // wheel go well past that and must stop there.
    EXPECT_EQ(box->ViewportPosition().Y, 200);
    // The control under the mouse inside the content is found where it is shown.
    EXPECT_EQ(form.ObjectAtPoint({40, 50}), tall);
}

TEST(Drag, AutomaticDragDropsOnTheControlUnderTheRelease) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(100);
    auto* source = make<TRectangle>(form);
    source->SetBounds(0, 0, 50, 50);
    source->SetDragMode(TDragMode::dmAutomatic);
    auto* target = make<TRectangle>(form);
    target->SetBounds(200, 0, 50, 50);
    std::vector<std::string> events;
    target->OnDragEnter = [&](TObject*, const TDragObject&, const TPointF&) { events.push_back("enter"); };
    target->OnDragOver = [&](TObject*, const TDragObject& d, const TPointF&, TDragOperation& op) {
        // The handler accepts the drag by naming an operation.
        op = TDragOperation::Move;
        EXPECT_EQ(d.Source, source);
    };
    target->OnDragDrop = [&](TObject*, const TDragObject& d, const TPointF& p) {
        events.push_back("drop");
        // The drop point is in the target's own coordinates: 220, 20 on the form, less the
        // target's corner at 200, 0.
        EXPECT_EQ(p, TPointF(20, 20));
    };
    source->OnDragEnd = [&](TObject*) { events.push_back("end"); };
    form.Show();
    MoUiTest::Drag(&form, {10, 10}, {220, 20});
    // The drag start, the moves and the release give each event once and in this order; the source
    // hears of the end after the target has had its drop.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "drop", "end"}));
}

// However a drag ends, its picture goes, the source hears of it once, no
// other drop happens, and the next click reaches the control under it. What
// takes the pointer from it (a modal window, a pop-up, another button's
// press) drops it where it was, as its release would; a release it never
// saw, and Escape, drop nothing.
TEST(Drag, EveryWayOfEndingTakesThePictureAwayAndGivesTheClicksBack) {
    struct Case {
        const char* what;
        std::function<void(TForm& form, TControl* target, TControl* button)> end;
        int drops;
        // Counts the releases that reach the target as ordinary mouse events. The release that
        // ends a drag is not among them, so most rows leave this at 0.
        int targetUps = 0;  // of presses after the drag, the window's again
    };
    const Case cases[] = {
        {"a release over the target drops", [](TForm&, TControl* target, TControl*) {
             MoUiTest::MouseUp(target, {20, 20});
         }, 1},
        {"a release outside every target", [](TForm& form, TControl*, TControl*) {
             // The plain rectangle made below, which has no drag handlers, covers this point; the
             // drag moves onto it and is let go there.
             TControl* blank = form.ObjectAtPoint({150, 90});
             MoUiTest::MouseMove(blank, {10, 10});
             MoUiTest::MouseUp(blank, {10, 10});
         }, 0},
        {"Escape, and its release does nothing", [](TForm& form, TControl* target, TControl*) {
             MoUiTest::KeyPress(&form, vkEscape);
             EXPECT_FALSE(MoDragActive());
             // The button is still held after Escape. The move and the release over the target
             // that follow must not bring the drag back or drop anything.
             MoUiTest::MouseMove(target, {25, 25});
             MoUiTest::MouseUp(target, {25, 25});
         }, 0},
        {"a press: the release went unseen", [](TForm&, TControl*, TControl* button) {
             MoUiTest::MouseDown(button, {5, 5});
             MoUiTest::MouseUp(button, {5, 5});
         }, 0},
        {"a move with no button held: the grab was lost", [](TForm& form, TControl*, TControl*) {
             // An empty shift state says that no button is down, so the drag must have missed its
             // release and ends here without a drop.
             form.MouseMove(TShiftState(), 150, 90);
             MoUiTest::MouseUp(form.ObjectAtPoint({150, 90}), {10, 10});
         }, 0},
        {"a modal window opens", [](TForm&, TControl*, TControl*) {
             TForm dialog(nullptr);
             // Starts as true, so the check below fails if the queued function did not run. That
             // function runs inside the modal loop, when the dialog has already taken the pointer.
             bool dragging = true;
             MoUiTest::Later([&] {
                 dragging = MoDragActive();
                 dialog.SetModalResult(mrOk);
             });
             dialog.ShowModal();
             EXPECT_FALSE(dragging);
         }, 1},
        {"a pop-up shows", [](TForm&, TControl*, TControl*) { MoUiTest::TakePointer(MoUiTest::PointerTaker::Popup); },
         1},
        {"another button pressed, its own still held", [](TForm&, TControl* target, TControl*) {
             // The right press ends the drag at once with a drop. Both releases after it are then
             // ordinary ones for the target, hence 2.
             MoUiTest::MouseDown(target, {25, 25}, mbRight);
             MoUiTest::MouseUp(target, {25, 25}, mbRight);
             MoUiTest::MouseUp(target, {25, 25});
         }, 1, 2},
    };
    // Handed to the drag by its address, so it lives outside the loop, longer than any of the
    // drags that show it.
    TBitmap picture(16, 16);
    picture.Clear(0xFF3A78C2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(300);
        form.SetClientHeight(120);
        auto* source = make<TRectangle>(form);
        source->SetBounds(0, 0, 50, 50);
        source->SetDragMode(TDragMode::dmAutomatic);
        auto* target = make<TRectangle>(form);
        target->SetBounds(200, 0, 50, 50);
        auto* button = make<TButton>(form);
        button->SetBounds(0, 80, 60, 24);
        make<TRectangle>(form)->SetBounds(100, 60, 100, 60);   // no drag target
        int drops = 0, ends = 0, targetUps = 0, clicks = 0;
        target->OnDragOver = [](TObject*, const TDragObject&, const TPointF&, TDragOperation& op) {
            op = TDragOperation::Move;
        };
        target->OnDragDrop = [&](TObject*, const TDragObject&, const TPointF&) { ++drops; };
        target->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float, float) { ++targetUps; };
        source->OnDragEnd = [&](TObject*) { ++ends; };
        button->OnClick = [&](TObject*) { ++clicks; };
        form.Show();
        // With the automatic mode the press alone starts the drag. The picture is set once it is
        // active and then carried onto the target, so every case begins with the pointer over a
        // control that accepts the drop.
        MoUiTest::MouseDown(source, {10, 10});
        ASSERT_TRUE(MoDragActive());
        MoSetDragImage(&picture, {8, 8});
        MoUiTest::MouseMove(source, {60, 15});
        MoUiTest::MouseMove(target, {20, 20});
        ASSERT_FALSE(MoDragImageRect().IsEmpty());
        c.end(form, target, button);
        EXPECT_FALSE(MoDragActive());
        EXPECT_TRUE(MoDragImageRect().IsEmpty());
        // Exactly one, whether the drag ended in a drop or not: the source can rely on it to clean
        // up.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(drops, c.drops);
        EXPECT_EQ(targetUps, c.targetUps) << "the drag's release is the drag's";
        // Taken only now, because the row that presses the button may have clicked it already. One
        // further click must arrive, which it would not if the drag still held the pointer.
        const int before = clicks;
        MoUiTest::Click(button);
        EXPECT_EQ(clicks, before + 1);
    }
}

}  // namespace
