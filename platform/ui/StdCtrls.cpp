#include "platform/ui/StdCtrls.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TPanel, TStyledControl)
MO_DEFINE_CLASS(TToolBar, TPanel)
MO_DEFINE_CLASS(TStatusBar, TPanel)
MO_DEFINE_CLASS(TTextControl, TStyledControl)
MO_DEFINE_CLASS(TLabel, TTextControl)
MO_DEFINE_CLASS(TCustomButton, TTextControl)
MO_DEFINE_CLASS(TButton, TCustomButton)
MO_DEFINE_CLASS(TSpeedButton, TCustomButton)
MO_DEFINE_CLASS(TCheckMarkControl, TTextControl)
MO_DEFINE_CLASS(TCheckBox, TCheckMarkControl)
MO_DEFINE_CLASS(TRadioButton, TCheckMarkControl)
MO_DEFINE_CLASS(TGroupBox, TTextControl)
MO_DEFINE_CLASS(TExpander, TTextControl)
MO_DEFINE_CLASS(TProgressBar, TStyledControl)
MO_DEFINE_CLASS(TAniIndicator, TStyledControl)
MO_DEFINE_CLASS(TCustomTrack, TStyledControl)
MO_DEFINE_CLASS(TScrollBar, TCustomTrack)
MO_DEFINE_CLASS(TTrackBar, TCustomTrack)
MO_DEFINE_CLASS(TSplitter, TStyledControl)

namespace {
constexpr TAlphaColor kControlText = 0xFFE0E0E0;
constexpr TAlphaColor kAccent = 0xFF3A78C2;
constexpr TAlphaColor kField = 0xFF262626;
constexpr TAlphaColor kBorder = 0xFF1E1E1E;

const char16_t* stateName(int bit) {
    switch (bit) {
    case msPressed: return u"Pressed.";
    case msChecked: return u"Checked.";
    case msHover: return u"Hover.";
    case msFocused: return u"Focused.";
    default: return u"";
    }
}

// State overrides in priority order: the keyboard's focus shows through
// every state but a press (a checked box, an edit under the pointer).
constexpr int kStateOrder[] = {msPressed, msFocused, msChecked, msHover};

int statesOf(const TControl* c) {
    int s = 0;
    if (c->IsMouseOver())
        s |= msHover;
    if (c->IsFocused())
        s |= msFocused;
    return s;
}

void fillRect(TCanvas* c, const TRectF& r, TAlphaColor color, float opacity, float radius = 0) {
    TBrush b(TBrushKind::Solid, color);
    c->FillRect(r, radius, radius, TCanvas::AllCorners, opacity, &b);
}

// Space (and for buttons Return) presses a focused check, radio or button.
bool takeSpace(Word& key, char16_t& keyChar, bool alsoReturn) {
    if (key == vkSpace || keyChar == u' ' || (alsoReturn && key == vkReturn)) {
        key = 0;
        keyChar = 0;
        return true;
    }
    return false;
}

// The square of a check or radio mark, at the left, centred vertically.
TRectF markBox(const TControl* c, float& size) {
    size = std::min(14.0f, c->Height());
    return {1, (c->Height() - size) / 2, 1 + size, (c->Height() + size) / 2};
}

void strokeRect(TCanvas* c, const TRectF& r, TAlphaColor color, float thickness, float opacity, float radius = 0) {
    TStrokeBrush s(TBrushKind::Solid, color);
    s.SetThickness(thickness);
    TRectF inner = r;
    inner.Inflate(-thickness / 2, -thickness / 2);
    c->DrawRect(inner, radius, radius, TCanvas::AllCorners, opacity, &s);
}

// What a check or radio box's focus frame goes round: its mark and its
// caption on one line, else the whole box.
TRectF markAndCaption(TTextControl* c, const TRectF& mark) {
    TRectF r = c->LocalRect();
    if (c->WordWrap() || c->TextAlign() != TTextAlign::Leading)
        return r;
    const TFont font = c->EffectiveFont();
    c->Canvas()->Font()->Assign(&font);
    const float caption = c->Text().IsEmpty() ? 0 : 5 + c->Canvas()->TextWidth(c->Text());
    r.Right = std::min(r.Right, std::ceil(mark.Right + caption + 3));
    return r;
}
}  // namespace

TAlphaColor MoStyleColor(const TStyleEntry& style, const UnicodeString& key, int states, TAlphaColor fallback) {
    for (int bit : kStateOrder)
        if (states & bit)
            if (const TResValue* v = style.Find(stateName(bit) + key); v && v->kind == TResValue::Kind::Color)
                return v->color;
    return style.Color(key, fallback);
}

