// The program's own message box: captions, buttons and their order, focus,
// keys, handlers, sizes, the check box; boxes by id reach it through the
// presenter the program installs.

#include "app/dialogs/MoMessageDialog.h"
#include "app/dialogs/MoMessageDialogPresenter.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// Letter keys by their virtual code.
constexpr Word key(char letter) { return static_cast<Word>(vkA + (letter - 'a')); }

// These values are bit flags joined with |, so Yes | No is one mask that asks for two buttons.
constexpr auto Yes = MoMsgDlgBtn::Yes, No = MoMsgDlgBtn::No, OK = MoMsgDlgBtn::OK, Cancel = MoMsgDlgBtn::Cancel,
               Help = MoMsgDlgBtn::Help;

// Each test gets a dialog of its own, which matters because a form lays out its first showing
// differently from later ones. open() blocks in the modal run, so a test passes its checks as a
// callback, and that callback has to end the box by a click, a key or Close().
class MessageDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The application object outlives single tests, so it is initialized once, and that before
        // the first form is created.
        if (!Application->Initialized()) Application->Initialize();
        // The dialog is created here and not as a plain member, so the texts and presenters
        // declared before it exist and the application is initialized by then.
        dialog = std::make_unique<TMoMessageDialog>();
    }
    void TearDown() override { dialog.reset(); }

    // Opens the box and runs `during` inside its modal run.
    int open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text, MoMsgDlgBtn buttons,
             MoMsgDlgBtn defaultButton, const std::function<void(TMoMessageDialog&)>& during,
             const std::vector<UnicodeString>* extra = nullptr, MoMsgDlgHandler* handler = nullptr) {
        // Queued before Open() because Open() returns after the box has closed; the modal run's
        // event processing then picks the callback up. Capturing by reference works since the
        // callback runs while this call is still on the stack.
        MoUiTest::Later([&] { during(*dialog); });
        return dialog->Open(type, title, text, buttons, defaultButton, extra, handler);
    }
    // The captions of the shown buttons, left to right.
    std::vector<UnicodeString> captions() const {
        // Pairs sort by their first part, so putting the X position first gives the order on
        // screen, whatever order the controls were added in.
        std::vector<std::pair<float, UnicodeString>> row;
        for (int i = 0; i < dialog->LayoutButtons->ControlsCount(); ++i) {
            auto* b = dynamic_cast<TButton*>(dialog->LayoutButtons->Controls(i));
            // One control remains in the layout between showings, so hidden ones have to be left
            // out for the list to match what the user sees.
            if (b && b->Visible()) row.emplace_back(b->Position()->X(), b->Text());
        }
        std::sort(row.begin(), row.end());
        std::vector<UnicodeString> texts;
        for (auto& [x, t] : row) texts.push_back(t);
        return texts;
    }

    MoTestTexts texts;
    // Must be declared before the next member: the presenter below passes system dialog requests
    // to the one that was in place when it was installed, which is this recorder. Destruction runs
    // in reverse and takes them down in the matching order.
    MoRecordingMessagePresenter systemBoxes;
    MoMessageDialogPresenter presenter;
    std::unique_ptr<TMoMessageDialog> dialog;
};

// An empty title falls back to the word for the type, and Custom shares the one of Information.
// The caption is copied out during the showing and compared once the box has closed.
TEST_F(MessageDialogTest, CaptionIsTheTitleOrTheTextOfTheType) {
    struct Row {
        const char* what;
        MoMsgDlgType type;
        const char16_t* title;
        const char16_t* caption;
    };
    const Row rows[] = {
        {"error without title", MoMsgDlgType::Error, u"", u"Error"},
        {"warning without title", MoMsgDlgType::Warning, u"", u"Warning"},
        {"confirmation without title", MoMsgDlgType::Confirmation, u"", u"Confirmation"},
        {"fifth type like information", MoMsgDlgType::Custom, u"", u"Information"},
        {"a title is used unchanged", MoMsgDlgType::Error, u"Saving", u"Saving"},
    };
    for (const Row& row : rows) {
        UnicodeString caption;
        open(row.type, row.title, u"text", OK, MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
            caption = d.Caption();
            MoUiTest::Click(d.ButtonOf(OK));
        });
        EXPECT_EQ(caption, UnicodeString(row.caption)) << row.what;
    }
}

