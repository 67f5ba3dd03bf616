#pragma once
// The manual weight window: a floating tool window over the layout canvas
// in which the bone weights of the current mesh part's vertices are typed
// or painted. It edits the part's binding in place (the canvas and the
// player show every change at once), keeps a short history of its own, and
// commits everything changed while it was shown as one undo step of the
// model when it closes, whatever closes it. One window per program,
// gManualWeight; the canvas's weight window and the controller's
// weight-paint host while it lives.
//
// Threads: the user-interface thread runs everything here. The canvas
// draws on the render thread and reads the binding's weights and the view
// state: weight writes, list rebuilds and the commit hold the GL lock, and
// the view state the canvas reads is kept in atomics.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoWeightPaintHost.h"
#include "app/editors/mesh/MoManualWeightCore.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/settings/MoEditorSettings.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoModelessToolWindow.h"
#include "platform/ui/ListBox.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class MoAnime;
class MoAnimeDecoder;
class MoManualWeightOption;
class MoNumberBox;
class MoPart;
class MoProject;
class MoTextSlider;
class TButton;
class TCheckBox;
class TCircle;
class TEdit;
class TFlowLayout;
class TGroupBox;
class TImage;
class TLayout;
class TLine;
class TMenuItem;
class TMoBrushImageBrush;
class TMoManualWeight;
class TNumberBox;
class TPopupBox;
class TRectangle;
class TSpeedButton;
class TText;

// One row of the bone list: colour swatch with the lock box, the bone's
// name, the weight box (numeric mode) or text (brush mode) with the circle
// telling whether the selected vertices agree, and the reset weight. The
// row shows the core's row of its bone; the window keeps them in step.
class TMoListBoxBoneItem : public TListBoxItem {
public:
    explicit TMoListBoxBoneItem(TMoManualWeight* window);
    ~TMoListBoxBoneItem() override;

    void SetIndex(int bone) { m_Index = bone; }
    int GetIndex() const { return m_Index; }
    void SetRectangleColor(std::uint32_t colour);
    void SetBoneName(const UnicodeString& name);
    UnicodeString GetBoneName() const;
    // Sets the box (quietly) and the name colour, weight box and slider.
    void SetBoneLock(bool locked);
    bool IsBoneLock() const;
    void SetEditable(bool editable, bool boneOnly);
    bool IsEditable() const;
    bool IsBoneOnly() const;
    // Quietly: the window sets what the core holds.
    void SetWeightNow(int weight);
    int GetWeightNow() const;
    void SetWeightReset(int weight);
    void SetCircleType(int type);
    int GetCircleType() const { return m_CircleType; }

    TRectangle* m_ColorRect = nullptr;
    TCheckBox* m_CheckBoxBoneLock = nullptr;
    TText* m_TextBoneName = nullptr;
    TLayout* m_LayoutWeightNow = nullptr;
    TCircle* m_CircleWeightNow = nullptr;
    MoNumberBox* m_NumberBoxWeightNow = nullptr;
    TText* m_TextWeightNow = nullptr;
    TText* m_TextWeightReset = nullptr;

private:
    void CheckBoxBoneLockChange(TObject* sender);
    void NumberBoxWeightNowChange(TObject* sender);
    void NumberBoxWeightNowEnter(TObject* sender);
    void NumberBoxWeightNowExit(TObject* sender);
    void applyLockLook(bool locked);
    void selectOnPress(TControl* control);

    TMoManualWeight* window_;
    std::unique_ptr<MoTextSlider> m_Slider;
    int m_Index = -1;
    int m_CircleType = 0;
    bool quiet_ = false;
};

class TMoManualWeight : public MoModelessToolWindow, public MoManualWeightWindow, public MoWeightPaintHost {
    MO_DECLARE_CLASS(TMoManualWeight)
public:
    enum class WeightCircleSize { small = 0, medium = 1, large = 2 };

    explicit TMoManualWeight(TComponent* owner);
    ~TMoManualWeight() override;

