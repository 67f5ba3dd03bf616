#pragma once
// The setup of the export of the open project for an older editor version:
// the target version (a tag list), the output folder as typed (relative to
// the project folder, shown absolute below it) and four switches. It only
// edits a MoOldVersionExporterSettings record and answers OK or Cancel; the
// caller runs the export. OK needs an output folder that exists and can be
// written; then the record takes the choices and the preference file is
// saved at once. One instance, made hidden by the main window and reused
// by every Open.

#include "app/foundation/MoInstancePointer.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/shell/MoDialog.h"

#include <vector>

class MoOldVersionExporterSettings;
class MoProject;
class MoTagListInterface;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TStyleBook;
class TText;

class TMoOldVersionExporterDialog : public MoDialog {
    MO_DECLARE_CLASS(TMoOldVersionExporterDialog)
public:
    explicit TMoOldVersionExporterDialog(TComponent* owner);
    ~TMoOldVersionExporterDialog() override;

    // Shows the dialog modally for the record and the project whose folder
    // relative output folders start from. True when closed with Output:
    // the record holds the choices and the preference file was saved (it
    // may fail to be written; the record keeps them). False otherwise, the
    // record and the file untouched; false at once without a project.
    bool Open(MoOldVersionExporterSettings* settings, const MoProject* project);

    // The version the list shows chosen.
    MoEditorVersionId selected() const { return selectedVersion; }

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLabel* labelNewPlatform = nullptr;
    TComboBox* comboNewPlatform = nullptr;
    TButton* buttonHelp = nullptr;
    TLabel* labelOutputFolder = nullptr;
    TEdit* editOutputFolder = nullptr;
    TButton* buttonOutputFolder = nullptr;
    TEdit* textOutputFolder = nullptr;
    TCheckBox* checkOpenOutputFolder = nullptr;
    TCheckBox* checkDontPerform = nullptr;
    TCheckBox* checkLogWarningOnly = nullptr;
    TCheckBox* checkRemoveSetup = nullptr;
    TButton* buttonOK = nullptr;
    TButton* buttonCancel = nullptr;
    TText* Status_Text = nullptr;

    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender) {}
    void buttonOKClick(TObject* sender);
    void buttonCancelClick(TObject* sender);
    void buttonHelpClick(TObject* sender);
    void buttonOutputFolderClick(TObject* sender);
    void editOutputFolderExit(TObject* sender);
    // The boxes are read on OK only.
    void checkOpenOutputFolderChange(TObject* sender) {}
    void checkDontPerformChange(TObject* sender) {}
    void checkLogWarningOnlyChange(TObject* sender) {}
    void checkRemoveSetupChange(TObject* sender) {}
    void OnTagFilterChangeAtPopupClose(TObject* sender);

private:
    void editToTextOutputFolder();
    UnicodeString projectFolder() const;

    MoOldVersionExporterSettings* settings = nullptr;
    const MoProject* project_ = nullptr;
    std::vector<MoEditorVersionId> versionValues;
    MoEditorVersionId selectedVersion = MoEditorVersionId::v5_8;
    MoTagListInterface* versionTagList = nullptr;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoOldVersionExporterDialog> instance_;
};

// The window from its construction to its destruction, else null.
extern TMoOldVersionExporterDialog* gOldVersionExporterDialog;
