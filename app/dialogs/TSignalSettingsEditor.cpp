#include "app/dialogs/TSignalSettingsEditor.h"

#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoStringTable.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

MO_DEFINE_CLASS(TSignalSettingsEditor, MoDialog)

UnicodeString MoSignalSettingsRowText(const MoSignalCommandSettings& command) {
    return command.id + u" ( " + command.name + u" )";
}
UnicodeString MoSignalSettingsRowText(const MoSignalValueSettings& value) { return value.id; }
UnicodeString MoSignalSettingsRowText(const MoSignalParamSettings& param) {
    return param.id + u" ( " + param.name + u" )";
}
UnicodeString MoSignalSettingsRowText(const MoSignalListSettings& list) { return list.id; }
UnicodeString MoSignalSettingsRowText(const MoSignalListItem& item) {
    return Format(u"%d", {item.id}) + u" ( " + item.name + u" )";
}

namespace {

// The text of the popup's entry, empty without a valid one.
UnicodeString selectedId(TPopupBox* popup) {
    const int i = popup->ItemIndex();
    return i >= 0 && i < popup->Items()->Count() ? popup->Items()->Get(i) : UnicodeString();
}

// The first entry of that text, else entry 0.
void selectText(TPopupBox* popup, const UnicodeString& text) {
    const int i = popup->Items()->IndexOf(text);
    popup->SetItemIndex(i >= 0 ? i : 0);
}

}  // namespace

