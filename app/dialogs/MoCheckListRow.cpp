/*
 * Builds one row as a small control tree: the item is parent to the box and the text, and the
 * caller gets pointers to item and box. The change handler is attached here, so a state the caller
 * sets afterwards is set with the handler already in place.
 */
#include "app/dialogs/MoCheckListRow.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MoCheckListRow MoAddCheckListRow(TListBox* list, const UnicodeString& text, const TNotifyEvent& onChange) {
    MoCheckListRow row;
    row.item = new TListBoxItem(list);
    row.item->SetStyleLookup(u"ProjectOptionAttributeItemStyle");
    row.item->Margins()->SetTop(3);
    row.item->Margins()->SetLeft(3);
    row.item->SetTabStop(false);
    row.box = new TCheckBox(row.item);
    row.box->SetParent(row.item);
    row.box->SetAlign(TAlignLayout::Left);
    row.box->SetWidth(19);
    row.box->SetStyleLookup(u"MoCheckBoxStyle");
    row.box->Margins()->SetLeft(3);
    row.box->SetTabStop(false);
    row.box->OnChange = onChange;
    auto* label = new TText(row.item);
    label->SetParent(row.item);
    label->SetAlign(TAlignLayout::Client);
    label->SetText(text);
    label->SetColor(0xFFFFFFFFu);
    label->Font()->SetSize(11);
    label->SetHorzTextAlign(TTextAlign::Leading);
    label->SetVertTextAlign(TTextAlign::Center);
    label->Margins()->SetLeft(3);
    // With hit testing off, a click on the text reaches the item beneath it.
    label->SetHitTest(false);
    // The item joins the list last, complete with its children.
    row.item->SetParent(list);
    return row;
}
