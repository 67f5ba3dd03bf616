// Number inputs: plain text fields attached as number inputs, the program's
// own number and spin boxes, the text slider and the text normaliser,
// driven by keys and the mouse through the test driver.
#include "app/widgets/MoNumberBox.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/widgets/MoTextSlider.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/editing/MoCommandTestSupport.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Types, pastes, scrolls and drags in number fields and compares the text shown, the bound
// variable and the number of beeps. Each test gets a fresh form with two plain edits: edit is the
// one usually attached as a number input, and next is where the focus goes on leaving it. The type
// and key helpers go through the form, so a field needs the focus before they are used. Table
// tests reuse edit, detaching and emptying it before they attach the next settings. numberBox()
// covers the other family, a designed box replaced by the program's own.
class MoNumberInputsTest : public ::testing::Test {
public:
    void SetUp() override {
        Application->Initialize();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        edit = new TEdit(form.get());
        edit->SetBounds(10, 10, 120, 24);
        form->AddObject(edit);
        next = new TEdit(form.get());
        next->SetBounds(10, 50, 120, 24);
        form->AddObject(next);
        form->Show();
        form->Activate();
    }
    // Detaches while the form still owns a living edit. A test that has detached it already makes
    // this a second call, which DetachingPutsTheFieldsHandlersBack also makes.
    void TearDown() override { MoResetTEditAsNumberInput(edit); }
    void type(const UnicodeString& text) { MoUiTest::Type(form.get(), text); }
    void key(Word vk, TShiftState shift = {}) { MoUiTest::KeyPress(form.get(), vk, shift); }
    // Sets up a box as a designer would and returns its replacement. The true argument lets the
    // designed box go, so only the returned box may be used afterwards.
    MoNumberBox* numberBox(double min, double max, int decimals, TNumValueType type = TNumValueType::Float) {
        auto* designed = new TNumberBox(form.get());
        designed->SetParent(form.get());
        designed->SetBounds(150, 10, 100, 24);
        designed->SetValueType(type);
        designed->SetMax(max);
        designed->SetMin(min);
        designed->SetDecimalDigits(decimals);
        return MoReplaceTNumberBoxToMoNumberBox(designed, true, nullptr, 0);
    }

    std::unique_ptr<TForm> form;
    TEdit* edit = nullptr;
    TEdit* next = nullptr;
};

// Each character is judged as it arrives. In the first case "12-3.4" over 0 to 999 loses the
// minus, as the range has no negatives, and the point, as only whole numbers are taken: two beeps.
// The digits left make 1234, which is past the range and shows as 999 without a beep.
TEST_F(MoNumberInputsTest, TypingIsFilteredByTheSettings) {
    struct Case {
        const char* what;
        // In order: whether fractions are taken, the minimum, the maximum, the default for text
        // that is no number, the decimals and the step of the arrow keys. The later ones may be
        // left out.
        MoNumberEditInfo settings;
        const char16_t* typed;
        const char16_t* shown;
        int beeps;  // the characters refused
    } cases[] = {
        {"0 to 999, whole numbers: digits only, past the range its end, not its first digits", {false, 0, 999},
         u"12-3.4", u"999", 2},
        {"-1 to 1 with 3 decimals: the minus lands in front", {true, -1, 1, 0, 3, 0.1}, u"0.5-", u"-0.5", 0},
        {"a second minus is swallowed", {true, -1, 1, 0, 3, 0.1}, u"-0.5-", u"-0.5", 1},
        {"a second point is swallowed", {true, 0, 999, 0, 2}, u"1.2.3", u"1.23", 1},
        {"a comma is typed as the point", {true, 0, 999, 0, 2}, u"1,25", u"1.25", 0},
        {"a comma after a point is swallowed", {true, 0, 999, 0, 2}, u"1.2,3", u"1.23", 1},
        {"whole numbers refuse a comma as a point", {false, 0, 999}, u"1,5", u"15", 1},
        {"-1000 beside a maximum of 10", {false, -1000, 10}, u"-1000", u"-1000", 0},
        {"a number past -10 to 10 shows its end, not its first digits", {false, -10, 10}, u"-500", u"-10", 0},
        {"letters are refused", {false, -999999, 999999}, u"abc12x", u"12", 4},
    };
    for (const Case& c : cases) {
        // Detaching has to come before the clearing: an attached input commits whatever text is
        // set, and an empty one turns into the default, so the typing would not start from an
        // empty field.
        MoResetTEditAsNumberInput(edit);
        edit->SetText(u"");
        MoSetTEditAsNumberInput(edit, c.settings, nullptr);
        EXPECT_EQ(edit->MaxLength(), 0) << c.what << ": no length that would cut a number";
        edit->SetFocus();
        // Installed anew for each case and only after the set-up, so it counts the typed
        // characters alone.
        MoInstalledBeepCounter beeps;
        type(c.typed);
        EXPECT_EQ(edit->Text(), c.shown) << c.what;
        EXPECT_EQ(beeps.beeps, c.beeps) << c.what << ": each refusal aloud";
    }
}

