// Dragging a value on a row and the relative edit through the operand box:
// one undo step each, the pointer put back, live applications never add up.

#include "tests/app/views/attribute/AttributeScene.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <cmath>
#include <functional>

namespace {

class AttributeEdit : public AttributeScene {
protected:
    void SetUp() override {
        AttributeScene::SetUp();
        body = addPart(u"body", MoPartType::normal);
        panel->state().mousePos = [this] { return mouse; };
        panel->state().setMousePos = [this](TPointF p) {
            mouse = p;
            warps.push_back(p);
        };
    }
    TRectangle* background(MoAttributeKind kind) { return row(kind)->background; }
    // A press on the row's empty part at the screen point, a move by (dx, dy).
    void press(MoAttributeKind kind) {
        reveal(background(kind));
        mouse = TPointF(500, 400);
        MoUiTest::MouseDown(background(kind), TPointF(100, 12));
    }
    void moveBy(MoAttributeKind kind, float dx, float dy) {
        mouse = TPointF(500 + dx, 400 + dy);
        MoUiTest::MouseMove(background(kind), TPointF(100 + dx, 12 + dy));
    }
    void release(MoAttributeKind kind) { MoUiTest::MouseUp(background(kind), TPointF(100, 12)); }

    MoNumberBox* operandBox(MoAttributeKind kind) { return row(kind)->operandSpin->box; }
    // The pointer over the row's operand box, which the row then shows.
    MoNumberBox* hoverOperand(MoAttributeKind kind) {
        MoNumberBox* box = operandBox(kind);
        reveal(background(kind));
        MoUiTest::MouseMoveTo(panel.get(), box->ParentControl()->LocalToAbsolute(TPointF(4, 4)));
        panel->RowHover(background(kind));
        return box;
    }
    // Shows the operand box, clicks into it and types.
    void enterOperand(MoAttributeKind kind, const UnicodeString& text) {
        MoNumberBox* box = hoverOperand(kind);
        ASSERT_TRUE(box->IsVisibleOnScreen());
        MoUiTest::Click(box);
        MoUiTest::Type(panel.get(), text);
    }
    void leave() {
        panel->SetFocused(nullptr);
        MoUiTest::ProcessEvents();
    }

    MoPart* body = nullptr;
    TPointF mouse;
    std::vector<TPointF> warps;
};

TEST_F(AttributeEdit, DragStepsByTheTraitsStepAsOneUndoStep) {
    key(body, MoAttributeKind::SCLX, 0, 1.0f);
    show(body);
    press(MoAttributeKind::SCLX);
    moveBy(MoAttributeKind::SCLX, 3, 0);
    moveBy(MoAttributeKind::SCLX, 7, 3);
    EXPECT_NEAR(floatAt(body, MoAttributeKind::SCLX, 0), 1.4f, 1e-5) << "steps = trunc(7 - 3)";
    EXPECT_FALSE(MoEditOperations::isUndoRecording()) << "recording off after the first step";
    release(MoAttributeKind::SCLX);
    EXPECT_NEAR(floatAt(body, MoAttributeKind::SCLX, 0), 1.4f, 1e-5);
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    EXPECT_FALSE(gIsMouseDragging);
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0].X, 500);
    EXPECT_EQ(warps[0].Y, 400);
    EXPECT_EQ(undoSteps(), 1);
    undo();
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 1);
}

TEST_F(AttributeEdit, LessThanAPointIsNoStep) {
    key(body, MoAttributeKind::SCLX, 0, 1.0f);
    show(body);
    press(MoAttributeKind::SCLX);
    moveBy(MoAttributeKind::SCLX, 0.6f, 0);
    release(MoAttributeKind::SCLX);
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 1);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(AttributeEdit, NoDragOnBoolRowsOrWithoutAKeyToChange) {
    show(body);
    panel->CheckBox_CreateKey->SetIsChecked(false);
    press(MoAttributeKind::SCLX);
    EXPECT_EQ(panel->state().dragSource, nullptr) << "no key, create-key off";
    release(MoAttributeKind::SCLX);
    panel->CheckBox_CreateKey->SetIsChecked(true);
    press(MoAttributeKind::HIDE);
    EXPECT_EQ(panel->state().dragSource, nullptr) << "a bool row";
    release(MoAttributeKind::HIDE);
}

