#pragma once
// A row of the dialogs' check lists: an item of the list's attribute style
// with a check box at its left and a white text filling the rest. The
// caller sets the box's tag, handlers and state.

#include "platform/rtl/UnicodeString.h"

class TCheckBox;
class TListBox;
class TListBoxItem;
class TText;

struct MoCheckListRow {
    TListBoxItem* item = nullptr;
    TCheckBox* box = nullptr;
    TText* text = nullptr;
};

// Adds the row at the end of the list.
MoCheckListRow MoAddCheckListRow(TListBox* list, const UnicodeString& text);
