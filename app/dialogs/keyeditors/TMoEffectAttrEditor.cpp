#include "app/dialogs/keyeditors/TMoEffectAttrEditor.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TMoEffectAttrEditor, MoDialog)

TMoEffectAttrEditor* gEffectAttrEditor = nullptr;

TMoEffectAttrEditor::TMoEffectAttrEditor(TComponent* owner) : MoDialog(owner) {
    BindField(u"StartTime_Layout", StartTime_Layout);
    BindField(u"StartTime_Text", StartTime_Text);
    BindField(u"StartTime_Edit", StartTime_Edit);
    BindField(u"SpeedLayout", SpeedLayout);
    BindField(u"Speed_Text", Speed_Text);
    BindField(u"Speed_Edit", Speed_Edit);
    BindField(u"Independent_Text", Independent_Text);
    BindField(u"Independent_CheckBox", Independent_CheckBox);
    BindField(u"EndTime_Text", EndTime_Text);
    BindField(u"EndTime_Edit", EndTime_Edit);
    BindField(u"HelpButton", HelpButton);
    BindField(u"Status_Text", Status_Text);
    BindHandler(u"FormShow", &TMoEffectAttrEditor::FormShow);
    BindHandler(u"FormClose", &TMoEffectAttrEditor::FormClose);
    BindHandler(u"FormKeyDown", &TMoEffectAttrEditor::FormKeyDown);
    BindHandler(u"Independent_CheckBoxChange", &TMoEffectAttrEditor::Independent_CheckBoxChange);
    BindHandler(u"HelpButtonClick", &TMoEffectAttrEditor::HelpButtonClick);
    LoadResource(u"MoEffectAttrEditor");
    instance_.Point(gEffectAttrEditor, this);
    setProject(gController.getProject());
}

TMoEffectAttrEditor::~TMoEffectAttrEditor() {
    MoResetTEditAsNumberInput(StartTime_Edit);
    MoResetTEditAsNumberInput(Speed_Edit);
}

void TMoEffectAttrEditor::setProject(MoProject* project) {
    MoScopedValue<bool> updating(&updating_, true);
    project_ = project;
    value_ = nullptr;
    request_.reset();
    MoLocalizeTexts(this, UnicodeString());
    Status_Text->SetText(UnicodeString());
    MoSetShowHintOnMouseEnter_(stringTableText(u"EffectAttrEdit_Hint_StartTime"), Status_Text,
                               {StartTime_Edit, StartTime_Layout});
    MoSetShowHintOnMouseEnter_(stringTableText(u"EffectAttrEdit_Hint_Speed"), Status_Text, {Speed_Edit, SpeedLayout});
    MoSetShowHintOnMouseEnter_(stringTableText(u"EffectAttrEdit_Hint_Independent"), Status_Text,
                               {Independent_CheckBox});
}

void TMoEffectAttrEditor::Open(MoEffectAttr* value, const MoKeyEditRequest* request) {
    MoScopedValue<bool> updating(&updating_, true);
    TCommonCustomForm* main = Application->MainForm();
    MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    value_ = value;
    request_.reset();
    if (request) request_ = *request;
    if (!value_) return;
    opening_ = *value_;
    MoResetTEditAsNumberInput(StartTime_Edit);
    MoSetTEditAsNumberInput(StartTime_Edit, MoNumberEditInfo(false, 0, 9999, 0, 3, 1), &value_->startTime);
    const bool negative = gOptions && gOptions->effectPlaySpeedAcceptsNegative;
    MoResetTEditAsNumberInput(Speed_Edit);
    MoSetTEditAsNumberInput(Speed_Edit, MoNumberEditInfo(true, negative ? -999 : 0, 999, 1, 3, 1), &value_->speed);
    Independent_CheckBox->SetIsChecked(value_->independent);
}

void TMoEffectAttrEditor::Edit(MoEffectAttr& value, const MoKeyEditRequest& request) {
    Open(&value, &request);
    MoShowModal(this);
}

void TMoEffectAttrEditor::Independent_CheckBoxChange(TObject*) {
    if (updating_ || !value_) return;
    value_->independent = Independent_CheckBox->IsChecked();
}

void TMoEffectAttrEditor::HelpButtonClick(TObject*) { showHelpPage(u"EffectAttrSetting"); }

void TMoEffectAttrEditor::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    StartTime_Edit->SetFocus();
}

void TMoEffectAttrEditor::FormClose(TObject* sender, TCloseAction& action) {
    // A number still being typed is committed before the comparison.
    SetFocused(nullptr);
    if (value_ && !(*value_ == opening_) && request_ && gEditOperations) {
        MoUndoRecordingGuard recorded(true);
        request_->value = MoKeyEditValue(static_cast<const MoEffectAttr*>(value_));
        gEditOperations->applyKeyEditRequest(*request_, true);
    }
    MoDialog::FormClose(sender, action);
}

void TMoEffectAttrEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