// A drag that never sees its release ends all the same: recording and the
// views' refreshes back, its group closed, the drag one step.
TEST_F(AttributeEdit, DragEndedWithoutReleaseLeavesNoGroupOpenAndRecordingOn) {
    struct Case {
        const char* what;
        std::function<void()> end;
        const char16_t* later;   // a Y scale typed afterwards
    } cases[] = {
        {"the panel hidden", [&] { panel->Hide(); }, u"3"},
        {"a modal run takes the pointer", [] { MoModalRun run; }, u"4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(body, MoAttributeKind::SCLX, 0, 1.0f);
        show(body);
        const int steps = undoSteps();
        press(MoAttributeKind::SCLX);
        moveBy(MoAttributeKind::SCLX, 5, 0);
        ASSERT_FALSE(MoEditOperations::isUndoRecording());
        ASSERT_TRUE(MoUndoBuffer::isGrouping());
        c.end();
        EXPECT_TRUE(MoEditOperations::isUndoRecording());
        EXPECT_FALSE(MoUndoBuffer::isGrouping());
        EXPECT_TRUE(MoUndoBuffer::isViewUpdateEnabled());
        EXPECT_EQ(panel->state().dragSource, nullptr);
        EXPECT_NEAR(floatAt(body, MoAttributeKind::SCLX, 0), 1.5f, 1e-5);
        EXPECT_EQ(undoSteps(), steps + 1);
        panel->Show();
        typeValue(MoAttributeKind::SCLY, c.later);
        EXPECT_EQ(undoSteps(), steps + 2) << "a later edit is a step of its own";
    }
}

TEST_F(AttributeEdit, LiveOperandNeverAddsUpAndEscapeTakesItBack) {
    key(body, MoAttributeKind::SCLX, 0, 1.5f);
    show(body);
    enterOperand(MoAttributeKind::SCLX, u"2");
    EXPECT_EQ(operandBox(MoAttributeKind::SCLX)->Text(), u"*2");
    MoUiTest::KeyPress(panel.get(), vkUp);
    MoUiTest::KeyPress(panel.get(), vkUp);
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 3);
    MoUiTest::KeyPress(panel.get(), vkEscape);
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 1.5f);
    EXPECT_EQ(operandBox(MoAttributeKind::SCLX)->Text(), u"*1");
}

// Dragging on the operand box applies the operand while the button is held,
// one step that leaving the box makes final; the release puts the pointer
// back where the press was.
TEST_F(AttributeEdit, DragOnTheOperandBoxAppliesLiveAsOneStep) {
    key(body, MoAttributeKind::POSX, 0, -32.0f);
    show(body);
    MoNumberBox* box = hoverOperand(MoAttributeKind::POSX);
    ASSERT_TRUE(box->IsVisibleOnScreen());
    // The pointer has gone on by the time the panel hears the press: the
    // release puts it back where the press was.
    mouse = TPointF(500, 400);
    MoUiTest::MouseDown(box, TPointF(10, 10));
    MoUiTest::MouseMove(box, TPointF(20, 10));
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -22) << "applied while held";
    MoUiTest::MouseMove(box, TPointF(30, 10));
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -12) << "the next value replaces the last";
    EXPECT_EQ(box->Text(), u"+20");
    EXPECT_EQ(undoSteps(), 1);
    MoUiTest::MouseUp(box, TPointF(30, 10));
    ASSERT_EQ(warps.size(), 1u);
    const TPointF pressed = box->LocalToScreen(TPointF(10, 10));
    EXPECT_EQ(warps[0].X, std::trunc(pressed.X));
    EXPECT_EQ(warps[0].Y, std::trunc(pressed.Y));
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -12);
    leave();
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -12) << "leaving keeps the drag's value";
    EXPECT_EQ(box->Text(), u"+0");
    EXPECT_EQ(undoSteps(), 1);
    undo();
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -32);
}

