#pragma once
// Text input: one-line edits (with filter characters, maximum length,
// caret and selection), the search box, number and spin boxes, and the
// multi-line memo. Editing happens on key-down: a handler that clears the
// key and character first keeps them from the edit.

#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

enum class TVirtualKeyboardType { Default, NumbersAndPunctuation, NumberPad, PhonePad, Alphabet, URL, NamePhonePad, EmailAddress, DecimalNumberPad };

class TCustomEdit : public TStyledControl {
    MO_DECLARE_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    const UnicodeString& Text() const { return text_; }
    // Sets the text (cut to MaxLength); raises OnChangeTracking and OnChange.
    virtual void SetText(const UnicodeString& text);
    // Sets the text without change notifications.
    virtual void SetTextInternal(const UnicodeString& text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    // The characters typing may enter; empty allows all.
    const UnicodeString& FilterChar() const { return filterChar_; }
    void SetFilterChar(const UnicodeString& chars) { filterChar_ = chars; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    bool Password() const { return password_; }
    void SetPassword(bool p);
    const UnicodeString& TextPrompt() const { return prompt_; }
    void SetTextPrompt(const UnicodeString& p);
    bool KillFocusByReturn() const { return killFocusByReturn_; }
    void SetKillFocusByReturn(bool k) { killFocusByReturn_ = k; }
    TVirtualKeyboardType KeyboardType() const { return keyboardType_; }
    void SetKeyboardType(TVirtualKeyboardType t) { keyboardType_ = t; }
    TTextSettings* TextSettings() { return &settings_; }
    TFont* Font() { return settings_.Font(); }
    TAlphaColor FontColor() const { return settings_.FontColor(); }
    void SetFontColor(TAlphaColor c);
    TStyledSettings StyledSettings() const { return styledSettings_; }
    void SetStyledSettings(TStyledSettings s) {
        styledSettings_ = s;
        Repaint();
    }

    // Caret and selection, as 0-based positions between characters.
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    UnicodeString SelText() const;
    void SelectAll();
    void ClearSelection();  // deletes the selected text
    void ResetSelection();  // keeps the text, drops the selection
    void GoToTextBegin() { SetCaretPosition(0); }
    void GoToTextEnd() { SetCaretPosition(text_.Length()); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    // Types text at the caret as the user does (filters, length, tracking).
    void InsertText(const UnicodeString& text);

    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;
    void Paint() override;
    // Commits the text the user typed: OnChange.
    virtual void Change();
    virtual void DoChangeTracking();
    virtual void DoTyping();

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeTracking;
    TNotifyEvent OnTyping;
    TNotifyEvent OnValidate;

protected:
    // The area the text is drawn in (local coordinates).
    virtual TRectF TextRect() const;
    int PositionAt(float x) const;
    float XOfPosition(int position) const;
    UnicodeString DisplayText() const;
    void ReplaceSelection(const UnicodeString& text, bool byUser);
    void TextChangedByUser();
    // Moves the caret; with `select` the selection stretches to it.
    void MoveCaret(int position, bool select);
    bool textModified_ = false;  // typed since the last commit

private:
    void ensureCaretVisible();
    void pushUndo();
    UnicodeString text_;
    UnicodeString filterChar_;
    UnicodeString prompt_;
    int maxLength_ = 0;
    bool readOnly_ = false, password_ = false, killFocusByReturn_ = false;
    TVirtualKeyboardType keyboardType_ = TVirtualKeyboardType::Default;
    TTextSettings settings_;
    TStyledSettings styledSettings_ = AllStyledSettings;
    int caret_ = 0;
    int anchor_ = 0;  // other end of the selection (== caret_ when none)
    float scroll_ = 0;
    std::vector<std::pair<UnicodeString, int>> undo_;
};

class TEdit : public TCustomEdit {
    MO_DECLARE_CLASS(TEdit)
public:
    explicit TEdit(TComponent* owner);
};

class TSearchBox : public TEdit {
    MO_DECLARE_CLASS(TSearchBox)
public:
    explicit TSearchBox(TComponent* owner);
    void Paint() override;

protected:
    TRectF TextRect() const override;
};

enum class TNumValueType { Integer, Float };

// A number in an edit: Value within [Min, Max], shown with DecimalDigits.
// Up and Down keys and the wheel step it by Increment; dragging the mouse
// over the box changes it by HorzIncrement / VertIncrement per point, each
// change raising OnChangeTracking after OnChange.
class TNumberBox : public TCustomEdit {
    MO_DECLARE_CLASS(TNumberBox)
public:
    explicit TNumberBox(TComponent* owner);
    double Value() const { return value_; }
    // Clamps, rounds to the value type, shows the text; OnChange when it changed.
    virtual void SetValue(double value);
    double Min() const { return min_; }
    double Max() const { return max_; }
    void SetMin(double v);
    void SetMax(double v);
    int DecimalDigits() const { return decimalDigits_; }
    void SetDecimalDigits(int d);
    TNumValueType ValueType() const { return valueType_; }
    void SetValueType(TNumValueType t);
    double Increment() const { return increment_; }
    void SetIncrement(double i) { increment_ = i; }
    float HorzIncrement() const { return horzIncrement_; }
    void SetHorzIncrement(float i) { horzIncrement_ = i; }
    float VertIncrement() const { return vertIncrement_; }
    void SetVertIncrement(float i) { vertIncrement_ = i; }
    // The text of a value in this box's format.
    UnicodeString ValueToText(double value) const;

    void Change() override;
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;

protected:
    double Clamp(double value) const;
    void updateFilter();

private:
    double value_ = 0, min_ = 0, max_ = 100, increment_ = 1;
    int decimalDigits_ = 2;
    TNumValueType valueType_ = TNumValueType::Integer;
    float horzIncrement_ = 1, vertIncrement_ = 1;
    bool valueDrag_ = false;
    TPointF dragStart_;
    double dragStartValue_ = 0;
};

// A number box with up and down buttons.
class TSpinBox : public TNumberBox {
    MO_DECLARE_CLASS(TSpinBox)
public:
    explicit TSpinBox(TComponent* owner);
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void Paint() override;

protected:
    TRectF TextRect() const override;
};

class TMemo : public TStyledControl {
    MO_DECLARE_CLASS(TMemo)
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    // The lines; changing them changes the memo.
    TStrings* Lines();
    UnicodeString Text() const;
    // Raises OnChangeTracking and OnChange.
    void SetText(const UnicodeString& text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int m) { maxLength_ = m; }
    TTextSettings* TextSettings() { return &settings_; }
    TFont* Font() { return settings_.Font(); }
    void SetFontColor(TAlphaColor c);

    // Linear 0-based positions over the text with line feeds.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int s);
    void SetSelLength(int l);
    UnicodeString SelText() const;
    void SelectAll();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void InsertText(const UnicodeString& text);
    void GoToTextEnd();
    // Caret as line and column (0-based).
    TPoint CaretPosition() const;
    // The size the text takes (its longest row and all rows, with the
    // inner margins): the memo shows it all when it is at least this big.
    TSizeF ContentSize() const;
    TRectF ContentBounds() const { return {0, 0, ContentSize().cx, ContentSize().cy}; }
    void SetCaretPosition(TPoint p);

    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void DoExit() override;
    void Paint() override;
    virtual void Change();

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeTracking;

    // Layer internals: the text changed through Lines.
    void LinesChanged();

private:
    std::vector<std::pair<int, int>> visualLines() const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool readOnly_ = false, wordWrap_ = false;
    int maxLength_ = 0;
    TTextSettings settings_;
};
