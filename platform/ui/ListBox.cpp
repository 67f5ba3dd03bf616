/*
 * Implements list boxes, the two drop-down boxes and the tree view. Lists and trees keep their
 * rows as child controls of a scrolled content object, lay them out in LayoutContent and handle
 * mouse and keys themselves, since the rows take no hits. A row's setter changes its own flag and
 * reports to its list or tree, which keeps the current row as a pointer and raises the events. The
 * combo box always holds its items in a list box, which it lends to a popup form while open; the
 * popup box keeps plain strings and shows them as a menu.
 */
#include "platform/ui/ListBox.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TListBoxItem, TTextControl)
MO_DEFINE_CLASS(TCustomListBox, TVertScrollBox)
MO_DEFINE_CLASS(TListBox, TCustomListBox)
MO_DEFINE_CLASS(TPopupBox, TCustomButton)
MO_DEFINE_CLASS(TComboBox, TStyledControl)
MO_DEFINE_CLASS(TTreeViewItem, TTextControl)
MO_DEFINE_CLASS(TCustomTreeView, TVertScrollBox)
MO_DEFINE_CLASS(TTreeView, TCustomTreeView)

namespace {
constexpr TAlphaColor kSelection = 0xFF3A6EA5;
constexpr TAlphaColor kSelectionInactive = 0xFF4A4A4A;
// Width of the mouse zone of a check box. In a list it runs from the row's left edge and just
// covers the box, which paintCheck draws from 3 to at most 17.
constexpr float kCheck = 18;

void fill(TCanvas* c, const TRectF& r, TAlphaColor color, float opacity, float radius = 0) {
    TBrush b(TBrushKind::Solid, color);
    c->FillRect(r, radius, radius, TCanvas::AllCorners, opacity, &b);
}

void paintCheck(TCanvas* c, const TRectF& box, bool checked, float o) {
    fill(c, box, checked ? 0xFF3A78C2 : 0xFF262626, o, 2);
    TStrokeBrush frame(TBrushKind::Solid, 0xFF1A1A1A);
    TRectF inner = box;
    // Drawn half a unit inside the box, so that a stroke one unit wide stays within its edge.
    inner.Inflate(-0.5f, -0.5f);
    c->DrawRect(inner, 2, 2, TCanvas::AllCorners, o, &frame);
    if (!checked)
        return;
    TStrokeBrush mark(TBrushKind::Solid, 0xFFFFFFFF);
    mark.SetThickness(2);
    TPathData tick;
    // The tick is given in fractions of the box: at 14 wide it starts about 3.1 from the left,
    // turns at 5.9 and ends at 10.9.
    float s = box.Width();
    tick.MoveTo({box.Left + s * 0.22f, box.Top + s * 0.52f});
    tick.LineTo({box.Left + s * 0.42f, box.Top + s * 0.72f});
    tick.LineTo({box.Left + s * 0.78f, box.Top + s * 0.30f});
    c->DrawPath(tick, o, &mark);
}
}  // namespace

// --- Items ---

TListBoxItem::TListBoxItem(TComponent* owner) : TTextControl(owner) {
    SetSize(100, 19);
    // The mouse goes past the row to the list, which finds the row again with ItemByPoint.
    SetHitTest(false);
}

// A row's parent is the list's content and the content's parent is the list, so the list is two
// steps up. A row held elsewhere gives null.
TCustomListBox* TListBoxItem::ListBox() const {
    TFmxObject* p = Parent();
    return p ? dynamic_cast<TCustomListBox*>(p->Parent()) : nullptr;
}

// The position among the rows alone, found by a search through a fresh list of them, so its cost
// grows with the number of rows.
int TListBoxItem::ItemIndex() const {
    TCustomListBox* list = ListBox();
    if (!list)
        return -1;
    auto items = list->ItemList();
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : int(it - items.begin());
}

void TListBoxItem::SetIsChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    Repaint();
    if (TCustomListBox* list = ListBox())
        list->ItemCheckChanged(this);
}

// Reports to the list after the flag has changed. The list may answer by selecting this row alone,
// which is why it uses SetSelectedQuiet there: this setter would call back into it.
void TListBoxItem::SetIsSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    Repaint();
    if (TCustomListBox* list = ListBox())
        list->ItemSelectionChanged(this);
}

void TListBoxItem::SetDetail(const UnicodeString& detail) {
    detail_ = detail;
    Repaint();
}

void TListBoxItem::Paint() {
    TCanvas* c = Canvas();
    TCustomListBox* list = ListBox();
    const TStyleEntry& own = Style();
    const TStyleEntry& ls = list ? list->Style() : own;
    float o = AbsoluteOpacity();
    // A fill in the row's own style takes the place of the alternating background; the selection
    // is painted over either.
    if (own.Has(u"Fill"))
        MoPaintStyleFrame(c, LocalRect(), own, msNormal, o, 0, 0);
    else if (list && list->AlternatingRowBackground() && ItemIndex() % 2 == 1)
        fill(c, LocalRect(), ls.Color(u"AlternateFill", 0xFF303030), o);
    if (selected_) {
        bool active = list && list->IsFocused();
        fill(c, LocalRect(), active ? ls.Color(u"Selection", kSelection) : ls.Color(u"InactiveSelection", kSelectionInactive), o);
    }
    float left = 4;
    if (list && list->ShowCheckboxes()) {
        float s = std::min(14.0f, Height() - 2);
        paintCheck(c, {3, (Height() - s) / 2, 3 + s, (Height() + s) / 2}, checked_, o);
        // The text starts 5 past the check box. A row 19 high has a box of 14, from 3 to 17, so
        // its text starts at 22.
        left = 3 + s + 5;
    }
    PaintText({left, 0, Width() - 4, Height()}, selected_ ? msChecked : msNormal);
    if (!detail_.IsEmpty()) {
        c->Fill()->SetColor(0xFF9A9A9A);
        c->FillText({left, 0, Width() - 6, Height()}, detail_, false, o, 0, TTextAlign::Trailing);
    }
}

// --- List boxes ---