float MoStyleFloat(const TStyleEntry& style, const UnicodeString& key, int states, float fallback) {
    for (int bit : kStateOrder)
        if (states & bit)
            if (const TResValue* v = style.Find(stateName(bit) + key); v && v->kind == TResValue::Kind::Number)
                return float(v->number);
    return style.Float(key, fallback);
}

void MoPaintFocusFrame(TCanvas* canvas, const TRectF& rect, const TStyleEntry& style, int states, float opacity) {
    const TAlphaColor frame = MoStyleColor(style, u"Frame", states, 0);
    if (TAlphaColorRec(frame).A() > 0)
        strokeRect(canvas, rect, frame, 1, opacity, MoStyleFloat(style, u"FrameRadius", states, 3));
}

TAlphaColor MoPaintStyleFrame(TCanvas* canvas, const TRectF& rect, const TStyleEntry& style, int states,
                              float opacity, TAlphaColor defaultFill, TAlphaColor defaultStroke) {
    float radius = MoStyleFloat(style, u"Radius", states, 0);
    TAlphaColor fill = MoStyleColor(style, u"Fill", states, defaultFill);
    if (TAlphaColorRec(fill).A() > 0)
        fillRect(canvas, rect, fill, opacity, radius);
    float thickness = MoStyleFloat(style, u"Thickness", states, 1);
    TAlphaColor stroke = MoStyleColor(style, u"Stroke", states, defaultStroke);
    if (thickness > 0 && TAlphaColorRec(stroke).A() > 0)
        strokeRect(canvas, rect, stroke, thickness, opacity, radius);
    return MoStyleColor(style, u"FontColor", states, kControlText);
}

// --- Panels ---

TPanel::TPanel(TComponent* owner) : TStyledControl(owner) { SetSize(120, 100); }

void TPanel::Paint() {
    MoPaintStyleFrame(Canvas(), LocalRect(), Style(), msNormal, AbsoluteOpacity(), 0xFF3A3A3A, 0xFF2A2A2A);
}

TToolBar::TToolBar(TComponent* owner) : TPanel(owner) {
    SetHeight(40);
    SetAlign(TAlignLayout::Top);
}

TStatusBar::TStatusBar(TComponent* owner) : TPanel(owner) {
    SetHeight(22);
    SetAlign(TAlignLayout::Bottom);
}

// --- Text controls ---

TTextControl::TTextControl(TComponent* owner) : TStyledControl(owner) {
    settings_.SetHorzAlign(TTextAlign::Leading);
    settings_.SetFontColor(kControlText);
    settings_.OnChanged = [this] { Repaint(); };
}

void TTextControl::SetText(const UnicodeString& text) {
    if (text_ == text)
        return;
    text_ = text;
    Repaint();
}

void TTextControl::SetFontColor(TAlphaColor color) {
    styledSettings_ &= ~ssFontColor;
    settings_.SetFontColor(color);
}

void TTextControl::SetStyledSettings(TStyledSettings s) {
    styledSettings_ = s;
    Repaint();
}

TFont TTextControl::EffectiveFont() const {
    TFont f;
    f.Assign(settings_.Font());
    const TStyleEntry& s = Style();
    if ((styledSettings_ & ssSize) && !settings_.Font()->IsSizeStored())
        if (float size = s.Float(u"FontSize", 0); size > 0)
            f.SetSize(size);
    if ((styledSettings_ & ssFamily) && !settings_.Font()->IsFamilyStored())
        if (UnicodeString family = s.Text(u"FontFamily"); !family.IsEmpty())
            f.SetFamily(family);
    if ((styledSettings_ & ssStyle) && settings_.Font()->Style() == 0 && s.Text(u"FontStyle") == u"Bold")
        f.SetStyle(fsBold);
    return f;
}

TAlphaColor TTextControl::EffectiveFontColor(int states) const {
    if (!(styledSettings_ & ssFontColor))
        return settings_.FontColor();
    return MoStyleColor(Style(), u"FontColor", states, settings_.FontColor());
}

void TTextControl::PaintText(const TRectF& rect, int states, TTextAlign) {
    TCanvas* c = Canvas();
    TFont font = EffectiveFont();
    c->Font()->Assign(&font);
    c->Fill()->SetKind(TBrushKind::Solid);
    c->Fill()->SetColor(EffectiveFontColor(states));
    c->FillText(rect, text_, settings_.WordWrap(), AbsoluteOpacity(), 0, settings_.HorzAlign(),
                settings_.VertAlign());
}

TLabel::TLabel(TComponent* owner) : TTextControl(owner) {
    SetSize(120, 17);
    SetHitTest(false);
}

void TLabel::SetAutoSize(bool a) {
    autoSize_ = a;
    adjustSize();
}

