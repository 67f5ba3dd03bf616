#pragma once
// The "New Animation" page: canvas size, origin, parts sort mode, total
// frames and frame rate that new animations of the project start from.
// The sort modes offered follow the target player the compatibility page
// has chosen.

#include "app/dialogs/TProjectOptionPage.h"
#include "app/foundation/MoEnums.h"

#include <array>
#include <vector>

class MoAnimationSettings;
class MoProjectSettings;
class TColorBox;
class TEdit;
class TPopupBox;
class TSpeedButton;
class TProjectOptionPage4;

class TProjectOptionPage6 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage6)
public:
    TProjectOptionPage6(TComponent* owner, MoAnimationSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void LoadFromSettings(const MoAnimationSettings* record);
    void RefreshFromCompatibility();
    // The sort modes of the player of p, the selection from a.
    void setSortMode(const MoProjectSettings& p, const MoAnimationSettings& a);

    const std::vector<MoSortMode>& sortModes() const { return sortModes_; }
    // The pressed pivot button, -1 when none is.
    int pressedPivot() const;

    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit5 = nullptr;
    TEdit* Edit_frameCount = nullptr;
    TEdit* Edit_fps = nullptr;
    TPopupBox* PartsSortModePopupBox = nullptr;
    TColorBox* ColorBox1 = nullptr;
    TColorBox* ColorBox2 = nullptr;
    std::array<TSpeedButton*, 9> pivotButtons{};

    TProjectOptionPage4* compatibilityPage = nullptr;

    void Edit1Exit(TObject* sender);
    void Edit2Exit(TObject* sender);
    void Edit5Exit(TObject* sender);
    void Edit_frameCountExit(TObject* sender);
    void Edit_fpsExit(TObject* sender);
    void PartsSortModePopupBoxChange(TObject* sender);
    void PivotButton0Click(TObject* sender);
    void PivotButton0MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void PivotButton0MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ColorBox1Click(TObject* sender);
    void ColorBox2Click(TObject* sender);

private:
    int canvasSide(TEdit* edit);

    MoAnimationSettings* settings_;
    std::vector<MoSortMode> sortModes_;
    bool ready_ = false;
};
