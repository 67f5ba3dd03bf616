#pragma once
// Standard styled controls: panels and bars, text controls (labels,
// buttons, check and radio boxes, group boxes, expanders), and the range
// controls (progress bar, scroll bar, track bar) and the splitter.

#include "platform/ui/Shapes.h"

#include <memory>

class TTimer;

// Which text settings come from the style rather than the control.
enum TStyledSetting { ssFamily = 1, ssSize = 2, ssStyle = 4, ssFontColor = 8, ssOther = 16 };
using TStyledSettings = int;
inline constexpr TStyledSettings AllStyledSettings = ssFamily | ssSize | ssStyle | ssFontColor | ssOther;

// Visual states a style entry can give values for ("Hover.Fill" and so on).
enum TMoStyleState { msNormal = 0, msHover = 1, msPressed = 2, msFocused = 4, msChecked = 8 };

// Paints a styled frame (Fill, Stroke, Thickness, Radius of the entry, with
// the state's overrides) and returns the colour of text on it.
TAlphaColor MoPaintStyleFrame(TCanvas* canvas, const TRectF& rect, const TStyleEntry& style, int states,
                              float opacity, TAlphaColor defaultFill = 0xFF454545,
                              TAlphaColor defaultStroke = 0xFF2A2A2A);
TAlphaColor MoStyleColor(const TStyleEntry& style, const UnicodeString& key, int states, TAlphaColor fallback);
// Strokes the entry's Frame (with FrameRadius) round the rectangle: the
// focus look of the controls whose Stroke is a part of them (the mark of a
// check box, the knob of a track bar). Nothing when the states give none.
void MoPaintFocusFrame(TCanvas* canvas, const TRectF& rect, const TStyleEntry& style, int states, float opacity);
float MoStyleFloat(const TStyleEntry& style, const UnicodeString& key, int states, float fallback);

class TPanel : public TStyledControl {
    MO_DECLARE_CLASS(TPanel)
public:
    explicit TPanel(TComponent* owner);
    void Paint() override;
};

class TToolBar : public TPanel {
    MO_DECLARE_CLASS(TToolBar)
public:
    explicit TToolBar(TComponent* owner);
};

class TStatusBar : public TPanel {
    MO_DECLARE_CLASS(TStatusBar)
public:
    explicit TStatusBar(TComponent* owner);
};

// A styled control that shows a text.
class TTextControl : public TStyledControl {
    MO_DECLARE_CLASS(TTextControl)
public:
    explicit TTextControl(TComponent* owner);
    const UnicodeString& Text() const { return text_; }
    virtual void SetText(const UnicodeString& text);
    TTextSettings* TextSettings() { return &settings_; }
    TFont* Font() { return settings_.Font(); }
    TAlphaColor FontColor() const { return settings_.FontColor(); }
    // Sets the colour and takes it out of the styled settings.
    void SetFontColor(TAlphaColor color);
    TTextAlign TextAlign() const { return settings_.HorzAlign(); }
    void SetTextAlign(TTextAlign a) { settings_.SetHorzAlign(a); }
    TTextAlign VertTextAlign() const { return settings_.VertAlign(); }
    void SetVertTextAlign(TTextAlign a) { settings_.SetVertAlign(a); }
    bool WordWrap() const { return settings_.WordWrap(); }
    void SetWordWrap(bool w) { settings_.SetWordWrap(w); }
    TStyledSettings StyledSettings() const { return styledSettings_; }
    void SetStyledSettings(TStyledSettings s);
    // The font and colour the text is drawn with (style or settings).
    TFont EffectiveFont() const;
    TAlphaColor EffectiveFontColor(int states = msNormal) const;

protected:
    // Draws the text in a rectangle with the effective font and colour.
    void PaintText(const TRectF& rect, int states, TTextAlign defaultHorz = TTextAlign::Leading);
    virtual TTextAlign DefaultTextAlign() const { return TTextAlign::Leading; }
    bool textAlignSet_ = false;

private:
    UnicodeString text_;
    TTextSettings settings_;
    TStyledSettings styledSettings_ = AllStyledSettings;
};

class TLabel : public TTextControl {
    MO_DECLARE_CLASS(TLabel)
public:
    explicit TLabel(TComponent* owner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);
    void SetText(const UnicodeString& text) override;
    void Paint() override;

private:
    void adjustSize();
    bool autoSize_ = false;
};

