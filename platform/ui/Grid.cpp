/*
 * Shows a grid through a Qt table view whose model stores no cells and asks the grid's OnGetValue
 * for the texts it needs. The view is made by ensureView once the grid is on a form, and made anew
 * when that form changes, so the row count, row height and selection live in the grid's own
 * fields. A choice travels from the drop-down through the delegate's setModelData and the model's
 * setData to OnSetValue. Selection runs both ways between view and grid, and the selecting flag
 * keeps an update on one side from echoing back from the other.
 */
#include "platform/ui/Grid.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/QtText.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <functional>

MO_DEFINE_CLASS(TColumn, TFmxObject)
MO_DEFINE_CLASS(TStringColumn, TColumn)
MO_DEFINE_CLASS(TPopupColumn, TColumn)
MO_DEFINE_CLASS(TGrid, TStyledControl)

// ---- values and columns

int TValue::AsInteger() const {
    // An ordinal needs no parsing. A text is trimmed first, so " 12 " gives 12, while "abc" falls
    // back to 0.
    if (kind_ == Kind::Ordinal) return ordinal_;
    return StrToIntDef(text_.Trim(), 0);
}

UnicodeString TValue::ToString() const {
    if (kind_ == Kind::Ordinal) return IntToStr(ordinal_);
    return text_;
}

TColumn::TColumn(TComponent* owner) : TFmxObject(owner) {}

TGrid* TColumn::Grid() const { return dynamic_cast<TGrid*>(Parent()); }

int TColumn::Index() const {
    TGrid* grid = Grid();
    // The null check sits in the loop condition: without a grid the loop does not run and -1 is
    // returned.
    for (int i = 0; grid && i < grid->ColumnCount(); ++i)
        if (grid->Columns(i) == this) return i;
    return -1;
}

void TColumn::SetHeader(const UnicodeString& header) {
    header_ = header;
    Changed();
}

void TColumn::SetWidth(float width) {
    width_ = width;
    Changed();
}

void TColumn::Changed() {
    // Outside a grid there is nobody to tell. Nothing is lost by that: DoAddObject calls
    // ColumnsChanged when the column joins a grid, and the width is read then.
    if (TGrid* grid = Grid()) grid->ColumnsChanged();
}

TStringColumn::TStringColumn(TComponent* owner) : TColumn(owner) { SetReadOnly(true); }

TPopupColumn::TPopupColumn(TComponent* owner) : TColumn(owner), items_(std::make_unique<TStringList>()) {}

TPopupColumn::~TPopupColumn() = default;

TStrings* TPopupColumn::Items() { return items_.get(); }

// ---- the native table

namespace {

// Reads counts, headers and cells live from the grid, so a change there needs only an
// announcement: reset when rows or columns changed, refresh when only values did. The grid is not
// owned and has to outlive the model; ~TGrid deletes the view, and the model goes with it as the
// view's child.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(TGrid* grid) : grid_(grid) {}
    // A valid parent means that Qt asks for the children of a cell, and a flat table has none.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_->RowCount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_->ColumnCount(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return MoQString(grid_->CellValue(index.column(), index.row()).ToString());
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        // The value is the position of the chosen item, so the handler gets an ordinal: the third
        // item arrives as 2, not as its text.
        if (grid_->OnSetValue) grid_->OnSetValue(grid_, index.column(), index.row(), TValue(value.toInt()));
        // The whole table is announced, because the handler may have changed more cells than the
        // edited one.
        Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount({}) - 1, columnCount({}) - 1));
        return true;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        TColumn* column = grid_->Columns(section);
        return column ? MoQString(column->Header()) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        TColumn* column = grid_->Columns(index.column());
        // ReadOnly alone does not decide: a writable column that is no popup stays uneditable too,
        // as createEditor has no editor for it.
        if (column && column->IsPopup() && !column->ReadOnly()) f |= Qt::ItemIsEditable;
        return f;
    }
    void reset() {
        // A reset makes the view drop its selection and current cell; ColumnsChanged puts the
        // selected row back afterwards.
        beginResetModel();
        endResetModel();
    }
    void refresh() {
        // With no rows or columns the last index would be built from -1 and be invalid, so nothing
        // is announced.
        if (rowCount({}) > 0 && columnCount({}) > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
    }

private:
    TGrid* grid_;
};

