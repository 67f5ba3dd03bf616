#pragma once
// The modal editor of one tag: its name (at most 16 characters, no space or
// tab, not the "no tags" text) and its colour, from a palette of sixteen or
// a custom colour from the colour picker. It edits the caller's tag in
// place, only on OK, and tells whether it changed; whether a name is taken
// in a list is the callers' business. One for the run (gTagEditor).

#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoTag.h"
#include "app/shell/MoDialog.h"

#include <array>

class TButton;
class TColorButton;
class TEdit;
class TGroupBox;
class TLabel;
class TLayout;
class TRectangle;

class TTagEditor : public MoDialog {
    MO_DECLARE_CLASS(TTagEditor)
public:
    // The palette, in button order (ARGB).
    static const std::array<TAlphaColor, 16> kPalette;

    explicit TTagEditor(TComponent* owner);
    ~TTagEditor() override;

    // Modal at the mouse; an empty caption keeps the dialog's own. True when
    // OK accepted a tag that differs from the one passed in, which then
    // holds the new name and colour; false leaves it as it was.
    bool Open(MoTag* tag, const UnicodeString& caption);

    // What the dialog shows: the working name and colour, and the colour of
    // the custom button.
    const MoTag& workTag() const { return workTag_; }
    TAlphaColor customColor() const { return customColor_; }

    // Form resource fields.
    TLayout* NameLayout = nullptr;
    TLabel* NameLabel = nullptr;
    TRectangle* NameSample = nullptr;
    TEdit* NameEdit = nullptr;
    TGroupBox* ColorGroupBox = nullptr;
    TColorButton* CustomColorButton = nullptr;
    TLabel* CustomColorLabel = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    std::array<TColorButton*, 16> colorButtons_{};

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ColorButtonKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ColorButtonClick(TObject* sender);
    void CustomColorButtonClick(TObject* sender);
    void NameEditChange(TObject* sender);
    void OkButtonClick(TObject* sender);

private:
    // The name field in the working colour, its text readable on it.
    void updateSampleColor_();
    // The picker's colour, opaque, becomes the working and the custom one.
    void applyPickerColor_();

    UnicodeString defaultCaption_;
    MoTag* targetTag_ = nullptr;
    MoTag workTag_;
    TAlphaColor customColor_ = 0xFF808080;
    bool result_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TTagEditor> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TTagEditor* gTagEditor;
