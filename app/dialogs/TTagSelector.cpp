/*
 * Shows a set of items' tags as rows of three-state boxes and turns the boxes into names to attach
 * and to detach. Open counts for each row how many items carry the tag and sets the box's state
 * from that; OK reads the states back into the caller's record. A box keeps its state in its tag
 * number, and its check mark is just the display of it, so code that sets the tag must call
 * onUpdate afterwards.
 */
#include "app/dialogs/TTagSelector.h"

#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "app/serialization/MoProjectItem.h"

MO_DEFINE_CLASS(TTagSelector, MoTagListDialog)

TTagSelector* gTagSelector = nullptr;

// ---- the three-state box

CheckBoxEx_::CheckBoxEx_(TComponent* owner) : TCheckBox(owner) {
    SetTag(0);
    OnChange = TNotifyEvent(this, &CheckBoxEx_::onChange);
}

void CheckBoxEx_::onUpdate(TObject*) {
    // SetIsChecked can fire OnChange, and updating_ keeps onChange from taking that for a click.
    // The earlier value is put back so that a nested call does not end the guard too soon.
    const bool previous = updating_;
    updating_ = true;
    switch (state()) {
    case 0:
        SetIsChecked(false);
        SetOpacity(1);
        break;
    case 1:
        SetIsChecked(true);
        SetOpacity(1);
        break;
    case 2:
        // Ends checked from either starting value, and under updating_ neither change moves the
        // state on.
        SetIsChecked(false);
        SetIsChecked(true);
        SetOpacity(0.7f);
        break;
    default: break;
    }
    updating_ = previous;
}

void CheckBoxEx_::onChange(TObject* sender) {
    if (updating_ || changing_) return;
    changing_ = true;
    // The next state comes from the tag, not from the check mark, which the click has already
    // flipped. A checked box that allows mixed was just unchecked by the click: 1 becomes 2, and
    // onUpdate checks it again, dimmed.
    int next = state();
    if (next == 0) next = 1;
    else if (next == 1) next = allowMixed_ ? 2 : 0;
    else if (next == 2) next = 0;
    SetTag(next);
    onUpdate(sender);
    changing_ = false;
}

// ---- the dialog

TTagSelector::TTagSelector(TComponent* owner) : MoTagListDialog(owner) {
    bindShared();
    BindHandler(u"TagListBoxDblClick", &TTagSelector::TagListBoxDblClick);
    BindHandler(u"EditButtonClick", &TTagSelector::EditButtonClick);
    LoadResource(u"TagSelector");
    instance_.Point(gTagSelector, this);
    MoLocalizeTexts(this, UnicodeString());
    defaultCaption_ = Caption();
}

TTagSelector::~TTagSelector() = default;

MoTagListItem* TTagSelector::createTagListItem(MoTag* tag) {
    auto* row = new MoTagListItem(tag, kRowHeight);
    // The row owns the box, and the width equals the row height, which makes the box's area
    // square.
    auto* check = new CheckBoxEx_(row);
    check->SetParent(row);
    check->SetAlign(TAlignLayout::Left);
    check->SetWidth(kRowHeight);
    check->SetText(UnicodeString());
    check->SetStyleLookup(u"MoCheckBoxStyle");
    row->check = check;
    return row;
}

CheckBoxEx_* TTagSelector::box(int index) const {
    MoTagListItem* r = row(index);
    // The cast holds because createTagListItem puts a CheckBoxEx_ in each row it makes.
    return r ? static_cast<CheckBoxEx_*>(r->check) : nullptr;
}

bool TTagSelector::Open(MoTagSelectorParams* params) {
    if (!params) return false;
    params_ = params;
    prepare(params->vocabulary, params->caption);
    const int itemCount = static_cast<int>(params->items.size());
    for (int i = 0; i < TagListBox->Count(); ++i) {
        CheckBoxEx_* check = box(i);
        int carrying = 0;
        for (const MoProjectItem* item : params->items)
            if (item && item->hasTag(row(i)->tag->name)) ++carrying;
        int state = 0;
        // With three items, a tag on all three gives 1, on one or two gives 2, on none 0. Without
        // the itemCount test an empty set would check every row, as 0 equals 0.
        if (itemCount > 0 && carrying == itemCount) {
            state = 1;
        } else if (carrying > 0) {
            state = 2;
            // Just the rows that open mixed can return to mixed; the others switch between checked
            // and unchecked.
            check->allowMixed_ = true;
        }
        check->SetTag(state);
        check->onUpdate(check);
    }
    modified_ = false;
    MoSetModalDialogParent(this, Application ? Application->MainForm() : nullptr);
    return runModal();
}

void TTagSelector::tagAdded(MoTagListItem* row) {
    // Through the box's own handling: its state becomes checked.
    row->check->SetIsChecked(true);
    modified_ = true;
}

void TTagSelector::tagDeleted(const MoTag&) { modified_ = true; }

void TTagSelector::OkButtonClick(TObject*) {
    if (params_) {
        params_->vocabulary = MoTagsOf(tags_);
        params_->vocabularyChanged = modified_;
        for (int i = 0; i < TagListBox->Count(); ++i) {
            const MoTagListItem* r = row(i);
            const int state = box(i)->state();
            // The names are added to the record's sets without clearing them first, so a caller
            // passes both empty. State 2 goes into neither set.
            if (state == 1) params_->attach.insert(r->text->Text());
            else if (state == 0) params_->detach.insert(r->text->Text());
        }
    }
    result_ = true;
    SetModalResult(mrOk);
}

bool MoOpenTagSelector(MoTagSelectorParams& params) { return gTagSelector && gTagSelector->Open(&params); }