void TLabel::SetText(const UnicodeString& text) {
    TTextControl::SetText(text);
    adjustSize();
}

void TLabel::adjustSize() {
    if (!autoSize_)
        return;
    TBitmap probe(1, 1);
    TCanvas* c = MoBitmapCanvas(probe);
    TFont f = EffectiveFont();
    c->Font()->Assign(&f);
    TRectF r(0, 0, WordWrap() ? Width() : 1e6f, 1e6f);
    c->MeasureText(r, Text(), WordWrap(), 0, TTextAlign::Leading, TTextAlign::Leading);
    SetSize(WordWrap() ? Width() : std::ceil(r.Width()), std::ceil(r.Height()));
}

void TLabel::Paint() { PaintText(LocalRect(), msNormal); }

// --- Buttons ---

TCustomButton::TCustomButton(TComponent* owner) : TTextControl(owner) {
    SetSize(80, 22);
    SetCanFocus(true);
    TextSettings()->SetHorzAlign(TTextAlign::Center);
}

TCustomButton::~TCustomButton() = default;

void TCustomButton::SetIsPressed(bool pressed) {
    if (isPressed_ == pressed)
        return;
    isPressed_ = pressed;
    if (pressed && !groupName_.IsEmpty()) {
        // Release the other buttons of the group on the same form.
        std::function<void(TFmxObject*)> release = [&](TFmxObject* o) {
            for (TFmxObject* c : o->ChildList()) {
                if (auto* b = dynamic_cast<TCustomButton*>(c); b && b != this && b->groupName_ == groupName_)
                    b->SetIsPressed(false);
                release(c);
            }
        };
        TFmxObject* root = Root() ? static_cast<TFmxObject*>(Root()) : Parent();
        if (root)
            release(root);
    }
    Repaint();
}

void TCustomButton::Click() {
    if (staysPressed_)
        SetIsPressed(groupName_.IsEmpty() ? !isPressed_ : true);
    TTextControl::Click();
    if (modalResult_ != mrNone)
        if (TCommonCustomForm* form = Root())
            form->SetModalResult(modalResult_);
}

void TCustomButton::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TTextControl::MouseDown(button, shift, x, y);
    Repaint();
    if (repeatClick_ && button == mbLeft) {
        // The first click comes at once, then every 100 ms after a pause.
        Click();
        if (!repeatTimer_) {
            repeatTimer_ = std::make_unique<TTimer>(nullptr);
            repeatTimer_->OnTimer = [this](TObject*) {
                repeatTimer_->SetInterval(100);
                if (Pressed() && IsMouseOver())
                    Click();
            };
        }
        repeatTimer_->SetInterval(500);
        repeatTimer_->SetEnabled(true);
    }
}

void TCustomButton::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    if (repeatTimer_)
        repeatTimer_->SetEnabled(false);
    TTextControl::MouseUp(button, shift, x, y);
    Repaint();
}

void TCustomButton::MouseClick(TMouseButton button, TShiftState shift, float x, float y) {
    // Repeating buttons clicked already when pressed.
    if (repeatClick_)
        return;
    TTextControl::MouseClick(button, shift, x, y);
}

void TCustomButton::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TTextControl::KeyDown(key, keyChar, shift);
    if (takeSpace(key, keyChar, true))
        Click();
}

int TCustomButton::VisualState() const {
    int s = statesOf(this);
    if ((Pressed() && IsMouseOver()) || isPressed_)
        s |= msPressed;
    return s;
}

void TCustomButton::Paint() {
    int states = VisualState();
    MoPaintStyleFrame(Canvas(), LocalRect(), Style(), states, AbsoluteOpacity(), 0xFF4E4E4E, 0xFF2A2A2A);
    TRectF r = LocalRect();
    r.Inflate(-4, 0);
    PaintText(r, states);
}

TButton::TButton(TComponent* owner) : TCustomButton(owner) {}

TSpeedButton::TSpeedButton(TComponent* owner) : TCustomButton(owner) {
    SetCanFocus(false);
    SetSize(23, 22);
}

// --- Check boxes and radio buttons ---

TCheckMarkControl::TCheckMarkControl(TComponent* owner) : TTextControl(owner) {
    SetSize(120, 19);
    SetCanFocus(true);
}

void TCheckMarkControl::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TTextControl::KeyDown(key, keyChar, shift);
    if (takeSpace(key, keyChar, false))
        Click();
}

void TCheckMarkControl::Paint() {
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    int states = statesOf(this) | (checked_ ? msChecked : 0);
    float box;
    TRectF b = markBox(this, box);
    float o = AbsoluteOpacity();
    PaintMark(c, s, states, b, box, o);
    PaintText({b.Right + 5, 0, Width(), Height()}, statesOf(this));
    MoPaintFocusFrame(c, markAndCaption(this, b), s, states, o);
}

