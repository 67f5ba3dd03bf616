/*
 * Lists attribute kinds as check rows and keeps the set of checked ones in step with the boxes. A
 * call to init rebuilds the rows from the project's table, and each box carries its kind in its
 * tag. Space and the two buttons don't touch the set: they only change boxes, and the boxes'
 * change handler, AttrListBoxChangeCheck, does the inserting and erasing.
 */
#include "app/dialogs/TKeyOptimizerForm.h"

#include "app/dialogs/MoCheckListRow.h"
#include "app/foundation/MoStringTable.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TKeyOptimizerForm, MoDialog)

TKeyOptimizerForm* KeyOptimizerForm = nullptr;

TKeyOptimizerForm::TKeyOptimizerForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"TopLabel", TopLabel);
    BindField(u"AttrListBox", AttrListBox);
    BindField(u"AllButton", AllButton);
    BindField(u"ClearButton", ClearButton);
    BindHandler(u"FormCreate", &TKeyOptimizerForm::FormCreate);
    BindHandler(u"FormDestroy", &TKeyOptimizerForm::FormDestroy);
    BindHandler(u"AttrListBoxChange", &TKeyOptimizerForm::AttrListBoxChange);
    BindHandler(u"AttrListBoxKeyDown", &TKeyOptimizerForm::AttrListBoxKeyDown);
    BindHandler(u"AllButtonClick", &TKeyOptimizerForm::AllButtonClick);
    BindHandler(u"ClearButtonClick", &TKeyOptimizerForm::ClearButtonClick);
    LoadResource(u"KeyOptimizerForm");
    instance_.Point(KeyOptimizerForm, this);
    TopLabel->SetText(formatStringTableText(u"KeyOptimizer_TopLabel"));
    MoLocalizeTexts(this, UnicodeString());
}

TKeyOptimizerForm::~TKeyOptimizerForm() = default;

void TKeyOptimizerForm::FormCreate(TObject*) {}

void TKeyOptimizerForm::FormDestroy(TObject*) {}

void TKeyOptimizerForm::reset() {
    // The map holds plain pointers to boxes that belong to the list's rows, so it is emptied
    // before the rows go.
    checkBoxes.clear();
    AttrListBox->Clear();
}

void TKeyOptimizerForm::init(MoProject* project, const MoKeyOptimizerParams& params) {
    reset();
    project_ = project;
    selection.kinds.clear();
    if (!project_) return;
    for (MoAttributeKind kind : project_->supportedAttributes) {
        // The first invalid entry ends the table: with A, B, invalid, C only A and B get rows.
        if (kind == MoAttributeKind::invalid) break;
        TCheckBox* box = MoAddCheckListRow(AttrListBox, enumDisplayName(kind),
                                           TNotifyEvent(this, &TKeyOptimizerForm::AttrListBoxChangeCheck)).box;
        // Space finds the box of a selected row by this name.
        box->SetName(u"Checkbox");
        // The tag has to be set before the check mark, because the change handler reads the kind
        // from it. Nothing in init inserts into the selection itself.
        box->SetTag(static_cast<std::intptr_t>(kind));
        box->SetIsChecked(params.kinds.count(kind) != 0);
        checkBoxes[kind] = box;
    }
}

void TKeyOptimizerForm::onClose(int) {}

void TKeyOptimizerForm::AttrListBoxChangeCheck(TObject* sender) {
    auto* box = dynamic_cast<TCheckBox*>(sender);
    if (!box) return;
    const auto kind = static_cast<MoAttributeKind>(box->Tag());
    if (box->IsChecked()) selection.kinds.insert(kind);
    else selection.kinds.erase(kind);
}

void TKeyOptimizerForm::AttrListBoxChange(TObject*) {}

void TKeyOptimizerForm::AttrListBoxKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // Either form of the key counts, the character or the key code.
    if (keyChar != u' ' && key != vkSpace) return;
    for (int i = 0; i < AttrListBox->Count(); ++i) {
        TListBoxItem* item = AttrListBox->ListItems(i);
        if (!item->IsSelected()) continue;
        // Each selected row flips on its own, so a mixed selection swaps: checked, unchecked
        // becomes unchecked, checked.
        if (auto* box = dynamic_cast<TCheckBox*>(item->FindComponent(u"Checkbox"))) box->SetIsChecked(!box->IsChecked());
    }
    // Clearing both marks the key as handled, even when no row was selected.
    key = 0;
    keyChar = 0;
}

void TKeyOptimizerForm::AllButtonClick(TObject*) {
    for (const auto& [kind, box] : checkBoxes) box->SetIsChecked(true);
}

void TKeyOptimizerForm::ClearButtonClick(TObject*) {
    for (const auto& [kind, box] : checkBoxes) box->SetIsChecked(false);
}