TSignalSettingsEditor::TSignalSettingsEditor(TComponent* owner) : MoDialog(owner) {
#define MO_SSE_FIELD(name) BindField(u## #name, name)
    MO_SSE_FIELD(ExpanderCommands); MO_SSE_FIELD(ExpanderValues); MO_SSE_FIELD(ExpanderLists);
    MO_SSE_FIELD(ListBoxCommands); MO_SSE_FIELD(GroupBoxCommand); MO_SSE_FIELD(LabelCommandId);
    MO_SSE_FIELD(LabelCommandName); MO_SSE_FIELD(LabelCommandValueId); MO_SSE_FIELD(EditCommandId);
    MO_SSE_FIELD(EditCommandName); MO_SSE_FIELD(PopupBoxCommandValueId); MO_SSE_FIELD(ListBoxValues);
    MO_SSE_FIELD(GroupBoxValue); MO_SSE_FIELD(LabelValueId); MO_SSE_FIELD(EditValueId); MO_SSE_FIELD(ListBoxParams);
    MO_SSE_FIELD(GroupBoxParam); MO_SSE_FIELD(LabelParamId); MO_SSE_FIELD(LabelParamName);
    MO_SSE_FIELD(LabelParamType); MO_SSE_FIELD(LabelParamListId); MO_SSE_FIELD(EditParamId);
    MO_SSE_FIELD(EditParamName); MO_SSE_FIELD(PopupBoxParamType); MO_SSE_FIELD(PopupBoxParamListId);
    MO_SSE_FIELD(ListBoxLists); MO_SSE_FIELD(GroupBoxList); MO_SSE_FIELD(LabelListId); MO_SSE_FIELD(EditListId);
    MO_SSE_FIELD(ListBoxItems); MO_SSE_FIELD(GroupBoxItem); MO_SSE_FIELD(LabelItemId); MO_SSE_FIELD(LabelItemName);
    MO_SSE_FIELD(EditItemId); MO_SSE_FIELD(EditItemName); MO_SSE_FIELD(ButtonOK); MO_SSE_FIELD(ButtonCancel);
#undef MO_SSE_FIELD
#define MO_SSE_HANDLER(name) BindHandler(u## #name, &TSignalSettingsEditor::name)
    MO_SSE_HANDLER(FormShow); MO_SSE_HANDLER(ButtonOKClick);
    MO_SSE_HANDLER(ListBoxCommandsChange); MO_SSE_HANDLER(ListBoxValuesChange); MO_SSE_HANDLER(ListBoxParamsChange);
    MO_SSE_HANDLER(ListBoxListsChange); MO_SSE_HANDLER(ListBoxItemsChange);
    MO_SSE_HANDLER(EditCommandIdChange); MO_SSE_HANDLER(EditCommandNameChange);
    MO_SSE_HANDLER(PopupBoxCommandValueIdChange); MO_SSE_HANDLER(EditValueIdChange); MO_SSE_HANDLER(EditParamIdChange);
    MO_SSE_HANDLER(EditParamNameChange); MO_SSE_HANDLER(PopupBoxParamTypeChange);
    MO_SSE_HANDLER(PopupBoxParamListIdChange); MO_SSE_HANDLER(EditListIdChange); MO_SSE_HANDLER(EditItemIdChange);
    MO_SSE_HANDLER(EditItemNameChange);
    MO_SSE_HANDLER(ButtonAddCommandClick); MO_SSE_HANDLER(ButtonRemoveCommandClick);
    MO_SSE_HANDLER(ButtonMoveUpCommandClick); MO_SSE_HANDLER(ButtonMoveDownCommandClick);
    MO_SSE_HANDLER(ButtonAddValueClick); MO_SSE_HANDLER(ButtonRemoveValueClick);
    MO_SSE_HANDLER(ButtonMoveUpValueClick); MO_SSE_HANDLER(ButtonMoveDownValueClick);
    MO_SSE_HANDLER(ButtonAddParamClick); MO_SSE_HANDLER(ButtonRemoveParamClick);
    MO_SSE_HANDLER(ButtonMoveUpParamClick); MO_SSE_HANDLER(ButtonMoveDownParamClick);
    MO_SSE_HANDLER(ButtonAddListClick); MO_SSE_HANDLER(ButtonRemoveListClick);
    MO_SSE_HANDLER(ButtonMoveUpListClick); MO_SSE_HANDLER(ButtonMoveDownListClick);
    MO_SSE_HANDLER(ButtonAddItemClick); MO_SSE_HANDLER(ButtonRemoveItemClick);
    MO_SSE_HANDLER(ButtonMoveUpItemClick); MO_SSE_HANDLER(ButtonMoveDownItemClick);
#undef MO_SSE_HANDLER
    LoadResource(u"SignalSettingsEditor");

    SetCaption(formatStringTableText(u"SignalSettingsEditorTitle"));
    const std::pair<TTextControl*, const char16_t*> texts[] = {
        {ExpanderCommands, u"SignalSettingsEditorExpanderCommands"},
        {ExpanderValues, u"SignalSettingsEditorExpanderValues"},
        {ExpanderLists, u"SignalSettingsEditorExpanderLists"},
        {GroupBoxCommand, u"SignalSettingsEditorGroupBoxCommand"},
        {GroupBoxValue, u"SignalSettingsEditorGroupBoxValue"},
        {GroupBoxParam, u"SignalSettingsEditorGroupBoxParam"},
        {GroupBoxList, u"SignalSettingsEditorGroupBoxList"},
        {GroupBoxItem, u"SignalSettingsEditorGroupBoxItem"},
        {LabelCommandId, u"SignalSettingsEditorLabelCommandId"},
        {LabelCommandName, u"SignalSettingsEditorLabelCommandName"},
        {LabelCommandValueId, u"SignalSettingsEditorLabelCommandValueId"},
        {LabelValueId, u"SignalSettingsEditorLabelValueId"},
        {LabelParamId, u"SignalSettingsEditorLabelParamId"},
        {LabelParamName, u"SignalSettingsEditorLabelParamName"},
        {LabelParamType, u"SignalSettingsEditorLabelParamType"},
        {LabelParamListId, u"SignalSettingsEditorLabelParamListId"},
        {LabelListId, u"SignalSettingsEditorLabelListId"},
        {LabelItemId, u"SignalSettingsEditorLabelItemId"},
        {LabelItemName, u"SignalSettingsEditorLabelItemName"},
        {ButtonCancel, u"ButtonCancel"},
        {ButtonOK, u"ButtonOk"},
    };
    for (const auto& [control, id] : texts) control->SetText(formatStringTableText(id));
}

