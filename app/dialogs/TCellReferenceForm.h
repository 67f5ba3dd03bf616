#pragma once
// The cell selector: the cell maps of the current project on the left, the
// cells of the chosen map as thumbnails on the right, filtered by a cell
// tag; the cell selected when the window closes is the answer. There is no
// separate cancel: every way of closing hands back the selection.
//
// One instance for the run (CreateInstance, by the main window); it is
// hidden between uses, and each Execute rebuilds both lists from the
// current project. Window bounds live in class-wide state that the
// workspace layout stores and restores.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <functional>
#include <vector>

class MoCell;
class MoCellMap;
class MoCellSelectorWindowSettings;
class MoTag;
class MoTagListInterface;
class TComboBox;
class TLayout;
class TLabel;
class TListBox;
class TSpeedButton;
class TSplitter;
class TStyleBook;
class TTreeView;

struct CellSelectorParams;

// Told when a non-modal selector closes.
class CellSelectorHanlder {
public:
    virtual ~CellSelectorHanlder() = default;
    virtual void onClose(CellSelectorParams* params) {}
};

// 1 shows only mesh cells; any other value all cells.
enum class CellReferenceFormDispType : int { MeshCells = 1, AllCells = 2 };

// The caller's record (callers keep one and reuse it: fields not set keep
// the previous call's values). The selector writes the results into it.
struct CellSelectorParams {
    // Modal: Execute returns when the window closes. Otherwise it returns at
    // once and the close calls handler, then methodHandler.
    bool modal = true;
    MoCell* cell = nullptr;                        // selected at the start; its map shown first
    const std::vector<MoTag>* cellTags = nullptr;  // offered by the tag filter
    UnicodeString tag;                             // the tag filter at the start, by name
    CellSelectorHanlder* handler = nullptr;
    std::function<void(CellSelectorParams*)> methodHandler;
    TForm* parentForm = nullptr;                   // null: the main window
    // Out: the tag filter in effect and the cell selected when it closed
    // (the initial cell when no row was chosen).
    UnicodeString resultTag;
    MoCell* resultCell = nullptr;
};

class TCellReferenceForm : public MoDialog {
    MO_DECLARE_CLASS(TCellReferenceForm)
public:
    explicit TCellReferenceForm(TComponent* owner);
    ~TCellReferenceForm() override;

    // Makes the one instance when there is none and returns it.
    static TCellReferenceForm* CreateInstance(TComponent* owner);
    // Opens the selector on the current project. Without the instance it
    // reports that and returns false without showing anything.
    static bool Execute(CellSelectorParams* params, CellReferenceFormDispType dispType);
    // The window state into and out of the workspace layout's record.
    static void CellSelector_GetSettings(MoCellSelectorWindowSettings* settings);
    static void CellSelector_SetSettings(const MoCellSelectorWindowSettings* settings);
    static void ResetWindowSettings();

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TTreeView* TreeViewType = nullptr;
    TSplitter* LeftSplitter = nullptr;
    TLayout* RightLayout = nullptr;
    TLayout* TopLayout = nullptr;
    TLabel* Tag_Label = nullptr;
    TComboBox* TagFilter_ComboBox = nullptr;
    TSpeedButton* TagFilter_ClearButton = nullptr;
    TListBox* ListBox = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDeactivate(TObject* sender);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void TreeViewTypeChange(TObject* sender);
    void TreeViewTypeKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ListBoxChange(TObject* sender);
    void ListBoxDblClick(TObject* sender);
    void ListBoxPaint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void ListBoxMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void ListBoxKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void TagFilter_ClearButtonClick(TObject* sender);
    void OnTagFilterChangeAtPopupClose(TObject* sender);

    // What a use shows and has chosen.
    MoCell* SelectedCell() const { return selectedCell_; }
    MoCellMap* ShownCellMap() const { return cellMap_; }
    MoCell* RowCell(int row) const;
    int ItemHeight() const { return itemHeight_; }
    MoTagListInterface* TagList() const;

private:
    void Init();
    void RebuildList();
    void RebuildCellList();
    void recordSelection();
    void emptyLists();
    const TCommonCustomForm* screenReference() const;
    void keepOnScreen();

    CellSelectorParams* params_ = nullptr;
    MoCell* selectedCell_ = nullptr;
    MoCellMap* cellMap_ = nullptr;
    std::vector<MoCellMap*> treeMaps_;  // by tree item index
    std::vector<MoCell*> rowCells_;     // by list row
    bool ready_ = false;
    int itemHeight_ = 96;
    int selectedIndex_ = -1;
    bool scrollRestored_ = false;
    CellReferenceFormDispType dispType_ = CellReferenceFormDispType::AllCells;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TCellReferenceForm> instance_;
};

// The one instance, or null.
extern TCellReferenceForm* CellReferenceForm;