TCheckBox::TCheckBox(TComponent* owner) : TCheckMarkControl(owner) {}

void TCheckBox::SetIsChecked(bool checked) {
    if (checked_ == checked && !grayed_)
        return;
    checked_ = checked;
    grayed_ = false;
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TCheckBox::SetIsGrayed(bool grayed) {
    if (grayed_ != grayed) {
        grayed_ = grayed;
        Repaint();
    }
}

void TCheckBox::Click() {
    SetIsChecked(grayed_ ? true : !checked_);
    TTextControl::Click();
}

void TCheckBox::PaintMark(TCanvas* c, const TStyleEntry& s, int states, const TRectF& b, float box, float o) {
    float radius = s.Float(u"Radius", 2);
    fillRect(c, b, MoStyleColor(s, u"Fill", states, checked_ ? kAccent : kField), o, radius);
    strokeRect(c, b, MoStyleColor(s, u"Stroke", states, kBorder), 1, o, radius);
    TStrokeBrush mark(TBrushKind::Solid, MoStyleColor(s, u"Mark", states, 0xFFFFFFFF));
    mark.SetThickness(2);
    if (grayed_) {
        c->DrawLine({b.Left + 3, b.CenterPoint().Y}, {b.Right - 3, b.CenterPoint().Y}, o, &mark);
    } else if (checked_) {
        mark.SetCap(TStrokeCap::Round);
        mark.SetJoin(TStrokeJoin::Round);
        TPathData tick;
        tick.MoveTo({b.Left + box * 0.22f, b.Top + box * 0.52f});
        tick.LineTo({b.Left + box * 0.42f, b.Top + box * 0.72f});
        tick.LineTo({b.Left + box * 0.78f, b.Top + box * 0.30f});
        c->DrawPath(tick, o, &mark);
    }
}

TRadioButton::TRadioButton(TComponent* owner) : TCheckMarkControl(owner) {}

void TRadioButton::SetIsChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    if (checked) {
        // Radio buttons of a group (the empty name is a group too) on one form.
        std::function<void(TFmxObject*)> uncheck = [&](TFmxObject* o) {
            for (TFmxObject* c : o->ChildList()) {
                if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this && r->groupName_ == groupName_ &&
                                                              (!groupName_.IsEmpty() ? true : r->Parent() == Parent()))
                    r->SetIsChecked(false);
                uncheck(c);
            }
        };
        TFmxObject* root = Root() ? static_cast<TFmxObject*>(Root()) : Parent();
        if (root)
            uncheck(root);
    }
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TRadioButton::Click() {
    SetIsChecked(true);
    TTextControl::Click();
}

void TRadioButton::PaintMark(TCanvas* c, const TStyleEntry& s, int states, const TRectF& b, float box, float o) {
    TBrush fill(TBrushKind::Solid, MoStyleColor(s, u"Fill", states, kField));
    c->FillEllipse(b, o, &fill);
    TStrokeBrush stroke(TBrushKind::Solid, MoStyleColor(s, u"Stroke", states, checked_ ? kAccent : kBorder));
    TRectF inner = b;
    inner.Inflate(-0.5f, -0.5f);
    c->DrawEllipse(inner, o, &stroke);
    if (checked_) {
        TRectF dot = b;
        dot.Inflate(-box * 0.28f, -box * 0.28f);
        TBrush mark(TBrushKind::Solid, MoStyleColor(s, u"Mark", states, kAccent));
        c->FillEllipse(dot, o, &mark);
    }
}

// --- Group box and expander ---

TGroupBox::TGroupBox(TComponent* owner) : TTextControl(owner) {
    SetSize(120, 100);
    SetHitTest(false);
    Padding()->SetRect({6, 22, 6, 6});
}

void TGroupBox::Paint() {
    const TStyleEntry& s = Style();
    TRectF frame(0.5f, 8.5f, Width() - 0.5f, Height() - 0.5f);
    float o = AbsoluteOpacity();
    float radius = s.Float(u"Radius", 3);
    fillRect(Canvas(), frame, s.Color(u"Fill", 0x00000000), o, radius);
    TStrokeBrush stroke(TBrushKind::Solid, s.Color(u"Stroke", 0xFF4A4A4A));
    Canvas()->DrawRect(frame, radius, radius, TCanvas::AllCorners, o, &stroke);
    // The caption sits on the frame's top edge, on the parent's background.
    TFont f = EffectiveFont();
    Canvas()->Font()->Assign(&f);
    float w = Canvas()->TextWidth(Text());
    if (w > 0) {
        TRectF label(8, 0, 8 + w + 8, 17);
        fillRect(Canvas(), label, s.Color(u"CaptionFill", 0xFF353535), o, 2);
        PaintText({12, 0, 12 + w + 2, 17}, msNormal);
    }
}

