/*
 * Edits a colour blend value in place and passes it on to the key after each change. Open takes
 * the value and the optional request, fills the controls and hooks up the shared colour picker; a
 * click on a colour button chooses the active colour, and ColorPickerChange stores what is picked
 * there. Changes end in writeValue, which turns undo recording off after its first write, and
 * FormClose turns it on again. value_ and activeColor_ point into the caller's object, which must
 * therefore live until the window has closed.
 */
#include "app/dialogs/TMoColorBlendEditor.h"

#include "app/dialogs/MoDialogKeys.h"
#include "app/dialogs/MoValueListPopup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editors/colorpicker/TMoColorPicker.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoColorAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

MO_DEFINE_CLASS(TMoColorBlendEditor, TForm)

TMoColorBlendEditor* gColorBlendEditor = nullptr;

namespace {

// Keeps red, green and blue and puts alpha into the top byte: opaque red 0xFFFF0000 with alpha
// 0x80 becomes 0x80FF0000. alpha must lie within 0 to 255, as higher bits are lost in the shift.
TAlphaColor withAlpha(const MoColorValue& value, unsigned alpha) {
    return (value.rgba.toAlphaColor() & 0x00FFFFFFu) | (TAlphaColor(alpha) << 24);
}

// Replaces only the points of a local gradient and hands it back whole, so its other properties
// stay as the form set them.
void setGradient(TRectangle* rect, TAlphaColor from, TAlphaColor to) {
    TGradient gradient = rect->Fill()->Gradient();
    gradient.Points = {{from, 0}, {to, 1}};
    rect->Fill()->SetGradient(gradient);
}

}  // namespace

TMoColorBlendEditor::TMoColorBlendEditor(TComponent* owner) : TForm(owner) {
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
    BindHandler(u"FormCreate", &TMoColorBlendEditor::FormCreate);
    BindHandler(u"FormShow", &TMoColorBlendEditor::FormShow);
    BindHandler(u"FormClose", &TMoColorBlendEditor::FormClose);
    BindHandler(u"FormKeyDown", &TMoColorBlendEditor::FormKeyDown);
    BindHandler(u"BlendTypePopupBoxChange", &TMoColorBlendEditor::BlendTypePopupBoxChange);
    BindHandler(u"ResetButtonClick", &TMoColorBlendEditor::ResetButtonClick);
    LoadResource(u"MoColorBlendEditor");
    gColorBlendEditor = this;
    // Needs BlendTypePopupBox, so it comes after the form has been loaded.
    setProject(gController.getProject());
}

TMoColorBlendEditor::~TMoColorBlendEditor() {
    // A window destroyed in the middle of an opening leaves recording on.
    if (edited_) MoEditOperations::setUndoRecording(true);
    // Cleared only if it still names this window, so that another one registered since is not
    // lost.
    if (gColorBlendEditor == this) gColorBlendEditor = nullptr;
}

void TMoColorBlendEditor::FormCreate(TObject*) {
    SetCaption(formatStringTableText(u"CaptionColorBlend"));
    // The text each control was loaded with serves as its string table key, so this may run only
    // once: a second pass would look up the translated text.
    for (TTextControl* control : std::initializer_list<TTextControl*>{SingleRadioButton, VertexRadioButton, ResetButton})
        control->SetText(formatStringTableText(control->Text()));
    BlendTypeText->SetText(formatStringTableText(BlendTypeText->Text()));
    // One handler serves the five buttons and tells them apart by the sender.
    for (TColorButton* button : {SingleColorButton, LTVertexColorButton, RTVertexColorButton, LBVertexColorButton,
                                 RBVertexColorButton})
        button->OnClick = TNotifyEvent(this, &TMoColorBlendEditor::ColorButtonClick);
    for (TRadioButton* button : {SingleRadioButton, VertexRadioButton})
        button->OnClick = TNotifyEvent(this, &TMoColorBlendEditor::TargetRadioButtonClick);
}

void TMoColorBlendEditor::setProject(MoProject* project) {
    // Filling the popup box may raise its change event, which must not be stored as a choice of
    // the user.
    MoScopedValue<bool> updating(&updating_, true);
    project_ = project;
    if (project_) fillPopupBox(BlendTypePopupBox, project_->supportedColorBlendTypes.data());
}

