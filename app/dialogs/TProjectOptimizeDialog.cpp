/*
 * Lets the user edit the settings of a project optimization and checks the paths before accepting
 * them. The launcher hands in the caller's option, FormShow spreads it over the controls, and
 * FormClose reads the controls back into it; the caller's copy changes only after OK.
 * ButtonOKClick stands between the two and keeps the window open until both paths pass. Input and
 * output live both in the option and in their text boxes, and the Set and Get methods keep the two
 * in step.
 */
#include "app/dialogs/TProjectOptimizeDialog.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

MO_DEFINE_CLASS(TProjectOptimizeDialog, MoDialog)

namespace {

// Null without an application, or when the main form is missing or not a TForm.
TForm* chooserOwner() { return Application ? dynamic_cast<TForm*>(Application->MainForm()) : nullptr; }

}  // namespace

// The dialog has no owner, so the unique_ptr alone deletes it on each return. FormClose has run by
// the time the modal call returns, so GetOption sees the final control values.
bool MoOpenProjectOptimizeDialog(TCommonCustomForm* parent, MoProjectOptimizer::Option& option) {
    auto dialog = std::make_unique<TProjectOptimizeDialog>(nullptr);
    dialog->SetOption(option);
    MoSetModalDialogParent(dialog.get(), parent);
    MoCenterFormOnScreen(dialog.get());
    if (MoShowModal(dialog.get()) != mrOk) return false;
    option = dialog->GetOption();
    return true;
}

TProjectOptimizeDialog::TProjectOptimizeDialog(TComponent* owner) : MoDialog(owner) {
    BindField(u"CheckBoxCombineCellMap", CheckBoxCombineCellMap);
    BindField(u"CheckBoxAdjustSafeSize", CheckBoxAdjustSafeSize);
    BindField(u"CheckBoxKeepSquare", CheckBoxKeepSquare);
    BindField(u"CheckBoxInputIsFolder", CheckBoxInputIsFolder);
    BindField(u"CheckBoxProcSubFolders", CheckBoxProcSubFolders);
    BindField(u"LabelLimitSize", LabelLimitSize);
    BindField(u"ComboBoxLimitSize", ComboBoxLimitSize);
    BindField(u"LabelBorderPadding", LabelBorderPadding);
    BindField(u"ComboBoxBorderPadding", ComboBoxBorderPadding);
    BindField(u"LabelShapePadding", LabelShapePadding);
    BindField(u"ComboBoxShapePadding", ComboBoxShapePadding);
    BindField(u"GroupBoxInput", GroupBoxInput);
    BindField(u"TextBoxInput", TextBoxInput);
    BindField(u"ButtonInputBrowse", ButtonInputBrowse);
    BindField(u"GroupBoxOutput", GroupBoxOutput);
    BindField(u"TextBoxOutput", TextBoxOutput);
    BindField(u"ButtonOutputBrowse", ButtonOutputBrowse);
    BindField(u"ButtonOK", ButtonOK);
    BindField(u"ButtonCancel", ButtonCancel);
    BindHandler(u"FormShow", &TProjectOptimizeDialog::FormShow);
    BindHandler(u"FormClose", &TProjectOptimizeDialog::FormClose);
    BindHandler(u"CheckBoxInputIsFolderChange", &TProjectOptimizeDialog::CheckBoxInputIsFolderChange);
    BindHandler(u"ButtonInputBrowseClick", &TProjectOptimizeDialog::ButtonInputBrowseClick);
    BindHandler(u"ButtonOutputBrowseClick", &TProjectOptimizeDialog::ButtonOutputBrowseClick);
    BindHandler(u"ButtonOKClick", &TProjectOptimizeDialog::ButtonOKClick);
    // The bindings above come first, since loading fills the fields that the lines below use.
    LoadResource(u"ProjectOptimizeDialog");
    MoLocalizeTexts(this, u"ProjectOptimizeDialog");
    MoArrangeDialogButtons(ButtonOK, ButtonCancel, nullptr);
    TStrings* sizes = ComboBoxLimitSize->Items();
    sizes->Clear();
    // Entry i is LIMIT_SIZE_MIN doubled i times. LimitSizeToIndex and IndexToLimitSize count on
    // this order, so the three have to change together.
    for (int size = LIMIT_SIZE_MIN; size <= LIMIT_SIZE_MAX; size *= 2) sizes->Add(IntToStr(size));
}

void TProjectOptimizeDialog::SetInput(const UnicodeString& path) {
    option.inputPath = path;
    TextBoxInput->SetText(path);
}

void TProjectOptimizeDialog::SetOutput(const UnicodeString& path) {
    option.outputPath = path;
    TextBoxOutput->SetText(path);
}

// The text box is the source here: what the user typed reaches the option only through this call.
// The result refers to the option's own field and changes with the next SetInput, so copy it if
// the old value is needed.
const UnicodeString& TProjectOptimizeDialog::GetInput() {
    option.inputPath = TextBoxInput->Text();
    return option.inputPath;
}

