/*
 * Edits a copy of a sequence, held in sequence_, and hands it back on OK through
 * MoOpenSequenceEditor. The item buttons change sequence_.list at once and then rebuild the rows
 * with UpdateListBoxList. Number, name and type instead stay in their controls until FormClose
 * reads them. Items refer to their animation by pack and name, so a row can name one the project
 * does not have.
 */
#include "app/dialogs/TSequenceEditorDialog.h"

#include "app/dialogs/TSequenceItemEditorDialog.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <memory>
#include <utility>

MO_DEFINE_CLASS(TSequenceEditorDialog, MoDialog)

UnicodeString GetListBoxItemText(const MoSequenceItem& item) {
    // Pack "hero", animation "walk" and count 3 give "hero : walk  <3>".
    return item.refAnimePack + u" : " + item.refAnime + u"  <" + Format(u"%d", {item.repeatCount}) + u">";
}

void SetListBoxItemStyleAll(TListBox* list, const std::vector<MoSequenceItem>& items) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        TListBoxItem* row = list->ListItems(i);
        // The tag, not the row's position, leads to the item, so the tags must be set before this
        // runs. A negative tag turns into a huge unsigned number and is skipped like one past the
        // end.
        const auto at = static_cast<std::size_t>(row->Tag());
        if (at >= items.size()) continue;
        const MoSequenceItem& item = items[at];
        const bool found = MoEditOperations::findAnime(item.refAnimePack, item.refAnime) != nullptr;
        row->SetStyleLookup(found ? u"ListBoxSequenceItemstyle" : u"ListBoxErrorSequenceItemstyle");
    }
}

namespace {

// Runs the item editor on a copy of the item; true with it edited on OK.
bool editItem(TComponent* owner, MoSequenceItem& item) {
    // The editor takes its own copy, and item is overwritten only after mrOk, so a cancelled edit
    // leaves the caller's item as it was.
    std::unique_ptr<TSequenceItemEditorDialog> editor(new TSequenceItemEditorDialog(owner));
    editor->SetSequenceItem(item);
    if (MoShowModal(editor.get()) != mrOk) return false;
    item = editor->GetSequenceItem();
    return true;
}

TComponent* mainForm() { return Application ? Application->MainForm() : nullptr; }

}  // namespace

TSequenceEditorDialog::TSequenceEditorDialog(TComponent* owner) : MoDialog(owner) {
    BindField(u"GroupBoxIndex", GroupBoxIndex);
    BindField(u"TextBoxIndex", TextBoxIndex);
    BindField(u"GroupBoxName", GroupBoxName);
    BindField(u"TextBoxName", TextBoxName);
    BindField(u"GroupBoxType", GroupBoxType);
    BindField(u"ComboBoxType", ComboBoxType);
    BindField(u"GroupBoxList", GroupBoxList);
    BindField(u"ListBoxList", ListBoxList);
    BindField(u"ButtonAddItem", ButtonAddItem);
    BindField(u"ButtonEditItem", ButtonEditItem);
    BindField(u"ButtonRemoveItem", ButtonRemoveItem);
    BindField(u"ButtonMoveUp", ButtonMoveUp);
    BindField(u"ButtonMoveDown", ButtonMoveDown);
    BindField(u"ButtonOK", ButtonOK);
    BindField(u"ButtonCancel", ButtonCancel);
    BindHandler(u"FormShow", &TSequenceEditorDialog::FormShow);
    BindHandler(u"FormClose", &TSequenceEditorDialog::FormClose);
    BindHandler(u"ButtonOKClick", &TSequenceEditorDialog::ButtonOKClick);
    BindHandler(u"ButtonAddItemClick", &TSequenceEditorDialog::ButtonAddItemClick);
    BindHandler(u"ButtonEditItemClick", &TSequenceEditorDialog::ButtonEditItemClick);
    BindHandler(u"ButtonRemoveItemClick", &TSequenceEditorDialog::ButtonRemoveItemClick);
    BindHandler(u"ButtonMoveUpClick", &TSequenceEditorDialog::ButtonMoveUpClick);
    BindHandler(u"ButtonMoveDownClick", &TSequenceEditorDialog::ButtonMoveDownClick);
    BindHandler(u"ListBoxListDblClick", &TSequenceEditorDialog::ListBoxListDblClick);
    BindHandler(u"TextBoxIndexExit", &TSequenceEditorDialog::TextBoxIndexExit);
    BindHandler(u"TextBoxNameExit", &TSequenceEditorDialog::TextBoxNameExit);
    LoadResource(u"SequenceEditorDialog");
    MoLocalizeTexts(this, UnicodeString());
    // A whole number from 0 to 999999; uniqueness is a separate step, taken by GetSafeIndex.
    MoSetTEditAsNumberInput(TextBoxIndex, MoNumberEditInfo(false, 0, 999999, 0, 0, 1), nullptr);
}

// Adds the types in enum order from 0, so a row's position is the enum value. FormShow and
// FormClose cast between the two and depend on this order.
void TSequenceEditorDialog::UpdatePopupBoxType() {
    TStrings* items = ComboBoxType->Items();
    items->BeginUpdate();
    items->Clear();
    for (int type = 0; type < static_cast<int>(MoSequenceType::num); ++type)
        items->Add(enumDisplayName(static_cast<MoSequenceType>(type)));
    items->EndUpdate();
}

