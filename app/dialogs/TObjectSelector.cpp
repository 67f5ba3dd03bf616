/*
 * Builds a tree of checkable rows and keeps their checks consistent between parents, children and
 * dependencies. AddItem makes the rows, parents first; OpenModal then runs the window and, if it
 * was confirmed, appends the checked items to the caller's parameters. A changed box arrives in
 * ItemCheckChange, which counts the check on the row, passes it to the children and, if
 * dependencies are followed, on through propagate. The updating flag is shared by all of this:
 * while it is held, box changes made by code are not taken for the user's.
 */
#include "app/dialogs/TObjectSelector.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/serialization/MoProjectItem.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TObjectSelector, MoDialog)

namespace {

constexpr int kMinWidth = 504;
constexpr int kMinHeight = 190;
constexpr TAlphaColor kModifiedColor = 0xFFFFC060;

// The callers go on after the report, so each has its own fallback: AddItem makes a top-level row,
// extra returns null.
void notFound() { assertFailed(u"Not found obj in checks_", {UnicodeString()}); }

UnicodeString buttonText(const char16_t* id) { return formatStringTableText(id); }

}  // namespace

// ---- rows

void ObjectSelectorItem::check(bool on, bool byDependency) {
    // checkCount works like a reference count, and the box stays checked while one source is left.
    // If the user checks a row (1) and a dependency then needs it (2, locked), releasing the
    // dependency brings it back to 1: still checked, and free again because the first check was
    // the user's. Had a dependency come first, it would stay locked at 1.
    if (on) {
        if (checkCount == 0) firstCheckByDependency = byDependency;
        ++checkCount;
    } else {
        --checkCount;
    }
    {
        // Setting the box raises its change event; with the flag held ItemCheckChange returns at
        // once and the check is not counted twice.
        MoScopedValue<bool> updating(&owner->updating, true);
        checkBox->SetEnabled(true);
        checkBox->SetIsChecked(checkCount >= 1);
    }
    // A row a dependency holds is locked; the user's own check leaves it free.
    if (checkCount > 0 && byDependency)
        checkBox->SetEnabled(on ? false : checkCount == 1 && !firstCheckByDependency);
    // A row added already checked has count 0, so unchecking it gives -1. Back at 0, the next
    // check counts as a first one again.
    if (checkCount < 0) checkCount = 0;
}

void ObjectSelectorItem::clear() {
    MoScopedValue<bool> updating(&owner->updating, true);
    checkBox->SetEnabled(true);
    checkBox->SetIsChecked(false);
    checkCount = 0;
    dependencies.clear();
}

// Links both ways: the parent pointer serves the indent and the space key, the children list
// passes on the parent's check.
void ObjectSelectorItem::addChild(ObjectSelectorItem* child) {
    child->parent = this;
    children.push_back(child);
}

// ---- the window

