/*
 * Implements the one-line edit, search, number and spin boxes and the memo on top of
 * MoTextEditCore, which holds the text, caret and selection. Keys and mouse become calls on the
 * core, and the core reports back through onEdited and onMoved, where the controls repaint and
 * tell OnChangeTracking. Typed text is only marked as modified; OnChange follows on leaving the
 * control, or on Return in a one-line box. Number boxes keep a value beside the text and read the
 * text back in Change. The memo keeps a list of lines and the core's text in step, copying
 * whichever side changed into the other.
 */
#include "platform/ui/Edit.h"

#include "platform/os/MoDisplayServices.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CanvasImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtText.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/TextEditCore.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TCustomEdit, TStyledControl)
MO_DEFINE_CLASS(TEdit, TCustomEdit)
MO_DEFINE_CLASS(TSearchBox, TEdit)
MO_DEFINE_CLASS(TNumberBox, TCustomEdit)
MO_DEFINE_CLASS(TSpinBox, TNumberBox)
MO_DEFINE_CLASS(TMemo, TStyledControl)

namespace {
// Besides being the default text colour, this value tells TMemo::Paint that no colour of its own
// was set, so the style's may be used.
constexpr TAlphaColor kEditText = 0xFFE6E6E6;
constexpr TAlphaColor kTextSelection = 0xFF3A6EA5;

// Caret, selection, mouse hits and line wrapping all measure text through this function, so they
// agree on where a character stands.
float advance(const TFont& font, const UnicodeString& text) {
    return float(QFontMetricsF(MoQFont(font)).horizontalAdvance(MoQString(text)));
}

float lineHeight(const TFont& font) { return float(QFontMetricsF(MoQFont(font)).height()); }

// The settings' font, but with the style's FontSize when the settings store no size themselves. A
// style size of 14 then gives 14; a missing or zero one leaves the font's size as it is.
TFont fontFor(const TTextSettings& settings, const TStyleEntry& style) {
    TFont f;
    f.Assign(settings.Font());
    if (!settings.Font()->IsSizeStored())
        if (float size = style.Float(u"FontSize", 0); size > 0)
            f.SetSize(size);
    return f;
}
}  // namespace

// --- One-line edit ---

TCustomEdit::TCustomEdit(TComponent* owner)
    : TStyledControl(owner), core_(std::make_unique<MoTextEditCore>(false)) {
    SetSize(100, 22);
    SetCanFocus(true);
    SetCursor(crIBeam);
    settings_.SetFontColor(kEditText);
    settings_.SetHorzAlign(TTextAlign::Leading);
    // Attached after the colour and alignment are set, so these first settings cause no repaint of
    // a half-built control.
    settings_.OnChanged = [this] { Repaint(); };
    // The callbacks capture this without a guard; that holds because the control owns the core,
    // which cannot outlive it.
    core_->onEdited = [this] { edited(); };
    core_->onMoved = [this] {
        ensureCaretVisible();
        Repaint();
    };
}

// Defined here, where MoTextEditCore is a complete type, as deleting the owned core requires.
TCustomEdit::~TCustomEdit() = default;

const UnicodeString& TCustomEdit::Text() const { return core_->text(); }

// Replaces the text without raising OnChange or OnChangeTracking itself; callers decide which
// events follow. The caret goes to the end, measured on the text the core now holds, while the
// view goes back to the start.
void TCustomEdit::SetTextInternal(const UnicodeString& text) {
    core_->setText(text);
    core_->select(Text().Length(), Text().Length());
    scroll_ = 0;
    Repaint();
}

void TCustomEdit::SetText(const UnicodeString& text) {
    if (text == Text()) {
        // The same text: no change to tell, and still the program's.
        core_->setText(text);
        // textModified_ stays as it was, so typed text that the program sets again unchanged still
        // gets its OnChange on exit.
        return;
    }
    // A new text from the program counts as committed at once: OnChangeTracking comes first, then
    // OnChange, and nothing is left for DoExit to report.
    SetTextInternal(text);
    textModified_ = false;
    DoChangeTracking();
    Change();
}

int TCustomEdit::MaxLength() const { return core_->maxLength; }

void TCustomEdit::SetMaxLength(int length) {
    // 0 means no limit, and negative lengths become 0. A text already over the new limit is set
    // again through SetTextInternal, so no event tells of it.
    core_->maxLength = std::max(0, length);
    if (core_->maxLength > 0 && Text().Length() > core_->maxLength)
        SetTextInternal(Text());
}

const UnicodeString& TCustomEdit::FilterChar() const { return core_->filter; }
void TCustomEdit::SetFilterChar(const UnicodeString& chars) { core_->filter = chars; }
bool TCustomEdit::ReadOnly() const { return core_->readOnly; }
void TCustomEdit::SetReadOnly(bool r) { core_->readOnly = r; }
bool TCustomEdit::Password() const { return core_->password; }

void TCustomEdit::SetPassword(bool p) {
    core_->password = p;
    Repaint();
}

