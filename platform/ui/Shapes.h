#pragma once
// Shapes and plain visual controls: layouts, rectangles, circles, lines,
// texts, images and paint boxes. They draw what their properties say; only
// the styled controls take their look from the style book.

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

#include <memory>

class TLayout : public TControl {
    MO_DECLARE_CLASS(TLayout)
public:
    explicit TLayout(TComponent* owner);
};

// A layout whose children keep their design size scaled to its size.
class TScaledLayout : public TLayout {
    MO_DECLARE_CLASS(TScaledLayout)
public:
    explicit TScaledLayout(TComponent* owner);
    float OriginalWidth() const { return originalWidth_; }
    float OriginalHeight() const { return originalHeight_; }
    void SetOriginalWidth(float w);
    void SetOriginalHeight(float h);
    void PaintChildren() override;
    TControl* ObjectAtPoint(TPointF absolute) override;

private:
    float originalWidth_ = 0, originalHeight_ = 0;
};

enum class TFlowJustify { Left, Right, Center, Justify };

// Lays its children out in rows, left to right, wrapping at its width.
class TFlowLayout : public TLayout {
    MO_DECLARE_CLASS(TFlowLayout)
public:
    explicit TFlowLayout(TComponent* owner);
    float HorizontalGap() const { return hGap_; }
    void SetHorizontalGap(float gap);
    float VerticalGap() const { return vGap_; }
    void SetVerticalGap(float gap);
    TFlowJustify Justify() const { return justify_; }
    void SetJustify(TFlowJustify justify);
    void DoRealign() override;

protected:
    void ChildLayoutChanged(TControl* child) override { Realign(); }

private:
    float hGap_ = 0, vGap_ = 0;
    TFlowJustify justify_ = TFlowJustify::Left;
};

class TShape : public TControl {
    MO_DECLARE_CLASS(TShape)
public:
    explicit TShape(TComponent* owner);
    TBrush* Fill() { return &fill_; }
    TStrokeBrush* Stroke() { return &stroke_; }
    // The rectangle the shape is drawn in: the local rectangle inset by half
    // the stroke, so the whole outline stays inside the control.
    TRectF ShapeRect() const;

private:
    TBrush fill_;
    TStrokeBrush stroke_;
};

enum TSide { sdTop = 1, sdLeft = 2, sdBottom = 4, sdRight = 8 };
using TSides = int;
inline constexpr TSides AllSides = sdTop | sdLeft | sdBottom | sdRight;

class TRectangle : public TShape {
    MO_DECLARE_CLASS(TRectangle)
public:
    explicit TRectangle(TComponent* owner);
    float XRadius() const { return xRadius_; }
    float YRadius() const { return yRadius_; }
    void SetXRadius(float r);
    void SetYRadius(float r);
    int Corners() const { return corners_; }
    void SetCorners(int corners);
    TCanvas::TCornerType CornerType() const { return cornerType_; }
    void SetCornerType(TCanvas::TCornerType type);
    TSides Sides() const { return sides_; }
    void SetSides(TSides sides);
    void Paint() override;

private:
    float xRadius_ = 0, yRadius_ = 0;
    int corners_ = TCanvas::AllCorners;
    TCanvas::TCornerType cornerType_ = TCanvas::TCornerType::Round;
    TSides sides_ = AllSides;
};

class TRoundRect : public TShape {
    MO_DECLARE_CLASS(TRoundRect)
public:
    explicit TRoundRect(TComponent* owner);
    void Paint() override;
};

class TEllipse : public TShape {
    MO_DECLARE_CLASS(TEllipse)
public:
    explicit TEllipse(TComponent* owner);
    void Paint() override;
};

// An ellipse kept round: the largest circle centred in the control.
class TCircle : public TEllipse {
    MO_DECLARE_CLASS(TCircle)
public:
    explicit TCircle(TComponent* owner);
    void Paint() override;
};

enum class TLineType { Diagonal, Top, Left, Bottom, Right };

