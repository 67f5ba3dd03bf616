#pragma once
// The modal editor of the signal settings (gSignal): commands, values (sets
// of parameters) and lists (sets of items), each level a list with add,
// remove, up and down, and the fields of the selected entry. Everything is
// edited in deep copies taken when the dialog shows; OK puts them into
// gSignal, rebuilds its lookups and saves its file, Cancel drops them.
// Entries refer to each other by id text only and nothing here keeps ids
// unique or references valid. Made by its opener for one use
// (MoOpenSignalSettingsEditor).

#include "app/model/MoSignal.h"
#include "app/shell/MoDialog.h"

#include <vector>

class TButton;
class TEdit;
class TExpander;
class TGroupBox;
class TLabel;
class TListBox;
class TListBoxItem;
class TPopupBox;

class TSignalSettingsEditor : public MoDialog {
    MO_DECLARE_CLASS(TSignalSettingsEditor)
public:
    explicit TSignalSettingsEditor(TComponent* owner);

    // ---- rebuilding one list from the working copies
    void ApplyToCommands();
    void ApplyToValues();
    void ApplyToParams();
    void ApplyToLists();
    void ApplyToItems();

    // ---- structural edits (the sender is not used)
    void ButtonAddCommandClick(TObject* sender);
    void ButtonRemoveCommandClick(TObject* sender);
    void ButtonMoveUpCommandClick(TObject* sender);
    void ButtonMoveDownCommandClick(TObject* sender);
    void ButtonAddValueClick(TObject* sender);
    void ButtonRemoveValueClick(TObject* sender);
    void ButtonMoveUpValueClick(TObject* sender);
    void ButtonMoveDownValueClick(TObject* sender);
    void ButtonAddParamClick(TObject* sender);
    void ButtonRemoveParamClick(TObject* sender);
    void ButtonMoveUpParamClick(TObject* sender);
    void ButtonMoveDownParamClick(TObject* sender);
    void ButtonAddListClick(TObject* sender);
    void ButtonRemoveListClick(TObject* sender);
    void ButtonMoveUpListClick(TObject* sender);
    void ButtonMoveDownListClick(TObject* sender);
    void ButtonAddItemClick(TObject* sender);
    void ButtonRemoveItemClick(TObject* sender);
    void ButtonMoveUpItemClick(TObject* sender);
    void ButtonMoveDownItemClick(TObject* sender);
    // Each exchanges the entries at a and b and selects b; nothing unless
    // both are positions of the level's list.
    void SwapCommands(int a, int b);
    void SwapValues(int a, int b);
    void SwapParams(int a, int b);
    void SwapLists(int a, int b);
    void SwapItems(int a, int b);

    // ---- selection: the handlers read the list's selected row
    void ListBoxCommandsChange(TObject* sender);
    void ListBoxValuesChange(TObject* sender);
    void ListBoxParamsChange(TObject* sender);
    void ListBoxListsChange(TObject* sender);
    void ListBoxItemsChange(TObject* sender);

    // ---- fields of the selected entries
    void EditCommandIdChange(TObject* sender);
    void EditCommandNameChange(TObject* sender);
    void PopupBoxCommandValueIdChange(TObject* sender);
    void EditValueIdChange(TObject* sender);
    void EditParamIdChange(TObject* sender);
    void EditParamNameChange(TObject* sender);
    void PopupBoxParamTypeChange(TObject* sender);
    void PopupBoxParamListIdChange(TObject* sender);
    void EditListIdChange(TObject* sender);
    void EditItemIdChange(TObject* sender);
    void EditItemNameChange(TObject* sender);

    void FormShow(TObject* sender);
    void ButtonOKClick(TObject* sender);

    // The working copies and the records of the selected rows (null: none).
    std::vector<MoSignalCommandSettings> commandsCopy;
    std::vector<MoSignalValueSettings> valuesCopy;
    std::vector<MoSignalListSettings> listsCopy;
    MoSignalCommandSettings* currentCommand = nullptr;
    MoSignalValueSettings* currentValue = nullptr;
    MoSignalParamSettings* currentParam = nullptr;
    MoSignalListSettings* currentList = nullptr;
    MoSignalListItem* currentItem = nullptr;

    // Form resource fields.
    TExpander* ExpanderCommands = nullptr;
    TExpander* ExpanderValues = nullptr;
    TExpander* ExpanderLists = nullptr;
    TListBox* ListBoxCommands = nullptr;
    TGroupBox* GroupBoxCommand = nullptr;
    TLabel* LabelCommandId = nullptr;
    TLabel* LabelCommandName = nullptr;
    TLabel* LabelCommandValueId = nullptr;
    TEdit* EditCommandId = nullptr;
    TEdit* EditCommandName = nullptr;
    TPopupBox* PopupBoxCommandValueId = nullptr;
    TListBox* ListBoxValues = nullptr;
    TGroupBox* GroupBoxValue = nullptr;
    TLabel* LabelValueId = nullptr;
    TEdit* EditValueId = nullptr;
    TListBox* ListBoxParams = nullptr;
    TGroupBox* GroupBoxParam = nullptr;
    TLabel* LabelParamId = nullptr;
    TLabel* LabelParamName = nullptr;
    TLabel* LabelParamType = nullptr;
    TLabel* LabelParamListId = nullptr;
    TEdit* EditParamId = nullptr;
    TEdit* EditParamName = nullptr;
    TPopupBox* PopupBoxParamType = nullptr;
    TPopupBox* PopupBoxParamListId = nullptr;
    TListBox* ListBoxLists = nullptr;
    TGroupBox* GroupBoxList = nullptr;
    TLabel* LabelListId = nullptr;
    TEdit* EditListId = nullptr;
    TListBox* ListBoxItems = nullptr;
    TGroupBox* GroupBoxItem = nullptr;
    TLabel* LabelItemId = nullptr;
    TLabel* LabelItemName = nullptr;
    TEdit* EditItemId = nullptr;
    TEdit* EditItemName = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;

private:
    // The record a row shows: its position in the level's list.
    template <typename T>
    static T* recordOf(std::vector<T>* entries, TListBoxItem* row);
    template <typename T, typename Text>
    void fillList(TListBox* list, const std::vector<T>* entries, Text text);
    // Empty entry first, then the rows' texts; selects id (entry 0 when
    // absent) after the empty entry.
    void refillReferencePopup(TPopupBox* popup, TListBox* from, const UnicodeString& id);
    void setSelectedRowText(TListBox* list, const UnicodeString& text);
    void selectCommand(TListBoxItem* row);
    void selectValue(TListBoxItem* row);
    void selectParam(TListBoxItem* row);
    void selectList(TListBoxItem* row);
    void selectItem(TListBoxItem* row);
};

// The row texts: "id ( name )" for commands, parameters and items (the item
// id in decimal), the id for values and lists.
UnicodeString MoSignalSettingsRowText(const MoSignalCommandSettings& command);
UnicodeString MoSignalSettingsRowText(const MoSignalValueSettings& value);
UnicodeString MoSignalSettingsRowText(const MoSignalParamSettings& param);
UnicodeString MoSignalSettingsRowText(const MoSignalListSettings& list);
UnicodeString MoSignalSettingsRowText(const MoSignalListItem& item);

// The signal settings editor over gSignal, modal at the owner; true when it
// closed with OK (gSignal then holds and has saved the edited lists).
bool MoOpenSignalSettingsEditor(TComponent* owner);
