/*
 * Draws the two sliders, turns mouse movement into values, and gives the spin box its own typing
 * and exit rules. Both sliders share one mapping between pixels and values. A move without a drag
 * works out which thumb is under the pointer, a left press then starts a drag on that thumb,
 * further moves change the value and notify, and the release closes the undo step. The spin box
 * edits its text directly while typing and turns it into a value on Return or on leaving.
 */
#include "app/editors/particle/MoEffectValueControls.h"

#include "app/editors/particle/TParticleEditor.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keys.h"

#include <algorithm>

MO_DEFINE_CLASS(MoCustomSlider, TImage)
MO_DEFINE_CLASS(EffectRangeSlider, TImage)
MO_DEFINE_CLASS(MoCustomSpinbox, TSpinBox)

namespace {

constexpr TAlphaColor kBackground = 0xFF303030;
constexpr TAlphaColor kBand = 0xFF404040;
constexpr TAlphaColor kThumbHover = 0xFF9F9F9F;
constexpr TAlphaColor kThumb = 0xFF5F5F5F;
constexpr float kThumbWidth = 8;

// Pixels per unit of value, for the thumb's left edge. The thumb's width is taken off so that it
// still fits at the maximum: width 208 and range 0 to 100 give 2, so value 100 puts the left edge
// at 200 and the right edge at 208. An empty range gives 0, which keeps the thumb at the left.
float scaleOf(float width, float minimum, float maximum) {
    const float span = maximum - minimum;
    return span != 0 ? (width - kThumbWidth) / span : 0;
}

// The inverse of the mapping above, with x taken as the thumb's left edge: at width 208 and range
// 0 to 100, x = 50 gives 25. The result is not limited (x = -10 gives -5), so callers clamp it. A
// scale of 0 would divide by zero and gives the minimum instead.
float valueAt(float x, float width, float minimum, float maximum) {
    const float scale = scaleOf(width, minimum, maximum);
    return scale != 0 ? minimum + x / scale : minimum;
}

void fill(TCanvas* canvas, const TRectF& rect, TAlphaColor color, float radius) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillRect(rect, radius, radius, TCanvas::AllCorners, 1.0f);
}

// Draws a thumb with its left edge at p; returns its inner rectangle.
TRectF paintThumb(TCanvas* canvas, float p, float height, bool hovered) {
    const TAlphaColor color = hovered ? kThumbHover : kThumb;
    fill(canvas, TRectF(p, 0, p + kThumbWidth, height), color, 2);
    const TRectF inner(p + 1, 0, p + kThumbWidth - 1, height);
    fill(canvas, inner, color, 2);
    return inner;
}

// Left and top edges in, right and bottom edges out.
bool contains(const TRectF& rect, float x, float y) {
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

// A thumb's drag is one record of the editor's own history, when there is
// an editor: asked again at the end, which may come after it went.
MoOwnUndoHistory* editorHistory() { return ParticleEditor; }

}  // namespace

// The thumbs' hit areas for the values, as a paint leaves them.
TRectF thumbAt(float width, float height, float minimum, float maximum, float value) {
    // Must match the inner rectangle of paintThumb(), one pixel in from each side: at width 208
    // and range 0 to 100, value 25 gives 51 to 57. The value is expected to be clamped already.
    const float p = scaleOf(width, minimum, maximum) * (value - minimum);
    return TRectF(p + 1, 0, p + kThumbWidth - 1, height);
}

// ---- MoCustomSlider

MoCustomSlider::MoCustomSlider(TComponent* owner) : TImage(owner), undoStep(&editorHistory) { SetHitTest(true); }

void MoCustomSlider::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    // std::clamp needs an upper bound not below the lower one, hence the max(): minimum 10 with
    // maximum 5 gives 10. The clamped value is stored back without calling OnChange.
    value = std::clamp(value, minimum, std::max(minimum, maximum));
    fill(canvas, TRectF(0, 0, Width(), Height()), kBackground, 0);
    const float p = scaleOf(Width(), minimum, maximum) * (value - minimum);
    thumbRect = paintThumb(canvas, p, Height(), hover);
}

void MoCustomSlider::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    // hover comes from the last MouseMove(); the press's own position is not tested.
    if (button == mbLeft && hover) {
        dragging = true;
        SetPressed(true);
        undoStep.begin();
    }
    TImage::MouseDown(button, shift, x, y);
}

