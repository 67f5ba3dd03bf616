// Value edits of the rows: every commit is one undo group holding one key
// edit request for the row's kind on the targets of the timeline selection.

#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editing/MoVolatileAttrKeyList.h"
#include "app/model/MoAttribute.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/undo/MoUndoRecording.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/MoAttributeKeyRequest.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

using namespace attribute_panel;

MoKeyEditRequest MoAttributeKeyRequest(MoAttributeKind kind) { return MoSelectionKeyRequest(kind); }

// Null while no row is current. The edit methods below reach the box through currentRow directly,
// after their own check.
MoNumberBox* TAttributeFloating::currentValueBox() const { return state_->currentRow ? state_->currentRow->valueSpin->box : nullptr; }

// Needs a current row: it is dereferenced unchecked, so the event handlers test it after
// SelectRow. The value arrives in the unit the row displays. The result is true even for a value
// type that the switch does not apply.
bool TAttributeFloating::CommitValue(float v) {
    WritingValueGuard writing(*state_);
    MoUndoGroupSection group;
    const MoAttributeKind kind = state_->currentRow->kind;
    const MoAttributeTraits& traits = GetAttributeTraits(kind);
    // The key is added before the value is written and inside the group opened above, so both
    // belong to the same undo step.
    if (sCreateKeyAtSetValue) SetKeyAtCurrentFrame(true);
    MoKeyEditRequest request = MoAttributeKeyRequest(kind);
    request.valueMerge = assignKeyValue;
    MoNumberBox* box = state_->currentRow->valueSpin->box;
    bool apply = true;
    // Any non-zero value counts as true. Integers are cut toward zero, so 2.7 becomes 2 and -2.7
    // becomes -2, and the box is rewritten when that changed the number. Floating values are
    // limited while still in the displayed unit and then converted with FromUnitValue; swapping
    // these two steps would apply the limits to the wrong unit.
    switch (traits.valueType) {
    case MoKeyValueType::boolean: request.value = MoKeyEditValue(v != 0); break;
    case MoKeyValueType::integer: {
        const float whole = std::trunc(v);
        if (whole != v) box->SetValue(whole);
        request.value = MoKeyEditValue(static_cast<int32_t>(whole));
        break;
    }
    case MoKeyValueType::floating:
        v = static_cast<float>(MoRestrictBoxValue(box, project_ ? &project_->settings_ : nullptr, kind, v));
        request.value = MoKeyEditValue(FromUnitValue(kind, v));
        break;
    default: apply = false; break;
    }
    if (apply) gEditOperations->applyKeyEditRequest(request, true);
    // Makes the committed text the new baseline, so that onValueBoxExit does not commit the same
    // text a second time.
    state_->currentRow->enteredText = box->Text();
    return true;
}

// Deletes or adds the key of the current row's kind; the row must exist. CommitValue calls it with
// true while its own writing guard is still active.
bool TAttributeFloating::SetKeyAtCurrentFrame(bool create) {
    WritingValueGuard writing(*state_);
    MoKeyEditRequest request = MoAttributeKeyRequest(state_->currentRow->kind);
    MoUndoRecordingGuard recorded(true);
    if (!create) {
        request.frameHook = deleteKeyAtFrame;
        gEditOperations->applyKeyEditRequest(request, true);
    } else {
        MoUndoGroupSection group;
        request.frameHook = addKeyAtFrame;
        // Lifts writingValue for the length of the add request, although the guard above has set
        // it, so code that tests the flag during the request sees no write in progress.
        FlagGuard notWriting(state_->writingValue, false);
        gEditOperations->applyKeyEditRequest(request, false);
    }
    return true;
}

// An edit that finds no target of the row's kind changes nothing and
// refreshes no view: the row still shows what the click made of its
// control until it is shown from the model again.
void TAttributeFloating::showEditedRow() {
    if (AttributeRow* row = state_->currentRow) showRow(row->kind, row);
}

// The value the row shows, also where the setup animation holds it: the
// animation's own track alone would give the kind's default there.
float TAttributeFloating::attrValue(MoAttributeKind kind, int frame) const {
    const MoAttributeTraits& traits = GetAttributeTraits(kind);
    MoVolatileAttrKeyList merged;
    const MoAttribute* track = shownTrack(kind, merged);
    // A track without keys is treated like no track, which leaves the kind's default as the
    // result.
    if (track && track->keyframeDic_.empty()) track = nullptr;
    switch (traits.valueType) {
    case MoKeyValueType::integer: {
        int value = static_cast<int>(traits.defaultValue);
        if (track) track->value(frame, &value);
        return static_cast<float>(value);
    }
    case MoKeyValueType::floating: {
        float value = traits.defaultValue;
        if (track) track->value(frame, &value);
        return ToUnitValue(kind, value);
    }
    default: return 0;
    }
}

