/*
 * Builds a number box with two step buttons and funnels typed changes and button presses into one
 * OnChange. The box reports through ValueChanged, the buttons through OnSpinEditButtonClick, and
 * stepping_ keeps a press from being reported twice.
 */
#include "app/editors/mesh/MeshEditorNumberSpin.h"

#include "app/foundation/MoScopedValue.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/StdCtrls.h"

MeshEditorNumberSpin::MeshEditorNumberSpin(TControl* parent) {
    base = new TPanel(parent);
    base->SetName(u"MeshEditorNumberSpinBase");
    base->SetStyleLookup(u"MoSpinEditBaseStyle");
    base->Padding()->SetLeft(1);
    base->Padding()->SetTop(1);
    base->Padding()->SetRight(1);
    base->Padding()->SetBottom(1);
    base->SetBounds(0, 0, parent->Width(), parent->Height());
    base->SetParent(parent);

    buttons = new TLayout(base);
    buttons->SetParent(base);
    buttons->SetAlign(TAlignLayout::Right);
    buttons->SetWidth(12);

    numberBox = new MoNumberBox(base);
    numberBox->SetName(u"MeshEditorNumberSpinBox");
    numberBox->SetStyleLookup(u"AttrValue_NumberBoxStyleSub");
    numberBox->TextSettings()->SetHorzAlign(TTextAlign::Center);
    numberBox->SetAlign(TAlignLayout::Client);
    numberBox->SetParent(base);
    // This handler and the buttons' handlers are bound to this object, so it has to live as long
    // as the controls can fire.
    numberBox->OnChange = TNotifyEvent(this, &MeshEditorNumberSpin::ValueChanged);

    // Both buttons share one click handler, which tells them apart by comparing the sender with
    // upButton and downButton.
    auto makeButton = [&](TAlignLayout align, const char16_t* name, const char16_t* style) {
        auto* button = new TSpeedButton(buttons);
        button->SetName(name);
        button->SetParent(buttons);
        button->SetAlign(align);
        button->SetHeight(12);
        button->SetStyleLookup(style);
        button->SetRepeatClick(true);
        button->OnClick = TNotifyEvent(this, &MeshEditorNumberSpin::OnSpinEditButtonClick);
        return button;
    };
    upButton = makeButton(TAlignLayout::Top, u"MeshEditorNumberSpinUp", u"MoSpinEditUpButtonStyle");
    downButton = makeButton(TAlignLayout::Bottom, u"MeshEditorNumberSpinDown", u"MoSpinEditDownButtonStyle");
}

void MeshEditorNumberSpin::ValueChanged(TObject*) {
    // For a typed change the sender passed on is the number box; for a press it is the button.
    if (!stepping_ && OnChange) OnChange(numberBox);
}

void MeshEditorNumberSpin::OnSpinEditButtonClick(TObject* sender) {
    numberBox->SetFocus();
    {
        // The press reports once, below, not also as a value change.
        MoScopedValue<bool> stepping(&stepping_, true);
        if (sender == upButton) numberBox->SetValue(numberBox->Value() + 1);
        else if (sender == downButton) numberBox->SetValue(numberBox->Value() - 1);
    }
    // Runs after the scope has restored stepping_, so a value the handler itself sets in the box
    // is reported again through ValueChanged.
    if (OnChange) OnChange(sender);
}