// The buttons come from a mask, so the order in which a caller writes them has no effect. With
// None as the default button the focus goes to the first one, here Yes.
TEST_F(MessageDialogTest, StandardButtonsStandInBitOrderRightAlignedWithTheDefaultFocused) {
    const int result = open(MoMsgDlgType::Confirmation, u"", u"Save the changes?", Yes | No | Cancel,
                            MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
        EXPECT_EQ(captions(), (std::vector<UnicodeString>{u"Yes(Y)", u"No(N)", u"Cancel(C)"}));
        TButton* last = d.ButtonOf(Cancel);
        // The right edge of the last button keeps a margin of 16 from the window's edge, so the
        // row is laid out from the right.
        EXPECT_FLOAT_EQ(last->Position()->X() + last->Width(), d.ClientWidth() - 16.0f);
        // The distance between two left edges: with a button width of 80, as checked for a short
        // extra caption below, it leaves a gap of 8.
        EXPECT_FLOAT_EQ(d.ButtonOf(No)->Position()->X() - d.ButtonOf(Yes)->Position()->X(), 88.0f);
        EXPECT_TRUE(d.ButtonOf(Yes)->IsFocused());
        MoUiTest::KeyPress(&d, vkEscape);
    });
    EXPECT_EQ(result, MoQueryResult::Cancel);
    // Buttons are made for one showing, so a pointer from ButtonOf() must not be kept past the
    // close.
    EXPECT_EQ(dialog->LayoutButtons->ControlsCount(), 1) << "the buttons of a showing go with its close";
}

// Each row sends its keys in order to a new showing of the same form. The last key has to end the
// box, and the result tells which button was taken.
TEST_F(MessageDialogTest, KeysPressButtonsByAcceleratorAndMoveTheFocus) {
    struct Row {
        const char* what;
        MoMsgDlgBtn buttons;
        std::vector<std::pair<Word, TShiftState>> keys;
        int result;
    };
    // In the masks written as numbers, 0x800 is Close and 0x1000 and 0x2000 are the first two
    // extra buttons. So 0x1800 offers Close for Escape to take, while 0x3000 has neither Cancel,
    // No nor Close and Escape reports Cancel, although Right has put the focus on the second
    // button. In the Shift+Y row the box must survive the first key for the plain n to give No.
    const Row rows[] = {
        {"y presses yes", Yes | No, {{key('y'), {}}}, MoQueryResult::Yes},
        {"Escape answers a question without Cancel as No", Yes | No, {{vkEscape, {}}}, MoQueryResult::No},
        {"Escape prefers Cancel to No", Yes | No | Cancel, {{vkEscape, {}}}, MoQueryResult::Cancel},
        {"Escape closes a notice with Close", MoMsgDlgBtn(0x1800), {{vkEscape, {}}}, MoQueryResult::Close},
        // The log summary's Open Logfile and Close are both extra buttons, the second focused.
        {"Escape closes a box of extra buttons unpressed", MoMsgDlgBtn(0x3000), {{vkRight, {}}, {vkEscape, {}}},
         MoQueryResult::Cancel},
        {"Y matches nothing", Yes | No, {{key('y'), {ssShift}}, {key('n'), {}}}, MoQueryResult::No},
        {"o is OK before no-to-all", OK | MoMsgDlgBtn::NoToAll, {{key('o'), {}}}, MoQueryResult::OK},
        {"c is cancel before close", Cancel | MoMsgDlgBtn::Close, {{vkC, {}}}, MoQueryResult::Cancel},
        {"right from yes, then space", Yes | No, {{vkRight, {}}, {vkSpace, {}}}, MoQueryResult::No},
        {"left on the first stays", Yes | No, {{vkLeft, {}}, {vkReturn, {}}}, MoQueryResult::Yes},
        {"tab moves on to no", Yes | No, {{vkTab, {}}, {vkSpace, {}}}, MoQueryResult::No},
        {"shift+tab goes back to yes", Yes | No, {{vkTab, {}}, {vkTab, {ssShift}}, {vkSpace, {}}}, MoQueryResult::Yes},
    };
    for (const Row& row : rows) {
        const int result = open(MoMsgDlgType::Warning, u"", u"text", row.buttons, MoMsgDlgBtn::None,
                                [&](TMoMessageDialog& d) {
            // Inside this loop key is the code from the row and hides the helper function of that
            // name.
            for (auto [key, shift] : row.keys) {
                // Checked before each key, so a row fails here if an earlier key has already
                // closed the box.
                ASSERT_TRUE(d.Visible()) << row.what;
                MoUiTest::KeyPress(&d, key, shift);
            }
            EXPECT_NE(d.ModalResult(), mrNone) << row.what << ": the keys end the box";
            // Ends the modal run if the keys left the box showing; otherwise open() would not
            // return and a failing row would stall the test.
            if (d.Visible()) d.Close();
        });
        EXPECT_EQ(result, row.result) << row.what;
    }
}

