/*
 * Answers the controller's requests for dialogs by passing them to launcher functions or to dialog
 * objects held in global pointers. Those pointers are tested where they are used, and a missing
 * dialog gives false or does nothing, so a caller cannot tell it from a cancel. Results come back
 * through reference parameters, with a bool for confirmation. Dialogs that take an owner get the
 * application's main form. The constructor registers the object as host, and commands then reach
 * it through the two host interfaces.
 */
#include "app/mainwindow/MoMainFormDialogs.h"

#include "app/colorpicker/MoPickColor.h"
#include "app/dialogs/MoAnimationSelector.h"
#include "app/dialogs/MoDialogLaunchers.h"
#include "app/dialogs/TAboutForm.h"
#include "app/dialogs/TAttributeSelector.h"
#include "app/dialogs/TCellMapSettingDlg.h"
#include "app/dialogs/TCreateLabel.h"
#include "app/dialogs/TInstanceList.h"
#include "app/dialogs/TMoBackupSettingDialog.h"
#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"
#include "app/dialogs/TMoGuidelineSettingEditor.h"
#include "app/dialogs/TMoOldVersionExporterDialog.h"
#include "app/dialogs/TMultiAnimationCtrl.h"
#include "app/dialogs/TProjectOptimizeDialog.h"
#include "app/dialogs/TProjectOption.h"
#include "app/dialogs/TRenderingSettingFrm.h"
#include "app/dialogs/TSendLogSettingsDialog.h"
#include "app/dialogs/TSequenceEditorDialog.h"
#include "app/dialogs/TTagOrganizer.h"
#include "app/dialogs/TTagSelector.h"
#include "app/dialogs/TTexturePackForm.h"
#include "app/dialogs/TUpdateForm.h"
#include "app/dialogs/TUpdateSettingForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/foundation/MoMessage.h"
#include "app/mainwindow/TMainForm.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoRgba.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Shapes.h"

namespace {

// Null when there is no main form or it is not a TForm; callers here pass that on as the owner.
TForm* mainForm() { return dynamic_cast<TForm*>(Application->MainForm()); }

// Skips null items and other classes and keeps the order. The class id is checked first, which is
// what makes the static_cast valid.
std::vector<MoAnime*> animationsAmong(const std::vector<MoProjectItem*>& items) {
    std::vector<MoAnime*> animations;
    for (MoProjectItem* item : items)
        if (item && item->classId == MoClassId::animation) animations.push_back(static_cast<MoAnime*>(item));
    return animations;
}

}  // namespace

MoMainFormDialogs::MoMainFormDialogs() {
    const MoControllerHosts& hosts = MoGetControllerHosts();
    // The two slots are tested separately, so this object may end up serving one interface and not
    // the other.
    if (!hosts.dialogs) dialogsRegistration_.Register(this);
    if (!hosts.toolDialogs) toolDialogsRegistration_.Register(this);
}

// The body runs before the registration members are destroyed, so the selector is released while
// this object can still be registered.
MoMainFormDialogs::~MoMainFormDialogs() { MoReleaseInterpolationSelector(); }

bool MoMainFormDialogs::selectFolder(const UnicodeString& title, UnicodeString& folder) {
    return MoSelectFolder(mainForm(), title, folder);
}

// The result is dropped: the controller does not learn whether the editor was opened.
void MoMainFormDialogs::openEffectFile(MoEffectFile* effect) { MoOpenEffectFile(effect); }

void MoMainFormDialogs::showAbout() { TAboutForm::Execute(); }

void MoMainFormDialogs::instanceList() { TInstanceList::ShowInstance(); }

void MoMainFormDialogs::multiAnimation() { TMultiAnimationCtrl::Execute(); }

bool MoMainFormDialogs::selectAttributes(const std::vector<MoAttributeKind>& offered,
                                         std::vector<MoAttributeKind>& chosen, bool offerAll, bool usePreset,
                                         int preset) {
    TAttributeSelector* selector = gAttributeSelector;
    if (!selector) return false;
    // One structure carries the choice in and the answer out. It is local and read as soon as Open
    // returns, so this relies on Open lasting until the dialog is closed.
    TAttributeSelectorParams params;
    params.attributes = offered;
    params.selected = chosen;
    params.showUnsupported = offerAll;
    selector->SetUsePreset(usePreset);
    // Without presets the caller's number is ignored and -1 is passed, so a selection from an
    // earlier opening is not carried over.
    selector->SetSelectedPreset(usePreset ? preset : -1);
    selector->Open(&params);
    // After a cancel, chosen keeps what the caller put in it.
    if (!params.ok) return false;
    chosen = params.selected;
    return true;
}