void TCustomEdit::SetTextPrompt(const UnicodeString& p) {
    prompt_ = p;
    Repaint();
}

void TCustomEdit::SetFontColor(TAlphaColor c) {
    // Without this flag Paint takes the settings' colour; with it the style's FontColor would win
    // over the colour set here.
    styledSettings_ &= ~ssFontColor;
    settings_.SetFontColor(c);
}

int TCustomEdit::CaretPosition() const { return core_->caret(); }

void TCustomEdit::SetCaretPosition(int position) {
    core_->select(position, position);
    ensureCaretVisible();
    Repaint();
}

int TCustomEdit::SelStart() const { return core_->selStart(); }
int TCustomEdit::SelLength() const { return core_->selLength(); }

void TCustomEdit::SetSelStart(int start) {
    const int length = SelLength();
    // Keeps the selection's length, counting the end from the start as limited to the text: with
    // 10 characters and 3 selected, a start of -2 gives the end 3, not 1.
    core_->select(start, std::clamp(start, 0, Text().Length()) + length);
    Repaint();
}

void TCustomEdit::SetSelLength(int length) {
    const int start = SelStart();
    core_->select(start, start + std::max(0, length));
    Repaint();
}

UnicodeString TCustomEdit::SelText() const { return core_->selText(); }

void TCustomEdit::SelectAll() {
    core_->selectAll();
    Repaint();
}

void TCustomEdit::ResetSelection() {
    core_->select(CaretPosition(), CaretPosition());
    Repaint();
}

// This and the editing commands below neither repaint nor raise events themselves; that is left to
// the core's callbacks set in the constructor.
void TCustomEdit::ClearSelection() { core_->deleteSelection(); }

void TCustomEdit::CopyToClipboard() { core_->copy(); }
void TCustomEdit::CutToClipboard() { core_->cut(); }
void TCustomEdit::PasteFromClipboard() { core_->paste(); }
void TCustomEdit::Undo() { core_->undo(); }
void TCustomEdit::Redo() { core_->redo(); }
void TCustomEdit::InsertText(const UnicodeString& text) { core_->insert(text); }

// Runs for edits made in the core, as opposed to SetText. The modified flag is what later makes
// Return or DoExit raise OnChange; until then handlers hear of the edit through OnChangeTracking
// and then OnTyping.
void TCustomEdit::edited() {
    textModified_ = true;
    ensureCaretVisible();
    Repaint();
    DoChangeTracking();
    DoTyping();
}

void TCustomEdit::DoChangeTracking() {
    if (OnChangeTracking)
        OnChangeTracking(this);
}

void TCustomEdit::DoTyping() {
    if (OnTyping)
        OnTyping(this);
}

void TCustomEdit::Change() {
    // Cleared before the handler runs, so that a handler which moves the focus away does not make
    // DoExit report the same edit again.
    textModified_ = false;
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::MoveCaret(int position, bool select) {
    // Extending keeps the anchor and moves the other end: with the anchor at 2, position 7 selects
    // 2 to 7. Otherwise both ends meet at the position and the selection is gone.
    core_->select(select ? core_->anchor() : position, position);
    ensureCaretVisible();
    Repaint();
}

void TCustomEdit::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TStyledControl::KeyDown(key, keyChar, shift);
    // The inherited handling comes first and may use up the key by clearing both values; the core
    // must not act on it then.
    if (key == 0 && keyChar == 0)
        return;
    if (key == vkReturn) {
        if (textModified_)
            Change();
        // Comes after Change, which has cleared textModified_, so losing the focus here does not
        // raise OnChange a second time.
        if (killFocusByReturn_)
            ResetFocus();
        keyChar = 0;
        return;  // the key goes on to the form (default button)
    }
    if (core_->key(key, keyChar, shift)) {
        key = 0;
        keyChar = 0;
    }
}

// The area for the text, in the control's coordinates; painting, mouse hits and scrolling share
// it. The default 100 by 22 box gives 4 to 96 across, 92 wide. TSearchBox and TSpinBox narrow it
// for their icon and buttons.
TRectF TCustomEdit::TextRect() const {
    TRectF r = LocalRect();
    r.Inflate(-4, -1);
    return r;
}

UnicodeString TCustomEdit::DisplayText() const {
    // One bullet for each character, so a position in the shown text is the same position in the
    // real one.
    return Password() ? UnicodeString(char16_t(0x2022), Text().Length()) : Text();
}

// Distance from the start of the text to the caret place after `position` characters, before
// scrolling; callers take scroll_ off themselves. SubString counts from 1, so position 3 measures
// the first three characters.
float TCustomEdit::XOfPosition(int position) const {
    TFont f = fontFor(settings_, Style());
    return advance(f, DisplayText().SubString(1, position));
}