void TAttributeFloating::onKeyCheckBoxChange(TObject* sender) {
    // Changes that arrive while updating is set are not user edits and must not reach the model.
    if (state_->updating) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    SetKeyAtCurrentFrame(state_->currentRow->keyCheckBox->IsChecked());
    showEditedRow();
}

void TAttributeFloating::onValueCheckBoxChange(TObject* sender) {
    if (state_->updating) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    // The box state travels as 1 or 0, which CommitValue turns back into a boolean for boolean
    // kinds.
    CommitValue(state_->currentRow->valueCheckBox->IsChecked() ? 1.0f : 0.0f);
    showEditedRow();
}

void TAttributeFloating::onValueBoxEnter(TObject* sender) {
    FloatingFormControlEnter(sender);
    if (state_->updating) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    MoNumberBox* box = state_->currentRow->valueSpin->box;
    // Remembers the text at entry; onValueBoxExit compares against it to tell whether the user
    // typed something.
    state_->currentRow->enteredText = box->Text();
    if (gOptions && gOptions->boolValue(u"attribute.AbsNumBoxAcceptsMouseWheel")) {
        box->keyIncrement = GetAttributeTraits(state_->currentRow->kind).step;
        // The wheel works just while the box has the focus: onValueBoxExit turns it off again.
        box->mouseWheelDisabled = false;
    }
}

void TAttributeFloating::onValueBoxChange(TObject* sender) {
    if (state_->updating || state_->writingValue) return;
    // Stays active to the end, so box changes made by SelectRow or showEditedRow do not enter this
    // handler again.
    WritingValueGuard writing(*state_);
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    MoNumberBox* box = state_->currentRow->valueSpin->box;
    // A change that already equals the shown value is not committed and leaves no undo step. The
    // comparison is made in float because attrValue returns float.
    if (static_cast<float>(box->Value()) != attrValue(state_->currentRow->kind, frame_)) CommitValue(box->Value());
    showEditedRow();
}

void TAttributeFloating::onValueBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState) {
    if (state_->writingValue) return;
    if (keyChar == u'+' || keyChar == u'-') {
        key = 0xFFFF;
        return;
    }
    if (key != vkReturn) return;
    // A key code of 0 marks Return as handled, so it goes no further.
    key = 0;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    MoNumberBox* box = state_->currentRow->valueSpin->box;
    const double old = box->Value();
    {
        // The guard must end before the focus moves on. onValueBoxExit does the actual commit and
        // returns early while writingValue is set, so a longer scope would lose the typed value.
        WritingValueGuard writing(*state_);
        box->SetValue(parseNumber(box->Text()));
    }
    // Return on an unchanged number still counts as a commit: with 5 in the box and 5 typed, the
    // text equals enteredText and onValueBoxExit would otherwise skip it.
    if (box->Value() == old) state_->forceValueCommit = true;
    FocusNextAttributeRow();
}

void TAttributeFloating::onValueBoxExit(TObject* sender) {
    // Comes before the early returns, so the wheel is switched off however the focus is lost.
    if (auto* box = dynamic_cast<MoNumberBox*>(sender)) box->mouseWheelDisabled = true;
    if (!hasProject_ || state_->updating || state_->writingValue) return;
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    MoNumberBox* box = state_->currentRow->valueSpin->box;
    const UnicodeString text = box->Text();
    // Empty text is never committed; the code below then puts the model's value back.
    if (!text.IsEmpty() && (text != state_->currentRow->enteredText || state_->forceValueCommit)) {
        state_->forceValueCommit = false;
        CommitValue(static_cast<float>(parseNumber(text)));
    }
    WritingValueGuard writing(*state_);
    const float v = attrValue(state_->currentRow->kind, frame_);
    box->SetValue(v);
    // Whole values are shown without decimals, so 12.0 becomes "12", while 12.5 is formatted with
    // the box's number of decimal digits.
    if (v == std::trunc(v))
        box->SetTextInternal(IntToStr(static_cast<int>(v)));
    else
        box->SetTextInternal(fixedText(v, box->DecimalDigits()));
}