class TCustomListBox::ItemStrings : public TStrings {
public:
    explicit ItemStrings(TCustomListBox* list) : list_(list) {}
    int Count() const override { return list_->Count(); }
    UnicodeString Get(int i) const override { return item(i)->Text(); }
    void Put(int i, const UnicodeString& t) override { item(i)->SetText(t); }
    TObject* GetObject(int i) const override { return item(i)->Data(); }
    void PutObject(int i, TObject* o) override { item(i)->SetData(o); }
    void Insert(int i, const UnicodeString& t) override {
        auto* it = new TListBoxItem(nullptr);
        it->SetText(t);
        auto items = list_->ItemList();
        // A sorted list ignores the position asked for. The new row goes behind those that compare
        // equal: with a, c, c in the list, b lands at 1 and another c at 3.
        if (list_->Sorted()) {
            i = 0;
            while (i < int(items.size()) && CompareText(items[std::size_t(i)]->Text(), t) <= 0) ++i;
        }
        // The content may have children that are no rows, so the row position is turned into a
        // child position. A position past the last row means the end of the content.
        int contentIndex = i < int(items.size()) ? items[std::size_t(i)]->Index() : list_->Content()->ChildrenCount();
        list_->Content()->InsertObject(contentIndex, it);
        inserted_ = i;
    }
    // Where the row went: the end, or its place in a sorted list. (Looking
    // its text up again would cost a pass over the rows per row, and find
    // an earlier row of the same text.)
    int Add(const UnicodeString& t) override {
        Insert(Count(), t);
        return inserted_;
    }
    void Delete(int i) override { delete item(i); }
    void Clear() override { list_->Clear(); }

private:
    TListBoxItem* item(int i) const {
        TListBoxItem* it = list_->ListItems(i);
        // Get, Put, Delete and the object accessors all come through here, so a bad index throws
        // before a row is touched.
        if (!it)
            throw EArgumentOutOfRangeException(u"List index out of bounds (" + IntToStr(i) + u")");
        return it;
    }
    TCustomListBox* list_;
    int inserted_ = -1;
};

TCustomListBox::TCustomListBox(TComponent* owner)
    : TVertScrollBox(owner), strings_(std::make_unique<ItemStrings>(this)) {
    SetCanFocus(true);
    SetSize(200, 200);
}

TCustomListBox::~TCustomListBox() {
    // The rows are deleted here, while this class's members and overrides still exist. Left to the
    // base destructor, their removal could no longer reach ContentChildRemoved of this class.
    BeginDestroy();
    DeleteChildren();
}

// Returns a copy, so a caller may delete or move rows while going through it. Children of other
// types are left out, and without a content the list is empty.
std::vector<TListBoxItem*> TCustomListBox::ItemList() const {
    std::vector<TListBoxItem*> items;
    if (!content_)
        return items;
    for (TFmxObject* o : content_->ChildList())
        if (auto* i = dynamic_cast<TListBoxItem*>(o))
            items.push_back(i);
    return items;
}

int TCustomListBox::Count() const { return int(ItemList().size()); }

TListBoxItem* TCustomListBox::ListItems(int index) const {
    auto items = ItemList();
    return index >= 0 && index < int(items.size()) ? items[std::size_t(index)] : nullptr;
}

TStrings* TCustomListBox::Items() { return strings_.get(); }

void TCustomListBox::Clear() {
    bool hadSelection = current_ != nullptr;
    // Forgotten before the rows are deleted, so that the pointer does not outlive its row. The
    // handler runs once, after the last row has gone, and only if there was a current row.
    current_ = nullptr;
    BeginUpdate();
    for (TListBoxItem* i : ItemList()) delete i;
    EndUpdate();
    if (hadSelection && OnChange)
        OnChange(this);
}

void TCustomListBox::BeginUpdate() {
    ++updateCount_;
    TControl::BeginUpdate();
}

void TCustomListBox::EndUpdate() {
    // Only the outermost EndUpdate lays out the rows. The test for a positive count keeps an
    // unmatched call from driving it below zero.
    if (updateCount_ > 0 && --updateCount_ == 0)
        RealignContent();
    TControl::EndUpdate();
}

// Makes one row current and the only selected one. An index outside the list counts as -1: with
// five rows, 7 clears the selection. The event comes last, when flags, anchor and current row
// already agree.
void TCustomListBox::SetItemIndex(int index) {
    auto items = ItemList();
    if (index < -1 || index >= int(items.size()))
        index = -1;
    // The selection follows the index (only that item stays selected).
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->SetSelectedQuiet(int(i) == index);
    // Where a later Shift click starts its range. It is set even when the current row stays the
    // same.
    anchorIndex_ = index;
    TListBoxItem* item = index >= 0 ? items[std::size_t(index)] : nullptr;
    // The flags may have changed although the current row did not, for instance when a multiple
    // selection shrinks to it, so a repaint is due but no event.
    if (item == current_) {
        Repaint();
        return;
    }
    current_ = item;
    if (index >= 0)
        ScrollToItem(items[std::size_t(index)]);
    Repaint();
    if (OnChange)
        OnChange(this);
}

// Touches the flags only: the current row stays as it is and OnChange is not raised.
void TCustomListBox::SelectAll() {
    for (TListBoxItem* i : ItemList()) i->SetSelectedQuiet(true);
    Repaint();
}

void TCustomListBox::ClearSelection() {
    for (TListBoxItem* i : ItemList()) i->SetSelectedQuiet(false);
    SetItemIndex(-1);
}

void TCustomListBox::SetShowCheckboxes(bool show) {
    showCheckboxes_ = show;
    Repaint();
}

void TCustomListBox::SetItemHeight(float h) {
    itemHeight_ = h;
    RealignContent();
}

void TCustomListBox::SetItemWidth(float w) {
    itemWidth_ = w;
    RealignContent();
}

void TCustomListBox::SetAlternatingRowBackground(bool a) {
    alternating_ = a;
    Repaint();
}

// Sorts the present rows at once and makes Insert keep the order from then on. Switching it off
// leaves the rows where they are.
void TCustomListBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted)
        Sort([](TFmxObject* a, TFmxObject* b) {
            return CompareText(static_cast<TListBoxItem*>(a)->Text(), static_cast<TListBoxItem*>(b)->Text());
        });
}

