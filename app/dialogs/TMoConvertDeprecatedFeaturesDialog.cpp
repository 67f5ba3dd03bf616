/*
 * Runs a modal dialog on member copies of the converter settings. Open fills the copies and the
 * controls, rebuilds the platform list and waits, while the handlers store each choice in the
 * copies; the modal result then decides whether they go back to the caller. platformNames runs
 * parallel to the entries of the combo box, so an index chosen there leads to a platform id. The
 * same object serves one opening after another, so Open sets all of this state anew.
 */
#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"

#include "app/foundation/MoHelp.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoTag.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TMoConvertDeprecatedFeaturesDialog, MoDialog)

TMoConvertDeprecatedFeaturesDialog* gConvertDeprecatedFeaturesDialog = nullptr;

TMoConvertDeprecatedFeaturesDialog::TMoConvertDeprecatedFeaturesDialog(TComponent* owner) : MoDialog(owner) {
    // Keeps the radio button and check box handlers quiet while the form loads, so that states
    // from the resource do not replace the members' defaults, such as logFailedOnly being true.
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
    BindField(u"Status_Text", Status_Text);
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
    BindHandler(u"FormKeyDown", &TMoConvertDeprecatedFeaturesDialog::FormKeyDown);
    LoadResource(u"ConvertDeprecatedFeaturesDialog");
    // Set only after the form has been loaded, so code that runs during the load still finds the
    // global as it was.
    instance_.Point(gConvertDeprecatedFeaturesDialog, this);
    MoLocalizeTexts(this, u"ConvertDeprecatedFeaturesDialog_");
    // The hint of the control under the mouse shows in the status strip.
    Status_Text->SetText(UnicodeString());
    // Several controls may share one hint, as the platform label and its combo box do below.
    const auto hint = [&](const char16_t* id, std::initializer_list<TControl*> controls) {
        MoSetShowHintOnMouseEnter_(formatStringTableText(id), Status_Text, controls);
    };
    hint(u"ConvertDeprecatedFeaturesDialog_Hint_FlipType_LocalScale", {rbFlipType_LocalScale});
    hint(u"ConvertDeprecatedFeaturesDialog_Hint_FlipType_ImageFlip", {rbFlipType_ImageFlip});
    hint(u"ConvertDeprecatedFeaturesDialog_Hint_FlipType_ImageFlipOrLocalScale", {rbFlipType_ImageFlipOrLocalScale});
    hint(u"ConvertDeprecatedFeaturesDialog_Hint_NewPlatform", {labelNewPlatform, comboNewPlatform});
    hint(u"ConvertDeprecatedFeaturesDialog_Hint_DontPerform", {checkDontPerform});
    hint(u"ConvertDeprecatedFeaturesDialog_Hint_LogFailedOnly", {checkLogFailedOnly});
    MoArrangeDialogButtons(buttonOK, buttonCancel, nullptr);
    MoSetTagListToComboBoxParams params;
    params.onChangeAtPopupClose = TNotifyEvent(this, &TMoConvertDeprecatedFeaturesDialog::OnTagFilterChangeAtPopupClose);
    // From here on the combo box is filled and selected through this interface, and the user's
    // choice comes back through OnTagFilterChangeAtPopupClose.
    platformList_ = MoApplyComboBoxAsTagList(comboNewPlatform, &params);
}

TMoConvertDeprecatedFeaturesDialog::~TMoConvertDeprecatedFeaturesDialog() = default;

