#pragma once
// The colour picker: one small modal tool window that edits a 32-bit ARGB
// colour and, where the caller asks, a blend rate 0..255. Every change is
// applied at once and reported through OnColorChange; closing keeps the last
// colour. There is one picker, gColorPicker, made with the main window and
// shared by every window that lets the user choose a colour.
//
// Use: Init (rows), optionally OnColorChange and rate, SetColor, Open; then
// read color and rate.

#include "app/foundation/MoInstancePointer.h"
#include "app/foundation/MoScopedValue.h"
#include "app/shell/MoDialog.h"

#include <array>
#include <vector>

class MoNumberBox;
class TColorButton;
class TColorPanel;
class TGroupBox;
class TLayout;
class TText;
class TTrackBar;
class TMoColorPicker;

struct MoColorPickerOpenParams {
    UnicodeString alphaCaption = u"A";
};

// One channel row: caption, slider and a three-digit value edit.
struct ColorPickerRow {
    TMoColorPicker* picker = nullptr;
    TLayout* bar = nullptr;
    TText* caption = nullptr;
    TTrackBar* trackBar = nullptr;
    MoNumberBox* valueEdit = nullptr;
    // "R", "G", "B", "%" (the rate) or "A".
    UnicodeString channel;
    ColorPickerRow* prev = nullptr;
    ColorPickerRow* next = nullptr;

    void init(TMoColorPicker* owner, const UnicodeString& channelName, const UnicodeString& captionText, int min,
              int max);
    void update(int value);
    void enable(bool shown);
    void apply();
    void TrackBarChange(TObject* sender);
    void ValueEditChange(TObject* sender);
    void ValueEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ValueEditKeyUp(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
};

class TMoColorPicker : public MoDialog {
    MO_DECLARE_CLASS(TMoColorPicker)
public:
    enum Row { RowR, RowG, RowB, RowRate, RowA, RowCount };

    explicit TMoColorPicker(TComponent* owner);
    ~TMoColorPicker() override;

    // Form resource fields.
    TLayout* ColorPanel = nullptr;
    TGroupBox* ColorGroupBox = nullptr;
    std::array<TColorButton*, 16> ColorButtons{};

    void FormCreate(TObject* sender);
    void Init(bool rateRow, bool alphaRow);
    // Shows the colour everywhere; never calls OnColorChange.
    void SetColor(TAlphaColorRec value);
    // Modal at the mouse cursor; returns when the window closes.
    void Open(TCommonCustomForm* caller, const MoColorPickerOpenParams* params);
    void UpdateRows();
    void UpdateColorPanel();
    void ColorPanelChange(TObject* sender);
    void ColorButtonClick(TObject* sender);
    void ColorButtonKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

    TColorPanel* colorPanel = nullptr;
    std::array<ColorPickerRow, RowCount> rows;
    bool rateRowShown = false;
    bool alphaRowShown = false;
    TAlphaColorRec color{0u};
    MoColorPickerOpenParams openParams;
    TNotifyEvent OnColorChange;
    int rate = 0;

    // The default colours of the sixteen buttons (ARGB).
    static const std::array<TAlphaColor, 16> DefaultColors;

    // While the picker writes its own controls: the change events this
    // causes are not the user's. The guard gives back what it found.
    bool updating() const { return updating_; }
    MoScopedValue<bool> holdUpdating() { return MoScopedValue<bool>(&updating_, true); }

private:
    void buildRows();
    int designedClientHeight_ = 406;
    bool updating_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoColorPicker> instance_;
};

// The one picker while it lives, else null.
extern TMoColorPicker* gColorPicker;
