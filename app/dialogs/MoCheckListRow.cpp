#include "app/dialogs/MoCheckListRow.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MoCheckListRow MoAddCheckListRow(TListBox* list, const UnicodeString& text) {
    MoCheckListRow row;
    row.item = new TListBoxItem(list);
    row.item->SetStyleLookup(u"ProjectOptionAttributeItemStyle");
    row.item->Margins()->SetTop(3);
    row.item->Margins()->SetLeft(3);
    row.box = new TCheckBox(row.item);
    row.box->SetName(u"Checkbox");
    row.box->SetParent(row.item);
    row.box->SetAlign(TAlignLayout::Left);
    row.box->SetWidth(19);
    row.box->SetStyleLookup(u"MoCheckBoxStyle");
    row.box->Margins()->SetLeft(3);
    row.text = new TText(row.item);
    row.text->SetParent(row.item);
    row.text->SetAlign(TAlignLayout::Client);
    row.text->SetText(text);
    row.text->SetColor(0xFFFFFFFF);
    row.text->SetHitTest(false);
    row.text->SetHorzTextAlign(TTextAlign::Leading);
    row.text->SetVertTextAlign(TTextAlign::Center);
    row.text->Margins()->SetLeft(3);
    row.item->SetParent(list);
    return row;
}