    // ---- MoWeightPaintHost
    void onChangeProject(MoProject* project) override { OnChangeProject(project); }
    void onChangeAnimation(MoAnime* anime) override { OnChangeAnimation(anime); }
    void onChangePart(MoPart* part) override { OnChangePart(part); }
    void onUpdate() override { OnUpdate(); }
    void onCloseProject() override { OnCloseProject(m_Project); }
    void onChangeVertexSelection(const std::vector<int>& indices) override { OnChangeVertexSelection(indices); }
    bool canUndo() const override { return CanUndo(); }
    bool canRedo() const override { return CanRedo(); }
    bool isActiveForm() const override { return Active(); }
    void undo() override { Undo(); }
    void redo() override { Redo(); }

    // ---- MoManualWeightWindow (the canvas); the queries read atomics
    bool IsViewFilter() const override { return viewFilter_.load(); }
    int GetCurrentBoneIndex() const override { return currentBone_.load(); }
    bool IsEnable() const override { return enabled_.load(); }
    bool IsEditable() const override { return editable_.load(); }
    bool IsPaint() const override { return paint_.load(); }
    bool IsErase() const override { return !paint_.load(); }
    int GetWeightCircleSize() const override;
    float GetCurrentBrushRadius() const override { return brushRadius_.load(); }
    bool HasBone(int boneIndex) const override;
    bool CanCopy() const override { return editable_.load() && !m_BoneOnly; }
    bool CanPaste() const override { return CanCopy(); }
    bool IsWeightCircleSizeLarge() const override { return m_WeightCircleSize == WeightCircleSize::large; }
    bool IsWeightCircleSizeMedium() const override { return m_WeightCircleSize == WeightCircleSize::medium; }
    bool IsWeightCircleSizeSmall() const override { return m_WeightCircleSize == WeightCircleSize::small; }
    std::map<int, UnicodeString> GetBrushMap() const override;
    std::map<int, UnicodeString> GetBoneMap() const override;
    int GetCurrentBrushIndex() const override;
    void Open(bool nearMouse) override { MoModelessToolWindow::Open(nearMouse); }
    void Close() override { TForm::Close(); }
    void ChangeModeDirect() override;
    void ChangeModeBrush() override;
    void Copy() override { CopyWeightNow(); }
    void Paste() override { PasteWeightNow(); }
    void ChangePaint() override;
    void ChangeErase() override;
    void SetViewFilter(bool on) override;
    void SetWeightCircleSizeLarge() override { SetWeightCircleSize(WeightCircleSize::large); }
    void SetWeightCircleSizeMedium() override { SetWeightCircleSize(WeightCircleSize::medium); }
    void SetWeightCircleSizeSmall() override { SetWeightCircleSize(WeightCircleSize::small); }
    void EditBrush() override;
    void ChangeBrush(int brushIndex) override { SelectPopupBoxBrushItem(brushIndex); }
    void ChangeBone(int boneIndex) override { SelectListBoxBoneItem(boneIndex); }
    void OnWeightPaint(int code, const MoVector2& position, float zoom) override;
    void OnWeightPaintCommit(int code, const MoVector2& position, float zoom) override;
    void AddCurrentBrushRadius(float step, bool snap) override;
    void AddCurrentBrushPower(float step, bool snap) override;

    // ---- the context
    void OnCloseProject(MoProject* project);
    void OnChangeProject(MoProject* project);
    // Closes (committing) when the animation is no setup animation of the
    // same pack.
    void OnChangeAnimation(MoAnime* anime);
    void OnChangePart(MoPart* part);
    void OnUpdate();
    void OnChangeVertexSelection(const std::vector<int>& selection);

    // ---- window settings, not stored; the zoom flag is only carried
    // (Get- and SetWindowSettings: MoModelessToolWindow)
    void ResetWindowSettings();

