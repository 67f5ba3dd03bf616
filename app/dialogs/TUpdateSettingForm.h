#pragma once
// When the update and news window opens by itself at start-up: the
// updateMode option (0 never, 1 on any new information, 2 on a new version
// only). OK stores the choice in memory; the preferences are saved with
// all other options.

#include "app/shell/MoDialog.h"

class TButton;
class TGroupBox;
class TImage;
class TRadioButton;

class TUpdateSettingForm : public MoDialog {
    MO_DECLARE_CLASS(TUpdateSettingForm)
public:
    explicit TUpdateSettingForm(TComponent* owner);

    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButton3 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
};

// A new dialog, modal over the parent.
void MoOpenUpdateSettingForm(TCommonCustomForm* parent);
