#include "app/dialogs/TCellmapReferenceChangerForm.h"

MO_DEFINE_CLASS(TCellmapReferenceChangerForm, MoStandInForm)

TCellmapReferenceChangerForm* CellmapReferenceChangerForm = nullptr;

TCellmapReferenceChangerForm::TCellmapReferenceChangerForm(TComponent* owner) : MoStandInForm(owner, u"CellmapReferenceChangerForm") {
    CellmapReferenceChangerForm = this;
}

TCellmapReferenceChangerForm::~TCellmapReferenceChangerForm() {
    if (CellmapReferenceChangerForm == this) CellmapReferenceChangerForm = nullptr;
}