// The strings go to the extra bits from the lowest up, and the result counts on from 14 for the
// first extra button.
TEST_F(MessageDialogTest, ExtraButtonsTakeTheStringsInOrderAndGrowForTheirText) {
    const std::vector<UnicodeString> extra{u"Convert", u"Later", u"Open the help page of this warning"};
    for (int pressed = 0; pressed < 3; ++pressed) {
        // Shifting gives 0x1000, 0x2000 and 0x4000 for the three passes; together they are the
        // mask 0x7000 passed below. For pressed = 2 the bit is Custom3 and the expected result 14
        // + 2 = 16.
        const auto bit = static_cast<MoMsgDlgBtn>(0x1000u << pressed);
        const int result = open(MoMsgDlgType::Warning, u"", u"text", static_cast<MoMsgDlgBtn>(0x7000),
                                MoMsgDlgBtn::NoFocus, [&](TMoMessageDialog& d) {
            EXPECT_EQ(captions(), extra);
            EXPECT_EQ(d.Focused(), nullptr) << "default -1 focuses nothing";
            EXPECT_FLOAT_EQ(d.ButtonOf(MoMsgDlgBtn::Custom1)->Width(), 80.0f);
            TButton* wide = d.ButtonOf(MoMsgDlgBtn::Custom3);
            // 80 is the least width and a longer caption widens its button. Measured text can have
            // a fractional width, hence the check for a whole number.
            EXPECT_GT(wide->Width(), 80.0f);
            EXPECT_EQ(wide->Width(), std::trunc(wide->Width())) << "a whole number of pixels";
            MoUiTest::Click(d.ButtonOf(bit));
        }, &extra);
        EXPECT_EQ(result, 14 + pressed);
    }
    // Taken by position, not by bit.
    const std::vector<UnicodeString> one{u"Only"};
    // The second extra bit is set without the first, and the list has a single entry. Indexing by
    // bit would reach past its end, so the button must take entry 0.
    open(MoMsgDlgType::Information, u"", u"text", MoMsgDlgBtn::Custom2, MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
        EXPECT_EQ(captions(), std::vector<UnicodeString>{u"Only"});
        d.Close();
    }, &one);
}

// Covers an empty mask, fewer strings than extra bits, no string list, and a bit outside the named
// buttons. In each case the box must still show something that can be closed.
TEST_F(MessageDialogTest, CallerMistakesStillGiveAClosableBox) {
    // No buttons at all: OK.
    int result = open(MoMsgDlgType::Error, u"", u"text", MoMsgDlgBtn::None, MoMsgDlgBtn::None,
                      [&](TMoMessageDialog& d) {
        EXPECT_EQ(captions(), std::vector<UnicodeString>{u"OK(O)"});
        MoUiTest::Click(d.ButtonOf(OK));
    });
    EXPECT_EQ(result, MoQueryResult::OK);
    // Extra bits without (enough) strings keep the template's caption.
    const std::vector<UnicodeString> one{u"First"};
    // Two extra bits share one string: the first button takes it and the second falls back.
    open(MoMsgDlgType::Error, u"", u"text", MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2, MoMsgDlgBtn::None,
         [&](TMoMessageDialog& d) {
        EXPECT_EQ(captions(), (std::vector<UnicodeString>{u"First", u"Button"}));
        d.Close();
    }, &one);
    open(MoMsgDlgType::Error, u"", u"text", MoMsgDlgBtn::Custom1 | static_cast<MoMsgDlgBtn>(0x10000),
         MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
        EXPECT_EQ(captions(), (std::vector<UnicodeString>{u"Button", u"???"}));
        d.Close();
    });
}