// Every kind of number field, typed into and left by Tab as a user does: a
// number beyond the range shows the range's end, never its first digits; a
// letter is refused aloud and a comma is the point. (A plain field of four
// digits refuses a fifth, aloud: the timeline's frame fields.)
TEST_F(MoNumberInputsTest, ATypedNumberBeyondTheRangeIsHeldToItsEndInEveryKindOfField) {
    int boundInt = 0;
    float boundFloat = 0;
    // The cases only describe their fields; each is made when the loop reaches it. The settings
    // are therefore captured by value, while the bound variable is held by pointer and has to
    // outlive the loop.
    const auto input = [&](MoNumberEditInfo settings, void* bound) {
        return [this, settings, bound]() -> TCustomEdit* {
            MoSetTEditAsNumberInput(edit, settings, bound);
            return edit;
        };
    };
    // Copies its limits for the same reason: the box is created inside the loop, not while the
    // table is built.
    const auto box = [&](double min, double max, int decimals, TNumValueType type) {
        return [=, this]() -> TCustomEdit* { return numberBox(min, max, decimals, type); };
    };
    struct Case {
        const char* what;
        std::function<TCustomEdit*()> make;
        const char16_t* typed;
        const char16_t* shown;
        // A character refused for length beeps like a refused letter. The box of eleven characters
        // gets fifteen digits, so four beeps, and the eleven it keeps are then held to 100. A
        // number past the range is no refusal and stays silent.
        int beeps;
    } cases[] = {
        {"a sequence index, 0 to 999999", input({false, 0, 999999, 0, 0, 1}, nullptr), u"12345678", u"999999", 0},
        {"a letter in front is refused", input({false, 0, 999999, 0, 0, 1}, nullptr), u"x12345678", u"999999", 1},
        {"an effect key's start frame, 0 to 9999, bound", input({false, 0, 9999, 0, 3, 1}, &boundInt), u"5000000",
         u"9999", 0},
        {"the backup interval, 5 to 720", input({false, 5, 720, 0, 3, 1}, nullptr), u"1000", u"720", 0},
        {"a decimal input, a comma as the point", input({true, -999, 999, 1, 3, 1}, &boundFloat), u"12345,5",
         u"999.000", 0},
        {"a decimal input below its range", input({true, -999, 999, 1, 3, 1}, &boundFloat), u"-5000", u"-999.000", 0},
        {"a signal item id, letters refused", input({false, -999999, 999999, 0, 0, 1}, nullptr), u"abc12x", u"12", 4},
        {"a number box of eleven characters", box(0, 100, 0, TNumValueType::Integer), u"123456789012345", u"100", 4},
        {"a number box takes a comma as the point", box(0, 10, 2, TNumValueType::Float), u"2,5", u"2.5", 0},
        {"a number box refuses letters", box(0, 100, 2, TNumValueType::Float), u"1e5", u"15", 1},
        {"a spin box", [&]() -> TCustomEdit* {
             auto* designed = new TSpinBox(form.get());
             designed->SetParent(form.get());
             designed->SetBounds(150, 40, 100, 24);
             designed->SetMax(50);
             return MoReplaceTSpinBoxToMoSpinBox(designed, true, nullptr);
         }, u"999", u"50", 0},
        {"the layer's own number box", [&]() -> TCustomEdit* {
             auto* plain = new TNumberBox(form.get());
             plain->SetParent(form.get());
             plain->SetBounds(150, 70, 100, 24);
             plain->SetValueType(TNumValueType::Float);
             return plain;
         }, u"5000,5", u"100.00", 0},
        {"a plain field of four digits", [&]() -> TCustomEdit* {
             edit->SetFilterChar(u"0123456789");
             edit->SetMaxLength(4);
             return edit;
         }, u"12345", u"1234", 1},
    };
    for (const Case& c : cases) {
        MoResetTEditAsNumberInput(edit);
        // The plain field of four digits puts a filter and a length on edit itself; clearing both
        // keeps the cases independent of their order.
        edit->SetFilterChar(UnicodeString());
        edit->SetMaxLength(0);
        edit->SetText(u"");
        TCustomEdit* field = c.make();
        MoUiTest::Click(field);
        // A bound input shows its variable as soon as it is attached, so the typing has to replace
        // that text instead of adding to it.
        field->SelectAll();
        MoInstalledBeepCounter beeps;
        type(c.typed);
        key(vkTab);
        EXPECT_FALSE(field->IsFocused()) << c.what << ": Tab leaves the field";
        EXPECT_EQ(field->Text(), c.shown) << c.what;
        EXPECT_EQ(beeps.beeps, c.beeps) << c.what;
        // The boxes from box() share one place on the form, so a used one is hidden to leave that
        // place to the next. edit is reused and stays.
        if (field != edit) field->SetVisible(false);
    }
    EXPECT_EQ(boundInt, 9999) << "the bound variable holds the range's end";
    // Two cases bind this variable; the later one, -5000 held to -999, is what remains.
    EXPECT_EQ(boundFloat, -999.0f);
}

