#pragma once
// The "Base Folder" page: the five folders relative to which the project
// reads and writes its packs, cell maps, images and effects and into which
// it exports. A picked folder is stored relative to the project folder
// while a project is edited.

#include "app/dialogs/TProjectOptionPage.h"

#include <array>

class MoProjectSettings;
class TEdit;
class TSpeedButton;

class TProjectOptionPage3 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage3)
public:
    TProjectOptionPage3(TComponent* owner, MoProjectSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void LoadFromSettings(const MoProjectSettings& record);

    std::array<TEdit*, 5> edits{};
    std::array<TSpeedButton*, 5> buttons{};

    void FolderButtonClick(TObject* sender);

private:
    MoProjectSettings* settings_;
};
