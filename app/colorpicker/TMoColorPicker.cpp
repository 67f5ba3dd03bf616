/*
 * Runs one reusable dialog that edits a colour through a colour panel, slider and number rows, and
 * preset buttons. The member color holds the current value: a row replaces its own channel in it
 * and refreshes the panel, while the panel replaces red, green and blue and refreshes the rows.
 * Each handler takes a hold on updating first, so the controls it sets do not call back into the
 * handlers. A caller runs Init, then sets OnColorChange if wanted, then SetColor and Open; Init
 * comes first because it connects the rows and clears the callback.
 */
#include "app/colorpicker/TMoColorPicker.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/shell/GxGuiShell.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

MO_DEFINE_CLASS(TMoColorPicker, MoDialog)

TMoColorPicker* gColorPicker = nullptr;

// The last entry is only a first filling: SetColor repaints the sixteenth button with the colour
// it is given.
const std::array<TAlphaColor, 16> TMoColorPicker::DefaultColors = {
    0xFFFF4C2F, 0xFFFF8400, 0xFFFFED15, 0xFF5FFF55, 0xFF00BB55, 0xFF00DCFF, 0xFF2296FF, 0xFFB76CFF,
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555, 0xFF000000, 0xFF000000,
};

namespace {

// The named controls of one bar, as the row style lays them out: a caption
// 41 wide, a slider 131 wide and a value edit 45 wide at the right.
TLayout* makeBar(TFmxObject* parent, const UnicodeString& name, float y) {
    // ColorPickerRow::init finds these controls by the names set here, so the names have to change
    // in both places. The slider ends at 172 and the value frame runs from 177 to 222, the full
    // width of the bar.
    auto* bar = new TLayout(parent->Owner());
    bar->SetName(name);
    bar->SetBounds(4, y, 222, 18);
    parent->AddObject(bar);
    auto* caption = new TText(bar);
    caption->SetName(u"Caption");
    caption->SetBounds(0, 0, 41, 18);
    caption->Font()->SetSize(11);
    caption->SetHorzTextAlign(TTextAlign::Leading);
    caption->SetColor(0xFFFFFFFFu);
    bar->AddObject(caption);
    auto* track = new TTrackBar(bar);
    track->SetName(u"TrackBar");
    track->SetBounds(41, 0, 131, 18);
    bar->AddObject(track);
    auto* frame = new TRectangle(bar);
    frame->SetName(u"Rectangle2");
    frame->SetBounds(177, 0, 45, 18);
    frame->Fill()->SetColor(0xFF696969u);
    frame->Stroke()->SetKind(TBrushKind::None);
    bar->AddObject(frame);
    auto* edit = new TNumberBox(bar);
    edit->SetName(u"ValueEdit");
    edit->SetAlign(TAlignLayout::Client);
    edit->SetVertIncrement(5);
    edit->TextSettings()->SetHorzAlign(TTextAlign::Center);
    edit->TextSettings()->Font()->SetSize(11);
    edit->SetFontColor(0xFFFFFFFFu);
    frame->AddObject(edit);
    return bar;
}

// Searches depth first. A child with the right name but another type does not end the search,
// which goes on below it and among its siblings.
template <class T>
T* childNamed(TFmxObject* parent, const UnicodeString& name) {
    for (TFmxObject* child : parent->ChildList()) {
        if (child->Name() == name)
            if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = childNamed<T>(child, name)) return found;
    }
    return nullptr;
}

} // namespace

// ---- Rows ----

