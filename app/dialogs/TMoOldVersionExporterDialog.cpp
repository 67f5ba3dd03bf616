/*
 * Runs a modal dialog that copies an export settings record into its controls and copies them back
 * only when the modal result is mrOk. Open drives the whole cycle, and the button, edit and list
 * handlers work on the controls and on selectedVersion in between. The folder lives in two edits:
 * editOutputFolder holds the text that gets stored, textOutputFolder the resolved path derived
 * from it, which OK tests and the folder picker starts from. Code that changes the first must
 * therefore refresh the second through editToTextOutputFolder.
 */
#include "app/dialogs/TMoOldVersionExporterDialog.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/dialogs/MoOldVersionExportChoices.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/project/MoProject.h"
#include "app/settings/MoCompatibilitySettings.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TMoOldVersionExporterDialog, MoDialog)

TMoOldVersionExporterDialog* gOldVersionExporterDialog = nullptr;

TMoOldVersionExporterDialog::TMoOldVersionExporterDialog(TComponent* owner) : MoDialog(owner) {
    // Done before the resource loads, so the global is already set for code that runs during
    // loading.
    instance_.Point(gOldVersionExporterDialog, this);
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"labelNewPlatform", labelNewPlatform);
    BindField(u"comboNewPlatform", comboNewPlatform);
    BindField(u"buttonHelp", buttonHelp);
    BindField(u"labelOutputFolder", labelOutputFolder);
    BindField(u"editOutputFolder", editOutputFolder);
    BindField(u"buttonOutputFolder", buttonOutputFolder);
    BindField(u"textOutputFolder", textOutputFolder);
    BindField(u"checkOpenOutputFolder", checkOpenOutputFolder);
    BindField(u"checkDontPerform", checkDontPerform);
    BindField(u"checkLogWarningOnly", checkLogWarningOnly);
    BindField(u"checkRemoveSetup", checkRemoveSetup);
    BindField(u"buttonOK", buttonOK);
    BindField(u"buttonCancel", buttonCancel);
    BindField(u"Status_Text", Status_Text);
    BindHandler(u"FormKeyDown", &TMoOldVersionExporterDialog::FormKeyDown);
    BindHandler(u"FormShow", &TMoOldVersionExporterDialog::FormShow);
    BindHandler(u"FormClose", &TMoOldVersionExporterDialog::FormClose);
    BindHandler(u"FormDestroy", &TMoOldVersionExporterDialog::FormDestroy);
    BindHandler(u"buttonOKClick", &TMoOldVersionExporterDialog::buttonOKClick);
    BindHandler(u"buttonCancelClick", &TMoOldVersionExporterDialog::buttonCancelClick);
    BindHandler(u"buttonHelpClick", &TMoOldVersionExporterDialog::buttonHelpClick);
    BindHandler(u"buttonOutputFolderClick", &TMoOldVersionExporterDialog::buttonOutputFolderClick);
    BindHandler(u"editOutputFolderExit", &TMoOldVersionExporterDialog::editOutputFolderExit);
    BindHandler(u"checkOpenOutputFolderChange", &TMoOldVersionExporterDialog::checkOpenOutputFolderChange);
    BindHandler(u"checkDontPerformChange", &TMoOldVersionExporterDialog::checkDontPerformChange);
    BindHandler(u"checkLogWarningOnlyChange", &TMoOldVersionExporterDialog::checkLogWarningOnlyChange);
    BindHandler(u"checkRemoveSetupChange", &TMoOldVersionExporterDialog::checkRemoveSetupChange);
    LoadResource(u"MoOldVersionExporterDialog");

    // The form's references name the rows of the dialog's own group.
    MoLocalizeTexts(this, u"OldVersionExporterDialog_");
    // Emptied after the localizing pass, which covers the whole form. From here on this text is
    // the place where the three hints below appear.
    Status_Text->SetText(UnicodeString());
    MoSetShowHintOnMouseEnter_(stringTableText(u"OldVersionExporterDialog_Hint_LogWarningOnly"), Status_Text,
                               {checkLogWarningOnly});
    MoSetShowHintOnMouseEnter_(stringTableText(u"OldVersionExporterDialog_Hint_DontPerform"), Status_Text,
                               {checkDontPerform});
    MoSetShowHintOnMouseEnter_(stringTableText(u"OldVersionExporterDialog_Hint_RemoveSetupData"), Status_Text,
                               {checkRemoveSetup});
    MoSetTagListToComboBoxParams params;
    // The version is taken over when the popup closes, not at each change inside it. The interface
    // returned below is kept because Open refills the same list on each call.
    params.onChangeAtPopupClose = TNotifyEvent(this, &TMoOldVersionExporterDialog::OnTagFilterChangeAtPopupClose);
    versionTagList = MoApplyComboBoxAsTagList(comboNewPlatform, &params);
}

TMoOldVersionExporterDialog::~TMoOldVersionExporterDialog() = default;

UnicodeString TMoOldVersionExporterDialog::projectFolder() const {
    // Without a project the folder is empty, so the helper gets no base for a relative path.
    return project_ ? project_->projectDirectory : UnicodeString();
}

