#pragma once
// Lists: list boxes of items (with check boxes, custom rows and sorting),
// combo boxes that drop a list down, popup boxes that choose from texts,
// and tree views of nested items. Change events fire for selection changes
// made by code as well as by the user.

#include "platform/rtl/Strings.h"
#include "platform/ui/ScrollBox.h"

#include <functional>
#include <memory>

class TCustomListBox;
class TCommonCustomForm;

class TListBoxItem : public TTextControl {
    MO_DECLARE_CLASS(TListBoxItem)
public:
    explicit TListBoxItem(TComponent* owner);
    bool IsChecked() const { return checked_; }
    // Fires the list box's OnChangeCheck when the state changes.
    void SetIsChecked(bool checked);
    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool selected);
    // The list box holding the item, or null.
    TCustomListBox* ListBox() const;
    // Position among the list's items, -1 outside a list.
    int ItemIndex() const;
    TObject* Data() const { return data_; }
    void SetData(TObject* data) { data_ = data; }
    const UnicodeString& Detail() const { return detail_; }
    void SetDetail(const UnicodeString& detail);
    void Paint() override;

    // Layer internals.
    void SetSelectedQuiet(bool selected) { selected_ = selected; }

private:
    bool checked_ = false, selected_ = false;
    TObject* data_ = nullptr;
    UnicodeString detail_;
};

using TFmxObjectSortCompare = std::function<int(TFmxObject* left, TFmxObject* right)>;

class TCustomListBox : public TVertScrollBox {
    MO_DECLARE_CLASS(TCustomListBox)
public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    int Count() const;
    TListBoxItem* ListItems(int index) const;
    TListBoxItem* ItemByIndex(int index) const { return ListItems(index); }
    // The texts of the items; adding a text adds an item.
    TStrings* Items();
    void Clear();
    int ItemIndex() const;
    // Selects the item (only it); OnChange when the index changed.
    void SetItemIndex(int index);
    TListBoxItem* Selected() const { return current_; }
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool m) { multiSelect_ = m; }
    void SelectAll();
    void ClearSelection();
    bool ShowCheckboxes() const { return showCheckboxes_; }
    void SetShowCheckboxes(bool show);
    float ItemHeight() const { return itemHeight_; }
    // 0: each item keeps its own height.
    void SetItemHeight(float h);
    float ItemWidth() const { return itemWidth_; }
    void SetItemWidth(float w);
    bool AlternatingRowBackground() const { return alternating_; }
    void SetAlternatingRowBackground(bool a);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    // Orders the items by the comparison (negative: left first).
    void Sort(const TFmxObjectSortCompare& compare);
    void ItemsExchange(TListBoxItem* a, TListBoxItem* b);
    void ScrollToItem(TListBoxItem* item);
    TListBoxItem* ItemByPoint(float x, float y) const;  // local coordinates
    void BeginUpdate();
    void EndUpdate();

    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseClick(TMouseButton button, TShiftState shift, float x, float y) override;
    void Paint() override;
    TSizeF LayoutContent(const TSizeF& viewport) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeCheck;  // sender: the item
    TEvent<void(TCustomListBox* Sender, TListBoxItem* Item)> OnItemClick;

    // Layer internals.
    void ItemCheckChanged(TListBoxItem* item);
    void ItemSelectionChanged(TListBoxItem* item);
    void ContentChildRemoved(TFmxObject* child) override;
    std::vector<TListBoxItem*> ItemList() const;
    bool updatingItems() const { return updateCount_ > 0; }

protected:
    void DoApplyStyleLookup() override {}

private:
    class ItemStrings;
    std::unique_ptr<ItemStrings> strings_;
    TListBoxItem* current_ = nullptr;  // the selected row
    bool multiSelect_ = false, showCheckboxes_ = false, alternating_ = false, sorted_ = false;
    float itemHeight_ = 0, itemWidth_ = 0;
    int updateCount_ = 0;
    int anchorIndex_ = -1;
};

class TListBox : public TCustomListBox {
    MO_DECLARE_CLASS(TListBox)
public:
    explicit TListBox(TComponent* owner);
};

// A button showing one of its texts; a click lists them all in a popup menu.
class TPopupBox : public TCustomButton {
    MO_DECLARE_CLASS(TPopupBox)
public:
    explicit TPopupBox(TComponent* owner);
    ~TPopupBox() override;
    TStrings* Items();
    int ItemIndex() const { return itemIndex_; }
    // Shows the item's text; OnChange when the index changed.
    void SetItemIndex(int index);
    void Click() override;
    void Paint() override;
    TNotifyEvent OnChange;
    TNotifyEvent OnPopup;

