#pragma once
// The export page of the project settings (see TProjectOptionPage1.h): the
// animation export format, the copy of reference images and the converter
// options.

#include "app/dialogs/TProjectOptionPage.h"
#include "app/foundation/MoEnums.h"

#include <map>

class MoProjectSettings;
class TCheckBox;
class TEdit;
class TPopupBox;

class TProjectOptionPage2 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage2)
public:
    static constexpr int kConverterOptionsLength = 240;

    TProjectOptionPage2(TComponent* owner, MoProjectSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void LoadFromSettings(const MoProjectSettings& record);

    TPopupBox* PopupBox1 = nullptr;
    TPopupBox* PopupBox2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TEdit* ConverterOptionEdit = nullptr;

private:
    MoProjectSettings* settings_;
    std::map<int, MoFileFormat> formats_;
};