TExpander::TExpander(TComponent* owner) : TTextControl(owner) {
    auto* content = new TLayout(nullptr);
    content->SetHitTest(false);
    InsertChildDirect(0, content);  // before content_ is set, so it lands here
    content_ = content;
    SetSize(200, 120);
    expandedHeight_ = 120;
    SetClipChildren(true);
}

TFmxObject* TExpander::ChildContainer() { return content_ ? static_cast<TFmxObject*>(content_) : this; }

void TExpander::SetBounds(float x, float y, float w, float h) {
    if (expanded_)
        expandedHeight_ = h;
    TTextControl::SetBounds(x, y, w, expanded_ ? h : headerHeight_);
}

void TExpander::DoRealign() {
    if (content_)
        content_->SetBoundsAligned({0, headerHeight_, Width(), std::max(headerHeight_, expandedHeight_)});
    TTextControl::DoRealign();
}

void TExpander::SetIsExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    if (!expanded)
        expandedHeight_ = Height();
    expanded_ = expanded;
    if (content_)
        content_->SetVisible(expanded);
    TTextControl::SetBounds(Position()->X(), Position()->Y(), Width(), expanded ? expandedHeight_ : headerHeight_);
    Realign();
    if (OnExpandedChanged)
        OnExpandedChanged(this);
}

void TExpander::SetShowCheck(bool show) {
    showCheck_ = show;
    Repaint();
}

void TExpander::SetIsChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    if (content_)
        content_->SetEnabled(checked || !showCheck_);
    Repaint();
    if (OnCheckChange)
        OnCheckChange(this);
}

void TExpander::SetHeaderHeight(float h) {
    headerHeight_ = h;
    Realign();
    Repaint();
}

void TExpander::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TTextControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || y >= headerHeight_)
        return;
    if (showCheck_ && x >= 22 && x < 40)
        SetIsChecked(!checked_);
    else
        SetIsExpanded(!expanded_);
}

void TExpander::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TTextControl::KeyDown(key, keyChar, shift);
    if (takeSpace(key, keyChar, true))
        SetIsExpanded(!expanded_);
}

void TExpander::Paint() {
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    TRectF header(0, 0, Width(), headerHeight_);
    int states = statesOf(this);
    fillRect(c, header, MoStyleColor(s, u"Fill", states, 0xFF424242), o, s.Float(u"Radius", 0));
    // Arrow: right when folded, down when open.
    float cx = 11, cy = headerHeight_ / 2;
    TPolygon arrow = expanded_ ? TPolygon{{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}}
                               : TPolygon{{cx - 2, cy - 4}, {cx + 3, cy}, {cx - 2, cy + 4}};
    c->Fill()->SetKind(TBrushKind::Solid);
    c->Fill()->SetColor(MoStyleColor(s, u"Arrow", states, 0xFFBBBBBB));
    c->FillPolygon(arrow, o);
    float textLeft = 22;
    if (showCheck_) {
        TRectF b(22, cy - 7, 36, cy + 7);
        fillRect(c, b, checked_ ? kAccent : kField, o, 2);
        strokeRect(c, b, kBorder, 1, o, 2);
        if (checked_) {
            TStrokeBrush mark(TBrushKind::Solid, 0xFFFFFFFF);
            mark.SetThickness(2);
            TPathData tick;
            tick.MoveTo({b.Left + 3, b.Top + 7});
            tick.LineTo({b.Left + 6, b.Top + 10});
            tick.LineTo({b.Left + 11, b.Top + 4});
            c->DrawPath(tick, o, &mark);
        }
        textLeft = 42;
    }
    PaintText({textLeft, 0, Width() - 4, headerHeight_}, states);
    if (expanded_) {
        TRectF body(0, headerHeight_, Width(), Height());
        fillRect(c, body, s.Color(u"ContentFill", 0x00000000), o);
    }
    if (IsFocused())
        strokeRect(c, {0.5f, 0.5f, Width() - 0.5f, headerHeight_ - 0.5f}, kAccent, 1, o);
}

// --- Range controls ---

TProgressBar::TProgressBar(TComponent* owner) : TStyledControl(owner) { SetSize(100, 16); }

void TProgressBar::SetMin(float v) {
    min_ = v;
    Repaint();
}

void TProgressBar::SetMax(float v) {
    max_ = v;
    Repaint();
}

void TProgressBar::SetValue(float v) {
    value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    Repaint();
}

void TProgressBar::SetOrientation(TOrientation o) {
    orientation_ = o;
    Repaint();
}