class TCustomButton : public TTextControl {
    MO_DECLARE_CLASS(TCustomButton)
public:
    explicit TCustomButton(TComponent* owner);
    ~TCustomButton() override;
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    // A button that stays pressed toggles IsPressed on every click; buttons
    // sharing a GroupName release each other.
    bool StaysPressed() const { return staysPressed_; }
    void SetStaysPressed(bool s) { staysPressed_ = s; }
    bool IsPressed() const { return isPressed_; }
    void SetIsPressed(bool pressed);
    const UnicodeString& GroupName() const { return groupName_; }
    void SetGroupName(const UnicodeString& name) { groupName_ = name; }
    // Clicks repeat while the mouse is held down on the button.
    bool RepeatClick() const { return repeatClick_; }
    void SetRepeatClick(bool r) { repeatClick_ = r; }
    // Return presses the default button, Escape the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool d) { default_ = d; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool c) { cancel_ = c; }

    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseClick(TMouseButton button, TShiftState shift, float x, float y) override;
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void Paint() override;

protected:
    TTextAlign DefaultTextAlign() const override { return TTextAlign::Center; }
    int VisualState() const;

private:
    TModalResult modalResult_ = mrNone;
    bool staysPressed_ = false, isPressed_ = false, repeatClick_ = false, default_ = false, cancel_ = false;
    UnicodeString groupName_;
    std::unique_ptr<TTimer> repeatTimer_;
};

class TButton : public TCustomButton {
    MO_DECLARE_CLASS(TButton)
public:
    explicit TButton(TComponent* owner);
};

class TSpeedButton : public TCustomButton {
    MO_DECLARE_CLASS(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* owner);
};

// What check boxes and radio buttons share: the checked state, Space that
// clicks, and the painting round the mark: its square at the left, the
// caption after it and the focus frame round both. Each kind paints its
// own mark.
class TCheckMarkControl : public TTextControl {
    MO_DECLARE_CLASS(TCheckMarkControl)
public:
    bool IsChecked() const { return checked_; }
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void Paint() override;

protected:
    explicit TCheckMarkControl(TComponent* owner);
    // The mark in its square (side: its side) for the states given.
    virtual void PaintMark(TCanvas* canvas, const TStyleEntry& style, int states, const TRectF& square, float side,
                           float opacity) = 0;

    bool checked_ = false;
};

class TCheckBox : public TCheckMarkControl {
    MO_DECLARE_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* owner);
    // Fires OnChange when the state changes, also when set by code.
    void SetIsChecked(bool checked);
    // The mixed state of a three-state box (shown as a dash); a click
    // clears it and checks the box.
    bool IsGrayed() const { return grayed_; }
    void SetIsGrayed(bool grayed);
    void Click() override;
    TNotifyEvent OnChange;

private:
    void PaintMark(TCanvas* canvas, const TStyleEntry& style, int states, const TRectF& square, float side,
                   float opacity) override;

    bool grayed_ = false;
};

class TRadioButton : public TCheckMarkControl {
    MO_DECLARE_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* owner);
    // Checking unchecks the buttons of the same group on the same form.
    void SetIsChecked(bool checked);
    const UnicodeString& GroupName() const { return groupName_; }
    void SetGroupName(const UnicodeString& name) { groupName_ = name; }
    void Click() override;
    TNotifyEvent OnChange;

private:
    void PaintMark(TCanvas* canvas, const TStyleEntry& style, int states, const TRectF& square, float side,
                   float opacity) override;

    UnicodeString groupName_;
};

class TGroupBox : public TTextControl {
    MO_DECLARE_CLASS(TGroupBox)
public:
    explicit TGroupBox(TComponent* owner);
    void Paint() override;
};

// A box with a header that folds its content away.
class TExpander : public TTextControl {
    MO_DECLARE_CLASS(TExpander)
public:
    explicit TExpander(TComponent* owner);
    bool IsExpanded() const { return expanded_; }
    void SetIsExpanded(bool expanded);
    bool ShowCheck() const { return showCheck_; }
    void SetShowCheck(bool show);
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool checked);
    float HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(float h);
    // The container of the expander's children, below the header.
    TControl* Content() const { return content_; }
    void SetBounds(float x, float y, float w, float h) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    // Focused (where the form lets it take the focus), Space or Return opens
    // or folds it.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void Paint() override;
    void DoRealign() override;
    TNotifyEvent OnCheckChange;
    TNotifyEvent OnExpandedChanged;