// ---- the lists

template <typename T>
T* TSignalSettingsEditor::recordOf(std::vector<T>* entries, TListBoxItem* row) {
    if (!entries || !row) return nullptr;
    const auto i = static_cast<std::size_t>(row->Tag());
    return i < entries->size() ? &(*entries)[i] : nullptr;
}

template <typename T, typename Text>
void TSignalSettingsEditor::fillList(TListBox* list, const std::vector<T>* entries, Text text) {
    list->BeginUpdate();
    list->Clear();
    if (entries)
        for (std::size_t i = 0; i < entries->size(); ++i) {
            list->Items()->Add(text((*entries)[i]));
            TListBoxItem* row = list->ListItems(static_cast<int>(i));
            row->SetTag(static_cast<std::intptr_t>(i));
            row->SetStyleLookup(u"ListBoxSignalSettingsItemstyle");
        }
    list->EndUpdate();
}

void TSignalSettingsEditor::refillReferencePopup(TPopupBox* popup, TListBox* from, const UnicodeString& id) {
    popup->Items()->Clear();
    popup->Items()->Add(UnicodeString());
    popup->SetItemIndex(0);
    for (int i = 0; i < from->Count(); ++i) popup->Items()->Add(from->ListItems(i)->Text());
    selectText(popup, id);
}

void TSignalSettingsEditor::setSelectedRowText(TListBox* list, const UnicodeString& text) {
    if (TListBoxItem* row = list->Selected()) row->SetText(text);
}

void TSignalSettingsEditor::ApplyToCommands() {
    fillList(ListBoxCommands, &commandsCopy, [](const auto& c) { return MoSignalSettingsRowText(c); });
}

void TSignalSettingsEditor::ApplyToValues() {
    const UnicodeString valueId = currentCommand ? currentCommand->valueId : UnicodeString();
    fillList(ListBoxValues, &valuesCopy, [](const auto& v) { return MoSignalSettingsRowText(v); });
    refillReferencePopup(PopupBoxCommandValueId, ListBoxValues, valueId);
}

void TSignalSettingsEditor::ApplyToParams() {
    fillList(ListBoxParams, currentValue ? &currentValue->params : nullptr,
             [](const auto& p) { return MoSignalSettingsRowText(p); });
}

void TSignalSettingsEditor::ApplyToLists() {
    const UnicodeString listId = currentParam ? currentParam->listId : UnicodeString();
    fillList(ListBoxLists, &listsCopy, [](const auto& l) { return MoSignalSettingsRowText(l); });
    refillReferencePopup(PopupBoxParamListId, ListBoxLists, listId);
}

void TSignalSettingsEditor::ApplyToItems() {
    fillList(ListBoxItems, currentList ? &currentList->items : nullptr,
             [](const auto& i) { return MoSignalSettingsRowText(i); });
}

// ---- showing and the commit

void TSignalSettingsEditor::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    if (gSignal) {
        commandsCopy = gSignal->commands;
        valuesCopy = gSignal->values;
        listsCopy = gSignal->lists;
    } else {
        commandsCopy.clear();
        valuesCopy.clear();
        listsCopy.clear();
    }
    currentCommand = nullptr;
    currentValue = nullptr;
    currentParam = nullptr;
    currentList = nullptr;
    currentItem = nullptr;
    MoSetTEditAsNumberInput(EditItemId, MoNumberEditInfo(false, -999999, 999999, 0, 0, 1), nullptr);
    TStrings* types = PopupBoxParamType->Items();
    types->BeginUpdate();
    types->Clear();
    for (int type = 0; type < static_cast<int>(MoSignalParamType::num); ++type)
        types->Add(enumToName(static_cast<MoSignalParamType>(type)));
    types->EndUpdate();
    ApplyToCommands();
    ApplyToValues();
    ApplyToLists();
}

