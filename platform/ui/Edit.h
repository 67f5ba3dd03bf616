#pragma once
// Text input: one-line edits (with filter characters, maximum length,
// caret and selection), the search box, number and spin boxes, and the
// multi-line memo. Both kinds edit through one core (TextEditCore.h, private)
// with one key table and a history of the user's own edits to undo and
// redo. Editing happens on key-down: a handler that clears the key and
// character first keeps them from the edit.

#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

class MoTextEditCore;

// The editing commands of a text field's keys, one table for the one-line
// fields and the memo: Ctrl (the command key) with A selects all, with C, X
// and V copies, cuts and pastes; Ctrl+Z undoes and Ctrl+Shift+Z redoes the
// field's own edits.
enum class TTextEditCommand { None, SelectAll, Copy, Cut, Paste, Undo, Redo };
// What the key does in a text field, of those commands.
TTextEditCommand MoTextEditCommandOf(Word key, TShiftState shift);
// Runs one on a text field (an edit or a memo) as its key does; false for
// any other control.
bool MoRunTextEditCommand(TControl* field, TTextEditCommand command);

enum class TVirtualKeyboardType { Default, NumbersAndPunctuation, NumberPad, PhonePad, Alphabet, URL, NamePhonePad, EmailAddress, DecimalNumberPad };

class TCustomEdit : public TStyledControl {
    MO_DECLARE_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    const UnicodeString& Text() const;
    // Sets the text (cut to MaxLength); raises OnChangeTracking and OnChange.
    // Text set by the program starts the history of the user's edits again,
    // unless it is set while the field tells of such an edit (its
    // OnChangeTracking or OnTyping rewriting what was typed).
    virtual void SetText(const UnicodeString& text);
    // Sets the text without change notifications.
    virtual void SetTextInternal(const UnicodeString& text);
    int MaxLength() const;
    void SetMaxLength(int length);
    // The characters typing may enter; empty allows all.
    const UnicodeString& FilterChar() const;
    void SetFilterChar(const UnicodeString& chars);
    bool ReadOnly() const;
    void SetReadOnly(bool r);
    bool Password() const;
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
    int CaretPosition() const;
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
    void GoToTextEnd() { SetCaretPosition(Text().Length()); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Undo and redo the user's edits since the program last set the text.
    void Undo();
    void Redo();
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
    // Moves the caret; with `select` the selection stretches to it.
    void MoveCaret(int position, bool select);
    bool textModified_ = false;  // typed since the last commit

private:
    friend bool MoRunTextEditCommand(TControl*, TTextEditCommand);
    void edited();
    void ensureCaretVisible();
    std::unique_ptr<MoTextEditCore> core_;
    UnicodeString prompt_;
    bool killFocusByReturn_ = false;
    TVirtualKeyboardType keyboardType_ = TVirtualKeyboardType::Default;
    TTextSettings settings_;
    TStyledSettings styledSettings_ = AllStyledSettings;
    float scroll_ = 0;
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
    // Raises OnChangeTracking and OnChange. Text set by the program (here
    // or through Lines) starts the history of the user's edits again, as
    // in an edit.
    void SetText(const UnicodeString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool r);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);
    int MaxLength() const;
    void SetMaxLength(int m);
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
    // Undo and redo the user's edits since the program last set the text.
    void Undo();
    void Redo();
    // Types text at the caret as the user does.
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
    friend bool MoRunTextEditCommand(TControl*, TTextEditCommand);
    std::vector<std::pair<int, int>> visualLines() const;
    void edited();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool wordWrap_ = false;
    TTextSettings settings_;
};
