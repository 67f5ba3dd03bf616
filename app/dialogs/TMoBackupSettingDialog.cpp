/*
 * Edits one backup settings record in place: Open keeps the caller's pointer and fills the
 * controls from it, and the check box handlers write back through that same pointer. The interval
 * takes another way, as the number box is handed the address of the record's field. The updating
 * flag tells changes made by code from those made by the user. Open stops the automatic backup and
 * FormClose sets it up again, so each Open with a record needs a close after it for backups to go
 * on.
 */
#include "app/dialogs/TMoBackupSettingDialog.h"

#include "app/backup/MoAutoBackup.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoBackupSettings.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TMoBackupSettingDialog, MoDialog)

TMoBackupSettingDialog* gBackupSettingDialog = nullptr;

namespace {

// Upper bound given to the interval box in Open; the lower one is
// MoBackupSettings::minimumInterval.
constexpr int kMaximumInterval = 720;

}  // namespace

TMoBackupSettingDialog::TMoBackupSettingDialog(TComponent* owner) : MoDialog(owner) {
    instance_.Point(gBackupSettingDialog, this);
    // Held to the end of the constructor, so a check box event raised while the form loads is
    // dropped.
    MoScopedValue<bool> building(&updating, true);
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"PerformWhenCrashed_CheckBox", PerformWhenCrashed_CheckBox);
    BindField(u"Enabled_CheckBox", Enabled_CheckBox);
    BindField(u"PerformWhileIdling_CheckBox", PerformWhileIdling_CheckBox);
    BindField(u"Interval_Layout", Interval_Layout);
    BindField(u"Interval_Text", Interval_Text);
    BindField(u"Interval_Edit", Interval_Edit);
    BindField(u"OpenSaveFolderButton", OpenSaveFolderButton);
    BindField(u"Status_Text", Status_Text);
    BindHandler(u"FormShow", &TMoBackupSettingDialog::FormShow);
    BindHandler(u"FormClose", &TMoBackupSettingDialog::FormClose);
    BindHandler(u"FormDestroy", &TMoBackupSettingDialog::FormDestroy);
    BindHandler(u"FormKeyDown", &TMoBackupSettingDialog::FormKeyDown);
    BindHandler(u"Enabled_CheckBoxChange", &TMoBackupSettingDialog::Enabled_CheckBoxChange);
    BindHandler(u"PerformWhileIdling_CheckBoxChange", &TMoBackupSettingDialog::PerformWhileIdling_CheckBoxChange);
    BindHandler(u"PerformWhenCrashed_CheckBoxChange", &TMoBackupSettingDialog::PerformWhenCrashed_CheckBoxChange);
    BindHandler(u"OpenSaveFolderButtonClick", &TMoBackupSettingDialog::OpenSaveFolderButtonClick);
    // The lines below use Status_Text and the other controls, so the fields must be bound and the
    // form loaded before them.
    LoadResource(u"MoBackupSettingDialog");

    MoLocalizeTexts(this, UnicodeString());
    Status_Text->SetText(UnicodeString());
    MoSetShowHintOnMouseEnter_(formatStringTableText(u"BackupDialog_Hint_Enabled"), Status_Text, {Enabled_CheckBox});
    MoSetShowHintOnMouseEnter_(formatStringTableText(u"BackupDialog_Hint_PerformWhileIdling"), Status_Text,
                               {PerformWhileIdling_CheckBox});
    MoSetShowHintOnMouseEnter_(formatStringTableText(u"BackupDialog_Hint_Interval"), Status_Text,
                               {Interval_Edit, Interval_Layout});
    MoSetShowHintOnMouseEnter_(formatStringTableText(u"BackupDialog_Hint_PerformWhenCrashed"), Status_Text,
                               {PerformWhenCrashed_CheckBox});
}

TMoBackupSettingDialog::~TMoBackupSettingDialog() = default;

void TMoBackupSettingDialog::Open(MoBackupSettings* record) {
    // A null record changes nothing: the backup goes on running and the record of an earlier
    // opening stays in use.
    if (!record) return;
    MoScopedValue<bool> filling(&updating, true);
    if (gAutoBackup) gAutoBackup->stop();
    settings = record;

    MoAdjustWindowPosAtMouseCursor(Application->MainForm() ? Application->MainForm() : this, this);

    // settings already points at the new record here, so only the updating flag keeps these calls
    // from writing back into it.
    Enabled_CheckBox->SetIsChecked(settings->enabled);
    PerformWhileIdling_CheckBox->SetIsChecked(settings->performWhileIdling);
    PerformWhenCrashed_CheckBox->SetIsChecked(settings->performWhenCrashed);
    MoSetTEditAsNumberInput(Interval_Edit,
                            MoNumberEditInfo(false, MoBackupSettings::minimumInterval, kMaximumInterval, 0, 3, 1),
                            &settings->interval);
    Status_Text->SetText(UnicodeString());
}

void TMoBackupSettingDialog::Enabled_CheckBoxChange(TObject*) {
    // Dropped while code sets the box, and before the first Open, when there is no record to write
    // to.
    if (!updating && settings) settings->enabled = Enabled_CheckBox->IsChecked();
}

void TMoBackupSettingDialog::PerformWhileIdling_CheckBoxChange(TObject*) {
    if (!updating && settings) settings->performWhileIdling = PerformWhileIdling_CheckBox->IsChecked();
}

void TMoBackupSettingDialog::PerformWhenCrashed_CheckBoxChange(TObject*) {
    if (!updating && settings) settings->performWhenCrashed = PerformWhenCrashed_CheckBox->IsChecked();
}

// The folder itself in the file browser; made first, as no backup may
// have been written yet.
void TMoBackupSettingDialog::OpenSaveFolderButtonClick(TObject*) {
    // The folder's path comes from the backup object, so without one the button does nothing.
    if (!gAutoBackup) return;
    const UnicodeString folder = gAutoBackup->savePath();
    // The folder is opened only when createDirectory reports success.
    if (MoPath::createDirectory(folder)) MoOpenURL(folder, true);
}

void TMoBackupSettingDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    Interval_Edit->SetFocus();
}

void TMoBackupSettingDialog::FormClose(TObject* sender, TCloseAction& action) {
    // Leaving the interval box takes over a value still being typed.
    Enabled_CheckBox->SetFocus();
    Interval_Edit->SetFocus();
    // Must follow the focus moves: if the record holds 10 and 30 has been typed, the file and the
    // init below would otherwise still get 10.
    if (gOptions) gOptions->saveToFile();
    if (gAutoBackup && settings) {
        // The new settings go in before start, so that the backup does not run on the old ones.
        gAutoBackup->init(*settings);
        if (settings->enabled) gAutoBackup->start();
        else gAutoBackup->stop();
    }
    MoDialog::FormClose(sender, action);
}

void TMoBackupSettingDialog::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
