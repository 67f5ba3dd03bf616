#pragma once
// Plain one-line text fields as number inputs: attaching a settings record
// and a bound variable filters what can be typed (a refused key sounds the
// alert), steps the value with Up, Down and the wheel, moves on with Enter,
// and commits every change clamped and in canonical form into the field and
// the variable: a number typed past the range shows the range's end as it
// is typed, never its first digits (the field has no length limit). The
// field's own handlers still run after the number input's work, and what
// its as-you-type handler (OnChangeTracking) reads is always a number within
// the range or no number at all: one that typing may still bring in is
// held back until the commit, which tells that handler whenever it changes
// the text.

#include "platform/ui/Events.h"

class TEdit;

class MoNumberEditInfo {
public:
    MoNumberEditInfo(bool isFloat = false, double minValue = 0.0, double maxValue = 999.0, double defaultValue = 0.0,
                     int digits = 3, double step = 1.0)
        : isFloat(isFloat), minValue(minValue), maxValue(maxValue), defaultValue(defaultValue), digits(digits),
          step(step) {}
    virtual ~MoNumberEditInfo() = default;

    bool isFloat;
    double minValue;
    double maxValue;
    // Taken for an empty text, a lone "-" and a text that is no number.
    double defaultValue;
    // Decimals shown of a fractional value.
    int digits;
    // What one Up/Down key or wheel step adds or removes.
    double step;
    // The bound variable: a float when isFloat, else an int; may be null.
    void* target = nullptr;
    TEdit* edit = nullptr;
    // The field's own handlers, kept while it is attached.
    TKeyEvent onKeyDown;
    TNotifyEvent onChange;
    TNotifyEvent onChangeTracking;
    TNotifyEvent onExit;
    TMouseWheelEvent onMouseWheel;
};

// Attaches a field (callers detach first to change its settings) and shows
// the bound variable's value in it.
void MoSetTEditAsNumberInput(TEdit* edit, const MoNumberEditInfo& info, void* target);
// Puts the field's own handlers back; a field not attached is left alone.
void MoResetTEditAsNumberInput(TEdit* edit);

// The handlers an attached field runs, and its commit.
class MoNumberEditHandlers {
public:
    void numberEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void numberEditChange(TObject* sender);
    void numberEditChangeTracking(TObject* sender);
    void numberEditExit(TObject* sender);
    void numberEditMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    // Reads the text (the default when it is no number), clamps it, writes it
    // back in canonical form and into the bound variable.
    void textToValue(TEdit* edit);
};

extern MoNumberEditHandlers _numberEditHandlers;
