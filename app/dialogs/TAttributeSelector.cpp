/*
 * Shows a list of check boxes, one per offered kind, and copies their state to and from the
 * caller's parameters and a set of presets. Open stores the parameters, FormShow builds the rows
 * and takes working copies of the project's presets, and the radio buttons swap checks between the
 * boxes and those copies. OK writes the selection and sets the ok flag; FormClose then reads that
 * flag to decide whether the copies go back to the project. SetUsePreset has to be called before
 * Open if presets are wanted.
 */
#include "app/dialogs/TAttributeSelector.h"

#include "app/dialogs/MoCheckListRow.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoProjectSettings.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TAttributeSelector, MoDialog)

TAttributeSelector* gAttributeSelector = nullptr;

namespace {

// The select-all, clear, OK and preset operations reach the kinds 0 to 40.
constexpr int kLastKind = 40;

}  // namespace

TAttributeSelector::TAttributeSelector(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"AttributeListBox", AttributeListBox);
    BindField(u"Button_SelectAll", Button_SelectAll);
    BindField(u"Button_ClearSelection", Button_ClearSelection);
    BindField(u"PresetGroupBox", PresetGroupBox);
    BindField(u"RenamePresetExpander", RenamePresetExpander);
    BindField(u"PresetNameEdit", PresetNameEdit);
    BindField(u"ButtonRenamePreset", ButtonRenamePreset);
    BindField(u"Button_OK", Button_OK);
    BindField(u"Button_Cansel", Button_Cansel);
    for (int i = 0; i < kPresetCount; ++i) {
        // Gives "PresetARadioButton" for 0 up to "PresetJRadioButton" for 9, which must match the
        // names in the form resource.
        const UnicodeString name = UnicodeString(u"Preset") + UnicodeString(char16_t(u'A' + i)) + u"RadioButton";
        BindField(name, presets_[static_cast<std::size_t>(i)]);
    }
    BindHandler(u"FormShow", &TAttributeSelector::FormShow);
    BindHandler(u"FormClose", &TAttributeSelector::FormClose);
    BindHandler(u"FormKeyDown", &TAttributeSelector::FormKeyDown);
    BindHandler(u"PresetRadioButtonChange", &TAttributeSelector::PresetRadioButtonChange);
    BindHandler(u"ButtonRenamePresetClick", &TAttributeSelector::ButtonRenamePresetClick);
    BindHandler(u"Button_SelectAllClick", &TAttributeSelector::Button_SelectAllClick);
    BindHandler(u"Button_ClearSelectionClick", &TAttributeSelector::Button_ClearSelectionClick);
    BindHandler(u"Button_OKClick", &TAttributeSelector::Button_OKClick);
    BindHandler(u"Button_CanselClick", &TAttributeSelector::Button_CanselClick);
    BindHandler(u"AttributeListBoxItemClick", &TAttributeSelector::AttributeListBoxItemClick);
    LoadResource(u"AttributeSelector");
    instance_.Point(gAttributeSelector, this);
    // The tag carries the preset's index, which PresetRadioButtonChange reads back to tell which
    // button changed.
    for (int i = 0; i < kPresetCount; ++i) presets_[static_cast<std::size_t>(i)]->SetTag(i);
    MoLocalizeTexts(this, UnicodeString());
    SetUsePreset(false);
}

TAttributeSelector::~TAttributeSelector() = default;

// Index 2 gives the translated word followed by "C".
UnicodeString TAttributeSelector::defaultPresetName(int index) {
    return formatStringTableText(u"AttributeSelector_PresetCheckBox") + UnicodeString(char16_t(u'A' + index));
}

void TAttributeSelector::SetUsePreset(bool usePreset) {
    usePreset_ = usePreset;
    PresetGroupBox->SetVisible(usePreset);
    RenamePresetExpander->SetVisible(usePreset);
}

// Unchecks the old button before checking the new one, so that the old preset is stored before the
// new one is loaded. currentPreset_ is not assigned here: PresetRadioButtonChange does that as the
// buttons change. An index out of range, such as -1, leaves no button checked.
void TAttributeSelector::SetSelectedPreset(int index) {
    if (currentPreset_ >= 0 && currentPreset_ < kPresetCount)
        presets_[static_cast<std::size_t>(currentPreset_)]->SetIsChecked(false);
    if (index >= 0 && index < kPresetCount) presets_[static_cast<std::size_t>(index)]->SetIsChecked(true);
}

bool TAttributeSelector::Open(TAttributeSelectorParams* params) {
    // The pointer is kept, not a copy, so the record must outlive the modal run. The ok flag is
    // not reset here; the caller passes it in as false and reads the answer from it, as the return
    // value does not tell OK from Cancel.
    params_ = params;
    TCommonCustomForm* main = Application->MainForm();
    MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    if (main && main != this) MoSetModalDialogParent(this, main);
    MoShowModal(this);
    return true;
}