void ColorPickerRow::init(TMoColorPicker* owner, const UnicodeString& channelName, const UnicodeString& captionText,
                          int min, int max) {
    // Runs for all rows on each Init. The first time, the plain number box is swapped for a
    // MoNumberBox; later calls find that one and skip the swap. Init holds updating meanwhile, so
    // changing the ranges does not reach handlers set by an earlier call.
    picker = owner;
    bar = childNamed<TLayout>(owner->ColorPanel, channelName + u"Bar");
    caption = childNamed<TText>(bar, u"Caption");
    trackBar = childNamed<TTrackBar>(bar, u"TrackBar");
    valueEdit = childNamed<MoNumberBox>(bar, u"ValueEdit");
    if (!valueEdit)
        valueEdit = MoReplaceTNumberBoxToMoNumberBox(childNamed<TNumberBox>(bar, u"ValueEdit"), true, nullptr, 0);
    trackBar->SetMin(static_cast<float>(min));
    trackBar->SetMax(static_cast<float>(max));
    valueEdit->SetMaxLength(3);
    valueEdit->SetMin(min);
    valueEdit->SetMax(max);
    channel = channelName;
    caption->SetText(captionText);
    trackBar->OnChange = [this](TObject* sender) { TrackBarChange(sender); };
    valueEdit->OnChange = [this](TObject* sender) { ValueEditChange(sender); };
    // Both events lead to the same handler, so the colour follows while the user types and not
    // only when the edit is finished.
    valueEdit->OnChangeTracking = [this](TObject* sender) { ValueEditChange(sender); };
    valueEdit->OnKeyDown = [this](TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
        ValueEditKeyDown(sender, key, keyChar, shift);
    };
    valueEdit->OnKeyUp = [this](TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
        ValueEditKeyUp(sender, key, keyChar, shift);
    };
    trackBar->SetTabStop(false);
}

// Without a hold on updating these calls act like user input: the handlers run and the colour
// changes.
void ColorPickerRow::update(int value) {
    trackBar->SetValue(static_cast<float>(value));
    valueEdit->SetValue(value);
}

void ColorPickerRow::enable(bool shown) {
    bar->SetEnabled(shown);
    bar->SetVisible(shown);
}

// Clears the channel's eight bits and puts the value there: G at 0x80 turns 0xFF112233 into
// 0xFF118033. The % row changes rate and leaves the colour alone, yet still notifies
// OnColorChange. Both callers hold updating.
void ColorPickerRow::apply() {
    const int value = static_cast<int>(trackBar->Value());
    TAlphaColor c = picker->color.Color;
    if (channel == u"R") c = (c & 0xFF00FFFFu) | TAlphaColor(value) << 16;
    else if (channel == u"G") c = (c & 0xFFFF00FFu) | TAlphaColor(value) << 8;
    else if (channel == u"B") c = (c & 0xFFFFFF00u) | TAlphaColor(value);
    else if (channel == u"A") c = (c & 0x00FFFFFFu) | TAlphaColor(value) << 24;
    else if (channel == u"%") picker->rate = value;
    picker->color = TAlphaColorRec(c);
    picker->UpdateColorPanel();
    if (picker->OnColorChange) picker->OnColorChange(picker);
}

void ColorPickerRow::TrackBarChange(TObject*) {
    if (picker->updating()) return;
    const auto held = picker->holdUpdating();
    // The slider's fraction is cut off, so 127.9 counts as 127 here and in apply.
    valueEdit->SetValue(static_cast<int>(trackBar->Value()));
    apply();
}

void ColorPickerRow::ValueEditChange(TObject*) {
    if (picker->updating()) return;
    const auto held = picker->holdUpdating();
    int v = MoStringToInt(valueEdit->Text());
    const int min = static_cast<int>(valueEdit->Min()), max = static_cast<int>(valueEdit->Max());
    const int typed = v;
    if (v < min) v = min;
    else if (v > max) v = max;
    // The text is rewritten only when the number was out of range, so the caret stays put during
    // normal typing. Typing 300 shows 255 with the caret at the end.
    if (v != typed) {
        valueEdit->SetValue(v);
        valueEdit->SetText(IntToStr(v));
        valueEdit->SetCaretPosition(valueEdit->Text().Length());
    }
    trackBar->SetValue(static_cast<float>(v));
    apply();
}

// Enter is used up by moving to the next row; other keys go on to the form, so Escape closes the
// window from inside an edit.
void ColorPickerRow::ValueEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    if (key == vkReturn) {
        if (next) next->valueEdit->SetFocus();
        key = 0;
        return;
    }
    picker->FormKeyDown(sender, key, keyChar, shift);
}

// Tab moves the focus on release, backwards with Shift. The form's KeyDown swallows the press, so
// the focus moves once and along the rows' own ring.
void ColorPickerRow::ValueEditKeyUp(TObject*, Word& key, char16_t&, TShiftState shift) {
    if (key != vkTab) return;
    ColorPickerRow* target = shift.Contains(ssShift) ? prev : next;
    if (target) target->valueEdit->SetFocus();
    key = 0;
}