// What a field's own as-you-type handler reads while a number is typed and
// then committed with Return, as the vertex offsets and the user data take
// each digit: always a number within the range (or none), and after the
// commit the text the field shows; past a bound the field shows that bound
// as it is typed, and the commit stores it.
TEST_F(MoNumberInputsTest, WhatAnAsYouTypeHandlerTakesIsTheValueTheFieldShows) {
    struct Case {
        const char* what;
        MoNumberEditInfo settings;
        const char16_t* typed;
        const char16_t* whileTyped;  // shown before the commit
        // A number that is out of range but could still become valid is shown and not handed on.
        // With 5 to 720, "1" may yet become 10, so the handler hears nothing until the commit
        // makes it 5. With every int allowed, 2147483648 is one too many, but a minus in front
        // would make it the minimum: it stays visible, the handler's last text is the shorter
        // 214748364, and the commit lowers it to 2147483647.
        const char16_t* handed;      // the handler's last text before it; null: none
        const char16_t* committed;
        // A double holds the expected value for both kinds; it is converted to int or float when
        // compared.
        double stored;               // the bound variable
    } cases[] = {
        {"whole, past the top", {false, -99999, 99999, 0, 3, 1}, u"999999999999", u"99999", u"99999", u"99999",
         99999},
        {"whole, past the bottom", {false, -99999, 99999, 0, 3, 1}, u"-999999999999", u"-99999", u"-99999",
         u"-99999", -99999},
        {"whole, within", {false, -99999, 99999, 0, 3, 1}, u"-4321", u"-4321", u"-4321", u"-4321", -4321},
        {"decimal, past the top", {true, -99999, 99999, 0, 2, 1}, u"999999999999", u"99999", u"99999", u"99999.00",
         99999},
        {"decimal, past the bottom with a comma as the point", {true, -99999, 99999, 0, 2, 1}, u"-99999,5",
         u"-99999", u"-99999", u"-99999.00", -99999},
        {"decimal, a point typed after the bound is taken", {true, -999, 999, 0, 3, 1}, u"5000,25", u"999", u"999",
         u"999.000", 999},
        {"decimal, within", {true, -99999, 99999, 0, 2, 1}, u"1,5", u"1.5", u"1.5", u"1.50", 1.5},
        {"every int, one past the top that a minus could still bring in", {false, -2147483648.0, 2147483647.0},
         u"2147483648", u"2147483648", u"214748364", u"2147483647", 2147483647},
        {"every int, past the top for good", {false, -2147483648.0, 2147483647.0}, u"99999999999", u"2147483647",
         u"2147483647", u"2147483647", 2147483647},
        {"every int, past the bottom", {false, -2147483648.0, 2147483647.0}, u"-99999999999", u"-2147483648",
         u"-2147483648", u"-2147483648", -2147483648.0},
        {"5 to 720, short of the minimum", {false, 5, 720, 0, 3, 1}, u"1", u"1", nullptr, u"5", 5},
        {"5 to 720, past the maximum", {false, 5, 720, 0, 3, 1}, u"7200", u"720", u"720", u"720", 720},
        {"-10 to -5, short of the maximum", {false, -10, -5, 0, 3, 1}, u"-1", u"-1", u"-", u"-5", -5},
    };
    std::vector<UnicodeString> tracked;
    // Set before the input is attached, so it counts as the field's own handler. Each detach puts
    // it back and each attach takes it up again, so one assignment serves the whole table.
    edit->OnChangeTracking = [&](TObject*) { tracked.push_back(edit->Text()); };
    const auto table = [&](const char* locale) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + locale);
            const MoNumberEditInfo& r = c.settings;
            MoResetTEditAsNumberInput(edit);
            edit->SetText(u"");
            int whole = 0;
            float fraction = 0;
            // The pointer is untyped, so it has to match isFloat: a float for decimal inputs, an
            // int for whole ones. The cast gives both branches of the conditional a common type,
            // which float* and int* lack.
            MoSetTEditAsNumberInput(edit, r, r.isFloat ? static_cast<void*>(&fraction) : &whole);
            edit->SetFocus();
            // The attached field already shows the variable's zero; selected, it gives way to the
            // first character.
            edit->SelectAll();
            // Drops what attaching and focusing may have raised, so that the cases expecting no
            // call see only the typing.
            tracked.clear();
            MoInstalledBeepCounter beeps;
            type(c.typed);
            EXPECT_EQ(beeps.beeps, 0) << "nothing typed is refused";
            EXPECT_EQ(edit->Text(), c.whileTyped);
            if (c.handed) {
                ASSERT_FALSE(tracked.empty());
                EXPECT_EQ(tracked.back(), c.handed);
            } else {
                // The message is built only if the check fails, so front() is not reached while
                // the list is empty.
                EXPECT_TRUE(tracked.empty()) << "first: " << tracked.front().ToUtf8();
            }
            key(vkReturn);
            EXPECT_EQ(edit->Text(), c.committed);
            ASSERT_FALSE(tracked.empty());
            EXPECT_EQ(tracked.back(), c.committed) << "the handler's last word is what the field shows";
            // Goes through every text the handler got, commit included. Text that does not read as
            // a number, such as a lone minus, is passed over; any number has to lie within the
            // range.
            for (const UnicodeString& text : tracked) {
                double value = 0;
                if (MoReadTypedNumber(text, value)) {
                    EXPECT_TRUE(value >= r.minValue && value <= r.maxValue) << text.ToUtf8() << " handed on";
                }
            }
            if (r.isFloat) {
                EXPECT_EQ(fraction, static_cast<float>(c.stored));
            } else {
                EXPECT_EQ(whole, static_cast<int>(c.stored));
            }
        }
    };
    table("C");
    {
        MoUserLocale comma("de_DE.UTF-8");
        ASSERT_TRUE(comma.ok());
        // The expectations stay the same under a comma locale: 1,5 typed still shows as 1.5 and
        // commits as 1.50.
        table("de_DE.UTF-8");
    }
    // Detaching comes first because it puts the field's own handler back. That handler is then
    // removed, as it refers to tracked, which ends with this test while edit lives on until the
    // form goes.
    MoResetTEditAsNumberInput(edit);
    edit->OnChangeTracking = nullptr;
}

