#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"

#include "app/foundation/MoHelp.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoTag.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoTagListComboBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TMoConvertDeprecatedFeaturesDialog, TForm)

TMoConvertDeprecatedFeaturesDialog* gConvertDeprecatedFeaturesDialog = nullptr;

TMoConvertDeprecatedFeaturesDialog::TMoConvertDeprecatedFeaturesDialog(TComponent* owner) : TForm(owner) {
    MoScopedValue<bool> constructing(&initializing, true);
    BindField(u"groupFlipType", groupFlipType);
    BindField(u"rbFlipType_LocalScale", rbFlipType_LocalScale);
    BindField(u"rbFlipType_ImageFlip", rbFlipType_ImageFlip);
    BindField(u"rbFlipType_ImageFlipOrLocalScale", rbFlipType_ImageFlipOrLocalScale);
    BindField(u"labelNewPlatform", labelNewPlatform);
    BindField(u"comboNewPlatform", comboNewPlatform);
    BindField(u"checkDontPerform", checkDontPerform);
    BindField(u"checkLogFailedOnly", checkLogFailedOnly);
    BindField(u"buttonHelp", buttonHelp);
    BindField(u"buttonOK", buttonOK);
    BindField(u"buttonCancel", buttonCancel);
    BindHandler(u"rbFlipType_LocalScaleChange", &TMoConvertDeprecatedFeaturesDialog::rbFlipType_LocalScaleChange);
    BindHandler(u"rbFlipType_ImageFlipChange", &TMoConvertDeprecatedFeaturesDialog::rbFlipType_ImageFlipChange);
    BindHandler(u"rbFlipType_ImageFlipOrLocalScaleChange",
                &TMoConvertDeprecatedFeaturesDialog::rbFlipType_ImageFlipOrLocalScaleChange);
    BindHandler(u"checkDontPerformChange", &TMoConvertDeprecatedFeaturesDialog::checkDontPerformChange);
    BindHandler(u"checkLogFailedOnlyChange", &TMoConvertDeprecatedFeaturesDialog::checkLogFailedOnlyChange);
    BindHandler(u"buttonOKClick", &TMoConvertDeprecatedFeaturesDialog::buttonOKClick);
    BindHandler(u"buttonCancelClick", &TMoConvertDeprecatedFeaturesDialog::buttonCancelClick);
    BindHandler(u"buttonHelpClick", &TMoConvertDeprecatedFeaturesDialog::buttonHelpClick);
    BindHandler(u"FormShow", &TMoConvertDeprecatedFeaturesDialog::FormShow);
    BindHandler(u"FormClose", &TMoConvertDeprecatedFeaturesDialog::FormClose);
    LoadResource(u"ConvertDeprecatedFeaturesDialog");
    gConvertDeprecatedFeaturesDialog = this;
    MoLocalizeTexts(this, u"ConvertDeprecatedFeaturesDialog_");
    const std::pair<TControl*, const char16_t*> hints[] = {
        {rbFlipType_LocalScale, u"ConvertDeprecatedFeaturesDialog_Hint_FlipType_LocalScale"},
        {rbFlipType_ImageFlip, u"ConvertDeprecatedFeaturesDialog_Hint_FlipType_ImageFlip"},
        {rbFlipType_ImageFlipOrLocalScale, u"ConvertDeprecatedFeaturesDialog_Hint_FlipType_ImageFlipOrLocalScale"},
        {comboNewPlatform, u"ConvertDeprecatedFeaturesDialog_Hint_NewPlatform"},
        {checkDontPerform, u"ConvertDeprecatedFeaturesDialog_Hint_DontPerform"},
        {checkLogFailedOnly, u"ConvertDeprecatedFeaturesDialog_Hint_LogFailedOnly"}};
    for (const auto& [control, id] : hints) {
        control->SetHint(formatStringTableText(id));
        control->SetShowHint(true);
    }
    MoArrangeDialogButtons(buttonOK, buttonCancel, nullptr);
    MoSetTagListToComboBoxParams params;
    params.onChangeAtPopupClose = TNotifyEvent(this, &TMoConvertDeprecatedFeaturesDialog::OnTagFilterChangeAtPopupClose);
    platformList_ = MoApplyComboBoxAsTagList(comboNewPlatform, &params);
}

TMoConvertDeprecatedFeaturesDialog::~TMoConvertDeprecatedFeaturesDialog() {
    if (gConvertDeprecatedFeaturesDialog == this) gConvertDeprecatedFeaturesDialog = nullptr;
}