TObjectSelector::TObjectSelector(TComponent* owner, ObjectSelectorParams& params)
    : MoDialog(owner, EndKeys::dialog), params_(params) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLabel", TopLabel);
    BindField(u"ObjectListBox", ObjectListBox);
    BindField(u"Splitter1", Splitter1);
    BindField(u"UpperRightLayout", UpperRightLayout);
    BindField(u"DependencyCheckBox", DependencyCheckBox);
    BindField(u"AllButton", AllButton);
    BindField(u"ModOnlyButton", ModOnlyButton);
    BindField(u"ClearButton", ClearButton);
    BindField(u"OkButton", OkButton);
    BindField(u"CancelButton", CancelButton);
    BindHandler(u"FormShow", &TObjectSelector::FormShow);
    BindHandler(u"FormActivate", &TObjectSelector::FormActivate);
    BindHandler(u"FormDeactivate", &TObjectSelector::FormDeactivate);
    BindHandler(u"FormClose", &TObjectSelector::FormClose);
    BindHandler(u"FormKeyDown", &TObjectSelector::FormKeyDown);
    BindHandler(u"ObjectListBoxKeyDown", &TObjectSelector::ObjectListBoxKeyDown);
    BindHandler(u"DependencyCheckBoxChange", &TObjectSelector::DependencyCheckBoxChange);
    BindHandler(u"AllButtonClick", &TObjectSelector::AllButtonClick);
    BindHandler(u"ModOnlyButtonClick", &TObjectSelector::ModOnlyButtonClick);
    BindHandler(u"ClearButtonClick", &TObjectSelector::ClearButtonClick);
    BindHandler(u"OkButtonClick", &TObjectSelector::OkButtonClick);
    BindHandler(u"CancelButtonClick", &TObjectSelector::CancelButtonClick);
    LoadResource(u"ObjectSelector");
    // Held to the end of the constructor, so filling the controls does not set off the check
    // handlers.
    MoScopedValue<bool> holding(&updating, true);
    SetCaption(params_.title);
    TopLabel->SetText(params_.topLabel);
    AllButton->SetText(buttonText(u"ButtonSelectAll"));
    ModOnlyButton->SetText(buttonText(u"ButtonSelectMod"));
    ClearButton->SetText(buttonText(u"ButtonSelectClear"));
    OkButton->SetText(buttonText(u"ButtonOk"));
    CancelButton->SetText(buttonText(u"ButtonCancel"));
    DependencyCheckBox->SetStyleLookup(u"MoCheckBoxStyle");
    DependencyCheckBox->SetText(buttonText(u"ExportDialogCheckDependencies"));
    // This already changes the caller's rectangle: 300 × 100 becomes 504 × 190 before the window
    // is shown.
    params_.bounds.w = std::max(params_.bounds.w, kMinWidth);
    params_.bounds.h = std::max(params_.bounds.h, kMinHeight);
    MoArrangeDialogButtons(OkButton, CancelButton, nullptr);
    OkButton->SetFocus();
}

TObjectSelector::~TObjectSelector() = default;

// A null item or one that already has a row is passed over, so the first call's text, check and
// dependencies stay. The parent is looked up now and must have been added before its children.
void TObjectSelector::AddItem(MoProjectItem* parent, MoProjectItem* item, const UnicodeString& text, bool checked,
                              const std::vector<MoProjectItem*>* dependencies) {
    if (!item || rows_.count(item)) return;
    MoScopedValue<bool> holding(&updating, true);
    ObjectListBox->SetMultiSelect(true);
    ObjectSelectorItem* parentRow = nullptr;
    if (parent) {
        const auto found = rows_.find(parent);
        if (found == rows_.end()) notFound();
        else parentRow = &found->second;
    }
    auto* listItem = new TListBoxItem(ObjectListBox);
    // The tag is the way back from a list item to its project item; rowOfListItem, OpenModal and
    // ModOnlyButtonClick rely on it.
    listItem->SetTag(reinterpret_cast<std::intptr_t>(item));
    listItem->SetStyleLookup(u"ProjectOptionAttributeItemStyle");

    auto* box = new TCheckBox(listItem);
    box->SetName(u"Checkbox");
    box->SetParent(listItem);
    box->SetAlign(TAlignLayout::Left);
    box->SetWidth(19);
    box->SetStyleLookup(u"MoCheckBoxStyle");
    box->OnChange = TNotifyEvent(this, &TObjectSelector::ItemCheckChange);
    // The handler is already attached, but updating is held, so the initial check adds nothing to
    // checkCount.
    box->SetIsChecked(checked);

    auto* label = new TText(listItem);
    label->SetParent(listItem);
    label->SetAlign(TAlignLayout::Client);
    label->SetWordWrap(false);
    UnicodeString indent;
    // Eight spaces for each ancestor: none for a top-level row, eight for its child.
    for (const ObjectSelectorItem* up = parentRow; up; up = up->parent) indent += u"        ";
    label->SetText(indent + text);
    const bool modified = item->modified;
    label->SetColor(modified ? kModifiedColor : 0xFFFFFFFF);
    label->Font()->SetSize(12);
    label->Font()->SetStyle(modified ? fsBold : 0);
    // Clicks on the text pass through to the list item below it, which handles the selection.
    label->SetHitTest(false);
    label->SetHorzTextAlign(TTextAlign::Leading);
    label->SetVertTextAlign(TTextAlign::Center);
    label->Margins()->SetLeft(3);

    // A std::map leaves its elements in place when others are inserted, so the pointers to this
    // row in order_, parent and children stay valid.
    ObjectSelectorItem& row = rows_[item];
    row.owner = this;
    row.listItem = listItem;
    row.checkBox = box;
    row.text = label;
    // The list is copied, and its items are looked up only when a check is propagated, so they may
    // get their rows after this one.
    if (dependencies) row.dependencies = *dependencies;
    order_.push_back(&row);
    listItem->SetParent(ObjectListBox);
    if (parentRow) parentRow->addChild(&row);
}