void TCustomListBox::Sort(const TFmxObjectSortCompare& compare) {
    auto items = ItemList();
    // A stable sort, so rows that compare equal keep their order.
    std::stable_sort(items.begin(), items.end(), [&](TListBoxItem* a, TListBoxItem* b) { return compare(a, b) < 0; });
    // Rows are placed from first to last. The current row is held by pointer, so the selection
    // moves with its row and ItemIndex reports the new place.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->SetIndex(int(i));
    RealignContent();
}

void TCustomListBox::ItemsExchange(TListBoxItem* a, TListBoxItem* b) {
    // Both rows have to be in this list's content; a null or a row from elsewhere makes the call
    // do nothing.
    if (!a || !b || a->Parent() != content_ || b->Parent() != content_)
        return;
    content_->Exchange(a, b);
    RealignContent();
}

void TCustomListBox::ScrollToItem(TListBoxItem* item) {
    if (item && item->Parent() == content_)
        ScrollToRect(item->BoundsRect());
}

TListBoxItem* TCustomListBox::ItemByPoint(float x, float y) const {
    // The comparison is made in absolute coordinates, so the scroll position is already part of
    // the rows' rectangles.
    TPointF abs = LocalToAbsolute(TPointF{x, y});
    for (TListBoxItem* i : ItemList())
        if (i->Visible() && i->AbsoluteRect().Contains(abs))
            return i;
    return nullptr;
}

void TCustomListBox::ItemCheckChanged(TListBoxItem* item) {
    // The sender is the row, not the list, so a handler can tell which box was changed.
    if (OnChangeCheck)
        OnChangeCheck(item);
}

// In a single-selection list a newly selected row becomes the current one and the others lose
// their flag through SetItemIndex. With multiple selection, selecting a row in code adds it
// without making it current. Unselecting the current row leaves none current and raises OnChange.
void TCustomListBox::ItemSelectionChanged(TListBoxItem* item) {
    if (item->IsSelected() && !multiSelect_) {
        SetItemIndex(item->ItemIndex());
    } else if (!item->IsSelected() && item == current_) {
        current_ = nullptr;
        if (OnChange)
            OnChange(this);
    }
}

TSizeF TCustomListBox::LayoutContent(const TSizeF& viewport) {
    float y = 0;
    for (TFmxObject* o : content_->ChildList()) {
        auto* c = o->AsControl();
        if (!c || !c->Visible())
            continue;
        // An item height of 0 lets each row keep its own. Rows of 19 and 30 with a hidden one
        // between them lie at 0 to 19 and 19 to 49; the hidden one takes no room.
        float h = itemHeight_ > 0 ? itemHeight_ : c->Height();
        float w = itemWidth_ > 0 ? itemWidth_ : viewport.cx;
        c->SetBoundsAligned({0, y, w, y + h});
        y += h;
    }
    // Reports at least the height of the viewport, so a short list still fills it.
    return {viewport.cx, std::max(viewport.cy, y)};
}

// The tests run from the special to the plain: check box, toggling click, range, right click on a
// selected row, and last the simple selection. The first match ends the handling, so a click on a
// check box does not select its row.
void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TVertScrollBox::MouseDown(button, shift, x, y);
    if (button != mbLeft && button != mbRight)
        return;
    TListBoxItem* item = ItemByPoint(x, y);
    if (!item)
        return;
    TPointF local = item->AbsoluteToLocal(LocalToAbsolute(TPointF{x, y}));
    if (button == mbLeft && showCheckboxes_ && local.X < kCheck) {
        item->SetIsChecked(!item->IsChecked());
        return;
    }
    int index = item->ItemIndex();
    if (multiSelect_ && shift.Contains(ssCommand)) {
        // The quiet setter leaves the other selected rows alone, and the anchor stays where it
        // was.
        item->SetSelectedQuiet(!item->IsSelected());
        if (item->IsSelected() && item != current_) {
            current_ = item;
            if (OnChange)
                OnChange(this);
        }
        Repaint();
        return;
    }
    if (multiSelect_ && shift.Contains(ssShift) && anchorIndex_ >= 0) {
        auto items = ItemList();
        // The range may run either way: with the anchor at 5, a click on 2 selects 2 to 5. The
        // anchor is not moved, so a Shift click on 7 after that selects 5 to 7.
        int a = std::min(anchorIndex_, index), b = std::max(anchorIndex_, index);
        for (int i = 0; i < int(items.size()); ++i) items[std::size_t(i)]->SetSelectedQuiet(i >= a && i <= b);
        if (item != current_) {
            current_ = item;
            if (OnChange)
                OnChange(this);
        }
        Repaint();
        return;
    }
    // A right click inside a multiple selection keeps it whole, so that a context menu can act on
    // all of it.
    if (button == mbRight && item->IsSelected())
        return;
    SetItemIndex(index);
}

void TCustomListBox::MouseClick(TMouseButton button, TShiftState shift, float x, float y) {
    TVertScrollBox::MouseClick(button, shift, x, y);
    if (button == mbLeft && OnItemClick)
        if (TListBoxItem* item = ItemByPoint(x, y))
            OnItemClick(this, item);
}

// Keys the list uses are set to 0 to mark them as taken; others stay as they are. An empty list
// takes none.
void TCustomListBox::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TVertScrollBox::KeyDown(key, keyChar, shift);
    int count = Count();
    if (count == 0)
        return;
    // Whole rows that fit the viewport: a height of 200 with rows of 19 gives 10. The inner limit
    // avoids a division by zero, and the outer one makes a page move at least one row.
    int page = std::max(1, int(ViewportSize().cy / std::max(1.0f, itemHeight_ > 0 ? itemHeight_ : 19)));
    int index = ItemIndex();
    switch (key) {
    // With no current row the index is -1, and both Up and Down then lead to row 0.
    case vkUp: index = std::max(0, index - 1); break;
    case vkDown: index = std::min(count - 1, index + 1); break;
    case vkHome: index = 0; break;
    case vkEnd: index = count - 1; break;
    case vkPrior: index = std::max(0, index - page); break;
    case vkNext: index = std::min(count - 1, index + page); break;
    case vkSpace:
        if (showCheckboxes_ && Selected()) {
            Selected()->SetIsChecked(!Selected()->IsChecked());
            key = 0;
            keyChar = 0;
        }
        // Leaves before the key is cleared below, so Space stays available to others when there
        // are no check boxes or no current row.
        return;
    default: return;
    }
    key = 0;
    SetItemIndex(index);
}