    // ---- the window's own operations
    void rebuild();
    void update();
    void UpdateView();
    void SetWeightCircleSize(WeightCircleSize size);
    void SelectListBoxBoneItem(int bone);
    TMoListBoxBoneItem* GetListBoxBoneItem(int bone) const;
    void ChangeSort(MoManualWeightCore::Sort kind);
    bool CanUndo() const { return core_.canUndo(); }
    bool CanRedo() const { return core_.canRedo(); }
    void Undo();
    void Redo();
    void CopyWeightNow();
    void PasteWeightNow();
    void UpdateBrushList();
    void SelectPopupBoxBrushItem(int brushIndex);
    void RedrawImageBrush();
    const std::vector<int>& selectedVertices() const { return m_SelectedVertices; }
    MoManualWeightCore& core() { return core_; }
    MoPart* part() const { return m_Part; }
    // A row's weight box changed to a typed weight.
    void OnChangeWeightNow(TMoListBoxBoneItem* row, int weight);
    void OnChangeBoneLock(TMoListBoxBoneItem* row);
    bool updating() const { return m_Updating; }

    // ---- handlers
    void FormCreate(TObject* sender);
    // An opening starts and ends around the tool window's own show and hide.
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    // Hides and commits the opening.
    void FormClose(TObject* sender, TCloseAction& action);
    // The hidden menu's keys, then the tool window's own.
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ButtonFinishClick(TObject* sender);
    void ButtonViewClick(TObject* sender);
    void ButtonCircleLargeClick(TObject* sender);
    void ButtonCircleMediumClick(TObject* sender);
    void ButtonCircleSmallClick(TObject* sender);
    void ButtonModeDirectClick(TObject* sender);
    void ButtonModeBrushClick(TObject* sender);
    void ButtonCopyClick(TObject* sender);
    void ButtonPasteClick(TObject* sender);
    void ButtonPaintClick(TObject* sender);
    void ButtonEraseClick(TObject* sender);
    void ButtonEditBrushClick(TObject* sender);
    void ButtonSmoothWeightClick(TObject* sender);
    void ButtonAvgWeightClick(TObject* sender);
    void ButtonResetWeightClick(TObject* sender);
    void PopupBoxBrushChange(TObject* sender);
    void CheckBoxAnalogChange(TObject* sender);
    void NumberBoxRepeatChange(TObject* sender);
    void NumberBoxOpacityChange(TObject* sender);
    void NumberBoxEnter(TObject* sender);
    void NumberBoxExit(TObject* sender);
    void CheckBoxBoneLockAllChange(TObject* sender);
    void TextListBoxBoneHeaderMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ListBoxBoneChange(TObject* sender);
    void MenuItemUndoClick(TObject* sender);
    void MenuItemRedoClick(TObject* sender);
    void MenuItemZoomInClick(TObject* sender);
    void MenuItemZoomOutClick(TObject* sender);
    void MenuItemResetViewPositionClick(TObject* sender);