int TCustomEdit::PositionAt(float x) const {
    TFont f = fontFor(settings_, Style());
    UnicodeString shown = DisplayText();
    // From control coordinates to a distance from the start of the text, the measure XOfPosition
    // uses.
    x = x - TextRect().Left + scroll_;
    float prev = 0;
    for (int i = 1; i <= shown.Length(); ++i) {
        float w = advance(f, shown.SubString(1, i));
        // A click goes to the nearer side of a character. With characters 10 wide, 14 is left of
        // the second one's middle at 15 and gives position 1, while 16 gives 2. Past the last
        // middle the result is the text's length.
        if (x < (prev + w) / 2)
            return i - 1;
        prev = w;
    }
    return shown.Length();
}

// Scrolls by the least that shows the caret: with a 92 wide area and no scroll, a caret at 120
// sets scroll_ to 28; moving it back to 10 then sets 10. The left edge is checked last, so it wins
// when the area is too narrow for both.
void TCustomEdit::ensureCaretVisible() {
    float width = TextRect().Width();
    float x = XOfPosition(CaretPosition());
    if (x - scroll_ > width)
        scroll_ = x - width;
    if (x < scroll_)
        scroll_ = x;
    scroll_ = std::max(0.0f, scroll_);
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseDown(button, shift, x, y);
    // The second press of a double click is left out, since placing the caret would undo the
    // selection DblClick makes.
    if (button == mbLeft && !shift.Contains(ssDouble))
        MoveCaret(PositionAt(x), shift.Contains(ssShift));
}

void TCustomEdit::MouseMove(TShiftState shift, float x, float y) {
    TStyledControl::MouseMove(shift, x, y);
    // MouseDown set the anchor, so moving with the button held stretches the selection from there.
    if (Pressed())
        MoveCaret(PositionAt(x), true);
}

void TCustomEdit::DblClick() {
    // Selects the whole text, not a word, and does so before the inherited call, so a handler run
    // from there finds the selection made.
    SelectAll();
    TStyledControl::DblClick();
}

void TCustomEdit::DoEnter() {
    TStyledControl::DoEnter();
}

void TCustomEdit::DoExit() {
    // Typed text is committed before the inherited exit handling, so OnChange comes ahead of
    // whatever that raises.
    if (textModified_)
        Change();
    TStyledControl::DoExit();
}

