// The effect key editor: the key is written at the close only when the
// value changed (one undo step, none otherwise), a number still being
// typed is committed first, a negative speed only with the option.

#include "app/dialogs/keyeditors/TMoEffectAttrEditor.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

#include <functional>
#include <memory>

namespace {

// Drives the effect key editor over a scene whose current part is body at frame 2, first as a
// table of modal runs through Edit, then opened through Open and Show. A run is judged from three
// sides that must agree: the caller's value, the key read back from the walk animation and the
// number of undo steps. The cases share one editor and one project, so a case that writes a key
// undoes it before the next one begins.
class EffectAttrEditor : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        body->type = MoPartType::effect;   // effect keys belong to effect parts
        project->currentPart_ = body;
        hosts.timeline.frame = 2;
        editor = std::make_unique<TMoEffectAttrEditor>(nullptr);
        request.kinds = {MoAttributeKind::EFCT};
        request.createKey = true;
        request.valueMerge = assignKeyValue;
    }
    void TearDown() override {
        // The window goes first, while the scene it was made in still stands.
        editor.reset();
        MoDialogScene::TearDown();
    }
    const MoAttribute* efct() { return walk->anime(body)->getAttribute(MoAttributeKind::EFCT); }
    // Types into a field as a user does (its text replaced).
    static void typeInto(TMoEffectAttrEditor& shownEditor, TEdit* field, const char16_t* text) {
        // MoUiTest::Type is given the form and not the field, so the focus decides where the text
        // lands, and the selection makes it replace the old text.
        field->SetFocus();
        field->SelectAll();
        MoUiTest::Type(&shownEditor, text);
    }

    std::unique_ptr<TMoEffectAttrEditor> editor;
    MoKeyEditRequest request;
};

TEST_F(EffectAttrEditor, WritesOnlyAChangedValueAtTheCloseAsOneUndoStep) {
    struct Case {
        const char* what;
        bool negativeAllowed;
        std::function<void(TMoEffectAttrEditor&)> act;
        bool written;
        int startTime;
        float speed;
        bool independent;
    };
    // A case starts from a default MoEffectAttr (start 0, speed 1, not independent), so the
    // columns it does not touch expect those values. Typing "-2" without the option loses the sign
    // and leaves 2.
    const Case cases[] = {
        {"unchanged", false, [](TMoEffectAttrEditor& e) { MoUiTest::KeyPress(&e, vkEscape); }, false, 0, 1.0f, false},
        {"a start frame typed, Escape with the field focused",
         false, [](TMoEffectAttrEditor& e) {
             typeInto(e, e.StartTime_Edit, u"12");
             MoUiTest::KeyPress(&e, vkEscape);
         }, true, 12, 1.0f, false},
        {"no minus sign can be typed without the option",
         false, [](TMoEffectAttrEditor& e) {
             typeInto(e, e.Speed_Edit, u"-2");
             e.Close();
         }, true, 0, 2.0f, false},
        {"a negative speed with the option",
         true, [](TMoEffectAttrEditor& e) {
             typeInto(e, e.Speed_Edit, u"-2.5");
             e.Close();
         }, true, 0, -2.5f, false},
        {"independent", false, [](TMoEffectAttrEditor& e) {
             MoUiTest::Click(e.Independent_CheckBox);
             e.Close();
         }, true, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        options.effectPlaySpeedAcceptsNegative = c.negativeAllowed;
        const int before = undoSteps();
        MoEffectAttr value;
        // Set up ahead of Edit, because Edit returns after the window has closed and the action
        // has to happen while it is open.
        whileShown<TMoEffectAttrEditor>([&](TMoEffectAttrEditor& shownEditor) { c.act(shownEditor); });
        editor->Edit(value, request);
        EXPECT_EQ(undoSteps() - before, c.written ? 1 : 0) << c.what;
        EXPECT_EQ(value.startTime, c.startTime) << c.what;
        EXPECT_EQ(value.speed, c.speed) << c.what;
        EXPECT_EQ(value.independent, c.independent) << c.what;
        if (c.written) {
            MoEffectAttr stored;
            ASSERT_NE(efct(), nullptr) << c.what;
            efct()->value(2, &stored);
            EXPECT_TRUE(stored == value) << c.what;
            ASSERT_TRUE(gUndoBuffer->undo()) << c.what;
        }
        // The return value is read as the state before the call, so this checks what the run left
        // behind.
        EXPECT_TRUE(MoEditOperations::setUndoRecording(true)) << c.what << ": recording stays on";
    }
}

TEST_F(EffectAttrEditor, ShowsItsHintsAndIsGrabbed) {
    MoEffectAttr value;
    value.startTime = 24;
    value.speed = 1.5f;
    editor->Open(&value, &request);
    editor->Show();
    EXPECT_EQ(editor->Caption(), u"Effect Setting");
    EXPECT_EQ(editor->StartTime_Edit->Text(), u"24");
    EXPECT_EQ(editor->Speed_Edit->Text(), u"1.500");
    MoUiTest::MouseMove(editor->Speed_Edit, TPointF(4, 4));
    EXPECT_EQ(editor->Status_Text->Text(), u"Playback speed specified by multiplying factor.");
    EXPECT_TRUE(grab(editor.get(), u"MoEffectAttrEditor"));
    editor->Close();
    // Showing 1.5 as "1.500" must not count as a change when the window closes.
    EXPECT_EQ(undoSteps(), 0);
}

}  // namespace