protected:
    TFmxObject* ChildContainer() override;

private:
    TControl* content_ = nullptr;
    bool expanded_ = true, showCheck_ = false, checked_ = false;
    float headerHeight_ = 25;
    float expandedHeight_ = 0;
};

enum class TOrientation { Horizontal, Vertical };

// An activity indicator: a ring of dots whose bright spot turns while the
// control is enabled and shown; each turn repaints the control alone.
// Style key: Fill (the dots).
class TAniIndicator : public TStyledControl {
    MO_DECLARE_CLASS(TAniIndicator)
public:
    explicit TAniIndicator(TComponent* owner);
    ~TAniIndicator() override;
    void EnabledChanged() override;
    void Paint() override;
    // The dot that is brightest now (0 to 7).
    int Phase() const { return phase_; }

private:
    void turn();
    std::unique_ptr<TTimer> timer_;
    int phase_ = 0;
};

class TProgressBar : public TStyledControl {
    MO_DECLARE_CLASS(TProgressBar)
public:
    explicit TProgressBar(TComponent* owner);
    float Min() const { return min_; }
    float Max() const { return max_; }
    float Value() const { return value_; }
    void SetMin(float v);
    void SetMax(float v);
    void SetValue(float v);
    TOrientation Orientation() const { return orientation_; }
    void SetOrientation(TOrientation o);
    void Paint() override;

private:
    float min_ = 0, max_ = 100, value_ = 0;
    TOrientation orientation_ = TOrientation::Horizontal;
};

// Shared behaviour of scroll bars and track bars: a value in [Min, Max]
// moved by dragging a thumb. OnChange fires whenever Value changes.
class TCustomTrack : public TStyledControl {
    MO_DECLARE_CLASS(TCustomTrack)
public:
    explicit TCustomTrack(TComponent* owner);
    float Min() const { return min_; }
    float Max() const { return max_; }
    float Value() const { return value_; }
    void SetMin(float v);
    void SetMax(float v);
    virtual void SetValue(float v);
    // The part of the range shown at once (scroll bars): the thumb's size.
    float ViewportSize() const { return viewportSize_; }
    void SetViewportSize(float v);
    float SmallChange() const { return smallChange_; }
    void SetSmallChange(float v) { smallChange_ = v; }
    float Frequency() const { return frequency_; }
    void SetFrequency(float f) { frequency_ = f; }
    TOrientation Orientation() const { return orientation_; }
    void SetOrientation(TOrientation o);
    // With Tracking off, OnChange waits until the thumb is released.
    bool Tracking() const { return tracking_; }
    void SetTracking(bool t) { tracking_ = t; }
    TRectF ThumbRect() const;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnTracking;

protected:
    float ValueFromPoint(float x, float y) const;
    float thumbLength() const;
    bool dragging_ = false;
    float dragOffset_ = 0;
    bool changedWhileDragging_ = false;

private:
    float min_ = 0, max_ = 100, value_ = 0, viewportSize_ = 0, smallChange_ = 1, frequency_ = 0;
    TOrientation orientation_ = TOrientation::Horizontal;
    bool tracking_ = true;
};

class TScrollBar : public TCustomTrack {
    MO_DECLARE_CLASS(TScrollBar)
public:
    explicit TScrollBar(TComponent* owner);
    void Paint() override;
};

class TTrackBar : public TCustomTrack {
    MO_DECLARE_CLASS(TTrackBar)
public:
    explicit TTrackBar(TComponent* owner);
    void Paint() override;
};

// Drags the edge of the aligned control before it.
class TSplitter : public TStyledControl {
    MO_DECLARE_CLASS(TSplitter)
public:
    explicit TSplitter(TComponent* owner);
    float MinSize() const { return minSize_; }
    void SetMinSize(float s) { minSize_ = s; }
    // The control the splitter resizes (the aligned sibling it touches).
    TControl* Target() const;
    void DoMouseEnter() override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
    void Paint() override;

private:
    float minSize_ = 10;
    TControl* target_ = nullptr;
    TPointF start_;
    float startSize_ = 0;
};