void TCustomEdit::Paint() {
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    int states = (IsFocused() ? msFocused : 0) | (IsMouseOver() ? msHover : 0);
    float o = AbsoluteOpacity();
    MoPaintStyleFrame(c, LocalRect(), s, states, o, 0xFF262626, 0xFF1A1A1A);
    TRectF tr = TextRect();
    TFont f = fontFor(settings_, s);
    // Brackets the clip and font set below: TSearchBox and TSpinBox go on drawing on the same
    // canvas, outside the text area, once this method returns.
    TCanvasStateScope scope(c);
    c->IntersectClipRect(tr);
    c->Font()->Assign(&f);
    UnicodeString shown = DisplayText();
    float x0 = tr.Left - scroll_;
    // Painted before the text so that the characters lie on top of it, and shown only while the
    // box has the focus.
    if (IsFocused() && SelLength() > 0) {
        float a = XOfPosition(SelStart()), b = XOfPosition(SelStart() + SelLength());
        TBrush sel(TBrushKind::Solid, s.Color(u"Selection", kTextSelection));
        float h = lineHeight(f);
        float top = tr.Top + (tr.Height() - h) / 2;
        c->FillRect({x0 + a, top, x0 + b, top + h}, 0, 0, 0, o, &sel);
    }
    c->Fill()->SetKind(TBrushKind::Solid);
    // The prompt gives way as soon as the box has the focus, even while it is still empty.
    if (shown.IsEmpty() && !prompt_.IsEmpty() && !IsFocused()) {
        c->Fill()->SetColor(s.Color(u"PromptColor", 0xFF808080));
        c->FillText(tr, prompt_, false, o, 0, TTextAlign::Leading, TTextAlign::Center);
    } else {
        c->Fill()->SetColor((styledSettings_ & ssFontColor) ? s.Color(u"FontColor", settings_.FontColor()) : settings_.FontColor());
        // Starts left of the area when scrolled and is wide enough for the whole text, so a long
        // text is cut by the clip and not by its box. A short text gets a box that ends at the
        // area's right edge.
        TRectF textBox(x0, tr.Top, x0 + std::max(advance(f, shown) + 2, tr.Width() + scroll_), tr.Bottom);
        TTextAlign align = settings_.HorzAlign();
        // Caret, selection and mouse hits count from a leading edge, so centred or trailing text
        // is used just for an unfocused box whose text fits.
        if (advance(f, shown) > tr.Width() || IsFocused())
            align = TTextAlign::Leading;
        c->FillText(align == TTextAlign::Leading ? textBox : tr, shown, false, o, 0, align, TTextAlign::Center);
    }
    if (IsFocused() && !ReadOnly()) {
        float x = x0 + XOfPosition(CaretPosition());
        float h = lineHeight(f);
        float top = tr.Top + (tr.Height() - h) / 2;
        TStrokeBrush caret(TBrushKind::Solid, s.Color(u"Caret", 0xFFFFFFFF));
        // Half a pixel past a whole one puts the thin line in the middle of a pixel column, so it
        // is not smeared over two: 37.8 becomes 37.5.
        c->DrawLine({std::floor(x) + 0.5f, top}, {std::floor(x) + 0.5f, top + h}, o, &caret);
    }
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TSearchBox::TSearchBox(TComponent* owner) : TEdit(owner) {}

TRectF TSearchBox::TextRect() const {
    TRectF r = TEdit::TextRect();
    // With the inherited inset of 4 the text starts at 22, clear of the magnifier, whose handle
    // ends at 18.
    r.Left += 18;
    return r;
}

void TSearchBox::Paint() {
    TEdit::Paint();
    // Magnifier glass at the left.
    TCanvas* c = Canvas();
    float cy = Height() / 2;
    TStrokeBrush pen(TBrushKind::Solid, Style().Color(u"Icon", 0xFF9A9A9A));
    pen.SetThickness(1.5f);
    c->DrawEllipse({6, cy - 6, 15, cy + 3}, AbsoluteOpacity(), &pen);
    c->DrawLine({14, cy + 2}, {18, cy + 6}, AbsoluteOpacity(), &pen);
}

// --- Number and spin boxes ---

TNumberBox::TNumberBox(TComponent* owner) : TCustomEdit(owner) {
    TextSettings()->SetHorzAlign(TTextAlign::Leading);
    updateFilter();
    SetTextInternal(ValueToText(value_));
}

// Lets in only characters the value can need: a point for Float, a minus when the minimum is below
// zero. An Integer box from 0 takes digits alone. It depends on min_ and valueType_, so their
// setters must call it.
void TNumberBox::updateFilter() {
    UnicodeString chars = u"0123456789";
    if (valueType_ == TNumValueType::Float)
        chars += u".";
    if (min_ < 0)
        chars += u"-";
    SetFilterChar(chars);
}

double TNumberBox::Clamp(double v) const {
    if (v < min_)
        return min_;
    if (v > max_)
        return max_;
    return v;
}

UnicodeString TNumberBox::ValueToText(double v) const {
    std::string text = valueType_ == TNumValueType::Integer
                           ? MoPrintfDecimal(std::trunc(v), 'f', 0)
                           : MoPrintfDecimal(v, 'f', std::clamp(decimalDigits_, 0, 15));
    // Truncating -0.4 leaves a negative zero, whose sign would otherwise show.
    if (text == "-0")
        text = "0";
    return UnicodeString(text);
}

// Limits the value, drops the fraction in an Integer box, and rewrites the text even when the
// value stays the same. With a maximum of 100 and the value at 100, a typed 250 turns back into
// 100 without an OnChange.
void TNumberBox::SetValue(double v) {
    v = Clamp(v);
    if (valueType_ == TNumValueType::Integer)
        v = std::trunc(v);
    bool changed = v != value_;
    value_ = v;
    SetTextInternal(ValueToText(v));
    textModified_ = false;
    if (changed && OnChange)
        OnChange(this);
}

void TNumberBox::SetMin(double v) {
    min_ = v;
    // Whether a minus may be typed depends on the minimum. The value moves, with its OnChange,
    // only if it now lies below the range.
    updateFilter();
    if (value_ < min_)
        SetValue(min_);
}

void TNumberBox::SetMax(double v) {
    max_ = v;
    if (value_ > max_)
        SetValue(max_);
}

void TNumberBox::SetDecimalDigits(int d) {
    decimalDigits_ = d;
    // Just the shown text is rounded; value_ keeps its precision, so 1.2345 with two digits shows
    // 1.23 and is still 1.2345.
    SetTextInternal(ValueToText(value_));
}

void TNumberBox::SetValueType(TNumValueType t) {
    valueType_ = t;
    updateFilter();
    SetTextInternal(ValueToText(value_));
}

// Commits the typed text by reading it as a number. OnChange is left to SetValue, which raises it
// only for a value that differs, so retyping the same number tells nobody.
void TNumberBox::Change() {
    textModified_ = false;
    double v = 0;
    if (!MoReadTypedNumber(Text(), v)) {
        // Not a number: the box shows its value again.
        SetTextInternal(ValueToText(value_));
        return;
    }
    SetValue(v);
}

void TNumberBox::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    if (key == vkUp || key == vkDown) {
        // Skips TCustomEdit's handling, which would hand the arrow to the core. The key is tested
        // again afterwards because the inherited call may have used it up.
        TStyledControl::KeyDown(key, keyChar, shift);
        if (key == vkUp || key == vkDown) {
            // The step starts from what was typed: with the value 5, a typed 20 and an increment
            // of 1, Up gives 21, after an OnChange for 20 and another for 21.
            if (textModified_)
                Change();
            SetValue(value_ + (key == vkUp ? increment_ : -increment_));
            SelectAll();
            key = 0;
        }
        return;
    }
    TCustomEdit::KeyDown(key, keyChar, shift);
}

