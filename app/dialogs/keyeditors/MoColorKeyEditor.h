#pragma once
// What the colour-blend key editor (TMoColorBlendEditor) and the
// parts-colour editor (TMoPartsColorEditor) share: the form's controls (one
// colour for the whole part or one per corner, the blend type, a preview),
// the slot each colour button shows, the project whose blend types fill
// the pop-up, the preview's gradients, an opening's filling of the
// controls, the handlers, and the modal run whose first commit alone is
// recorded. Each editor keeps its value type, its blend types, the
// picker's rows and placement, and its commit.

#include "app/dialogs/keyeditors/MoModalValueRun.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoEnums.h"
#include "app/shell/MoDialog.h"

#include <optional>

class MoColorAnime;
class MoColorValue;
class MoProject;
class TButton;
class TColorButton;
class TMoColorPicker;
class TPopupBox;
class TRadioButton;
class TRectangle;
class TText;
struct MoColorPickerOpenParams;

class MoColorKeyEditor : public MoDialog {
    MO_DECLARE_CLASS(MoColorKeyEditor)
public:
    // The value written to the key (a commit of the modal run).
    virtual void CommitValue() = 0;
    // Recolours the preview rectangles.
    void UpdatePreview();

    // -1 the single colour, 0 to 3 the corners.
    int colorIndex() const { return colorIndex_; }
    const MoColorValue* currentColor() const { return currentColor_; }

    // ---- handlers (the form's, the five colour buttons' and the two radio buttons')
    // A last commit, the run's end, the queued view updates, the modal result mrClose.
    void FormClose(TObject* sender, TCloseAction& action);
    // The target follows the button, then the picker opens on its colour.
    void ColorButtonClick(TObject* sender);
    void TargetRadioButtonClick(TObject* sender);
    void BlendTypePopupBoxChange(TObject* sender);

    // ---- form resource fields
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

protected:
    // Binds the fields and the shared handlers; the editor binds its own
    // and loads its resource.
    explicit MoColorKeyEditor(TComponent* owner);

    // The project's blend types for this editor's kind, ended by -1.
    virtual const MoBlendType* blendTypes() const = 0;
    // After a new blend type is stored (old: the one before).
    virtual void blendTypeStored(MoBlendType old) = 0;
    // The picker for the current colour: its rows, then openPicker.
    virtual void pickColor() = 0;

    // With updating set: keeps the project and fills the pop-up from its
    // blend types (nothing without a project).
    void takeProject(MoProject* project);
    // FormCreate's shared step: the clicks of the colour and radio buttons
    // bound.
    void bindButtons();
    // Keeps the value and the request of one opening (the run starts anew)
    // and, with a value, fills the controls from it: the five buttons, the
    // target's radio button with its first colour current, the blend type.
    void showValue(MoColorAnime* value, const MoKeyEditRequest* request);
    // The slot of a colour index (-1: the single colour).
    MoColorValue& slot(int index);
    // The five buttons show their slots.
    void showSlots();
    // Places the picker at this window, sets it to the current colour and
    // opens it (modal); the current colour is the slot of colorIndex_.
    void openPicker(TMoColorPicker* picker, const MoColorPickerOpenParams* params);
    // The picker's colour and the rate into the current colour, shown and
    // committed.
    void takePickedColor(const TMoColorPicker& picker, float rate);

    MoProject* project_ = nullptr;
    MoColorAnime* value_ = nullptr;
    std::optional<MoKeyEditRequest> request_;
    MoColorValue* currentColor_ = nullptr;
    TColorButton* currentButton_ = nullptr;
    int colorIndex_ = -1;
    // Set while the window writes its own controls, and while one of its
    // handlers runs: the change events this causes are not the user's.
    bool updating_ = false;
    MoModalRunRecording run_;

private:
    // The slot index of one of the five buttons, INT_MAX for another control.
    int slotIndexOf(TObject* sender) const;
};
