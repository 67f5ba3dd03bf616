#include "app/widgets/MoNumberBox.h"

#include "app/foundation/MoCommandHelpers.h"
#include "app/model/MoProjectSettings.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keys.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(MoNumberBox, TNumberBox)
MO_DEFINE_CLASS(MoSpinBox, TSpinBox)

namespace {

constexpr int kMaxTextLength = 11;

// The value with at most that many decimals, rounded half away from zero,
// without trailing zeros of the fraction and without a separator for a
// whole number (the class library's format "0.##...").
UnicodeString hashFormat(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    std::string text = MoPrintfDecimal(rounded, 'f', decimals);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return UnicodeString(text);
}

// Runs a base class's key handling without the box's key-down handler,
// which the box has called itself.
template <class Box, class Step>
void withoutKeyHandler(Box* box, Step step) {
    TKeyEvent handler = box->OnKeyDown;
    box->OnKeyDown = nullptr;
    struct Restore {
        Box* box;
        TKeyEvent& handler;
        ~Restore() { box->OnKeyDown = handler; }
    } restore{box, handler};
    step();
}

// "+", "-" and Enter: the box's handler first; "+" is never typed and "-"
// only ever goes in front. True when the key was dealt with here.
template <class Box, class Base>
bool signOrEnterKey(Box* box, Word& key, char16_t& keyChar, TShiftState shift) {
    if (keyChar != u'+' && keyChar != u'-' && key != vkReturn) return false;
    if (box->OnKeyDown) box->OnKeyDown(box, key, keyChar, shift);
    if (key == 0xFFFF || key == vkReturn) {
        withoutKeyHandler(box, [&] { box->Base::KeyDown(key, keyChar, shift); });
        return true;
    }
    if (keyChar == u'-' && box->Min() < 0 && box->Text().Pos(u"-") == 0) {
        const int caret = box->CaretPosition();
        box->TCustomEdit::SetTextInternal(u"-" + box->Text());
        if (caret >= 0) box->SetCaretPosition(caret + 1);
    }
    return true;
}

// Up and Down: the base control steps (by the increment given, when not 0,
// for this one step), then the box's handler sees the key it was given.
template <class Box, class Base>
void stepKey(Box* box, Word& key, char16_t& keyChar, TShiftState shift, double increment) {
    Word keyCopy = key;
    char16_t charCopy = keyChar;
    const double own = box->Increment();
    if (increment != 0) box->SetIncrement(increment);
    withoutKeyHandler(box, [&] { box->Base::KeyDown(key, keyChar, shift); });
    box->SetIncrement(own);
    if (box->OnKeyDown) box->OnKeyDown(box, keyCopy, charCopy, shift);
}

// Leaving the focus: the base processing runs with the box's own exit step
// in place of the form's handler, and ignores the value changes it makes.
template <class Box, class Base>
void leaveFocus(Box* box, TNotifyEvent& savedExit, bool& exiting, void (Box::*validate)(TObject*)) {
    exiting = true;
    savedExit = box->OnExit;
    box->OnExit = TNotifyEvent(box, validate);
    box->Base::DoExit();
    box->OnExit = savedExit;
    exiting = false;
}

// The exit step: the form's handler, an empty text as "0", and unless the
// form checks the value itself, the value clamped and shown in the "0.##"
// form (of the value the base kept, or of the clamped one).
template <class Box, class Base>
void settleOnExit(Box* box, const TNotifyEvent& savedExit, bool& exiting, bool showBaseValue) {
    exiting = false;
    if (savedExit) savedExit(box);
    if (box->Text().IsEmpty()) box->SetText(u"0");
    if (savedExit) return;
    double value = 0;
    if (!MoReadTypedNumber(box->Text(), value)) return;
    const double clamped = std::clamp(value, box->Min(), box->Max());
    box->Base::SetValue(clamped);
    box->TCustomEdit::SetTextInternal(hashFormat(showBaseValue ? box->Value() : clamped, box->DecimalDigits()));
}

template <class Box>
void copySettings(Box* box, TNumberBox* designed) {
    box->SetParent(designed->Parent());
    if (designed->Parent()) box->SetIndex(designed->Index());
    box->SetAlign(designed->Align());
    box->SetAnchors(designed->Anchors());
    box->SetCursor(designed->Cursor());
    box->SetDecimalDigits(designed->DecimalDigits());
    box->SetEnabled(designed->Enabled());
    box->SetHitTest(designed->HitTest());
    box->SetKeyboardType(designed->KeyboardType());
    box->Margins()->Assign(designed->Margins());
    box->SetMax(designed->Max());
    box->SetMin(designed->Min());
    box->SetOpacity(designed->Opacity());
    box->Padding()->Assign(designed->Padding());
    box->SetPopupMenu(designed->PopupMenu());
    box->SetBounds(designed->Position()->X(), designed->Position()->Y(), designed->Width(), designed->Height());
    box->SetReadOnly(designed->ReadOnly());
    box->SetStyledSettings(designed->StyledSettings());
    box->SetStyleLookup(designed->StyleLookup());
    box->SetTabOrder(designed->TabOrder());
    box->SetTabStop(designed->TabStop());
    box->SetTag(designed->Tag());
    box->SetText(designed->Text());
    box->TextSettings()->Assign(designed->TextSettings());
    box->SetValue(designed->Value());
    box->SetValueType(designed->ValueType());
    box->SetVisible(designed->Visible());
    // Every handler the form gave the designed box.
    box->OnClick = designed->OnClick;
    box->OnDblClick = designed->OnDblClick;
    box->OnEnter = designed->OnEnter;
    box->OnExit = designed->OnExit;
    box->OnKeyDown = designed->OnKeyDown;
    box->OnKeyUp = designed->OnKeyUp;
    box->OnMouseDown = designed->OnMouseDown;
    box->OnMouseMove = designed->OnMouseMove;
    box->OnMouseUp = designed->OnMouseUp;
    box->OnMouseWheel = designed->OnMouseWheel;
    box->OnMouseEnter = designed->OnMouseEnter;
    box->OnMouseLeave = designed->OnMouseLeave;
    box->OnChange = designed->OnChange;
    box->OnChangeTracking = designed->OnChangeTracking;
    box->OnTyping = designed->OnTyping;
    box->OnValidate = designed->OnValidate;
    box->OnPaint = designed->OnPaint;
    box->OnPainting = designed->OnPainting;
    box->OnResize = designed->OnResize;
    box->OnResized = designed->OnResized;
    box->OnApplyStyleLookup = designed->OnApplyStyleLookup;
    box->OnDragEnter = designed->OnDragEnter;
    box->OnDragOver = designed->OnDragOver;
    box->OnDragDrop = designed->OnDragDrop;
    box->OnDragLeave = designed->OnDragLeave;
    box->OnDragEnd = designed->OnDragEnd;
}

// A deleted box leaves its name to its replacement, as searches by name
// (the form's own, its tests', the sessions') find the box under it.
void retire(TNumberBox* designed, bool deleteDesigned, TComponent* replacement) {
    if (deleteDesigned) {
        const UnicodeString name = designed->Name();
        designed->Free();
        replacement->SetName(name);
    } else {
        designed->SetVisible(false);
        designed->SetEnabled(false);
    }
}

}  // namespace