// The drop-down that edits a cell is the cell's editor: its list closed
// without a choice (Escape, a click elsewhere), the editing ends with it, so
// that the cell's keys are the table's and the form's again.
class CellDropDown : public QComboBox {
public:
    CellDropDown(QWidget* parent, std::function<void(QComboBox*)> closed)
        : QComboBox(parent), closed_(std::move(closed)) {
        // The list's window closes itself on Escape, without the box's
        // hidePopup.
        view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Later: a choice commits after the hiding and ends the editing
        // itself.
        if (event->type() == QEvent::Hide && watched == view()->window())
            QTimer::singleShot(0, this, [this] { closed_(this); });
        return QComboBox::eventFilter(watched, event);
    }

private:
    std::function<void(QComboBox*)> closed_;
};

// One drop-down for whichever cell is edited: it opens at once and commits
// the item chosen.
class PopupDelegate : public QStyledItemDelegate {
public:
    explicit PopupDelegate(TGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* column = dynamic_cast<TPopupColumn*>(grid_->Columns(index.column()));
        if (!column) return nullptr;
        // createEditor is const while the delegate's signals are not, hence the cast; editor_ is
        // mutable for the same reason.
        auto* self = const_cast<PopupDelegate*>(this);
        auto* combo = new CellDropDown(parent, [self](QComboBox* closed) {
            // This runs later than the hiding. By then a choice may have closed the box, or
            // another cell may have opened its own, so only the box that is still current is
            // closed.
            if (self->editor_ == closed) Q_EMIT self->closeEditor(closed, NoHint);
        });
        for (int i = 0; i < column->Items()->Count(); ++i) combo->addItem(MoQString(column->Items()->Get(i)));
        // Qt raises activated for the user's choice and not for setCurrentIndex, so filling in the
        // editor commits nothing. The commit has to precede the close, which gives up the box the
        // value is read from.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [self, combo] {
            Q_EMIT self->commitData(combo);
            Q_EMIT self->closeEditor(combo);
        });
        editor_ = combo;
        // The view gives the editor its place only after createEditor has returned, so the list
        // waits for the next turn of the event loop. With the box as context, the call is dropped
        // if the box is gone by then.
        QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // The cell's shown text is looked up among the items. A text that is not there gives -1,
        // and setModelData then writes nothing.
        combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentIndex(), Qt::EditRole);
    }
    // The open cell's drop-down; none once the view has closed it (it goes
    // later).
    QComboBox* editor() const { return editor_; }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // The end of an earlier box must not make the delegate forget a newer one.
        if (editor == editor_)
            editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // Tab leaves the grid from its open cell as from the grid: the cell
    // keeps its choice and the view hands the key to the form, which moves
    // the focus on (Qt's own editing would go on to the next cell).
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        // The parent is the table view, as ensureView constructs the delegate with it.
        auto* view = qobject_cast<QWidget*>(parent());
        if (editor && view && event->type() == QEvent::KeyPress && MoIsTabKey(static_cast<QKeyEvent*>(event))) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, NoHint);
            QCoreApplication::sendEvent(view, event);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TGrid* grid_;
    mutable QPointer<QComboBox> editor_;
};

// The table's frame (%1) shows the focus.
const char* kTableStyle =
    "QTableView { background: #2A2A2A; alternate-background-color: #313131; color: #FFFFFF; gridline-color: #3C3C3C;"
    " selection-background-color: #2F5F96; selection-color: #FFFFFF; border: 1px solid %1; }"
    "QHeaderView::section { background: #454545; color: #FFFFFF; border: 0; border-right: 1px solid #2A2A2A;"
    " padding: 2px 4px; }"
    "QComboBox { background: #444444; color: #FFFFFF; border: 1px solid #262626; padding: 0 4px; }"
    "QComboBox QAbstractItemView { background: #2E2E2E; color: #FFFFFF; selection-background-color: #2F5F96; }";

}  // namespace

struct TGrid::Impl {
    // Turns null by itself when the table is destroyed elsewhere, which is why the methods test it
    // before use.
    QPointer<QTableView> view;
    GridModel* model = nullptr;        // owned by the view
    PopupDelegate* delegate = nullptr; // owned by the view
    TCommonCustomForm* hostForm = nullptr;
    // Set while the grid and the view pass a selection on: SelectFromView then ignores the view's
    // signal, and SetSelected leaves the view alone.
    bool selecting = false;
};