// A paste the field cannot take whole is refused aloud and changes nothing.
TEST_F(MoNumberInputsTest, APasteWithCharactersTheFieldRefusesChangesNothing) {
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, -999999, 999999, 0, 0, 1), nullptr);
    edit->SetText(u"7");
    edit->SetFocus();
    edit->SelectAll();
    MoInstalledBeepCounter beeps;
    MoClipboardSetText(u"abc12x");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), u"7");
    // One beep for the whole paste; the same text typed key by key beeps four times, once a
    // letter.
    EXPECT_EQ(beeps.beeps, 1);
    MoClipboardSetText(u"12");
    edit->PasteFromClipboard();
    // The refused paste left the selection alone too: the 7 is still selected, so 12 replaces it
    // and does not join it.
    EXPECT_EQ(edit->Text(), u"12") << "a number goes in";
    EXPECT_EQ(beeps.beeps, 1);
}

TEST_F(MoNumberInputsTest, AMinusTypedOverTheWholeTextReplacesIt) {
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(true, -999, 999, 1, 3, 1), nullptr);
    edit->SetText(u"1.000");
    edit->SetFocus();
    edit->SelectAll();
    // Elsewhere a minus is put in front of the existing digits. With everything selected it has to
    // replace them, or the field would go on from -1.000.
    type(u"-2.5");
    EXPECT_EQ(edit->Text(), u"-2.5");
    // The caret now stands inside the number with nothing selected, so the next minus is a second
    // one.
    edit->SetCaretPosition(2);
    type(u"-");
    EXPECT_EQ(edit->Text(), u"-2.5") << "a second minus changes nothing";
}

// Setting the text of an attached input from code commits at once, with no focus or key needed:
// the text is read, held to the range, written to the variable and shown again in the input's
// format.
TEST_F(MoNumberInputsTest, CommitsClampAndFormatIntoTheBoundVariable) {
    int whole = 5;
    // No default is given here, and the cases below show 0 being used for text that is no number.
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, -10, 10), &whole);
    EXPECT_EQ(edit->Text(), u"5") << "the variable shows at once";
    struct Case {
        const char* what;
        const char16_t* text;
        const char16_t* shown;
        int value;
    } cases[] = {
        {"below the range", u"-50", u"-10", -10},
        {"inside", u"7", u"7", 7},
        {"empty: the default", u"", u"0", 0},
        {"a lone minus: the default", u"-", u"0", 0},
        {"not a number: the default", u"nan", u"0", 0},
        {"infinity: the default", u"inf", u"0", 0},
    };
    for (const Case& c : cases) {
        edit->SetText(c.text);
        EXPECT_EQ(edit->Text(), c.shown) << c.what;
        EXPECT_EQ(whole, c.value) << c.what;
    }
    MoResetTEditAsNumberInput(edit);
    float fraction = 0.25f;
    // A default of 0.5 inside -1 to 1 tells the default apart from both a zero and a clamped end.
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(true, -1, 1, 0.5, 3), &fraction);
    EXPECT_EQ(edit->Text(), u"0.250");
    edit->SetText(u"nan");
    EXPECT_EQ(edit->Text(), u"0.500") << "NaN never reaches the variable";
    EXPECT_EQ(fraction, 0.5f);
    // Moves the field off 0.500 first; otherwise the next check would pass on the text left by the
    // nan case.
    edit->SetText(u"0.1");
    edit->SetText(u"1e999");
    EXPECT_EQ(edit->Text(), u"0.500") << "beyond a double: the default";
    // Rounded to three decimals this is zero, and the sign has to go with the digits.
    edit->SetText(u"-0.0001");
    EXPECT_EQ(edit->Text(), u"0.000") << "no negative zero";
}

// A field's handler that shows a value in a field of another window (a
// panel's commit refreshing a tool window) leaves that field to commit as
// it does on its own: its text clamped, its variable and its own handler
// told.
TEST_F(MoNumberInputsTest, AHandlerThatSetsAFieldOfAnotherWindowLetsThatFieldCommit) {
    TForm window(nullptr);
    auto* shown = new TEdit(&window);
    window.AddObject(shown);
    int shownValue = 0, shownChanges = 0;
    shown->OnChange = [&](TObject*) { ++shownChanges; };
    MoSetTEditAsNumberInput(shown, MoNumberEditInfo(false, 0, 999), &shownValue);
    const auto showInTheOtherWindow = [&](TObject*) { shown->SetText(u"5000"); };
    struct Case {
        const char* what;
        // Points at the event under test, so one loop can hang the same handler on each of the
        // three.
        TNotifyEvent TEdit::*handler;
        std::function<void()> run;
    } cases[] = {
        {"its change handler", &TEdit::OnChange, [&] { edit->SetText(u"7"); }},
        {"its as-you-type handler", &TEdit::OnChangeTracking, [&] {
             edit->SetFocus();
             edit->SelectAll();
             type(u"7");
         }},
        {"its exit handler", &TEdit::OnExit, [&] {
             edit->SetFocus();
             next->SetFocus();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoResetTEditAsNumberInput(edit);
        edit->OnChange = nullptr;
        edit->OnChangeTracking = nullptr;
        edit->OnExit = nullptr;
        // Assigned before the attach below, so the input takes it over as the field's own handler
        // and runs it after its own work.
        edit->*c.handler = showInTheOtherWindow;
        MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, 0, 100), nullptr);
        shown->SetText(u"1");
        // Reset after the text is put back to 1, since that commit raises the handler as well.
        shownChanges = 0;
        c.run();
        EXPECT_EQ(shown->Text(), u"999");
        EXPECT_EQ(shownValue, 999);
        // The text goes from 5000 to the clamped 999, yet the field's own handler hears of one
        // change.
        EXPECT_EQ(shownChanges, 1);
    }
    // Detached while window and shownValue still exist; both end with this test.
    MoResetTEditAsNumberInput(shown);
}

