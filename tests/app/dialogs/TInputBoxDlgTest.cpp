// The input boxes: text and whole numbers, range corrections offered
// again, filters and lengths, and the pop-up that accepts on Return or a
// click elsewhere and cancels on Escape.

#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "platform/os/MoDisplayServices.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Exercises the text box, the number box and the pop-up through their static Execute calls, while
// the fixture keeps one instance of each form alive for them to show. A call blocks while its
// window is up, so keystrokes and checks are queued with Later first and reach the window through
// box or pop. An entry that is refused brings the number box up again within the same Execute
// call, which is why number() takes a list of steps, one for each showing. Messages and beeps are
// recorded instead of reaching the user.
class BeepCounter : public MoDisplayServices {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Creates the folder on the way, so that a grab can write to the returned path at once.
UnicodeString artifact(const char16_t* name) {
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    return folder + u"/" + name + u".png";
}

class InputBoxes : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        box = std::make_unique<TInputBoxDlg>(nullptr);
        pop = std::make_unique<TInputPopBoxDlg>(nullptr);
        pop->SetWaitInterval(1);
    }
    void TearDown() override {
        pop.reset();
        box.reset();
    }
    // The number box; `during` runs in each showing, in turn.
    bool number(int value, int& result, const int* lower, const int* upper,
                std::vector<std::function<void()>> during) {
        std::size_t showing = 0;
        // The step queues itself again for the next showing, so it has to be a named std::function
        // that it can capture by reference.
        std::function<void()> step = [&] {
            if (showing < during.size()) {
                // The count moves on before the step's body runs. With two steps, the first leaves
                // it at 1 and queues another round, the second leaves it at 2 and queues nothing.
                during[showing++]();
                // The next showing comes after this one closed.
                if (showing < during.size()) MoUiTest::Later(step);
            }
        };
        MoUiTest::Later(step);
        return TInputBoxDlg::Execute(nullptr, u"Frames", u"Number of frames", value, result, lower, upper);
    }

    MoTestTexts texts;
    MoRecordingMessagePresenter messages;
    std::unique_ptr<TInputBoxDlg> box;
    std::unique_ptr<TInputPopBoxDlg> pop;
};

TEST_F(InputBoxes, AValueOutOfRangeIsCorrectedAndOfferedAgain) {
    const int lower = 1, upper = 100;
    int result = 0;
    // 250 is above the upper limit, so the first confirmation does not end the call: a message is
    // given, the field becomes 100 and the box comes up again. The second step confirms the
    // corrected number.
    const bool confirmed = number(250, result, &lower, &upper, {
        [&] {
            EXPECT_EQ(box->Edit1->Text(), u"250");
            EXPECT_TRUE(box->Edit1->IsFocused());
            EXPECT_EQ(box->Edit1->SelLength(), 3) << "the first showing selects the field";
            MoUiTest::ProcessEvents(20);
            EXPECT_TRUE(MoUiTest::GrabToPng(box.get(), artifact(u"InputBoxDlg")));
            MoUiTest::Click(box->Button1);
        },
        [&] {
            EXPECT_EQ(box->Edit1->Text(), u"100");
            // The corrected number is selected in full too, so typing would replace it.
            EXPECT_EQ(box->Edit1->SelLength(), 3);
            MoUiTest::KeyPress(box.get(), vkReturn);
        },
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(result, 100);
    // One request for two showings: accepting 100 brings no second message.
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].text, u"Set a value in the range from 1 to 100.");
    EXPECT_EQ(messages.requests()[0].route, MoMessageRoute::SystemDialog);
}

