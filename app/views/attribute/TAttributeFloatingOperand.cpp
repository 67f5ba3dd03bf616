// The relative edit: the operand box beside a number row multiplies,
// divides or adds to every target key of the row's kind. Arrow keys and
// dragging on the box apply it live; each live application first undoes the
// previous one, Escape undoes it, leaving the box makes it final.

#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoShellHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/widgets/MoNumberBox.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/MoAttributeKeyRequest.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"

#include <algorithm>
#include <cmath>

using namespace attribute_panel;

namespace {

// Runs the shell's Undo without the views following the temporary state.
void undoLiveApplication() {
    FlagGuard temporal(gIgnoreUpdateByTemporalUndo);
    if (MoShellHost* shell = MoGetShellHost()) shell->ExecuteCommand(u"Undo");
}

// Whole numbers take the integer path, so 100 prints as "100" and not with a bare point behind it.
// Others are written to six places and lose their trailing zeros: 1.5 goes from "1.500000" to
// "1.5".
UnicodeString numberText(double v) {
    if (v == std::trunc(v)) return IntToStr(static_cast<std::int64_t>(v));
    std::string text = fixedText(v, 6).ToUtf8();
    text.erase(text.find_last_not_of('0') + 1);
    return UnicodeString::FromUtf8(text);
}

}  // namespace

// Starts a fresh edit: with operandLiveApplied cleared, the first ApplyOperand undoes nothing, and
// operandEntered is what later lets the exit handler apply what was typed.
void TAttributeFloating::onOperandBoxEnter(TObject* sender) {
    FloatingFormControlEnter(sender);
    if (state_->updating) return;
    WritingValueGuard writing(*state_);
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    MoNumberBox* box = state_->currentRow->operandSpin->box;
    box->mouseWheelDisabled = false;
    state_->operandLiveApplied = false;
    state_->currentRow->operandDirty = false;
    // The tracking handler is detached while the box is filled, so the starting text is not taken
    // for an edit.
    const TNotifyEvent tracking = box->OnChangeTracking;
    box->OnChangeTracking = nullptr;
    // The box starts at the operand that changes nothing, 1 for a factor and 0 for an amount, but
    // shows only the operator so that digits typed next follow it.
    if (state_->currentRow->operatorText == u"*" || state_->currentRow->operatorText == u"/") {
        box->SetValue(1);
        box->SetTextInternal(state_->currentRow->operatorText);
    } else {
        box->SetValue(0);
        box->SetTextInternal(u"+");
        box->SetTextInternal(u"+");
    }
    box->OnChangeTracking = tracking;
    state_->operandEntered = true;
}

void TAttributeFloating::onOperandBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState) {
    if (state_->writingValue) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    AttributeRow* row = state_->currentRow;
    MoNumberBox* box = row->operandSpin->box;
    const UnicodeString text = box->Text();
    // Digits must land behind the operator and its sign. The caret counts from 0 and At from 1: in
    // "*-" a caret at 0 moves to 1, finds the minus at position 2 and moves on to 2.
    if (keyChar >= u'0' && keyChar <= u'9' && !text.IsEmpty()) {
        const char16_t first = text.At(1);
        if (first == u'*' || first == u'/' || first == u'+' || first == u'-') {
            if (box->CaretPosition() == 0) box->SetCaretPosition(1);
            const int caret = box->CaretPosition();
            if (caret < text.Length() && text.At(caret + 1) == u'-') box->SetCaretPosition(caret + 1);
        }
        return;
    }
    // The operator kept in the row and the text shown can differ: a minus is stored as "+" with
    // "-" on display, so subtracting is adding a negative amount. Clearing key and keyChar keeps
    // the box from also inserting the character.
    auto setOperator = [&](const UnicodeString& op, const UnicodeString& shown) {
        WritingValueGuard writing(*state_);
        row->operatorText = op;
        box->SetTextInternal(shown);
        box->SetCaretPosition(shown.Length());
        box->ResetSelection();
        key = 0;
        keyChar = 0;
    };
    if (key == 0x6A || keyChar == u'*') return setOperator(u"*", u"*");
    if (key == 0x6F || key == 0xBF || keyChar == u'/') return setOperator(u"/", u"/");
    if (key == 0x6B || keyChar == u'+') return setOperator(u"+", u"+");
    // Behind a lone "*" or "/" the minus is the sign of the factor, giving "*-"; anywhere else it
    // starts a new negative amount.
    if (key == 0x6D || key == 0xBD || keyChar == u'-') {
        if (text == u"*" || text == u"/") return setOperator(text, text + u"-");
        return setOperator(u"+", u"-");
    }
    if (key == vkUp || key == vkDown) {
        WritingValueGuard writing(*state_);
        // ApplyOperand returns at once unless the row is dirty, so the flag has to be set before
        // the call.
        row->operandDirty = true;
        ApplyOperand();
        key = 0;
        return;
    }
    if (key == vkEscape) {
        {
            WritingValueGuard writing(*state_);
            row->operandDirty = false;
            resetOperandDisplay(row);
        }
        // Undo runs only while a live application stands; otherwise it would take back an
        // unrelated earlier step. Clearing the flag afterwards stops the next ApplyOperand from
        // undoing again.
        if (state_->operandLiveApplied) {
            undoLiveApplication();
            Update();
            state_->operandLiveApplied = false;
        }
        key = 0;
        return;
    }
    if (key == vkReturn) {
        key = 0;
        // Return moves to the first enabled later row that shows an operand box, check box or
        // button, tried in that order. Losing the focus is what makes the operand final; on the
        // last such row the focus stays put.
        for (AttributeRow* next = row->next; next; next = next->next) {
            if (!next->item->Enabled()) continue;
            if (next->operandSpin->panel->Visible()) {
                next->operandSpin->box->SetFocus();
                return;
            }
            if (next->valueCheckBox->Visible()) {
                next->valueCheckBox->SetFocus();
                return;
            }
            if (next->valueButton->Visible()) {
                next->valueButton->SetFocus();
                return;
            }
        }
    }
}

