// The signal settings editor's structural edits: add, remove and move at
// each of the five levels, in the working copies. A new entry's id is the
// count before it; the row that takes a removed entry's place is selected.
#include "app/dialogs/TSignalSettingsEditor.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/ListBox.h"

#include <utility>

namespace {

using Rebuild = void (TSignalSettingsEditor::*)();
using Select = void (TSignalSettingsEditor::*)(TObject*);

// The new entry's index is the count taken before push_back: with three entries n is 3, the row of
// the fourth. The rebuild runs before the selection so that the list box has the new row to
// select. T is deduced from the vector and from the entry, so the two types must match.
template <typename T>
void addEntry(TSignalSettingsEditor& editor, std::vector<T>* entries, T entry, Rebuild rebuild, TListBox* list) {
    if (!entries) return;
    const int n = static_cast<int>(entries->size());
    entries->push_back(std::move(entry));
    (editor.*rebuild)();
    list->SetItemIndex(n);
}

// The row comes from the list box and is checked against the vector, so with nothing selected (-1)
// or a row past the end nothing is erased. The count n is the one before the erase, and the choice
// of the next row relies on that.
template <typename T>
void removeEntry(TSignalSettingsEditor& editor, std::vector<T>* entries, Rebuild rebuild, TListBox* list,
                 Select select) {
    if (!entries) return;
    int i = list->ItemIndex();
    const int n = static_cast<int>(entries->size());
    if (i < 0 || i >= n) return;
    entries->erase(entries->begin() + i);
    (editor.*rebuild)();
    // With three entries, removing row 1 keeps index 1, now the former row 2; removing row 2 gives
    // 2 >= 2 and selects row 1. Removing a sole entry gives 0 >= 0 and index -1, no selection.
    if (i >= n - 1) i = n - 2;
    list->SetItemIndex(i);
    // An empty list: the level's fields empty and disabled.
    if (i < 0) (editor.*select)(nullptr);
}

// Both indexes are checked here, so the move buttons can pass a neighbour untested: up from row 0
// asks for -1, down from the last row for n, and with nothing selected a is -1; these return
// before the swap. The selection goes to b to follow the moved entry, so repeated clicks carry the
// same one on.
template <typename T>
void swapEntries(TSignalSettingsEditor& editor, std::vector<T>* entries, int a, int b, Rebuild rebuild,
                 TListBox* list) {
    if (!entries) return;
    const int n = static_cast<int>(entries->size());
    if (a < 0 || a >= n || b < 0 || b >= n) return;
    std::swap((*entries)[static_cast<std::size_t>(a)], (*entries)[static_cast<std::size_t>(b)]);
    (editor.*rebuild)();
    list->SetItemIndex(b);
}

// Needs a T whose id takes a UnicodeString; list items have a number as id and are filled in
// ButtonAddItemClick instead.
template <typename T>
T withId(UnicodeString id) {
    T entry;
    entry.id = std::move(id);
    return entry;
}

UnicodeString countText(std::size_t n) { return Format(u"%d", {static_cast<int>(n)}); }

}  // namespace

using E = TSignalSettingsEditor;

void E::ButtonAddCommandClick(TObject*) {
    addEntry(*this, &commandsCopy, withId<MoSignalCommandSettings>(countText(commandsCopy.size())),
             &E::ApplyToCommands, ListBoxCommands);
}
void E::ButtonRemoveCommandClick(TObject*) {
    removeEntry(*this, &commandsCopy, &E::ApplyToCommands, ListBoxCommands, &E::ListBoxCommandsChange);
}
void E::ButtonMoveUpCommandClick(TObject*) { SwapCommands(ListBoxCommands->ItemIndex(), ListBoxCommands->ItemIndex() - 1); }
void E::ButtonMoveDownCommandClick(TObject*) {
    SwapCommands(ListBoxCommands->ItemIndex(), ListBoxCommands->ItemIndex() + 1);
}
// Whole entries change places, ids included, so after a move an id no longer tells the position.
void E::SwapCommands(int a, int b) { swapEntries(*this, &commandsCopy, a, b, &E::ApplyToCommands, ListBoxCommands); }