TEST_F(InputBoxes, AnEmptyFieldBeepsAndCancelKeepsTheResult) {
    BeepCounter beeps;
    // The service pointer is global and the counter is a local, so the previous service has to be
    // put back before this test ends.
    MoDisplayServices* previous = setMoDisplayServices(&beeps);
    const int lower = 1, upper = 100;
    int result = 7;
    // An empty field is handled unlike a number out of range: a beep, no message, and another
    // showing. Cancel then leaves result at 7, not at the starting value 5.
    const bool confirmed = number(5, result, &lower, &upper, {
        [&] {
            box->Edit1->SetText(UnicodeString());
            MoUiTest::Click(box->Button1);
        },
        [&] {
            EXPECT_TRUE(box->Visible()) << "shown again";
            MoUiTest::Click(box->Button2);
        },
    });
    setMoDisplayServices(previous);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(InputBoxes, NumberFieldsTakeDigitsAndAMinusOnlyWhereAllowed) {
    struct Row {
        const char* what;
        // An empty optional is passed on as a null pointer, meaning that this limit is not given.
        std::optional<int> lower, upper;
        const char16_t* typed;
        const char16_t* shown;
        int result;
    };
    const Row rows[] = {
        {"negative lower limit admits the minus", -10, 10, u"-5", u"-5", -5},
        {"lower limit 0 admits digits only", 0, 10, u"-5", u"5", 5},
        {"no limits: digits only, unchecked", std::nullopt, std::nullopt, u"a-250", u"250", 250},
        {"one limit only: no range check", 1, std::nullopt, u"250", u"250", 250},
        {"eleven characters at most", std::nullopt, std::nullopt, u"123456789012", u"12345678901", 0},
    };
    for (const Row& row : rows) {
        int result = 0;
        UnicodeString shown;
        number(0, result, row.lower ? &*row.lower : nullptr, row.upper ? &*row.upper : nullptr, {[&] {
            // The field is selected when the box comes up, so the typed text replaces the starting
            // 0 and does not follow it.
            MoUiTest::Type(box.get(), row.typed);
            shown = box->Edit1->Text();
            MoUiTest::KeyPress(box.get(), vkReturn);
        }});
        EXPECT_EQ(shown, UnicodeString(row.shown)) << row.what;
        // A 0 marks the row whose number is not compared: 12345678901 does not fit an int, and
        // that row is about the cut to eleven characters.
        if (row.result) {
            EXPECT_EQ(result, row.result) << row.what;
        }
    }
}

TEST_F(InputBoxes, TextBoxFiltersAndZeroLengthMeansNoLimit) {
    int ignored = 0;
    // Text and number boxes share one form and one field. This run leaves the number box's cap on
    // it, so a maxLength of 0 has to lift the cap: the second row's 25 characters would otherwise
    // be cut to eleven.
    number(1, ignored, nullptr, nullptr, {[&] { MoUiTest::KeyPress(box.get(), vkEscape); }});  // leaves 11
    struct Row {
        const char* what;
        // Null sets no filter; otherwise only characters found in this string are taken, so a1b2c3
        // with the filter abc gives abc.
        const UnicodeString* allowed;
        unsigned maxLength;
        const char16_t* typed;
        const char16_t* result;
    };
    const UnicodeString letters = u"abc";
    const Row rows[] = {
        {"a filter of letters", &letters, 0, u"a1b2c3", u"abc"},
        {"no limit after a number box", nullptr, 0, u"a name longer than eleven", u"a name longer than eleven"},
        {"a limit", nullptr, 4, u"abcdef", u"abcd"},
    };
    for (const Row& row : rows) {
        UnicodeString result;
        MoUiTest::Later([&] {
            // Typing replaces the starting text "old", which is in none of the expected results.
            MoUiTest::Type(box.get(), row.typed);
            MoUiTest::KeyPress(box.get(), vkReturn);
        });
        EXPECT_TRUE(TInputBoxDlg::Execute(nullptr, u"Rename", u"Name", u"old", result, row.allowed, row.maxLength))
            << row.what;
        EXPECT_EQ(result, UnicodeString(row.result)) << row.what;
    }
}

TEST_F(InputBoxes, PopUpAcceptsOnReturnOrClickElsewhereAndCancelsOnEscape) {
    struct Row {
        const char* what;
        std::function<void()> act;
        bool accepted;
    };
    // The click elsewhere is played by calling Deactivated directly, so no second window is needed
    // to take the activation.
    const Row rows[] = {
        {"Return", [&] { MoUiTest::KeyPress(pop.get(), vkReturn); }, true},
        {"a click elsewhere", [&] { pop->Deactivated(); }, true},
        {"Escape", [&] { MoUiTest::KeyPress(pop.get(), vkEscape); }, false},
        {"Escape, then the deactivation of the close", [&] {
             MoUiTest::KeyPress(pop.get(), vkEscape);
             // Closing the window also deactivates it. That late call must neither turn the cancel
             // into an accept nor report a second close.
             pop->Deactivated();
         }, false},
        {"Cancel", [&] { MoUiTest::Click(pop->Button2); }, false},
    };
    bool grabbed = false;
    for (const Row& row : rows) {
        int closes = 0;
        UnicodeString result = u"unchanged";
        MoUiTest::Later([&] {
            EXPECT_TRUE(pop->Showing());
            MoUiTest::Type(pop.get(), u"walk_02");
            if (!grabbed) {
                MoUiTest::ProcessEvents(20);
                grabbed = MoUiTest::GrabToPng(pop.get(), artifact(u"InputPopBoxDlg"));
            }
            row.act();
        });
        // The close callback runs exactly once, for an accept and a cancel alike.
        const bool accepted = TInputPopBoxDlg::Execute(nullptr, u"", u"Animation name", u"walk", result, nullptr, 0,
                                                       [&](TObject* sender) {
            EXPECT_EQ(sender, pop.get());
            ++closes;
        });
        EXPECT_EQ(accepted, row.accepted) << row.what;
        EXPECT_EQ(result, row.accepted ? u"walk_02" : u"unchanged") << row.what;
        EXPECT_EQ(closes, 1) << row.what;
        // The pop-up is hidden and not destroyed, as the next row shows the same instance again.
        EXPECT_FALSE(pop->Visible()) << row.what;
    }
    EXPECT_TRUE(grabbed);
}

} // namespace
