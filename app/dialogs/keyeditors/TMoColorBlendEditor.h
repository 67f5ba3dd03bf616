#pragma once
// The editor of one colour-blend key (VCOL): one colour for the whole part
// or one per corner, each with its blend rate, and the blend operation the
// project's player allows. Every change is written to the key at once, so
// the canvas shows it live; one opening makes at most one undo step (the
// first write is recorded, the later ones are not, until the window
// closes). One window for the run, shown modally by its caller.

#include "app/dialogs/keyeditors/MoColorKeyEditor.h"
#include "app/foundation/MoInstancePointer.h"

class MoColorBlendAnime;

class TMoColorBlendEditor : public MoColorKeyEditor {
    MO_DECLARE_CLASS(TMoColorBlendEditor)
public:
    explicit TMoColorBlendEditor(TComponent* owner);
    ~TMoColorBlendEditor() override;

    // Fills the blend operations from the project's list (none: nothing).
    void setProject(MoProject* project) { takeProject(project); }
    // Prepares one opening on the caller's value (edited in place) and
    // request (null: the current part's key at the current frame); shows
    // nothing.
    void Open(MoColorBlendAnime* value, const MoKeyEditRequest* request);
    // Open, then modal until it closes.
    void Edit(MoColorBlendAnime& value, const MoKeyEditRequest& request);
    void CommitValue() override;

    void FormCreate(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ResetButtonClick(TObject* sender);
    // The picker's colour changed: it goes into the current colour.
    void ColorPickerChange(TObject* sender);

private:
    const MoBlendType* blendTypes() const override;
    void blendTypeStored(MoBlendType old) override;
    void pickColor() override;
    MoColorBlendAnime* value() const;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoColorBlendEditor> instance_;
};

// The window from its construction to its destruction, else null.
extern TMoColorBlendEditor* gColorBlendEditor;