// Rebuilds every row from sequence_.list and tags each with its item's place there. Call it after
// each change of the list, or the tags point at the wrong items. The old rows are gone afterwards,
// so row pointers must not be kept across the call.
void TSequenceEditorDialog::UpdateListBoxList() {
    ListBoxList->BeginUpdate();
    ListBoxList->Clear();
    for (std::size_t i = 0; i < sequence_.list.size(); ++i) {
        ListBoxList->Items()->Add(GetListBoxItemText(sequence_.list[i]));
        ListBoxList->ListItems(static_cast<int>(i))->SetTag(static_cast<std::intptr_t>(i));
    }
    SetListBoxItemStyleAll(ListBoxList, sequence_.list);
    ListBoxList->EndUpdate();
}

// The number left out of the comparison is the one in sequence_, which leaving the box does not
// change. A user who tries 7 and returns to the original 5 therefore does not collide with the
// sequence's own 5.
int TSequenceEditorDialog::GetSafeIndex(int index) const {
    return sequence_.pack_ ? sequence_.pack_->getUniqueSequenceIndex(index, sequence_.index) : index;
}

UnicodeString TSequenceEditorDialog::GetSafeName(const UnicodeString& name) const {
    return sequence_.pack_ ? sequence_.pack_->getUniqueSequenceName(name, false, sequence_.name) : name;
}

void TSequenceEditorDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    // The type rows must exist before ComboBoxType can be given its index below.
    UpdatePopupBoxType();
    UpdateListBoxList();
    TextBoxIndex->SetText(Format(u"%d", {sequence_.index}));
    TextBoxName->SetText(sequence_.name);
    ComboBoxType->SetItemIndex(static_cast<int>(sequence_.type));
}

void TSequenceEditorDialog::TextBoxIndexExit(TObject*) {
    // Only the box is corrected here; sequence_ gets the number on close.
    TextBoxIndex->SetText(Format(u"%d", {GetSafeIndex(MoStringToInt(TextBoxIndex->Text()))}));
}

void TSequenceEditorDialog::TextBoxNameExit(TObject*) { TextBoxName->SetText(GetSafeName(TextBoxName->Text())); }

void TSequenceEditorDialog::ButtonAddItemClick(TObject*) {
    // A new item starts from the defaults of MoSequenceItem and goes to the end of the list,
    // whatever row is selected.
    MoSequenceItem item;
    if (!editItem(mainForm(), item)) return;
    sequence_.list.push_back(item);
    UpdateListBoxList();
}

void TSequenceEditorDialog::ButtonEditItemClick(TObject*) {
    const TListBoxItem* row = ListBoxList->Selected();
    // No selection is mapped to the list's size, so one range check covers both cases: with 3
    // items and no row, at is 3 and the method returns.
    const auto at = row ? static_cast<std::size_t>(row->Tag()) : sequence_.list.size();
    if (at >= sequence_.list.size()) return;
    MoSequenceItem item = sequence_.list[at];
    if (!editItem(mainForm(), item)) return;
    sequence_.list[at] = item;
    UpdateListBoxList();
}

void TSequenceEditorDialog::ListBoxListDblClick(TObject* sender) { ButtonEditItemClick(sender); }

void TSequenceEditorDialog::ButtonRemoveItemClick(TObject*) {
    // Uses the row position directly, which equals the item's place because the rows are added in
    // list order. It is -1 when nothing is selected.
    const int i = ListBoxList->ItemIndex();
    if (i < 0 || i >= static_cast<int>(sequence_.list.size())) return;
    sequence_.list.erase(sequence_.list.begin() + i);
    UpdateListBoxList();
}

void TSequenceEditorDialog::moveSelected(int step) {
    const int i = ListBoxList->ItemIndex();
    const int j = i + step;
    const int n = static_cast<int>(sequence_.list.size());
    // Both ends need checking: with no selection i is -1, and a step of 1 makes j a valid-looking
    // 0. With 3 items, moving row 2 down gives j = 3 and stops here.
    if (i < 0 || i >= n || j < 0 || j >= n) return;
    std::swap(sequence_.list[static_cast<std::size_t>(i)], sequence_.list[static_cast<std::size_t>(j)]);
    UpdateListBoxList();
    // The rebuild replaced the rows, so the moved item is selected again at its new place;
    // repeated clicks then keep moving the same item.
    ListBoxList->SetItemIndex(j);
}

void TSequenceEditorDialog::ButtonMoveUpClick(TObject*) { moveSelected(-1); }

void TSequenceEditorDialog::ButtonMoveDownClick(TObject*) { moveSelected(1); }

void TSequenceEditorDialog::ButtonOKClick(TObject*) { SetModalResult(mrOk); }

// Runs on Cancel too, which does no harm since MoOpenSequenceEditor drops the copy unless the
// result is mrOk. The boxes are made unique again here because their exit handlers need not have
// run after the last typing. Each call compares against the old number or name, still in sequence_
// while its argument is worked out.
void TSequenceEditorDialog::FormClose(TObject* sender, TCloseAction& action) {
    sequence_.index = GetSafeIndex(MoStringToInt(TextBoxIndex->Text()));
    sequence_.name = GetSafeName(TextBoxName->Text());
    const int type = ComboBoxType->ItemIndex();
    // A box without a valid choice leaves the type as it was.
    if (type >= 0 && type < static_cast<int>(MoSequenceType::num)) sequence_.type = static_cast<MoSequenceType>(type);
    MoDialog::FormClose(sender, action);
}

bool MoOpenSequenceEditor(TComponent* owner, const MoSequence& sequence, MoSequence& edited) {
    std::unique_ptr<TSequenceEditorDialog> dialog(new TSequenceEditorDialog(owner));
    dialog->SetSequence(sequence);
    if (MoShowModal(dialog.get()) != mrOk) return false;
    // GetSequence returns a reference into the dialog, so the result is copied out before the
    // dialog is destroyed. On any other result edited is not touched.
    edited.copy(dialog->GetSequence());
    return true;
}
