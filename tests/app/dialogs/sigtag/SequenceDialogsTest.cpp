// The sequence editor and its item editor over the hero project's "moves"
// pack: numbers and names made unique within the pack, rows in red for
// animations the project lacks, the item editor's choices, moves, and a
// working copy that only OK hands on.

#include "app/dialogs/TSequenceEditorDialog.h"
#include "app/dialogs/TSequenceItemEditorDialog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/sigtag/SigTagScene.h"

#include <functional>

namespace {

MoSequenceItem item(const char16_t* pack, const char16_t* anime, int count) {
    MoSequenceItem i;
    i.refAnimePack = pack;
    i.refAnime = anime;
    i.repeatCount = count;
    return i;
}

// Each step is queued before the modal call it acts on, since that call returns only once its
// dialog has closed. The expectations after edit or MoShowModal therefore run when the step is
// already over.
class SequenceDialogsTest : public SigTagScene {
protected:
    void SetUp() override {
        SigTagScene::SetUp();
        // The loop keeps the last pack it visits, so the fixture counts on a project with a single
        // sequence pack. With none, moves stays null and setup stops at the assertion.
        for (const auto& [path, pack] : project->sequencepacks_) moves = pack;
        ASSERT_NE(moves, nullptr);
        intro = moves->sequence(u"intro");
        ASSERT_NE(intro, nullptr);
    }
    // Adds a sequence of the name and number to the pack, below undo.
    void addSequence(const char16_t* name, int index) {
        MoUndoRecordingGuard below;
        MoSequence* sequence = moves->createSequence(name, index, true);
        // The tests count on exactly these names and numbers. One that was adjusted on creation
        // fails here instead of as a puzzling mismatch in a dialog box later.
        ASSERT_EQ(sequence->name, UnicodeString(name));
        ASSERT_EQ(sequence->index, index);
    }
    // Runs the editor on the sequence with the step inside; true on OK.
    bool edit(const MoSequence& sequence, MoSequence& edited, std::function<void(TSequenceEditorDialog&)> step) {
        MoUiTest::Later([step = std::move(step)] {
            MoUiTest::ProcessEvents(5);
            TSequenceEditorDialog* dialog = MoShownForm<TSequenceEditorDialog>();
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
            // A failed ASSERT only returns from the step and would leave the modal loop running.
            // Ending it with mrAbort lets the test finish, and edit then reports false.
            if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrAbort);
        });
        return MoOpenSequenceEditor(nullptr, sequence, edited);
    }
    // The step runs inside the next item editor.
    static void inItemEditor(std::function<void(TSequenceItemEditorDialog&)> step) {
        // Call this before the action that opens the item editor. From inside a step of edit it
        // nests: the inner step runs while the click that opened the item editor is still waiting.
        MoUiTest::Later([step = std::move(step)] {
            MoUiTest::ProcessEvents(5);
            TSequenceItemEditorDialog* dialog = MoShownForm<TSequenceItemEditorDialog>();
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
            if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrAbort);
        });
    }
    static void retype(TCommonCustomForm* form, TEdit* edit, const UnicodeString& text) {
        // Keys are sent to the form, so the box needs the focus first. Backspace over the full
        // selection clears the old text even when the new text is empty and typing would send
        // nothing.
        edit->SetFocus();
        edit->SelectAll();
        MoUiTest::KeyPress(form, vkBack);
        MoUiTest::Type(form, text);
    }
    // An animation of the hero pack, below undo.
    MoAnime* addAnime(const char16_t* name) {
        MoUndoRecordingGuard below;
        return hero->createAnime(name, true, false);
    }

    MoSequencePack* moves = nullptr;
    MoSequence* intro = nullptr;
};

}  // namespace