void TAttributeFloating::onOperandBoxChange(TObject* sender) {
    // During a mouse drag the tracking handler does the applying, so the change event is ignored
    // then.
    if (state_->updating || state_->writingValue || state_->operandMouseDrag) return;
    WritingValueGuard writing(*state_);
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    state_->currentRow->operandDirty = true;
    ApplyOperand();
}

void TAttributeFloating::onOperandBoxMouseDown(TObject* sender, TMouseButton, TShiftState, float x, float y) {
    // A value drag still open is closed first. This has to precede the next lines, because closing
    // it clears gIsMouseDragging and selects its own row.
    if (state_->dragSource) BgRectangle_FixDrag_(state_->dragSource);
    gIsMouseDragging = true;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    state_->operandMouseDrag = true;
    MoNumberBox* box = state_->currentRow->operandSpin->box;
    box->OnChangeTracking = TNotifyEvent(this, &TAttributeFloating::onOperandBoxChangeTracking);
    // Where the press was, not where the pointer is when a busy program
    // gets to it: the release puts the pointer back there.
    state_->operandPressPos = box->LocalToScreen(TPointF(x, y));
}

void TAttributeFloating::onOperandBoxChangeTracking(TObject* sender) {
    if (state_->writingValue) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    state_->currentRow->operandDirty = true;
    WritingValueGuard writing(*state_);
    ApplyOperand();
}

void TAttributeFloating::onOperandBoxMouseUp(TObject*, TMouseButton, TShiftState, float, float) {
    gIsMouseDragging = false;
    // If the capture was lost first, the drag has already ended and the pointer is left where it
    // is.
    if (!state_->operandMouseDrag) return;
    state_->operandMouseDrag = false;
    state_->setMousePos(TPointF(std::trunc(state_->operandPressPos.X), std::trunc(state_->operandPressPos.Y)));
}

// Ends the drag without moving the pointer. After a normal release operandMouseDrag is already
// false and nothing happens here.
void TAttributeFloating::onOperandBoxCaptureLost(TObject*) {
    if (!state_->operandMouseDrag) return;
    gIsMouseDragging = false;
    state_->operandMouseDrag = false;
}

void TAttributeFloating::onOperandBoxExit(TObject* sender) {
    auto* box = dynamic_cast<MoNumberBox*>(sender);
    if (box) box->mouseWheelDisabled = true;
    if (state_->operandEntered && state_->currentRow) {
        // The box does not report typing it settles while it loses the
        // focus: a number typed behind the operator is still to be applied.
        const UnicodeString text = state_->currentRow->operandSpin->box->Text();
        // A bare operator such as "*", "*-" or "-" means no number was typed. "*2" marks the row
        // dirty even if it was applied live; ApplyOperand then undoes that application and repeats
        // it, so the factor counts once.
        if (text != state_->currentRow->operatorText && text != u"+" && text != u"-" && text != state_->currentRow->operatorText + u"-")
            state_->currentRow->operandDirty = true;
        {
            WritingValueGuard writing(*state_);
            ApplyOperand();
        }
        state_->currentRow->operandDirty = false;
        resetOperandDisplay(state_->currentRow);
    }
    state_->operandEntered = false;
    // Cleared only after ApplyOperand has run: any earlier, the live application would not be
    // undone and the operand would count twice. From here on the edit is final.
    state_->operandLiveApplied = false;
    if (box) box->OnChangeTracking = nullptr;
}

