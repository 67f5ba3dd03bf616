#pragma once
// What usage statistics are, the folder where they wait before they are
// zipped and sent, and whether they are sent. OK stores
// sendUsageStatistics, applies it at once and saves the preferences;
// Cancel and Escape change nothing.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TLabel;
class TRadioButton;

class TSendLogSettingsDialog : public MoDialog {
    MO_DECLARE_CLASS(TSendLogSettingsDialog)
public:
    explicit TSendLogSettingsDialog(TComponent* owner);
    ~TSendLogSettingsDialog() override;

    // Modal over the owner; true when closed with OK.
    static bool Execute(TCommonCustomForm* owner);

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void OkButtonClick(TObject* sender);
    void BtnFindClick(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    TButton* OkButton = nullptr;
    TButton* BtnCancel = nullptr;
    TButton* BtnFind = nullptr;
    TLabel* Text = nullptr;
    TRadioButton* selectSend = nullptr;
    TRadioButton* selectNotUse = nullptr;
    TEdit* outFilepath = nullptr;

private:
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TSendLogSettingsDialog> instance_;
};

// The dialog while it exists, else null.
extern TSendLogSettingsDialog* SendLogSettingsDialog;