TEST_F(SequenceDialogsTest, NumbersAndNamesStayUniqueInThePack) {
    // With intro at 0 these take numbers 1 and 2. A typed 2 therefore falls back to 0, the lowest
    // number not held by a sequence other than the edited one.
    addSequence(u"loop", 1);
    addSequence(u"outro", 2);
    struct Case {
        const char* what;
        TEdit* TSequenceEditorDialog::*box;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {"a number another sequence has: the lowest free one", &TSequenceEditorDialog::TextBoxIndex, u"2", u"0"},
        {"a free number", &TSequenceEditorDialog::TextBoxIndex, u"5", u"5"},
        {"its own number", &TSequenceEditorDialog::TextBoxIndex, u"0", u"0"},
        {"a name another sequence has", &TSequenceEditorDialog::TextBoxName, u"loop", u"loop_1"},
        {"its own name", &TSequenceEditorDialog::TextBoxName, u"intro", u"intro"},
        {"an empty name", &TSequenceEditorDialog::TextBoxName, u"", u""},
    };
    for (const Case& c : cases) {
        MoSequence edited;
        // Each case opens a new editor on intro and cancels it, so no case sees what an earlier
        // one typed. The return value is of no interest here.
        edit(*intro, edited, [&](TSequenceEditorDialog& d) {
            retype(&d, d.*c.box, c.typed);
            // Tab takes the focus off the box, and the corrected text is expected at once, while
            // the dialog is still open.
            MoUiTest::KeyPress(&d, vkTab);
            EXPECT_EQ((d.*c.box)->Text(), UnicodeString(c.shown)) << c.what;
            MoUiTest::Click(d.ButtonCancel);
        });
    }
    // Now loop and loop_1 are both taken, so a typed "loop" has to go on to loop_2. Numbers 1, 2
    // and 3 are taken as well, so a typed 3 gives 0.
    addSequence(u"loop_1", 3);
    MoSequence edited;
    ASSERT_TRUE(edit(*intro, edited, [](TSequenceEditorDialog& d) {
        retype(&d, d.TextBoxName, u"loop");
        // No Tab follows this edit. OK is clicked with the number box edited last, so the result
        // has to be right without a separate step out of the box.
        retype(&d, d.TextBoxIndex, u"3");
        MoUiTest::Click(d.ButtonOK);
    }));
    EXPECT_EQ(edited.name, u"loop_2") << "made unique on close";
    EXPECT_EQ(edited.index, 0) << "the lowest number no other sequence has";
    // Outside a pack both are taken as typed.
    MoSequence free;
    free.copy(*intro);
    // Cleared after the copy, so that nothing copied can put a pack back. The name loop and the
    // number 1 are in use in moves, yet must now be kept.
    free.pack_ = nullptr;
    ASSERT_TRUE(edit(free, edited, [](TSequenceEditorDialog& d) {
        retype(&d, d.TextBoxName, u"loop");
        retype(&d, d.TextBoxIndex, u"1");
        MoUiTest::Click(d.ButtonOK);
    }));
    EXPECT_EQ(edited.name, u"loop");
    EXPECT_EQ(edited.index, 1);
}

TEST_F(SequenceDialogsTest, RowsOfMissingAnimationsAreRedAndTheListEdits) {
    MoSequence start;
    start.copy(*intro);
    start.type = MoSequenceType::top;
    // One row per situation: pack and animation both found, the pack found without the animation,
    // and a pack that does not exist although its animation name does in hero.
    start.list = {item(u"hero", u"walk", 2), item(u"hero", u"gone", 1), item(u"nopack", u"walk", 4)};
    MoSequence edited;
    ASSERT_TRUE(edit(start, edited, [this](TSequenceEditorDialog& d) {
        EXPECT_EQ(d.Caption(), u"Sequence Editor");
        EXPECT_EQ(MoRowTexts(d.ListBoxList),
                  (std::vector<UnicodeString>{u"hero : walk  <2>", u"hero : gone  <1>", u"nopack : walk  <4>"}));
        const char16_t* styles[] = {u"ListBoxSequenceItemstyle", u"ListBoxErrorSequenceItemstyle",
                                    u"ListBoxErrorSequenceItemstyle"};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.ListBoxList->ListItems(i)->StyleLookup(), styles[i]) << i;
        EXPECT_EQ(d.ComboBoxType->Text(), u"Loop all");
        EXPECT_EQ(d.ComboBoxType->Items()->Count(), 3);
        // Row 1 is the "gone" item. The first Move Up brings it to row 0 and the second finds it
        // at the top already, leaving gone, walk, nopack.
        d.ListBoxList->SetItemIndex(1);
        grab(&d, "SequenceEditorDialog");
        // Move up and down keep the moved row selected; the ends do nothing.
        MoUiTest::Click(d.ButtonMoveUp);
        EXPECT_EQ(d.ListBoxList->ItemIndex(), 0);
        MoUiTest::Click(d.ButtonMoveUp);
        EXPECT_EQ(MoRowTexts(d.ListBoxList)[0], u"hero : gone  <1>");
        // Row 2 is the last, so Move Down changes nothing and the selection stays on it. Remove
        // then takes out the nopack item and leaves no row selected.
        d.ListBoxList->SetItemIndex(2);
        MoUiTest::Click(d.ButtonMoveDown);
        MoUiTest::Click(d.ButtonRemoveItem);
        EXPECT_EQ(d.ListBoxList->ItemIndex(), -1);
        // Add appends whatever is selected: the first pack's first animation.
        d.ListBoxList->SetItemIndex(0);
        // Has to be queued before the click on Add, which comes back only after the item editor
        // has closed.
        inItemEditor([](TSequenceItemEditorDialog& e) { MoUiTest::Click(e.ButtonOK); });
        MoUiTest::Click(d.ButtonAddItem);
        // This test adds no animation to hero, so walk is the first one offered.
        EXPECT_EQ(MoRowTexts(d.ListBoxList).back(), u"hero : walk  <1>");
        d.ComboBoxType->SetItemIndex(1);
        MoUiTest::Click(d.ButtonOK);
    }));
    // Three rows at the start, one removed and one added.
    EXPECT_EQ(edited.list.size(), 3u);
    EXPECT_EQ(edited.type, MoSequenceType::keep);
}