void TProgressBar::Paint() {
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    float radius = s.Float(u"Radius", 2);
    MoPaintStyleFrame(Canvas(), LocalRect(), s, msNormal, o, kField, kBorder);
    float k = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    TRectF bar = LocalRect();
    bar.Inflate(-2, -2);
    if (orientation_ == TOrientation::Horizontal)
        bar.Right = bar.Left + bar.Width() * k;
    else
        bar.Top = bar.Bottom - bar.Height() * k;
    if (k > 0)
        fillRect(Canvas(), bar, s.Color(u"Bar", kAccent), o, std::max(0.0f, radius - 1));
}

TAniIndicator::TAniIndicator(TComponent* owner) : TStyledControl(owner), timer_(std::make_unique<TTimer>(nullptr)) {
    SetSize(60, 60);
    SetHitTest(false);
    // It turns from its first paint on: nobody sees one that is not painted.
    timer_->SetEnabled(false);
    timer_->SetInterval(100);
    timer_->OnTimer = [this](TObject*) { turn(); };
}

TAniIndicator::~TAniIndicator() = default;

void TAniIndicator::turn() {
    // Hidden or disabled it rests; the paint that shows it again wakes it.
    const TCommonCustomForm* form = Root();
    if (!Enabled() || !IsVisibleOnScreen() || !form || !form->Visible()) {
        timer_->Rest();
        return;
    }
    phase_ = (phase_ + 1) % 8;
    InvalidateRect(LocalRect());
}

void TAniIndicator::EnabledChanged() {
    if (!Enabled())
        timer_->SetEnabled(false);
    TStyledControl::EnabledChanged();
}

void TAniIndicator::Paint() {
    if (Enabled())
        timer_->Wake();
    TCanvas* c = Canvas();
    const TAlphaColor colour = Style().Color(u"Fill", kAccent);
    const float size = std::min(Width(), Height());
    const float dot = size / 8;
    const float radius = size / 2 - dot;
    const TPointF centre{Width() / 2, Height() / 2};
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 4;
        const TPointF p{centre.X + radius * std::sin(angle), centre.Y - radius * std::cos(angle)};
        // The spot fades behind its turn.
        const int behind = (phase_ - i + 8) % 8;
        TBrush fill(TBrushKind::Solid, colour);
        c->FillEllipse({p.X - dot / 2, p.Y - dot / 2, p.X + dot / 2, p.Y + dot / 2},
                       AbsoluteOpacity() * (1.0f - static_cast<float>(behind) * 0.11f), &fill);
    }
}

TCustomTrack::TCustomTrack(TComponent* owner) : TStyledControl(owner) {
    SetSize(100, 20);
    SetCanFocus(true);
}

void TCustomTrack::SetMin(float v) {
    min_ = v;
    if (max_ < min_)
        max_ = min_;
    SetValue(value_);
    Repaint();
}

void TCustomTrack::SetMax(float v) {
    max_ = v;
    if (min_ > max_)
        min_ = max_;
    SetValue(value_);
    Repaint();
}

void TCustomTrack::SetValue(float v) {
    float hi = std::max(min_, max_ - viewportSize_);
    v = std::clamp(v, min_, hi);
    if (frequency_ > 0)
        v = std::clamp(min_ + std::round((v - min_) / frequency_) * frequency_, min_, hi);
    if (v == value_)
        return;
    value_ = v;
    Repaint();
    if (OnTracking)
        OnTracking(this);
    if (dragging_ && !tracking_) {
        changedWhileDragging_ = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}

void TCustomTrack::SetViewportSize(float v) {
    viewportSize_ = std::max(0.0f, v);
    SetValue(value_);
    Repaint();
}

void TCustomTrack::SetOrientation(TOrientation o) {
    orientation_ = o;
    Repaint();
}

float TCustomTrack::thumbLength() const {
    float length = orientation_ == TOrientation::Horizontal ? Width() : Height();
    float thickness = orientation_ == TOrientation::Horizontal ? Height() : Width();
    if (viewportSize_ <= 0 || max_ <= min_)
        return std::min(length, std::max(thickness, 10.0f));
    return std::clamp(length * viewportSize_ / (max_ - min_), std::min(length, 12.0f), length);
}

TRectF TCustomTrack::ThumbRect() const {
    float length = orientation_ == TOrientation::Horizontal ? Width() : Height();
    float t = thumbLength();
    float range = std::max(0.0f, max_ - viewportSize_ - min_);
    float k = range > 0 ? (value_ - min_) / range : 0;
    float start = (length - t) * k;
    if (orientation_ == TOrientation::Horizontal)
        return {start, 0, start + t, Height()};
    return {0, start, Width(), start + t};
}

float TCustomTrack::ValueFromPoint(float x, float y) const {
    float length = orientation_ == TOrientation::Horizontal ? Width() : Height();
    float pos = orientation_ == TOrientation::Horizontal ? x : y;
    float travel = length - thumbLength();
    float range = std::max(0.0f, max_ - viewportSize_ - min_);
    return travel > 0 ? min_ + (pos / travel) * range : min_;
}

void TCustomTrack::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    TRectF thumb = ThumbRect();
    float pos = orientation_ == TOrientation::Horizontal ? x : y;
    float thumbStart = orientation_ == TOrientation::Horizontal ? thumb.Left : thumb.Top;
    if (thumb.Contains({x, y})) {
        dragOffset_ = pos - thumbStart;
    } else if (viewportSize_ > 0) {
        // A press on the track pages towards it.
        SetValue(value_ + (pos < thumbStart ? -viewportSize_ : viewportSize_));
        return;
    } else {
        dragOffset_ = thumbLength() / 2;
        SetValue(ValueFromPoint(orientation_ == TOrientation::Horizontal ? x - dragOffset_ : 0,
                                orientation_ == TOrientation::Horizontal ? 0 : y - dragOffset_));
    }
    dragging_ = true;
    changedWhileDragging_ = false;
}

