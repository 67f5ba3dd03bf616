/*
 * Edits the guideline colour and style of a settings object that the caller hands to Open, which
 * must come before the window is of any use. Open copies the settings into the controls; from then
 * on the combo box handler and the colour picker's callback write straight back into the same
 * object. The kept pointer settings_ links these steps: while it is null the handlers do nothing.
 * The loading_ flag stops the filling of the combo box from counting as a user's choice.
 */
#include "app/dialogs/TMoGuidelineSettingEditor.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoViewSettings.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TMoGuidelineSettingEditor, MoDialog)

TMoGuidelineSettingEditor* gGuidelineSettingEditor = nullptr;

TMoGuidelineSettingEditor::TMoGuidelineSettingEditor(TComponent* owner) : MoDialog(owner) {
    BindField(u"Background", Background);
    BindField(u"GuidelineSettingColorLineText", GuidelineSettingColorLineText);
    BindField(u"GuidelineSettingColorLineColorButton", GuidelineSettingColorLineColorButton);
    BindField(u"GuidelineSettingDispTypeText", GuidelineSettingDispTypeText);
    BindField(u"GuidelineSettingDispTypeComboBox", GuidelineSettingDispTypeComboBox);
    // Fields and handlers are bound ahead of LoadResource, because the form resource refers to
    // them by these names and FormCreate already uses the bound text fields.
    BindHandler(u"FormCreate", &TMoGuidelineSettingEditor::FormCreate);
    BindHandler(u"FormShow", &TMoGuidelineSettingEditor::FormShow);
    BindHandler(u"FormClose", &TMoGuidelineSettingEditor::FormClose);
    BindHandler(u"FormKeyDown", &TMoGuidelineSettingEditor::FormKeyDown);
    BindHandler(u"GuidelineSettingDispTypeComboBoxChange",
                &TMoGuidelineSettingEditor::GuidelineSettingDispTypeComboBoxChange);
    LoadResource(u"MoGuidelineSettingEditor");
    instance_.Point(gGuidelineSettingEditor, this);
}

TMoGuidelineSettingEditor::~TMoGuidelineSettingEditor() = default;

void TMoGuidelineSettingEditor::FormCreate(TObject*) {
    SetCaption(formatStringTableText(Caption()));
    for (TText* text : {GuidelineSettingColorLineText, GuidelineSettingDispTypeText})
        text->SetText(formatStringTableText(text->Text()));
    // Hooked up in code rather than bound by name like the handlers in the constructor.
    GuidelineSettingColorLineColorButton->OnClick = TNotifyEvent(this, &TMoGuidelineSettingEditor::ColorButtonClick);
}

void TMoGuidelineSettingEditor::Open(MoLayoutViewSettings* settings) {
    // Holds loading_ true until Open returns on either path, so clearing and refilling the combo
    // box cannot write a passing index into the settings.
    MoScopedValue<bool> loading(&loading_, true);
    TCommonCustomForm* main = Application->MainForm();
    MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    settings_ = settings;
    if (!settings_) return;
    GuidelineSettingColorLineColorButton->SetColor(settings_->guidelineColor.toAlphaColor());
    GuidelineSettingDispTypeComboBox->Items()->Clear();
    GuidelineSettingDispTypeComboBox->Items()->Add(formatStringTableText(u"GuidelineDispTypeDot"));
    GuidelineSettingDispTypeComboBox->Items()->Add(formatStringTableText(u"GuidelineDispTypeSolid"));
    // The item order is the encoding: row 0 is dotted (false), row 1 is solid (true). The change
    // handler reads it back as index != 0, so a new or moved row needs both places changed.
    GuidelineSettingDispTypeComboBox->SetItemIndex(settings_->guidelineSolid ? 1 : 0);
}

void TMoGuidelineSettingEditor::GuidelineSettingDispTypeComboBoxChange(TObject*) {
    const int index = GuidelineSettingDispTypeComboBox->ItemIndex();
    if (loading_ || index == -1 || !settings_) return;
    settings_->guidelineSolid = index != 0;
}

void TMoGuidelineSettingEditor::ColorButtonClick(TObject*) {
    if (!gColorPicker || !settings_) return;
    gColorPicker->Init(false, true);
    gColorPicker->OnColorChange = TNotifyEvent(this, &TMoGuidelineSettingEditor::ColorPickerChange);
    // Puts the picker's top left corner on this window's own.
    gColorPicker->SetLeft(Left());
    gColorPicker->SetTop(Top());
    gColorPicker->SetColor(settings_->guidelineColor.toAlphaColorRec());
    MoColorPickerOpenParams params;
    gColorPicker->Open(this, &params);
}

void TMoGuidelineSettingEditor::ColorPickerChange(TObject*) {
    if (!gColorPicker || !settings_) return;
    settings_->guidelineColor.fromAlphaColor(gColorPicker->color);
    // Reads the colour back from the settings instead of from the picker, so the button shows what
    // was really stored.
    GuidelineSettingColorLineColorButton->SetColor(settings_->guidelineColor.toAlphaColor());
}

void TMoGuidelineSettingEditor::FormClose(TObject* sender, TCloseAction& action) {
    MoDialog::FormClose(sender, action);
    // Set after the base handler, so the modal result ends as mrClose however the window was
    // closed; there is no accepted or rejected outcome to tell apart.
    SetModalResult(mrClose);
}

void TMoGuidelineSettingEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