// ---- The picker ----

TMoColorPicker::TMoColorPicker(TComponent* owner) : MoDialog(owner) {
    // The fields and handlers must be bound before LoadResource, because the loop over the buttons
    // relies on the fields being filled.
    BindField(u"ColorPanel", ColorPanel);
    BindField(u"ColorGroupBox", ColorGroupBox);
    // The names count from 1 and the array from 0: ColorButton1 goes to index 0, ColorButton16 to
    // index 15.
    for (int i = 0; i < 16; ++i)
        BindField(UnicodeString(u"ColorButton") + IntToStr(i + 1), ColorButtons[static_cast<std::size_t>(i)]);
    BindHandler(u"FormCreate", &TMoColorPicker::FormCreate);
    BindHandler(u"FormShow", &TMoColorPicker::FormShow);
    BindHandler(u"FormClose", &TMoColorPicker::FormClose);
    BindHandler(u"FormKeyDown", &TMoColorPicker::FormKeyDown);
    LoadResource(u"MoColorPicker");
    instance_.Point(gColorPicker, this);
    for (std::size_t i = 0; i < ColorButtons.size(); ++i) {
        TColorButton* button = ColorButtons[i];
        button->SetColor(DefaultColors[i]);
        button->OnClick = TNotifyEvent(this, &TMoColorPicker::ColorButtonClick);
        button->OnKeyDown = TKeyEvent(this, &TMoColorPicker::ColorButtonKeyDown);
    }
    ColorGroupBox->SetText(GxUiText(u"defaultColor"));
}

TMoColorPicker::~TMoColorPicker() = default;

void TMoColorPicker::FormCreate(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) SetStyleBook(book);
    SetCaption(GxUiText(u"CaptionColorPicker"));
    // Kept because Init shortens the window for hidden rows and has to start again from the full
    // height each time.
    designedClientHeight_ = ClientHeight();
    buildRows();
}

void TMoColorPicker::buildRows() {
    // What the row style "MoColorPickerStyle" lays out: the colour panel
    // and five bars, R, G, B, then A and Rate (Init moves the last two).
    colorPanel = new TColorPanel(ColorPanel);
    // Two members differ only in case: ColorPanel is the container from the resource, colorPanel
    // the control created inside it.
    colorPanel->SetName(u"ColorPanel");
    colorPanel->SetBounds(6, 6, 214, 205);
    colorPanel->SetUseAlpha(false);
    colorPanel->SetTabStop(false);
    ColorPanel->AddObject(colorPanel);
    const struct {
        const char16_t* name;
        float y;
    } bars[] = {{u"RBar", 214}, {u"GBar", 234}, {u"BBar", 254}, {u"ABar", 274}, {u"%Bar", 294}};
    for (const auto& bar : bars) makeBar(ColorPanel, bar.name, bar.y);
}

// Can be called again for each use. OnColorChange is cleared, so a callback from an earlier use
// does not fire and a new one has to be set afterwards.
void TMoColorPicker::Init(bool rateRow, bool alphaRow) {
    rateRowShown = rateRow;
    alphaRowShown = alphaRow;
    const auto held = holdUpdating();
    OnColorChange = nullptr;
    colorPanel->OnChange = TNotifyEvent(this, &TMoColorPicker::ColorPanelChange);
    rows[RowR].init(this, u"R", u"R", 0, 255);
    rows[RowG].init(this, u"G", u"G", 0, 255);
    rows[RowB].init(this, u"B", u"B", 0, 255);
    rows[RowRate].init(this, u"%", u"Rate", 0, 255);
    rows[RowA].init(this, u"A", u"A", 0, 255);
    rate = 0;
    SetWidth(280);
    SetClientHeight(designedClientHeight_ + 1);
    SetClientHeight(designedClientHeight_);
    ColorGroupBox->Position()->SetY(320);
    std::vector<ColorPickerRow*> shown = {&rows[RowR], &rows[RowG], &rows[RowB]};
    // The optional rows close up below B, which is at 254. With alpha only, Rate is hidden, A
    // lands at 274, and the window height and the button group's position each shrink by 20; with
    // both shown, Rate is at 274 and A at 294.
    float y = rows[RowB].bar->Position()->Y() + 20;
    for (Row optional : {RowRate, RowA}) {
        const bool on = optional == RowRate ? rateRowShown : alphaRowShown;
        ColorPickerRow& row = rows[optional];
        row.enable(on);
        if (!on) {
            SetClientHeight(ClientHeight() - 20);
            ColorGroupBox->Position()->SetY(ColorGroupBox->Position()->Y() - 20);
            continue;
        }
        row.bar->Position()->SetY(y);
        y += 20;
        shown.push_back(&row);
    }
    // Links the visible rows into a ring, leaving hidden ones out. With R, G and B, the next of B
    // is R, and the previous of R is (0 + 3 - 1) % 3 = 2, which is B.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->next = shown[(i + 1) % shown.size()];
        shown[i]->prev = shown[(i + shown.size() - 1) % shown.size()];
    }
}

