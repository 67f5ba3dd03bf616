#pragma once
// The attribute panel: the settings of the current part in expanders, and one
// row per attribute kind the project supports with the value and key mark at
// the current frame. Typing, spinning, wheeling or dragging a value becomes
// one undoable key edit on the targets of the timeline selection; changing a
// part setting one undoable part edit on the selected unlocked parts.
//
// One panel per program (a second construction throws the int 0); the global
// AttributeFloating points to it. It is the controller's attribute panel host
// from construction to destruction.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoUnitValues.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/model/MoRect.h"
#include "platform/ui/Forms.h"

#include <array>
#include <map>
#include <memory>

class AttributeRow;
class MoAnime;
class MoAttribute;
class MoNumberBox;
class MoPart;
class MoPartPredicate;
class MoProject;
class TBitmap;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TExpander;
class TImage;
class TLayout;
class TListBox;
class TPopupBox;
class TRectangle;
class TText;
class TVertScrollBox;
struct MoAttributeTraits;
class MoVector2;
class MoVolatileAttrKeyList;
class TListBoxItem;
class TNumberBox;
namespace attribute_panel {
struct AttributePanelState;
}

class TAttributeFloating : public TForm, public MoAttributePanelHost {
    MO_DECLARE_CLASS(TAttributeFloating)
public:
    // Throws the int 0 when a panel exists already.
    explicit TAttributeFloating(TComponent* owner);
    ~TAttributeFloating() override;

    // ---- MoAttributePanelHost
    void rebuild(MoProject* project) override { Rebuild(project); }
    void changeAnime(MoAnime* anime) override { ChangeAnime(anime); }
    void changePart(MoPart* part) override { ChangePart(part); }
    void updateSelectionDisplay() override { UpdateSelectionDisplay(); }
    int shownFrame() const override { return frame_; }
    void changeTime(int frame) override { ChangeTime(frame); }
    void updatePartNameDisplay() override { UpdatePartNameDisplay(); }
    void update() override { Update(); }
    void refreshRowStates() override { RefreshRowStates(); }
    void setCurveInterpolationType(MoInterpolationType type) override { SetCurveInterpolationType(type); }
    void openToolWindow(MoAttributeKind kind) override { OpenToolWindow(kind); }
    void focusAttributeRow(MoAttributeKind kind) override { FocusAttributeRow(kind); }

    // ---- construction, floating, display of the selection
    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void changeIpTypeBitmap_(TImage* image, MoInterpolationType type);
    // The main window's report of a switch between floating and docked.
    void onFloatingChanged(bool floating);
    void ResetWindowSettings();
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const {
        return MoRectOf<int>(floatingBounds_[0], floatingBounds_[1], floatingBounds_[2], floatingBounds_[3]);
    }
    void setFloatingBounds(const MoRectOf<int>& bounds) {
        floatingBounds_[0] = bounds.x, floatingBounds_[1] = bounds.y, floatingBounds_[2] = bounds.w, floatingBounds_[3] = bounds.h;
    }
    void FloatingFormControlEnter(TObject* sender);
    void UpdateSelectionDisplay();
    void UpdatePartNameDisplay();
    void ChangeAnime(MoAnime* anime);

