#include "app/dialogs/TCellmapReferenceChangerForm.h"

#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TCellmapReferenceChangerForm, TForm)

TCellmapReferenceChangerForm* CellmapReferenceChangerForm = nullptr;

namespace {

constexpr float kRowHeight = 26;

}  // namespace

TCellmapReferenceChangerForm::TCellmapReferenceChangerForm(TComponent* owner) : TForm(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"MapList", MapList);
    BindField(u"AddCellIfDstDoesntHave_CheckBox", AddCellIfDstDoesntHave_CheckBox);
    BindField(u"RemoveInvalidCellRef_CheckBox", RemoveInvalidCellRef_CheckBox);
    BindField(u"OKButton", OKButton);
    BindField(u"CancelButton", CancelButton);
    LoadResource(u"CellmapReferenceChangerForm");
    MoLocalizeTexts(this, UnicodeString());
    MoArrangeDialogButtons(OKButton, CancelButton, nullptr);
    CellmapReferenceChangerForm = this;
}

TCellmapReferenceChangerForm::~TCellmapReferenceChangerForm() {
    if (CellmapReferenceChangerForm == this) CellmapReferenceChangerForm = nullptr;
}

void TCellmapReferenceChangerForm::reset() {
    for (const Row& row : rows_) delete row.box->Parent();
    rows_.clear();
    cellMaps_.clear();
    replaceMap_ = nullptr;
    AddCellIfDstDoesntHave_CheckBox->SetIsChecked(false);
    RemoveInvalidCellRef_CheckBox->SetIsChecked(false);
}

void TCellmapReferenceChangerForm::setup(MoProject* project, std::map<MoCellMap*, MoCellMap*>* replaceMap) {
    reset();
    replaceMap_ = replaceMap;
    if (!project) return;
    for (const auto& [key, cellMap] : project->cellmaps_)
        if (cellMap) cellMaps_.push_back(cellMap);
    std::stable_sort(cellMaps_.begin(), cellMaps_.end(),
                     [](const MoCellMap* a, const MoCellMap* b) { return a->name < b->name; });
    float top = 0;
    for (MoCellMap* source : cellMaps_) {
        auto* line = new TLayout(this);
        line->SetParent(MapList);
        line->SetBounds(0, top, MapList->Width() - 16, kRowHeight);
        auto* label = new TLabel(this);
        label->SetParent(line);
        label->SetBounds(4, 2, 110, 22);
        label->SetText(source->name);
        auto* box = new TComboBox(this);
        box->SetParent(line);
        box->SetBounds(118, 2, line->Width() - 122, 22);
        MoCellMap* destination = source;
        if (replaceMap_) {
            const auto found = replaceMap_->find(source);
            if (found != replaceMap_->end() && found->second) destination = found->second;
        }
        for (std::size_t i = 0; i < cellMaps_.size(); ++i) {
            box->Items()->Add(cellMaps_[i]->name);
            if (cellMaps_[i] == destination) box->SetItemIndex(static_cast<int>(i));
        }
        box->OnChange = [this](TObject* sender) { destinationChanged(sender); };
        rows_.push_back({source, box});
        top += kRowHeight;
    }
}

TComboBox* TCellmapReferenceChangerForm::destinationBox(const MoCellMap* source) const {
    for (const Row& row : rows_)
        if (row.source == source) return row.box;
    return nullptr;
}

void TCellmapReferenceChangerForm::destinationChanged(TObject* sender) {
    if (!replaceMap_) return;
    for (const Row& row : rows_) {
        if (row.box != sender) continue;
        const int index = row.box->ItemIndex();
        if (index >= 0 && index < static_cast<int>(cellMaps_.size())) (*replaceMap_)[row.source] = cellMaps_[index];
    }
}