// The handler is asked on each press before the box closes. Returning false drops the press, and
// true lets the button end the box with its result.
TEST_F(MessageDialogTest, AHandlerThatRefusesKeepsTheBoxOpen) {
    struct RefuseHelp : MoMsgDlgHandler {
        // Records refused presses too, so the list shows that Help reached the handler and that it
        // was asked once per click.
        std::vector<MoMsgDlgBtn> asked;
        bool operator()(MoMsgDlgBtn pressed) override {
            asked.push_back(pressed);
            return pressed != MoMsgDlgBtn::Help;
        }
    } handler;
    const int result = open(MoMsgDlgType::Warning, u"", u"text", OK | Help, MoMsgDlgBtn::None,
                            [&](TMoMessageDialog& d) {
        MoUiTest::Click(d.ButtonOf(Help));
        // The click is handled before Click() returns, so the refusal can be checked straight
        // away.
        EXPECT_TRUE(d.Visible());
        MoUiTest::Click(d.ButtonOf(OK));
    }, nullptr, &handler);
    EXPECT_EQ(result, MoQueryResult::OK);
    EXPECT_EQ(handler.asked, (std::vector<MoMsgDlgBtn>{Help, OK}));
}

// The width is capped at the screen width less 100 and the height at the screen height less 200,
// and the size is worked out anew for each showing.
TEST_F(MessageDialogTest, SizeFollowsTheTextWithinTheScreen) {
    const UnicodeString longLine = UnicodeString::StringOfChar(u'x', 5000);
    // The same form is shown twice because wrapping depends on whether it has been laid out
    // before: off in the first pass, on in the second.
    for (int showing = 1; showing <= 2; ++showing) {
        open(MoMsgDlgType::Information, u"", longLine, OK, MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
            // Lets pending layout work finish before anything is measured.
            MoUiTest::ProcessEvents(50);
            EXPECT_EQ(d.ClientWidth(), Screen->Width() - 100) << showing;
            EXPECT_EQ(d.Memo->WordWrap(), showing == 2) << "wraps from the second showing on";
            d.Close();
        });
    }
    // The form was just as wide as allowed, so getting 256 by 128 for a short text also shows that
    // no size carries over from the showing before.
    open(MoMsgDlgType::Information, u"", u"Done.", OK, MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
        EXPECT_EQ(d.ClientWidth(), 256);
        EXPECT_EQ(d.ClientHeight(), 128);
        d.Close();
    });
    UnicodeString manyLines;
    for (int i = 0; i < 300; ++i) manyLines += u"line\n";
    // This is the fourth showing of the form, so wrapping would be expected by the count of
    // showings alone; being cut in height is what keeps it off.
    open(MoMsgDlgType::Information, u"", manyLines, OK, MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
        EXPECT_EQ(d.ClientHeight(), Screen->Height() - 200);
        EXPECT_FALSE(d.Memo->WordWrap()) << "a cut text does not wrap";
        d.Close();
    });
}

// The call must not leave the form visible, change its size or use up its first showing.
TEST_F(MessageDialogTest, TheStartUpWorkaroundLeavesTheFormAsItWas) {
    // Taken before the call, so the test compares with the form's own starting size and not with
    // fixed numbers.
    const int width = dialog->ClientWidth(), height = dialog->ClientHeight();
    dialog->workaroundWindowMoving();
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(dialog->ClientWidth(), width);
    EXPECT_EQ(dialog->ClientHeight(), height);
    // The first layout is still to come: a long line does not wrap yet.
    open(MoMsgDlgType::Information, u"", UnicodeString::StringOfChar(u'x', 5000), OK, MoMsgDlgBtn::None,
         [&](TMoMessageDialog& d) {
        // Had the call counted as a showing, this one would be the second and the long line would
        // wrap.
        EXPECT_FALSE(d.Memo->WordWrap());
        d.Close();
    });
}