// The caller's record is only read until the dialog has closed with OK, so leaving it any other
// way needs no undoing.
bool TMoConvertDeprecatedFeaturesDialog::Open(MoDeprecatedFeaturesConverterSettings& settings) {
    // Opened by the offer of an opening project it goes on from the offer,
    // in the middle of the screen; from the menu it comes at the pointer.
    if (settings.openedFromWarning)
        MoCenterFormOnScreen(this);
    else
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
    // A type that is neither of the two image flip ones shows as local scale.
    flip->SetIsChecked(true);
    checkDontPerform->SetIsChecked(dontPerform);
    checkLogFailedOnly->SetIsChecked(logFailedOnly);
    // "Do not change" (each project keeps its platform), the default, the
    // loaded player profiles, custom; a platform none of them names shows
    // as "Do not change" and is kept unless another is chosen.
    platformNames.clear();
    std::vector<MoTag> entries;
    // Adds to both lists in one step, which keeps a row's index equal to the index of its id. With
    // two profiles the rows are 0 for no change, 1 for any, 2 and 3 for the profiles and 4 for
    // custom; with none, custom is row 2.
    const auto add = [&](const UnicodeString& text, const UnicodeString& id) {
        MoTag entry;
        entry.name = text;
        // The same for every row: alpha 0x80 and 0x35 each for red, green and blue, a half
        // transparent dark grey.
        entry.color.fromARGB(0x80353535u);
        entries.push_back(entry);
        platformNames.push_back(id);
    };
    add(formatStringTableText(u"ConvertDeprecatedFeaturesDialog_DontChange"), UnicodeString());
    add(formatStringTableText(u"PlatformAny"), u"any");
    // A profile without a caption is listed under its id.
    for (const MoPlayerSettings& profile : MoPlayerSettings::list())
        add(profile.caption.IsEmpty() ? profile.id : profile.caption, profile.id);
    add(formatStringTableText(u"PlatformCustom"), u"custom");
    platformList_->setTagList(entries, false);
    // The first match counts: "any" is found at 1 and row 1 is selected, while an id not in the
    // list selects row 0. destPlatform itself is not assigned here.
    const auto chosen = std::find(platformNames.begin(), platformNames.end(), destPlatform);
    platformList_->selectIndex(chosen == platformNames.end() ? 0 : static_cast<int>(chosen - platformNames.begin()));
    // The object is reused, so an mrOk left from the last opening must be cleared before the
    // dialog is shown again.
    SetModalResult(mrNone);
    // On any result but mrOk the copies may hold edited values, but they are dropped, as the next
    // Open loads them again.
    if (MoShowModal(this) != mrOk) return false;
    settings.flipConvertType = flipConvertType;
    settings.dontPerform = dontPerform;
    settings.logFailedOnly = logFailedOnly;
    settings.destPlatform = destPlatform;
    // Comes after the settings have been written back, so that a record belonging to the options
    // is saved with its new values.
    if (gOptions) gOptions->saveToFile();
    return true;
}

// When the choice moves, the button that loses its mark may report a change too. Going from local
// scale to image flip, the first handler finds its button unchecked and returns, and only the
// second stores its type, whichever runs first.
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
    // With nothing selected the index is -1, and before the first Open platformNames is empty; in
    // both cases destPlatform stays as it is.
    if (index >= 0 && index < static_cast<int>(platformNames.size()))
        destPlatform = platformNames[static_cast<std::size_t>(index)];
}

// Ends the modal wait in Open with the one result that makes it write the settings back.
void TMoConvertDeprecatedFeaturesDialog::buttonOKClick(TObject*) { SetModalResult(mrOk); }

void TMoConvertDeprecatedFeaturesDialog::buttonCancelClick(TObject*) { SetModalResult(mrCancel); }

void TMoConvertDeprecatedFeaturesDialog::buttonHelpClick(TObject*) { showHelpPage(u"ProjectSetting_V5Compatibility"); }

void TMoConvertDeprecatedFeaturesDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    // Comes after the base class has handled the showing, so the focus ends up on the OK button.
    buttonOK->SetFocus();
}

void TMoConvertDeprecatedFeaturesDialog::FormClose(TObject* sender, TCloseAction& action) {
    // Going to two different controls in turn makes whichever control has the focus lose it, the
    // OK button included, before the base class handles the close.
    checkDontPerform->SetFocus();
    buttonOK->SetFocus();
    MoDialog::FormClose(sender, action);
}

void TMoConvertDeprecatedFeaturesDialog::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