TEST_F(SequenceDialogsTest, TheItemEditorOffersThePacksAndTheirAnimations) {
    // The list puts jump ahead of walk although it is created later. The stored walk is therefore
    // row 1, and a default choice of the first animation gives jump.
    addAnime(u"jump");   // beside the scene's walk
    MoSequenceItem chosen;
    MoSequenceItem edited = item(u"hero", u"walk", 3);
    // The stored item: its pack and animation chosen, its count shown.
    inItemEditor([&](TSequenceItemEditorDialog& e) {
        EXPECT_EQ(e.Caption(), u"Sequence Animation Editor");
        EXPECT_EQ(MoRowTexts(e.ListBoxAnimationPack), (std::vector<UnicodeString>{u"hero", u"villain"}));
        EXPECT_EQ(MoRowTexts(e.ListBoxAnimation), (std::vector<UnicodeString>{u"jump", u"walk"})) << "no setup";
        EXPECT_EQ(e.ListBoxAnimation->ItemIndex(), 1);
        EXPECT_EQ(e.TextBoxRepeatCount->Text(), u"3");
        grab(&e, "SequenceItemEditorDialog");
        // Another pack clears the animation and OK with it; villain has only its setup.
        e.ListBoxAnimationPack->SetItemIndex(1);
        EXPECT_EQ(e.ListBoxAnimation->Count(), 0);
        EXPECT_FALSE(e.ListBoxAnimation->Enabled());
        EXPECT_FALSE(e.ButtonOK->Enabled());
        MoUiTest::Click(e.ButtonOK);
        EXPECT_TRUE(e.Visible()) << "OK without an animation keeps the dialog";
        // Going back to hero does not bring the earlier choice of walk back. OK stays disabled
        // until an animation is picked again.
        e.ListBoxAnimationPack->SetItemIndex(0);
        EXPECT_FALSE(e.ButtonOK->Enabled());
        e.ListBoxAnimation->SetItemIndex(0);
        EXPECT_TRUE(e.ButtonOK->Enabled());
        // A repeat count of 0 becomes 1.
        retype(&e, e.TextBoxRepeatCount, u"0");
        MoUiTest::KeyPress(&e, vkTab);
        EXPECT_EQ(e.TextBoxRepeatCount->Text(), u"1");
        MoUiTest::Click(e.ButtonOK);
    });
    TSequenceItemEditorDialog dialog(nullptr);
    dialog.SetSequenceItem(edited);
    // The step queued above runs inside this call, although it stands before the dialog in the
    // text.
    ASSERT_EQ(MoShowModal(&dialog), mrOk);
    chosen = dialog.GetSequenceItem();
    EXPECT_EQ(chosen.refAnimePack, u"hero");
    EXPECT_EQ(chosen.refAnime, u"jump");
    EXPECT_EQ(chosen.repeatCount, 1);

    // A new item: the first pack and its first animation, count 1. A missing
    // animation of a pack that exists: the pack and its first animation.
    for (const MoSequenceItem& start : {MoSequenceItem(), item(u"hero", u"gone", 2)}) {
        // A queued step serves one dialog only, so each pass queues its own.
        inItemEditor([](TSequenceItemEditorDialog& e) {
            EXPECT_EQ(e.ListBoxAnimationPack->ItemIndex(), 0);
            EXPECT_EQ(e.ListBoxAnimation->ItemIndex(), 0);
            EXPECT_TRUE(e.ButtonOK->Enabled());
            MoUiTest::Click(e.ButtonOK);
        });
        TSequenceItemEditorDialog again(nullptr);
        again.SetSequenceItem(start);
        ASSERT_EQ(MoShowModal(&again), mrOk);
        EXPECT_EQ(again.GetSequenceItem().refAnime, u"jump");
        // Only the animation is replaced: the item that named "gone" comes back as jump with its
        // count of 2.
        EXPECT_EQ(again.GetSequenceItem().repeatCount, start.repeatCount);
    }
}

TEST_F(SequenceDialogsTest, CancelLeavesTheSequence) {
    // Copied by value, because a reference into the list would compare the item with itself
    // afterwards.
    const MoSequenceItem stored = intro->list.at(0);
    MoSequence edited;
    // A marker in the output shows that a cancelled editor does not write to it at all.
    edited.name = u"untouched";
    EXPECT_FALSE(edit(*intro, edited, [](TSequenceEditorDialog& d) {
        // Removes the only item and changes the name, so both the list and a plain field of intro
        // would show a leak from the working copy.
        d.ListBoxList->SetItemIndex(0);
        MoUiTest::Click(d.ButtonRemoveItem);
        retype(&d, d.TextBoxName, u"other");
        MoUiTest::KeyPress(&d, vkEscape);
    }));
    EXPECT_EQ(edited.name, u"untouched");
    EXPECT_EQ(intro->name, u"intro");
    ASSERT_EQ(intro->list.size(), 1u);
    EXPECT_EQ(intro->list[0].refAnime, stored.refAnime);
}
