/*
 * Turns horizontal dragging on a label into values of a number box. The press records the position
 * and value the drag starts from. Each move computes its value from these two, not from the
 * previous move, so rounding does not add up, and shows it silently; the release sets the final
 * value with the change event on.
 */
#include "app/widgets/MoTextSlider.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"

#include <cmath>

MoTextSlider::MoTextSlider(TText* label, TNumberBox* box) : label_(label), box_(box) {
    // The label captures the mouse from the press to the release on its own.
    label_->SetHitTest(true);
    label_->OnMouseDown = TMouseEvent(this, &MoTextSlider::labelMouseDown);
    label_->OnMouseMove = TMouseMoveEvent(this, &MoTextSlider::labelMouseMove);
    label_->OnMouseUp = TMouseEvent(this, &MoTextSlider::labelMouseUp);
}

// With ratio 0.5, pressed at 4 on the value 10, position 24 gives 0.5 * 20 + 10 = 20.
float MoTextSlider::GetDragValue(float x) const { return ratio_ * (x - dragStartX_) + startValue_; }

float MoTextSlider::rounded(float value) const {
    // Halves go up: 2.5 gives 3, -2.5 gives -2.
    return box_->ValueType() == TNumValueType::Integer ? std::floor(value + 0.5f) : value;
}

void MoTextSlider::SetValue(float value) {
    TNotifyEvent handler = box_->OnChange;
    box_->OnChange = nullptr;
    ChangeValue(value);
    box_->OnChange = handler;
}

float MoTextSlider::GetValue() const { return rounded(float(box_->Value())); }

void MoTextSlider::ChangeValue(float value) { box_->SetValue(rounded(value)); }

void MoTextSlider::labelMouseDown(TObject*, TMouseButton button, TShiftState, float x, float y) {
    if (!enabled_ || button != mbLeft) return;
    dragging_ = true;
    dragStartX_ = x;
    dragStartY_ = y;
    startValue_ = GetValue();
    if (label_->Cursor() != crSizeWE) label_->SetCursor(crSizeWE);
}

void MoTextSlider::labelMouseMove(TObject*, TShiftState, float x, float) {
    if (!enabled_ || !dragging_) return;
    SetValue(GetDragValue(x));
}

void MoTextSlider::labelMouseUp(TObject*, TMouseButton button, TShiftState, float x, float) {
    if (!enabled_ || button != mbLeft || !dragging_) return;
    // The start value is put back silently first, so the box sees one change, from it to the final
    // value.
    SetValue(startValue_);
    ChangeValue(GetDragValue(x));
    dragging_ = false;
    if (label_->Cursor() != crDefault) label_->SetCursor(crDefault);
}
