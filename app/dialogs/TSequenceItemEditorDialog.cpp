/*
 * Edits one sequence item by letting the user pick a pack, then one of its animations, then a
 * repeat count. The pack row decides the animation rows, so whatever changes the pack refills the
 * second list and then rechecks the OK button. Rows carry plain pointers to the project's packs
 * and animations in their tags, while the item itself keeps only their names. FormClose turns the
 * selection back into names.
 */
#include "app/dialogs/TSequenceItemEditorDialog.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TSequenceItemEditorDialog, MoDialog)

namespace {

// Shared by the number field and the clamp in FormClose, so both hold to the same limit.
constexpr int kMaxRepeatCount = 999999;

// Reads back the pointer that addRow put in the tag. Nothing checks the type: T must be the type
// of the objects added to that list. Null when no row is selected.
template <typename T>
T* rowObject(const TListBox* list) {
    const TListBoxItem* row = list->Selected();
    return row ? reinterpret_cast<T*>(row->Tag()) : nullptr;
}

// Stores the object's address without owning it, so the object must outlive the row. The new row
// is the last one, hence Count() - 1.
void addRow(TListBox* list, const UnicodeString& text, const void* object) {
    list->Items()->Add(text);
    TListBoxItem* row = list->ListItems(list->Count() - 1);
    row->SetTag(reinterpret_cast<std::intptr_t>(object));
    row->SetStyleLookup(u"ListBoxSequenceItemstyle");
}

}  // namespace

UnicodeString GetListBoxItemText(const MoAnimePack& pack) { return pack.name; }
UnicodeString GetListBoxItemText(const MoAnime& anime) { return anime.name; }

int FindListBoxItemIndex(const TListBox* list, const UnicodeString& text) {
    if (!list || list->Count() == 0) return -1;
    for (int i = 0; i < list->Count(); ++i)
        if (list->ListItems(i)->Text() == text) return i;
    // An item whose pack or animation is gone thus opens on the first row, and OK will store that
    // row's name unless the user picks another.
    return 0;
}

TSequenceItemEditorDialog::TSequenceItemEditorDialog(TComponent* owner) : MoDialog(owner) {
    BindField(u"GroupBoxAnimationPack", GroupBoxAnimationPack);
    BindField(u"ListBoxAnimationPack", ListBoxAnimationPack);
    BindField(u"GroupBoxAnimation", GroupBoxAnimation);
    BindField(u"ListBoxAnimation", ListBoxAnimation);
    BindField(u"GroupBoxRepeatCount", GroupBoxRepeatCount);
    BindField(u"TextBoxRepeatCount", TextBoxRepeatCount);
    BindField(u"ButtonOK", ButtonOK);
    BindField(u"ButtonCancel", ButtonCancel);
    BindHandler(u"FormShow", &TSequenceItemEditorDialog::FormShow);
    BindHandler(u"FormClose", &TSequenceItemEditorDialog::FormClose);
    BindHandler(u"ButtonOKClick", &TSequenceItemEditorDialog::ButtonOKClick);
    BindHandler(u"ListBoxAnimationPackChange", &TSequenceItemEditorDialog::ListBoxAnimationPackChange);
    BindHandler(u"ListBoxAnimationChange", &TSequenceItemEditorDialog::ListBoxAnimationChange);
    // The bound fields point at their controls only from here on, so the texts and the number
    // input are set after it.
    LoadResource(u"SequenceItemEditorDialog");
    SetCaption(formatStringTableText(u"SequenceItemEditorDialogTitle"));
    GroupBoxAnimationPack->SetText(formatStringTableText(u"SequenceItemEditorDialogGroupBoxAnimationPack"));
    GroupBoxAnimation->SetText(formatStringTableText(u"SequenceItemEditorDialogGroupBoxAnimation"));
    GroupBoxRepeatCount->SetText(formatStringTableText(u"SequenceItemEditorDialogGroupBoxRepeatCount"));
    ButtonCancel->SetText(formatStringTableText(u"ButtonCancel"));
    ButtonOK->SetText(formatStringTableText(u"ButtonOk"));
    MoSetTEditAsNumberInput(TextBoxRepeatCount, MoNumberEditInfo(false, 1, kMaxRepeatCount, 0, 0, 1), nullptr);
}