    // ---- rebuild and layout
    void Rebuild(MoProject* project);
    void ExpanderResize(TObject* sender);
    void SetBoundsTypeChoices(MoPartType partType, const MoBoundsType* supported);
    static bool PushEnablePart(std::vector<MoPartType>& list, MoPart* part, MoPartType type);
    AttributeRow* FindAttributeRow(MoAttributeKind kind) const;
    void FocusNextAttributeRow();
    void FocusPrevAttributeRow();
    static TListBoxItem* FindListBoxItem(TFmxObject* control);
    void SelectRow(int index);
    void InterpolationButtonClick(TObject* sender);
    // The key at or before the current frame of the current row's track
    // takes the type (handles reset), as one undo step.
    void SetCurveInterpolationType(MoInterpolationType type);
    void InterpolationButtonMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);

    // ---- value edits
    bool CommitValue(float v);
    bool SetKeyAtCurrentFrame(bool create);
    float attrValue(MoAttributeKind kind, int frame) const;
    void onKeyCheckBoxChange(TObject* sender);
    void onValueCheckBoxChange(TObject* sender);
    void onValueBoxEnter(TObject* sender);
    void onValueBoxExit(TObject* sender);
    void onValueBoxChange(TObject* sender);
    void onValueBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    // ---- tool windows and the cell choice
    void OpenAttributeEditor(TObject* sender);
    // Selects the kind's row and opens its editor window; nothing for a
    // kind without a row.
    void OpenToolWindow(MoAttributeKind kind);

    // ---- value drag
    void onBackgroundMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void onBackgroundMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void onBackgroundMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void BgRectangle_FixDrag_(TObject* sender);

    // ---- relative edit
    void onOperandBoxEnter(TObject* sender);
    void onOperandBoxExit(TObject* sender);
    void onOperandBoxChange(TObject* sender);
    void onOperandBoxChangeTracking(TObject* sender);
    void onOperandBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void onOperandBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void onOperandBoxMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    // The pointer taken during a drag on the box (a modal run): the drag is
    // over, its last live application stays; the pointer stays where it is.
    void onOperandBoxCaptureLost(TObject* sender);
    void ApplyOperand();
    void refreshValueBox(MoAttributeKind kind);

    // ---- part display and row states
    void ChangePart(MoPart* part);
    void Update();
    void ChangeTime(int frame);
    void RefreshRowStates() { UpdateRowStates(); }
    void UpdateRowStates();
    bool GetUnitRatio(MoAttributeKind kind, float& ratio) const;
    float ToUnitValue(MoAttributeKind kind, float v) const;
    float FromUnitValue(MoAttributeKind kind, float v) const;
    bool GetCurrentCellMapSize(MoVector2& size) const;
    const MoAttributeTraits& GetAttributeTraits(MoAttributeKind kind) const;
    // The panel's project, animation, part and frame, for the display units.
    MoUnitContext unitContext() const;
    static UnicodeString GetMoPartTypeToMoString(MoPartType type);
    static MoPartType GetMoStringToMoPartType(const UnicodeString& text);
    void FocusAttributeRow(MoAttributeKind kind);
    void RowHover(TObject* sender);
    void AttributeListBoxMouseLeave(TObject* sender);
    void AttributeListBoxChange(TObject* sender);
    void ButtonMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void IsExpander(bool expanded);
    void dockingUpdate();
    void onShowOnPane();
    void OnTerminate();
    void EntireScrollBox_OnApplyStyleLookup(TObject* sender);
    void GeneralExpanderApplyStyleLookup(TObject* sender);

    // ---- part property edits
    void ApplyToSelectedParts(MoPartPredicate* functor);
    // Deferred-call body: applies the functor (the queued call owns it).
    bool changePartsOnTimer_(MoPartPredicate* functor);
    void PartNameEditExit(TObject* sender);
    void PartNameEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PartTypePopupBoxChange(TObject* sender);
    void BoundsTypePopupBoxChange(TObject* sender);
    void AlphaBlendTypePopupBoxChanged(TObject* sender);
    void InheritTypePopupBoxChanged(TObject* sender);
    void InheritListBoxChangeCheck(TObject* sender);
    void MaskCheckChange(TObject* sender);
    void CheckBox_CreateKeyChange(TObject* sender);
    void IconImageClick(TObject* sender);

    // ---- bone and IK settings
    void NumberBoxBoneLenExit(TObject* sender);
    void NumberBoxBoneLenKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PopupConstraintDirectionChange(TObject* sender);
    void ButtonBonePositionSetClick(TObject* sender);
    void NumberBoxIKLinkChange(TObject* sender) {}
    void CheckBoxConstraintDirectionChange(TObject* sender) {}

    // ---- instance, effect and mesh settings
    void FillSourceAnimeChoice();
    void ShowEffectChoice();
    void SourceAnimeComboBoxEnter(TObject* sender);
    void SourceAnimeComboBoxExit(TObject* sender);
    void SourceAnimeComboBoxChange(TObject* sender) {}
    void onSourceAnimeComboBoxChangeAtPopupClose(TObject* sender);
    void btnParticleSelectClick(TObject* sender);
    void btnOpenParticleClick(TObject* sender);
    void ParticleNamePopup__Change(TObject* sender) {}
    void txtParticleSelectClick(TObject* sender) {}
    void MeshsettingPopupChange(TObject* sender);
    void MeshSettingModePopupChange(TObject* sender);
    void MeshOP1Change(TObject* sender) {}

    // The shown state, for the panel's own units and tests.
    MoProject* project() const { return project_; }
    MoPart* part() const { return part_; }
    MoAnime* anime() const { return anime_; }
    int rowCount() const { return rowCount_; }
    const std::array<MoNumberBox*, 8>& numberBoxes() const { return numberBoxes_; }
    // What the panel's operations share (its rows, the current one, a drag).
    attribute_panel::AttributePanelState& state() { return *state_; }

    // ---- controls of the form resource
    TRectangle* BackgroundRect = nullptr;
    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TVertScrollBox* EntireScrollBox = nullptr;
    TExpander* PartInfoExpander = nullptr;
    TText* PartNameText = nullptr;
    TEdit* PartNameEdit = nullptr;
    TText* PartTypeText = nullptr;
    TPopupBox* PartTypePopupBox = nullptr;
    TText* BoundsTypeText = nullptr;
    TPopupBox* BoundsTypePopupBox = nullptr;
    TText* AlphaBlendTypeText = nullptr;
    TPopupBox* AlphaBlendTypePopupBox = nullptr;
    TText* TextMaskEnable = nullptr;
    TCheckBox* MaskCheck = nullptr;
    TText* TexWrapText = nullptr;
    TPopupBox* TexWrapPopupBox = nullptr;
    TText* TexFilterText = nullptr;
    TPopupBox* TexFilterPopupBox = nullptr;
    TExpander* GeneralExpander = nullptr;
    TLayout* UpperLayout = nullptr;
    TCheckBox* CheckBox_CreateKey = nullptr;
    TLayout* LowerLayout = nullptr;
    TListBox* AttributeListBox = nullptr;
    TExpander* InheritanceExpander = nullptr;
    TText* InheritTypeText = nullptr;
    TPopupBox* InheritTypePopupBox = nullptr;
    TText* InheritIndividualText = nullptr;
    TListBox* InheritListBox = nullptr;
    TImage* IconImage = nullptr;
    TExpander* UvAnimeExpander = nullptr;
    TExpander* ParticleExpander = nullptr;
    TText* Text2 = nullptr;
    TButton* btnParticleSelect = nullptr;
    TButton* btnOpenParticle = nullptr;
    TPopupBox* ParticleNamePopup__ = nullptr;
    TExpander* ExtraExpander = nullptr;
    TExpander* BoneExpander = nullptr;
    TText* Text1 = nullptr;
    TText* Text3 = nullptr;
    TText* Text4 = nullptr;
    TText* Text5 = nullptr;
    TText* Text6 = nullptr;
    TText* Text7 = nullptr;
    TText* Text9 = nullptr;
    TNumberBox* NumberBoxBoneLen = nullptr;
    TNumberBox* NumberBoxBoneX = nullptr;
    TNumberBox* NumberBoxBoneY = nullptr;
    TNumberBox* NumberBoxBoneRot = nullptr;
    TNumberBox* NumberBoxBoneOfstX = nullptr;
    TNumberBox* NumberBoxBoneOfstY = nullptr;
    TNumberBox* NumberBoxBornImpact = nullptr;
    TButton* ButtonBonePositionSet = nullptr;
    TExpander* ConstraintExpander = nullptr;
    TText* TextConstraintLink = nullptr;
    TNumberBox* NumberBoxIKLink = nullptr;
    TText* TextConstraintDirection = nullptr;
    TPopupBox* PopupConstraintDirection = nullptr;
    TCheckBox* CheckBoxConstraintDirection = nullptr;
    TExpander* InstanceExpander = nullptr;
    TText* SourceAnimeText = nullptr;
    TComboBox* SourceAnimeComboBox = nullptr;
    TText* SourceAnimenotFindText = nullptr;
    TExpander* MeshSettingExpander = nullptr;
    TText* MeshSettinglevelTxt = nullptr;
    TPopupBox* MeshsettingPopup = nullptr;
    TText* MeshSettingModeTxt = nullptr;
    TPopupBox* MeshSettingModePopup = nullptr;
    TCheckBox* WeightRootStrong = nullptr;

