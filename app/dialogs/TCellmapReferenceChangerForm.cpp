#include "app/dialogs/TCellmapReferenceChangerForm.h"

#include "app/foundation/MoStringTable.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TCellmapReferenceChangerForm, MoDialog)

TCellmapReferenceChangerForm* CellmapReferenceChangerForm = nullptr;

TCellmapReferenceChangerForm::TCellmapReferenceChangerForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"TopLabel", TopLabel);
    BindField(u"Background", Background);
    BindField(u"Help_Label", Help_Label);
    BindField(u"GridLayout", GridLayout);
    BindField(u"AddCellIfDstDoesntHave_CheckBox", AddCellIfDstDoesntHave_CheckBox);
    BindField(u"RemoveInvalidCellRef_CheckBox", RemoveInvalidCellRef_CheckBox);
    BindField(u"OkButton", OkButton);
    BindField(u"CancelButton", CancelButton);
    BindHandler(u"FormShow", &TCellmapReferenceChangerForm::FormShow);
    BindHandler(u"FormClose", &TCellmapReferenceChangerForm::FormClose);
    BindHandler(u"FormActivate", &TCellmapReferenceChangerForm::FormActivate);
    BindHandler(u"OkButtonClick", &TCellmapReferenceChangerForm::OkButtonClick);
    BindHandler(u"TopLayoutResize", &TCellmapReferenceChangerForm::TopLayoutResize);
    LoadResource(u"CellmapReferenceChangerForm");
    MoLocalizeTexts(this, UnicodeString());
    Help_Label->SetText(MoConvertYenNToNewLine(Help_Label->Text()));
    MoArrangeDialogButtons(OkButton, CancelButton, nullptr);
    instance_.Point(CellmapReferenceChangerForm, this);
}

TCellmapReferenceChangerForm::~TCellmapReferenceChangerForm() {
    reset();
}

void TCellmapReferenceChangerForm::reset() {
    // The columns go with their grid.
    delete grid;
    grid = nullptr;
    currentColumn = nullptr;
    changeToColumn = nullptr;
}

void TCellmapReferenceChangerForm::init(MoProject* project, std::map<MoCellMap*, MoCellMap*>* resultMap) {
    reset();
    grid = new TGrid(this);
    grid->SetAlign(TAlignLayout::Client);
    grid->SetStyleLookup(u"MoGridStyle");
    grid->OnGetValue = TEvent<void(TObject*, int, int, TValue&)>(this, &TCellmapReferenceChangerForm::Grid1GetValue);
    grid->OnSetValue =
        TEvent<void(TObject*, int, int, const TValue&)>(this, &TCellmapReferenceChangerForm::Grid1SetValue);
    grid->OnSelChanged = TNotifyEvent(this, &TCellmapReferenceChangerForm::Grid1SelChanged);
    grid->SetParent(GridLayout);
    currentColumn = new TStringColumn(grid);
    currentColumn->SetHeader(formatStringTableText(u"CellmapRefChanger_Current"));
    currentColumn->SetParent(grid);
    changeToColumn = new TPopupColumn(grid);
    changeToColumn->SetHeader(formatStringTableText(u"CellmapRefChanger_ChangeTo"));
    changeToColumn->SetParent(grid);
    MoLocalizeTexts(this, UnicodeString());

    project_ = project;
    resultMap_ = resultMap;
    rowMaps_.clear();
    choiceIndexes_.clear();
    chosenMaps_.clear();
    choices_.clear();
    editRow_ = 0;
    // The project's cell maps in the order of their paths.
    if (project_) {
        int index = 0;
        for (const auto& [path, map] : project_->cellmaps_) {
            changeToColumn->Items()->Add(path);
            choices_[index++] = map;
        }
    }
    if (resultMap_) {
        for (const auto& [map, replacement] : *resultMap_) rowMaps_.push_back(map);
        std::stable_sort(rowMaps_.begin(), rowMaps_.end(),
                         [this](const MoCellMap* a, const MoCellMap* b) { return pathOf(a) < pathOf(b); });
    }
    for (MoCellMap* map : rowMaps_) {
        int index = -1;
        for (const auto& [i, choice] : choices_)
            if (choice == map) index = i;
        choiceIndexes_.push_back(index);
        chosenMaps_.push_back(map);
    }
    grid->SetRowCount(static_cast<int>(rowMaps_.size()));
    TopLayoutResize(TopLayout);
    grid->Refresh();
}

UnicodeString TCellmapReferenceChangerForm::pathOf(const MoCellMap* map) const {
    if (project_)
        for (const auto& [path, registered] : project_->cellmaps_)
            if (registered == map) return path;
    return map ? map->path : UnicodeString();
}

MoCellMap* TCellmapReferenceChangerForm::rowCellMap(int row) const {
    return row >= 0 && row < rowCount() ? rowMaps_[static_cast<std::size_t>(row)] : nullptr;
}

MoCellMap* TCellmapReferenceChangerForm::chosenCellMap(int row) const {
    return row >= 0 && row < rowCount() ? chosenMaps_[static_cast<std::size_t>(row)] : nullptr;
}

void TCellmapReferenceChangerForm::onActivate() {}

void TCellmapReferenceChangerForm::onClose(int result) {
    if (result != 1 || !resultMap_) return;
    for (int row = 0; row < rowCount(); ++row) {
        const auto found = choices_.find(choiceIndexes_[static_cast<std::size_t>(row)]);
        (*resultMap_)[rowMaps_[static_cast<std::size_t>(row)]] = found != choices_.end() ? found->second : nullptr;
    }
}

void TCellmapReferenceChangerForm::Grid1GetValue(TObject*, int column, int row, TValue& value) {
    if (row < 0 || row >= rowCount()) return;
    if (column == 0) {
        value = UnicodeString(std::to_string(row + 1)) + u": " + pathOf(rowMaps_[static_cast<std::size_t>(row)]) +
                u"  \u2192";
    } else if (column == 1) {
        value = pathOf(chosenMaps_[static_cast<std::size_t>(row)]);
    }
}

void TCellmapReferenceChangerForm::Grid1SetValue(TObject*, int column, int row, const TValue& value) {
    if (column != 1 || row < 0 || row >= rowCount()) return;
    const int index = value.AsInteger();
    choiceIndexes_[static_cast<std::size_t>(row)] = index;
    const auto found = choices_.find(index);
    chosenMaps_[static_cast<std::size_t>(row)] = found != choices_.end() ? found->second : nullptr;
}

void TCellmapReferenceChangerForm::Grid1SelChanged(TObject*) {
    if (grid) editRow_ = grid->Selected();
}

void TCellmapReferenceChangerForm::TopLayoutResize(TObject*) {
    if (!currentColumn) return;
    const float width = TopLayout->Width() * 0.5f - 3;
    currentColumn->SetWidth(width);
    changeToColumn->SetWidth(width);
}

void TCellmapReferenceChangerForm::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    SetCaption(formatStringTableText(u"CellmapRefChangerSelected_Title"));
    OkButton->SetText(formatStringTableText(u"ButtonOk"));
    CancelButton->SetText(formatStringTableText(u"ButtonCancel"));
    OkButton->SetFocus();
    TopLayoutResize(TopLayout);
}

void TCellmapReferenceChangerForm::FormClose(TObject* sender, TCloseAction& action) {
    onClose(ModalResult());
    MoDialog::FormClose(sender, action);
}

void TCellmapReferenceChangerForm::FormActivate(TObject*) { onActivate(); }

void TCellmapReferenceChangerForm::OkButtonClick(TObject*) { SetModalResult(mrOk); }