void TCustomListBox::Paint() {
    const TStyleEntry& s = Style();
    MoPaintStyleFrame(Canvas(), LocalRect(), s, IsFocused() ? msFocused : msNormal, AbsoluteOpacity(), 0xFF2B2B2B,
                      0xFF1E1E1E);
}

// Worked out from the pointer each time, so it stays right when rows before the current one come
// or go.
int TCustomListBox::ItemIndex() const { return current_ ? current_->ItemIndex() : -1; }

// Only the pointer is dropped here, without an OnChange; Clear raises its own event after all rows
// are gone.
void TCustomListBox::ContentChildRemoved(TFmxObject* child) {
    // The selected row may have gone; the others keep theirs.
    if (child == current_)
        current_ = nullptr;
}

TListBox::TListBox(TComponent* owner) : TCustomListBox(owner) {}

// --- Popup box ---

class TPopupBox::PopupStrings : public TStringList {
public:
    explicit PopupStrings(TPopupBox* box) : box_(box) {}
    void Put(int i, const UnicodeString& t) override {
        TStringList::Put(i, t);
        changed();
    }
    void Insert(int i, const UnicodeString& t) override {
        TStringList::Insert(i, t);
        changed();
    }
    int Add(const UnicodeString& t) override {
        int i = TStringList::Add(t);
        changed();
        return i;
    }
    void Delete(int i) override {
        TStringList::Delete(i);
        changed();
    }
    void Clear() override {
        TStringList::Clear();
        changed();
    }
    void EndUpdate() override {
        // The base call comes first, because changed() stays silent until the update count is back
        // at 0.
        TStringList::EndUpdate();
        changed();
    }

private:
    void changed() {
        if (UpdateCount() == 0)
            box_->ItemsChanged();
    }
    TPopupBox* box_;
};

TPopupBox::TPopupBox(TComponent* owner) : TCustomButton(owner), items_(std::make_unique<PopupStrings>(this)) {
    SetSize(120, 22);
    TextSettings()->SetHorzAlign(TTextAlign::Leading);
}

TPopupBox::~TPopupBox() = default;

TStrings* TPopupBox::Items() { return items_.get(); }

// Keeps itemIndex_ below the item count, which Click relies on when it uses the index unchecked.
// Index 2 in a list cut down to two items becomes -1 and the caption is emptied. This raises no
// OnChange.
void TPopupBox::ItemsChanged() {
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    SetText(itemIndex_ >= 0 ? items_->Get(itemIndex_) : UnicodeString());
}

void TPopupBox::SetItemIndex(int index) {
    if (index < -1 || index >= items_->Count())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    SetText(index >= 0 ? items_->Get(index) : UnicodeString());
    if (OnChange)
        OnChange(this);
}

void TPopupBox::Click() {
    TTextControl::Click();
    // Runs before the items are counted, so the handler may fill or change them just before the
    // menu opens.
    if (OnPopup)
        OnPopup(this);
    if (items_->Count() == 0)
        return;
    // Owns the menu items until the method ends; the chosen one returned below points into it, and
    // its tag is read before they go.
    std::vector<std::unique_ptr<TMenuItem>> owned;
    std::vector<TMenuItem*> items;
    for (int i = 0; i < items_->Count(); ++i) {
        owned.push_back(std::make_unique<TMenuItem>(nullptr));
        owned.back()->SetText(items_->Get(i));
        owned.back()->SetIsChecked(i == itemIndex_);
        // The tag carries the item's index through the menu, so two items with the same text
        // remain distinct.
        owned.back()->SetTag(i);
        items.push_back(owned.back().get());
    }
    TPointF at = LocalToScreen({0, Height()});
    // The list opens on the current item: the arrows move on from it.
    if (TMenuItem* chosen = MoPopupItems(items, at, itemIndex_ >= 0 ? items[itemIndex_] : nullptr))
        SetItemIndex(int(chosen->Tag()));
}

void TPopupBox::Paint() {
    int states = VisualState();
    MoPaintStyleFrame(Canvas(), LocalRect(), Style(), states, AbsoluteOpacity(), 0xFF4A4A4A, 0xFF2A2A2A);
    // The text ends 18 before the right edge, clear of the arrow, which spans from 14 to 6 before
    // it.
    PaintText({6, 0, Width() - 18, Height()}, states);
    TCanvas* c = Canvas();
    float cx = Width() - 10, cy = Height() / 2;
    c->Fill()->SetKind(TBrushKind::Solid);
    c->Fill()->SetColor(MoStyleColor(Style(), u"Arrow", states, 0xFFBBBBBB));
    c->FillPolygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}}, AbsoluteOpacity());
}

// --- Combo box ---

TComboBox::TComboBox(TComponent* owner) : TStyledControl(owner) {
    list_ = new TListBox(nullptr);
    list_->SetItemHeight(19);
    // The list is the single source of the selection. Its change is passed on with the combo box
    // as the sender, so handlers never see the inner list.
    list_->OnChange = [this](TObject*) {
        Repaint();
        if (OnChange)
            OnChange(this);
    };
    list_->OnItemClick = [this](TCustomListBox*, TListBoxItem*) { CloseDropDown(); };
    SetSize(120, 22);
    SetCanFocus(true);
}

TComboBox::~TComboBox() {
    BeginDestroy();
    if (popup_) {
        // Taken out of the popup first: deleting the form would otherwise take the list with it,
        // and the list is deleted on its own below. It also makes CloseDropDown return early,
        // should the form's end raise OnHide.
        list_->SetParent(nullptr);
        delete popup_;
    }
    delete list_;
}

// Names the inner list as the container for children; until the list exists, that is the box
// itself.
TFmxObject* TComboBox::ChildContainer() { return list_ ? static_cast<TFmxObject*>(list_) : this; }

