#pragma once
// The parts-colour editor: a modal window for a parts-colour key ("PCOL"):
// the whole part or its four corners, the blend type and the five colours
// with their rates, each picked in the shared colour picker. The attribute
// panel's launcher hands it a copy of the key's value and its request
// (Open), runs it (MoRunModalValueEditor) and applies the request once more
// afterwards; every change commits at once, the run's first commit with
// undo, the later ones without. One window per program, gPartsColorEditor.

#include "app/dialogs/keyeditors/MoColorKeyEditor.h"
#include "app/foundation/MoInstancePointer.h"

class MoPartsColorAnime;

class TMoPartsColorEditor : public MoColorKeyEditor {
    MO_DECLARE_CLASS(TMoPartsColorEditor)
public:
    explicit TMoPartsColorEditor(TComponent* owner);
    ~TMoPartsColorEditor() override;

    // Prepares one modal run on the value (kept by the caller for the run);
    // without a request the commits set the current part's key.
    void Open(MoPartsColorAnime* value, const MoKeyEditRequest* request);
    // Open, the modal run, and the run's end however it ends.
    void Edit(MoPartsColorAnime& value, const MoKeyEditRequest& request);
    // Keeps the project and lists its parts-colour blend types.
    void Rebuild(MoProject* project) { takeProject(project); }
    void CommitValue() override;

    // ---- handlers
    void FormCreate(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void OnColorPickerChange(TObject* sender);
    // Called after a new blend type is stored: between mix and another
    // type every colour's alpha becomes 255 and its rate 1.
    void blendtypeParamChack(MoBlendType old);

private:
    const MoBlendType* blendTypes() const override;
    void blendTypeStored(MoBlendType old) override;
    void pickColor() override;
    MoPartsColorAnime* value() const;

    TMoColorPicker* picker_ = nullptr;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoPartsColorEditor> instance_;
};

// The window from its construction to its destruction, else null.
extern TMoPartsColorEditor* gPartsColorEditor;