void TNumberBox::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    TCustomEdit::MouseWheel(shift, wheelDelta, handled);
    // Without the focus the wheel is left unhandled, so turning it over a box in passing does not
    // alter the value. One event makes one step, however large its delta.
    if (handled || !IsFocused() || wheelDelta == 0)
        return;
    SetValue(value_ + (wheelDelta > 0 ? increment_ : -increment_));
    handled = true;
}

void TNumberBox::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TCustomEdit::MouseDown(button, shift, x, y);
    valueDrag_ = false;
    // The point and value that MouseMove measures a drag from; taken at each press, before it is
    // known whether a drag follows.
    dragStart_ = {x, y};
    dragStartValue_ = value_;
}

void TNumberBox::MouseMove(TShiftState shift, float x, float y) {
    if (Pressed() && (horzIncrement_ != 0 || vertIncrement_ != 0)) {
        // Upward movement counts as positive, though y grows downwards. A drag begins past 3
        // pixels either way, so a slightly shaky click still only places the caret.
        float dx = x - dragStart_.X, dy = dragStart_.Y - y;
        if (!valueDrag_ && (std::abs(dx) > 3 || std::abs(dy) > 3))
            valueDrag_ = true;
        if (valueDrag_) {
            // A drag changes the value while the button is held: each change
            // is a live one, as an edit of the text is.
            const double before = Value();
            // Counted from the value at the press and not from the last move, so rounding and
            // limits do not add up: from 10, with a horizontal increment of 0.5, 20 pixels to the
            // right give 20.
            SetValue(dragStartValue_ + double(dx * horzIncrement_ + dy * vertIncrement_));
            if (Value() != before)
                DoChangeTracking();
            return;
        }
    }
    // Reached when both increments are zero or the drag has not begun; the movement then selects
    // text.
    TCustomEdit::MouseMove(shift, x, y);
}

void TNumberBox::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    TCustomEdit::MouseUp(button, shift, x, y);
    valueDrag_ = false;
}

TSpinBox::TSpinBox(TComponent* owner) : TNumberBox(owner) {
    // Zero increments switch off dragging the value, so the mouse selects text here and the
    // buttons do the stepping.
    SetHorzIncrement(0);
    SetVertIncrement(0);
}

TRectF TSpinBox::TextRect() const {
    TRectF r = TNumberBox::TextRect();
    // Keeps the text off the buttons: in a box 100 wide it ends at 80, the buttons are painted
    // from 83, and presses count as theirs from 82.
    r.Right -= 16;
    return r;
}

void TSpinBox::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    if (button == mbLeft && x >= Width() - 18) {
        // Goes past the number box and the edit, so a press on a button does not move the caret.
        // Typed text is committed next, so that the step starts from it.
        TStyledControl::MouseDown(button, shift, x, y);
        if (textModified_)
            Change();
        SetValue(Value() + (y < Height() / 2 ? Increment() : -Increment()));
        return;
    }
    TNumberBox::MouseDown(button, shift, x, y);
}

void TSpinBox::Paint() {
    TNumberBox::Paint();
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    float x = Width() - 17;
    TBrush bg(TBrushKind::Solid, s.Color(u"ButtonFill", 0xFF3C3C3C));
    c->FillRect({x, 1, Width() - 1, Height() - 1}, 0, 0, 0, o, &bg);
    c->Fill()->SetKind(TBrushKind::Solid);
    c->Fill()->SetColor(s.Color(u"Arrow", 0xFFBBBBBB));
    float cx = x + 8, h = Height();
    // The two triangles mirror each other about the middle, where MouseDown divides up from down.
    c->FillPolygon({{cx - 4, h * 0.42f}, {cx + 4, h * 0.42f}, {cx, h * 0.42f - 4}}, o);
    c->FillPolygon({{cx - 4, h * 0.58f}, {cx + 4, h * 0.58f}, {cx, h * 0.58f + 4}}, o);
}

// --- Memo ---

namespace {
// The memo's lines as a string list. The vector keeps at least one entry; a single empty line
// stands for an empty memo. Changes made through the list's methods call LinesChanged, while the
// memo's own code may write the vector directly without that notice.
class MemoLines : public TStrings {
public:
    explicit MemoLines(TMemo* memo) : memo_(memo) {}
    std::vector<UnicodeString> lines{UnicodeString()};