TGrid::TGrid(TComponent* owner) : TStyledControl(owner), impl_(std::make_unique<Impl>()) {
    SetSize(200, 100);
    SetCanFocus(true);
    // The test items go row by row, so two rows of three columns give six. Their texts come
    // through CellValue and therefore run OnGetValue.
    MoSetTestItems(this, [this] {
        std::vector<MoTestItem> items;
        for (int row = 0; row < rowCount_; ++row)
            for (int column = 0; column < ColumnCount(); ++column)
                items.push_back({CellValue(column, row).ToString(), CellRect(column, row), row == selected_});
        return items;
    });
}

TGrid::~TGrid() {
    if (impl_->view) delete impl_->view.data();
}

void TGrid::DoAddObject(TFmxObject* child) {
    TStyledControl::DoAddObject(child);
    if (dynamic_cast<TColumn*>(child)) ColumnsChanged();
}

void TGrid::DoRemoveObject(TFmxObject* child) {
    TStyledControl::DoRemoveObject(child);
    if (dynamic_cast<TColumn*>(child)) ColumnsChanged();
}

int TGrid::ColumnCount() const {
    int count = 0;
    for (TFmxObject* child : ChildList()) count += dynamic_cast<TColumn*>(child) != nullptr;
    return count;
}

// The index counts column children only, skipping other children. A negative or too large index
// gives null, which callers have to expect.
TColumn* TGrid::Columns(int index) const {
    int i = 0;
    for (TFmxObject* child : ChildList())
        if (auto* column = dynamic_cast<TColumn*>(child)) {
            if (i == index) return column;
            ++i;
        }
    return nullptr;
}

TValue TGrid::CellValue(int column, int row) {
    TValue value;
    // A position outside the grid never reaches the handler; the caller gets an empty value, as it
    // does when no handler is set.
    if (OnGetValue && column >= 0 && column < ColumnCount() && row >= 0 && row < rowCount_)
        OnGetValue(this, column, row, value);
    return value;
}