int TComboBox::Count() const { return list_->Count(); }
TListBoxItem* TComboBox::ListItems(int index) const { return list_->ListItems(index); }
TStrings* TComboBox::Items() { return list_->Items(); }
void TComboBox::Clear() { list_->Clear(); }
int TComboBox::ItemIndex() const { return list_->ItemIndex(); }
void TComboBox::SetItemIndex(int index) { list_->SetItemIndex(index); }
TListBoxItem* TComboBox::Selected() const { return list_->Selected(); }

bool TComboBox::IsDroppedDown() const { return popup_ && popup_->Visible(); }

// Opens the list below the box. An empty list opens nothing and raises no OnPopup, which differs
// from TPopupBox, where the handler runs before the count is tested.
void TComboBox::DropDown() {
    if (IsDroppedDown() || Count() == 0)
        return;
    if (OnPopup)
        OnPopup(this);
    // The form is made at the first opening and kept for the next ones; place and size are worked
    // out anew each time.
    if (!popup_) {
        popup_ = new TForm(nullptr);
        popup_->SetBorderStyle(TFmxFormBorderStyle::None);
        popup_->SetFormStyle(TFormStyle::Popup);
        popup_->OnHide = [this](TObject*) { CloseDropDown(); };
        // The keys of the open list are the combo box's too, as if it kept
        // the focus: its handler sees them before the list moves its
        // selection, Escape and Return close the list.
        list_->OnKeyDown = [this](TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
            if (OnKeyDown)
                OnKeyDown(this, key, keyChar, shift);
        };
        popup_->OnKeyDown = [this](TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
            // With the focus on the list, its own handler above has already passed the key on; the
            // test keeps the owner from hearing it twice. A key the owner has set to 0 no longer
            // closes the list.
            if (!list_->IsFocused() && OnKeyDown)
                OnKeyDown(this, key, keyChar, shift);
            if (key == vkEscape || key == vkReturn) {
                key = 0;
                CloseDropDown();
            }
        };
    }
    float rowHeight = list_->ItemHeight() > 0 ? list_->ItemHeight() : 19;
    // Shows the items there are, up to dropDownCount_ and at least one row. Three items of 19 with
    // a limit of 8 give a height of 3 * 19 + 2 = 59.
    int rows = std::min(Count(), std::max(1, dropDownCount_));
    int width = int(std::max(Width(), itemWidth_));
    popup_->SetClientWidth(width);
    popup_->SetClientHeight(int(rows * rowHeight + 2));
    TPointF at = LocalToScreen({0, Height()});
    popup_->SetLeft(int(at.X));
    popup_->SetTop(int(at.Y));
    // CloseDropDown takes the list out of the form, so it has to be put back at each opening.
    // Focus and scrolling follow Show, once the list is on a visible form of the final size.
    list_->SetParent(popup_);
    list_->SetAlign(TAlignLayout::Client);
    MoSetPopupOwner(popup_, Root());
    popup_->Show();
    list_->SetFocus();
    if (Selected())
        list_->ScrollToItem(Selected());
}

void TComboBox::CloseDropDown() {
    // The list's parent tells whether the drop-down is open. A second call, from OnHide or from
    // another way of closing, finds the list already out and returns, so OnClosePopup is raised
    // once for each closing.
    if (!popup_ || list_->Parent() != popup_)
        return;
    list_->SetParent(nullptr);
    // Hiding the form raises OnHide, which leads back here. The handler is off during the call and
    // restored for closings that start with the form itself.
    popup_->OnHide = nullptr;
    popup_->Hide();
    popup_->OnHide = [this](TObject*) { CloseDropDown(); };
    if (OnClosePopup)
        OnClosePopup(this);
    Repaint();
}

void TComboBox::Click() {
    TStyledControl::Click();
    if (IsDroppedDown())
        CloseDropDown();
    else
        DropDown();
}

// A closed box moved by a key or the wheel has made a choice: its owner
// hears it as it hears the drop-down close, so what the box shows is the
// owner's value.
void TComboBox::moveClosed(int index) {
    if (index == ItemIndex())
        return;
    // OnChange comes first, through the list, and OnClosePopup after it, the same order as for a
    // choice in the open list.
    SetItemIndex(index);
    if (OnClosePopup)
        OnClosePopup(this);
}

void TComboBox::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TStyledControl::KeyDown(key, keyChar, shift);
    switch (key) {
    case vkUp: moveClosed(std::max(0, ItemIndex() - 1)); key = 0; break;
    case vkDown: moveClosed(std::min(Count() - 1, ItemIndex() + 1)); key = 0; break;
    case vkSpace:
    case vkReturn:
    case vkF1 + 3:  // F4
        DropDown();
        key = 0;
        // Clearing the character as well keeps the space or return from being handled as typed
        // text.
        keyChar = 0;
        break;
    default: break;
    }
}

void TComboBox::MouseWheel(TShiftState shift, int wheelDelta, bool& handled) {
    TStyledControl::MouseWheel(shift, wheelDelta, handled);
    // Only a focused box reacts, so scrolling past it with the wheel does not change its value.
    if (handled || !IsFocused() || Count() == 0)
        return;
    // Wheel up goes to the previous item, wheel down to the next, and the clamp stops at both
    // ends. With nothing selected the index is -1 and either direction leads to item 0.
    moveClosed(std::clamp(ItemIndex() + (wheelDelta > 0 ? -1 : 1), 0, Count() - 1));
    handled = true;
}

void TComboBox::Paint() {
    int states = (IsMouseOver() ? msHover : 0) | (IsFocused() ? msFocused : 0);
    TAlphaColor text = MoPaintStyleFrame(Canvas(), LocalRect(), Style(), states, AbsoluteOpacity(), 0xFF4A4A4A, 0xFF2A2A2A);
    TCanvas* c = Canvas();
    if (TListBoxItem* item = Selected()) {
        c->Fill()->SetKind(TBrushKind::Solid);
        c->Fill()->SetColor(text);
        // A copy of the chosen row's font, so the closed box shows the text as the list does.
        TFont f = item->EffectiveFont();
        c->Font()->Assign(&f);
        c->FillText({6, 0, Width() - 18, Height()}, item->Text(), false, AbsoluteOpacity(), 0, TTextAlign::Leading);
    }
    float cx = Width() - 10, cy = Height() / 2;
    c->Fill()->SetColor(MoStyleColor(Style(), u"Arrow", states, 0xFFBBBBBB));
    c->FillPolygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}}, AbsoluteOpacity());
}

