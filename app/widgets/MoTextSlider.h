#pragma once
// A text label beside a number box that works as a slider: dragging the
// label with the left button changes the box's value by the ratio per unit
// of horizontal movement, shown live without the box's change event, which
// fires once on release for the net change (also when the pointer is taken
// before the release: the layer ends the drag where the pointer was).

#include "platform/ui/Events.h"

class TNumberBox;
class TText;

class MoTextSlider {
public:
    // Takes over the label's mouse handlers; owns neither control.
    MoTextSlider(TText* label, TNumberBox* box);

    void SetEnable(bool enabled) { enabled_ = enabled; }
    bool IsEnable() const { return enabled_; }
    void SetRatio(float ratio) { ratio_ = ratio; }
    float GetRatio() const { return ratio_; }
    // The value for the mouse at horizontal position x of the label.
    float GetDragValue(float x) const;
    // Shows a value without the box's change event.
    void SetValue(float value);
    // The box's value, rounded for an integer box.
    float GetValue() const;
    // Sets the box's value, rounded for an integer box, as the box does.
    void ChangeValue(float value);

private:
    void labelMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void labelMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void labelMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    float rounded(float value) const;

    bool enabled_ = false;
    float ratio_ = 1.0f;
    bool dragging_ = false;
    float dragStartX_ = 0, dragStartY_ = 0;
    float startValue_ = 0;
    TText* label_;
    TNumberBox* box_;
};
