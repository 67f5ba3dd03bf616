/*
 * Makes the framed number box with its up and down buttons and applies their clicks to the box. A
 * press first stops a running playback, then the click, sent on by the owning row, moves the value
 * by step, which the row sets after construction.
 */
#include "app/views/attribute/NumberSpin.h"

#include "app/playback/MoAnimePlayer.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

// The row must already have its item and panel, because both are read here.
NumberSpin::NumberSpin(AttributeRow* owner) : row(owner) {
    TListBoxItem* item = row->item;
    panel = new TPanel(item);
    panel->SetStyleLookup(u"MoSpinEditBaseStyle");
    panel->Padding()->SetLeft(1);
    panel->Padding()->SetTop(1);
    panel->Padding()->SetRight(1);
    panel->Padding()->SetBottom(1);
    panel->SetBounds(142, 0, 80, 24);

    box = new MoNumberBox(panel);
    box->SetAlign(TAlignLayout::Vertical);
    box->SetStyleLookup(u"AttrValue_NumberBoxStyleSub");
    box->OnEnter = TNotifyEvent(row->panel, &TAttributeFloating::FloatingFormControlEnter);
    box->SetTabOrder(1);
    box->TextSettings()->SetHorzAlign(TTextAlign::Center);
    box->mouseWheelDisabled = true;
    box->SetTag(item->ItemIndex());

    column = new TLayout(panel);
    column->SetParent(panel);
    column->SetAlign(TAlignLayout::Right);
    column->SetWidth(12);

    auto makeButton = [&](TAlignLayout align, const char16_t* style) {
        auto* button = new TSpeedButton(column);
        button->SetParent(column);
        button->SetAlign(align);
        button->SetHeight(12);
        button->SetStyleLookup(style);
        button->SetTagObject(box);
        // Holding a button down repeats its click, so the value keeps stepping.
        button->SetRepeatClick(true);
        button->OnMouseDown = TMouseEvent(this, &NumberSpin::OnSpinEditButtonMouseDown);
        return button;
    };
    upButton = makeButton(TAlignLayout::Top, u"MoSpinEditUpButtonStyle");
    downButton = makeButton(TAlignLayout::Bottom, u"MoSpinEditDownButtonStyle");

    // The button column is already in place at the right, so the box fills the width that is left.
    box->SetAlign(TAlignLayout::Client);
    box->SetParent(panel);
}

// With a step of 0.1, a value of 1.5 goes to 1.6 or 1.4. A sender that is neither button only
// moves the focus and the caret.
void NumberSpin::OnSpinEditButtonClick(TObject* sender) {
    box->SetFocus();
    if (sender == upButton)
        box->SetValue(box->Value() + step);
    else if (sender == downButton)
        box->SetValue(box->Value() - step);
    // A position past the end puts the caret behind the last character.
    box->SetCaretPosition(2147483647);
}

void NumberSpin::OnSpinEditButtonMouseDown(TObject*, TMouseButton, TShiftState, float, float) {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    if (player && player->playing) player->stop();
}
