#include "app/editors/particle/TParticleEditor.h"

MO_DEFINE_CLASS(TParticleEditor, MoStandInForm)

TParticleEditor* ParticleEditor = nullptr;

TParticleEditor::TParticleEditor(TComponent* owner, MoEffectFile* effectFile)
    : MoStandInForm(owner, u"ParticleEditor"), m_EffectFile(effectFile) {
    ParticleEditor = this;
}

TParticleEditor::~TParticleEditor() {
    if (ParticleEditor == this) ParticleEditor = nullptr;
}