TEST_F(MoNumberInputsTest, PastedMinusesAfterTheFirstCharacterGo) {
    std::vector<UnicodeString> tracked;
    edit->OnChangeTracking = [&](TObject*) { tracked.push_back(edit->Text()); };
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, -999, 999), nullptr);
    edit->SetFocus();
    // The minus is a character this range allows, so unlike letters it does not get the paste
    // refused. Only misplaced ones are dropped: "1-2" becomes 12 and "-1-2" becomes -12.
    for (const char16_t* pasted : {u"1-2", u"-1-2"}) {
        edit->SelectAll();
        MoClipboardSetText(pasted);
        edit->PasteFromClipboard();
    }
    EXPECT_EQ(edit->Text(), u"-12");
    ASSERT_FALSE(tracked.empty());
    EXPECT_NE(std::find(tracked.begin(), tracked.end(), UnicodeString(u"12")), tracked.end())
        << "the field's own handler runs after, on the cleaned text";
}

TEST_F(MoNumberInputsTest, UpDownAndTheWheelStepWithoutClampingUntilTheCommit) {
    // Half a step below the maximum, so that a step of 1 reaches 999.5 and overshoots it.
    float value = 998.5f;
    std::vector<UnicodeString> tracked;
    edit->OnChangeTracking = [&](TObject*) { tracked.push_back(edit->Text()); };
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(true, 0, 999, 0, 3, 1), &value);
    edit->SetFocus();
    key(vkUp);
    EXPECT_EQ(std::find(tracked.begin(), tracked.end(), UnicodeString(u"999.5")), tracked.end())
        << "Up's 999.5 past the bound is never handed on";
    ASSERT_FALSE(tracked.empty());
    EXPECT_EQ(tracked.back(), u"999.000") << "the field's handler reads the bound the commit shows";
    EXPECT_EQ(edit->Text(), u"999.000") << "the commit clamps it";
    EXPECT_EQ(value, 999.0f);
    key(vkUp);
    EXPECT_EQ(edit->Text(), u"999.000") << "no step up from the bound";
    edit->SetText(u"0");
    key(vkDown);
    EXPECT_EQ(edit->Text(), u"0.000") << "no step down from the bound";
    // 360 is three notches of 120, sent as one event, and still moves the value by a single step.
    MoUiTest::Wheel(edit, 360);
    EXPECT_EQ(edit->Text(), u"1.000") << "one step per wheel event";
    // Takes the focus away, so the same wheel movement must now leave the field alone.
    next->SetFocus();
    MoUiTest::Wheel(edit, 120);
    EXPECT_EQ(edit->Text(), u"1.000") << "the wheel only steps a focused field";
}

TEST_F(MoNumberInputsTest, EnterMovesOnAndCommitsAlsoInTheLastField) {
    int value = 0;
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, 0, 100), &value);
    edit->SetFocus();
    edit->SelectAll();
    type(u"250");
    EXPECT_EQ(edit->Text(), u"100") << "past the range: its end as it is typed";
    EXPECT_EQ(value, 0) << "not committed while typing";
    key(vkReturn);
    EXPECT_TRUE(next->IsFocused()) << "Enter moves on like Tab";
    EXPECT_EQ(value, 100);
    EXPECT_EQ(edit->Text(), u"100");
    // Takes the other field out of the tab order. Enter then has no field to move to, so the
    // commit cannot depend on the focus leaving.
    next->SetCanFocus(false);
    next->SetTabStop(false);
    edit->SetFocus();
    edit->SelectAll();
    type(u"4");
    key(vkReturn);
    EXPECT_EQ(edit->Text(), u"4") << "nowhere to go: still committed";
    EXPECT_EQ(value, 4);
}

TEST_F(MoNumberInputsTest, DetachingPutsTheFieldsHandlersBack) {
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(false, 0, 9), nullptr);
    edit->SetText(u"5");
    EXPECT_EQ(changes, 1) << "the field's handler runs after the commit";
    MoResetTEditAsNumberInput(edit);
    // The second call finds nothing attached and must leave the restored handler as it is.
    MoResetTEditAsNumberInput(edit);
    edit->SetText(u"x");
    EXPECT_EQ(edit->Text(), u"x");
    // One change from the 5 and one from the x, which a detached field accepts as it stands.
    EXPECT_EQ(changes, 2);
}

