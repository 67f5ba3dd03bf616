/*
 * Edits the colour of a part, either one colour for the whole or one for each corner, together
 * with its blend type. Open binds the editor to the caller's value, which it changes in place and
 * does not own; Edit does the same and then runs it modally. A colour button selects a slot and
 * opens the shared colour picker, whose changes come back through currentColor_. Each edit updates
 * the preview and is committed at once through run_ and request_. The flag rebuilding_ tells the
 * handlers to ignore changes that code makes to the controls.
 */
#include "app/editors/curve/TMoPartsColorEditor.h"

#include "app/dialogs/MoValueListPopup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/MoEditOperations.h"
#include "app/editors/colorpicker/TMoColorPicker.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"

#include <cmath>

MO_DEFINE_CLASS(TMoPartsColorEditor, TForm)

TMoPartsColorEditor* gPartsColorEditor = nullptr;

namespace {

TAlphaColor withAlpha(const MoColorValue& value, int alpha) {
    // The alpha is the top byte: FF336699 with alpha 128 becomes 80336699. The value has to lie in
    // 0 to 255.
    return (value.rgba.toAlphaColor() & 0x00FFFFFFu) | (TAlphaColor(alpha) << 24);
}

void setGradient(TRectangle* rect, TAlphaColor from, TAlphaColor to) {
    // The present gradient is copied and only its two points are replaced, so its other settings
    // stay. Equal colours at both ends give a flat fill.
    TGradient gradient = rect->Fill()->Gradient();
    gradient.Points = {{from, 0}, {to, 1}};
    rect->Fill()->SetGradient(gradient);
}

// The view updates wait while a commit runs, whatever becomes of it.
struct ViewUpdatesHeld {
    ViewUpdatesHeld() { MoUndoBuffer::setViewUpdateEnabled(false); }
    ~ViewUpdatesHeld() { MoUndoBuffer::setViewUpdateEnabled(true); }
};

}  // namespace

TMoPartsColorEditor::TMoPartsColorEditor(TComponent* owner) : TForm(owner) {
    BindField(u"Background", Background);
    BindField(u"SingleRadioButton", SingleRadioButton);
    BindField(u"SingleColorButton", SingleColorButton);
    BindField(u"VertexRadioButton", VertexRadioButton);
    BindField(u"LTVertexColorButton", LTVertexColorButton);
    BindField(u"RTVertexColorButton", RTVertexColorButton);
    BindField(u"LBVertexColorButton", LBVertexColorButton);
    BindField(u"RBVertexColorButton", RBVertexColorButton);
    BindField(u"BlendTypeText", BlendTypeText);
    BindField(u"BlendTypePopupBox", BlendTypePopupBox);
    BindField(u"ColorRectLB2RT", ColorRectLB2RT);
    BindField(u"ColorRectLT2RB", ColorRectLT2RB);
    BindField(u"ResetButton", ResetButton);
    BindHandler(u"FormCreate", &TMoPartsColorEditor::FormCreate);
    BindHandler(u"FormShow", &TMoPartsColorEditor::FormShow);
    BindHandler(u"FormClose", &TMoPartsColorEditor::FormClose);
    BindHandler(u"FormKeyDown", &TMoPartsColorEditor::FormKeyDown);
    BindHandler(u"BlendTypePopupBoxChange", &TMoPartsColorEditor::BlendTypePopupBoxChange);
    LoadResource(u"MoPartsColorEditor");
    gPartsColorEditor = this;
    SetName(u"MoPartsColorEditor");
    Rebuild(gController.getProject());
}

TMoPartsColorEditor::~TMoPartsColorEditor() {
    // The global pointer is cleared only if it still names this form; an editor created later has
    // put itself there.
    if (gPartsColorEditor == this) gPartsColorEditor = nullptr;
}