// ---- MoNumberBox ----

MoNumberBox::MoNumberBox(TComponent* owner) : TNumberBox(owner) {
    SetMaxLength(kMaxTextLength);
    SetHorzIncrement(0);
    SetVertIncrement(0);
    // Keys and the wheel step by the key increment alone.
    SetIncrement(0);
}

void MoNumberBox::SetText(const UnicodeString& text) {
    if (!exiting_) TCustomEdit::SetTextInternal(text);
}

void MoNumberBox::SetTextInternal(const UnicodeString& text) { TCustomEdit::SetTextInternal(text); }

void MoNumberBox::SetValue(double value) {
    if (exiting_) return;
    TNumberBox::SetValue(value);
    TCustomEdit::SetTextInternal(hashFormat(Value(), DecimalDigits()));
}

void MoNumberBox::Change() {
    if (!exiting_) TNumberBox::Change();
}

void MoNumberBox::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    if (signOrEnterKey<MoNumberBox, TNumberBox>(this, key, keyChar, shift)) return;
    if (key == vkUp || key == vkDown) stepKey<MoNumberBox, TNumberBox>(this, key, keyChar, shift, keyIncrement);
    else TNumberBox::KeyDown(key, keyChar, shift);
}

void MoNumberBox::DoExit() {
    leaveFocus<MoNumberBox, TNumberBox>(this, savedExit_, exiting_, &MoNumberBox::ValidateOnExit);
}

