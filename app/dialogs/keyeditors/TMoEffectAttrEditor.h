#pragma once
// The editor of one effect key (EFCT): the frame of the effect playing
// starts from, the playback speed, and whether the effect runs on
// independently of the key. The key is written once, when the window closes
// and only when the value changed: one opening is at most one undo step.
// One window for the run, shown modally by its caller.

#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoEffectAttr.h"
#include "app/shell/MoDialog.h"

#include <optional>

class MoProject;
class TButton;
class TCheckBox;
class TEdit;
class TLayout;
class TText;

class TMoEffectAttrEditor : public MoDialog {
    MO_DECLARE_CLASS(TMoEffectAttrEditor)
public:
    explicit TMoEffectAttrEditor(TComponent* owner);
    ~TMoEffectAttrEditor() override;

    // Forgets the value and the request; texts and hints afresh.
    void setProject(MoProject* project);
    // Prepares one opening on the caller's value (edited in place) and
    // request; shows nothing.
    void Open(MoEffectAttr* value, const MoKeyEditRequest* request);
    // Open, then modal until it closes.
    void Edit(MoEffectAttr& value, const MoKeyEditRequest& request);

    // Form resource fields.
    TLayout* StartTime_Layout = nullptr;
    TText* StartTime_Text = nullptr;
    TEdit* StartTime_Edit = nullptr;
    TLayout* SpeedLayout = nullptr;
    TText* Speed_Text = nullptr;
    TEdit* Speed_Edit = nullptr;
    TText* Independent_Text = nullptr;
    TCheckBox* Independent_CheckBox = nullptr;
    TText* EndTime_Text = nullptr;
    TEdit* EndTime_Edit = nullptr;
    TButton* HelpButton = nullptr;
    TText* Status_Text = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Independent_CheckBoxChange(TObject* sender);
    void HelpButtonClick(TObject* sender);

private:
    MoProject* project_ = nullptr;
    MoEffectAttr* value_ = nullptr;
    std::optional<MoKeyEditRequest> request_;
    // The value as Open found it.
    MoEffectAttr opening_;
    bool updating_ = false;
    MoInstancePointer<TMoEffectAttrEditor> instance_;
};

// The window from its construction to its destruction, else null.
extern TMoEffectAttrEditor* gEffectAttrEditor;
