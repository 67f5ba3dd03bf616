#include "app/dialogs/TKeyOptimizerForm.h"

#include "app/model/MoAttributeTraits.h"
#include "app/model/MoAttributeUndo.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TKeyOptimizerForm, TForm)

TKeyOptimizerForm* KeyOptimizerForm = nullptr;

TKeyOptimizerForm::TKeyOptimizerForm(TComponent* owner) : TForm(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"KindList", KindList);
    BindField(u"AllButton", AllButton);
    BindField(u"NoneButton", NoneButton);
    BindHandler(u"AllButtonClick", &TKeyOptimizerForm::AllButtonClick);
    BindHandler(u"NoneButtonClick", &TKeyOptimizerForm::NoneButtonClick);
    LoadResource(u"KeyOptimizerForm");
    MoLocalizeTexts(this, UnicodeString());
    KindList->SetShowCheckboxes(true);
    KeyOptimizerForm = this;
}

TKeyOptimizerForm::~TKeyOptimizerForm() {
    if (KeyOptimizerForm == this) KeyOptimizerForm = nullptr;
}

void TKeyOptimizerForm::reset() {
    KindList->Clear();
    rowKinds_.clear();
}

void TKeyOptimizerForm::init(MoProject*, const MoKeyOptimizerParams& params) {
    reset();
    // The kinds a fresh parameter record offers are the ones the optimiser
    // processes.
    const MoKeyOptimizerParams all;
    for (MoAttributeKind kind : all.kinds) {
        const UnicodeString& label = enumDisplayName(kind);
        KindList->Items()->Add(label.IsEmpty() ? toString(kind) : label);
        KindList->ListItems(KindList->Count() - 1)->SetIsChecked(params.kinds.count(kind) != 0);
        rowKinds_.push_back(kind);
    }
}

std::set<MoAttributeKind> TKeyOptimizerForm::kinds() const {
    std::set<MoAttributeKind> chosen;
    for (int i = 0; i < KindList->Count() && i < static_cast<int>(rowKinds_.size()); ++i)
        if (KindList->ListItems(i)->IsChecked()) chosen.insert(rowKinds_[i]);
    return chosen;
}

void TKeyOptimizerForm::checkAll(bool checked) {
    for (int i = 0; i < KindList->Count(); ++i) KindList->ListItems(i)->SetIsChecked(checked);
}

void TKeyOptimizerForm::AllButtonClick(TObject*) { checkAll(true); }

void TKeyOptimizerForm::NoneButtonClick(TObject*) { checkAll(false); }
