#pragma once
// A modal check list of attribute kinds, with ten named presets of checks
// kept in the project's settings (A to J). The presets are read from the
// project when the window shows and written back only by a confirmed
// close. One window for the run.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <array>
#include <map>
#include <vector>

class TButton;
class TCustomListBox;
class TCheckBox;
class TEdit;
class TExpander;
class TGroupBox;
class TListBox;
class TListBoxItem;
class TRadioButton;
class TStyleBook;

struct TAttributeSelectorParams {
    // The kinds offered, in row order.
    std::vector<MoAttributeKind> attributes;
    // In: the kinds checked at first. On OK: the checked kinds.
    std::vector<MoAttributeKind> selected;
    bool ok = false;
    // Kinds the project's player does not support are offered too.
    bool showUnsupported = false;
};

class TAttributeSelector : public MoDialog {
    MO_DECLARE_CLASS(TAttributeSelector)
public:
    static constexpr int kPresetCount = 10;
    // Names are cut to this length.
    static constexpr int kPresetNameLength = 12;

    explicit TAttributeSelector(TComponent* owner);
    ~TAttributeSelector() override;

    void SetUsePreset(bool usePreset);
    // The preset's radio button checked (-1: none).
    void SetSelectedPreset(int index);
    // Modal at the mouse; the parameters are kept and written. True.
    bool Open(TAttributeSelectorParams* params);

    void ApplyToPreset(int index);
    void ApplyFromPreset(int index);
    void SetPresetName(int index);
    void GetPresetName(int index);
    // "Setting" and the letter.
    static UnicodeString defaultPresetName(int index);

    bool usePreset() const { return usePreset_; }
    int currentPreset() const { return currentPreset_; }
    // The row's check box of a kind, or null.
    TCheckBox* checkBoxOf(MoAttributeKind kind) const;
    TRadioButton* presetButton(int index) const { return presets_[static_cast<std::size_t>(index)]; }

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TListBox* AttributeListBox = nullptr;
    TButton* Button_SelectAll = nullptr;
    TButton* Button_ClearSelection = nullptr;
    TGroupBox* PresetGroupBox = nullptr;
    TExpander* RenamePresetExpander = nullptr;
    TEdit* PresetNameEdit = nullptr;
    TButton* ButtonRenamePreset = nullptr;
    TButton* Button_OK = nullptr;
    TButton* Button_Cansel = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PresetRadioButtonChange(TObject* sender);
    void ButtonRenamePresetClick(TObject* sender);
    void Button_SelectAllClick(TObject* sender);
    void Button_ClearSelectionClick(TObject* sender);
    void Button_OKClick(TObject* sender);
    void Button_CanselClick(TObject* sender);
    void AttributeListBoxItemClick(TCustomListBox* sender, TListBoxItem* item);

private:
    bool presetsLive() const;
    void checkAll(bool checked);

    TAttributeSelectorParams* params_ = nullptr;
    std::map<MoAttributeKind, std::pair<TListBoxItem*, TCheckBox*>> rows_;
    bool usePreset_ = false;
    int currentPreset_ = -1;
    std::array<TRadioButton*, kPresetCount> presets_{};
    std::array<UnicodeString, kPresetCount> presetNames_;
    std::array<std::vector<MoAttributeKind>, kPresetCount> presetLists_;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TAttributeSelector> instance_;
};

// The window from its construction to its destruction, else null.
extern TAttributeSelector* gAttributeSelector;
