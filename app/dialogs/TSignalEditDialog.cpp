/*
 * Edits one signal command: which command it is, its parameter values and a memo. The choices come
 * from gSignal, where the selected command leads through its valueId to the parameter settings,
 * and each of these becomes a ParamListItem row with an editor for its type. On show and on a
 * change of command the rows are rebuilt first and then filled from signalCommand. FormClose goes
 * the other way and collects the rows into signalCommand.
 */
#include "app/dialogs/TSignalEditDialog.h"

#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoSignal.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"

MO_DEFINE_CLASS(TSignalEditDialog, MoDialog)

namespace {

// Null both for an unknown id and while gSignal is missing; callers take either as having no list.
const MoSignalListSettings* findList(const UnicodeString& id) {
    if (!gSignal) return nullptr;
    const auto it = gSignal->listMap.find(id);
    return it == gSignal->listMap.end() ? nullptr : it->second;
}

// Three decimals of the value held to seven significant digits, always with
// a point (the field's number input holds it to its range).
UnicodeString floatingText(float value) {
    double held = value;
    // Six decimals in exponent form are seven significant digits, about what a float holds.
    // 123456.789f becomes 1.234568e+05, is read back as 123456.8 and shows as "123456.800" instead
    // of digits that are only rounding noise.
    MoReadDecimal(MoPrintfDecimal(value, 'e', 6), held);
    std::string text = MoPrintfDecimal(held, 'f', 3);
    // Drops the sign of a value that rounds to zero: -0.0001 prints as "-0.000" and becomes
    // "0.000". "-0.500" holds another digit and keeps its sign.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return UnicodeString(text);
}

// The decimal number at the front of the text; 0 for none and for one
// beyond the double range.
float readFloating(const UnicodeString& text) {
    double value = 0;
    bool outOfRange = false;
    const std::string bytes = text.ToUtf8();
    // Reading stops where the number ends, so "2.5x" gives 2.5.
    if (MoReadDecimalPrefix(bytes, value, &outOfRange) == 0 || outOfRange) return 0.0f;
    return static_cast<float>(value);
}

}  // namespace

// ---- one parameter row

TSignalEditDialog::ParamListItem::ParamListItem(TComponent* owner, MoSignalParamType type)
    : TGroupBox(owner), type(type) {
    SetStyleLookup(u"MoGroupBoxStyle");
    Padding()->SetRect(TRectF(0, 0, 0, 0));
    SetAlign(TAlignLayout::Horizontal);
    SetHeight(kHeight);
    SetText(UnicodeString());
    // Stays null for types other than these three; such a row has no editor, and GetParam returns
    // 0 for it.
    TStyledControl* control = nullptr;
    if (type == MoSignalParamType::index) {
        auto* popup = new TPopupBox(this);
        popup->SetStyleLookup(u"MoPopupBoxStyle");
        control = popup;
    } else if (type == MoSignalParamType::integer || type == MoSignalParamType::floating) {
        auto* field = new TEdit(this);
        field->SetStyleLookup(u"MoEditStyle");
        const bool floating = type == MoSignalParamType::floating;
        // Both kinds share the range -999999 to 999999; only floating rows accept fractions.
        MoSetTEditAsNumberInput(field, MoNumberEditInfo(floating, -999999, 999999, 0, floating ? 3 : 0, 1), nullptr);
        control = field;
    }
    if (control) {
        control->SetParent(this);
        control->SetAlign(TAlignLayout::Top);
        control->SetHeight(24);
        control->Margins()->SetRect(TRectF(8, 16, 8, 8));
        // The row owns its editor, which therefore goes when RefreshParamList deletes the row.
        editor = control;
    }
    SetIndex(0);
    SetListId(UnicodeString());
}

// Null when the row has another kind of editor or none, so callers check the type or the result
// first.
TPopupBox* TSignalEditDialog::ParamListItem::popup() const { return dynamic_cast<TPopupBox*>(editor); }

TEdit* TSignalEditDialog::ParamListItem::edit() const { return dynamic_cast<TEdit*>(editor); }

// Rows are stacked by position alone: row 2 sits at twice kHeight.
void TSignalEditDialog::ParamListItem::SetIndex(int i) {
    index = i;
    Position()->SetY(static_cast<float>(i) * kHeight);
}