void TMoPartsColorEditor::FormCreate(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) SetStyleBook(book);
    MoLocalizeTexts(this, u"PartsColorEditor_");
    SetCaption(formatStringTableText(u"PartsColorEditorCaption"));
    // The text a control carries at this point serves as its string table key and is replaced by
    // the text found.
    for (TTextControl* control : std::initializer_list<TTextControl*>{SingleRadioButton, VertexRadioButton, ResetButton})
        control->SetText(formatStringTableText(control->Text()));
    BlendTypeText->SetText(formatStringTableText(BlendTypeText->Text()));
    for (TColorButton* button : {SingleColorButton, LTVertexColorButton, RTVertexColorButton, LBVertexColorButton,
                                 RBVertexColorButton})
        button->OnClick = TNotifyEvent(this, &TMoPartsColorEditor::ColorButtonClick);
    for (TRadioButton* button : {SingleRadioButton, VertexRadioButton})
        button->OnClick = TNotifyEvent(this, &TMoPartsColorEditor::TargetRadioButtonClick);
}

// Filling the popup can change its selection; rebuilding_ keeps BlendTypePopupBoxChange from
// writing that into the value. Without a project the list stays as it is.
void TMoPartsColorEditor::Rebuild(MoProject* project) {
    MoScopedValue<bool> rebuilding(&rebuilding_, true);
    project_ = project;
    if (project_) fillPopupBox(BlendTypePopupBox, project_->supportedPartsColorTypes.data());
}

// Index -1 is the whole colour, 0 to 3 are the corners left top, right top, left bottom and right
// bottom. value_ has to be bound, and INT_MAX from slotIndexOf must be sorted out before the call.
MoColorValue& TMoPartsColorEditor::slot(int index) {
    return index < 0 ? value_->color : value_->colors[static_cast<std::size_t>(index)];
}

void TMoPartsColorEditor::showSlots() {
    SingleColorButton->SetColor(value_->color.rgba.toAlphaColor());
    // The order has to match slotIndexOf, or a button would show one corner and edit another.
    TColorButton* corners[] = {LTVertexColorButton, RTVertexColorButton, LBVertexColorButton, RBVertexColorButton};
    for (int i = 0; i < 4; ++i) corners[i]->SetColor(slot(i).rgba.toAlphaColor());
}

int TMoPartsColorEditor::slotIndexOf(TObject* sender) const {
    if (sender == SingleColorButton) return -1;
    if (sender == LTVertexColorButton) return 0;
    if (sender == RTVertexColorButton) return 1;
    if (sender == LBVertexColorButton) return 2;
    if (sender == RBVertexColorButton) return 3;
    // -1 already means the whole colour, so an unknown sender needs a different mark.
    return INT_MAX;
}

// Binds the editor to a value and brings all controls in line with it. The value has to stay alive
// while it is being edited, since only its address is kept. With null the editor stays unbound,
// and the button, radio and popup handlers do nothing.
void TMoPartsColorEditor::Open(MoPartsColorAnime* value, const MoKeyEditRequest* request) {
    Rebuild(gController.getProject());
    MoScopedValue<bool> rebuilding(&rebuilding_, true);
    MoPlaceToolWindowNearMouse(this);
    value_ = value;
    request_.reset();
    if (request) request_ = *request;
    // Ends the run of the former value, so commits for this one do not continue it.
    run_.end();
    if (!value_) return;
    showSlots();
    // The current button and colour are set along with the radio button, so a change from the
    // picker has a place to go before any colour button is clicked.
    if (value_->target == MoColorBlendTarget::vertex) {
        VertexRadioButton->SetIsChecked(true);
        currentButton_ = LTVertexColorButton;
        currentColor_ = &value_->colors[0];
    } else {
        SingleRadioButton->SetIsChecked(true);
        currentButton_ = SingleColorButton;
        currentColor_ = &value_->color;
    }
    colorIndex_ = 0;
    BlendTypePopupBox->SetItemIndex(
        project_ ? indexInValueList(project_->supportedPartsColorTypes.data(), value_->blendType) : -1);
    // A mesh part is coloured as a whole.
    std::vector<MoPart*> parts;
    gController.GetSelectedParts(parts, true);
    // One mesh among the selected parts is enough to hide the corner controls for the whole
    // selection.
    bool mesh = false;
    for (const MoPart* part : parts) mesh = mesh || (part && part->type == MoPartType::mesh);
    for (TControl* control : std::initializer_list<TControl*>{VertexRadioButton, LTVertexColorButton,
                                                               RTVertexColorButton, LBVertexColorButton,
                                                               RBVertexColorButton})
        control->SetVisible(!mesh);
    // The picker is optional: without it the target and the blend type can still be edited. It is
    // shared, so its change event is claimed here and once more before each opening.
    picker_ = gColorPicker;
    if (picker_) {
        picker_->Init(false, true);
        picker_->OnColorChange = TNotifyEvent(this, &TMoPartsColorEditor::OnColorPickerChange);
    }
    UpdatePreview();
}