// Null is an ordinary answer: kinds that were not offered or were filtered out have no row, and
// the loops over all kinds rely on this to skip them.
TCheckBox* TAttributeSelector::checkBoxOf(MoAttributeKind kind) const {
    const auto found = rows_.find(kind);
    return found == rows_.end() ? nullptr : found->second.second;
}

// Guards the four copy methods. Choosing a radio button while the window is hidden still moves
// currentPreset_, but leaves preset lists and names alone, since the rows may belong to an earlier
// showing.
bool TAttributeSelector::presetsLive() const { return usePreset_ && Visible(); }

void TAttributeSelector::ApplyFromPreset(int index) {
    if (!presetsLive()) return;
    // Clears first, so that the result is exactly the preset and not a mix with the earlier
    // checks. With a preset of kinds 2, 5 and 7 and no row for 5, boxes 2 and 7 end up checked.
    for (int k = 0; k <= kLastKind; ++k)
        if (TCheckBox* box = checkBoxOf(static_cast<MoAttributeKind>(k))) box->SetIsChecked(false);
    for (MoAttributeKind kind : presetLists_[static_cast<std::size_t>(index)])
        if (TCheckBox* box = checkBoxOf(kind)) box->SetIsChecked(true);
}

void TAttributeSelector::ApplyToPreset(int index) {
    if (!presetsLive()) return;
    std::vector<MoAttributeKind>& list = presetLists_[static_cast<std::size_t>(index)];
    list.clear();
    // Collects in ascending order of kind, whatever the row order. FormClose compares the lists
    // element by element, so a steady order keeps an unchanged preset equal to the stored one.
    for (int k = 0; k <= kLastKind; ++k)
        if (TCheckBox* box = checkBoxOf(static_cast<MoAttributeKind>(k)); box && box->IsChecked())
            list.push_back(static_cast<MoAttributeKind>(k));
}

void TAttributeSelector::GetPresetName(int index) {
    if (presetsLive()) PresetNameEdit->SetText(presets_[static_cast<std::size_t>(index)]->Text());
}

void TAttributeSelector::SetPresetName(int index) {
    if (!presetsLive()) return;
    presetNames_[static_cast<std::size_t>(index)] = PresetNameEdit->Text();
    // The button's text matters as much as the array: FormClose saves the names from the buttons.
    presets_[static_cast<std::size_t>(index)]->SetText(PresetNameEdit->Text());
}

void TAttributeSelector::FormShow(TObject* sender) {
    SetWidth(std::max(Width(), 360));
    SetHeight(std::max(Height(), 360));
    // The map holds pointers into the list box, so both are emptied together before the rows are
    // rebuilt.
    rows_.clear();
    AttributeListBox->Clear();
    MoProject* project = gController.getProject();
    TCheckBox* first = nullptr;
    if (params_) {
        for (MoAttributeKind kind : params_->attributes) {
            // Without an open project there is nothing to test support against, and every kind is
            // offered.
            if (project && !project->supportsAttribute(kind) && !params_->showUnsupported) continue;
            const MoCheckListRow row = MoAddCheckListRow(AttributeListBox, enumDisplayName(kind), TNotifyEvent());
            TListBoxItem* item = row.item;
            TCheckBox* box = row.box;
            item->SetTag(static_cast<std::intptr_t>(kind));
            box->SetIsChecked(std::find(params_->selected.begin(), params_->selected.end(), kind) !=
                              params_->selected.end());
            rows_[kind] = {item, box};
            if (!first) first = box;
        }
    }
    if (first) first->SetFocus();
    if (usePreset_ && project) {
        // Working copies: changes to presets stay in this window until a confirmed close, and the
        // next showing starts from the project again.
        presetNames_ = project->settings_.attrSelPresetName;
        presetLists_ = project->settings_.attrSelPreset;
        for (int i = 0; i < kPresetCount; ++i) {
            UnicodeString name = presetNames_[static_cast<std::size_t>(i)];
            if (name.IsEmpty()) name = defaultPresetName(i);
            // SubString counts from 1, so this keeps the first twelve characters.
            if (name.Length() > kPresetNameLength) name = name.SubString(1, kPresetNameLength);
            presets_[static_cast<std::size_t>(i)]->SetText(name);
        }
        if (currentPreset_ >= 0 && currentPreset_ < kPresetCount) {
            // While presets are live, the current preset replaces the checks just taken from the
            // caller's selection.
            ApplyFromPreset(currentPreset_);
            GetPresetName(currentPreset_);
        }
    }
    RenamePresetExpander->SetIsExpanded(false);
    MoDialog::FormShow(sender);
}