bool TMoConvertDeprecatedFeaturesDialog::Open(MoDeprecatedFeaturesConverterSettings& settings) {
    MoAdjustWindowPosAtMouseCursor(Application ? Application->MainForm() : nullptr, this);
    flipConvertType = settings.flipConvertType;
    dontPerform = settings.dontPerform;
    logFailedOnly = settings.logFailedOnly;
    destPlatform = settings.destPlatform;
    // Setting the controls runs their handlers, which store the same values.
    TRadioButton* flip = flipConvertType == MoFlipConvertType::imageFlip ? rbFlipType_ImageFlip
                         : flipConvertType == MoFlipConvertType::imageFlipOrLocalScale
                             ? rbFlipType_ImageFlipOrLocalScale
                             : rbFlipType_LocalScale;
    flip->SetIsChecked(true);
    checkDontPerform->SetIsChecked(dontPerform);
    checkLogFailedOnly->SetIsChecked(logFailedOnly);
    platformNames.clear();
    std::vector<MoTag> entries;
    int chosen = -1;
    for (const MoPlayerSettings& profile : MoPlayerSettings::list()) {
        if (profile.id == destPlatform) chosen = static_cast<int>(platformNames.size());
        platformNames.push_back(profile.id);
        MoTag entry;
        entry.name = profile.caption.IsEmpty() ? profile.id : profile.caption;
        entries.push_back(entry);
    }
    platformList_->setTagList(entries, false);
    if (chosen >= 0)
        platformList_->selectIndex(chosen);
    else
        platformList_->clearSelection();
    SetModalResult(mrNone);
    if (MoShowModal(this) != mrOk) return false;
    settings.flipConvertType = flipConvertType;
    settings.dontPerform = dontPerform;
    settings.logFailedOnly = logFailedOnly;
    settings.destPlatform = destPlatform;
    return true;
}

void TMoConvertDeprecatedFeaturesDialog::flipTypeChanged(TRadioButton* button, MoFlipConvertType type) {
    if (initializing || !button->IsChecked()) return;
    flipConvertType = type;
}

void TMoConvertDeprecatedFeaturesDialog::rbFlipType_LocalScaleChange(TObject*) {
    flipTypeChanged(rbFlipType_LocalScale, MoFlipConvertType::localScale);
}

void TMoConvertDeprecatedFeaturesDialog::rbFlipType_ImageFlipChange(TObject*) {
    flipTypeChanged(rbFlipType_ImageFlip, MoFlipConvertType::imageFlip);
}

void TMoConvertDeprecatedFeaturesDialog::rbFlipType_ImageFlipOrLocalScaleChange(TObject*) {
    flipTypeChanged(rbFlipType_ImageFlipOrLocalScale, MoFlipConvertType::imageFlipOrLocalScale);
}

void TMoConvertDeprecatedFeaturesDialog::checkDontPerformChange(TObject*) {
    if (!initializing) dontPerform = checkDontPerform->IsChecked();
}

void TMoConvertDeprecatedFeaturesDialog::checkLogFailedOnlyChange(TObject*) {
    if (!initializing) logFailedOnly = checkLogFailedOnly->IsChecked();
}

void TMoConvertDeprecatedFeaturesDialog::OnTagFilterChangeAtPopupClose(TObject*) {
    const int index = comboNewPlatform->ItemIndex();
    if (index >= 0 && index < static_cast<int>(platformNames.size()))
        destPlatform = platformNames[static_cast<std::size_t>(index)];
}

void TMoConvertDeprecatedFeaturesDialog::buttonOKClick(TObject*) { SetModalResult(mrOk); }

void TMoConvertDeprecatedFeaturesDialog::buttonCancelClick(TObject*) { SetModalResult(mrCancel); }

void TMoConvertDeprecatedFeaturesDialog::buttonHelpClick(TObject*) { showHelpPage(u"ProjectSetting_V5Compatibility"); }

void TMoConvertDeprecatedFeaturesDialog::FormShow(TObject*) {
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
    buttonOK->SetFocus();
}

void TMoConvertDeprecatedFeaturesDialog::FormClose(TObject*, TCloseAction&) {
    checkDontPerform->SetFocus();
    buttonOK->SetFocus();
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

void TMoConvertDeprecatedFeaturesDialog::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TForm::KeyDown(key, keyChar, shift);
    if (key == vkTab) key = 0;
}
