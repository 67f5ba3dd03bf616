#pragma once
// The import page and the export page of the project settings. The dialog
// builds and initialises both but lists neither, so their OnOK and OnReset
// do not run; switching a page on gives a working page.

#include "app/dialogs/TProjectOptionPage.h"

class MoProjectSettings;
class TCheckBox;

class TProjectOptionPage1 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage1)
public:
    TProjectOptionPage1(TComponent* owner, MoProjectSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void LoadFromSettings(const MoProjectSettings& record);

    TCheckBox* CheckBox1 = nullptr;

private:
    MoProjectSettings* settings_;
};