// showMessage() goes to the installed presenter, which opens the fixture's dialog. That is why the
// callback can read the texts from that form directly.
TEST_F(MessageDialogTest, BoxesByIdReachTheFormThroughThePresenter) {
    UnicodeString caption, text;
    // open() is not used here, so the callback has to be queued by hand before showMessage()
    // blocks.
    MoUiTest::Later([&] {
        caption = dialog->Caption();
        text = dialog->Memo->Text();
        MoUiTest::Click(dialog->ButtonOf(Yes));
    });
    EXPECT_EQ(showMessage(MoMessageId::QueryOverwriteFile, {UnicodeString(u"a.moce")}), MoQueryResult::Yes);
    EXPECT_EQ(caption, u"Warning");
    // Pos() counts from 1 and gives 0 for no match, so a value above 0 means the argument was put
    // into the text.
    EXPECT_TRUE(text.Pos(u"a.moce") > 0) << text.ToUtf8();
    // The system's dialog stays with the presenter that was there before.
    gMoUseOSMessageDialog = true;
    showMessage(MoMessageId::ErrorUnknown, {gMoNoArgsId});
    gMoUseOSMessageDialog = false;
    // Exactly one request also proves that the first message, shown in the program's own box, did
    // not reach the recorder.
    ASSERT_EQ(systemBoxes.requests().size(), 1u);
    EXPECT_EQ(systemBoxes.requests()[0].route, MoMessageRoute::SystemDialog);
}

// setCheckBox() takes a pointer and is called before the box opens. The variable gives the
// starting state and receives changes during the showing, so it has to live until the box closes.
TEST_F(MessageDialogTest, TheCheckBoxIsBoundForOneShowing) {
    bool dontAsk = true;
    dialog->setCheckBox(u"Do not ask again", &dontAsk);
    open(MoMsgDlgType::Confirmation, u"", u"Delete the label?", Yes | No | Cancel, MoMsgDlgBtn::None,
         [&](TMoMessageDialog& d) {
        ASSERT_TRUE(d.CheckBox1->Visible());
        EXPECT_TRUE(d.CheckBox1->IsChecked());
        // Starting from true, one click gives false. The variable is read while the box is still
        // open, so the write cannot have waited for the close.
        MoUiTest::Click(d.CheckBox1);
        EXPECT_FALSE(dontAsk) << "written at once";
        MoUiTest::ProcessEvents(50);
        const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        std::filesystem::create_directories(folder.ToUtf8());
        EXPECT_TRUE(MoUiTest::GrabToPng(&d, folder + u"/MoMessageDialog.png"));
        MoUiTest::Click(d.ButtonOf(No));
    });
    EXPECT_FALSE(dialog->CheckBox1->Visible());
    // Opened without another setCheckBox(), so a binding left from the first showing would bring
    // the check box back here.
    open(MoMsgDlgType::Confirmation, u"", u"again", Yes | No, MoMsgDlgBtn::None, [&](TMoMessageDialog& d) {
        EXPECT_FALSE(d.CheckBox1->Visible());
        d.Close();
    });
}

// A text of several lines with the check box, as the start's Welcome notice
// shows it: the box stands below the text's frame, inside the window,
// on every showing (the second lays the text out wrapped).
TEST_F(MessageDialogTest, TheCheckBoxStandsBelowTheTextOfSeveralLines) {
    const UnicodeString text = gTextResourceManager->getText(u"Message_InfoShowVer6Introduction");
    // A precondition of the test: with a single line, the check box could stand correctly without
    // the height of the text being taken into account.
    ASSERT_GT(text.Pos(u"\n"), 0);
    const std::vector<UnicodeString> captions{u"Open Support Page"};
    for (int showing = 1; showing <= 2; ++showing) {
        bool doNotShow = false;
        // Bound again in each pass because closing the box drops the binding.
        dialog->setCheckBox(u"Do not show this message again.", &doNotShow);
        open(MoMsgDlgType::Information, u"Welcome", text, MoMsgDlgBtn(0x1800), MoMsgDlgBtn::Custom1,
             [&](TMoMessageDialog& d) {
                 MoUiTest::ProcessEvents(50);
                 // The controls can have different parents, so absolute rectangles are needed to
                 // compare their edges.
                 const TRectF memo = d.Memo->AbsoluteRect(), box = d.CheckBox1->AbsoluteRect();
                 EXPECT_GE(box.Top, memo.Bottom) << "showing " << showing;
                 EXPECT_LE(box.Bottom, d.LayoutButtons->AbsoluteRect().Top) << "showing " << showing;
                 // The frame has to be at least as high as the laid-out text, or the last lines
                 // would be cut off.
                 EXPECT_GE(memo.Height(), d.Memo->ContentSize().cy) << "the text fits its frame, showing " << showing;
                 EXPECT_LE(memo.Right, d.LayoutText->AbsoluteRect().Right) << "the text within the window, showing "
                                                                          << showing;
                 if (showing == 2) {
                     EXPECT_TRUE(MoUiTest::GrabToPng(&d, UnicodeString(MO_ARTIFACT_DIR) + u"/forms/MoMessageDialogCheckBox.png"));
                 }
                 d.Close();
             },
             &captions);
    }
}