    int Count() const override {
        // A trailing empty line after the last line feed does not count.
        int n = int(lines.size());
        // An empty memo therefore counts 0 although it holds one entry; the two entries "a" and ""
        // count 2.
        return n == 1 && lines[0].IsEmpty() ? 0 : n;
    }
    // An index out of range throws std::out_of_range, here and in Put.
    UnicodeString Get(int i) const override { return lines.at(std::size_t(i)); }
    void Put(int i, const UnicodeString& t) override {
        lines.at(std::size_t(i)) = t;
        changed();
    }
    // The memo stores no objects with its lines: reading gives null and writing is ignored.
    TObject* GetObject(int) const override { return nullptr; }
    void PutObject(int, TObject*) override {}
    void Insert(int i, const UnicodeString& t) override {
        // The single empty entry of an empty memo must go first, or the first line added would be
        // followed by a blank one.
        if (Count() == 0)
            lines.clear();
        lines.insert(lines.begin() + std::clamp(i, 0, int(lines.size())), t);
        changed();
    }
    void Delete(int i) override {
        lines.erase(lines.begin() + i);
        // Restores the one empty entry that the rest of the memo code counts on. The index passed
        // in must name an existing entry.
        if (lines.empty())
            lines.push_back({});
        changed();
    }
    void Clear() override {
        lines = {UnicodeString()};
        changed();
    }
    // Changes between BeginUpdate and the outermost EndUpdate stay silent; they are copied to the
    // core and told as one here. Until then the core still has the old text.
    void EndUpdate() override {
        TStrings::EndUpdate();
        if (UpdateCount() == 0)
            memo_->LinesChanged();
    }

private:
    void changed() {
        if (UpdateCount() == 0)
            memo_->LinesChanged();
    }
    TMemo* memo_;
};
}  // namespace

struct TMemo::Impl {
    explicit Impl(TMemo* memo) : lines(memo), core(true) {}
    // The lines are the memo's text cut at its line feeds: the program
    // edits the lines, the user the core's text, and each change of one is
    // copied into the other.
    MemoLines lines;
    MoTextEditCore core;
    // How far the content is moved up, in the units of the line height; 0 shows the first line at
    // the top.
    float scrollY = 0;
    // Set by typing and cleared by Change: an edit that OnChange has not yet told.
    bool modified = false;

    const std::u16string& text() const { return core.text().str(); }
    // A line feed between lines and none after the last: "a", "" and "b" give "a\n\nb".
    std::u16string joinedLines() const {
        std::u16string t;
        for (std::size_t i = 0; i < lines.lines.size(); ++i) {
            if (i)
                t += u'\n';
            t += lines.lines[i].str();
        }
        return t;
    }
    // The lines of a text, each without the carriage return that ends it.
    void splitIntoLines(const std::u16string& t) {
        lines.lines.clear();
        std::size_t start = 0;
        // Runs one step past the end so that the last piece is stored too. "a\r\nb" gives "a" and
        // "b", "a\n" gives "a" and "", and an empty text gives one empty line, which keeps the
        // vector from being empty.
        for (std::size_t i = 0; i <= t.size(); ++i)
            if (i == t.size() || t[i] == u'\n') {
                std::u16string line = t.substr(start, i - start);
                if (!line.empty() && line.back() == u'\r')
                    line.pop_back();
                lines.lines.push_back(UnicodeString(line));
                start = i + 1;
            }
    }
};

TMemo::TMemo(TComponent* owner) : TStyledControl(owner), impl_(std::make_unique<Impl>(this)) {
    SetSize(200, 100);
    SetCanFocus(true);
    SetCursor(crIBeam);
    SetClipChildren(true);
    settings_.SetFontColor(kEditText);
    settings_.SetHorzAlign(TTextAlign::Leading);
    settings_.OnChanged = [this] { Repaint(); };
    impl_->core.onEdited = [this] { edited(); };
    impl_->core.onMoved = [this] { Repaint(); };
}

// Impl is complete only in this source, so the owned pointer has to be destroyed here.
TMemo::~TMemo() = default;

TStrings* TMemo::Lines() { return &impl_->lines; }

UnicodeString TMemo::Text() const { return impl_->core.text(); }

void TMemo::SetText(const UnicodeString& text) {
    if (impl_->text() == text.str()) {
        // The same text: no change to tell, and still the program's.
        impl_->core.setText(text);
        return;
    }
    // Taking the way through the lines drops the carriage returns: "a\r\nb" reaches the core as
    // "a\nb". Position 0 is valid in both the old and the new text, so the caret can move before
    // the core is given the new one.
    impl_->splitIntoLines(text.str());
    impl_->core.select(0, 0);
    LinesChanged();
}

// The program's side of the copying: lines into core. It raises both OnChangeTracking and
// OnChange, as a change by the program counts as committed.
void TMemo::LinesChanged() {
    impl_->core.setText(UnicodeString(impl_->joinedLines()));
    Repaint();
    if (OnChangeTracking)
        OnChangeTracking(this);
    Change();
}

void TMemo::edited() {
    // The user's side of the copying: core into lines. It fills the vector without going through
    // the list's methods, so LinesChanged does not run and write the text back into the core.
    // OnChange waits for DoExit.
    impl_->splitIntoLines(impl_->text());
    impl_->modified = true;
    Repaint();
    if (OnChangeTracking)
        OnChangeTracking(this);
}

void TMemo::Change() {
    impl_->modified = false;
    if (OnChange)
        OnChange(this);
}

bool TMemo::ReadOnly() const { return impl_->core.readOnly; }
void TMemo::SetReadOnly(bool r) { impl_->core.readOnly = r; }
int TMemo::MaxLength() const { return impl_->core.maxLength; }
void TMemo::SetMaxLength(int m) { impl_->core.maxLength = std::max(0, m); }

void TMemo::SetWordWrap(bool w) {
    wordWrap_ = w;
    Repaint();
}

