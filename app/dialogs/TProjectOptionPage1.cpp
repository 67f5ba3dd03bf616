/*
 * Shows the import and export settings of a project record and writes them back. Each page holds a
 * pointer to the record it edits: InitPage localises the texts and fills the controls from it, and
 * OnOK stores into it. OnReset fills the controls from a default-built record through the same
 * loading method, so the edited record stays as it was until OnOK.
 */
#include "app/dialogs/TProjectOptionPage1.h"
#include "app/dialogs/TProjectOptionPage2.h"

#include "app/foundation/MoStringTable.h"
#include "app/model/MoProjectSettings.h"
#include "app/serialization/MoEnumNames.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TProjectOptionPage1, TProjectOptionPageBase)
MO_DEFINE_CLASS(TProjectOptionPage2, TProjectOptionPageBase)

// ---- import

TProjectOptionPage1::TProjectOptionPage1(TComponent* owner, MoProjectSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    BindField(u"CheckBox1", CheckBox1);
    LoadResource(u"ProjectOptionPage1");
}

void TProjectOptionPage1::InitPage() {
    MoLocalizeTexts(this, UnicodeString());
    LoadFromSettings(*settings_);
}

void TProjectOptionPage1::LoadFromSettings(const MoProjectSettings& record) {
    CheckBox1->SetIsChecked(record.copyWhenImportImageIsOutside);
}

void TProjectOptionPage1::OnOK() { settings_->copyWhenImportImageIsOutside = CheckBox1->IsChecked(); }
void TProjectOptionPage1::OnReset() { LoadFromSettings(MoProjectSettings()); }

// ---- export

TProjectOptionPage2::TProjectOptionPage2(TComponent* owner, MoProjectSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    BindField(u"PopupBox1", PopupBox1);
    BindField(u"PopupBox2", PopupBox2);
    BindField(u"CheckBox1", CheckBox1);
    BindField(u"ConverterOptionEdit", ConverterOptionEdit);
    LoadResource(u"ProjectOptionPage2");
    // Comes after LoadResource because the control pointer starts out null and is used directly
    // here.
    ConverterOptionEdit->SetMaxLength(kConverterOptionsLength);
}

void TProjectOptionPage2::InitPage() {
    MoLocalizeTexts(this, UnicodeString());
    LoadFromSettings(*settings_);
}

void TProjectOptionPage2::LoadFromSettings(const MoProjectSettings& record) {
    PopupBox1->Items()->Clear();
    PopupBox2->Items()->Clear();
    int selected = 0;
    // Entries follow the enum from moax to json, and formats_ maps each entry's index to its
    // value. A reload produces the same indices, so old map entries are simply overwritten. A
    // record whose format lies outside this range leaves the first entry selected.
    for (int value = static_cast<int>(MoFileFormat::moax); value <= static_cast<int>(MoFileFormat::json); ++value) {
        const auto format = static_cast<MoFileFormat>(value);
        const int index = PopupBox1->Items()->Count();
        PopupBox1->Items()->Add(enumToName(format));
        formats_[index] = format;
        if (format == record.exportAnimeFileFormat) selected = index;
    }
    PopupBox1->SetItemIndex(selected);
    // The second list has one fixed entry, and OnOK does not read it.
    PopupBox2->Items()->Add(formatStringTableText(u"ProjectOptionPage2CellMapFormatEntry"));
    PopupBox2->SetItemIndex(0);
    CheckBox1->SetIsChecked(record.copyImageWhenExportCellmap);
    ConverterOptionEdit->SetText(record.moConverterOptions);
}

void TProjectOptionPage2::OnOK() {
    settings_->copyImageWhenExportCellmap = CheckBox1->IsChecked();
    // With no entry selected the lookup finds nothing and the stored format is kept.
    const auto found = formats_.find(PopupBox1->ItemIndex());
    if (found != formats_.end()) settings_->exportAnimeFileFormat = found->second;
    settings_->moConverterOptions = ConverterOptionEdit->Text().SubString(1, kConverterOptionsLength);
}

void TProjectOptionPage2::OnReset() { LoadFromSettings(MoProjectSettings()); }