const UnicodeString& TProjectOptimizeDialog::GetOutput() {
    option.outputPath = TextBoxOutput->Text();
    return option.outputPath;
}

// Rounds up to the next listed size: three times LIMIT_SIZE_MIN passes one and two times and stops
// at index 2, which is four times. Smaller sizes give 0, and the loop stops at the maximum for
// larger ones.
int TProjectOptimizeDialog::LimitSizeToIndex(int size) {
    int index = 0;
    for (int limit = LIMIT_SIZE_MIN; size > limit && limit < LIMIT_SIZE_MAX; limit *= 2) ++index;
    return index;
}

int TProjectOptimizeDialog::IndexToLimitSize(int index) {
    // A combo box without a selection has index -1 and so gives the minimum.
    if (index <= 0) return LIMIT_SIZE_MIN;
    if (index >= 5) return LIMIT_SIZE_MAX;
    return LIMIT_SIZE_MIN << index;
}

// Rounds up to 0, 2, 4 or 8, with 8 as the ceiling: 3 gives index 2 and comes back from
// IndexToPadding as 4, and 20 comes back as 8. A value between the steps is therefore changed by
// passing through the dialog.
int TProjectOptimizeDialog::PaddingToIndex(int padding) {
    if (padding <= 0) return 0;
    if (padding <= 2) return 1;
    if (padding <= 4) return 2;
    return 3;
}

int TProjectOptimizeDialog::IndexToPadding(int index) {
    // The order must match the combo box entries and the steps in PaddingToIndex.
    static constexpr int paddings[] = {0, 2, 4, 8};
    if (index < 0) return 0;
    return index > 3 ? 8 : paddings[index];
}

// The tests stop at the first failure, so the user gets one message at a time. Only the text of
// the path is judged; whether the input exists is looked up in ButtonOKClick.
bool TProjectOptimizeDialog::CheckPath(const UnicodeString& path, bool isOutput) {
    const UnicodeString shown = MoPath::toMessagePath(path);
    if (path.IsEmpty()) {
        MoShowMessageDirect_(u"Message_ErrorFileNameEmpty", MoMsgDlgType::Error, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {});
        return false;
    }
    if (MoPath::containsInvalidPathChars(MoPath::normalizeSeparators(path))) {
        showMessage(MoMessageId::ErrorFilePathInvalid, {shown});
        return false;
    }
    if (MoPath::containsInvalidFileNameChars(MoPath::getFilename(path))) {
        showMessage(MoMessageId::ErrorFileNameInvalid, {shown});
        return false;
    }
    if (!MoPath::isAbsolute(path)) {
        // isOutput matters only here: a relative path is reported as a failed creation for the
        // output and a failed opening for the input.
        showMessage(isOutput ? MoMessageId::ErrorFileCreateFailed : MoMessageId::ErrorFileOpenFailed, {shown});
        return false;
    }
    return true;
}

void TProjectOptimizeDialog::FormShow(TObject* sender) {
    const UnicodeString input = option.inputPath;
    const UnicodeString output = option.outputPath;
    MoDialog::FormShow(sender);
    // Setting the folder box empties both paths: the copies put them back.
    CheckBoxCombineCellMap->SetIsChecked(option.combineCellMap);
    CheckBoxAdjustSafeSize->SetIsChecked(option.adjustSafeSize);
    CheckBoxKeepSquare->SetIsChecked(option.keepSquare);
    const bool subFolders = option.procSubFolders;
    CheckBoxInputIsFolder->SetIsChecked(option.inputIsFolder);
    // Called directly, so the subfolder box gets its enabled state even when the folder box
    // already had the wanted value and did not change.
    CheckBoxInputIsFolderChange(CheckBoxInputIsFolder);
    // Comes after the handler, which unticks this box when the input is a single file.
    CheckBoxProcSubFolders->SetIsChecked(subFolders && option.inputIsFolder);
    ComboBoxLimitSize->SetItemIndex(LimitSizeToIndex(option.limitSize));
    ComboBoxBorderPadding->SetItemIndex(PaddingToIndex(option.borderPadding));
    ComboBoxShapePadding->SetItemIndex(PaddingToIndex(option.shapePadding));
    // Has to stay behind the folder box handling above, which empties both paths.
    SetInput(input);
    SetOutput(output);
}

// Runs on cancel too, so the dialog's own option then holds the edits as well; the launcher drops
// them because the result is not mrOk.
void TProjectOptimizeDialog::FormClose(TObject* sender, TCloseAction& action) {
    GetInput();
    GetOutput();
    option.combineCellMap = CheckBoxCombineCellMap->IsChecked();
    option.adjustSafeSize = CheckBoxAdjustSafeSize->IsChecked();
    option.keepSquare = CheckBoxKeepSquare->IsChecked();
    option.inputIsFolder = CheckBoxInputIsFolder->IsChecked();
    option.procSubFolders = CheckBoxProcSubFolders->IsChecked();
    option.limitSize = IndexToLimitSize(ComboBoxLimitSize->ItemIndex());
    option.borderPadding = IndexToPadding(ComboBoxBorderPadding->ItemIndex());
    option.shapePadding = IndexToPadding(ComboBoxShapePadding->ItemIndex());
    MoDialog::FormClose(sender, action);
}