// Runs for the button that loses its check and for the one that gains it. Going from A to C, A's
// event stores the boxes in list 0 and sets currentPreset_ to -1, then C's sets it to 2 and loads
// list 2. The loss has to come first; otherwise C's checks would be stored under A.
void TAttributeSelector::PresetRadioButtonChange(TObject* sender) {
    auto* button = dynamic_cast<TRadioButton*>(sender);
    if (!button) return;
    const int index = static_cast<int>(button->Tag());
    if (button->IsChecked()) {
        currentPreset_ = index;
        ApplyFromPreset(index);
        GetPresetName(index);
    } else {
        currentPreset_ = -1;
        ApplyToPreset(index);
    }
}

void TAttributeSelector::ButtonRenamePresetClick(TObject*) {
    if (currentPreset_ < 0 || currentPreset_ >= kPresetCount) return;
    // An empty name falls back to the default, and a long one is cut: "LongPresetName" becomes
    // "LongPresetNa". The edit field is corrected first because SetPresetName reads the name from
    // there.
    if (PresetNameEdit->Text().IsEmpty()) PresetNameEdit->SetText(defaultPresetName(currentPreset_));
    if (PresetNameEdit->Text().Length() > kPresetNameLength)
        PresetNameEdit->SetText(PresetNameEdit->Text().SubString(1, kPresetNameLength));
    SetPresetName(currentPreset_);
}

void TAttributeSelector::checkAll(bool checked) {
    for (int k = 0; k <= kLastKind; ++k)
        if (TCheckBox* box = checkBoxOf(static_cast<MoAttributeKind>(k))) box->SetIsChecked(checked);
}

void TAttributeSelector::Button_SelectAllClick(TObject*) { checkAll(true); }

void TAttributeSelector::Button_ClearSelectionClick(TObject*) { checkAll(false); }

void TAttributeSelector::Button_OKClick(TObject*) {
    if (params_) {
        // Rebuilt in ascending order of kind: rows for 7 and 3, both checked, come back as 3, 7.
        params_->selected.clear();
        for (int k = 0; k <= kLastKind; ++k)
            if (TCheckBox* box = checkBoxOf(static_cast<MoAttributeKind>(k)); box && box->IsChecked())
                params_->selected.push_back(static_cast<MoAttributeKind>(k));
        // Set before Close, because FormClose saves the presets only when it finds this flag.
        params_->ok = true;
    }
    Close();
}

// Leaves the caller's selection and ok flag as they are, so with ok still false FormClose saves
// nothing.
void TAttributeSelector::Button_CanselClick(TObject*) { Close(); }

void TAttributeSelector::AttributeListBoxItemClick(TCustomListBox*, TListBoxItem* item) {
    if (!item) return;
    // A click on the row beside the box moves the focus to it without changing the check.
    if (TCheckBox* box = checkBoxOf(static_cast<MoAttributeKind>(item->Tag()))) box->SetFocus();
}

void TAttributeSelector::FormClose(TObject* sender, TCloseAction& action) {
    MoProject* project = gController.getProject();
    if (usePreset_ && params_ && params_->ok && project) {
        MoProjectSettings& settings = project->settings_;
        bool modified = false;
        // The current preset's latest checks exist only in the boxes until now. ApplyToPreset
        // needs the window visible, so this comes before the base class closes it.
        if (currentPreset_ >= 0 && currentPreset_ < kPresetCount) ApplyToPreset(currentPreset_);
        if (settings.selectedAttrSelPreset != currentPreset_) modified = true;
        settings.selectedAttrSelPreset = currentPreset_;
        for (int i = 0; i < kPresetCount; ++i) {
            TRadioButton* button = presets_[static_cast<std::size_t>(i)];
            if (button->Text().IsEmpty()) button->SetText(defaultPresetName(i));
            if (button->Text() != settings.attrSelPresetName[static_cast<std::size_t>(i)]) modified = true;
            settings.attrSelPresetName[static_cast<std::size_t>(i)] = button->Text();
            if (presetLists_[static_cast<std::size_t>(i)] != settings.attrSelPreset[static_cast<std::size_t>(i)])
                modified = true;
            settings.attrSelPreset[static_cast<std::size_t>(i)] = presetLists_[static_cast<std::size_t>(i)];
        }
        // The project is marked as changed only if the chosen preset, a name or a list differs
        // from what was stored.
        if (modified) {
            project->setDirty(true);
            gController.SetDirtyObject(project, nullptr, true);
        }
    }
    MoDialog::FormClose(sender, action);
}

void TAttributeSelector::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