    // Layer internals: the items changed.
    void ItemsChanged();

private:
    class PopupStrings;
    std::unique_ptr<PopupStrings> items_;
    int itemIndex_ = -1;
};

// A field that drops a list of items down.
class TComboBox : public TStyledControl {
    MO_DECLARE_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    int Count() const;
    TListBoxItem* ListItems(int index) const;
    TListBoxItem* ItemByIndex(int index) const { return ListItems(index); }
    TStrings* Items();
    void Clear();
    int ItemIndex() const;
    void SetItemIndex(int index);
    TListBoxItem* Selected() const;
    // The list shown when the combo box drops down.
    TCustomListBox* ListBox() const { return list_; }
    float ItemWidth() const { return itemWidth_; }
    void SetItemWidth(float w) { itemWidth_ = w; }
    float ItemHeight() const { return list_->ItemHeight(); }
    void SetItemHeight(float h) { list_->SetItemHeight(h); }
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n) { dropDownCount_ = n; }
    void DropDown();
    void CloseDropDown();
    bool IsDroppedDown() const;

    void Click() override;
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void Paint() override;
    TNotifyEvent OnChange;
    TNotifyEvent OnPopup;
    // A choice was made: the drop-down closed, or the closed box was moved
    // to another entry by a key or the wheel.
    TNotifyEvent OnClosePopup;

protected:
    TFmxObject* ChildContainer() override;

private:
    void moveClosed(int index);

    TListBox* list_ = nullptr;
    TCommonCustomForm* popup_ = nullptr;
    float itemWidth_ = 0;
    int dropDownCount_ = 8;
};

class TCustomTreeView;

class TTreeViewItem : public TTextControl {
    MO_DECLARE_CLASS(TTreeViewItem)
public:
    explicit TTreeViewItem(TComponent* owner);
    ~TTreeViewItem() override;
    int Count() const;
    TTreeViewItem* Items(int index) const;
    TTreeViewItem* ParentItem() const;
    TCustomTreeView* TreeView() const;
    // Depth below the tree (0 for a top-level item).
    int Level() const;
    int GlobalIndex() const;
    bool IsExpanded() const { return expanded_; }
    void SetIsExpanded(bool expanded);
    void Expand() { SetIsExpanded(true); }
    void Collapse() { SetIsExpanded(false); }
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool checked);
    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool selected);
    void Paint() override;
    void DoRealign() override;

    // Layer internals.
    void SetSelectedQuiet(bool s) { selected_ = s; }
    float LayoutItem(float width, float rowHeight);

protected:
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;
    void ChildLayoutChanged(TControl* child) override;

private:
    bool expanded_ = false, checked_ = false, selected_ = false;
};

class TCustomTreeView : public TVertScrollBox {
    MO_DECLARE_CLASS(TCustomTreeView)
public:
    explicit TCustomTreeView(TComponent* owner);
    int Count() const;
    TTreeViewItem* Items(int index) const;
    int GlobalCount() const;
    TTreeViewItem* ItemByGlobalIndex(int index) const;
    TTreeViewItem* ItemByText(const UnicodeString& text) const;
    TTreeViewItem* ItemByPoint(float x, float y) const;  // local coordinates
    TTreeViewItem* Selected() const { return selected_; }
    // Selects the item; OnChange when the selection changed.
    void SetSelected(TTreeViewItem* item);
    void Clear();
    void ExpandAll();
    void CollapseAll();
    bool ShowCheckboxes() const { return showCheckboxes_; }
    void SetShowCheckboxes(bool show);
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float h);
    float IndentWidth() const { return 16; }
    bool AlternatingRowBackground() const { return alternating_; }
    void SetAlternatingRowBackground(bool a);
    void ScrollToItem(TTreeViewItem* item);
    void Sort(const TFmxObjectSortCompare& compare);

    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void Paint() override;
    TSizeF LayoutContent(const TSizeF& viewport) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeCheck;  // sender: the item

    // Layer internals.
    std::vector<TTreeViewItem*> VisibleItems() const;
    void ContentChildRemoved(TFmxObject* child) override;
    void ItemCheckChanged(TTreeViewItem* item);

private:
    TTreeViewItem* selected_ = nullptr;
    bool showCheckboxes_ = false, alternating_ = false;
    float itemHeight_ = 19;
};

class TTreeView : public TCustomTreeView {
    MO_DECLARE_CLASS(TTreeView)
public:
    explicit TTreeView(TComponent* owner);
};
