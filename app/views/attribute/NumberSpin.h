#pragma once
// The numeric editor of an attribute row: a framed panel holding a number
// box and two repeat buttons that add or subtract the step. The controls
// belong to the row's list item; the row deletes the spin object.

#include "platform/ui/Events.h"

class AttributeRow;
class MoNumberBox;
class TLayout;
class TObject;
class TPanel;
class TSpeedButton;

class NumberSpin {
public:
    explicit NumberSpin(AttributeRow* row);

    void OnSpinEditButtonClick(TObject* sender);
    void OnSpinEditButtonMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);

    AttributeRow* row = nullptr;
    TPanel* panel = nullptr;
    TLayout* column = nullptr;
    MoNumberBox* box = nullptr;
    TSpeedButton* upButton = nullptr;
    TSpeedButton* downButton = nullptr;
    float step = 0;
};
