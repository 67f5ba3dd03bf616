#pragma once
// Which cell map the CELL keys of each cell map of the project shall refer
// to instead: a grid of rows "n: path  →" with the chosen map beside each,
// chosen through one drop-down of the project's cell maps, and the two
// options of the change. Its TopLayout shows inside the animation
// selector; the change on the timeline's selected keys shows the form
// itself. The choices go into the caller's map when it closes confirmed.
// One instance for the run.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <map>
#include <vector>

class MoCellMap;
class MoProject;
class TButton;
class TCheckBox;
class TGrid;
class TLabel;
class TLayout;
class TPopupColumn;
class TRectangle;
class TStringColumn;
class TStyleBook;
class TValue;

class TCellmapReferenceChangerForm : public MoDialog {
    MO_DECLARE_CLASS(TCellmapReferenceChangerForm)
public:
    explicit TCellmapReferenceChangerForm(TComponent* owner);
    ~TCellmapReferenceChangerForm() override;

    // No grid (the options stay as they are).
    void reset();
    // A fresh grid: one row per key of the map (by path), each showing its
    // own cell map as the replacement; the map is kept, not copied.
    void init(MoProject* project, std::map<MoCellMap*, MoCellMap*>* resultMap);
    void onActivate();
    // With result 1 every row's choice goes into the map.
    void onClose(int result);
    // The row's current cell map and its chosen one (null past the rows).
    MoCellMap* rowCellMap(int row) const;
    MoCellMap* chosenCellMap(int row) const;
    int rowCount() const { return static_cast<int>(rowMaps_.size()); }

    TGrid* grid = nullptr;
    TStringColumn* currentColumn = nullptr;
    TPopupColumn* changeToColumn = nullptr;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TLabel* TopLabel = nullptr;
    TRectangle* Background = nullptr;
    TLabel* Help_Label = nullptr;
    TLayout* GridLayout = nullptr;
    TCheckBox* AddCellIfDstDoesntHave_CheckBox = nullptr;
    TCheckBox* RemoveInvalidCellRef_CheckBox = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormActivate(TObject* sender);
    void OkButtonClick(TObject* sender);
    void TopLayoutResize(TObject* sender);
    void Grid1GetValue(TObject* sender, int column, int row, TValue& value);
    void Grid1SetValue(TObject* sender, int column, int row, const TValue& value);
    void Grid1SelChanged(TObject* sender);

private:
    UnicodeString pathOf(const MoCellMap* map) const;

    std::map<MoCellMap*, MoCellMap*>* resultMap_ = nullptr;
    MoProject* project_ = nullptr;
    std::map<int, MoCellMap*> choices_;
    std::vector<MoCellMap*> rowMaps_;
    std::vector<int> choiceIndexes_;
    std::vector<MoCellMap*> chosenMaps_;
    int editRow_ = 0;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TCellmapReferenceChangerForm> instance_;
};

extern TCellmapReferenceChangerForm* CellmapReferenceChangerForm;