class TLine : public TShape {
    MO_DECLARE_CLASS(TLine)
public:
    explicit TLine(TComponent* owner);
    TLineType LineType() const { return lineType_; }
    void SetLineType(TLineType type);
    void Paint() override;

private:
    TLineType lineType_ = TLineType::Diagonal;
};

class TPath : public TShape {
    MO_DECLARE_CLASS(TPath)
public:
    explicit TPath(TComponent* owner);
    TPathData* Data() { return &data_; }
    void Paint() override;

private:
    TPathData data_;
};

// Text settings of texts and text controls.
class TTextSettings {
public:
    TTextSettings();
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    TAlphaColor FontColor() const { return fontColor_; }
    void SetFontColor(TAlphaColor c);
    TTextAlign HorzAlign() const { return horz_; }
    void SetHorzAlign(TTextAlign a);
    TTextAlign VertAlign() const { return vert_; }
    void SetVertAlign(TTextAlign a);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);
    TTextTrimming Trimming() const { return trimming_; }
    void SetTrimming(TTextTrimming t);
    void Assign(const TTextSettings* other);
    std::function<void()> OnChanged;

private:
    void Changed() {
        if (OnChanged)
            OnChanged();
    }
    TFont font_;
    TAlphaColor fontColor_ = TAlphaColors::Black;
    TTextAlign horz_ = TTextAlign::Center;
    TTextAlign vert_ = TTextAlign::Center;
    bool wordWrap_ = false;
    TTextTrimming trimming_ = TTextTrimming::None;
};

// A text shape.
class TText : public TControl {
    MO_DECLARE_CLASS(TText)
public:
    explicit TText(TComponent* owner);
    const UnicodeString& Text() const { return text_; }
    virtual void SetText(const UnicodeString& text);
    TTextSettings* TextSettings() { return &settings_; }
    TFont* Font() { return settings_.Font(); }
    TAlphaColor Color() const { return settings_.FontColor(); }
    void SetColor(TAlphaColor c) { settings_.SetFontColor(c); }
    TTextAlign HorzTextAlign() const { return settings_.HorzAlign(); }
    void SetHorzTextAlign(TTextAlign a) { settings_.SetHorzAlign(a); }
    TTextAlign VertTextAlign() const { return settings_.VertAlign(); }
    void SetVertTextAlign(TTextAlign a) { settings_.SetVertAlign(a); }
    bool WordWrap() const { return settings_.WordWrap(); }
    void SetWordWrap(bool w) { settings_.SetWordWrap(w); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);
    void Paint() override;
    // The size the text takes (in a box as wide as the control when wrapping).
    TSizeF TextSize() const;

private:
    void adjustSize();
    UnicodeString text_;
    TTextSettings settings_;
    bool autoSize_ = false;
};

enum class TImageWrapMode { Original, Fit, Stretch, Tile, Center, Place };

// An image control. Its bitmap may be of scale 2 (twice the pixels per
// point); such a bitmap is drawn at half its pixel size.
class TImage : public TControl {
    MO_DECLARE_CLASS(TImage)
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;
    TBitmap* Bitmap();
    // Bitmaps by scale: the one nearest the screen's scale is drawn.
    TBitmap* MultiResBitmap(float scale);
    void SetBitmap(const TBitmap* bitmap);
    TImageWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TImageWrapMode mode);
    // Nearest-pixel drawing (pixel art, scaled icons).
    bool DisableInterpolation() const { return disableInterpolation_; }
    void SetDisableInterpolation(bool disable);
    void Paint() override;

private:
    const TBitmap* bitmapForScale(float scale) const;
    std::vector<std::unique_ptr<TBitmap>> bitmaps_;  // one per scale
    TImageWrapMode wrapMode_ = TImageWrapMode::Fit;
    bool disableInterpolation_ = false;
};

// A control that only paints through OnPaint.
class TPaintBox : public TControl {
    MO_DECLARE_CLASS(TPaintBox)
public:
    explicit TPaintBox(TComponent* owner);
};