// --- Tree view ---

TTreeViewItem::TTreeViewItem(TComponent* owner) : TTextControl(owner) {
    SetSize(100, 19);
    SetHitTest(false);
    // Needed for collapsing: LayoutItem still gives the children of a collapsed item a place below
    // its row, and clipping to the one-row height is what hides them.
    SetClipChildren(true);
}

TTreeViewItem::~TTreeViewItem() {
    // TreeView() finds the tree through the parents, so the tree has to be told before the branch
    // is taken apart. The children are deleted here, while this class's DoRemoveObject still
    // applies; it skips the layout for an item being destroyed.
    BeginDestroy();
    // While the branch is whole: a selection inside it goes with it.
    if (TCustomTreeView* tree = TreeView())
        tree->ContentChildRemoved(this);
    DeleteChildren();
}

void TTreeViewItem::DoAddObject(TFmxObject* child) {
    TTextControl::DoAddObject(child);
    // While loading, the layout is left out here instead of being redone for each child.
    if (TCustomTreeView* tree = TreeView(); tree && !IsLoading())
        tree->RealignContent();
}

void TTreeViewItem::DoRemoveObject(TFmxObject* child) {
    TTextControl::DoRemoveObject(child);
    if (dynamic_cast<TTreeViewItem*>(child))
        if (TCustomTreeView* tree = TreeView()) {
            // A selection inside the removed branch goes with it.
            tree->ContentChildRemoved(child);
            if (!IsDestroying())
                tree->RealignContent();
        }
}

void TTreeViewItem::ChildLayoutChanged(TControl*) {
    if (TCustomTreeView* tree = TreeView(); tree && !IsDestroying())
        tree->RealignContent();
}

int TTreeViewItem::Count() const {
    int n = 0;
    for (TFmxObject* o : ChildList())
        if (dynamic_cast<TTreeViewItem*>(o))
            ++n;
    return n;
}

TTreeViewItem* TTreeViewItem::Items(int index) const {
    // The index is counted down only at tree items, because the test before it stops at other
    // children. Asking for 1 passes the first item and returns the second; a negative index finds
    // none.
    for (TFmxObject* o : ChildList())
        if (auto* i = dynamic_cast<TTreeViewItem*>(o); i && index-- == 0)
            return i;
    return nullptr;
}

TTreeViewItem* TTreeViewItem::ParentItem() const { return dynamic_cast<TTreeViewItem*>(Parent()); }

// Climbs to the topmost item, whose parent is the content and whose grandparent is the tree. A
// branch that is in no tree gives null.
TCustomTreeView* TTreeViewItem::TreeView() const {
    const TTreeViewItem* top = this;
    while (TTreeViewItem* p = top->ParentItem()) top = p;
    TFmxObject* content = top->Parent();
    return content ? dynamic_cast<TCustomTreeView*>(content->Parent()) : nullptr;
}

int TTreeViewItem::Level() const {
    int level = 0;
    for (TTreeViewItem* p = ParentItem(); p; p = p->ParentItem()) ++level;
    return level;
}

// Tries the positions one after the other, and each try collects the items anew, so it is costly
// in a large tree. An item that is hidden, or lies in a hidden branch, is not among them and gives
// -1.
int TTreeViewItem::GlobalIndex() const {
    TCustomTreeView* tree = TreeView();
    if (!tree)
        return -1;
    for (int i = 0; i < tree->GlobalCount(); ++i)
        if (tree->ItemByGlobalIndex(i) == this)
            return i;
    return -1;
}

void TTreeViewItem::SetIsExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    if (TCustomTreeView* tree = TreeView())
        tree->RealignContent();
    Repaint();
}

void TTreeViewItem::SetIsChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    Repaint();
    if (TCustomTreeView* tree = TreeView())
        tree->ItemCheckChanged(this);
}

// In a tree the flag is set through the tree, which holds a single selected item and unselects the
// former one. Without a tree just the flag is kept.
void TTreeViewItem::SetIsSelected(bool selected) {
    TCustomTreeView* tree = TreeView();
    if (tree) {
        if (selected)
            tree->SetSelected(this);
        else if (tree->Selected() == this)
            tree->SetSelected(nullptr);
    } else {
        selected_ = selected;
    }
}

void TTreeViewItem::DoRealign() {
    // The tree lays its items out.
}

// Places the visible children below this item's own row and returns the height the branch needs.
// With rows of 20, two leaves lie at 20 to 40 and 40 to 60 and the result is 60. Collapsed, both
// are placed at 20 and the result stays 20, so they fall outside the item and are clipped.
float TTreeViewItem::LayoutItem(float width, float rowHeight) {
    float y = rowHeight;
    for (TFmxObject* o : ChildList()) {
        auto* child = dynamic_cast<TTreeViewItem*>(o);
        if (!child || !child->Visible())
            continue;
        float h = child->LayoutItem(width, rowHeight);
        child->SetBoundsAligned({0, y, width, y + h});
        if (expanded_)
            y += h;
    }
    return y;
}

