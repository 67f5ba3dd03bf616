#include "app/dialogs/TObjectSelector.h"

#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TObjectSelector, TForm)

TObjectSelector::TObjectSelector(TComponent* owner, ObjectSelectorParams& params) : TForm(owner), params_(params) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLabel", TopLabel);
    BindField(u"CheckTree", CheckTree);
    BindField(u"UpperRightLayout", UpperRightLayout);
    BindField(u"OKButton", OKButton);
    BindField(u"CancelButton", CancelButton);
    BindHandler(u"FormActivate", &TObjectSelector::FormActivate);
    BindHandler(u"FormClose", &TObjectSelector::FormClose);
    BindHandler(u"CheckTreeChangeCheck", &TObjectSelector::CheckTreeChangeCheck);
    LoadResource(u"ObjectSelector");
    MoLocalizeTexts(this, UnicodeString());
    MoArrangeDialogButtons(OKButton, CancelButton, nullptr);
    SetCaption(params_.title);
    TopLabel->SetText(params_.topLabel);
    CheckTree->SetShowCheckboxes(true);
}

TObjectSelector::~TObjectSelector() = default;

TTreeViewItem* TObjectSelector::rowOf(const MoProjectItem* object) const {
    if (!object) return nullptr;
    for (const auto& [item, row] : rows_)
        if (item == object) return row;
    return nullptr;
}

TTreeViewItem* TObjectSelector::AddItem(MoProjectItem* object, MoProjectItem* parent, const UnicodeString& text,
                                        bool marked, std::vector<MoProjectItem*>* list) {
    auto* row = new TTreeViewItem(this);
    row->SetText(text);
    TTreeViewItem* parentRow = rowOf(parent);
    row->SetParent(parentRow ? static_cast<TFmxObject*>(parentRow) : CheckTree);
    if (parentRow) parentRow->Expand();
    cascading_ = true;
    row->SetIsChecked(marked);
    cascading_ = false;
    rows_.emplace_back(object, row);
    if (list) list->push_back(object);
    return row;
}

// Checking a row checks the rows below it.
void TObjectSelector::CheckTreeChangeCheck(TObject* sender) {
    auto* row = dynamic_cast<TTreeViewItem*>(sender);
    if (cascading_ || !row) return;
    cascading_ = true;
    for (int i = 0; i < row->Count(); ++i) row->Items(i)->SetIsChecked(row->IsChecked());
    cascading_ = false;
}

void TObjectSelector::FormActivate(TObject*) {
    if (onActivate) onActivate();
}

void TObjectSelector::FormClose(TObject*, TCloseAction&) {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
    if (onClose) onClose(ModalResult());
}

bool TObjectSelector::OpenModal() {
    if (params_.width > 0 && params_.height > 0) SetBounds(params_.left, params_.top, params_.width, params_.height);
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
    const bool ok = MoShowModal(this) == mrOk;
    params_.left = Left();
    params_.top = Top();
    params_.width = Width();
    params_.height = Height();
    if (ok) {
        params_.chosen.clear();
        for (const auto& [object, row] : rows_)
            if (row->IsChecked()) params_.chosen.push_back(object);
    }
    return ok;
}