void TMemo::SetFontColor(TAlphaColor c) { settings_.SetFontColor(c); }

int TMemo::SelStart() const { return impl_->core.selStart(); }
int TMemo::SelLength() const { return impl_->core.selLength(); }

void TMemo::SetSelStart(int s) {
    // Drops the selection, where TCustomEdit keeps its length; so set the start first and then the
    // length.
    impl_->core.select(s, s);
    Repaint();
}

void TMemo::SetSelLength(int l) {
    const int start = SelStart();
    impl_->core.select(start, start + std::max(0, l));
    Repaint();
}

UnicodeString TMemo::SelText() const { return impl_->core.selText(); }

void TMemo::SelectAll() {
    impl_->core.selectAll();
    Repaint();
}

void TMemo::CopyToClipboard() { impl_->core.copy(); }
void TMemo::CutToClipboard() { impl_->core.cut(); }
void TMemo::PasteFromClipboard() { impl_->core.paste(); }
void TMemo::Undo() { impl_->core.undo(); }
void TMemo::Redo() { impl_->core.redo(); }
void TMemo::InsertText(const UnicodeString& text) { impl_->core.insert(text); }

void TMemo::GoToTextEnd() { SetSelStart(int(impl_->text().size())); }

// Column and line, both from 0, counted by line feeds and not by wrapped rows. In "ab\ncd" a caret
// at 4 has one line feed before it and lies 1 past its line's start, which gives {1, 1}.
TPoint TMemo::CaretPosition() const {
    const MoTextEditCore& core = impl_->core;
    const int caret = core.caret();
    const int line = int(std::count(impl_->text().begin(), impl_->text().begin() + caret, u'\n'));
    return {caret - core.lineStart(caret), line};
}

void TMemo::SetCaretPosition(TPoint p) {
    int linear = 0;
    const auto& lines = impl_->lines.lines;
    int line = std::clamp(p.Y, 0, int(lines.size()) - 1);
    // The extra 1 is the line feed after each earlier line. In "ab\ncd" the point {9, 1} becomes 3
    // plus a column cut to 2, so 5.
    for (int i = 0; i < line; ++i) linear += lines[std::size_t(i)].Length() + 1;
    linear += std::clamp(p.X, 0, lines[std::size_t(line)].Length());
    SetSelStart(linear);
}

void TMemo::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TStyledControl::KeyDown(key, keyChar, shift);
    if (key == 0 && keyChar == 0)
        return;
    // Return gets no special treatment as it does in the one-line edit; the core is offered it
    // like other keys.
    if (impl_->core.key(key, keyChar, shift)) {
        key = 0;
        keyChar = 0;
    }
}

void TMemo::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    TFont f = fontFor(settings_, Style());
    float h = lineHeight(f);
    auto rows = visualLines();
    if (rows.empty())
        return;
    // Undoes the 3 pixel top inset and the scrolling that Paint applies: with rows 16 high and no
    // scroll, y 40 falls in row 2. Presses above or below the text go to the first or last row.
    std::size_t row = std::size_t(std::clamp(int((y - 3 + impl_->scrollY) / h), 0, int(rows.size()) - 1));
    const std::u16string& all = impl_->text();
    UnicodeString text(all.substr(std::size_t(rows[row].first), std::size_t(rows[row].second)));
    int col = 0;
    float prev = 0;
    for (int i = 1; i <= text.Length(); ++i) {
        float w = advance(f, text.SubString(1, i));
        // The same nearest-side rule as TCustomEdit::PositionAt, with 4 for the left inset.
        if (x - 4 < (prev + w) / 2)
            break;
        col = i;
        prev = w;
    }
    SetSelStart(rows[row].first + col);
}

// Painting, mouse hits and ContentSize all work from these rows. A line feed belongs to no row, so
// "ab\ncd" gives (0, 2) and (3, 2).
std::vector<std::pair<int, int>> TMemo::visualLines() const {
    // Rows of (linear start, length): one per line, more where a wrapped
    // line breaks after its last space that still fits.
    std::vector<std::pair<int, int>> rows;
    TFont f = fontFor(settings_, Style());
    float width = std::max(10.0f, Width() - 8);
    int linear = 0;
    for (const UnicodeString& line : impl_->lines.lines) {
        const std::u16string& s = line.str();
        int start = 0;
        while (wordWrap_ && start < int(s.size()) &&
               advance(f, UnicodeString(s.substr(std::size_t(start)))) > width) {
            // Each row takes at least one character, even one wider than the memo; otherwise the
            // loop would not move on.
            int end = start + 1, lastSpace = -1;
            while (end < int(s.size()) &&
                   advance(f, UnicodeString(s.substr(std::size_t(start), std::size_t(end + 1 - start)))) <= width) {
                if (s[std::size_t(end)] == u' ')
                    lastSpace = end;
                ++end;
            }
            // The space stays at the end of the upper row. If "one two" fits up to the w, the cut
            // is at 4 and the rows are (0, 4) and (4, 3). Without a space the word itself is
            // broken.
            int cut = lastSpace > start ? lastSpace + 1 : end;
            rows.push_back({linear + start, cut - start});
            start = cut;
        }
        // The rest that fits, or the whole line without wrapping; an empty line gives a row of
        // length 0 and so keeps its height.
        rows.push_back({linear + start, int(s.size()) - start});
        linear += int(s.size()) + 1;
    }
    return rows;
}

