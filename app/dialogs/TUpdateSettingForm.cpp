#include "app/dialogs/TUpdateSettingForm.h"

#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

MO_DEFINE_CLASS(TUpdateSettingForm, MoDialog)

void MoOpenUpdateSettingForm(TCommonCustomForm* parent) {
    auto form = std::make_unique<TUpdateSettingForm>(nullptr);
    MoSetModalDialogParent(form.get(), parent);
    MoShowModal(form.get());
}

TUpdateSettingForm::TUpdateSettingForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"RadioButton1", RadioButton1);
    BindField(u"RadioButton2", RadioButton2);
    BindField(u"RadioButton3", RadioButton3);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindHandler(u"Button1Click", &TUpdateSettingForm::Button1Click);
    BindHandler(u"Button2Click", &TUpdateSettingForm::Button2Click);
    BindHandler(u"FormKeyDown", &TUpdateSettingForm::FormKeyDown);
    LoadResource(u"UpdateSettingForm");
    SetCaption(formatStringTableText(u"QDUpdateSetting_Caption", {u""}));
    GroupBox1->SetText(formatStringTableText(u"QDUpdateSetting_Group", {u""}));
    RadioButton1->SetText(formatStringTableText(u"QDUpdateSetting_None", {u""}));
    RadioButton2->SetText(formatStringTableText(u"QDUpdateSetting_Update", {u""}));
    RadioButton3->SetText(formatStringTableText(u"QDUpdateSetting_Program", {u""}));
    MoLocalizeTexts(this, UnicodeString());
    const int mode = gOptions ? gOptions->updateMode : 1;
    (mode == 0 ? RadioButton1 : mode == 2 ? RadioButton3 : RadioButton2)->SetIsChecked(true);
    MoCenterFormOnScreen(this);
}

void TUpdateSettingForm::Button1Click(TObject*) {
    if (gOptions) {
        if (RadioButton1->IsChecked())
            gOptions->updateMode = 0;
        else if (RadioButton2->IsChecked())
            gOptions->updateMode = 1;
        else if (RadioButton3->IsChecked())
            gOptions->updateMode = 2;
    }
    SetModalResult(mrOk);
}

void TUpdateSettingForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TUpdateSettingForm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
