#pragma once
// A grid of rows and columns that holds no cells of its own: each shown
// cell asks OnGetValue, and an edited one hands its new value to
// OnSetValue. A popup column edits its cells with one drop-down of its
// items (the value handed back is the chosen item's index); a string
// column's cells are read-only texts. Rows are selected whole. Drawn and
// edited by a native table over the control, which has the keyboard while
// the grid has the focus; its frame shows the focus in the style's stroke.

#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

class TGrid;

// A cell's value: a text, or an ordinal (the index a popup chose).
class TValue {
public:
    TValue() = default;
    TValue(const UnicodeString& text) : text_(text), kind_(Kind::Text) {}
    TValue(const char16_t* text) : text_(text), kind_(Kind::Text) {}
    TValue(int ordinal) : ordinal_(ordinal), kind_(Kind::Ordinal) {}
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool IsOrdinal() const { return kind_ == Kind::Ordinal; }
    // An ordinal as it is, a text read as a whole number (0 when none).
    int AsInteger() const;
    UnicodeString ToString() const;

private:
    enum class Kind { Empty, Text, Ordinal };
    UnicodeString text_;
    int ordinal_ = 0;
    Kind kind_ = Kind::Empty;
};

class TColumn : public TFmxObject {
    MO_DECLARE_CLASS(TColumn)
public:
    explicit TColumn(TComponent* owner);
    const UnicodeString& Header() const { return header_; }
    void SetHeader(const UnicodeString& header);
    float Width() const { return width_; }
    void SetWidth(float width);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // The grid the column belongs to (its parent), or null.
    TGrid* Grid() const;
    // Its position among the grid's columns, -1 outside a grid.
    int Index() const;
    // Whether its cells are chosen from a drop-down.
    virtual bool IsPopup() const { return false; }

protected:
    void Changed();

private:
    UnicodeString header_;
    float width_ = 100;
    bool readOnly_ = false;
};

class TStringColumn : public TColumn {
    MO_DECLARE_CLASS(TStringColumn)
public:
    explicit TStringColumn(TComponent* owner);
};

// A column whose cells are chosen from its items.
class TPopupColumn : public TColumn {
    MO_DECLARE_CLASS(TPopupColumn)
public:
    explicit TPopupColumn(TComponent* owner);
    ~TPopupColumn() override;
    TStrings* Items();
    bool IsPopup() const override { return true; }

private:
    std::unique_ptr<TStringList> items_;
};

class TGrid : public TStyledControl {
    MO_DECLARE_CLASS(TGrid)
public:
    explicit TGrid(TComponent* owner);
    ~TGrid() override;

    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int ColumnCount() const;
    TColumn* Columns(int index) const;
    float RowHeight() const { return rowHeight_; }
    void SetRowHeight(float height);
    // The selected row, -1 for none; setting it raises OnSelChanged.
    int Selected() const { return selected_; }
    void SetSelected(int row);
    // Asks every shown cell's value again.
    void Refresh();
    // Opens the drop-down of a popup column's cell, as a click on it does;
    // false for a cell that cannot be edited.
    bool EditCell(int column, int row);
    // Chooses an item of the open drop-down (as the user does); false when
    // none is open.
    bool ChooseInEditor(int itemIndex);
    // The cell's rectangle in the control's coordinates.
    TRectF CellRect(int column, int row) const;

    TEvent<void(TObject* sender, int column, int row, TValue& value)> OnGetValue;
    TEvent<void(TObject* sender, int column, int row, const TValue& value)> OnSetValue;
    TNotifyEvent OnSelChanged;

    void Paint() override;
    void Resize() override;
    void DoEnter() override;
    void DoExit() override;

    // Layer internals.
    struct Impl;
    void ColumnsChanged();
    TValue CellValue(int column, int row);
    void SelectFromView(int row);

protected:
    void DoApplyStyleLookup() override { applyLook(); }
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;

private:
    void ensureView();
    // The table's frame in the style's colour for the focus state.
    void applyLook();
    std::unique_ptr<Impl> impl_;
    int rowCount_ = 0;
    int selected_ = -1;
    float rowHeight_ = 24;
};