void TCustomTrack::MouseMove(TShiftState shift, float x, float y) {
    TStyledControl::MouseMove(shift, x, y);
    if (dragging_)
        SetValue(ValueFromPoint(x - dragOffset_, y - dragOffset_));
    Repaint();
}

void TCustomTrack::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseUp(button, shift, x, y);
    if (!dragging_)
        return;
    dragging_ = false;
    if (changedWhileDragging_ && OnChange)
        OnChange(this);
    changedWhileDragging_ = false;
}

void TCustomTrack::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    TStyledControl::MouseWheel(shift, wheelDelta, handled);
    if (handled)
        return;
    float step = smallChange_ > 0 ? smallChange_ : (max_ - min_) / 20;
    SetValue(value_ - step * float(wheelDelta) / 120.0f * (orientation_ == TOrientation::Vertical ? 1 : -1));
    handled = true;
}

void TCustomTrack::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TStyledControl::KeyDown(key, keyChar, shift);
    float step = smallChange_ > 0 ? smallChange_ : 1;
    switch (key) {
    case vkLeft:
    case vkUp: SetValue(value_ - step); key = 0; break;
    case vkRight:
    case vkDown: SetValue(value_ + step); key = 0; break;
    case vkHome: SetValue(min_); key = 0; break;
    case vkEnd: SetValue(max_); key = 0; break;
    default: break;
    }
}

TScrollBar::TScrollBar(TComponent* owner) : TCustomTrack(owner) {
    SetCanFocus(false);
    SetViewportSize(10);
    SetSize(150, 12);
}

void TScrollBar::Paint() {
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    fillRect(Canvas(), LocalRect(), s.Color(u"Fill", 0xFF2A2A2A), o);
    TRectF thumb = ThumbRect();
    thumb.Inflate(-2, -2);
    int states = (dragging_ ? msPressed : 0) | (IsMouseOver() ? msHover : 0);
    float r = std::min(thumb.Width(), thumb.Height()) / 2;
    fillRect(Canvas(), thumb, MoStyleColor(s, u"Thumb", states, IsMouseOver() ? 0xFF777777 : 0xFF5E5E5E), o, r);
}

TTrackBar::TTrackBar(TComponent* owner) : TCustomTrack(owner) { SetSize(100, 20); }

void TTrackBar::Paint() {
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    bool horizontal = Orientation() == TOrientation::Horizontal;
    TRectF thumb = ThumbRect();
    TRectF track = horizontal ? TRectF(thumbLength() / 2, Height() / 2 - 2, Width() - thumbLength() / 2, Height() / 2 + 2)
                              : TRectF(Width() / 2 - 2, thumbLength() / 2, Width() / 2 + 2, Height() - thumbLength() / 2);
    fillRect(Canvas(), track, s.Color(u"Track", 0xFF262626), o, 2);
    TRectF done = track;
    if (horizontal)
        done.Right = thumb.CenterPoint().X;
    else
        done.Top = thumb.CenterPoint().Y;
    fillRect(Canvas(), done, s.Color(u"TrackDone", kAccent), o, 2);
    float d = std::min(horizontal ? Height() : Width(), 14.0f);
    TPointF c = thumb.CenterPoint();
    TRectF knob(c.X - d / 2, c.Y - d / 2, c.X + d / 2, c.Y + d / 2);
    int states = (dragging_ ? msPressed : 0) | (IsMouseOver() ? msHover : 0);
    TBrush fill(TBrushKind::Solid, MoStyleColor(s, u"Thumb", states, 0xFFD8D8D8));
    Canvas()->FillEllipse(knob, o, &fill);
    TStrokeBrush ring(TBrushKind::Solid, s.Color(u"ThumbStroke", 0xFF1E1E1E));
    Canvas()->DrawEllipse(knob, o, &ring);
    MoPaintFocusFrame(Canvas(), LocalRect(), s, statesOf(this), o);
}

