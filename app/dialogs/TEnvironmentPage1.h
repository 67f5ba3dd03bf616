#pragma once
// The editor preferences, the one page of the settings dialog in its
// Environment mode. It edits the options object itself: nothing is written
// before OnOK, so Cancel leaves it untouched.

#include "app/dialogs/TProjectOptionPage.h"

class MoOptions;
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TPopupBox;

class TEnvironmentPage1 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TEnvironmentPage1)
public:
    TEnvironmentPage1(TComponent* owner, MoOptions* options);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;

    TPopupBox* LanguagePopupBox = nullptr;
    TButton* NewProjectSettingButton = nullptr;
    TCheckBox* CheckBox_ToolBarSmallIcon = nullptr;
    TCheckBox* CheckBox_dontQueryDeleteFile = nullptr;
    TCheckBox* CheckBox_dontQueryGoNotUndoableCommand = nullptr;
    TCheckBox* CheckBox_cellMapAutoLoad = nullptr;
    TCheckBox* newProjectCreateFolderCheckBox = nullptr;
    TEdit* CellItemHeightEdit = nullptr;
    TEdit* Edit_cellList_cellTagFontSize = nullptr;
    TCheckBox* CheckBox_enableJumpToCellNamedInputKeyChar = nullptr;
    TCheckBox* SyncTimeSliderCheckBox = nullptr;
    TCheckBox* CopyFoldedKeyframesCheckBox = nullptr;
    TCheckBox* CopyNotFoldedKeyframesCheckBox = nullptr;
    TCheckBox* ExpandActiveAttributeLineOnlyCheckBox = nullptr;
    TCheckBox* totalFrameLinkEndFrameCheckBox = nullptr;
    TCheckBox* SelectInvisiblePartsCheckBox = nullptr;
    TPopupBox* PopupBox_treePosWherePartsAddOnLayout = nullptr;
    TPopupBox* PopupBox_layoutPopup = nullptr;
    TCheckBox* curveeditorHandleSyncCheckBox = nullptr;
    TEdit* Edit_CurveEdit_Time = nullptr;
    TCheckBox* CheckBox_SetDefaultKeysForOtherAnimesWhenAddingPart = nullptr;
    TCheckBox* CheckBox_enableLogCommand = nullptr;
    TCheckBox* CheckBox_useNewImageLoader = nullptr;
    TGroupBox* GroupBox_GUI_DrawType = nullptr;
    TPopupBox* PopupBox_GUIDrawType = nullptr;
    TCheckBox* CheckBox_useDirect2D = nullptr;
    TPopupBox* PopupBox_XmlParser = nullptr;

    void CellItemHeightEditExit(TObject* sender);
    void NewProjectSettingButtonClick(TObject* sender);
    void PopupBox_XmlParserChange(TObject* sender);
    void PopupBox_GUIDrawTypeChange(TObject* sender);

private:
    // Everything OnReset loads too; the language, the XML parser and the
    // curve-editor controls are loaded by InitPage only.
    void loadResettable(const MoOptions& from);
    // The item height's alert for a height out of its range, which its
    // number input holds to the range silently.
    void soundItemHeightLimits();
    void fillKeyPopup(TPopupBox* box, const MoOptions& from, const UnicodeString& key, const UnicodeString& textPrefix);

    MoOptions* options_;
    bool loading_ = false;
    // What the three number inputs commit into; OnOK reads their texts.
    int itemHeight_ = 96;
    int tagFontSize_ = 11;
    int curveTime_ = 1;
};
