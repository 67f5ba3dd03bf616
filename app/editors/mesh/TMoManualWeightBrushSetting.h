#pragma once
// The brush settings dialog of the manual weight window: the current
// brush's name, radius and hardness, a new brush and deleting one, on a
// working copy of the painting options that only OK writes back. Shown
// modally; one dialog per program, gManualWeightBrushSetting.

#include "app/foundation/MoInstancePointer.h"
#include "app/settings/MoEditorSettings.h"
#include "app/shell/MoDialog.h"

#include <memory>

class MoNumberBox;
class MoTextSlider;
class TButton;
class TEdit;
class TImage;
class TMoBrushImageBrush;
class TNumberBox;
class TText;

class TMoManualWeightBrushSetting : public MoDialog {
    MO_DECLARE_CLASS(TMoManualWeightBrushSetting)
public:
    static constexpr int kMaxBrushes = 10;

    explicit TMoManualWeightBrushSetting(TComponent* owner);
    ~TMoManualWeightBrushSetting() override;

    // Near the mouse, on a copy of the caller's options; the caller then
    // shows the dialog modally and acts on result 1 (OK).
    void Open(MoManualWeightOption& target);
    MoManualWeightOption::BrushParam* GetCurrentBrushParam();
    void FromOption();
    void ToOption();
    // The smallest index 0..9999 no brush uses; 0 when all are.
    int GetUnuseIndex() const;
    void AddBrushParam();
    void DeleteBrushParam();
    void SetCurrentTop();
    void RedrawImageBrush();
    // The radius range of the dialog, which the window's wheel keeps too.
    static float GetRadiusMin() { return 1.0f; }
    static float GetRadiusMax() { return 499.0f; }
    const MoManualWeightOption& workingCopy() const { return option; }

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ButtonNewClick(TObject* sender);
    void ButtonDeleteClick(TObject* sender);
    void ButtonOkClick(TObject* sender);
    void ButtonCancelClick(TObject* sender);
    void NumberBoxRadiusChange(TObject* sender);
    void NumberBoxHardnessChange(TObject* sender);

    TText* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TButton* ButtonNew = nullptr;
    TButton* ButtonDelete = nullptr;
    TImage* ImageBrush = nullptr;
    TText* TextRadius = nullptr;
    TNumberBox* NumberBoxRadius = nullptr;
    TText* TextHardness = nullptr;
    TNumberBox* NumberBoxHardness = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonOk = nullptr;

private:
    MoManualWeightOption* target = nullptr;
    MoManualWeightOption option;
    std::unique_ptr<TMoBrushImageBrush> brushImage;
    std::unique_ptr<MoTextSlider> radiusSlider;
    std::unique_ptr<MoTextSlider> hardnessSlider;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoManualWeightBrushSetting> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TMoManualWeightBrushSetting* gManualWeightBrushSetting;