ObjectSelectorItem* TObjectSelector::extra(MoProjectItem* item) {
    const auto found = rows_.find(item);
    if (found != rows_.end()) return &found->second;
    notFound();
    return nullptr;
}

ObjectSelectorItem* TObjectSelector::rowOfListItem(const TListBoxItem* listItem) {
    if (!listItem) return nullptr;
    return extra(reinterpret_cast<MoProjectItem*>(listItem->Tag()));
}

bool TObjectSelector::OpenModal() {
    SetBounds(params_.bounds.x, params_.bounds.y, params_.bounds.w, params_.bounds.h);
    // The requested rectangle and the client size it led to are kept for writeBounds, which tells
    // from them whether the user resized the window.
    asked_ = params_.bounds;
    askedClient_ = TSizeF(float(ClientWidth()), float(ClientHeight()));
    if (TCommonCustomForm* main = Application->MainForm(); main && main != this) MoSetModalDialogParent(this, main);
    MoShowModal(this);
    writeBounds();
    // result_ starts as 2, so closing the window by any way other than confirming it appends
    // nothing.
    if (result_ != 1) return false;
    // order_ gives the order of adding; rows_ is sorted by pointer value and would give an
    // arbitrary one.
    for (const ObjectSelectorItem* row : order_)
        if (row->checkBox->IsChecked()) params_.items.push_back(reinterpret_cast<MoProjectItem*>(row->listItem->Tag()));
    return true;
}

// A window placed before it showed had no frame yet: the frame it gets
// would grow the stored size at every opening. A size the user left alone
// is written back as asked.
void TObjectSelector::writeBounds() {
    // If 504 × 190 was asked for and a frame adds 8 and 30, Width and Height say 512 × 220 with
    // the client area unchanged, and 504 × 190 is stored. The position is taken as it is now in
    // either case.
    params_.bounds = MoRectOf<int>(Left(), Top(), Width(), Height());
    if (asked_.w > 0 && float(ClientWidth()) == askedClient_.cx && float(ClientHeight()) == askedClient_.cy) {
        params_.bounds.w = asked_.w;
        params_.bounds.h = asked_.h;
    }
}

// ---- checks

void TObjectSelector::ItemCheckChange(TObject* sender) {
    // Beyond this point are the user's clicks and the changes code makes without holding updating,
    // as AllButtonClick does.
    if (updating) return;
    MoScopedValue<bool> holding(&updating, true);
    auto* box = dynamic_cast<TCheckBox*>(sender);
    ObjectSelectorItem* row = box ? rowOfListItem(dynamic_cast<TListBoxItem*>(box->Parent())) : nullptr;
    if (!row) return;
    const bool on = box->IsChecked();
    row->check(on, false);
    // A child already in the wanted state is skipped, so its count does not rise or fall without a
    // change.
    for (ObjectSelectorItem* child : row->children)
        if (child->checkBox->IsChecked() != on) child->check(on, false);
    if (DependencyCheckBox->IsChecked()) propagate(row, on, false);
}

// Every dependency path adds one count when checked and takes one away when unchecked. If A and D
// both need C, C stands at 2; unchecking A leaves 1, so C stays checked and locked for D.
// skipChecked applies to the direct dependencies only, because the recursion passes false.
void TObjectSelector::propagate(ObjectSelectorItem* row, bool on, bool skipChecked) {
    for (MoProjectItem* item : row->dependencies) {
        ObjectSelectorItem* needed = extra(item);
        if (!needed) continue;
        if (skipChecked && needed->checkBox->IsChecked()) continue;
        needed->check(on, true);
        propagate(needed, on, false);
    }
}

