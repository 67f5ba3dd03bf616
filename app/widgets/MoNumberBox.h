#pragma once
// The program's own number and spin boxes, which take the place of the
// boxes a form was designed with: "+" is never typed and "-" always goes in
// front, Up, Down and the wheel step by the box's key increment, leaving the
// box settles an empty text to "0" and clamps the value (unless the form
// checks it itself), and dragging over a number box selects its text.

#include "app/foundation/MoAttributeKind.h"
#include "platform/ui/Edit.h"

class MoProjectSettings;

class MoNumberBox : public TNumberBox {
    MO_DECLARE_CLASS(MoNumberBox)
public:
    explicit MoNumberBox(TComponent* owner);

    // The wheel does nothing while set (the attribute panel sets it).
    bool mouseWheelDisabled = false;
    // The step of Up, Down and the wheel; 0 leaves the value as it is.
    float keyIncrement = 0;

    void SetText(const UnicodeString& text) override;
    void SetTextInternal(const UnicodeString& text) override;
    void SetValue(double value) override;
    void Change() override;
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void DoExit() override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    // The exit event while the box leaves the focus.
    void ValidateOnExit(TObject* sender);

private:
    TNotifyEvent savedExit_;
    bool exiting_ = false;
};

class MoSpinBox : public TSpinBox {
    MO_DECLARE_CLASS(MoSpinBox)
public:
    explicit MoSpinBox(TComponent* owner);

    void SetText(const UnicodeString& text) override;
    void SetTextInternal(const UnicodeString& text) override;
    void SetValue(double value) override;
    void Change() override;
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void DoExit() override;
    void ValidateOnExit(TObject* sender);

private:
    TNotifyEvent savedExit_;
    bool exiting_ = false;
};

// Puts a new box in the designed one's place with its settings and handlers;
// the designed box is destroyed, its name going to the new box, or hidden
// and disabled (keeping its name) when it is to be kept. A null owner takes
// the designed box's.
MoNumberBox* MoReplaceTNumberBoxToMoNumberBox(TNumberBox* designed, bool deleteDesigned, TComponent* owner,
                                              float keyIncrement);
MoSpinBox* MoReplaceTSpinBoxToMoSpinBox(TSpinBox* designed, bool deleteDesigned, TComponent* owner);

// Reads the box's text into its value, clamps it and writes it back with
// exactly that many decimals (whole numbers for integer boxes). A call made
// while another runs (from the change handlers its own changes raise) does
// nothing.
void TNumberBoxValueToText(TNumberBox* box, int decimals);

// A value taken from the box of an attribute of that kind, as the project
// keeps it (MoProjectSettings::restrictedValue). Where the project keeps
// the kind's values whole, the whole number is written back into the box,
// its text redrawn without decimals and then with them. Without settings
// the value is returned as given.
double MoRestrictBoxValue(MoNumberBox* box, const MoProjectSettings* settings, MoAttributeKind kind, double value);
