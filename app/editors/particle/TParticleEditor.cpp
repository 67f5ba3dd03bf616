#include "app/editors/particle/TParticleEditor.h"

#include "app/dialogs/TEasingCatalog.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TParticleEditor, MoStandInForm)

TParticleEditor* ParticleEditor = nullptr;

TParticleEditor::TParticleEditor(TComponent* owner, MoEffectFile* effectFile)
    : MoStandInForm(owner, u"ParticleEditor"), m_EffectFile(effectFile) {
    ParticleEditor = this;
    TestButton = new TButton(this);
    TestButton->SetName(u"TestButton");
    TestButton->SetVisible(false);
    TestButton->OnClick = TNotifyEvent(this, &TParticleEditor::TestButtonClick);
    TestButton->SetParent(this);
}

void TParticleEditor::TestButtonClick(TObject*) {
    auto* catalog = new TEasingCatalog(this);
    catalog->Open();
    MoShowModal(catalog);
}

TParticleEditor::~TParticleEditor() {
    if (ParticleEditor == this) ParticleEditor = nullptr;
}

void TParticleEditor::ParticleEditor_GetSettings(MoEffectEditorWindowSettings* settings) {
    if (ParticleEditor) ParticleEditor->GetWindowSettings(settings);
}

void TParticleEditor::ParticleEditor_SetSettings(const MoEffectEditorWindowSettings* settings) {
    if (ParticleEditor) ParticleEditor->SetWindowSettings(settings);
}

void TParticleEditor::ResetWindowSettings() {
    if (!ParticleEditor) return;
    ParticleEditor->MoStandInForm::ResetWindowSettings();
    ParticleEditor->SetBounds(100, 100, 1024, 768);
}
