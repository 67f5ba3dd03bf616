#pragma once
// The parts-colour editor: a modal window for a parts-colour key ("PCOL"):
// the whole part or its four corners, the blend type and the five colours
// with their rates, each picked in the shared colour picker. The attribute
// panel's launcher hands it a copy of the key's value and its request
// (Open), runs it (MoRunModalValueEditor) and applies the request once more
// afterwards; every change commits at once, the run's first commit with
// undo, the later ones without. One window per program, gPartsColorEditor.

#include "app/editing/MoKeyEditRequest.h"
#include "app/editors/curve/MoToolWindow.h"
#include "app/foundation/MoEnums.h"

#include <climits>
#include <optional>

class MoColorValue;
class MoPartsColorAnime;
class MoProject;
class TColorButton;
class TMoColorPicker;
class TPopupBox;
class TRadioButton;
class TRectangle;
class TButton;
class TText;

class TMoPartsColorEditor : public TForm {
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
    void Rebuild(MoProject* project);
    void UpdatePreview();
    void CommitValue();

    // ---- handlers
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ColorButtonClick(TObject* sender);
    void TargetRadioButtonClick(TObject* sender);
    void BlendTypePopupBoxChange(TObject* sender);
    void OnColorPickerChange(TObject* sender);
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    // Called after a new blend type is stored: between mix and another
    // type every colour's alpha becomes 255 and its rate 1.
    void blendtypeParamChack(MoBlendType old);

    // -1 the single colour, 0 to 3 the corners.
    int colorIndex() const { return colorIndex_; }
    const MoColorValue* currentColor() const { return currentColor_; }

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

private:
    // The slot of a colour index (-1: the single colour).
    MoColorValue& slot(int index);
    // The five buttons show their slots.
    void showSlots();
    // The slot index of one of the five buttons, INT_MAX for another control.
    int slotIndexOf(TObject* sender) const;

    MoProject* project_ = nullptr;
    TMoColorPicker* picker_ = nullptr;
    MoPartsColorAnime* value_ = nullptr;
    MoColorValue* currentColor_ = nullptr;
    TColorButton* currentButton_ = nullptr;
    int colorIndex_ = -1;
    std::optional<MoKeyEditRequest> request_;
    // Set while the window writes its own controls, and while one of its
    // handlers runs: the change events this causes are not the user's.
    bool rebuilding_ = false;
    MoModalRunRecording run_;
};

// The window from its construction to its destruction, else null.
extern TMoPartsColorEditor* gPartsColorEditor;