// A field destroyed while attached (dialogs do not detach theirs) leaves
// its handlers behind; a new field that the allocator puts at its address
// must not be handed them.
TEST_F(MoNumberInputsTest, AFieldDestroyedWhileAttachedLeavesNothingToTheNextOne) {
    int oldExits = 0;
    auto* old = new TEdit(form.get());
    old->OnExit = [&](TObject*) { ++oldExits; };
    MoSetTEditAsNumberInput(old, MoNumberEditInfo(false, 0, 9), nullptr);
    // Kept for comparison only; nothing is read through it after the delete.
    const void* address = old;
    delete old;
    TEdit* fresh = nullptr;
    // Candidates that do not match are kept alive by the form, so the allocator has to offer
    // another address each time. After 64 tries the test is skipped, because reuse of an address
    // cannot be forced.
    for (int i = 0; i < 64 && !fresh; ++i) {
        auto* candidate = new TEdit(form.get());
        if (candidate == address) fresh = candidate;
    }
    if (!fresh) GTEST_SKIP() << "no new field was put at the old one's address";
    int exits = 0;
    fresh->OnExit = [&](TObject*) { ++exits; };
    MoSetTEditAsNumberInput(fresh, MoNumberEditInfo(false, 0, 9), nullptr);
    // Calls what is installed after the attach, which is the input's handler; that one has to find
    // this field's own handler, not the one remembered for the same address.
    fresh->OnExit(fresh);
    EXPECT_EQ(exits, 1) << "the new field's own exit handler runs";
    EXPECT_EQ(oldExits, 0) << "the dead field's handler is never called";
    // TearDown detaches only edit, so this field is detached here.
    MoResetTEditAsNumberInput(fresh);
}

TEST_F(MoNumberInputsTest, NumberBoxesTypeSignsTheirOwnWay) {
    MoNumberBox* box = numberBox(-10, 10, 0, TNumValueType::Integer);
    box->SetValue(5);
    box->SetFocus();
    // Places the caret behind the 5. When the minus goes in front, the caret has to move to 2 to
    // stay behind the same digit.
    box->SetCaretPosition(1);
    type(u"+");
    EXPECT_EQ(box->Text(), u"5") << "\"+\" is never typed";
    type(u"-");
    EXPECT_EQ(box->Text(), u"-5");
    EXPECT_EQ(box->CaretPosition(), 2) << "the caret moves one place right";
    type(u"-");
    EXPECT_EQ(box->Text(), u"-5") << "a second minus changes nothing";
    // A range that starts at 0 has no use for a sign, so the minus is ignored.
    MoNumberBox* positive = numberBox(0, 10, 0, TNumValueType::Integer);
    positive->SetValue(5);
    positive->SetFocus();
    type(u"-");
    EXPECT_EQ(positive->Text(), u"5");
}

TEST_F(MoNumberInputsTest, NumberBoxesStepByTheirKeyIncrement) {
    MoNumberBox* box = numberBox(0, 10, 1);
    // A float's 0.1 is not exactly 0.1 once it is widened, which is why the values below are
    // compared with a tolerance.
    box->keyIncrement = 0.1f;
    box->SetValue(1);
    int handled = 0;
    Word seen = 0;
    // The key comes by reference, so the stepping code could have changed it before the handler
    // looks; recording it shows that vkUp arrives intact.
    box->OnKeyDown = [&](TObject*, Word& key, char16_t&, TShiftState) {
        ++handled;
        seen = key;
    };
    box->SetFocus();
    key(vkUp);
    EXPECT_NEAR(box->Value(), 1.1, 1e-6);
    EXPECT_EQ(box->Text(), u"1.1");
    EXPECT_EQ(handled, 1) << "the handler runs once";
    EXPECT_EQ(seen, vkUp) << "and still sees the key";
    // Zero turns off stepping by key and by wheel alike.
    box->keyIncrement = 0;
    key(vkUp);
    MoUiTest::Wheel(box, 120);
    EXPECT_NEAR(box->Value(), 1.1, 1e-6) << "no key increment, no step";
    box->keyIncrement = 1;
    // This switch stops the wheel even with a usable increment; once it is lifted, the same notch
    // adds 1.
    box->mouseWheelDisabled = true;
    MoUiTest::Wheel(box, 120);
    EXPECT_NEAR(box->Value(), 1.1, 1e-6);
    box->mouseWheelDisabled = false;
    MoUiTest::Wheel(box, 120);
    EXPECT_NEAR(box->Value(), 2.1, 1e-6);
}

// Text set into a number box stays as it is until the focus leaves. Then it is read, held to the
// limits, rounded to the box's decimals and stripped of trailing zeros: 12.345 shows as 10,
// 3.14159 as 3.14. Attached edits differ, as they keep a fixed number of decimals.
TEST_F(MoNumberInputsTest, LeavingANumberBoxSettlesItsText) {
    MoNumberBox* box = numberBox(0, 10, 2);
    struct Case {
        const char* what;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {"empty shows 0", u"", u"0"},
        {"clamped and rounded", u"12.345", u"10"},
        {"at most two decimals, no trailing zeros", u"3.14159", u"3.14"},
        {"a whole number without a separator", u"4.00", u"4"},
    };
    for (const Case& c : cases) {
        box->SetFocus();
        box->SetText(c.typed);
        next->SetFocus();
        EXPECT_EQ(box->Text(), c.shown) << c.what;
    }
    // Having a handler is enough, even an empty one: the box then leaves its text to that handler.
    box->OnExit = [](TObject*) {};
    box->SetFocus();
    box->SetText(u"12.345");
    next->SetFocus();
    EXPECT_EQ(box->Text(), u"12.345") << "a form that checks it itself keeps the text";
    MoNumberBox* whole = numberBox(0, 10, 0);
    // A half goes up to 3; rounding halves to the even neighbour would give 2.
    whole->SetValue(2.5);
    EXPECT_EQ(whole->Text(), u"3") << "rounded, no separator";
}