// Fills the popup in the list's order, so a popup position is also a position in list->items;
// SetParam and GetParam depend on that. The first entry is preselected, so a row without a stored
// value still has one. Call it before SetParam, which looks the value up in this list.
void TSignalEditDialog::ParamListItem::SetListId(UnicodeString id) {
    TPopupBox* box = popup();
    if (type != MoSignalParamType::index || !box) return;
    listId = std::move(id);
    box->Items()->Clear();
    if (const MoSignalListSettings* list = findList(listId))
        for (const MoSignalListItem& item : list->items) box->Items()->Add(item.name);
    if (box->Items()->Count() > 0) box->SetItemIndex(0);
}

void TSignalEditDialog::ParamListItem::SetParam(const MoSignalParam& param) {
    // A value stored under another type is ignored, and the row keeps what it shows.
    if (param.type != type) return;
    switch (type) {
    case MoSignalParamType::index:
        if (const MoSignalListSettings* list = findList(listId)) {
            // Parameters store the entry's id, not its position. With ids 10, 20, 30 a stored 20
            // selects position 1, and GetParam turns 1 back into 20. If an id occurs twice the
            // last entry wins; an unknown id leaves the selection alone.
            int position = -1;
            for (int i = 0; i < static_cast<int>(list->items.size()); ++i)
                if (list->items[static_cast<std::size_t>(i)].id == param.intValue()) position = i;
            if (position >= 0) popup()->SetItemIndex(position);
        }
        break;
    case MoSignalParamType::integer: edit()->SetText(Format(u"%d", {param.intValue()})); break;
    case MoSignalParamType::floating: edit()->SetText(floatingText(param.floatValue())); break;
    default: break;
    }
}

MoSignalParam TSignalEditDialog::ParamListItem::GetParam() const {
    MoSignalParam param;
    param.paramId = paramId;
    param.type = type;
    // Gives the value a defined start, which remains when the list is missing, nothing is selected
    // or the row has no editor.
    param.setInt(0);
    switch (type) {
    case MoSignalParamType::index:
        if (const MoSignalListSettings* list = findList(listId)) {
            const int i = popup()->ItemIndex();
            if (i >= 0 && i < static_cast<int>(list->items.size())) param.setInt(list->items[static_cast<std::size_t>(i)].id);
        }
        break;
    case MoSignalParamType::integer: param.setInt(MoStringToInt(edit()->Text())); break;
    case MoSignalParamType::floating: param.setFloat(readFloating(edit()->Text())); break;
    default: break;
    }
    return param;
}

// ---- the dialog

TSignalEditDialog::TSignalEditDialog(TComponent* owner) : MoDialog(owner) {
    BindField(u"Background", Background);
    BindField(u"GroupBoxCommand", GroupBoxCommand);
    BindField(u"ComboBoxCommand", ComboBoxCommand);
    BindField(u"GroupBoxParams", GroupBoxParams);
    BindField(u"VertScrollBox1", VertScrollBox1);
    BindField(u"GroupBoxMemo", GroupBoxMemo);
    BindField(u"MemoMemo", MemoMemo);
    BindField(u"FlowLayout1", FlowLayout1);
    BindField(u"ButtonOK", ButtonOK);
    BindField(u"ButtonCancel", ButtonCancel);
    BindHandler(u"FormShow", &TSignalEditDialog::FormShow);
    BindHandler(u"FormClose", &TSignalEditDialog::FormClose);
    BindHandler(u"ButtonOKClick", &TSignalEditDialog::ButtonOKClick);
    BindHandler(u"ComboBoxCommandChange", &TSignalEditDialog::ComboBoxCommandChange);
    LoadResource(u"SignalEditDialog");
    SetCaption(formatStringTableText(u"SignalEditDialogTitle"));
    GroupBoxCommand->SetText(formatStringTableText(u"SignalEditDialogCommand"));
    GroupBoxParams->SetText(formatStringTableText(u"SignalEditDialogParams"));
    GroupBoxMemo->SetText(formatStringTableText(u"SignalEditDialogMemo"));
    ButtonCancel->SetText(formatStringTableText(u"ButtonCancel"));
    ButtonOK->SetText(formatStringTableText(u"ButtonOk"));
}