void MoNumberBox::ValidateOnExit(TObject*) {
    settleOnExit<MoNumberBox, TNumberBox>(this, savedExit_, exiting_, true);
}

void MoNumberBox::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    if (mouseWheelDisabled) {
        handled = true;
        return;
    }
    handled = false;
    const double increment = Increment();
    if (keyIncrement != 0) SetIncrement(keyIncrement);
    TNumberBox::MouseWheel(shift, wheelDelta, handled);
    SetIncrement(increment);
}

void MoNumberBox::MouseMove(TShiftState shift, float x, float y) {
    // Without drag increments the box is a plain edit: dragging selects.
    if (HorzIncrement() == 0 && VertIncrement() == 0) TCustomEdit::MouseMove(shift, x, y);
    else TNumberBox::MouseMove(shift, x, y);
}

// ---- MoSpinBox ----

MoSpinBox::MoSpinBox(TComponent* owner) : TSpinBox(owner) { SetMaxLength(kMaxTextLength); }

void MoSpinBox::SetText(const UnicodeString& text) {
    if (!exiting_) TCustomEdit::SetTextInternal(text);
}

void MoSpinBox::SetTextInternal(const UnicodeString& text) { TCustomEdit::SetTextInternal(text); }

void MoSpinBox::SetValue(double value) { TSpinBox::SetValue(value); }

void MoSpinBox::Change() {
    if (!exiting_) TSpinBox::Change();
}

void MoSpinBox::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    if (signOrEnterKey<MoSpinBox, TSpinBox>(this, key, keyChar, shift)) return;
    // The spin box steps by its own increment.
    if (key == vkUp || key == vkDown) stepKey<MoSpinBox, TSpinBox>(this, key, keyChar, shift, 0);
    else TSpinBox::KeyDown(key, keyChar, shift);
}

void MoSpinBox::DoExit() { leaveFocus<MoSpinBox, TSpinBox>(this, savedExit_, exiting_, &MoSpinBox::ValidateOnExit); }

void MoSpinBox::ValidateOnExit(TObject*) { settleOnExit<MoSpinBox, TSpinBox>(this, savedExit_, exiting_, false); }

// ---- Replacement ----

MoNumberBox* MoReplaceTNumberBoxToMoNumberBox(TNumberBox* designed, bool deleteDesigned, TComponent* owner,
                                              float keyIncrement) {
    if (!designed) return nullptr;
    auto* box = new MoNumberBox(owner ? owner : designed->Owner());
    box->keyIncrement = keyIncrement;
    copySettings(box, designed);
    retire(designed, deleteDesigned, box);
    return box;
}

MoSpinBox* MoReplaceTSpinBoxToMoSpinBox(TSpinBox* designed, bool deleteDesigned, TComponent* owner) {
    if (!designed) return nullptr;
    auto* box = new MoSpinBox(owner ? owner : designed->Owner());
    copySettings(box, designed);
    box->SetIncrement(designed->Increment());
    retire(designed, deleteDesigned, box);
    return box;
}

// ---- Text normalisation ----

void TNumberBoxValueToText(TNumberBox* box, int decimals) {
    static bool running = false;
    if (running || !box) return;
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;
    if (box->Text().IsEmpty() || box->Text() == u"-") box->SetText(u"0");
    const bool integer = box->ValueType() == TNumValueType::Integer;
    double value = 0;
    if (integer) {
        value = MoStringToInt(box->Text());
    } else {
        // No leading number, or one beyond a double: 0.
        value = MoParseTypedDecimal(box->Text());
    }
    box->SetValue(value);
    if (box->Value() < box->Min()) box->SetValue(box->Min());
    if (box->Value() > box->Max()) box->SetValue(box->Max());
    if (integer) {
        box->SetText(IntToMoString(int(std::trunc(box->Value()))));
    } else {
        // Always the given number of decimals: "10.05" stays "10.05".
        box->SetText(UnicodeString(MoPrintfDecimal(box->Value(), 'f', std::clamp(decimals, 0, 15))));
    }
}

double MoRestrictBoxValue(MoNumberBox* box, const MoProjectSettings* settings, MoAttributeKind kind, double value) {
    if (!settings || !settings->restrictsValues(kind)) return value;
    value = settings->restrictedValue(kind, value);
    box->SetValue(value);
    const int digits = box->DecimalDigits();
    box->SetDecimalDigits(0);
    box->SetDecimalDigits(digits);
    return value;
}
