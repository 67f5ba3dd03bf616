#include "app/dialogs/keyeditors/MoColorKeyEditor.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/MoValueListPopup.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoInterpolation.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <climits>
#include <cmath>

MO_DEFINE_CLASS(MoColorKeyEditor, MoDialog)

namespace {

TAlphaColor withAlpha(const MoColorValue& value, unsigned alpha) {
    return (value.rgba.toAlphaColor() & 0x00FFFFFFu) | (TAlphaColor(alpha) << 24);
}

void setGradient(TRectangle* rect, TAlphaColor from, TAlphaColor to) {
    TGradient gradient = rect->Fill()->Gradient();
    gradient.Points = {{from, 0}, {to, 1}};
    rect->Fill()->SetGradient(gradient);
}

}  // namespace

MoColorKeyEditor::MoColorKeyEditor(TComponent* owner) : MoDialog(owner) {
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
    BindHandler(u"FormShow", &MoColorKeyEditor::FormShow);
    BindHandler(u"FormClose", &MoColorKeyEditor::FormClose);
    BindHandler(u"BlendTypePopupBoxChange", &MoColorKeyEditor::BlendTypePopupBoxChange);
}

void MoColorKeyEditor::bindButtons() {
    for (TColorButton* button : {SingleColorButton, LTVertexColorButton, RTVertexColorButton, LBVertexColorButton,
                                 RBVertexColorButton})
        button->OnClick = TNotifyEvent(this, &MoColorKeyEditor::ColorButtonClick);
    for (TRadioButton* button : {SingleRadioButton, VertexRadioButton})
        button->OnClick = TNotifyEvent(this, &MoColorKeyEditor::TargetRadioButtonClick);
}

void MoColorKeyEditor::takeProject(MoProject* project) {
    MoScopedValue<bool> updating(&updating_, true);
    project_ = project;
    if (project_) fillPopupBox(BlendTypePopupBox, blendTypes());
}

MoColorValue& MoColorKeyEditor::slot(int index) {
    return index < 0 ? value_->color : value_->colors[static_cast<std::size_t>(index)];
}

void MoColorKeyEditor::showSlots() {
    SingleColorButton->SetColor(value_->color.rgba.toAlphaColor());
    TColorButton* corners[] = {LTVertexColorButton, RTVertexColorButton, LBVertexColorButton, RBVertexColorButton};
    for (int i = 0; i < 4; ++i) corners[i]->SetColor(slot(i).rgba.toAlphaColor());
}

int MoColorKeyEditor::slotIndexOf(TObject* sender) const {
    if (sender == SingleColorButton) return -1;
    if (sender == LTVertexColorButton) return 0;
    if (sender == RTVertexColorButton) return 1;
    if (sender == LBVertexColorButton) return 2;
    if (sender == RBVertexColorButton) return 3;
    return INT_MAX;
}

void MoColorKeyEditor::showValue(MoColorAnime* value, const MoKeyEditRequest* request) {
    value_ = value;
    request_.reset();
    if (request) request_ = *request;
    run_.end();
    if (!value_) return;
    showSlots();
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
    BlendTypePopupBox->SetItemIndex(project_ ? indexInValueList(blendTypes(), value_->blendType) : -1);
}

void MoColorKeyEditor::UpdatePreview() {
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

void MoColorKeyEditor::ColorButtonClick(TObject* sender) {
    if (updating_ || !value_) return;
    MoScopedValue<bool> updating(&updating_, true);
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
        MoScopedValue<bool> handlersOn(&updating_, false);
        TRadioButton* target = colorIndex_ < 0 ? SingleRadioButton : VertexRadioButton;
        target->SetIsChecked(true);
        TargetRadioButtonClick(target);
        if (!committedBefore) MoUndoBuffer::updateView();
    }
    pickColor();
}

void MoColorKeyEditor::openPicker(TMoColorPicker* picker, const MoColorPickerOpenParams* params) {
    currentColor_ = &slot(colorIndex_);
    if (!picker) return;
    picker->SetLeft(Left());
    picker->SetTop(Top());
    picker->rate = MoTruncToInt(currentColor_->rate * 255);
    picker->SetColor(currentColor_->rgba.toAlphaColorRec());
    picker->Open(this, params);
}

void MoColorKeyEditor::takePickedColor(const TMoColorPicker& picker, float rate) {
    currentColor_->rgba.fromAlphaColor(picker.color);
    currentColor_->rate = rate;
    if (currentButton_) currentButton_->SetColor(currentColor_->rgba.toAlphaColor());
    UpdatePreview();
    CommitValue();
}

void MoColorKeyEditor::TargetRadioButtonClick(TObject* sender) {
    if (updating_ || !value_) return;
    MoScopedValue<bool> updating(&updating_, true);
    value_->target = sender == SingleRadioButton ? MoColorBlendTarget::whole : MoColorBlendTarget::vertex;
    UpdatePreview();
    CommitValue();
}

void MoColorKeyEditor::BlendTypePopupBoxChange(TObject*) {
    const int index = BlendTypePopupBox->ItemIndex();
    if (updating_ || index < 0 || !value_ || !project_) return;
    MoScopedValue<bool> updating(&updating_, true);
    const MoBlendType old = value_->blendType;
    value_->blendType = blendTypes()[index];
    blendTypeStored(old);
}

void MoColorKeyEditor::FormClose(TObject* sender, TCloseAction& action) {
    CommitValue();
    run_.end();
    MoUndoBuffer::updateView();
    MoDialog::FormClose(sender, action);
    SetModalResult(mrClose);
}
