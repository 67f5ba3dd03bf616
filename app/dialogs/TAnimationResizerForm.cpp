/*
 * Sets up three text fields as number inputs and fills them from a vector. The constructor
 * attaches the number input behaviour to each field and the destructor detaches it, so the two
 * loops must cover the same fields. No numeric copy of the factors is kept: the field texts are
 * the state.
 */
#include "app/dialogs/TAnimationResizerForm.h"

#include "app/foundation/MoStringTable.h"
#include "app/geometry/MoVector.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TAnimationResizerForm, MoDialog)

TAnimationResizerForm* AnimationResizerForm = nullptr;

TAnimationResizerForm::TAnimationResizerForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"TopLabel", TopLabel);
    BindField(u"XNumberBox", XNumberBox);
    BindField(u"YNumberBox", YNumberBox);
    BindField(u"ZNumberBox", ZNumberBox);
    BindHandler(u"FormDestroy", &TAnimationResizerForm::FormDestroy);
    LoadResource(u"AnimationResizerForm");
    instance_.Point(AnimationResizerForm, this);
    // Looked up by a fixed id, whatever text the resource gives the label.
    TopLabel->SetText(formatStringTableText(u"AnimationResizeTopLabel"));
    for (TEdit* edit : {XNumberBox, YNumberBox, ZNumberBox})
        MoSetTEditAsNumberInput(edit, MoNumberEditInfo(true, -9999, 9999, 1, 3, 1), nullptr);
}

TAnimationResizerForm::~TAnimationResizerForm() {
    // Done in the destructor's body, while the base class, and with it the form's controls, still
    // exists.
    for (TEdit* edit : {XNumberBox, YNumberBox, ZNumberBox}) MoResetTEditAsNumberInput(edit);
}

void TAnimationResizerForm::FormDestroy(TObject*) {}

void TAnimationResizerForm::reset() {}

// The shortest text of each factor (a commit of the field formats it anew).
void TAnimationResizerForm::setParams(const MoVector3& factors) {
    XNumberBox->SetTextInternal(MoFormatDecimalC(factors.x));
    YNumberBox->SetTextInternal(MoFormatDecimalC(factors.y));
    ZNumberBox->SetTextInternal(MoFormatDecimalC(factors.z));
}
