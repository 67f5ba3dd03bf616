#include "app/dialogs/TMoGuidelineSettingEditor.h"

MO_DEFINE_CLASS(TMoGuidelineSettingEditor, MoStandInForm)

TMoGuidelineSettingEditor* gGuidelineSettingEditor = nullptr;

TMoGuidelineSettingEditor::TMoGuidelineSettingEditor(TComponent* owner) : MoStandInForm(owner, u"MoGuidelineSettingEditor") {
    gGuidelineSettingEditor = this;
}

TMoGuidelineSettingEditor::~TMoGuidelineSettingEditor() {
    if (gGuidelineSettingEditor == this) gGuidelineSettingEditor = nullptr;
}