// -1 stands for the colour of the whole part, 0 to 3 for left top, right top, left bottom and
// right bottom. value_ must be set, and corner is not checked against 3.
MoColorValue& TMoColorBlendEditor::colorOf(int corner) {
    return corner < 0 ? value_->color : value_->colors[static_cast<std::size_t>(corner)];
}

void TMoColorBlendEditor::Open(MoColorBlendAnime* value, const MoKeyEditRequest* request) {
    setProject(gController.getProject());
    MoScopedValue<bool> updating(&updating_, true);
    TCommonCustomForm* main = Application->MainForm();
    MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    value_ = value;
    request_.reset();
    if (request) request_ = *request;
    edited_ = false;
    // With no value the controls keep their old contents, and the handlers do nothing as they test
    // value_.
    if (!value_) return;
    SingleColorButton->SetColor(value_->color.rgba.toAlphaColor());
    TColorButton* corners[] = {LTVertexColorButton, RTVertexColorButton, LBVertexColorButton, RBVertexColorButton};
    for (int i = 0; i < 4; ++i) corners[i]->SetColor(colorOf(i).rgba.toAlphaColor());
    // An active button and colour are chosen at once, so a picker change has a place to go even
    // before a colour button is clicked.
    if (value_->target == MoColorBlendTarget::vertex) {
        VertexRadioButton->SetIsChecked(true);
        activeButton_ = LTVertexColorButton;
        activeColor_ = &value_->colors[0];
    } else {
        SingleRadioButton->SetIsChecked(true);
        activeButton_ = SingleColorButton;
        activeColor_ = &value_->color;
    }
    activeCorner_ = 0;
    BlendTypePopupBox->SetItemIndex(
        project_ ? indexInValueList(project_->supportedColorBlendTypes.data(), value_->blendType) : -1);
    if (gColorPicker) {
        gColorPicker->Init(true, !(project_ && project_->settings_.strictVer4));
        // The picker is shared through its global, so its change handler is pointed here again at
        // each opening.
        gColorPicker->OnColorChange = TNotifyEvent(this, &TMoColorBlendEditor::ColorPickerChange);
    }
    updatePreview();
}

// Returns only after the window has closed, so a local variable of the caller will do as value.
void TMoColorBlendEditor::Edit(MoColorBlendAnime& value, const MoKeyEditRequest& request) {
    Open(&value, &request);
    MoShowModal(this);
}

// Shows four corners with two diagonal gradients, one from colour 0 to 3 and one from 2 to 1. The
// first is drawn with alpha 0x80, about half, in place of the colour's own. For a single colour
// both ends are equal, which gives two flat areas.
void TMoColorBlendEditor::updatePreview() {
    if (!value_) return;
    if (value_->target == MoColorBlendTarget::vertex) {
        setGradient(ColorRectLT2RB, withAlpha(value_->colors[0], 0x80), withAlpha(value_->colors[3], 0x80));
        setGradient(ColorRectLB2RT, value_->colors[2].rgba.toAlphaColor(), value_->colors[1].rgba.toAlphaColor());
    } else {
        const TAlphaColor c = withAlpha(value_->color, 0x80);
        setGradient(ColorRectLT2RB, c, c);
        setGradient(ColorRectLB2RT, c, c);
    }
}

void TMoColorBlendEditor::writeValue() {
    if (!value_ || !gEditOperations) return;
    // The former state is kept and put back at the end, so a caller that had switched view updates
    // off finds them still off.
    const bool viewUpdates = MoUndoBuffer::setViewUpdateEnabled(false);
    if (request_) {
        request_->value = MoKeyEditValue(static_cast<const MoColorBlendAnime*>(value_));
        gEditOperations->applyKeyEditRequest(*request_, true);
    } else {
        gEditOperations->setKeyValue(MoAttributeKind::VCOL, *value_, false, nullptr, -1, nullptr, nullptr);
    }
    MoUndoBuffer::setViewUpdateEnabled(viewUpdates);
    // Tested after the write, so the first one still runs with recording on. With three picker
    // changes in a row, the first is recorded and the second and third are not.
    if (!edited_) {
        MoEditOperations::setUndoRecording(false);
        edited_ = true;
    }
}