// Files and folders are checked by different tests on OK, so a path picked for one kind is not
// kept for the other. The emptied output also lets the next input choice propose a new one.
void TProjectOptimizeDialog::CheckBoxInputIsFolderChange(TObject*) {
    const bool folder = CheckBoxInputIsFolder->IsChecked();
    CheckBoxProcSubFolders->SetEnabled(folder);
    if (!folder) CheckBoxProcSubFolders->SetIsChecked(false);
    SetInput(UnicodeString());
    SetOutput(UnicodeString());
}

UnicodeString TProjectOptimizeDialog::startFolder() {
    return MoPath::addSeparator(gOptions ? gOptions->lastProjectDirectory : UnicodeString());
}

// Puts the result in an "optimized" folder beside the project's folder. The folder /work/game/
// gives /work/optimized/game; a project file main in /work/game gives /work/optimized/game/main
// with the default project extension, whatever extension the input had.
UnicodeString TProjectOptimizeDialog::ProposeOutput(const UnicodeString& input, bool inputIsFolder) {
    const UnicodeString path = MoPath::normalizeSeparators(input);
    if (inputIsFolder) {
        // Trailing slashes are cut so that the last part is the folder's name and not empty; a
        // lone "/" is kept.
        UnicodeString folder = path;
        while (folder.Length() > 1 && folder.str().back() == u'/') folder = folder.SubString(1, folder.Length() - 1);
        UnicodeString parent = MoPath::getDirectory(folder);
        // Without a parent, "optimized" goes inside the folder itself.
        if (parent.IsEmpty()) parent = folder;
        return MoPath::combine(MoPath::combine(parent, u"optimized"), MoPath::getFilenameWithoutExtension(folder));
    }
    const UnicodeString projectFolder = MoPath::getDirectory(path);
    UnicodeString parent = MoPath::getDirectory(projectFolder);
    if (parent.IsEmpty()) parent = projectFolder;
    const UnicodeString file = MoPath::getFilenameWithoutExtension(path) + u"." + MoProject::defaultExtension();
    return MoPath::combine(MoPath::combine(MoPath::combine(parent, u"optimized"), MoPath::getFilename(projectFolder)),
                           file);
}

void TProjectOptimizeDialog::ButtonInputBrowseClick(TObject*) {
    UnicodeString chosen;
    if (CheckBoxInputIsFolder->IsChecked()) {
        UnicodeString folder = startFolder();
        // A cancelled chooser leaves both paths as they were.
        if (!MoSelectFolder(chooserOwner(), UnicodeString(), folder)) return;
        chosen = folder;
    } else {
        MoOpenFileDialogParams params;
        params.initialPath = startFolder();
        params.defaultExt = MoProject::defaultExtension();
        params.filter = MoProject::defaultFileFilter();
        if (!MoOpenFileDialog(params)) return;
        chosen = params.fileName;
    }
    SetInput(chosen);
    // The proposal fills only an empty box, so an output the user typed or chose survives a new
    // input.
    if (GetOutput().IsEmpty()) SetOutput(ProposeOutput(chosen, CheckBoxInputIsFolder->IsChecked()));
}

void TProjectOptimizeDialog::ButtonOutputBrowseClick(TObject*) {
    if (CheckBoxInputIsFolder->IsChecked()) {
        UnicodeString folder = startFolder();
        if (MoSelectFolder(chooserOwner(), UnicodeString(), folder)) SetOutput(folder);
        return;
    }
    MoOpenFileDialogParams params;
    // The file variant asks for a name to save under, since the output need not exist yet.
    params.isSave = true;
    params.initialPath = startFolder();
    params.defaultExt = MoProject::defaultExtension();
    params.filter = MoProject::defaultFileFilter();
    if (MoOpenFileDialog(params)) SetOutput(params.fileName);
}

void TProjectOptimizeDialog::ButtonOKClick(TObject*) {
    const UnicodeString input = GetInput();
    const UnicodeString output = GetOutput();
    // mrNone first, so each early return below leaves the dialog open for correction; only the
    // last line lets it close with OK.
    SetModalResult(mrNone);
    if (!CheckPath(input, false) || !CheckPath(output, true)) return;
    const bool folder = CheckBoxInputIsFolder->IsChecked();
    // Only the input has to exist, and as the kind the folder box says.
    const bool found = folder ? MoPath::exists(input, true) : MoFile::exists(input, true);
    if (!found) {
        showMessage(MoMessageId::ErrorFileNotFound, {MoPath::toMessagePath(input)});
        return;
    }
    SetModalResult(mrOk);
}