// A drag on the operand box that a modal run cuts off is over there and
// then: its live value stays, automatic backup is free to run, and the
// box's next change (its wheel, a spin) applies its operand again.
TEST_F(AttributeEdit, AnOperandDragCutOffByAModalRunEndsThere) {
    key(body, MoAttributeKind::POSX, 0, -32.0f);
    show(body);
    MoNumberBox* box = hoverOperand(MoAttributeKind::POSX);
    MoUiTest::MouseDown(box, TPointF(10, 10));
    MoUiTest::MouseMove(box, TPointF(20, 10));
    ASSERT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -22);
    {
        // The run's window takes the release.
        MoModalRun run;
        TForm dialog(nullptr);
        auto* inside = new TRectangle(&dialog);
        inside->SetParent(&dialog);
        inside->SetBounds(0, 0, 50, 50);
        dialog.Show();
        MoUiTest::MouseUp(inside, {10, 10});
        dialog.Hide();
    }
    EXPECT_FALSE(gIsMouseDragging);
    EXPECT_TRUE(warps.empty()) << "the pointer stays where the run found it";
    MoUiTest::MouseMove(box, TPointF(40, 10));
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -22) << "no drag without the button";
    box->SetValue(15);
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -17) << "the box's next change replaces the drag's";
    leave();
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::POSX, 0), -17);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(AttributeEdit, OperandsAppliedOnLeaving) {
    struct Case {
        const char* what;
        MoAttributeKind kind;
        float start;
        const char16_t* typed;
        float result;
    } cases[] = {
        {"a factor", MoAttributeKind::SCLX, 1.5f, u"2", 3},
        {"a negative factor: '*', '-', 2", MoAttributeKind::SCLX, 1.5f, u"-2", -3},
        {"dividing by 0 changes nothing", MoAttributeKind::SCLX, 1.5f, u"/0", 1.5f},
        {"an amount beyond 999 is clamped", MoAttributeKind::POSX, 1, u"5000", 1000},
        {"a negative amount", MoAttributeKind::POSX, 1, u"-5", -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(body, c.kind, 0, c.start);
        show(body);
        const int steps = undoSteps();
        enterOperand(c.kind, c.typed);
        leave();
        EXPECT_FLOAT_EQ(floatAt(body, c.kind, 0), c.result);
        EXPECT_EQ(operandBox(c.kind)->Text(), row(c.kind)->operatorText == u"+" ? u"+0"
                                                                                 : row(c.kind)->operatorText + u"1");
        if (c.result != c.start) {
            EXPECT_EQ(undoSteps(), steps + 1);
        }
    }
}

TEST_F(AttributeEdit, OperandTypedFromTheKeyboardAppliesOnceOnLeaving) {
    key(body, MoAttributeKind::SCLX, 0, 1.5f);
    show(body);
    reveal(background(MoAttributeKind::SCLX));
    panel->RowHover(background(MoAttributeKind::SCLX));
    operandBox(MoAttributeKind::SCLX)->SetFocus();
    MoUiTest::Type(panel.get(), u"2");
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 1.5f) << "nothing before leaving";
    leave();
    EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::SCLX, 0), 3);
    EXPECT_EQ(undoSteps(), 1);
}

// A factor stays a factor in pixel units; an added amount is in pixels;
// the box shows the operand as typed while it is applied live.
TEST_F(AttributeEdit, OperandsOnUvTranslationInPixels) {
    MoCell* cell = addCell(addCellMap(u"cellmaps/wide.moce", 512, 256), u"wide");
    project->settings_.coordUnit = MoCoordUnit::pix;
    panel->Rebuild(project);
    key(body, MoAttributeKind::CELL, 0, MoCellRef(cell));
    struct Case {
        const char* what;
        const char16_t* typed;
        float stored;
    } cases[] = {
        {"doubled", u"*2", 1.0f},
        {"128 pixels added", u"+128", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(body, MoAttributeKind::UVTX, 0, 0.5f);
        show(body);
        enterOperand(MoAttributeKind::UVTX, c.typed);
        EXPECT_EQ(operandBox(MoAttributeKind::UVTX)->Text(), c.typed) << "the operand stays as typed";
        leave();
        EXPECT_FLOAT_EQ(floatAt(body, MoAttributeKind::UVTX, 0), c.stored);
    }
}

}  // namespace