void MoMainFormDialogs::editGuidelineSettings() {
    TMoGuidelineSettingEditor* editor = gGuidelineSettingEditor;
    if (!editor || !gOptions) return;
    // The editor gets the address of the live settings, not a copy, so gOptions must stay in place
    // until the modal run ends. Open has to come first to give the editor its data.
    editor->Open(&gOptions->layoutViewSettings);
    MoShowModal(editor);
}

void MoMainFormDialogs::projectOptions(int mode, int page) {
    // The numbers are cast straight to the enums, so callers must pass values that belong to them.
    TProjectOption::Execute(mainForm(), static_cast<TProjectOptionMode>(mode), static_cast<ProjectOptionPage>(page));
}

void MoMainFormDialogs::spriteSheet() { MoOpenSpriteSheetDialog(mainForm()); }

void MoMainFormDialogs::updateWindow() { MoOpenUpdateForm(mainForm()); }

void MoMainFormDialogs::updateSettings() { MoOpenUpdateSettingForm(mainForm()); }

void MoMainFormDialogs::sendLogSettings() { TSendLogSettingsDialog::Execute(mainForm()); }

bool MoMainFormDialogs::projectOptimizer(MoProjectOptimizer::Option& option) {
    return MoOpenProjectOptimizeDialog(mainForm(), option);
}

void MoMainFormDialogs::openRenderingSettings() {
    if (RenderingSettingFrm) RenderingSettingFrm->Open();
}

bool MoOpenEffectFile(MoEffectFile* effect) {
    // The warning comes before the editor is checked, so it can be shown and remembered even when
    // the call then returns false. Without gOptions there is no warning.
    if (gOptions && !gOptions->openedEffectEditor) {
        showMessage(MoMessageId::WarningEffectEditorFirstOpen, {});
        gOptions->openedEffectEditor = true;
    }
    TParticleEditor* editor = ParticleEditor;
    // Stops a second opening while the editor is already running modally, which would replace the
    // effect being edited.
    if (!editor || MoIsFormShownAsModal(editor)) return false;
    TMainForm* main = MainForm;
    // The main layout is disabled for the whole modal run and must be enabled again on the way
    // out, or the main window would stay unusable.
    if (main && main->MainFormLayout) main->MainFormLayout->SetEnabled(false);
    editor->Open(effect);
    editor->RunModal();
    if (main && main->MainFormLayout) main->MainFormLayout->SetEnabled(true);
    if (main) main->Activate();
    // True says that the editor ran, not that the effect was changed.
    return true;
}

bool MoMainFormDialogs::inputBox(const UnicodeString& caption, const UnicodeString& prompt,
                                 const UnicodeString& defaultText, UnicodeString& result, int maxLength) {
    // Negative lengths become 0 before the cast; -1 would otherwise turn into 4294967295.
    return MoInputBox(mainForm(), caption, prompt, defaultText, result, nullptr,
                      static_cast<unsigned>(maxLength > 0 ? maxLength : 0));
}

bool MoMainFormDialogs::inputPopBox(const UnicodeString& caption, const UnicodeString& prompt,
                                    const UnicodeString& defaultText, int maxLength, const PopBoxClose& onClose) {
    UnicodeString result;
    const bool confirmed = MoInputPopBox(mainForm(), caption, prompt, defaultText, result, nullptr,
                                         static_cast<unsigned>(maxLength > 0 ? maxLength : 0), TNotifyEvent());
    // The callback runs before this method returns, so the caller gets the answer twice: here and
    // as the return value. After a cancel the text is empty, whatever was typed.
    if (onClose) onClose(confirmed, confirmed ? result : UnicodeString());
    return confirmed;
}

bool MoMainFormDialogs::createLabel(UnicodeString& name, int mode, const UnicodeString& initial) {
    // Without the dialog the name is left untouched and the result is false.
    return gLabelInputDialog && gLabelInputDialog->Open(&name, mode, initial);
}

