#include "app/shell/MoNumberEdit.h"

#include "app/foundation/MoModule.h"
#include "app/foundation/MoStringUtil.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"

#include <cmath>
#include <map>

MoNumberEditHandlers _numberEditHandlers;

namespace {

// Each record beside a reference to its field, which tells whether the
// field is still the one attached: a field destroyed while attached leaves
// its record behind, and a new field may get its address.
struct Entry {
    TComponentRef<TEdit> field;
    MoNumberEditInfo info;
};

std::map<TEdit*, Entry>& numberEdits() {
    static std::map<TEdit*, Entry> fields;
    return fields;
}

// Forgets the records of destroyed fields.
void dropDeadFields() {
    std::erase_if(numberEdits(), [](const auto& entry) { return !entry.second.field.Get(); });
}

// One flag for all fields: the handlers' own text changes do not re-enter
// them.
bool gInside = false;

class InsideScope {
public:
    InsideScope() : previous_(gInside) { gInside = true; }
    ~InsideScope() { gInside = previous_; }
    InsideScope(const InsideScope&) = delete;
    InsideScope& operator=(const InsideScope&) = delete;

private:
    bool previous_;
};

// The record of a field, a default one entered for a field never attached.
MoNumberEditInfo& infoOf(TObject* sender) {
    auto* edit = static_cast<TEdit*>(sender);
    auto it = numberEdits().find(edit);
    if (it == numberEdits().end()) it = numberEdits().emplace(edit, Entry{TComponentRef<TEdit>(edit), {}}).first;
    return it->second.info;
}

// The number of a text (a comma as the point); the fallback for one that is
// none.
double readNumber(const UnicodeString& text, double fallback) {
    double value = 0;
    return MoReadTypedNumber(text, value) ? value : fallback;
}

// Fixed-point with the given decimals, of the value held to 7 significant
// digits.
UnicodeString fixedText(double value, int digits) { return MoFixedText(value, digits); }

// A key the field does not take: swallowed, aloud, as the field's filter
// refuses a character.
void refuse(Word& key, char16_t& keyChar) {
    MoBeep();
    key = 0;
    keyChar = 0;
}

}  // namespace

void MoSetTEditAsNumberInput(TEdit* edit, const MoNumberEditInfo& settings, void* target) {
    if (!edit) return;
    InsideScope inside;
    UnicodeString accepted = u"0123456789";
    if (settings.isFloat) accepted += u".";
    if (settings.minValue < 0) accepted += u"-";
    edit->SetFilterChar(accepted);
    // No length limit: a number typed beyond the range is held to the
    // range's end when committed, never cut to its first digits.
    edit->SetMaxLength(0);

    dropDeadFields();
    const bool absent = !numberEdits().count(edit);
    MoNumberEditInfo& info = infoOf(edit);
    MoNumberEditInfo saved = info;
    info = settings;
    if (!absent) {
        // A field attached again keeps the handlers it had at first.
        info.onKeyDown = saved.onKeyDown;
        info.onChange = saved.onChange;
        info.onChangeTracking = saved.onChangeTracking;
        info.onExit = saved.onExit;
        info.onMouseWheel = saved.onMouseWheel;
    }
    info.target = target;
    info.edit = edit;
    if (target) {
        edit->SetText(info.isFloat ? fixedText(*static_cast<float*>(target), info.digits)
                                   : UnicodeString(std::to_string(*static_cast<int*>(target))));
    }
    if (absent) {
        info.onKeyDown = edit->OnKeyDown;
        info.onChange = edit->OnChange;
        info.onChangeTracking = edit->OnChangeTracking;
        info.onExit = edit->OnExit;
        info.onMouseWheel = edit->OnMouseWheel;
    }
    edit->OnKeyDown = TKeyEvent(&_numberEditHandlers, &MoNumberEditHandlers::numberEditKeyDown);
    edit->OnChange = TNotifyEvent(&_numberEditHandlers, &MoNumberEditHandlers::numberEditChange);
    edit->OnChangeTracking = TNotifyEvent(&_numberEditHandlers, &MoNumberEditHandlers::numberEditChangeTracking);
    edit->OnExit = TNotifyEvent(&_numberEditHandlers, &MoNumberEditHandlers::numberEditExit);
    edit->OnMouseWheel = TMouseWheelEvent(&_numberEditHandlers, &MoNumberEditHandlers::numberEditMouseWheel);
}