    // ---- form resource fields
    TLayout* LayoutTop = nullptr;
    TButton* ButtonFinish = nullptr;
    TText* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TText* LabelId = nullptr;
    TEdit* EditId = nullptr;
    TLayout* LayoutContent = nullptr;
    TGroupBox* GroupBoxView = nullptr;
    TSpeedButton* ButtonView = nullptr;
    TImage* ImageView = nullptr;
    TSpeedButton* ButtonCircleLarge = nullptr;
    TSpeedButton* ButtonCircleMedium = nullptr;
    TSpeedButton* ButtonCircleSmall = nullptr;
    TImage* ImageCircleLarge = nullptr;
    TImage* ImageCircleMedium = nullptr;
    TImage* ImageCircleSmall = nullptr;
    TSpeedButton* ButtonModeDirect = nullptr;
    TSpeedButton* ButtonModeBrush = nullptr;
    TLayout* LayoutModeGroups = nullptr;
    TGroupBox* GroupBoxModeDirect = nullptr;
    TFlowLayout* FlowLayout1 = nullptr;
    TButton* ButtonCopy = nullptr;
    TButton* ButtonPaste = nullptr;
    TGroupBox* GroupBoxModeBrush = nullptr;
    TSpeedButton* ButtonPaint = nullptr;
    TSpeedButton* ButtonErase = nullptr;
    TImage* ImagePaint = nullptr;
    TImage* ImageErase = nullptr;
    TPopupBox* PopupBoxBrush = nullptr;
    TButton* ButtonEditBrush = nullptr;
    TText* TextOpacity = nullptr;
    TNumberBox* NumberBoxOpacity = nullptr;
    TText* LabelOpacityUnit = nullptr;
    TText* TextRepeat = nullptr;
    TNumberBox* NumberBoxRepeat = nullptr;
    TCheckBox* CheckBoxAnalog = nullptr;
    TImage* ImageBrush = nullptr;
    TLayout* Layout3 = nullptr;
    TButton* ButtonSmoothWeight = nullptr;
    TButton* ButtonAvgWeight = nullptr;
    TButton* ButtonResetWeight = nullptr;
    TRectangle* ListBoxHeaderBone = nullptr;
    TCheckBox* CheckBoxBoneLockAll = nullptr;
    TText* TextBoneName = nullptr;
    TText* TextWeightNow = nullptr;
    TText* TextWeightReset = nullptr;
    TListBox* ListBoxBone = nullptr;
    TMenuItem* MenuItemUndo = nullptr;
    TMenuItem* MenuItemRedo = nullptr;
    TMenuItem* MenuItemZoomIn = nullptr;
    TMenuItem* MenuItemZoomOut = nullptr;
    TMenuItem* MenuItemResetViewPosition = nullptr;

private:
    // The bones of the current part as the player's mesh animator lists
    // them, with their bindable flag; empty without a decoder or part.
    std::vector<MoWeightBone> bonesOfPart(MoAnimeDecoder* decoder) const;
    // Every vertex of the part gets an entry for every bone it can be bound to.
    void completeBinding(MoAnimeDecoder* decoder, const std::vector<MoWeightBone>& bones);
    void UpdateBoneList();
    void UpdateBoneOnlyList();
    // The list's rows anew: the selected vertices' weights by bone, or (bone
    // only) every bone of the part once.
    void rebuildRows(bool boneOnly);
    void stepHistory(bool (MoManualWeightCore::*step)());
    // Rows of the list from the core's rows, in the core's order.
    void showRows();
    // The rows' boxes, circles and order from the core again.
    void refreshRows();
    void SetEditable(bool editable, bool boneOnly);
    void RefreshToolBar();
    void UpdateViewOnHide();
    void commitOpening();
    bool bindAlive(const MoMeshBind* bind) const;
    MoManualWeightOption* options() const;
    const MoManualWeightOption::BrushParam* currentBrush() const;
    void storeBrushRadius();
    // The row of the current bone, -1 for none.
    int currentRow() const;
    void runEdit(const std::function<void()>& edit);

    MoProject* m_Project = nullptr;
    MoAnime* m_Anime = nullptr;
    MoPart* m_Part = nullptr;
    std::vector<int> m_SelectedVertices;
    bool m_BoneOnly = false;
    bool m_Painting = false;
    WeightCircleSize m_WeightCircleSize = WeightCircleSize::medium;
    std::map<int, float> m_StrokeVertexStrength;
    std::unique_ptr<TMoBrushImageBrush> m_BrushImage;
    std::unique_ptr<MoTextSlider> m_RepeatSlider;
    std::unique_ptr<MoTextSlider> m_OpacitySlider;
    MoManualWeightCore::Sort m_SortKind = MoManualWeightCore::sortNone;
    bool m_Updating = false;
    // From the form's show to its hide (the form may not count as visible
    // yet while it shows).
    bool shown_ = false;
    MoManualWeightCore core_;
    // What the canvas reads from its render thread.
    std::atomic<bool> viewFilter_{false};
    std::atomic<int> currentBone_{-1};
    std::atomic<bool> enabled_{false};
    std::atomic<bool> editable_{true};
    std::atomic<bool> paint_{true};
    std::atomic<int> circleRadius_{3};
    std::atomic<float> brushRadius_{1.0f};
    // Last: the window leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TMoManualWeight> instance_;
    MoHostRegistration<&MoControllerHosts::weightPaint> hostRegistration_;
};

// The window from its construction to its destruction, else null.
extern TMoManualWeight* gManualWeight;
