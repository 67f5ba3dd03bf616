#pragma once
// A modal chooser of project items as a two-level check list: each row a
// check box and an indented text, optionally with the items it depends on.
// Select All checks every row, Select Updates only the rows whose items
// have unsaved changes, Clear Selection unchecks them all; Return confirms
// (unless a row's box has the focus), Escape cancels. Its upper right area
// can carry the option controls of another dialog.

#include "app/model/MoRect.h"
#include "app/shell/MoDialog.h"

#include <functional>
#include <map>
#include <vector>

class MoProjectItem;
class TButton;
class TCheckBox;
class TLabel;
class TLayout;
class TListBox;
class TListBoxItem;
class TSplitter;
class TStyleBook;
class TText;
class TObjectSelector;

struct ObjectSelectorParams {
    UnicodeString title;
    UnicodeString topLabel;
    // Left, top, width and height of the window; the selector raises the
    // size to at least 504 × 190, and writes its rectangle back whenever it
    // is deactivated.
    MoRectOf<int> bounds;
    // On OK the items of the checked rows are appended (nothing removed:
    // the caller empties it first).
    std::vector<MoProjectItem*> items;
};

// One row. Rows point to each other, so a row never moves once made.
struct ObjectSelectorItem {
    TObjectSelector* owner = nullptr;
    ObjectSelectorItem* parent = nullptr;
    std::vector<ObjectSelectorItem*> children;
    TListBoxItem* listItem = nullptr;
    TCheckBox* checkBox = nullptr;
    TText* text = nullptr;
    // The sources that hold the row checked now.
    int checkCount = 0;
    // Whether the check that raised checkCount from 0 came from a dependency.
    bool firstCheckByDependency = false;
    std::vector<MoProjectItem*> dependencies;

    void check(bool on, bool byDependency);
    // Unchecked, enabled, no count, no dependencies.
    void clear();
    void addChild(ObjectSelectorItem* child);
};

class TObjectSelector : public MoDialog {
    MO_DECLARE_CLASS(TObjectSelector)
public:
    // The parameters are the caller's: the selector keeps them and writes
    // into them.
    TObjectSelector(TComponent* owner, ObjectSelectorParams& params);
    ~TObjectSelector() override;

    // One row at the end of the list, under the parent's row (none: top
    // level); its box checked as given, its count 0. Each item once; a
    // parent without a row is reported and the row stays top level.
    void AddItem(MoProjectItem* parent, MoProjectItem* item, const UnicodeString& text, bool checked,
                 const std::vector<MoProjectItem*>* dependencies = nullptr);
    // Modal at the parameters' rectangle; true once confirmed, the checked
    // items then appended to the parameters' items in row order.
    bool OpenModal();
    // The row of an item; null, reported, for an item without one.
    ObjectSelectorItem* extra(MoProjectItem* item);
    // 1 once confirmed, 2 otherwise.
    int resultState() const { return result_; }

    // Called when the window is activated, and when it closes with the
    // result state (1 or 2).
    std::function<void()> activateHandler;
    std::function<void(int)> closeHandler;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLabel* TopLabel = nullptr;
    TListBox* ObjectListBox = nullptr;
    TSplitter* Splitter1 = nullptr;
    TLayout* UpperRightLayout = nullptr;
    TCheckBox* DependencyCheckBox = nullptr;
    TButton* AllButton = nullptr;
    TButton* ModOnlyButton = nullptr;
    TButton* ClearButton = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    void FormActivate(TObject* sender);
    void FormDeactivate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ObjectListBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ItemCheckChange(TObject* sender);
    void DependencyCheckBoxChange(TObject* sender);
    void AllButtonClick(TObject* sender);
    void ModOnlyButtonClick(TObject* sender);
    void ClearButtonClick(TObject* sender);
    void OkButtonClick(TObject* sender);
    void CancelButtonClick(TObject* sender);

    // Held while the selector changes boxes itself.
    bool updating = false;

private:
    ObjectSelectorItem* rowOfListItem(const TListBoxItem* listItem);
    void propagate(ObjectSelectorItem* row, bool on, bool skipChecked);
    void writeBounds();

    ObjectSelectorParams& params_;
    std::map<MoProjectItem*, ObjectSelectorItem> rows_;
    std::vector<ObjectSelectorItem*> order_;
    int result_ = 2;
    MoRectOf<int> asked_;
    TSizeF askedClient_;
};