bool TMoOldVersionExporterDialog::Open(MoOldVersionExporterSettings* record, const MoProject* project) {
    // Tested before anything is stored, so a refused call leaves the previous record and project
    // in place.
    if (!record || !project) return false;
    settings = record;
    project_ = project;
    if (settings->centerDialog) {
        MoCenterFormOnScreen(this);
    } else {
        MoAdjustWindowPosAtMouseCursor(Application->MainForm() ? Application->MainForm() : this, this);
    }

    checkOpenOutputFolder->SetIsChecked(settings->openOutputFolder);
    checkDontPerform->SetIsChecked(settings->dontPerform);
    checkLogWarningOnly->SetIsChecked(settings->logWarningOnly);
    checkRemoveSetup->SetIsChecked(settings->removeSetup);

    // The tags are built from versionValues in its own order, so a row index in the combo box is
    // also an index into this vector. Both must be refilled together, and the vector needs at
    // least one version, as element 0 is the fallback below.
    versionValues = MoOlderEditorVersions();
    versionTagList->setTagList(MoEditorVersionTags(versionValues), false);
    // A stored version that is not offered shows the first one, and the
    // one shown is the one OK stores.
    const auto found = std::find(versionValues.begin(), versionValues.end(), settings->destVersion);
    // With three versions on offer and the third one stored, the distance is 2 and that row is
    // selected; a stored version missing from the list gives end() and so row 0.
    const int index = found == versionValues.end() ? 0 : static_cast<int>(found - versionValues.begin());
    versionTagList->selectIndex(index);
    // Set directly rather than left to the popup handler, which runs only when the user closes the
    // list.
    selectedVersion = versionValues[static_cast<std::size_t>(index)];
    // Only the enabled state follows the version. The check mark itself is left alone, and OK
    // stores it whether or not the box is enabled.
    checkRemoveSetup->SetEnabled(MoRemoveSetupApplies(selectedVersion));

    editOutputFolder->SetText(settings->outputFolder);
    // The exit handler is called by hand because setting the text is not the same as leaving the
    // edit. It puts the default into an empty edit and fills textOutputFolder, which would
    // otherwise still show the folder of the previous Open.
    editOutputFolderExit(editOutputFolder);
    Status_Text->SetText(UnicodeString());

    // Cancel, Escape and any other way out end here, before the first write to the record.
    if (MoShowModal(this) != mrOk) return false;
    settings->destVersion = selectedVersion;
    // Stores the text as entered, so a folder relative to the project stays relative in the
    // record.
    settings->outputFolder = editOutputFolder->Text();
    settings->openOutputFolder = checkOpenOutputFolder->IsChecked();
    settings->dontPerform = checkDontPerform->IsChecked();
    settings->logWarningOnly = checkLogWarningOnly->IsChecked();
    settings->removeSetup = checkRemoveSetup->IsChecked();
    if (gOptions) gOptions->saveToFile();
    return true;
}

void TMoOldVersionExporterDialog::OnTagFilterChangeAtPopupClose(TObject*) {
    const int index = comboNewPlatform->ItemIndex();
    // An index of -1 (nothing chosen) or one past the vector keeps the version chosen before.
    if (index < 0 || index >= static_cast<int>(versionValues.size())) return;
    selectedVersion = versionValues[static_cast<std::size_t>(index)];
    checkRemoveSetup->SetEnabled(MoRemoveSetupApplies(selectedVersion));
}

void TMoOldVersionExporterDialog::editOutputFolderExit(TObject*) {
    // The default goes into the edit itself, not just into the shown path, so OK stores the
    // default and not an empty text.
    if (editOutputFolder->Text().IsEmpty()) editOutputFolder->SetText(gMoDefaultExportFolder);
    editToTextOutputFolder();
}

void TMoOldVersionExporterDialog::editToTextOutputFolder() {
    textOutputFolder->SetText(MoShownOutputFolder(editOutputFolder->Text(), projectFolder()));
}

void TMoOldVersionExporterDialog::buttonOutputFolderClick(TObject*) {
    // The resolved path goes in as the starting value and comes back as the chosen folder. If the
    // selection is cancelled, both edits keep their texts.
    UnicodeString folder = textOutputFolder->Text();
    if (!MoSelectFolder(this, UnicodeString(), folder)) return;
    // The picked path is turned into one relative to the project where there is a project; the
    // line after it then resolves that text again for display.
    editOutputFolder->SetText(project_ ? project_->makeRelativePath(folder, UnicodeString()) : folder);
    editToTextOutputFolder();
}

void TMoOldVersionExporterDialog::buttonOKClick(TObject*) {
    // The resolved path is tested, since a relative one would be judged against the wrong folder.
    const UnicodeString folder = textOutputFolder->Text();
    if (MoOutputFolderUsable(folder)) {
        SetModalResult(mrOk);
        return;
    }
    // No modal result is set on this path, so the dialog stays open and the folder can be
    // corrected.
    MoShowMessageDirect_(u"Message_ErrorCreateFilePathInvalid", MoMsgDlgType::Error, MoMsgDlgBtn::OK,
                         MoMsgDlgBtn::OK, {MoPath::toMessagePath(folder)});
}

void TMoOldVersionExporterDialog::buttonCancelClick(TObject*) { SetModalResult(mrCancel); }

void TMoOldVersionExporterDialog::buttonHelpClick(TObject*) { showHelpPage(u"OldVersionExporter"); }

void TMoOldVersionExporterDialog::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}

void TMoOldVersionExporterDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    // Comes after the base handler, so the focus starts on OK and not in the folder edit.
    buttonOK->SetFocus();
}

void TMoOldVersionExporterDialog::FormClose(TObject* sender, TCloseAction& action) {
    // An edit being left runs its exit handler first.
    checkDontPerform->SetFocus();
    // Ends the focus where FormShow puts it. Open reads the edits only after the modal run is
    // over, so an exit handler set off by this change of focus has already filled in an emptied
    // folder.
    buttonOK->SetFocus();
    MoDialog::FormClose(sender, action);
}