void TSignalSettingsEditor::ButtonOKClick(TObject*) {
    if (gSignal) {
        gSignal->commands = commandsCopy;
        gSignal->values = valuesCopy;
        gSignal->lists = listsCopy;
        gSignal->resetMap();
        gSignal->saveToFile(gSignal->path, MoDocumentBase::defaultIoOptions, true);
    }
    SetModalResult(mrOk);
}

bool MoOpenSignalSettingsEditor(TComponent* owner) {
    std::unique_ptr<TSignalSettingsEditor> editor(new TSignalSettingsEditor(owner));
    return MoShowModal(editor.get()) == mrOk;
}

// ---- selection

void TSignalSettingsEditor::ListBoxCommandsChange(TObject*) { selectCommand(ListBoxCommands->Selected()); }
void TSignalSettingsEditor::ListBoxValuesChange(TObject*) { selectValue(ListBoxValues->Selected()); }
void TSignalSettingsEditor::ListBoxParamsChange(TObject*) { selectParam(ListBoxParams->Selected()); }
void TSignalSettingsEditor::ListBoxListsChange(TObject*) { selectList(ListBoxLists->Selected()); }
void TSignalSettingsEditor::ListBoxItemsChange(TObject*) { selectItem(ListBoxItems->Selected()); }

void TSignalSettingsEditor::selectCommand(TListBoxItem* row) {
    currentCommand = recordOf(&commandsCopy, row);
    GroupBoxCommand->SetEnabled(currentCommand != nullptr);
    if (!currentCommand) {
        EditCommandId->SetText(UnicodeString());
        EditCommandName->SetText(UnicodeString());
        PopupBoxCommandValueId->SetItemIndex(0);
        return;
    }
    // Copies: the edits' change handlers write back into the record.
    const MoSignalCommandSettings shown = *currentCommand;
    EditCommandId->SetText(shown.id);
    EditCommandName->SetText(shown.name);
    selectText(PopupBoxCommandValueId, shown.valueId);
}

void TSignalSettingsEditor::selectValue(TListBoxItem* row) {
    currentValue = recordOf(&valuesCopy, row);
    selectParam(nullptr);
    GroupBoxValue->SetEnabled(currentValue != nullptr);
    if (!currentValue) {
        EditValueId->SetText(UnicodeString());
        ListBoxParams->Clear();
        return;
    }
    EditValueId->SetText(UnicodeString(currentValue->id));
    ApplyToParams();
}

void TSignalSettingsEditor::selectParam(TListBoxItem* row) {
    currentParam = recordOf(currentValue ? &currentValue->params : nullptr, row);
    GroupBoxParam->SetEnabled(currentParam != nullptr);
    if (!currentParam) {
        EditParamId->SetText(UnicodeString());
        EditParamName->SetText(UnicodeString());
        PopupBoxParamType->SetItemIndex(0);
        PopupBoxParamListId->SetItemIndex(0);
        return;
    }
    const MoSignalParamSettings shown = *currentParam;
    EditParamId->SetText(shown.id);
    EditParamName->SetText(shown.name);
    selectText(PopupBoxParamType, enumToName(shown.type));
    const bool index = shown.type == MoSignalParamType::index;
    if (index) selectText(PopupBoxParamListId, shown.listId);
    else PopupBoxParamListId->SetItemIndex(0);
    LabelParamListId->SetEnabled(index);
    PopupBoxParamListId->SetEnabled(index);
}

void TSignalSettingsEditor::selectList(TListBoxItem* row) {
    currentList = recordOf(&listsCopy, row);
    selectItem(nullptr);
    GroupBoxList->SetEnabled(currentList != nullptr);
    if (!currentList) {
        EditListId->SetText(UnicodeString());
        ListBoxItems->Clear();
        return;
    }
    EditListId->SetText(UnicodeString(currentList->id));
    ApplyToItems();
}

