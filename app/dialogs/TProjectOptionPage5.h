#pragma once
// The "Misc" page: decimal digits of attribute values, the interpolation
// type and coordinate unit of new keys, the opaque canvas frame while
// playing, the kinds keyed on every part when a key is set, and the stored
// list of interpolation types. Kinds the target player cannot play show
// disabled and are not stored.

#include "app/dialogs/TProjectOptionPage.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"

#include <map>
#include <vector>

class MoProjectSettings;
class TCheckBox;
class TEdit;
class TListBox;
class TPopupBox;
class TProjectOptionPage4;

class TProjectOptionPage5 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage5)
public:
    TProjectOptionPage5(TComponent* owner, MoProjectSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void LoadFromSettings(const MoProjectSettings& record);
    void RefreshFromCompatibility();

    // The row of a listed kind (POSX .. DEFM without IPRM and EFCT), null else.
    const MoCheckListRow* attributeRow(MoAttributeKind kind) const;
    const MoCheckListRow* interpolationRow(MoInterpolationType type) const;
    const std::vector<MoInterpolationType>& interpolationValues() const { return interpolationValues_; }

    TEdit* Edit_UseDecimalDigit = nullptr;
    TPopupBox* InterpolationTypePopupBox = nullptr;
    TPopupBox* CoordUnitPopupBox = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TListBox* AttributeListBox = nullptr;
    TListBox* ipTypeListBox = nullptr;

    TProjectOptionPage4* compatibilityPage = nullptr;

    void Edit_UseDecimalDigitExit(TObject* sender);
    void InterpolationTypePopupBoxChange(TObject* sender);
    void CoordUnitPopupBoxChange(TObject* sender);
    void CheckBox1Change(TObject* sender);
    void BaseLayoutResize(TObject* sender);
    void AttributeListBoxEnter(TObject* sender);

    // Whether the kind has a row: 1 to 40 but 38 and 39.
    static bool listed(int kind) { return kind >= 1 && kind <= 40 && kind != 38 && kind != 39; }

private:
    MoProjectSettings* settings_;
    std::map<MoAttributeKind, MoCheckListRow> attributeRows_;
    std::map<MoInterpolationType, MoCheckListRow> interpolationRows_;
    std::vector<MoInterpolationType> interpolationValues_;
    std::vector<MoCoordUnit> unitValues_;
    bool refreshing_ = false;
};