MoAnimePack* TSequenceItemEditorDialog::selectedPack() const { return rowObject<MoAnimePack>(ListBoxAnimationPack); }

MoAnime* TSequenceItemEditorDialog::selectedAnime() const { return rowObject<MoAnime>(ListBoxAnimation); }

bool TSequenceItemEditorDialog::IsAnimationSelected() const { return selectedPack() && selectedAnime(); }

void TSequenceItemEditorDialog::UpdateButtonOK() { ButtonOK->SetEnabled(IsAnimationSelected()); }

void TSequenceItemEditorDialog::UpdateListBoxAnimationPack() {
    ListBoxAnimationPack->BeginUpdate();
    ListBoxAnimationPack->Clear();
    // Without a project the list stays empty and is disabled, and OK cannot be enabled.
    if (const MoProject* project = gController.getProject())
        for (const auto& [path, pack] : project->animepacks_)
            if (pack) addRow(ListBoxAnimationPack, GetListBoxItemText(*pack), pack);
    ListBoxAnimationPack->EndUpdate();
    ListBoxAnimationPack->SetEnabled(ListBoxAnimationPack->Count() > 0);
}

// Fills the list from the pack selected at this moment, so the pack must be selected first. With
// no pack the list is emptied and disabled.
void TSequenceItemEditorDialog::UpdateListBoxAnimation() {
    const MoAnimePack* pack = selectedPack();
    ListBoxAnimation->BeginUpdate();
    ListBoxAnimation->Clear();
    if (pack)
        for (const auto& [name, anime] : pack->animes_)
            if (anime && !anime->isSetup) addRow(ListBoxAnimation, GetListBoxItemText(*anime), anime);
    ListBoxAnimation->EndUpdate();
    ListBoxAnimation->SetEnabled(ListBoxAnimation->Count() > 0);
}

void TSequenceItemEditorDialog::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    UpdateListBoxAnimationPack();
    // The order matters: the pack rows must exist before one is selected, and the selected pack
    // decides which animation rows UpdateListBoxAnimation adds. Only then can the item's animation
    // be looked up.
    ListBoxAnimationPack->SetItemIndex(FindListBoxItemIndex(ListBoxAnimationPack, sequenceItem.refAnimePack));
    UpdateListBoxAnimation();
    ListBoxAnimation->SetItemIndex(FindListBoxItemIndex(ListBoxAnimation, sequenceItem.refAnime));
    TextBoxRepeatCount->SetText(Format(u"%d", {sequenceItem.repeatCount}));
    UpdateButtonOK();
}

void TSequenceItemEditorDialog::ListBoxAnimationPackChange(TObject*) {
    UpdateListBoxAnimation();
    // The earlier animation rows are gone, so whether OK may be pressed has to be worked out
    // again.
    UpdateButtonOK();
}

void TSequenceItemEditorDialog::ListBoxAnimationChange(TObject*) { UpdateButtonOK(); }

// mrNone leaves the dialog open, so an accept without a full selection does nothing even if it
// does not come through the enabled button.
void TSequenceItemEditorDialog::ButtonOKClick(TObject*) { SetModalResult(IsAnimationSelected() ? mrOk : mrNone); }

void TSequenceItemEditorDialog::FormClose(TObject* sender, TCloseAction& action) {
    // Without both selections the item keeps its old content, count included. Otherwise the names
    // are read through the row pointers, so the project's packs must still be alive here. A count
    // typed as 0 is stored as 1, and 2000000 as 999999.
    if (IsAnimationSelected()) {
        sequenceItem.refAnimePack = selectedPack()->name;
        sequenceItem.refAnime = selectedAnime()->name;
        // Held to the field's range also when its text was not committed.
        sequenceItem.repeatCount = std::clamp(MoStringToInt(TextBoxRepeatCount->Text()), 1, kMaxRepeatCount);
    }
    MoDialog::FormClose(sender, action);
}