// The value is changed in place while the modal run lasts, so the caller's object already holds
// the edits when this returns.
void TMoPartsColorEditor::Edit(MoPartsColorAnime& value, const MoKeyEditRequest& request) {
    Open(&value, &request);
    MoRunModalValueEditor(this, run_);
}

void TMoPartsColorEditor::UpdatePreview() {
    if (!value_) return;
    // Two rectangles share the preview. For a whole colour both are filled flat with it at half
    // alpha. For corner colours each carries one diagonal: left top to right bottom at half alpha,
    // left bottom to right top with the alpha of its own colours.
    if (value_->target == MoColorBlendTarget::whole) {
        const TAlphaColor c = withAlpha(value_->color, 128);
        setGradient(ColorRectLT2RB, c, c);
        setGradient(ColorRectLB2RT, c, c);
    } else {
        setGradient(ColorRectLT2RB, withAlpha(value_->colors[0], 128), withAlpha(value_->colors[3], 128));
        setGradient(ColorRectLB2RT, value_->colors[2].rgba.toAlphaColor(), value_->colors[1].rgba.toAlphaColor());
    }
}

void TMoPartsColorEditor::ColorButtonClick(TObject* sender) {
    if (rebuilding_ || !value_) return;
    MoScopedValue<bool> rebuilding(&rebuilding_, true);
    colorIndex_ = INT_MAX;
    colorIndex_ = slotIndexOf(sender);
    if (colorIndex_ == INT_MAX) {
        assertFailed(u"colorIndex_ != INT_MAX", {});
        return;
    }
    currentButton_ = dynamic_cast<TColorButton*>(sender);
    {
        // The target follows the button: a corner colours per vertex.
        const bool committedBefore = run_.committedOnce();
        // Lifts the outer guard for this block only; otherwise TargetRadioButtonClick would return
        // at its first test and the target would not follow the button.
        MoScopedValue<bool> handlersOn(&rebuilding_, false);
        TRadioButton* target = colorIndex_ < 0 ? SingleRadioButton : VertexRadioButton;
        target->SetIsChecked(true);
        TargetRadioButtonClick(target);
        // CommitValue holds the view updates back, so the first commit of a run is brought into
        // view here. Once a commit has been made, later clicks skip it.
        if (!committedBefore) MoUndoBuffer::updateView();
    }
    MoColorPickerOpenParams params;
    bool rateRow = false, alphaRow = true;
    // Mix works with a rate. For the whole colour the picker shows the rate row in place of the
    // alpha row; for a corner the alpha row stays but is captioned as the rate. The other blend
    // types show plain alpha.
    if (value_->blendType == MoBlendType::mix) {
        if (colorIndex_ < 0) {
            rateRow = true;
            alphaRow = false;
        } else {
            params.alphaCaption = formatStringTableText(u"PartsColorEditorRate");
        }
    }
    if (!picker_) return;
    picker_->Init(rateRow, alphaRow);
    picker_->OnColorChange = TNotifyEvent(this, &TMoPartsColorEditor::OnColorPickerChange);
    picker_->SetLeft(Left());
    picker_->SetTop(Top());
    // Moved to the new slot before the picker receives its colour: OnColorPickerChange writes
    // through this pointer, and a change raised while the picker is being set would otherwise
    // overwrite the slot edited before.
    currentColor_ = &slot(colorIndex_);
    // The model keeps the rate as a fraction, the picker in steps up to 255. A rate of 0.5 gives
    // 127.5 and is cut to 127.
    picker_->rate = static_cast<int>(std::trunc(currentColor_->rate * 255));
    picker_->SetColor(currentColor_->rgba.toAlphaColorRec());
    picker_->Open(this, &params);
}