// Loads a colour without notifying OnColorChange, and leaves it on the sixteenth button so the
// user can return to it.
void TMoColorPicker::SetColor(TAlphaColorRec value) {
    const auto held = holdUpdating();
    color = value;
    UpdateRows();
    UpdateColorPanel();
    ColorButtons[15]->SetColor(value.Color);
}

// Callers hold updating; otherwise each changed row would run its handler and notify separately.
void TMoColorPicker::UpdateRows() {
    rows[RowR].update(color.R());
    rows[RowG].update(color.G());
    rows[RowB].update(color.B());
    rows[RowA].update(color.A());
    if (rateRowShown) rows[RowRate].update(rate);
}

void TMoColorPicker::UpdateColorPanel() {
    // Keeps the panel's own change event from coming back through ColorPanelChange.
    const auto held = holdUpdating();
    colorPanel->SetColor(color.Color);
}

// Takes the colour from the panel and the alpha from the current one: panel 0xFF102030 with alpha
// 0x80 gives 0x80102030. The rows are updated under the hold, so OnColorChange is called once.
void TMoColorPicker::ColorPanelChange(TObject*) {
    if (updating_) return;
    const auto held = holdUpdating();
    // The panel has no alpha: the colour keeps its own.
    color = TAlphaColorRec((colorPanel->Color() & 0x00FFFFFFu) | (color.Color & 0xFF000000u));
    UpdateRows();
    if (OnColorChange) OnColorChange(this);
}

// Takes no hold on purpose of the rows: their handlers carry the preset into color. Going from
// 0xFFFF0000 to 0xFF5FFF55 passes through 0xFF5F0000 and 0xFF5FFF00, and OnColorChange sees those
// steps too.
void TMoColorPicker::ColorButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TColorButton*>(sender);
    if (!button) return;
    const TAlphaColorRec c(button->Color());
    rows[RowR].update(c.R());
    rows[RowG].update(c.G());
    rows[RowB].update(c.B());
    rows[RowRate].update(255);
    rows[RowA].update(c.A());
}

// Needs an earlier Init, which finds the A row's caption. The caption is set on each call, so one
// given by an earlier caller does not remain. The call returns when the modal window closes, and
// color then holds the result.
void TMoColorPicker::Open(TCommonCustomForm*, const MoColorPickerOpenParams* params) {
    openParams = params ? *params : MoColorPickerOpenParams();
    rows[RowA].caption->SetText(openParams.alphaCaption.IsEmpty() ? UnicodeString(u"A") : openParams.alphaCaption);
    MoAdjustWindowPosAtMouseCursor(Application->MainForm(), this);
    MoShowModal(this);
}

void TMoColorPicker::ColorButtonKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    FormKeyDown(sender, key, keyChar, shift);
}

// Clearing the key marks Escape as handled, so it is not acted on again after the window has
// closed.
void TMoColorPicker::FormKeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    if (key == vkEscape && Visible()) {
        Close();
        key = 0;
    }
}

void TMoColorPicker::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    // The focused control has seen the key; moving between the value edits
    // is the rows' own, so the window's focus order never runs on Tab.
    if (key == vkTab) {
        key = 0;
        return;
    }
    MoDialog::KeyDown(key, keyChar, shift);
}