private:
    void bindForm();
    void showIpPicture(AttributeRow* row, int type);
    // The kind's value, key mark and interpolation picture at the current
    // frame, as the model holds them, in the row.
    void showRow(MoAttributeKind kind, AttributeRow* row);
    // The kind's keys as the rows show them: the shown animation's track
    // merged with its setup animation's (built in merged where both are
    // needed); null without a part.
    MoAttribute* shownTrack(MoAttributeKind kind, MoVolatileAttrKeyList& merged) const;
    // After an edit by the current row's key box, value check box or value
    // box: the row as the model holds it, whether the edit changed it or not.
    void showEditedRow();
    void wireRow(AttributeRow* row);
    void resetOperandDisplay(AttributeRow* row);
    void stopPlayingAnime();
    // The value box of the current row, null without one.
    MoNumberBox* currentValueBox() const;
    std::vector<MoPart*> selectionParts() const;
    void queuePartChange(std::unique_ptr<MoPartPredicate> functor);

    std::unique_ptr<attribute_panel::AttributePanelState> state_;
    bool rebuilding_ = false;
    bool hasProject_ = false;
    MoProject* project_ = nullptr;
    MoAnime* anime_ = nullptr;
    MoPart* part_ = nullptr;
    int frame_ = 0;
    int rowCount_ = 0;
    const MoPartType* partTypes_ = nullptr;
    const MoBoundsType* boundsTypes_ = nullptr;
    const MoBlendType* blendTypes_ = nullptr;
    const MoAttributeKind* attributeKinds_ = nullptr;
    std::map<UnicodeString, int> effectIndexDic_;
    std::array<std::unique_ptr<TBitmap>, 6> ipTypeBitmaps_;
    bool fillingSourceAnime_ = false;
    int floatingBounds_[4] = {0, 0, 0, 0};
    std::array<MoNumberBox*, 8> numberBoxes_{};
    bool settingNumberBoxes_ = false;
    // Last: the panel leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TAttributeFloating> instance_;
    MoHostRegistration<&MoControllerHosts::attributePanel> hostRegistration_;
};

extern TAttributeFloating* AttributeFloating;
