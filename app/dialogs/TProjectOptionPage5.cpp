#include "app/dialogs/TProjectOptionPage5.h"

#include "app/dialogs/MoValueListPopup.h"
#include "app/dialogs/TProjectOptionPage4.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoProjectSettings.h"
#include "app/shell/MoFormTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <set>

MO_DEFINE_CLASS(TProjectOptionPage5, TProjectOptionPageBase)

namespace {

template <class T>
bool holds(const std::vector<T>& values, T value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

TProjectOptionPage5::TProjectOptionPage5(TComponent* owner, MoProjectSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    BindField(u"Edit_UseDecimalDigit", Edit_UseDecimalDigit);
    BindField(u"InterpolationTypePopupBox", InterpolationTypePopupBox);
    BindField(u"CoordUnitPopupBox", CoordUnitPopupBox);
    BindField(u"CheckBox1", CheckBox1);
    BindField(u"AttributeListBox", AttributeListBox);
    BindField(u"ipTypeListBox", ipTypeListBox);
    BindHandler(u"Edit_UseDecimalDigitExit", &TProjectOptionPage5::Edit_UseDecimalDigitExit);
    BindHandler(u"InterpolationTypePopupBoxChange", &TProjectOptionPage5::InterpolationTypePopupBoxChange);
    BindHandler(u"CoordUnitPopupBoxChange", &TProjectOptionPage5::CoordUnitPopupBoxChange);
    BindHandler(u"CheckBox1Change", &TProjectOptionPage5::CheckBox1Change);
    BindHandler(u"BaseLayoutResize", &TProjectOptionPage5::BaseLayoutResize);
    BindHandler(u"AttributeListBoxEnter", &TProjectOptionPage5::AttributeListBoxEnter);
    LoadResource(u"ProjectOptionPage5");
}

void TProjectOptionPage5::InitPage() {
    MoLocalizeTexts(this, UnicodeString());
    AttributeListBox->SetAutoHide(false);
    LoadFromSettings(*settings_);
}

void TProjectOptionPage5::LoadFromSettings(const MoProjectSettings& record) {
    Edit_UseDecimalDigit->SetFilterChar(u"0123456789");
    Edit_UseDecimalDigit->SetMaxLength(1);
    Edit_UseDecimalDigit->SetText(IntToStr(record.useDecimalDigit));

    attributeRows_.clear();
    AttributeListBox->Clear();
    for (int kind = 0; kind <= 40; ++kind) {
        if (!listed(kind)) continue;
        const auto k = static_cast<MoAttributeKind>(kind);
        const MoCheckListRow row = MoAddCheckListRow(AttributeListBox, enumDisplayName(k), TNotifyEvent());
        if (!record.defaultSetAttributes.empty()) row.box->SetIsChecked(holds(record.defaultSetAttributes, k));
        attributeRows_[k] = row;
    }
    interpolationRows_.clear();
    ipTypeListBox->Clear();
    std::vector<MoInterpolationType> offered;
    settings_->selectableInterpolationTypes(&offered);
    for (int type = 0; type <= 5; ++type) {
        const auto t = static_cast<MoInterpolationType>(type);
        const MoCheckListRow row = MoAddCheckListRow(ipTypeListBox, enumDisplayName(t), TNotifyEvent());
        row.item->SetEnabled(holds(offered, t));
        if (!record.availableInterpolationTypes.empty())
            row.box->SetIsChecked(holds(record.availableInterpolationTypes, t));
        interpolationRows_[t] = row;
    }
    CheckBox1->SetIsChecked(record.opacifyOutsideCanvasFrame);
    RefreshFromCompatibility();
}

void TProjectOptionPage5::RefreshFromCompatibility() {
    MoScopedValue<bool> hold(&refreshing_, true);
    std::vector<MoInterpolationType> types;
    settings_->selectableInterpolationTypes(&types);
    fillPopupBox(InterpolationTypePopupBox, types, &interpolationValues_);
    InterpolationTypePopupBox->SetItemIndex(indexInValueList(interpolationValues_, settings_->interpolationType));
    std::vector<MoCoordUnit> units;
    settings_->availableCoordUnits(&units);
    fillPopupBox(CoordUnitPopupBox, units, &unitValues_);
    CoordUnitPopupBox->SetItemIndex(indexInValueList(unitValues_, settings_->coordUnit));
    if (!compatibilityPage) return;

    std::set<MoAttributeKind> supported;
    if (settings_->player == u"any") {
        for (int kind = 0; kind <= 40; ++kind) supported.insert(static_cast<MoAttributeKind>(kind));
    } else if (settings_->player == u"custom") {
        supported.insert(settings_->availableAttributes.begin(), settings_->availableAttributes.end());
    } else {
        MoPlayerSettings profile;
        getPlayerSettings(settings_->player, settings_->strictVer4, profile);
        supported.insert(profile.attributes.begin(), profile.attributes.end());
    }
    if (settings_->strictVer4) {
        for (int kind = 0; kind <= 40; ++kind)
            if (!MoAttributeTraitsTable::get(kind).availableInStrictVer4) supported.erase(static_cast<MoAttributeKind>(kind));
        for (auto& [type, row] : interpolationRows_) row.item->SetEnabled(holds(types, type));
    } else {
        for (auto& [type, row] : interpolationRows_) row.item->SetEnabled(true);
    }
    for (auto& [kind, row] : attributeRows_) row.item->SetEnabled(supported.count(kind) > 0);
}

void TProjectOptionPage5::OnOK() {
    settings_->defaultSetAttributes.clear();
    for (const auto& [kind, row] : attributeRows_)
        if (row.box->IsChecked() && row.item->Enabled()) settings_->defaultSetAttributes.push_back(kind);
    settings_->availableInterpolationTypes.clear();
    for (const auto& [type, row] : interpolationRows_)
        if (row.box->IsChecked() && row.item->Enabled()) settings_->availableInterpolationTypes.push_back(type);
    Edit_UseDecimalDigitExit(nullptr);
}

void TProjectOptionPage5::OnReset() { LoadFromSettings(MoProjectSettings()); }

void TProjectOptionPage5::Edit_UseDecimalDigitExit(TObject*) {
    settings_->useDecimalDigit = std::clamp(MoStringToInt(Edit_UseDecimalDigit->Text()), 0, 3);
    Edit_UseDecimalDigit->SetText(IntToMoString(settings_->useDecimalDigit));
}

void TProjectOptionPage5::InterpolationTypePopupBoxChange(TObject*) {
    // Filling the popup from code keeps a type it does not offer.
    if (refreshing_ || interpolationValues_.empty()) return;
    const int index = std::max(0, InterpolationTypePopupBox->ItemIndex());
    if (index < static_cast<int>(interpolationValues_.size())) settings_->interpolationType = interpolationValues_[index];
}

void TProjectOptionPage5::CoordUnitPopupBoxChange(TObject*) {
    if (refreshing_ || unitValues_.empty()) return;
    const int index = std::max(0, CoordUnitPopupBox->ItemIndex());
    if (index < static_cast<int>(unitValues_.size())) settings_->coordUnit = unitValues_[index];
}

void TProjectOptionPage5::CheckBox1Change(TObject*) { settings_->opacifyOutsideCanvasFrame = CheckBox1->IsChecked(); }

void TProjectOptionPage5::BaseLayoutResize(TObject*) {
    if (AttributeListBox->Count() == 0) return;
    AttributeListBox->ClearSelection();
    AttributeListBox->SetItemIndex(-1);
}

void TProjectOptionPage5::AttributeListBoxEnter(TObject*) {
    if (AttributeListBox->Count() == 0 || AttributeListBox->ItemIndex() != -1) return;
    AttributeListBox->SetFocus();
    AttributeListBox->SetItemIndex(0);
}

const MoCheckListRow* TProjectOptionPage5::attributeRow(MoAttributeKind kind) const {
    const auto found = attributeRows_.find(kind);
    return found == attributeRows_.end() ? nullptr : &found->second;
}

const MoCheckListRow* TProjectOptionPage5::interpolationRow(MoInterpolationType type) const {
    const auto found = interpolationRows_.find(type);
    return found == interpolationRows_.end() ? nullptr : &found->second;
}