// Applies the text of the current row's box to the keys. Callers set operandDirty and hold the
// writing guard.
void TAttributeFloating::ApplyOperand() {
    AttributeRow* row = state_->currentRow;
    if (!row || !row->operandDirty) return;
    MoNumberBox* box = row->operandSpin->box;
    const int caret = box->CaretPosition();
    UnicodeString text = box->Text();
    if (!text.IsEmpty() && (text.At(1) == u'*' || text.At(1) == u'/')) text = text.SubString(2, text.Length() - 1);
    UnicodeString digits;
    // Operators are dropped but a minus stays as the sign: "*-2" is read as -2.
    for (int i = 1; i <= text.Length(); ++i)
        if (text.At(i) != u'+' && text.At(i) != u'*' && text.At(i) != u'/') digits += text.At(i);
    double operand = std::clamp(parseNumber(digits), box->Min(), box->Max());
    // Each application must start from the keys as they were before the edit: with a key of 10,
    // "*2" gives 20, and changing it to "*3" goes back to 10 and gives 30, not 60.
    if (state_->operandLiveApplied) undoLiveApplication();

    MoGLContextLock lock;
    MoUndoBuffer* undo = anime_ && anime_->animePack ? anime_->animePack->undoBuffer() : nullptr;
    {
        // Creating the key and changing the values share one group, so a single Undo takes back
        // both.
        MoUndoGroupSection group;
        if (sCreateKeyAtSetValue) SetKeyAtCurrentFrame(true);
        MoKeyEditRequest request = MoAttributeKeyRequest(row->kind);
        request.valueMerge = row->operatorText == u"*"   ? multiplyKeyValue
                             : row->operatorText == u"/" ? divideKeyValue
                                                         : addKeyValue;
        const MoAttributeTraits& traits = GetAttributeTraits(row->kind);
        if (traits.valueType == MoKeyValueType::integer) {
            // Integer kinds drop the fraction, towards zero: 2.7 is applied as 2, and the box then
            // shows 2.
            operand = std::trunc(operand);
            request.value = MoKeyEditValue(static_cast<int32_t>(operand));
        } else {
            operand = MoRestrictBoxValue(box, project_ ? &project_->settings_ : nullptr, row->kind, operand);
            // Multiplying and dividing are by plain factors; only an added
            // amount is measured in the row's display unit. The box keeps the
            // operand as typed.
            const float value = row->operatorText == u"+" ? FromUnitValue(row->kind, static_cast<float>(operand))
                                                          : static_cast<float>(operand);
            request.value = MoKeyEditValue(value);
        }
        // Reset just before the request, so the check at the end tells whether this request
        // recorded anything.
        if (undo) undo->resetPerformedFlag();
        {
            // The callers hold writingValue; it is lowered for the request alone and taken again
            // before the box is rewritten, or the rewrite could come back as a new edit.
            FlagGuard notWriting(state_->writingValue, false);
            gEditOperations->applyKeyEditRequest(request, true);
        }
        {
            WritingValueGuard writing(*state_);
            box->SetValue(operand);
            const UnicodeString number = numberText(operand);
            // A negative amount carries its own sign: -5 shows as "-5", not "+-5", while a factor
            // of -2 shows as "*-2".
            box->SetTextInternal(row->operatorText == u"+" && operand < 0 ? number : row->operatorText + number);
            box->SetCaretPosition(caret);
        }
        row->operandDirty = false;
        refreshValueBox(row->kind);
    }
    // Set only when the undo buffer performed something; after a request that changed nothing, the
    // next Undo would hit an older step.
    if (!state_->operandLiveApplied && undo && undo->isPerformedSinceLast()) state_->operandLiveApplied = true;
}

// Shows the track's value at the current frame in the row's number box, converted to the display
// unit for non-integer kinds. Without a track the box is left alone.
void TAttributeFloating::refreshValueBox(MoAttributeKind kind) {
    AttributeRow* row = state_->attrItems.empty() ? nullptr : state_->attrItems[state_->attrToIndexDic[kind]].get();
    if (!row || !anime_ || !part_) return;
    const MoPartAnime* partAnime = anime_->anime(part_);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    if (!track) return;
    float value = 0;
    if (GetAttributeTraits(kind).valueType == MoKeyValueType::integer) {
        int whole = 0;
        track->value(frame_, &whole);
        value = static_cast<float>(whole);
    } else {
        track->value(frame_, &value);
        value = ToUnitValue(kind, value);
    }
    WritingValueGuard writing(*state_);
    // Writing a different number first makes the second call a real change even when the box
    // already holds the value: for 5 it gets 6, then 5.
    row->valueSpin->box->SetValue(value + 1);
    row->valueSpin->box->SetValue(value);
}
