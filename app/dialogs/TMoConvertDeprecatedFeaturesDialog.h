#pragma once
// The conversion dialog of deprecated features: how flips are converted,
// the new playback platform, a test run that saves nothing, and whether
// only failures are logged. Open edits working copies of the settings and
// writes them back only on OK. One dialog per program,
// gConvertDeprecatedFeaturesDialog, made by the main window and reused.

#include "app/foundation/MoInstancePointer.h"
#include "app/settings/MoCompatibilitySettings.h"
#include "app/shell/MoDialog.h"

#include <vector>

class MoTagListInterface;
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TText;

class TMoConvertDeprecatedFeaturesDialog : public MoDialog {
    MO_DECLARE_CLASS(TMoConvertDeprecatedFeaturesDialog)
public:
    explicit TMoConvertDeprecatedFeaturesDialog(TComponent* owner);
    ~TMoConvertDeprecatedFeaturesDialog() override;

    // Modal; true when closed with OK, the settings then changed.
    bool Open(MoDeprecatedFeaturesConverterSettings& settings);

    // ---- handlers
    void rbFlipType_LocalScaleChange(TObject* sender);
    void rbFlipType_ImageFlipChange(TObject* sender);
    void rbFlipType_ImageFlipOrLocalScaleChange(TObject* sender);
    void checkDontPerformChange(TObject* sender);
    void checkLogFailedOnlyChange(TObject* sender);
    void OnTagFilterChangeAtPopupClose(TObject* sender);
    void buttonOKClick(TObject* sender);
    void buttonCancelClick(TObject* sender);
    void buttonHelpClick(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    // ---- the working copies
    bool initializing = false;
    std::vector<UnicodeString> platformNames;
    MoFlipConvertType flipConvertType = MoFlipConvertType::localScale;
    bool dontPerform = false;
    bool logFailedOnly = true;
    UnicodeString destPlatform;

    // ---- form resource fields
    TGroupBox* groupFlipType = nullptr;
    TRadioButton* rbFlipType_LocalScale = nullptr;
    TRadioButton* rbFlipType_ImageFlip = nullptr;
    TRadioButton* rbFlipType_ImageFlipOrLocalScale = nullptr;
    TLabel* labelNewPlatform = nullptr;
    TComboBox* comboNewPlatform = nullptr;
    TCheckBox* checkDontPerform = nullptr;
    TCheckBox* checkLogFailedOnly = nullptr;
    TButton* buttonHelp = nullptr;
    TButton* buttonOK = nullptr;
    TButton* buttonCancel = nullptr;
    TText* Status_Text = nullptr;

private:
    void flipTypeChanged(TRadioButton* button, MoFlipConvertType type);

    MoTagListInterface* platformList_ = nullptr;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoConvertDeprecatedFeaturesDialog> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TMoConvertDeprecatedFeaturesDialog* gConvertDeprecatedFeaturesDialog;
