#pragma once
// The particle editor's value controls: a single-value slider, a two-thumb
// range slider (the first thumb never passes the second) and a spin box
// with its own key handling and a guard against overlong numbers. A drag of
// a slider's thumb is one undo step of the editor's own history, held as
// the drag's MoUndoDragStep from the press on the thumb to the release; a
// press off the thumb drags nothing and opens no step.

#include "app/undo/MoUndoGroupSection.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"

class MoCustomSlider : public TImage {
    MO_DECLARE_CLASS(MoCustomSlider)
public:
    explicit MoCustomSlider(TComponent* owner);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;

    float minimum = 0;
    float maximum = 100;
    float value = 0;
    TRectF thumbRect{0, 0, 0, 0};
    bool hover = false;
    bool dragging = false;
    TNotifyEvent OnChange;
    MoUndoDragStep undoStep;
};

class EffectRangeSlider : public TImage {
    MO_DECLARE_CLASS(EffectRangeSlider)
public:
    explicit EffectRangeSlider(TComponent* owner);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;

    float minimum = 0;
    float maximum = 100;
    float firstValue = 0;
    float secondValue = 0;
    TRectF firstThumbRect{0, 0, 0, 0};
    TRectF secondThumbRect{0, 0, 0, 0};
    bool firstHover = false;
    bool secondHover = false;
    bool dragging = false;
    TNotifyEvent OnChange;
    MoUndoDragStep undoStep;
};

class MoCustomSpinbox : public TSpinBox {
    MO_DECLARE_CLASS(MoCustomSpinbox)
public:
    explicit MoCustomSpinbox(TComponent* owner);

    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void DoExit() override;
    void Change() override;
    // Straight to the edit: no text-to-value processing.
    void SetText(const UnicodeString& text) override;
    void SetTextInternal(const UnicodeString& text) override;

    // The text a box with these limits keeps: a number whose whole part is
    // more than three digits longer than the maximum's becomes the minimum
    // (when it holds a minus) or the maximum.
    static UnicodeString guardedText(const UnicodeString& text, double minimum, double maximum);

private:
    void exitHandler(TObject* sender);
    TNotifyEvent savedExit_;
    bool exiting_ = false;
};
