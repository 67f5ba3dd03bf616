// The multi-animation control: the project's animations listed with the
// group's active ones checked, a checked and selected one's settings made
// editable at once, opacity in percent, an empty box keeping its value, and
// the checks of the opening restored by Cancel, Escape and the close box.

#include "app/dialogs/TMultiAnimationCtrl.h"
#include "app/model/MoAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoGroupAnimeState.h"
#include "app/playback/MoPartState.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <memory>

namespace {

// Extends the dialog scene with a second animation, run, and makes walk the player's current one,
// so that the control has a group to work on. The control edits that group's state directly; the
// tests therefore look at the group entries as well as at the controls.
class MultiAnimationCtrl_ : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        {
            // The inner block ends the guard as soon as run exists, so it covers this one step and
            // nothing after it.
            MoUndoRecordingGuard recordingOff;
            run = pack->createAnime(u"run", true, false);
        }
        MoAnimePlayer::instance()->change(walk);
    }
    void TearDown() override {
        // The player lets go of walk before the scene that supplies it is torn down, the reverse
        // of the order in SetUp.
        MoAnimePlayer::instance()->change(nullptr);
        MoDialogScene::TearDown();
    }
    // Looked up through the player's current decoder at each call, so a check reads the present
    // state and not a copy taken earlier.
    static MoGroupAnimeState* group() { return MoGroupAnimeState::Check(MoAnimePlayer::instance()->decoder); }
    // Row i of ListBox1 stands for animes()[i], so the index found here is also the list row. An
    // animation that is not listed gives -1.
    static int indexOf(TMultiAnimationCtrl& dialog, MoAnime* anime) {
        for (std::size_t i = 0; i < dialog.animes().size(); ++i)
            if (dialog.animes()[i] == anime) return static_cast<int>(i);
        return -1;
    }
    MoAnime* run = nullptr;
};

TEST_F(MultiAnimationCtrl_, ASelectedCheckedAnimationTakesItsSettings) {
    auto dialog = std::make_unique<TMultiAnimationCtrl>(nullptr);
    EXPECT_EQ(dialog->Caption(), u"Multi Animation Preview - hero : walk");
    ASSERT_EQ(dialog->ListBox1->Count(), 3);
    const int runRow = indexOf(*dialog, run);
    ASSERT_GE(runRow, 0);
    EXPECT_EQ(dialog->ListBox1->ListItems(runRow)->Text(), u"hero : run");
    EXPECT_FALSE(dialog->NumberBox_alpha->Enabled()) << "nothing selected";

    // Both steps are needed for editing: the check creates the active group entry and the
    // selection ties the boxes to it. With no selection, or with an unchecked row selected, the
    // boxes stay disabled.
    dialog->ListBox1->ListItems(runRow)->SetIsChecked(true);
    dialog->ListBox1->SetItemIndex(runRow);
    MoGroupAnimeEntry* entry = group()->FindAnime(run);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->active);
    EXPECT_TRUE(dialog->NumberBox_alpha->Enabled()) << "editable at once";
    EXPECT_EQ(dialog->NumberBox_alpha->Value(), 100);

    dialog->Show();
    // SelectAll makes the typed text replace the old value; without it "50" would be added to the
    // "100" already there. Return then commits the entry.
    auto typeInto = [&](MoNumberBox* box, const char16_t* text) {
        box->SetFocus();
        box->SelectAll();
        MoUiTest::Type(dialog.get(), text);
        MoUiTest::KeyPress(dialog.get(), vkReturn);
    };
    typeInto(dialog->NumberBox_alpha, u"50");
    EXPECT_FLOAT_EQ(entry->root->alpha, 0.5f);
    typeInto(dialog->NumberBox1, u"12");
    EXPECT_EQ(entry->root->position.x, 12.0f);
    typeInto(dialog->NumberBox_startframe, u"4");
    EXPECT_EQ(entry->root->startFrameOffset, 4);
    // The box is emptied directly and its change handler called by hand with the box as sender.
    // The stored 4 must survive, not turn into 0.
    dialog->NumberBox_startframe->SetTextInternal(u"");
    dialog->Edit1Change(dialog->NumberBox_startframe);
    EXPECT_EQ(entry->root->startFrameOffset, 4) << "an empty box keeps the start frame";
    // Alpha is changed behind the dialog's back, then the row is deselected and selected again so
    // that the boxes reload: 0.333 is 33.3 percent, shown as 33.
    entry->root->alpha = 0.333f;
    dialog->ListBox1->SetItemIndex(-1);
    dialog->ListBox1->SetItemIndex(runRow);
    EXPECT_EQ(dialog->NumberBox_alpha->Text(), u"33");

    // The setup animation, unchecked: no entry is made for it.
    const int setupRow = indexOf(*dialog, setup);
    dialog->ListBox1->SetItemIndex(setupRow);
    EXPECT_FALSE(dialog->NumberBox_alpha->Enabled());
    // Back to the checked row, so the picture shows the boxes filled and enabled.
    dialog->ListBox1->SetItemIndex(runRow);
    EXPECT_TRUE(grab(dialog.get(), u"MultiAnimationCtrl"));
}

TEST_F(MultiAnimationCtrl_, CancelEscapeAndTheCloseBoxRestoreTheOpeningChecks) {
    // Makes run active before the control opens, so its check belongs to the opening state that
    // has to come back.
    MoGroupAnimeState::AddAnimation(MoAnimePlayer::instance()->decoder, run);
    struct Case {
        const char* what;
        void (*leave)(TMultiAnimationCtrl&);
        bool staysOpen;
    };
    const Case cases[] = {
        {"Cancel restores and stays open", [](TMultiAnimationCtrl& d) { MoUiTest::Click(d.Button_Cansel); }, true},
        {"Escape restores and closes", [](TMultiAnimationCtrl& d) { MoUiTest::KeyPress(&d, vkEscape); }, false},
        {"the close box restores", [](TMultiAnimationCtrl& d) { d.Close(); }, false},
    };
    for (const Case& c : cases) {
        bool open = false;
        // Registered before Execute, which returns only after the control has closed.
        whileShown<TMultiAnimationCtrl>([&](TMultiAnimationCtrl& shown) {
            const int runRow = indexOf(shown, run);
            EXPECT_TRUE(shown.ListBox1->ListItems(runRow)->IsChecked()) << c.what << ": the group's active one";
            // Clearing reaches the group at once, before OK, so each way out has to undo a change
            // already made.
            MoUiTest::Click(shown.ButtonAllClear);
            EXPECT_FALSE(group()->FindAnime(run)->active) << c.what;
            c.leave(shown);
            open = shown.ModalResult() == mrNone;
            // Cancel leaves the control open, so the test closes it itself; otherwise Execute
            // would not return.
            if (open) {
                EXPECT_TRUE(group()->FindAnime(run)->active) << c.what;
                shown.Close();
            }
        });
        TMultiAnimationCtrl::Execute();
        EXPECT_EQ(open, c.staysOpen) << c.what;
        // Being active again is also the starting condition of the next round.
        EXPECT_TRUE(group()->FindAnime(run)->active) << c.what;
    }
    // OK keeps what was checked.
    whileShown<TMultiAnimationCtrl>([](TMultiAnimationCtrl& shown) {
        // Runs after the restoring cases, because it leaves run inactive for good.
        MoUiTest::Click(shown.ButtonAllClear);
        MoUiTest::Click(shown.Button_OK);
    });
    TMultiAnimationCtrl::Execute();
    EXPECT_FALSE(group()->FindAnime(run)->active);
}

}  // namespace