// The start's Welcome notice: its Open Support Page runs a command whose
// failure is reported while the notice is open, from the handler or from
// the queue the notice's run takes in. The report is a window of its own
// with OK alone; the notice keeps its texts, check box and buttons and stays
// until the user closes it.
TEST_F(MessageDialogTest, ABoxAskedForWhileAnotherIsOpenIsAWindowOfItsOwn) {
    // Stands in for the notice's command. It lets every button close the box except the extra one,
    // which triggers the report and is refused so that the notice stays open.
    struct OpenPage : MoMsgDlgHandler {
        bool queued = false;
        std::function<void()> report;
        bool operator()(MoMsgDlgBtn pressed) override {
            if (pressed != MoMsgDlgBtn::Custom1) return true;
            // Queued, the report opens from the notice's event processing after this handler has
            // returned. Called directly, its modal run is nested inside the handler, and the click
            // returns once the report is closed.
            if (queued)
                MoUiTest::Later(report);
            else
                report();
            return false;
        }
    } handler;
    const std::vector<UnicodeString> extra{u"Open Support Page"};
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "reported from the queue" : "reported by the handler");
        handler.queued = queued;
        TMoMessageDialog* report = nullptr;
        std::vector<UnicodeString> reportButtons, noticeButtons;
        UnicodeString reportCaption, noticeCaption, noticeText;
        bool noticeShown = false, checkBoxShown = false;
        // A start value that the checks would not accept, so a report that did not run is noticed.
        int reported = -1;
        // The inner callback is queued first because showMessage() blocks until the report closes.
        // It copies what both windows show while they are open together, for comparison after the
        // notice has ended.
        handler.report = [&] {
            MoUiTest::Later([&] {
                // The report is opened last, so it is the topmost modal form. Its pointer is used
                // within this callback and not after the close.
                report = dynamic_cast<TMoMessageDialog*>(MoGetTopModalForm());
                ASSERT_NE(report, nullptr);
                ASSERT_NE(report, dialog.get()) << "a window of its own";
                reportCaption = report->Caption();
                // Besides OK it asks for the two buttons of the notice, so a report that had taken
                // them over would add captions to the list.
                for (const auto bit : {OK, MoMsgDlgBtn::Custom1, MoMsgDlgBtn::Close})
                    if (TButton* b = report->ButtonOf(bit); b && b->Visible()) reportButtons.push_back(b->Text());
                EXPECT_FALSE(report->CheckBox1->Visible());
                noticeShown = dialog->Visible();
                noticeCaption = dialog->Caption();
                noticeText = dialog->Memo->Text();
                // captions() reads the fixture's dialog, which is the notice and not the report on
                // top of it.
                noticeButtons = captions();
                checkBoxShown = dialog->CheckBox1->Visible();
                MoUiTest::Click(report->ButtonOf(OK));
            });
            reported = showMessage(MoMessageId::ErrorUnknown, {gMoNoArgsId});
        };
        bool doNotShow = false;
        dialog->setCheckBox(u"Do not show this message again", &doNotShow);
        std::vector<UnicodeString> afterwards;
        bool standing = false;
        const int result = open(MoMsgDlgType::Information, u"Welcome", u"For those who use Ver.6 for the first time",
                                MoMsgDlgBtn(0x1800), MoMsgDlgBtn::Custom1, [&](TMoMessageDialog& d) {
            MoUiTest::Click(d.ButtonOf(MoMsgDlgBtn::Custom1));
            // In the queued case this is where the report opens, is answered and closes; without
            // it the checks below would run too early.
            MoUiTest::ProcessEvents(50);
            // A result set on the notice by the report's OK would end the notice as well, so
            // mrNone is checked along with its visibility.
            standing = d.Visible() && d.ModalResult() == mrNone && d.CheckBox1->Visible();
            afterwards = captions();
            MoUiTest::Click(d.ButtonOf(MoMsgDlgBtn::Close));
        }, &extra, &handler);
        EXPECT_EQ(reported, MoQueryResult::OK);
        EXPECT_EQ(reportCaption, u"Error");
        EXPECT_EQ(reportButtons, std::vector<UnicodeString>{u"OK(O)"});
        EXPECT_TRUE(noticeShown) << "the notice stands under the report";
        EXPECT_EQ(noticeCaption, u"Welcome");
        EXPECT_EQ(noticeText, u"For those who use Ver.6 for the first time");
        // Close has the lower bit, 0x800 against 0x1000, so it stands to the left of the extra
        // button.
        EXPECT_EQ(noticeButtons, (std::vector<UnicodeString>{u"Close(C)", u"Open Support Page"}));
        EXPECT_TRUE(checkBoxShown);
        EXPECT_TRUE(standing) << "closing the report returns to the notice";
        EXPECT_EQ(afterwards, (std::vector<UnicodeString>{u"Close(C)", u"Open Support Page"}));
        EXPECT_EQ(result, MoQueryResult::Close);
        // Opening and closing a second form of the class must leave these global references on the
        // fixture's dialog, since later messages use it.
        EXPECT_EQ(MoGetOwnMessageDialog(), dialog.get()) << "the report's window was not the program's dialog";
        EXPECT_EQ(gMessageDialog, dialog.get());
    }
}