void TTreeViewItem::Paint() {
    TCanvas* c = Canvas();
    TCustomTreeView* tree = TreeView();
    float row = tree ? tree->ItemHeight() : 19;
    float o = AbsoluteOpacity();
    const TStyleEntry& ts = tree ? tree->Style() : Style();
    // The item's bounds include its open children, so only the first row is painted here; the
    // children paint their own.
    TRectF rowRect(0, 0, Width(), row);
    if (selected_)
        fill(c, rowRect, tree && tree->IsFocused() ? ts.Color(u"Selection", kSelection)
                                                   : ts.Color(u"InactiveSelection", kSelectionInactive), o);
    // Items span the full width at each level and the indent is only painted. With an indent of
    // 16, level 2 starts at 36 and its check box at 50. MouseDown repeats these numbers, so both
    // have to change together.
    float x = 4 + float(Level()) * (tree ? tree->IndentWidth() : 16);
    if (Count() > 0) {
        float cx = x + 5, cy = row / 2;
        c->Fill()->SetKind(TBrushKind::Solid);
        c->Fill()->SetColor(ts.Color(u"Arrow", 0xFFAAAAAA));
        c->FillPolygon(expanded_ ? TPolygon{{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}}
                                 : TPolygon{{cx - 2, cy - 4}, {cx + 3, cy}, {cx - 2, cy + 4}},
                       o);
    }
    x += 14;
    if (tree && tree->ShowCheckboxes()) {
        float s = std::min(14.0f, row - 2);
        paintCheck(c, {x, (row - s) / 2, x + s, (row + s) / 2}, checked_, o);
        x += s + 5;
    }
    PaintText({x, 0, Width() - 4, row}, selected_ ? msChecked : msNormal);
}

TCustomTreeView::TCustomTreeView(TComponent* owner) : TVertScrollBox(owner) {
    SetCanFocus(true);
    SetSize(200, 200);
}

int TCustomTreeView::Count() const {
    int n = 0;
    for (TFmxObject* o : content_->ChildList())
        if (dynamic_cast<TTreeViewItem*>(o))
            ++n;
    return n;
}

TTreeViewItem* TCustomTreeView::Items(int index) const {
    for (TFmxObject* o : content_->ChildList())
        if (auto* i = dynamic_cast<TTreeViewItem*>(o); i && index-- == 0)
            return i;
    return nullptr;
}

// Collects the items in the order they appear, a parent before its children. An invisible item is
// left out with its whole branch; with onlyExpanded, the children of collapsed items are left out
// as well.
static void collectItems(const TFmxObject* parent, bool onlyExpanded, std::vector<TTreeViewItem*>& out) {
    for (TFmxObject* o : parent->ChildList())
        if (auto* i = dynamic_cast<TTreeViewItem*>(o)) {
            if (!i->Visible())
                continue;
            out.push_back(i);
            if (!onlyExpanded || i->IsExpanded())
                collectItems(i, onlyExpanded, out);
        }
}

int TCustomTreeView::GlobalCount() const {
    std::vector<TTreeViewItem*> all;
    collectItems(content_, false, all);
    return int(all.size());
}

TTreeViewItem* TCustomTreeView::ItemByGlobalIndex(int index) const {
    std::vector<TTreeViewItem*> all;
    collectItems(content_, false, all);
    return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
}

TTreeViewItem* TCustomTreeView::ItemByText(const UnicodeString& text) const {
    std::vector<TTreeViewItem*> all;
    collectItems(content_, false, all);
    for (TTreeViewItem* i : all)
        if (i->Text() == text)
            return i;
    return nullptr;
}

std::vector<TTreeViewItem*> TCustomTreeView::VisibleItems() const {
    std::vector<TTreeViewItem*> shown;
    collectItems(content_, true, shown);
    return shown;
}

TTreeViewItem* TCustomTreeView::ItemByPoint(float x, float y) const {
    TPointF abs = LocalToAbsolute(TPointF{x, y});
    for (TTreeViewItem* i : VisibleItems()) {
        TRectF r = i->AbsoluteRect();
        // An open item's rectangle also covers its children. Without the cut to one row, the
        // parent would be found for each click on a child.
        r.Bottom = r.Top + itemHeight_;
        if (r.Contains(abs))
            return i;
    }
    return nullptr;
}

// Moves the single selection; null clears it. The item is expected to be in this tree, which is
// not checked. OnChange comes last, when the tree already shows the new state.
void TCustomTreeView::SetSelected(TTreeViewItem* item) {
    if (item == selected_)
        return;
    if (selected_)
        selected_->SetSelectedQuiet(false);
    selected_ = item;
    if (item) {
        item->SetSelectedQuiet(true);
        // Opening the parents lays the tree out again, so this has to come before the scrolling,
        // which needs the item's final place.
        for (TTreeViewItem* p = item->ParentItem(); p; p = p->ParentItem()) p->SetIsExpanded(true);
        ScrollToItem(item);
    }
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TCustomTreeView::ContentChildRemoved(TFmxObject* child) {
    // Climbs from the selected item, so it also catches a selection deep inside the removed
    // branch. This works after the branch has been detached too, as its inner parent links are
    // still whole. No OnChange is raised.
    for (TFmxObject* o = selected_; o; o = o->Parent())
        if (o == child) {
            selected_ = nullptr;
            return;
        }
}

void TCustomTreeView::ItemCheckChanged(TTreeViewItem* item) {
    if (OnChangeCheck)
        OnChangeCheck(item);
}

void TCustomTreeView::Clear() {
    bool hadSelection = selected_ != nullptr;
    selected_ = nullptr;
    BeginUpdate();
    // Goes backwards, because each deletion shortens the child list and would shift the items
    // still to come.
    for (int i = content_->ChildrenCount() - 1; i >= 0; --i)
        if (auto* item = dynamic_cast<TTreeViewItem*>(content_->Children(i)))
            delete item;
    EndUpdate();
    RealignContent();
    if (hadSelection && OnChange)
        OnChange(this);
}

void TCustomTreeView::ExpandAll() {
    std::vector<TTreeViewItem*> all;
    // Collected once with the collapsed branches included, so the order in which items open does
    // not matter. Hidden branches keep their state.
    collectItems(content_, false, all);
    for (TTreeViewItem* i : all) i->SetIsExpanded(true);
}

void TCustomTreeView::CollapseAll() {
    std::vector<TTreeViewItem*> all;
    collectItems(content_, false, all);
    for (TTreeViewItem* i : all) i->SetIsExpanded(false);
}

void TCustomTreeView::SetShowCheckboxes(bool show) {
    showCheckboxes_ = show;
    Repaint();
}

void TCustomTreeView::SetItemHeight(float h) {
    // At least 1, since the tree gives all items this height; unlike in the list box, 0 does not
    // mean the item's own height.
    itemHeight_ = std::max(1.0f, h);
    RealignContent();
}

void TCustomTreeView::SetAlternatingRowBackground(bool a) {
    alternating_ = a;
    Repaint();
}

void TCustomTreeView::ScrollToItem(TTreeViewItem* item) {
    if (!item)
        return;
    // The item may lie several levels deep, so its corner is converted to the content's
    // coordinates. Only its own row is scrolled into view, not its open branch.
    TPointF top = content_->AbsoluteToLocal(item->LocalToAbsolute(TPointF{0, 0}));
    ScrollToRect({top.X, top.Y, top.X + item->Width(), top.Y + itemHeight_});
}

void TCustomTreeView::Sort(const TFmxObjectSortCompare& compare) {
    // Sorts the children of one parent and then goes down into each of them, so items never leave
    // their parent. It is a std::function because the lambda calls itself by name. The layout is
    // done once, at the end.
    std::function<void(TFmxObject*)> sortChildren = [&](TFmxObject* parent) {
        std::vector<TTreeViewItem*> items;
        for (TFmxObject* o : parent->ChildList())
            if (auto* i = dynamic_cast<TTreeViewItem*>(o))
                items.push_back(i);
        std::stable_sort(items.begin(), items.end(), [&](TTreeViewItem* a, TTreeViewItem* b) { return compare(a, b) < 0; });
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->SetIndex(int(i));
            sortChildren(items[i]);
        }
    };
    sortChildren(content_);
    RealignContent();
}

