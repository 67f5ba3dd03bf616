// The user-data editor: the key exactly at the frame, the parts switched
// on by their boxes, a click or a typed key into a dimmed input, the memo's
// lines, the byte count, pending digits committed before the context
// changes, the last value written again, the create-key switch, and the
// window's settings.

#include "tests/app/editors/toolwindows/ToolWindowScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/model/MoPart.h"
#include "app/model/MoUserData.h"
#include "app/project/MoProject.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

namespace {

// Scene with one selected part, "body", shown in the editor at frame 4, and a second part, "arm",
// for tests that change parts. Edits reach the scene as USER keys, which the tests read back
// through keyHere().
class UserDataEditor : public ToolWindowScene {
protected:
    void SetUp() override {
        ToolWindowScene::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it is checked
        // here before parts are added to a scene that may be half built. GoogleTest still calls
        // TearDown() then, where resetting an empty editor does nothing.
        ASSERT_FALSE(HasFatalFailure());
        part = addPart(u"body");
        other = addPart(u"arm");
        select({part}, part, 4);
        editor = std::make_unique<TMoV4UserDataEditor>(nullptr);
        showOn(*editor, part, 4);
    }
    void TearDown() override {
        // The window was handed the scene's project, animation and part, so it goes before the
        // base class takes the scene down.
        editor.reset();
        ToolWindowScene::TearDown();
    }
    // Reads the key stored in the scene, not what the controls show. A null part stands for
    // "body", and the result is empty when keyAt() finds no key.
    std::optional<MoUserData> keyHere(MoPart* of = nullptr, int frame = 4) {
        return keyAt<MoUserData>(of ? of : part, MoAttributeKind::USER, frame);
    }
    // The text is sent to the form, so the input must have the focus first to be the one that
    // receives it.
    void typeInto(TControl* input, const UnicodeString& text) {
        input->SetFocus();
        MoUiTest::Type(editor.get(), text);
    }

    MoPart* part = nullptr;
    MoPart* other = nullptr;
    std::unique_ptr<TMoV4UserDataEditor> editor;
};

TEST_F(UserDataEditor, AFrameWithoutAKeyShowsEveryPartOffAndTheKeyAtItsFrameOnly) {
    for (TCheckBox* box : {editor->IntegerCheckBox, editor->RectCheckBox, editor->PosCheckBox, editor->StringCheckBox})
        EXPECT_FALSE(box->IsChecked()) << box->Name().ToUtf8();
    // Half opacity marks the inputs of a part that is off; they stay usable, as the layout is
    // still enabled.
    EXPECT_EQ(editor->RectLeftNumberBox->Opacity(), 0.5f);
    EXPECT_TRUE(editor->EntireLayout->Enabled());
    MoUserData stored;
    stored.usePoint = true;
    stored.point = {7, -8};
    key(part, MoAttributeKind::USER, 6, stored);
    editor->onChangeTime(5);
    EXPECT_FALSE(editor->PosCheckBox->IsChecked()) << "no key exactly here: nothing interpolated";
    editor->onChangeTime(6);
    EXPECT_TRUE(editor->PosCheckBox->IsChecked());
    // The stored key changes while the editor already shows frame 6. The same frame number then
    // causes no new read, so the box keeps its old check mark even though usePoint is now false.
    stored.usePoint = false;
    key(part, MoAttributeKind::USER, 6, stored);
    editor->onChangeTime(6);
    EXPECT_TRUE(editor->PosCheckBox->IsChecked()) << "the frame shown already: nothing read again";
    EXPECT_EQ(editor->PosYNumberBox->Text(), u"-8");
    EXPECT_EQ(editor->PosXNumberBox->Opacity(), 1.0f);
    part->locked = true;
    // onUpdate() makes the editor take in the lock without a change of frame. Only the layout is
    // disabled: the 7 from the stored point stays readable.
    editor->onUpdate();
    EXPECT_FALSE(editor->EntireLayout->Enabled()) << "a locked part shows its value, disabled";
    EXPECT_EQ(editor->PosXNumberBox->Text(), u"7");
}

TEST_F(UserDataEditor, AClickOrATypedKeyIntoADimmedInputSwitchesItsPartOn) {
    // A click stays in the input clicked.
    MoUiTest::Click(editor->PosYNumberBox);
    EXPECT_TRUE(editor->PosCheckBox->IsChecked());
    EXPECT_TRUE(editor->PosYNumberBox->IsFocused());
    std::optional<MoUserData> key = keyHere();
    ASSERT_TRUE(key) << "switching the part on commits";
    EXPECT_TRUE(key->usePoint);
    EXPECT_FALSE(key->useRect);
    // A key moves to the part's first input.
    typeInto(editor->RectBottomNumberBox, u"5");
    // The 5 is typed into the bottom input, yet the focus ends on the left one. The point switched
    // on by the earlier click must survive this second commit, which is why both flags are checked
    // below.
    EXPECT_TRUE(editor->RectCheckBox->IsChecked());
    EXPECT_TRUE(editor->RectLeftNumberBox->IsFocused());
    key = keyHere();
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->useRect);
    EXPECT_TRUE(key->usePoint);
}