TSizeF TMemo::ContentSize() const {
    TFont f = fontFor(settings_, Style());
    float w = 0;
    const std::u16string& all = impl_->text();
    auto rows = visualLines();
    for (auto [start, length] : rows)
        w = std::max(w, advance(f, UnicodeString(all.substr(std::size_t(start), std::size_t(length)))));
    // 8 and 6 are the insets of 4 at the sides and 3 at top and bottom that Paint leaves.
    return {w + 8, lineHeight(f) * float(rows.size()) + 6};
}

void TMemo::MouseMove(TShiftState shift, float x, float y) { TStyledControl::MouseMove(shift, x, y); }

void TMemo::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    TStyledControl::MouseWheel(shift, wheelDelta, handled);
    if (handled)
        return;
    TFont f = fontFor(settings_, Style());
    float contentHeight = lineHeight(f) * float(impl_->lines.lines.size()) + 6;
    impl_->scrollY = std::clamp(impl_->scrollY - float(wheelDelta) / 120.0f * 3 * lineHeight(f), 0.0f,
                                std::max(0.0f, contentHeight - Height()));
    handled = true;
    Repaint();
}

void TMemo::DoExit() {
    // Leaving the memo is what commits typed text, ahead of the inherited exit handling.
    if (impl_->modified)
        Change();
    TStyledControl::DoExit();
}

void TMemo::Paint() {
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    int states = IsFocused() ? msFocused : 0;
    MoPaintStyleFrame(c, LocalRect(), s, states, o, 0xFF262626, 0xFF1A1A1A);
    TFont f = fontFor(settings_, s);
    float h = lineHeight(f);
    TCanvasStateScope scope(c);
    TRectF area = LocalRect();
    area.Inflate(-4, -3);
    c->IntersectClipRect(area);
    c->Font()->Assign(&f);
    const std::u16string& all = impl_->text();
    int selA = SelStart(), selB = SelStart() + SelLength();
    float y = area.Top - impl_->scrollY;
    auto rows = visualLines();
    for (std::size_t r = 0; r < rows.size(); ++r, y += h) {
        auto [start, length] = rows[r];
        UnicodeString row(all.substr(std::size_t(start), std::size_t(length)));
        // The part of the selection that falls in this row, as columns: a selection from 2 to 9 in
        // a row starting at 5 gives 0 to 4. Rows it does not touch get a equal to b and no fill.
        int a = std::clamp(selA - start, 0, length), b = std::clamp(selB - start, 0, length);
        if (IsFocused() && b > a) {
            TBrush sel(TBrushKind::Solid, s.Color(u"Selection", kTextSelection));
            c->FillRect({area.Left + advance(f, row.SubString(1, a)), y, area.Left + advance(f, row.SubString(1, b)), y + h},
                        0, 0, 0, o, &sel);
        }
        c->Fill()->SetKind(TBrushKind::Solid);
        c->Fill()->SetColor(settings_.FontColor() == kEditText ? s.Color(u"FontColor", kEditText) : settings_.FontColor());
        // The box reaches far past the right edge so that a long unwrapped row is cut by the clip
        // alone.
        c->FillText({area.Left, y, area.Right + 10000, y + h}, row, false, o, 0, TTextAlign::Leading, TTextAlign::Center);
        // The caret sits in the row that holds it (at a wrap: the next row).
        int caret = impl_->core.caret();
        // Keeps the caret from being drawn twice. With wrapped rows (0, 4) and (4, 3), caret 4
        // belongs to the second; with (0, 2) and (3, 2), split by a line feed, caret 2 stays at
        // the end of the first.
        bool here = caret >= start && caret <= start + length &&
                    (r + 1 == rows.size() || caret < rows[r + 1].first || rows[r + 1].first != start + length);
        if (IsFocused() && !ReadOnly() && here) {
            float x = std::floor(area.Left + advance(f, row.SubString(1, caret - start))) + 0.5f;
            TStrokeBrush pen(TBrushKind::Solid, s.Color(u"Caret", 0xFFFFFFFF));
            c->DrawLine({x, y}, {x, y + h}, o, &pen);
        }
    }
}

// Runs the command on the core of whichever text control the field is. A null field or another
// kind of control gives false; true says that the core was given the command, not that it changed
// anything.
bool MoRunTextEditCommand(TControl* field, TTextEditCommand command) {
    MoTextEditCore* core = nullptr;
    if (auto* edit = dynamic_cast<TCustomEdit*>(field))
        core = edit->core_.get();
    else if (auto* memo = dynamic_cast<TMemo*>(field))
        core = &memo->impl_->core;
    if (!core)
        return false;
    core->run(command);
    return true;
}
