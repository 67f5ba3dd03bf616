/*
 * Lets the user choose whether usage statistics are sent and shows the folder they wait in.
 * Execute runs the dialog modally and reports OK; FormCreate fills the controls from gOptions, and
 * OkButtonClick is the one place that writes back. The accept key takes the same path as the
 * button.
 */
#include "app/dialogs/TSendLogSettingsDialog.h"

#include "app/foundation/MoShellUtil.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "app/stats/MoLogSender.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

MO_DEFINE_CLASS(TSendLogSettingsDialog, MoDialog)

TSendLogSettingsDialog* SendLogSettingsDialog = nullptr;

bool TSendLogSettingsDialog::Execute(TCommonCustomForm* owner) {
    // Built without an owning component, so the unique_ptr alone destroys it on return; the owner
    // window only serves as modal parent.
    auto dialog = std::make_unique<TSendLogSettingsDialog>(nullptr);
    MoSetModalDialogParent(dialog.get(), owner);
    return MoShowModal(dialog.get()) == mrOk;
}

TSendLogSettingsDialog::TSendLogSettingsDialog(TComponent* owner) : MoDialog(owner, EndKeys::dialog) {
    BindField(u"OkButton", OkButton);
    BindField(u"BtnCancel", BtnCancel);
    BindField(u"BtnFind", BtnFind);
    BindField(u"Text", Text);
    BindField(u"selectSend", selectSend);
    BindField(u"selectNotUse", selectNotUse);
    BindField(u"outFilepath", outFilepath);
    BindHandler(u"FormCreate", &TSendLogSettingsDialog::FormCreate);
    BindHandler(u"FormDestroy", &TSendLogSettingsDialog::FormDestroy);
    BindHandler(u"OkButtonClick", &TSendLogSettingsDialog::OkButtonClick);
    BindHandler(u"BtnFindClick", &TSendLogSettingsDialog::BtnFindClick);
    BindHandler(u"FormKeyDown", &TSendLogSettingsDialog::FormKeyDown);
    LoadResource(u"SendLogSettingsDialog");
    instance_.Point(SendLogSettingsDialog, this);
}

TSendLogSettingsDialog::~TSendLogSettingsDialog() { FormDestroy(this); }

void TSendLogSettingsDialog::FormCreate(TObject*) {
    MoLocalizeTexts(this, UnicodeString());
    Text->TextSettings()->Font()->SetSize(11);
    outFilepath->SetText(getLogSavePath());
    // Without options the dialog shows sending as chosen, and OK then closes it without storing
    // anything.
    const bool sending = !gOptions || gOptions->sendUsageStatistics;
    selectSend->SetIsChecked(sending);
    selectNotUse->SetIsChecked(!sending);
    MoArrangeDialogButtons(OkButton, BtnCancel, nullptr);
    BtnFind->SetFocus();
}

void TSendLogSettingsDialog::FormDestroy(TObject*) {}

void TSendLogSettingsDialog::OkButtonClick(TObject*) {
    if (gOptions) {
        // The flag is set first, so that both the update and the saved file follow the new choice.
        gOptions->sendUsageStatistics = selectSend->IsChecked();
        MoLogsenderSettingUpdate();
        gOptions->saveToFile();
    }
    SetModalResult(mrOk);
}

void TSendLogSettingsDialog::BtnFindClick(TObject*) { MoOpenURL(outFilepath->Text(), false); }

void TSendLogSettingsDialog::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // Goes through OkButtonClick rather than just setting mrOk, or accepting by key would close
    // without saving.
    MoCancelOrAcceptByKey(this, key, keyChar, [this] { OkButtonClick(OkButton); });
}
