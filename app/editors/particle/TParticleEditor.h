#pragma once
// Stand-in for the ParticleEditor window until its subsystem is built: a hidden
// form that sets its global and offers the placement the main window uses.

#include "app/shell/MoStandInForm.h"
class MoEffectFile;
class TButton;


class TParticleEditor : public MoStandInForm {
    MO_DECLARE_CLASS(TParticleEditor)
public:
    TParticleEditor(TComponent* owner, MoEffectFile* effectFile);
    ~TParticleEditor() override;
    // Loads the effect into the window before it is shown (least form: the
    // window keeps the file it shows).
    void Open(MoEffectFile* effectFile) { m_EffectFile = effectFile; }
    MoEffectFile* effectFile() const { return m_EffectFile; }

    // The placement of the one window, when it exists; the reset puts it at
    // 100, 100, 1024 x 768, not full screen.
    static void ParticleEditor_GetSettings(MoEffectEditorWindowSettings* settings);
    static void ParticleEditor_SetSettings(const MoEffectEditorWindowSettings* settings);
    static void ResetWindowSettings();

    // The developers' test button, never shown: it opens the easing
    // catalogue modally.
    TButton* TestButton = nullptr;
    void TestButtonClick(TObject* sender);

private:
    MoEffectFile* m_EffectFile = nullptr;
};

// The window from its construction to its destruction, else null.
extern TParticleEditor* ParticleEditor;