// Writes straight into the bound value and commits each change the picker reports, not only the
// last one.
void TMoPartsColorEditor::OnColorPickerChange(TObject*) {
    if (!picker_ || !currentColor_) return;
    currentColor_->rgba.fromAlphaColor(picker_->color);
    // The way back from the picker's steps: 127 becomes about 0.498, so a rate of 0.5 does not
    // return exactly.
    currentColor_->rate = static_cast<float>(picker_->rate) * (1.0f / 255.0f);
    if (currentButton_) currentButton_->SetColor(currentColor_->rgba.toAlphaColor());
    UpdatePreview();
    CommitValue();
}

void TMoPartsColorEditor::TargetRadioButtonClick(TObject* sender) {
    if (rebuilding_ || !value_) return;
    MoScopedValue<bool> rebuilding(&rebuilding_, true);
    // Any sender but the single button means the corners; ColorButtonClick relies on this when it
    // passes the radio button itself.
    value_->target = sender == SingleRadioButton ? MoColorBlendTarget::whole : MoColorBlendTarget::vertex;
    // With invalid as the old type the check returns at once: changing the target keeps all
    // colours, alphas and rates.
    blendtypeParamChack(MoBlendType::invalid);
    UpdatePreview();
    CommitValue();
}

void TMoPartsColorEditor::BlendTypePopupBoxChange(TObject*) {
    const int index = BlendTypePopupBox->ItemIndex();
    if (rebuilding_ || index < 0 || !value_ || !project_) return;
    MoScopedValue<bool> rebuilding(&rebuilding_, true);
    // Kept before the value is overwritten, because the check below has to compare the old type
    // with the new one.
    const MoBlendType old = value_->blendType;
    // The popup was filled from this same list in Rebuild, so an item's index is also the index of
    // its type.
    value_->blendType = project_->supportedPartsColorTypes[static_cast<std::size_t>(index)];
    blendtypeParamChack(old);
    UpdatePreview();
    CommitValue();
}

void TMoPartsColorEditor::blendtypeParamChack(MoBlendType old) {
    if (old == MoBlendType::invalid || !value_) return;
    // Only a step into or out of mix goes on, because alpha and rate change their roles there.
    // From mix to another type everything is reset; between two types other than mix nothing is.
    if ((old == MoBlendType::mix) == (value_->blendType == MoBlendType::mix)) return;
    // From -1 to 3: the whole colour and all four corners, whichever target is active, so no slot
    // keeps an alpha or rate from the other mode. Red, green and blue stay.
    for (int i = -1; i < 4; ++i) {
        slot(i).rgba.a = 255;
        slot(i).rate = 1.0f;
    }
    showSlots();
}

void TMoPartsColorEditor::CommitValue() {
    if (!value_ || !gEditOperations) return;
    // Declared before the commit, so the view updates are switched on again when the function is
    // left, by an exception too.
    ViewUpdatesHeld held;
    MoCommitModalValue(run_, request_, MoAttributeKind::PCOL, *value_);
}

void TMoPartsColorEditor::FormShow(TObject*) {
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void TMoPartsColorEditor::FormClose(TObject*, TCloseAction&) {
    // The order matters: the last state is committed while the run is still open, then the run
    // ends, and only then is the view updated, since the commits themselves held it back.
    CommitValue();
    run_.end();
    MoUndoBuffer::updateView();
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
    // Gives the modal loop started by Edit its result, so that it can return.
    SetModalResult(mrClose);
}

void TMoPartsColorEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (key == vkEscape && Visible()) {
        key = 0;
        keyChar = 0;
        // Closing goes through FormClose, which commits: Escape keeps the edits and does not take
        // them back.
        Close();
    }
}

void TMoPartsColorEditor::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TForm::KeyDown(key, keyChar, shift);
    // The base class has handled Tab by now; clearing the key keeps it from being used again
    // afterwards.
    if (key == vkTab) key = 0;
}