TEST_F(UserDataEditor, MemoLinesJoinWithALineFeedAndTheBytesAreCounted) {
    project->settings_.strictVer4 = true;
    // Checking the box from code also moves the focus to the memo, and the commit below depends on
    // that: taking the focus away is what stores the text.
    editor->StringCheckBox->SetIsChecked(true);
    ASSERT_TRUE(editor->StringMemo->IsFocused());
    editor->StringMemo->Lines()->SetText(u"a\nb");
    editor->SetFocused(nullptr);
    std::optional<MoUserData> key = keyHere();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->string, u"a\nb");
    struct Case {
        const char* what;
        UnicodeString text;
        const char16_t* shown;
        TAlphaColor colour;
    } cases[] = {
        {"an accented letter is two bytes", u"\u00e9", u"2 bytes", 0xFFFFFFFF},
        {"more than 255 bytes under the Ver.4 limit: red, yet stored", UnicodeString(std::u16string(300, u'x')),
         u"300 bytes", 0xFFFF4040},
    };
    // The focus is set before the text, so that clearing it afterwards is a real loss of focus and
    // commits. The label counts bytes, not characters: one accented letter gives 2. With
    // strictVer4 on, 300 is over the limit of 255 and turns the label red, but the key still gets
    // the whole text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->StringMemo->SetFocus();
        editor->StringMemo->SetText(c.text);
        editor->SetFocused(nullptr);
        key = keyHere();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->string, c.text);
        EXPECT_EQ(editor->StringLengthLabel->Text(), c.shown);
        EXPECT_EQ(editor->StringLengthLabel->Color(), c.colour);
    }
}

TEST_F(UserDataEditor, TypedDigitsGoToTheOldPartWhenThePartChanges) {
    editor->IntegerCheckBox->SetIsChecked(true);
    ASSERT_TRUE(editor->IntegerNumberBox->IsFocused());
    // Selecting the old text makes the digits replace it; otherwise 77 would be added to what the
    // input already shows.
    editor->IntegerNumberBox->SelectAll();
    MoUiTest::Type(editor.get(), u"77");
    EXPECT_TRUE(editor->valueChanged()) << "typing alone commits nothing";
    // The change of part has to write the pending 77 before the editor moves on. Were the order
    // reversed, the digits would land on "arm", where the test expects no key at all.
    gController.SetCurrentPart(other, MoAttributeKind::invalid, false);
    const std::optional<MoUserData> key = keyHere(part);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->integer, 77);
    EXPECT_FALSE(keyHere(other)) << "nothing went to the new part";
    EXPECT_EQ(editor->part(), other);
}