bool MoMainFormDialogs::deprecatedFeaturesConverter(MoDeprecatedFeaturesConverterSettings& settings) {
    return gConvertDeprecatedFeaturesDialog && gConvertDeprecatedFeaturesDialog->Open(settings);
}

// The picker has no cancel: closing it keeps the colour it shows.
bool MoMainFormDialogs::pickColor(MoRgba<unsigned char>& color) { return MoPickColor(color); }

void MoMainFormDialogs::openColorPicker(const MoRgba<unsigned char>& color, bool alpha,
                                        std::function<void(const MoRgba<unsigned char>&)> onChange) {
    // Nothing is returned; colours reach the caller through onChange. The callback may be kept by
    // the picker, so what it captures must live as long as it can be called.
    MoOpenColorPicker(color, alpha, std::move(onChange));
}

bool MoMainFormDialogs::resizeAnimation(MoProject* project, std::vector<MoProjectItem*>& objects, MoVector3& scale) {
    return MoOpenAnimationResizerDialog(project, objects, scale);
}

bool MoMainFormDialogs::optimizeKeys(MoProject* project, std::vector<MoProjectItem*>& objects,
                                     MoKeyOptimizerParams& params) {
    return MoOpenKeyOptimizerDialog(project, objects, params);
}

bool MoMainFormDialogs::changeCellmapReference(MoProject* project, std::vector<MoProjectItem*>* objects,
                                               MoCellmapReferenceChange& change, std::vector<MoAnime*>& chosen) {
    // Cleared first, so a cancel leaves no animations from an earlier call.
    chosen.clear();
    if (!objects) {
        // The selected keys belong to the animation on the timeline.
        if (!MoOpenCellmapReferenceChangerDialogSelectedOnly(project, change)) return false;
        // With no current animation the result is still true but chosen is empty, so callers must
        // not count on a first element.
        if (MoAnime* anime = gController.getAnimation_()) chosen.push_back(anime);
        return true;
    }
    if (!MoOpenCellmapReferenceChangerDialog(project, *objects, change)) return false;
    // Only animations are reported: a list of two animations and a cell map gives two entries.
    chosen = animationsAmong(*objects);
    return true;
}

bool MoMainFormDialogs::scaleAnimationLength(MoProject* project, std::vector<MoProjectItem*>& objects,
                                             MoAnimationLengthScalerParams& params) {
    return MoOpenAnimationLengthScalerDialog(project, objects, params);
}

bool MoMainFormDialogs::editSequence(const MoSequence& sequence, MoSequence& edited) {
    // The original is const and the edited sequence goes into a separate object, so the caller can
    // compare the two or discard the edit.
    return MoOpenSequenceEditor(mainForm(), sequence, edited);
}

bool MoMainFormDialogs::selectTags(MoTagSelectorParams& params) { return MoOpenTagSelector(params); }

bool MoMainFormDialogs::organizeTags(MoTagOrganizerParams& params) { return MoOpenTagOrganizer(params); }
void MoMainFormDialogs::cellMapSettings(MoCellMap* cellMap) { TCellMapSettingDlg::Execute(mainForm(), cellMap); }

bool MoMainFormDialogs::oldVersionExporter(MoOldVersionExporterSettings& settings) {
    TMoOldVersionExporterDialog* dialog = gOldVersionExporterDialog;
    // The tests run from left to right, so Open is reached only for a dialog that exists and is
    // not already shown. The project is the one current at the time of the call.
    return dialog && !MoIsFormShownAsModal(dialog) && dialog->Open(&settings, gController.getProject());
}

// Open stops the automatic backup; the dialog's close applies the settings.
void MoMainFormDialogs::backupSettings(MoBackupSettings& settings) {
    TMoBackupSettingDialog* dialog = gBackupSettingDialog;
    // A request made while the dialog is showing is ignored, so the settings it is working on are
    // not exchanged under it.
    if (!dialog || MoIsFormShownAsModal(dialog)) return;
    // The dialog gets a pointer to the caller's settings, which must therefore outlive the modal
    // run below.
    dialog->Open(&settings);
    MoShowModal(dialog);
}