void TSignalSettingsEditor::selectItem(TListBoxItem* row) {
    currentItem = recordOf(currentList ? &currentList->items : nullptr, row);
    GroupBoxItem->SetEnabled(currentItem != nullptr);
    if (!currentItem) {
        EditItemId->SetText(UnicodeString());
        EditItemName->SetText(UnicodeString());
        return;
    }
    const MoSignalListItem shown = *currentItem;
    EditItemId->SetText(Format(u"%d", {shown.id}));
    EditItemName->SetText(shown.name);
}

// ---- fields

void TSignalSettingsEditor::EditCommandIdChange(TObject*) {
    if (!currentCommand) return;
    currentCommand->id = EditCommandId->Text();
    setSelectedRowText(ListBoxCommands, MoSignalSettingsRowText(*currentCommand));
}

void TSignalSettingsEditor::EditCommandNameChange(TObject*) {
    if (!currentCommand) return;
    currentCommand->name = EditCommandName->Text();
    setSelectedRowText(ListBoxCommands, MoSignalSettingsRowText(*currentCommand));
}

void TSignalSettingsEditor::PopupBoxCommandValueIdChange(TObject*) {
    if (currentCommand) currentCommand->valueId = selectedId(PopupBoxCommandValueId);
}

void TSignalSettingsEditor::EditValueIdChange(TObject*) {
    const UnicodeString valueId = currentCommand ? currentCommand->valueId : UnicodeString();
    if (!currentValue) return;
    currentValue->id = EditValueId->Text();
    setSelectedRowText(ListBoxValues, MoSignalSettingsRowText(*currentValue));
    refillReferencePopup(PopupBoxCommandValueId, ListBoxValues, valueId);
}

void TSignalSettingsEditor::EditParamIdChange(TObject*) {
    if (!currentParam) return;
    currentParam->id = EditParamId->Text();
    setSelectedRowText(ListBoxParams, MoSignalSettingsRowText(*currentParam));
}

void TSignalSettingsEditor::EditParamNameChange(TObject*) {
    if (!currentParam) return;
    currentParam->name = EditParamName->Text();
    setSelectedRowText(ListBoxParams, MoSignalSettingsRowText(*currentParam));
}

void TSignalSettingsEditor::PopupBoxParamTypeChange(TObject*) {
    if (!currentParam) return;
    const int type = PopupBoxParamType->ItemIndex();
    currentParam->type = type >= 0 && type < static_cast<int>(MoSignalParamType::num)
                             ? static_cast<MoSignalParamType>(type)
                             : MoSignalParamType::none;
    const bool index = currentParam->type == MoSignalParamType::index;
    if (!index) PopupBoxParamListId->SetItemIndex(0);
    LabelParamListId->SetEnabled(index);
    PopupBoxParamListId->SetEnabled(index);
}

void TSignalSettingsEditor::PopupBoxParamListIdChange(TObject*) {
    if (currentParam) currentParam->listId = selectedId(PopupBoxParamListId);
}

void TSignalSettingsEditor::EditListIdChange(TObject*) {
    const UnicodeString listId = currentParam ? currentParam->listId : UnicodeString();
    if (!currentList) return;
    currentList->id = EditListId->Text();
    setSelectedRowText(ListBoxLists, MoSignalSettingsRowText(*currentList));
    refillReferencePopup(PopupBoxParamListId, ListBoxLists, listId);
}

void TSignalSettingsEditor::EditItemIdChange(TObject*) {
    if (!currentItem) return;
    currentItem->id = MoStringToInt(EditItemId->Text());
    setSelectedRowText(ListBoxItems, MoSignalSettingsRowText(*currentItem));
}

void TSignalSettingsEditor::EditItemNameChange(TObject*) {
    if (!currentItem) return;
    currentItem->name = EditItemName->Text();
    setSelectedRowText(ListBoxItems, MoSignalSettingsRowText(*currentItem));
}
