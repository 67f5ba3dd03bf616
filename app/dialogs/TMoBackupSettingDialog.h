#pragma once
// The automatic backup's settings, edited straight in the preferences'
// record (there is no cancel): the three switches as they are clicked, the
// interval (5 to 720 minutes) as it is entered. While the dialog is open
// the automatic backup is stopped; closing it, however it closes, takes
// over an interval still being typed, saves the preference file and applies
// the settings, restarting the backup only when it is enabled. One
// instance, made hidden by the main window; Open prepares it and the
// caller shows it modally.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class MoBackupSettings;
class TButton;
class TCheckBox;
class TEdit;
class TLayout;
class TStyleBook;
class TText;

class TMoBackupSettingDialog : public MoDialog {
    MO_DECLARE_CLASS(TMoBackupSettingDialog)
public:
    explicit TMoBackupSettingDialog(TComponent* owner);
    ~TMoBackupSettingDialog() override;

    // Stops the automatic backup and shows the record, which must outlive
    // the dialog's next close, at the mouse pointer.
    void Open(MoBackupSettings* settings);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TCheckBox* PerformWhenCrashed_CheckBox = nullptr;
    TCheckBox* Enabled_CheckBox = nullptr;
    TCheckBox* PerformWhileIdling_CheckBox = nullptr;
    TLayout* Interval_Layout = nullptr;
    TText* Interval_Text = nullptr;
    TEdit* Interval_Edit = nullptr;
    TButton* OpenSaveFolderButton = nullptr;
    TText* Status_Text = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender) {}
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Enabled_CheckBoxChange(TObject* sender);
    void PerformWhileIdling_CheckBoxChange(TObject* sender);
    void PerformWhenCrashed_CheckBoxChange(TObject* sender);
    void OpenSaveFolderButtonClick(TObject* sender);

private:
    MoBackupSettings* settings = nullptr;
    // While held, the check boxes' changes write nothing.
    bool updating = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoBackupSettingDialog> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TMoBackupSettingDialog* gBackupSettingDialog;
