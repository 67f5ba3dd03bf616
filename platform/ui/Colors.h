#pragma once
// Colour controls: a swatch button, a plain swatch, and a colour panel
// (saturation/brightness square, hue strip, optional alpha strip).

#include "platform/ui/StdCtrls.h"

class TColorButton : public TCustomButton {
    MO_DECLARE_CLASS(TColorButton)
public:
    explicit TColorButton(TComponent* owner);
    TAlphaColor Color() const { return color_; }
    void SetColor(TAlphaColor color);
    void Paint() override;
    TNotifyEvent OnChange;

private:
    TAlphaColor color_ = TAlphaColors::White;
};

class TColorBox : public TControl {
    MO_DECLARE_CLASS(TColorBox)
public:
    explicit TColorBox(TComponent* owner);
    TAlphaColor Color() const { return color_; }
    void SetColor(TAlphaColor color);
    void Paint() override;

private:
    TAlphaColor color_ = TAlphaColors::White;
};

class TColorPanel : public TStyledControl {
    MO_DECLARE_CLASS(TColorPanel)
public:
    explicit TColorPanel(TComponent* owner);
    TAlphaColor Color() const { return color_; }
    // OnChange when the colour changed (also when set by code).
    void SetColor(TAlphaColor color);
    bool UseAlpha() const { return useAlpha_; }
    void SetUseAlpha(bool use);
    // Hue, saturation and value in [0, 1].
    float Hue() const { return hue_; }
    float Saturation() const { return sat_; }
    float Brightness() const { return val_; }

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
    void Paint() override;
    TNotifyEvent OnChange;

private:
    enum class Part { None, Square, Hue, Alpha };
    TRectF squareRect() const;
    TRectF hueRect() const;
    TRectF alphaRect() const;
    void pick(float x, float y);
    void setFromHsv(float h, float s, float v, std::uint8_t a);
    TAlphaColor color_ = TAlphaColors::White;
    float hue_ = 0, sat_ = 0, val_ = 1;
    bool useAlpha_ = true;
    Part dragging_ = Part::None;
};

// Conversions between colours and hue, saturation and value (all in [0, 1]).
TAlphaColor MoHsvToColor(float h, float s, float v, std::uint8_t alpha = 255);
void MoColorToHsv(TAlphaColor color, float& h, float& s, float& v);
