#pragma once
// The editor of one colour-blend key (VCOL): one colour for the whole part
// or one per corner, each with its blend rate, and the blend operation the
// project's player allows. Every change is written to the key at once, so
// the canvas shows it live; one opening makes at most one undo step (the
// first write is recorded, the later ones are not, until the window
// closes). One window for the run, shown modally by its caller.

#include "app/editing/MoKeyEditRequest.h"
#include "platform/ui/Forms.h"

#include <optional>

class MoColorBlendAnime;
class MoColorValue;
class MoProject;
class TButton;
class TColorButton;
class TPopupBox;
class TRadioButton;
class TRectangle;
class TText;

class TMoColorBlendEditor : public TForm {
    MO_DECLARE_CLASS(TMoColorBlendEditor)
public:
    explicit TMoColorBlendEditor(TComponent* owner);
    ~TMoColorBlendEditor() override;

    // Fills the blend operations from the project's list (none: nothing).
    void setProject(MoProject* project);
    // Prepares one opening on the caller's value (edited in place) and
    // request (null: the current part's key at the current frame); shows
    // nothing.
    void Open(MoColorBlendAnime* value, const MoKeyEditRequest* request);
    // Open, then modal until it closes.
    void Edit(MoColorBlendAnime& value, const MoKeyEditRequest& request);

    // Form resource fields.
    TRectangle* Background = nullptr;
    TRadioButton* SingleRadioButton = nullptr;
    TColorButton* SingleColorButton = nullptr;
    TRadioButton* VertexRadioButton = nullptr;
    TColorButton* LTVertexColorButton = nullptr;
    TColorButton* RTVertexColorButton = nullptr;
    TColorButton* LBVertexColorButton = nullptr;
    TColorButton* RBVertexColorButton = nullptr;
    TText* BlendTypeText = nullptr;
    TPopupBox* BlendTypePopupBox = nullptr;
    TRectangle* ColorRectLB2RT = nullptr;
    TRectangle* ColorRectLT2RB = nullptr;
    TButton* ResetButton = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ColorButtonClick(TObject* sender);
    void TargetRadioButtonClick(TObject* sender);
    void BlendTypePopupBoxChange(TObject* sender);
    void ResetButtonClick(TObject* sender);
    // The picker's colour changed: it goes into the active colour.
    void ColorPickerChange(TObject* sender);
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

private:
    MoColorValue& colorOf(int corner);
    void updatePreview();
    void writeValue();

    MoProject* project_ = nullptr;
    MoColorBlendAnime* value_ = nullptr;
    std::optional<MoKeyEditRequest> request_;
    MoColorValue* activeColor_ = nullptr;
    TColorButton* activeButton_ = nullptr;
    int activeCorner_ = -1;
    // The first write since Open has been made (and recording is off).
    bool edited_ = false;
    bool updating_ = false;
};

// The window from its construction to its destruction, else null.
extern TMoColorBlendEditor* gColorBlendEditor;