void MoCustomSlider::MouseMove(TShiftState shift, float x, float y) {
    // hover is left alone during a drag, so the thumb keeps following a pointer that has left it,
    // and the value stops at the limits.
    if (dragging) {
        SetPressed(true);
        value = std::clamp(valueAt(x, Width(), minimum, maximum), minimum, std::max(minimum, maximum));
        if (OnChange) OnChange(this);
    } else {
        // Worked out afresh rather than taken from the last paint, since the value or the width
        // may have changed in between.
        thumbRect = thumbAt(Width(), Height(), minimum, maximum, std::clamp(value, minimum, std::max(minimum, maximum)));
        hover = contains(thumbRect, x, y);
    }
    Repaint();
    TImage::MouseMove(shift, x, y);
}

void MoCustomSlider::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    // Runs for the release of any button, and also when no drag was started.
    undoStep.end();
    SetPressed(false);
    dragging = false;
    TImage::MouseUp(button, shift, x, y);
}

// ---- EffectRangeSlider

EffectRangeSlider::EffectRangeSlider(TComponent* owner) : TImage(owner), undoStep(&editorHistory) {
    SetHitTest(true);
}

void EffectRangeSlider::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    const float top = std::max(minimum, maximum);
    firstValue = std::clamp(firstValue, minimum, top);
    secondValue = std::clamp(secondValue, minimum, top);
    fill(canvas, TRectF(0, 0, Width(), Height()), kBackground, 0);
    const float scale = scaleOf(Width(), minimum, maximum);
    const float p1 = scale * (firstValue - minimum), p2 = scale * (secondValue - minimum);
    // The band goes under the thumbs, so it is filled before they are painted.
    fill(canvas, TRectF(p1, 0, p2, Height()), kBand, 0);
    firstThumbRect = paintThumb(canvas, p1, Height(), firstHover);
    secondThumbRect = paintThumb(canvas, p2, Height(), secondHover);
}

void EffectRangeSlider::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    // No thumb is stored for the drag: the hover flags say which one moves, and MouseMove() does
    // not change them until the drag is over.
    if (button == mbLeft && (firstHover || secondHover)) {
        dragging = true;
        SetPressed(true);
        undoStep.begin();
    }
    TImage::MouseDown(button, shift, x, y);
}

void EffectRangeSlider::MouseMove(TShiftState shift, float x, float y) {
    if (dragging) {
        SetPressed(true);
        const float v = valueAt(x, Width(), minimum, maximum);
        // The dragged thumb pushes the other along. With values 30 and 60, dragging the first to
        // 80 makes both 80; dragging it back to 50 then leaves the second at 80.
        if (firstHover) {
            firstValue = v;
            if (firstValue > secondValue) secondValue = firstValue;
        }
        if (secondHover) {
            secondValue = v;
            if (firstValue > secondValue) firstValue = secondValue;
        }
        // Both values are clamped to the same bounds after the push, which keeps the first from
        // passing the second.
        const float top = std::max(minimum, maximum);
        firstValue = std::clamp(firstValue, minimum, top);
        secondValue = std::clamp(secondValue, minimum, top);
        if (OnChange) OnChange(this);
    } else {
        const float top = std::max(minimum, maximum);
        firstThumbRect = thumbAt(Width(), Height(), minimum, maximum, std::clamp(firstValue, minimum, top));
        secondThumbRect = thumbAt(Width(), Height(), minimum, maximum, std::clamp(secondValue, minimum, top));
        // Both flags are cleared first, so at most one is set and a drag moves one thumb.
        firstHover = secondHover = false;
        if (contains(firstThumbRect, x, y)) firstHover = true;
        // The second thumb, drawn over the first, wins where they overlap.
        if (contains(secondThumbRect, x, y)) {
            firstHover = false;
            secondHover = true;
        }
    }
    Repaint();
    TImage::MouseMove(shift, x, y);
}

void EffectRangeSlider::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    undoStep.end();
    SetPressed(false);
    dragging = false;
    TImage::MouseUp(button, shift, x, y);
}

// ---- MoCustomSpinbox

MoCustomSpinbox::MoCustomSpinbox(TComponent* owner) : TSpinBox(owner) {}

// Judges length, not value. With maximum 1000 the limit is 4 + 3 = 7 characters: "1234567" is kept
// although it exceeds the maximum, while "12345678" becomes "1000". A minus counts as a character,
// and so does the decimal point, because Pos() gives the point's own position.
UnicodeString MoCustomSpinbox::guardedText(const UnicodeString& text, double minimum, double maximum) {
    const int point = text.Pos(u".");
    const int n = point > 0 ? point : text.Length();
    const int limit = static_cast<int>(MoPrintfDecimal(maximum, 'g', 15).size());
    if (n <= limit + 3) return text;
    const bool negative = text.Pos(u"-") > 0;
    return UnicodeString(MoPrintfDecimal(negative ? minimum : maximum, 'g', 15));
}