void TObjectSelector::DependencyCheckBoxChange(TObject*) {
    MoScopedValue<bool> holding(&updating, true);
    if (DependencyCheckBox->IsChecked()) {
        // The free checked rows are collected before anything is propagated; otherwise rows
        // checked by the loop itself could be taken for the user's choices.
        std::vector<ObjectSelectorItem*> chosen;
        for (ObjectSelectorItem* row : order_)
            if (row->checkBox->IsChecked() && row->checkBox->Enabled()) chosen.push_back(row);
        // Rows the user has checked are skipped here and so keep their free boxes.
        for (ObjectSelectorItem* row : chosen) propagate(row, true, true);
    } else {
        // A disabled box marks a row held by a dependency. It is cleared as a whole, whatever its
        // count.
        for (ObjectSelectorItem* row : order_)
            if (!row->checkBox->Enabled()) row->clear();
    }
}

void TObjectSelector::AllButtonClick(TObject*) {
    // updating is not held, so each box that changes goes through ItemCheckChange and gets its
    // count.
    for (ObjectSelectorItem* row : order_) row->checkBox->SetIsChecked(true);
}

void TObjectSelector::ClearButtonClick(TObject*) {
    MoScopedValue<bool> holding(&updating, true);
    for (ObjectSelectorItem* row : order_) row->clear();
}

void TObjectSelector::ModOnlyButtonClick(TObject* sender) {
    // The clearing holds updating only during its own call, so the checks set below are counted
    // normally.
    ClearButtonClick(sender);
    for (ObjectSelectorItem* row : order_)
        if (reinterpret_cast<MoProjectItem*>(row->listItem->Tag())->modified) row->checkBox->SetIsChecked(true);
}

void TObjectSelector::OkButtonClick(TObject*) {
    // Set before Close, because FormClose hands the value to closeHandler.
    result_ = 1;
    Close();
}

void TObjectSelector::CancelButtonClick(TObject*) {
    result_ = 2;
    Close();
}

// ---- keys

// Return confirms unless a row's check box has the focus; the result state says how it closed.
void TObjectSelector::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (!(FormState() & fsModal)) return;
    MoScopedValue<bool> holding(&updating, true);
    if (key == vkReturn) {
        // The key is left untouched here, so the focused box can still handle it.
        for (const ObjectSelectorItem* row : order_)
            if (row->checkBox->IsFocused()) return;
        result_ = 1;
        OkButton->SetFocus();
        // A zeroed key counts as handled and goes no further.
        key = 0;
        keyChar = 0;
        Close();
    } else if (key == vkEscape) {
        result_ = 2;
        key = 0;
        keyChar = 0;
        Close();
    }
}

void TObjectSelector::ObjectListBoxKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (keyChar != u' ' && key != vkSpace) return;
    // The selected rows are collected before any box changes. Each is then inverted by its own
    // state, so a mixed selection stays mixed.
    std::vector<ObjectSelectorItem*> selected;
    for (ObjectSelectorItem* row : order_)
        if (row->listItem->IsSelected()) selected.push_back(row);
    for (ObjectSelectorItem* row : selected) {
        // The parent's toggle reaches the row already.
        if (row->parent && row->parent->listItem->IsSelected()) continue;
        row->checkBox->SetIsChecked(!row->checkBox->IsChecked());
    }
    key = 0;
    keyChar = 0;
}

// ---- showing

void TObjectSelector::FormActivate(TObject*) {
    if (activateHandler) activateHandler();
    // Without a current row the list gets its first one, so the keyboard has a place to start.
    if (ObjectListBox->Count() > 0 && ObjectListBox->ItemIndex() < 0) ObjectListBox->SetItemIndex(0);
}

void TObjectSelector::FormDeactivate(TObject*) { writeBounds(); }

void TObjectSelector::FormClose(TObject* sender, TCloseAction& action) {
    if (result_ == 2) CancelButton->SetFocus();
    // Runs before OpenModal appends the checked items, so a handler does not find them in the
    // parameters yet.
    if (closeHandler) closeHandler(result_);
    MoDialog::FormClose(sender, action);
}