TEST_F(UserDataEditor, TheLastValueIsWrittenAgainAtAnotherFrame) {
    // No box is checked first: typing into the dimmed input switches the integer on, and Return
    // commits the 9.
    typeInto(editor->IntegerNumberBox, u"9");
    MoUiTest::KeyPress(editor.get(), vkReturn);
    ASSERT_TRUE(keyHere());
    EXPECT_EQ(keyHere()->integer, 9);
    // The scene's timeline and the window are both moved to 11, so that they agree on the frame of
    // the new key. There is no key there yet, hence the unchecked box, but the editor still
    // remembers the value last committed.
    timeline.frame = 11;
    editor->onChangeTime(11);
    EXPECT_FALSE(editor->IntegerCheckBox->IsChecked());
    MoUiTest::Click(editor->SetLastValueButton);
    const std::optional<MoUserData> again = keyHere(part, 11);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->useInteger);
    EXPECT_EQ(again->integer, 9);
    EXPECT_EQ(editor->IntegerNumberBox->Text(), u"9") << "the controls follow the commit";
}

TEST_F(UserDataEditor, WithTheCreateKeySwitchOffNoKeyIsMade) {
    // With the switch off, an edit at a frame without a key is dropped instead of creating one.
    sCreateKeyAtSetValue = false;
    editor->IntegerCheckBox->SetIsChecked(true);
    EXPECT_FALSE(keyHere());
    MoUserData stored;
    key(part, MoAttributeKind::USER, 4, stored);
    // The key was stored behind the editor's back at the frame it already shows, so onUpdate() is
    // used to make it read again; onChangeTime(4) would be ignored as the same frame.
    editor->onUpdate();
    editor->PosCheckBox->SetIsChecked(true);
    ASSERT_TRUE(keyHere()) << "an existing key still takes the edit";
    EXPECT_TRUE(keyHere()->usePoint);
}

TEST_F(UserDataEditor, EscapeHidesAndTheZoomAndTheLayoutResetStand) {
    MoUiTest::KeyPress(editor.get(), vkEscape);
    EXPECT_FALSE(editor->Visible());
    // Hiding by Escape must also clear the shell's check mark for the command, or the two would
    // disagree about the window.
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowUserDataEditor"));
    MoUserDataEditorWindowSettings zoomed;
    zoomed.isFullScreen = true;
    editor->SetWindowSettings(&zoomed);
    MoWindowSettings captured;
    editor->GetWindowSettings(&captured);
    EXPECT_TRUE(captured.isFullScreen);
    EXPECT_FALSE(captured.isVisible);
    // The same settings object is filled a second time, so the zoom flag, true in the first
    // reading, proves here that the reset cleared it and that the default rectangle is back.
    editor->ResetWindowSettings();
    editor->Close();
    editor->GetWindowSettings(&captured);
    EXPECT_FALSE(captured.isVisible);
    EXPECT_FALSE(captured.isFullScreen);
    EXPECT_EQ(captured.size, MoRectOf<int>(100, 100, 350, 370));
}

TEST_F(UserDataEditor, TheKeysPartsShowCheckedWithTheirValues) {
    MoUserData stored;
    stored.useInteger = stored.useString = true;
    stored.integer = 42;
    stored.string = u"attack\nfrom the left";
    key(part, MoAttributeKind::USER, 4, stored);
    editor->onUpdate();
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(editor->IntegerCheckBox->IsChecked());
    EXPECT_EQ(editor->IntegerNumberBox->Text(), u"42");
    EXPECT_FALSE(editor->RectCheckBox->IsChecked());
    EXPECT_FALSE(editor->PosCheckBox->IsChecked());
    EXPECT_TRUE(editor->StringCheckBox->IsChecked());
    EXPECT_EQ(editor->StringMemo->Text(), u"attack\nfrom the left");
    // The line break counts as one byte: 6 for "attack", 1 for the line feed and 13 for "from the
    // left" make 20.
    EXPECT_EQ(editor->StringLengthLabel->Text(), u"20 bytes");
    // Saves a picture of the filled window; nothing is compared with it.
    MoUiTest::Grab(editor.get(), gxArtifactPath(u"forms/MoV4UserDataEditor.png"));
}

}  // namespace
