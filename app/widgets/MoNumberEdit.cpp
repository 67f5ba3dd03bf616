#include "app/widgets/MoNumberEdit.h"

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
    // Set while one of the field's handlers runs, so that the field's own
    // text changes do not re-enter them. Each field has its own: a handler
    // that changes another field leaves that one to commit as it would alone.
    bool inside = false;
};

std::map<TEdit*, Entry>& numberEdits() {
    static std::map<TEdit*, Entry> fields;
    return fields;
}

// Forgets the records of destroyed fields.
void dropDeadFields() {
    std::erase_if(numberEdits(), [](const auto& entry) { return !entry.second.field.Get(); });
}

// The entry of a field, a default one entered for a field never attached.
Entry& entryOf(TObject* sender) {
    auto* edit = static_cast<TEdit*>(sender);
    auto it = numberEdits().find(edit);
    if (it == numberEdits().end()) it = numberEdits().emplace(edit, Entry{TComponentRef<TEdit>(edit), {}}).first;
    return it->second;
}

MoNumberEditInfo& infoOf(TObject* sender) { return entryOf(sender).info; }

bool insideOf(TObject* sender) {
    const auto it = numberEdits().find(static_cast<TEdit*>(sender));
    return it != numberEdits().end() && it->second.inside;
}

// Holds the field's flag for its scope; a field that goes meanwhile takes
// its entry with it.
class InsideScope {
public:
    explicit InsideScope(TObject* sender) : edit_(static_cast<TEdit*>(sender)), previous_(entryOf(sender).inside) {
        entryOf(sender).inside = true;
    }
    ~InsideScope() {
        if (const auto it = numberEdits().find(edit_); it != numberEdits().end()) it->second.inside = previous_;
    }
    InsideScope(const InsideScope&) = delete;
    InsideScope& operator=(const InsideScope&) = delete;

private:
    TEdit* edit_;
    bool previous_;
};

// The number of a text (a comma as the point); the fallback for one that is
// none.
double readNumber(const UnicodeString& text, double fallback) {
    double value = 0;
    return MoReadTypedNumber(text, value) ? value : fallback;
}

// Fixed-point with the given decimals, of the value held to 7 significant
// digits.
UnicodeString fixedText(double value, int digits) { return MoFixedText(value, digits); }

// The text a commit writes for a value within the range.
UnicodeString canonicalText(const MoNumberEditInfo& info, double value) {
    return info.isFloat ? fixedText(value, info.digits) : UnicodeString(std::to_string(int(std::trunc(value))));
}

// A bound as typing leaves it: the commit's text without the zeros that end
// its fraction, so that what the user types next goes on from it.
UnicodeString plainText(const MoNumberEditInfo& info, double bound) {
    std::string text = canonicalText(info, bound).ToUtf8();
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return UnicodeString(text);
}

// Where a number being typed stands to the range: within it; short of it,
// when more digits at its end or the minus the field puts in front can
// still bring it in (a 2 typed into 5 to 720); or past a bound for good,
// when more digits only carry it further away (that bound then).
enum class Reach { within, shortOf, past };

Reach reachOf(const MoNumberEditInfo& info, double value, double& bound) {
    if (value >= info.minValue && value <= info.maxValue) return Reach::within;
    if (std::signbit(value)) {
        // More digits lower it.
        if (value > info.maxValue) return Reach::shortOf;
        bound = info.minValue;
        return Reach::past;
    }
    // More digits raise it; a minus in front turns it round.
    if (value < info.minValue || (info.minValue < 0 && -value >= info.minValue)) return Reach::shortOf;
    bound = info.maxValue;
    return Reach::past;
}

// The commit, then the field's own handlers (a copy of its record: they may
// detach it): the as-you-type one first when the commit changed the text,
// so that what it took is what the field shows, then the change handler.
void commitAndTell(TEdit* edit, const MoNumberEditInfo& own) {
    const UnicodeString typed = edit->Text();
    _numberEditHandlers.textToValue(edit);
    if (own.onChangeTracking && edit->Text() != typed) own.onChangeTracking(edit);
    if (own.onChange) own.onChange(edit);
}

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
    dropDeadFields();
    const bool absent = !numberEdits().count(edit);
    InsideScope inside(edit);
    UnicodeString accepted = u"0123456789";
    if (settings.isFloat) accepted += u".";
    if (settings.minValue < 0) accepted += u"-";
    edit->SetFilterChar(accepted);
    // No length limit: a number typed beyond the range is held to the
    // range's end when committed, never cut to its first digits.
    edit->SetMaxLength(0);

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
    edit->SetText(canonicalText(info, value));
    if (!info.target) return;
    if (info.isFloat) *static_cast<float*>(info.target) = float(value);
    else *static_cast<int*>(info.target) = int(std::trunc(value));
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
        if (edit->IsFocused() && !insideOf(edit)) {
            InsideScope inside(edit);
            commitAndTell(edit, info);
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
    if (insideOf(sender)) return;
    InsideScope inside(sender);
    commitAndTell(static_cast<TEdit*>(sender), MoNumberEditInfo(infoOf(sender)));
}

// The field's own as-you-type handler reads the text: it only ever gets one
// within the range. A number typed past a bound shows that bound at once (the
// text stays an edit the commit still takes); one short of the range is not
// handed on until the commit brings it in.
void MoNumberEditHandlers::numberEditChangeTracking(TObject* sender) {
    if (insideOf(sender)) return;
    InsideScope inside(sender);
    auto* edit = static_cast<TEdit*>(sender);
    if (!edit->Text().IsEmpty()) {
        const UnicodeString cleaned = MoRemoveWasteMinusChar(edit->Text());
        if (cleaned != edit->Text()) edit->SetText(cleaned);
    }
    const MoNumberEditInfo& info = infoOf(sender);
    double value = 0;
    if (MoReadTypedNumber(edit->Text(), value)) {
        double bound = 0;
        const Reach reach = reachOf(info, value, bound);
        if (reach == Reach::shortOf) return;
        if (reach == Reach::past) edit->SetTextInternal(plainText(info, bound));
    }
    if (auto handler = info.onChangeTracking) handler(sender);
}

void MoNumberEditHandlers::numberEditExit(TObject* sender) {
    if (insideOf(sender)) return;
    InsideScope inside(sender);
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