// The popup position indexes gSignal->commands directly, which holds because FormShow adds the
// names in that order. The pointer leads into that vector and must not be kept past a change to
// it.
const MoSignalCommandSettings* TSignalEditDialog::GetSelectedCommandSettings() const {
    const int i = ComboBoxCommand->ItemIndex();
    if (!gSignal || i < 0 || i >= static_cast<int>(gSignal->commands.size())) return nullptr;
    return &gSignal->commands[static_cast<std::size_t>(i)];
}

void TSignalEditDialog::RefreshParamList() {
    // Every row goes, also one that a later parameter of the same id hid
    // from the map.
    const std::vector<TFmxObject*> children = VertScrollBox1->Content()->ChildList();
    // The loop runs over its own copy of the child list, because deleting a child takes it out of
    // the box's list.
    for (TFmxObject* child : children)
        if (dynamic_cast<ParamListItem*>(child)) delete child;
    // The map holds plain pointers to the rows just deleted, so it is emptied before anything can
    // look one up.
    paramRows.clear();
    const MoSignalCommandSettings* command = GetSelectedCommandSettings();
    const MoSignalValueSettings* value = nullptr;
    if (command && gSignal)
        if (const auto it = gSignal->valueMap.find(command->valueId); it != gSignal->valueMap.end()) value = it->second;
    // Without a selected command or known value settings the list simply stays empty.
    if (!value) return;
    int n = 0;
    for (const MoSignalParamSettings& param : value->params) {
        const MoSignalListSettings* list = findList(param.listId);
        // A known list decides the row: it becomes a popup whatever type the parameter declares.
        // If the list is not found, the declared type is used.
        auto* row = new ParamListItem(nullptr, list ? MoSignalParamType::index : param.type);
        if (list) row->SetListId(list->id);
        row->SetText(param.name);
        row->SetParamId(param.id);
        // The row has no owner, so the scroll box holds it as its parent; that is also how the
        // next refresh finds it.
        row->SetParent(VertScrollBox1);
        row->SetIndex(n);
        // When two parameters share an id both rows are shown, but only the later one stays in the
        // map to be filled and read.
        paramRows[param.id] = row;
        ++n;
    }
}

void TSignalEditDialog::ApplyToParamList() {
    const MoSignalCommandSettings* command = GetSelectedCommandSettings();
    // Stored values belong to the stored command only. Another command keeps its rows' defaults,
    // and going back to the first brings its values back, since signalCommand does not change
    // until close.
    if (!command || command->id != signalCommand.commandId) return;
    for (const MoSignalParam& param : signalCommand.params)
        if (const auto it = paramRows.find(param.paramId); it != paramRows.end()) it->second->SetParam(param);
}

void TSignalEditDialog::ApplyFromParamList() {
    // The parameters are replaced as a whole, so a stored one without a row is dropped.
    signalCommand.params.clear();
    for (const auto& [id, row] : paramRows) signalCommand.params.push_back(row->GetParam());
}

void TSignalEditDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    // An unknown command id falls back to the first command, whose rows then keep their defaults.
    int position = 0;
    {
        TStrings* items = ComboBoxCommand->Items();
        items->BeginUpdate();
        items->Clear();
        if (gSignal)
            for (std::size_t i = 0; i < gSignal->commands.size(); ++i) {
                items->Add(gSignal->commands[i].name);
                if (gSignal->commands[i].id == signalCommand.commandId) position = static_cast<int>(i);
            }
        items->EndUpdate();
    }
    // Keeps ComboBoxCommandChange from building the rows while the index is set. The calls below
    // do it once, also when the index did not change and no event came.
    showing_ = true;
    ComboBoxCommand->SetItemIndex(position);
    showing_ = false;
    RefreshParamList();
    ApplyToParamList();
    MemoMemo->SetText(signalCommand.note);
}

void TSignalEditDialog::ComboBoxCommandChange(TObject*) {
    if (showing_) return;
    RefreshParamList();
    ApplyToParamList();
}

void TSignalEditDialog::ButtonOKClick(TObject*) { SetModalResult(mrOk); }

// Writes the controls into signalCommand whatever the modal result, so that result must tell
// whether to use it. The rows still belong to the selected command here, which keeps commandId and
// params matched.
void TSignalEditDialog::FormClose(TObject* sender, TCloseAction& action) {
    const MoSignalCommandSettings* command = GetSelectedCommandSettings();
    signalCommand.commandId = command ? command->id : UnicodeString();
    ApplyFromParamList();
    signalCommand.note = MemoMemo->Text();
    MoDialog::FormClose(sender, action);
}
