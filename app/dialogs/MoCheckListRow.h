#pragma once
// A row of the dialogs' check lists: an item of the list's attribute style
// holding a check box at its left and a white text filling the rest,
// appended to the list.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Events.h"

class TCheckBox;
class TListBox;
class TListBoxItem;

struct MoCheckListRow {
    TListBoxItem* item = nullptr;
    TCheckBox* box = nullptr;
};

MoCheckListRow MoAddCheckListRow(TListBox* list, const UnicodeString& text, const TNotifyEvent& onChange);