// The cell commands' questions and notices as the table words them (one
// ends in a line feed): each stands whole inside its frame and the window.
TEST_F(MessageDialogTest, TheCellCommandsTextsStandWholeInTheirBoxes) {
    struct Row {
        const char* id;
        MoMsgDlgType type;
        MoMsgDlgBtn buttons, defaultButton;
    };
    const Row rows[] = {
        {"Message_InfoDeleteMeshCell", MoMsgDlgType::Warning, Yes | No, Yes},
        {"Message_QueryDeleteUsingCell", MoMsgDlgType::Warning, Yes | No, Yes},
        {"Message_InfoCellEnableMesh", MoMsgDlgType::Information, OK, OK},
        {"Message_InfoCellDisenabledMesh", MoMsgDlgType::Information, OK, OK},
    };
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    for (const Row& row : rows) {
        open(row.type, u"", gTextResourceManager->getText(std::string(row.id)), row.buttons, row.defaultButton,
             [&](TMoMessageDialog& d) {
                 MoUiTest::ProcessEvents(50);
                 const TRectF memo = d.Memo->AbsoluteRect();
                 // Three limits per text: enough height for its content, no overhang to the right,
                 // and no overlap with the buttons below.
                 EXPECT_GE(memo.Height(), d.Memo->ContentSize().cy) << row.id;
                 EXPECT_LE(memo.Right, d.LayoutText->AbsoluteRect().Right) << row.id;
                 EXPECT_LE(memo.Bottom, d.LayoutButtons->AbsoluteRect().Top) << row.id;
                 EXPECT_TRUE(MoUiTest::GrabToPng(&d, folder + u"/MoMessageDialog-" + UnicodeString(row.id) + u".png"));
                 d.Close();
             });
    }
}

// Works without the fixture so that the recorder is the presenter in charge: own-dialog requests
// are recorded and no window opens. That is why no callback is queued before these calls.
TEST(MoMessage, OwnDialogRequestsReachTheRecordingPresenter) {
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    TMoMessageDialog dialog;
    // Created last, so that it is the one installed when the messages are asked for.
    MoRecordingMessagePresenter presenter;  // answers as closed without a button
    EXPECT_EQ(showMessage(MoMessageId::QueryOpenGLExInitFailed, {gMoNoArgsId}), MoQueryResult::Cancel);
    EXPECT_EQ(showMessage(MoMessageId::WarningCellmapIsPacked, {gMoNoArgsId}), MoQueryResult::Cancel);
    bool flag = false;
    // Set just before the third message, whose request has to carry this binding.
    dialog.setCheckBox(u"Remember", &flag);
    showMessage(MoMessageId::ErrorUnknown, {gMoNoArgsId});
    const auto& r = presenter.requests();
    // Stops the test on a wrong count, since the entries below are read by index in the order of
    // the calls.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].route, MoMessageRoute::OwnDialog);
    EXPECT_EQ(r[0].buttons, MoMsgDlgBtn::OK | MoMsgDlgBtn::Custom1);
    EXPECT_EQ(r[1].defaultButton, MoMsgDlgBtn::No);
    EXPECT_TRUE(r[1].title.IsEmpty());
    // Compares addresses: the request hands on the caller's variable itself, so an answer could be
    // written to it.
    EXPECT_EQ(r[2].checkBox, &flag);
}

} // namespace
