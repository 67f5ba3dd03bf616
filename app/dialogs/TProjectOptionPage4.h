#pragma once
// The "Compatibility" page: the target player profile and what it allows
// (extra features, attribute kinds, premultiplied alpha), the other
// compatibility options, the image limits and the signal settings file.
// Player, strict flag, features and custom attributes are stored into the
// working record as soon as they change (SaveTargetToSettings), and the
// Others and New Animation pages follow them; the rest is stored by OnOK.

#include "app/dialogs/TProjectOptionPage.h"
#include "app/foundation/MoAttributeKind.h"

#include <functional>
#include <map>
#include <vector>

class MoPlayerSettings;
class MoProjectSettings;
class TButton;
class TCheckBox;
class TEdit;
class TExpander;
class TImage;
class TLayout;
class TListBox;
class TListBoxItem;
class TPopupBox;
class TProjectOptionPage5;
class TProjectOptionPage6;

class TProjectOptionPage4 : public TProjectOptionPageBase {
    MO_DECLARE_CLASS(TProjectOptionPage4)
public:
    static constexpr int kAttributeRows = 41;  // CELL .. DEFM
    static constexpr int kMaxImageFileSize = 70 * 1048576;

    TProjectOptionPage4(TComponent* owner, MoProjectSettings* settings);

    void InitPage() override;
    void OnOK() override;
    void OnReset() override;
    void OnPageResize(TObject* sender) override { FormResize(sender); }
    void LoadFromSettings(const MoProjectSettings& record);
    // Player, strict flag, features and the custom attributes; nothing
    // before the page was first filled.
    void SaveTargetToSettings(MoProjectSettings& record) const;
    void UpdateOthersPage();

    void enablePMASettings(bool enable);
    void SetImageMaxWidth(int width);
    void SetImageMaxHeight(int height);
    void SetImageMaxFileSize(int size) {}
    int GetImageMaxWidth() const;
    int GetImageMaxHeight() const;
    int GetImageMaxFileSize() const { return kMaxImageFileSize; }

    // The key at the player popup's selection ("any", a profile id, "custom").
    UnicodeString selectedKey() const;
    const std::vector<UnicodeString>& playerKeys() const { return playerKeys_; }
    const std::vector<UnicodeString>& signalNames() const { return signalNames_; }
    const std::vector<MoAttributeKind>& customAttributes() const { return customAttributes_; }
    TListBoxItem* attributeRow(int kind) const;
    TCheckBox* attributeBox(int kind) const;
    // Whether the row's warning icon shows (a kind the basic profile lacks).
    bool attributeWarned(int kind) const;

    // Opens a help page; tests replace it.
    std::function<void(const UnicodeString&)> openHelp;
    // Opens a profile's file with the desktop's application; tests replace it.
    std::function<void(const UnicodeString&)> openFile;

    TProjectOptionPage5* othersPage = nullptr;
    TProjectOptionPage6* defaultAnimationPage = nullptr;

    TLayout* Layout1 = nullptr;
    TExpander* AttributeExpander = nullptr;
    TPopupBox* PlayerPopupBox = nullptr;
    TButton* customFileOpenButton = nullptr;
    TButton* ButtonUpdate = nullptr;
    TListBox* AttributeListBox = nullptr;
    TCheckBox* CB_EnableEffectFeature = nullptr;
    TCheckBox* CB_EnableMaskFeature = nullptr;
    TCheckBox* CB_EnableBoneMeshFeature = nullptr;
    TCheckBox* CB_convertImageToPMA = nullptr;
    TCheckBox* CB_blendImageAsPMA = nullptr;
    TCheckBox* CB_unpremultiplyAlpha = nullptr;
    TButton* Btn_setPMAforVer5 = nullptr;
    TCheckBox* CB_VertexFloat = nullptr;
    TCheckBox* CB_AllowNPOT = nullptr;
    TPopupBox* ImageWidthMaxPopupBox = nullptr;
    TPopupBox* ImageHeightMaxPopupBox = nullptr;
    TEdit* Edit_InstanceStackMax = nullptr;
    TPopupBox* SignalPopupBox = nullptr;
    TButton* SignalEditButton = nullptr;
    TCheckBox* CB_StrictV4 = nullptr;
    TCheckBox* CB_DontUseMatrixForTransform = nullptr;
    TCheckBox* CB_RootPartFunctionVerMO4 = nullptr;
    TCheckBox* CB_RestrictXYAsInteger = nullptr;
    TCheckBox* CB_UseCurveResultAsBlendRatioForColorBlend = nullptr;
    TCheckBox* CB_UseCurveResultAsBlendRatioForVertexOffset = nullptr;

    void PlayerPopupBoxChange(TObject* sender);
    void customFileOpenButtonClick(TObject* sender);
    void ButtonUpdateClick(TObject* sender);
    void Label_HelpClick(TObject* sender);
    void CB_EnableEffectFeatureChange(TObject* sender);
    void CB_EnableMaskFeatureChange(TObject* sender);
    void CB_EnableBoneMeshFeatureChange(TObject* sender);
    void CB_StrictV4Change(TObject* sender);
    void AttrCheckBoxChange(TObject* sender);
    void AttributeListBoxEnter(TObject* sender);
    void WarningIconClick(TObject* sender);
    void Btn_setPMAforVer5Click(TObject* sender);
    void FormResize(TObject* sender);
    void SignalEditButtonClick(TObject* sender);
    void SignalPopupBoxChange(TObject* sender) {}

private:
    void buildAttributeRows(const UnicodeString& key, const MoPlayerSettings* profile, const MoPlayerSettings& basic);
    void fillSignalList(const MoProjectSettings& record);
    void featureChange(TCheckBox* box, const UnicodeString& word);
    void afterTargetChange(bool refreshAnimation);
    UnicodeString chosenSignal() const;

    MoProjectSettings* settings_;
    bool loading_ = false;
    bool initializing_ = false;
    bool loaded_ = false;
    std::vector<UnicodeString> playerKeys_;
    std::vector<UnicodeString> signalNames_;
    std::vector<TListBoxItem*> rowItems_;
    std::vector<TCheckBox*> rowCheckBoxes_;
    std::vector<TImage*> rowWarnings_;
    std::vector<MoAttributeKind> customAttributes_;
};