// The table belongs to the window the grid is on: moved to another form
// (a panel shown inside another dialog), it gets a new one there.
void TGrid::ensureView() {
    TCommonCustomForm* form = Root();
    // Without a form no table is made, so a caller still has to test impl_->view after this call.
    if (!form) return;
    if (impl_->view && impl_->hostForm == form) return;
    if (impl_->view) delete impl_->view.data();
    auto* view = new QTableView();
    impl_->model = new GridModel(this);
    impl_->delegate = new PopupDelegate(this, view);
    // setModel and setItemDelegate take no ownership. The model is parented here and the delegate
    // in its constructor, so that both go with the view.
    impl_->model->setParent(view);
    view->setModel(impl_->model);
    view->setItemDelegate(impl_->delegate);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table has the keyboard while the grid has the focus (by Tab or a
    // click); Tab is the form's, to move on to the next control.
    view->setFocusPolicy(Qt::ClickFocus);
    view->setTabKeyNavigation(false);
    QObject::connect(view, &QTableView::clicked, view, [this](const QModelIndex& index) {
        TColumn* column = Columns(index.column());
        if (column && column->IsPopup() && !column->ReadOnly() && impl_->view) impl_->view->edit(index);
    });
    // Has to follow setModel, which gives the view the selection model this connects to.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [this](const QModelIndex& current, const QModelIndex&) { SelectFromView(current.row()); });
    // Stored before the calls below: applyLook and ColumnsChanged return at once while this
    // pointer is null.
    impl_->view = view;
    impl_->hostForm = form;
    applyLook();
    MoHostNativeWidget(this, view);
    ColumnsChanged();
}

void TGrid::applyLook() {
    if (!impl_->view)
        return;
    const TAlphaColor frame = MoStyleColor(Style(), u"Stroke", IsFocused() ? msFocused : msNormal, 0xFF1C1C1C);
    // name() writes the colour as #rrggbb without its alpha, so 0xFF1C1C1C becomes #1c1c1c in the
    // place of %1.
    impl_->view->setStyleSheet(QString(kTableStyle).arg(QColor::fromRgba(frame).name()));
}

void TGrid::DoEnter() {
    TStyledControl::DoEnter();
    applyLook();
}

void TGrid::DoExit() {
    TStyledControl::DoExit();
    applyLook();
}

// Brings the view in line with the grid after a change of rows, columns or row height. The reset
// comes first, then the sizes, then the selection that the reset took away.
void TGrid::ColumnsChanged() {
    if (!impl_->view) return;
    impl_->model->reset();
    for (int i = 0; i < ColumnCount(); ++i) impl_->view->setColumnWidth(i, int(Columns(i)->Width()));
    impl_->view->verticalHeader()->setDefaultSectionSize(int(rowHeight_));
    if (selected_ >= 0 && selected_ < rowCount_) {
        impl_->selecting = true;
        impl_->view->selectRow(selected_);
        impl_->selecting = false;
    }
    MoTestLayoutChanged();
}

void TGrid::SetRowCount(int count) {
    rowCount_ = count < 0 ? 0 : count;
    // Going from ten rows to five drops a selected row 7 to -1 but keeps row 3. OnSelChanged is
    // not raised here.
    if (selected_ >= rowCount_) selected_ = -1;
    ensureView();
    ColumnsChanged();
}

void TGrid::SetRowHeight(float height) {
    rowHeight_ = height;
    ColumnsChanged();
}

// A row outside the grid means no selection. The field is updated before the view and the handler
// are reached, so both find the new row; setting the same row again raises no event.
void TGrid::SetSelected(int row) {
    if (row < -1 || row >= rowCount_) row = -1;
    const bool changed = row != selected_;
    selected_ = row;
    if (impl_->view && !impl_->selecting) {
        impl_->selecting = true;
        if (row < 0) impl_->view->clearSelection();
        else impl_->view->selectRow(row);
        impl_->selecting = false;
    }
    if (changed) MoTestLayoutChanged();
    if (changed && OnSelChanged) OnSelChanged(this);
}

// Takes over a row the user picked in the view. The flag stops SetSelected from selecting it in
// the view a second time.
void TGrid::SelectFromView(int row) {
    if (impl_->selecting) return;
    impl_->selecting = true;
    SetSelected(row);
    impl_->selecting = false;
}

void TGrid::Refresh() {
    ensureView();
    if (impl_->model) impl_->model->refresh();
    MoTestLayoutChanged();
}

bool TGrid::EditCell(int column, int row) {
    ensureView();
    TColumn* c = Columns(column);
    if (!impl_->view || !c || !c->IsPopup() || c->ReadOnly() || row < 0 || row >= rowCount_) return false;
    const QModelIndex index = impl_->model->index(row, column);
    // Making the cell current also moves the selection to its row, so OnSelChanged can run before
    // the drop-down opens.
    impl_->view->setCurrentIndex(index);
    impl_->view->edit(index);
    return impl_->delegate->editor() != nullptr;
}

bool TGrid::ChooseInEditor(int itemIndex) {
    QComboBox* combo = impl_->delegate ? impl_->delegate->editor() : nullptr;
    if (!combo || itemIndex < 0 || itemIndex >= combo->count()) return false;
    combo->hidePopup();
    combo->setCurrentIndex(itemIndex);
    // setCurrentIndex does not raise activated, so it is raised by hand to run the commit and
    // close that createEditor connected.
    Q_EMIT combo->activated(itemIndex);
    return true;
}

TRectF TGrid::CellRect(int column, int row) const {
    if (impl_->view && impl_->model) {
        const QRect r = impl_->view->visualRect(impl_->model->index(row, column));
        // visualRect counts from the viewport, which starts below the header; this offset turns it
        // into the table's own coordinates.
        const QPoint origin = impl_->view->viewport()->mapTo(impl_->view.data(), QPoint(0, 0));
        // QRect's right and bottom are the last pixels inside, while the result's edges lie just
        // past them, hence the 1.
        return TRectF(float(r.left() + origin.x()), float(r.top() + origin.y()), float(r.right() + 1 + origin.x()),
                      float(r.bottom() + 1 + origin.y()));
    }
    // Without a table the place is worked out from the column widths, with the header taken to be
    // one row high. With widths of 100 and rows of 24, column 1 of row 0 is 100, 24 to 200, 48.
    float left = 0;
    for (int i = 0; i < column; ++i) left += Columns(i) ? Columns(i)->Width() : 0;
    const float top = rowHeight_ * float(row + 1);
    return TRectF(left, top, left + (Columns(column) ? Columns(column)->Width() : 0), top + rowHeight_);
}

void TGrid::Paint() {
    // The table lies over the control; a grid just moved to another window
    // gets its table there.
    ensureView();
}

void TGrid::Resize() {
    TStyledControl::Resize();
    ensureView();
}