void MoResetTEditAsNumberInput(TEdit* edit) {
    dropDeadFields();
    const auto it = numberEdits().find(edit);
    if (it == numberEdits().end()) return;
    const MoNumberEditInfo& info = it->second.info;
    edit->OnKeyDown = info.onKeyDown;
    edit->OnChange = info.onChange;
    edit->OnChangeTracking = info.onChangeTracking;
    edit->OnExit = info.onExit;
    edit->OnMouseWheel = info.onMouseWheel;
    numberEdits().erase(it);
}

void MoNumberEditHandlers::textToValue(TEdit* edit) {
    MoNumberEditInfo& info = infoOf(edit);
    double value = readNumber(edit->Text(), info.defaultValue);
    if (value < info.minValue) value = info.minValue;
    else if (value > info.maxValue) value = info.maxValue;
    if (info.isFloat) {
        edit->SetText(fixedText(value, info.digits));
        if (info.target) *static_cast<float*>(info.target) = float(value);
    } else {
        const int whole = int(std::trunc(value));
        edit->SetText(UnicodeString(std::to_string(whole)));
        if (info.target) *static_cast<int*>(info.target) = whole;
    }
}

void MoNumberEditHandlers::numberEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    auto* edit = static_cast<TEdit*>(sender);
    // A copy: the field's own handler may detach it.
    const MoNumberEditInfo info = infoOf(sender);
    if (info.onKeyDown) info.onKeyDown(sender, key, keyChar, shift);
    if (key == vkReturn) {
        TCommonCustomForm* form = edit->Root();
        if (!form) return;
        // Enter moves on as Tab does, and commits.
        key = vkTab;
        form->KeyDown(key, keyChar, shift);
        if (edit->IsFocused() && !gInside) {
            InsideScope inside;
            textToValue(edit);
            if (info.onChange) info.onChange(sender);
        }
        key = 0;
        return;
    }
    if (key == vkUp || key == vkDown) {
        if (edit->Text().IsEmpty()) edit->SetText(FloatToStr(info.defaultValue));
        double value = readNumber(edit->Text(), info.defaultValue);
        if (key == vkUp && value < info.maxValue) value += info.step;
        if (key == vkDown && value > info.minValue) value -= info.step;
        // Not clamped here: the change this text raises commits it.
        edit->SetText(info.isFloat ? FloatToStr(value) : UnicodeString(std::to_string(int(std::trunc(value)))));
        key = 0;
        return;
    }
    const bool hasMinus = edit->Text().Pos(u"-") > 0;
    if (keyChar == u'-') {
        if (info.minValue < 0 && !hasMinus) {
            // The minus goes in front, wherever the caret is; typed over a
            // selection that starts in front it replaces it, as any key does.
            const bool replacesFront = edit->SelLength() > 0 && edit->SelStart() == 0;
            if (edit->CaretPosition() > 0 && !replacesFront) edit->SetCaretPosition(0);
        } else if (!(info.minValue < 0 && edit->SelLength() > 0)) {
            refuse(key, keyChar);
        }
    } else if ((keyChar == u'.' || (keyChar == u',' && info.isFloat)) && edit->Text().Pos(u".") > 0) {
        // A comma is typed as the point (the field's filter): a second one
        // is refused as a second point is.
        refuse(key, keyChar);
    }
}

void MoNumberEditHandlers::numberEditChange(TObject* sender) {
    if (gInside) return;
    InsideScope inside;
    textToValue(static_cast<TEdit*>(sender));
    if (auto handler = infoOf(sender).onChange) handler(sender);
}

void MoNumberEditHandlers::numberEditChangeTracking(TObject* sender) {
    if (gInside) return;
    InsideScope inside;
    auto* edit = static_cast<TEdit*>(sender);
    if (!edit->Text().IsEmpty()) {
        const UnicodeString cleaned = MoRemoveWasteMinusChar(edit->Text());
        if (cleaned != edit->Text()) edit->SetText(cleaned);
    }
    if (auto handler = infoOf(sender).onChangeTracking) handler(sender);
}

void MoNumberEditHandlers::numberEditExit(TObject* sender) {
    if (gInside) return;
    InsideScope inside;
    if (auto handler = infoOf(sender).onExit) handler(sender);
}

void MoNumberEditHandlers::numberEditMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled) {
    auto* edit = static_cast<TEdit*>(sender);
    if (!edit->IsFocused()) return;
    if (auto handler = infoOf(sender).onMouseWheel) {
        handler(sender, shift, wheelDelta, handled);
        if (handled) return;
    }
    if (wheelDelta == 0) return;
    // One step per notch, whatever the size of the turn.
    Word key = wheelDelta > 0 ? vkUp : vkDown;
    char16_t none = 0;
    numberEditKeyDown(sender, key, none, TShiftState());
    handled = true;
}