// A user whose locale writes a decimal comma types one: every kind of
// number field reads it as the point and shows the point.
TEST_F(MoNumberInputsTest, ATypedCommaIsTheDecimalPointUnderACommaLocale) {
    MoUserLocale locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.ok());
    float bound = 0;
    MoSetTEditAsNumberInput(edit, MoNumberEditInfo(true, -1, 1, 0, 3, 0.1), &bound);
    edit->SetFocus();
    edit->SelectAll();
    type(u"0,5");
    key(vkReturn);
    EXPECT_EQ(edit->Text(), u"0.500");
    EXPECT_EQ(bound, 0.5f);

    MoNumberBox* box = numberBox(0, 10, 2);
    box->SetFocus();
    box->SelectAll();
    type(u"2,25");
    EXPECT_EQ(box->Text(), u"2.25") << "the field shows the point typed as a comma";
    next->SetFocus();
    EXPECT_EQ(box->Text(), u"2.25");
    // 2.25 has an exact binary form, so plain equality will do.
    EXPECT_EQ(box->Value(), 2.25);
    box->SetText(u"3,75");
    TNumberBoxValueToText(box, 2);
    EXPECT_EQ(box->Text(), u"3.75") << "a comma in a box's text reads as the point";
}

TEST_F(MoNumberInputsTest, DraggingOverANumberBoxNeverChangesItsValue) {
    MoNumberBox* box = numberBox(0, 100, 0);
    box->SetValue(50);
    // The drag goes through the form, so the box's local points are turned into absolute ones: 85
    // to the right and 12 up.
    MoUiTest::Drag(form.get(), box->LocalToAbsolute({5, 12}), box->LocalToAbsolute({90, 0}));
    EXPECT_EQ(box->Value(), 50);
}

TEST_F(MoNumberInputsTest, ReplacementTakesTheDesignedBoxsPlaceSettingsAndHandlers) {
    auto* designed = new TSpinBox(form.get());
    designed->SetParent(form.get());
    designed->SetBounds(20, 200, 90, 22);
    designed->SetName(u"Designed");
    designed->SetMax(50);
    designed->SetIncrement(5);
    // Set before the handler below is assigned, so the count starts from zero.
    designed->SetValue(20);
    int changes = 0;
    designed->OnChange = [&](TObject*) { ++changes; };
    // With false the designed box stays, hidden and disabled, and keeps its name; the replacement
    // takes its parent, bounds, limits and handlers.
    MoSpinBox* spin = MoReplaceTSpinBoxToMoSpinBox(designed, false, nullptr);
    EXPECT_FALSE(designed->Visible());
    EXPECT_FALSE(designed->Enabled());
    EXPECT_EQ(spin->Parent(), form.get());
    // 20 + 90 and 200 + 22: the rectangle holds edges, not sizes.
    EXPECT_EQ(spin->BoundsRect(), TRectF(20, 200, 110, 222));
    EXPECT_EQ(spin->Increment(), 5);
    EXPECT_EQ(spin->Value(), 20);
    EXPECT_TRUE(spin->Name().IsEmpty()) << "the name stays with the designed box";
    EXPECT_EQ(spin->MaxLength(), 11);
    spin->SetFocus();
    key(vkUp);
    EXPECT_EQ(spin->Value(), 25);
    EXPECT_EQ(changes, 1) << "the designed box's handler came along";

    // A designed box that goes leaves its name to its replacement, which a
    // search by name then finds.
    auto* deleted = new TNumberBox(form.get());
    deleted->SetParent(form.get());
    deleted->SetName(u"Deleted");
    // With true the designed box goes, so the deleted pointer must not be used from here on.
    MoNumberBox* box = MoReplaceTNumberBoxToMoNumberBox(deleted, true, nullptr, 1);
    EXPECT_EQ(box->Name(), u"Deleted");
    EXPECT_EQ(form->FindComponent(u"Deleted"), box);
}