void E::ButtonAddValueClick(TObject*) {
    addEntry(*this, &valuesCopy, withId<MoSignalValueSettings>(countText(valuesCopy.size())), &E::ApplyToValues,
             ListBoxValues);
}
void E::ButtonRemoveValueClick(TObject*) {
    removeEntry(*this, &valuesCopy, &E::ApplyToValues, ListBoxValues, &E::ListBoxValuesChange);
}
void E::ButtonMoveUpValueClick(TObject*) { SwapValues(ListBoxValues->ItemIndex(), ListBoxValues->ItemIndex() - 1); }
void E::ButtonMoveDownValueClick(TObject*) { SwapValues(ListBoxValues->ItemIndex(), ListBoxValues->ItemIndex() + 1); }
void E::SwapValues(int a, int b) { swapEntries(*this, &valuesCopy, a, b, &E::ApplyToValues, ListBoxValues); }

void E::ButtonAddParamClick(TObject*) {
    // This test must come first: the count for the id and the address of params are both taken
    // through currentValue, before addEntry could test its pointer.
    if (!currentValue) return;
    addEntry(*this, &currentValue->params, withId<MoSignalParamSettings>(countText(currentValue->params.size())),
             &E::ApplyToParams, ListBoxParams);
}
void E::ButtonRemoveParamClick(TObject*) {
    if (!currentValue) return;
    removeEntry(*this, &currentValue->params, &E::ApplyToParams, ListBoxParams, &E::ListBoxParamsChange);
}
void E::ButtonMoveUpParamClick(TObject*) { SwapParams(ListBoxParams->ItemIndex(), ListBoxParams->ItemIndex() - 1); }
void E::ButtonMoveDownParamClick(TObject*) { SwapParams(ListBoxParams->ItemIndex(), ListBoxParams->ItemIndex() + 1); }
void E::SwapParams(int a, int b) {
    if (currentValue) swapEntries(*this, &currentValue->params, a, b, &E::ApplyToParams, ListBoxParams);
}

void E::ButtonAddListClick(TObject*) {
    addEntry(*this, &listsCopy, withId<MoSignalListSettings>(countText(listsCopy.size())), &E::ApplyToLists,
             ListBoxLists);
}
void E::ButtonRemoveListClick(TObject*) {
    removeEntry(*this, &listsCopy, &E::ApplyToLists, ListBoxLists, &E::ListBoxListsChange);
}
void E::ButtonMoveUpListClick(TObject*) { SwapLists(ListBoxLists->ItemIndex(), ListBoxLists->ItemIndex() - 1); }
void E::ButtonMoveDownListClick(TObject*) { SwapLists(ListBoxLists->ItemIndex(), ListBoxLists->ItemIndex() + 1); }
void E::SwapLists(int a, int b) { swapEntries(*this, &listsCopy, a, b, &E::ApplyToLists, ListBoxLists); }

void E::ButtonAddItemClick(TObject*) {
    if (!currentList) return;
    // The id is a number here: in a list that has two items the new one gets 2.
    MoSignalListItem item;
    item.id = static_cast<int>(currentList->items.size());
    addEntry(*this, &currentList->items, item, &E::ApplyToItems, ListBoxItems);
}
void E::ButtonRemoveItemClick(TObject*) {
    if (!currentList) return;
    removeEntry(*this, &currentList->items, &E::ApplyToItems, ListBoxItems, &E::ListBoxItemsChange);
}
void E::ButtonMoveUpItemClick(TObject*) { SwapItems(ListBoxItems->ItemIndex(), ListBoxItems->ItemIndex() - 1); }
void E::ButtonMoveDownItemClick(TObject*) { SwapItems(ListBoxItems->ItemIndex(), ListBoxItems->ItemIndex() + 1); }
void E::SwapItems(int a, int b) {
    // The address is taken through currentList, so the null test cannot be left to swapEntries;
    // the index checks can.
    if (currentList) swapEntries(*this, &currentList->items, a, b, &E::ApplyToItems, ListBoxItems);
}
