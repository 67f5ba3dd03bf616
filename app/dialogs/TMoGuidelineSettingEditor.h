#pragma once
// How the layout view draws its guidelines: their colour and whether they
// are solid or dotted. Each change goes into the options at once; there is
// no undo and no cancel. One window for the run, shown modally.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class MoLayoutViewSettings;
class TColorButton;
class TPopupBox;
class TRectangle;
class TText;

class TMoGuidelineSettingEditor : public MoDialog {
    MO_DECLARE_CLASS(TMoGuidelineSettingEditor)
public:
    explicit TMoGuidelineSettingEditor(TComponent* owner);
    ~TMoGuidelineSettingEditor() override;

    // Places the window at the mouse and shows the settings (kept, not
    // owned); the caller shows it.
    void Open(MoLayoutViewSettings* settings);

    // Form resource fields.
    TRectangle* Background = nullptr;
    TText* GuidelineSettingColorLineText = nullptr;
    TColorButton* GuidelineSettingColorLineColorButton = nullptr;
    TText* GuidelineSettingDispTypeText = nullptr;
    TPopupBox* GuidelineSettingDispTypeComboBox = nullptr;

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void GuidelineSettingDispTypeComboBoxChange(TObject* sender);
    void ColorButtonClick(TObject* sender);
    void ColorPickerChange(TObject* sender);

private:
    MoLayoutViewSettings* settings_ = nullptr;
    bool loading_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoGuidelineSettingEditor> instance_;
};

// The window from its construction to its destruction, else null.
extern TMoGuidelineSettingEditor* gGuidelineSettingEditor;