TEST_F(MoNumberInputsTest, TheTextSliderChangesTheBoxOnceOnRelease) {
    MoNumberBox* box = numberBox(0, 100, 1);
    box->SetValue(4);
    auto* label = new TText(form.get());
    label->SetBounds(10, 100, 80, 20);
    label->SetText(u"Size");
    form->AddObject(label);
    MoTextSlider slider(label, box);
    // Half a unit for each pixel: a move from x 10 to 30 adds 10, which takes 4 to 14.
    slider.SetRatio(0.5f);
    int changes = 0;
    box->OnChange = [&](TObject*) { ++changes; };
    MoUiTest::MouseDown(label, {10, 5});
    MoUiTest::MouseMove(label, {30, 5}, TShiftState{ssLeft});
    EXPECT_EQ(box->Value(), 4) << "a disabled slider does nothing";
    MoUiTest::MouseUp(label, {30, 5});
    slider.SetEnable(true);
    MoUiTest::MouseDown(label, {10, 5});
    EXPECT_EQ(label->Cursor(), crSizeWE);
    MoUiTest::MouseMove(label, {30, 5}, TShiftState{ssLeft});
    EXPECT_EQ(box->Value(), 14) << "shown live";
    EXPECT_EQ(changes, 0);
    // Far outside the 80 pixel label the drag goes on: 190 pixels at 0.5 add 95 to the starting 4.
    MoUiTest::MouseMove(label, {200, 5}, TShiftState{ssLeft});
    EXPECT_EQ(box->Value(), 99) << "held to the box's limits by the box; outside the label still";
    // The distance is measured from the press, not from the last move, so coming back to x 30
    // gives 14 again.
    MoUiTest::MouseUp(label, {30, 5});
    EXPECT_EQ(box->Value(), 14);
    EXPECT_EQ(changes, 1) << "one change event for the net change";
    EXPECT_EQ(label->Cursor(), crDefault);
    MoUiTest::MouseDown(label, {10, 5}, mbRight);
    MoUiTest::MouseMove(label, {60, 5}, TShiftState{ssRight});
    MoUiTest::MouseUp(label, {60, 5}, mbRight);
    EXPECT_EQ(box->Value(), 14) << "the right button does nothing";
    MoNumberBox* whole = numberBox(0, 100, 0, TNumValueType::Integer);
    whole->SetValue(3);
    MoTextSlider integer(label, whole);
    integer.SetEnable(true);
    integer.SetRatio(0.1f);
    MoUiTest::MouseDown(label, {0, 5});
    MoUiTest::MouseMove(label, {14, 5}, TShiftState{ssLeft});
    EXPECT_EQ(whole->Value(), 4) << "3 + 1.4 rounds to 4";
    MoUiTest::MouseUp(label, {14, 5});
}

// A slider drag whose pointer a modal run takes ends there, as its release
// would: the box's change event for the value shown, and no more sliding
// when the pointer passes over the label afterwards.
TEST_F(MoNumberInputsTest, TheTextSliderCutOffByAModalRunChangesTheBoxThereAndThen) {
    MoNumberBox* box = numberBox(0, 100, 1);
    box->SetValue(4);
    auto* label = new TText(form.get());
    label->SetBounds(10, 100, 80, 20);
    form->AddObject(label);
    MoTextSlider slider(label, box);
    slider.SetEnable(true);
    slider.SetRatio(0.5f);
    // Keeps the values and not just a count, so the check also shows what the box held when the
    // event came.
    std::vector<double> changes;
    box->OnChange = [&](TObject*) { changes.push_back(box->Value()); };
    MoUiTest::MouseDown(label, {10, 5});
    MoUiTest::MouseMove(label, {30, 5}, TShiftState{ssLeft});
    { MoModalRun run; }
    EXPECT_EQ(changes, std::vector<double>{14});
    EXPECT_EQ(label->Cursor(), crDefault);
    // The drag is over by now: neither this late release nor the move after it may change the
    // value or raise another event.
    MoUiTest::MouseUp(label, {30, 5});
    MoUiTest::MouseMove(label, {60, 5});
    EXPECT_EQ(box->Value(), 14);
    EXPECT_EQ(changes.size(), 1u);
}

// The normaliser reads the number at the start of the box's text, holds it to the box's limits and
// writes it with the decimals passed in, not the box's own setting: the box made with 2 decimals
// shows 7.6 as 8 when asked for none. Text without a usable number counts as 0.
TEST_F(MoNumberInputsTest, NormalisedTextsKeepTheirDecimals) {
    MoNumberBox* box = numberBox(-100, 100, 2);
    MoNumberBox* whole = numberBox(3, 100, 0, TNumValueType::Integer);
    struct Case {
        const char* what;
        TNumberBox* box;
        const char16_t* text;
        int decimals;
        const char16_t* shown;
    } cases[] = {
        {"the leading number of a text", box, u"12abc", 2, u"12.00"},
        {"a fraction with the given decimals", box, u"1.5", 2, u"1.50"},
        {"two decimals stay two", box, u"10.05", 2, u"10.05"},
        {"zero with its decimals", box, u"0", 2, u"0.00"},
        {"a lone minus", box, u"-", 2, u"0.00"},
        {"no number", box, u"abc", 2, u"0.00"},
        {"beyond a double", box, u"1e999", 2, u"0.00"},
        {"clamped", box, u"250", 2, u"100.00"},
        {"whole numbers clamped to the minimum", whole, u"1", 0, u"3"},
        {"no decimals", box, u"7.6", 0, u"8"},
    };
    for (const Case& c : cases) {
        c.box->SetText(c.text);
        TNumberBoxValueToText(c.box, c.decimals);
        EXPECT_EQ(c.box->Text(), c.shown) << c.what;
    }
    // A call from a change handler its own changes raise does nothing.
    int inner = 0;
    TNumberBox plain(form.get());
    plain.SetValueType(TNumValueType::Float);
    // The normaliser sets the value, which raises this handler, which calls the normaliser again.
    // The nested call has to return without effect, or the two would go on calling each other.
    plain.OnChange = [&](TObject*) {
        ++inner;
        TNumberBoxValueToText(&plain, 2);
    };
    // Puts the text in without raising OnChange, so the single call counted below belongs to the
    // normaliser.
    plain.SetTextInternal(u"7");
    TNumberBoxValueToText(&plain, 2);
    EXPECT_EQ(inner, 1) << "the value it set raised the handler";
    EXPECT_EQ(plain.Text(), u"7.00") << "whose own call did nothing";
}

}  // namespace