// Stacks the top-level items; LayoutItem places their branches. With rows of 20, an open item with
// two leaves takes 60 and the next one starts there, while a collapsed one takes 20.
TSizeF TCustomTreeView::LayoutContent(const TSizeF& viewport) {
    float y = 0;
    for (TFmxObject* o : content_->ChildList()) {
        auto* item = dynamic_cast<TTreeViewItem*>(o);
        if (!item || !item->Visible())
            continue;
        float h = item->LayoutItem(viewport.cx, itemHeight_);
        float shown = item->IsExpanded() ? h : itemHeight_;
        item->SetBoundsAligned({0, y, viewport.cx, y + shown});
        y += shown;
    }
    return {viewport.cx, std::max(viewport.cy, y)};
}

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TVertScrollBox::MouseDown(button, shift, x, y);
    TTreeViewItem* item = ItemByPoint(x, y);
    if (!item)
        return;
    TPointF local = item->AbsoluteToLocal(LocalToAbsolute(TPointF{x, y}));
    // The same measures as in the item's Paint: with an indent of 16, a level 1 item has its arrow
    // zone from 20 to 34 and its check box zone from 34 to 52. A click in either acts on the item
    // without selecting it.
    float arrowLeft = 4 + float(item->Level()) * IndentWidth();
    if (button == mbLeft && item->Count() > 0 && local.X >= arrowLeft && local.X < arrowLeft + 14) {
        item->SetIsExpanded(!item->IsExpanded());
        return;
    }
    float checkLeft = arrowLeft + 14;
    if (button == mbLeft && showCheckboxes_ && local.X >= checkLeft && local.X < checkLeft + kCheck) {
        item->SetIsChecked(!item->IsChecked());
        return;
    }
    // A double click opens or closes the item and then also selects it.
    if (button == mbLeft && shift.Contains(ssDouble) && item->Count() > 0)
        item->SetIsExpanded(!item->IsExpanded());
    SetSelected(item);
}

void TCustomTreeView::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TVertScrollBox::KeyDown(key, keyChar, shift);
    auto shown = VisibleItems();
    if (shown.empty())
        return;
    auto it = std::find(shown.begin(), shown.end(), selected_);
    // Stays -1 when nothing is selected or the selection lies in a collapsed branch. Up and Down
    // then both go to the first shown item.
    int index = it == shown.end() ? -1 : int(it - shown.begin());
    switch (key) {
    case vkUp: SetSelected(shown[std::size_t(std::max(0, index - 1))]); key = 0; break;
    case vkDown: SetSelected(shown[std::size_t(std::min(int(shown.size()) - 1, index + 1))]); key = 0; break;
    case vkLeft:
        // Left first closes an open item; on a closed one or a leaf it goes to the parent. The key
        // counts as taken even if nothing could be done.
        if (selected_ && selected_->IsExpanded() && selected_->Count() > 0)
            selected_->Collapse();
        else if (selected_ && selected_->ParentItem())
            SetSelected(selected_->ParentItem());
        key = 0;
        break;
    case vkRight:
        // Right only opens the item; the selection does not move into the branch.
        if (selected_ && selected_->Count() > 0)
            selected_->Expand();
        key = 0;
        break;
    case vkSpace:
        if (showCheckboxes_ && selected_) {
            selected_->SetIsChecked(!selected_->IsChecked());
            key = 0;
            keyChar = 0;
        }
        break;
    default: break;
    }
}

void TCustomTreeView::Paint() {
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    MoPaintStyleFrame(c, LocalRect(), s, IsFocused() ? msFocused : msNormal, AbsoluteOpacity(), 0xFF2B2B2B, 0xFF1E1E1E);
    if (!alternating_)
        return;
    // Alternate rows by visible position.
    auto shown = VisibleItems();
    // Starts at the second shown item and takes every other one. Positions count what is shown, so
    // opening a branch shifts the pattern below it.
    for (std::size_t i = 1; i < shown.size(); i += 2) {
        TRectF r = shown[i]->AbsoluteRect();
        TPointF tl = AbsoluteToLocal(r.TopLeft());
        TBrush b(TBrushKind::Solid, s.Color(u"AlternateFill", 0xFF303030));
        TCanvasStateScope scope(c);
        // Rows scrolled partly or fully out of view are still in the list, so their fill is cut to
        // the control. The scope ends with each pass, which keeps the clip from reaching later
        // drawing.
        c->IntersectClipRect(LocalRect());
        c->FillRect({tl.X, tl.Y, tl.X + r.Width(), tl.Y + itemHeight_}, 0, 0, 0, AbsoluteOpacity(), &b);
    }
}

TTreeView::TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