void MoCustomSpinbox::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    // Return commits the text: it is guarded, then parsed, with text that is no number counting as
    // 0. The key then goes on to the edit's own handling at the end.
    if (key == vkReturn) {
        const UnicodeString guarded = guardedText(Text(), Min(), Max());
        if (guarded != Text()) SetText(guarded);
        double v = 0;
        if (!TryStrToFloat(Text(), v)) v = 0;
        SetValue(v);
    }
    const bool numeric = (keyChar >= u'0' && keyChar <= u'9') || keyChar == u'.' || keyChar == u'-';
    // A typed character replaces the selection, so the selected part is cut out first. With "234"
    // selected in "12345", start is 1 and the length 3: characters up to 1 and from 5 on give
    // "15", with the caret at 1.
    if (numeric && SelLength() > 0) {
        const int start = SelStart();
        const UnicodeString& text = Text();
        SetTextInternal(text.SubString(1, start) + text.SubString(start + SelLength() + 1, text.Length()));
        SetCaretPosition(start);
        if (Text().IsEmpty() && keyChar == u'-') {
            // Typed, not committed: the text waits for Return or the exit.
            SetTextInternal(u"-");
            textModified_ = true;
            SetCaretPosition(1);
            key = 0;
            keyChar = 0;
            return;
        }
    }
    // The minus goes in at the caret. Clearing key and keyChar marks it as handled, and the return
    // keeps the inherited edit from seeing it too.
    if (keyChar == u'-') {
        if (Text().IsEmpty()) {
            SetTextInternal(u"-");
            SetCaretPosition(1);
        } else {
            const int caret = CaretPosition();
            const UnicodeString& text = Text();
            SetTextInternal(text.SubString(1, caret) + u"-" + text.SubString(caret + 1, text.Length()));
            SetCaretPosition(caret + 1);
        }
        textModified_ = true;
        key = 0;
        keyChar = 0;
        return;
    }
    // A plus is never inserted, but the OnKeyDown handler still gets to see it.
    if (keyChar == u'+') {
        if (OnKeyDown) OnKeyDown(this, key, keyChar, shift);
        key = 0;
        keyChar = 0;
        return;
    }
    if (key == vkUp || key == vkDown) {
        // The keyboard never steps the value: only the plain edit's handling.
        Word before = key;
        // The inherited call takes both by reference and may change them, so they are put back for
        // the OnKeyDown handler.
        char16_t beforeChar = keyChar;
        TCustomEdit::KeyDown(key, keyChar, shift);
        key = before;
        keyChar = beforeChar;
        if (OnKeyDown) OnKeyDown(this, key, keyChar, shift);
        key = 0;
        return;
    }
    // Calls TCustomEdit rather than TSpinBox, passing over the spin box's own key handling.
    TCustomEdit::KeyDown(key, keyChar, shift);
}

// Puts exitHandler() in place of the owner's OnExit while the inherited exit runs. Until that
// handler is reached, exiting_ makes Change() hold back OnChange, so the typed value is reported
// through the exit alone.
void MoCustomSpinbox::DoExit() {
    const UnicodeString guarded = guardedText(Text(), Min(), Max());
    if (guarded != Text()) SetText(guarded);
    exiting_ = true;
    savedExit_ = OnExit;
    OnExit = TNotifyEvent(this, &MoCustomSpinbox::exitHandler);
    TSpinBox::DoExit();
    OnExit = savedExit_;
    exiting_ = false;
}

// The flag is lifted around the owner's handler, so that values it sets notify as usual, and
// raised again for whatever remains of the inherited exit.
void MoCustomSpinbox::exitHandler(TObject* sender) {
    exiting_ = false;
    if (savedExit_) savedExit_(sender);
    exiting_ = true;
}

void MoCustomSpinbox::Change() {
    if (!exiting_) {
        TSpinBox::Change();
        return;
    }
    // Leaving the box still turns the typed text into its value; only the
    // notification is held back, as the exit handler commits that value.
    const TNotifyEvent change = OnChange;
    OnChange = TNotifyEvent();
    TSpinBox::Change();
    OnChange = change;
}

void MoCustomSpinbox::SetText(const UnicodeString& text) { TCustomEdit::SetText(text); }

void MoCustomSpinbox::SetTextInternal(const UnicodeString& text) {
    // The edits in KeyDown() pass through here, so a single minus can trigger the guard: with
    // maximum 1000, putting one before "1234567" makes 8 characters, and the text becomes the
    // minimum.
    TCustomEdit::SetTextInternal(guardedText(text, Min(), Max()));
}
