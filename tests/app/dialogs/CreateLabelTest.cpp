// The label name dialog: a free name typed is returned without its blanks,
// a taken or empty one keeps OK off and Return beeps, a 33rd character is
// cut and the cut text checked again, and Escape cancels.

#include "tests/app/shell/HeroShellScene.h"

#include "app/dialogs/TCreateLabel.h"
#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/editing/MoCommandTestSupport.h"

#include <filesystem>

namespace {

// The fixture opens the real TCreateLabel dialog on the animation walk, which already has two
// labels, so that both free and taken names can be tried. Since Open blocks until the dialog
// closes, the open helper queues the test's typing and key presses first and lets them run inside
// the dialog. Results come back through name, okDuring and the beep counter.
class CreateLabel : public HeroShellScene {
protected:
    void SetUp() override {
        HeroShellScene::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so this stops
        // here before walk is used.
        ASSERT_FALSE(HasFatalFailure());
        walk->settings.endFrame = 19;
        // After the application's start, which installs the display services.
        beeps.emplace();
        // Active to the end of SetUp, so the two labels are added without being recorded for undo.
        MoUndoRecordingGuard below;
        gEditOperations->addLabel(walk, u"jump", 3);
        // Exactly 32 characters, 26 letters and 6 digits, the longest name the dialog lets
        // through. A longer text that starts the same way therefore becomes this taken name once
        // cut.
        gEditOperations->addLabel(walk, u"abcdefghijklmnopqrstuvwxyz012345", 6);
        dialog = std::make_unique<TCreateLabel>(nullptr);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the dialog goes first, then the beep counter, both
        // while the application scene still stands.
        dialog.reset();
        beeps.reset();
        HeroShellScene::TearDown();
    }
    // Opens the dialog; `during` runs inside it, then Return is pressed
    // unless the dialog closed.
    bool open(int mode, const UnicodeString& initial, const std::function<void()>& during) {
        // Queued before Open is called, as nothing after Open runs until the dialog has closed. If
        // the test's actions leave it open, Escape closes it, so Open returns false instead of
        // waiting forever.
        MoUiTest::Later([&] {
            // Read before the test acts, so it tells whether OK was on for the initial text alone.
            okDuring = dialog->Button1->Enabled();
            during();
            if (dialog->ModalResult() == mrNone) MoUiTest::KeyPress(dialog.get(), vkEscape);
        });
        return dialog->Open(&name, mode, initial);
    }

    std::optional<MoInstalledBeepCounter> beeps;
    std::unique_ptr<TCreateLabel> dialog;
    UnicodeString name;
    bool okDuring = false;
};

TEST_F(CreateLabel, AFreeNameIsReturnedWithoutItsBlanks) {
    UnicodeString caption;
    EXPECT_TRUE(open(0, UnicodeString(), [&] {
        caption = dialog->Caption();
        MoUiTest::Type(dialog.get(), u"  run");
        MoUiTest::KeyPress(dialog.get(), vkReturn);
    }));
    EXPECT_FALSE(okDuring) << "an empty name cannot be accepted";
    EXPECT_EQ(caption, u"Add Label");
    EXPECT_EQ(name, u"run");
    EXPECT_EQ(dialog->Edit1->Text(), u"run");
    // The initial text is trimmed just like typed text, at its two ends only.
    EXPECT_TRUE(open(0, u" two words ", [&] { MoUiTest::KeyPress(dialog.get(), vkReturn); }));
    EXPECT_EQ(name, u"two words") << "blanks inside a name stay";
    EXPECT_EQ(beeps->beeps, 0);
}

// In each case Return must leave the dialog open, so the helper's Escape is what ends it and open
// returns false. A rename counts the label's own name as taken. The pasted text has 40 characters,
// and its first 32 are the second label's name.
TEST_F(CreateLabel, ATakenOrEmptyNameKeepsOkOffAndReturnBeeps) {
    struct Case {
        const char* what;
        int mode;
        const char16_t* initial;
        const char16_t* typed;
    } cases[] = {
        {"rename opens with the label's own name", 1, u"jump", u""},
        {"blanks only", 0, u"", u"   "},
        {"a pasted text whose first 32 characters name a label", 0,
         u"abcdefghijklmnopqrstuvwxyz0123456789ABCD", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true, so the check below also fails if the queued actions never ran.
        bool okAfter = true;
        // The counter runs on from case to case, so the difference is checked: exactly one beep,
        // for Return, and none for typing.
        const int before = beeps->beeps;
        const bool accepted = open(c.mode, c.initial, [&] {
            MoUiTest::Type(dialog.get(), c.typed);
            okAfter = dialog->Button1->Enabled();
            MoUiTest::KeyPress(dialog.get(), vkReturn);
            EXPECT_EQ(dialog->ModalResult(), mrNone) << "Return does not close it";
        });
        EXPECT_FALSE(accepted);
        EXPECT_FALSE(okDuring);
        EXPECT_FALSE(okAfter);
        EXPECT_EQ(beeps->beeps, before + 1);
    }
    // The text left by the last case, still readable because the dialog object outlives its
    // closing.
    EXPECT_EQ(dialog->Edit1->Text(), u"abcdefghijklmnopqrstuvwxyz012345") << "cut to 32 characters";
}

TEST_F(CreateLabel, TheThirtyThirdCharacterIsCut) {
    const UnicodeString thirtyTwo(std::u16string(32, u'x'));
    EXPECT_TRUE(open(1, u"jump", [&] {
        dialog->Edit1->SetText(thirtyTwo);
        // Without this the "y" could go in front of the 32 characters, and the cut would then drop
        // an "x" instead of the typed one.
        dialog->Edit1->GoToTextEnd();
        MoUiTest::Type(dialog.get(), u"y");
        MoUiTest::KeyPress(dialog.get(), vkReturn);
    }));
    EXPECT_EQ(name, thirtyTwo);
    EXPECT_EQ(dialog->Caption(), u"Rename Label");
}

TEST_F(CreateLabel, EscapeCancels) {
    EXPECT_FALSE(open(0, u"fresh", [&] { MoUiTest::KeyPress(dialog.get(), vkEscape); }));
    // The name was acceptable, so the false result comes from Escape and not from a refused name.
    EXPECT_TRUE(okDuring);
}

TEST_F(CreateLabel, ATypedFreeNameShowsWithOKOn) {
    UnicodeString shown;
    bool ok = false;
    EXPECT_TRUE(open(0, UnicodeString(), [&] {
        MoUiTest::Type(dialog.get(), u"landing");
        // Lets the typed text take effect on the screen before it is read and the picture is
        // taken.
        MoUiTest::ProcessEvents();
        shown = dialog->Edit1->Text();
        ok = dialog->Button1->Enabled();
        std::filesystem::create_directories(std::filesystem::path(MO_ARTIFACT_DIR) / "forms");
        MoUiTest::GrabToPng(dialog.get(), UnicodeString(MO_ARTIFACT_DIR) + u"/forms/CreateLabel.png");
        MoUiTest::KeyPress(dialog.get(), vkReturn);
    }));
    EXPECT_EQ(shown, u"landing");
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, u"landing");
}

}  // namespace