void TMoColorBlendEditor::ColorButtonClick(TObject* sender) {
    if (updating_ || !value_) return;
    MoScopedValue<bool> updating(&updating_, true);
    if (sender == SingleColorButton) activeCorner_ = -1;
    else if (sender == LTVertexColorButton) activeCorner_ = 0;
    else if (sender == RTVertexColorButton) activeCorner_ = 1;
    else if (sender == LBVertexColorButton) activeCorner_ = 2;
    else if (sender == RBVertexColorButton) activeCorner_ = 3;
    else return;
    // An unknown sender has returned by now, so the active button is one of the five.
    activeButton_ = dynamic_cast<TColorButton*>(sender);
    {
        // The target follows the button: a corner colours per vertex.
        const bool firstChange = !edited_;
        // TargetRadioButtonClick returns at once while updating_ is set, so the flag is lowered
        // for this block and raised again after it.
        MoScopedValue<bool> handlersOn(&updating_, false);
        TRadioButton* target = activeCorner_ < 0 ? SingleRadioButton : VertexRadioButton;
        target->SetIsChecked(true);
        TargetRadioButtonClick(target);
        if (firstChange) MoUndoBuffer::updateView();
    }
    activeColor_ = &colorOf(activeCorner_);
    if (!gColorPicker) return;
    gColorPicker->SetLeft(Left());
    gColorPicker->SetTop(Top());
    // The picker counts the rate in whole steps of 0 to 255 and the fraction is cut off: 0.5 gives
    // 127.5, so 127, which ColorPickerChange would turn back into about 0.498.
    gColorPicker->rate = static_cast<int>(std::trunc(activeColor_->rate * 255));
    // ColorPickerChange does not test updating_, so the active colour and the picker's rate are
    // set first; an event raised by this call then stores the right rate in the right colour.
    gColorPicker->SetColor(activeColor_->rgba.toAlphaColorRec());
    gColorPicker->Open(this, nullptr);
}

void TMoColorBlendEditor::ColorPickerChange(TObject*) {
    if (!gColorPicker || !activeColor_ || !value_) return;
    activeColor_->rgba.fromAlphaColor(gColorPicker->color);
    activeColor_->rate = static_cast<float>(gColorPicker->rate) / 255.0f;
    if (activeButton_) activeButton_->SetColor(activeColor_->rgba.toAlphaColor());
    updatePreview();
    writeValue();
}

void TMoColorBlendEditor::TargetRadioButtonClick(TObject* sender) {
    if (updating_ || !value_) return;
    MoScopedValue<bool> updating(&updating_, true);
    value_->target = sender == SingleRadioButton ? MoColorBlendTarget::whole : MoColorBlendTarget::vertex;
    updatePreview();
    writeValue();
}

void TMoColorBlendEditor::BlendTypePopupBoxChange(TObject*) {
    const int index = BlendTypePopupBox->ItemIndex();
    if (updating_ || index < 0 || !value_ || !project_) return;
    MoScopedValue<bool> updating(&updating_, true);
    // The index counts in the project's list, which works because setProject changes project_ and
    // refills the box together.
    value_->blendType = project_->supportedColorBlendTypes[static_cast<std::size_t>(index)];
    writeValue();
}

void TMoColorBlendEditor::ResetButtonClick(TObject*) {
    if (updating_ || !value_) return;
    MoScopedValue<bool> updating(&updating_, true);
    // Only the rates of the current target go to zero; the colours, the blend type and the other
    // target's rates stay.
    if (value_->target == MoColorBlendTarget::vertex)
        for (MoColorValue& corner : value_->colors) corner.rate = 0.0f;
    else
        value_->color.rate = 0.0f;
    updatePreview();
    writeValue();
}

void TMoColorBlendEditor::FormShow(TObject*) {
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void TMoColorBlendEditor::FormClose(TObject*, TCloseAction&) {
    // Has to come before recording is turned on again: if this is the first write of the opening,
    // writeValue itself turns recording off.
    writeValue();
    edited_ = false;
    MoEditOperations::setUndoRecording(true);
    // The writes ran with view updates switched off, so the view is brought up to date here.
    MoUndoBuffer::updateView();
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
    SetModalResult(mrClose);
}

void TMoColorBlendEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}

void TMoColorBlendEditor::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    MoDialogKeyDown(this, key, keyChar, shift);
}