// --- Splitter ---

TSplitter::TSplitter(TComponent* owner) : TStyledControl(owner) {
    SetSize(4, 100);
    SetCursor(crHSplit);
}

TControl* TSplitter::Target() const {
    TFmxObject* parent = Parent();
    if (!parent)
        return nullptr;
    TRectF me = BoundsRect();
    TControl* best = nullptr;
    // The visible control with the same alignment whose edge touches ours.
    for (TFmxObject* o : parent->ChildList()) {
        auto* c = o->AsControl();
        if (!c || c == this || !c->Visible() || c->Align() != Align())
            continue;
        TRectF r = c->BoundsRect();
        TRectF m = c->Margins()->Rect();
        bool touches = false;
        switch (Align()) {
        case TAlignLayout::Left: touches = std::abs(r.Right + m.Right - me.Left + Margins()->Left()) < 1.5f; break;
        case TAlignLayout::Right: touches = std::abs(r.Left - m.Left - me.Right - Margins()->Right()) < 1.5f; break;
        case TAlignLayout::Top: touches = std::abs(r.Bottom + m.Bottom - me.Top + Margins()->Top()) < 1.5f; break;
        case TAlignLayout::Bottom: touches = std::abs(r.Top - m.Top - me.Bottom - Margins()->Bottom()) < 1.5f; break;
        default: break;
        }
        if (touches)
            best = c;
    }
    return best;
}

void TSplitter::DoMouseEnter() {
    bool horizontal = Align() == TAlignLayout::Left || Align() == TAlignLayout::Right;
    SetCursor(horizontal ? crHSplit : crVSplit);
    TStyledControl::DoMouseEnter();
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseDown(button, shift, x, y);
    target_ = button == mbLeft ? Target() : nullptr;
    start_ = LocalToAbsolute({x, y});
    if (target_)
        startSize_ = (Align() == TAlignLayout::Left || Align() == TAlignLayout::Right) ? target_->Width()
                                                                                       : target_->Height();
}

void TSplitter::MouseMove(TShiftState shift, float x, float y) {
    TStyledControl::MouseMove(shift, x, y);
    if (!target_ || !Pressed())
        return;
    TPointF p = LocalToAbsolute({x, y});
    float delta = 0;
    switch (Align()) {
    case TAlignLayout::Left: delta = p.X - start_.X; break;
    case TAlignLayout::Right: delta = start_.X - p.X; break;
    case TAlignLayout::Top: delta = p.Y - start_.Y; break;
    case TAlignLayout::Bottom: delta = start_.Y - p.Y; break;
    default: return;
    }
    bool horizontal = Align() == TAlignLayout::Left || Align() == TAlignLayout::Right;
    // Keep at least MinSize for the target and for what is left beside it.
    float room = 0;
    if (auto* p2 = ParentControl())
        room = horizontal ? p2->Width() : p2->Height();
    else if (TCommonCustomForm* f = Root())
        room = float(horizontal ? f->ClientWidth() : f->ClientHeight());
    float size = std::max(minSize_, startSize_ + delta);
    float usedByOthers = 0;
    if (TFmxObject* parent = Parent())
        for (TFmxObject* o : parent->ChildList())
            if (auto* c = o->AsControl(); c && c != target_ && c->Visible() && c->Align() != TAlignLayout::Client &&
                                                      c->Align() != TAlignLayout::None &&
                                                      (horizontal ? (c->Align() == TAlignLayout::Left || c->Align() == TAlignLayout::Right)
                                                                  : (c->Align() == TAlignLayout::Top || c->Align() == TAlignLayout::Bottom)))
                usedByOthers += horizontal ? c->Width() : c->Height();
    if (room > 0)
        size = std::min(size, std::max(minSize_, room - usedByOthers - minSize_));
    if (horizontal)
        target_->SetWidth(size);
    else
        target_->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseUp(button, shift, x, y);
    target_ = nullptr;
}

void TSplitter::Paint() {
    const TStyleEntry& s = Style();
    int states = IsMouseOver() ? msHover : 0;
    fillRect(Canvas(), LocalRect(), MoStyleColor(s, u"Fill", states, 0xFF252525), AbsoluteOpacity());
}
