#pragma once
// The "Cell Map" page: the texture wrap and filter modes of cell maps that
// do not set their own.

#include "app/dialogs/TProjectOptionPage.h"
#include "app/foundation/MoEnums.h"

#include <vector>

class MoProjectSettings;
class TPopupBox;

class TProjectOptionPage8 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage8)
public:
    TProjectOptionPage8(TComponent* owner, MoProjectSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void LoadFromSettings(const MoProjectSettings& record);

    TPopupBox* PopupBox1 = nullptr;
    TPopupBox* PopupBox2 = nullptr;

private:
    MoProjectSettings* settings_;
    std::vector<MoTexWrapMode> wrapModes_;
    std::vector<MoTexFilterMode> filterModes_;
};
