#include "app/dialogs/TAnimationResizerForm.h"

#include "platform/rtl/MoDecimalText.h"
#include "app/serialization/MoVector.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TAnimationResizerForm, TForm)

TAnimationResizerForm* AnimationResizerForm = nullptr;

TAnimationResizerForm::TAnimationResizerForm(TComponent* owner) : TForm(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"XNumberBox", XNumberBox);
    BindField(u"YNumberBox", YNumberBox);
    BindField(u"ZNumberBox", ZNumberBox);
    LoadResource(u"AnimationResizerForm");
    MoLocalizeTexts(this, UnicodeString());
    AnimationResizerForm = this;
    reset();
}

TAnimationResizerForm::~TAnimationResizerForm() {
    if (AnimationResizerForm == this) AnimationResizerForm = nullptr;
}

void TAnimationResizerForm::reset() { load(MoVector3(1.0f, 1.0f, 1.0f)); }

void TAnimationResizerForm::load(const MoVector3& factors) {
    XNumberBox->SetText(MoFormatDecimalC(factors.x));
    YNumberBox->SetText(MoFormatDecimalC(factors.y));
    ZNumberBox->SetText(MoFormatDecimalC(factors.z));
}

void TAnimationResizerForm::read(MoVector3& factors) const {
    factors.x = static_cast<float>(MoParseTypedDecimal(XNumberBox->Text()));
    factors.y = static_cast<float>(MoParseTypedDecimal(YNumberBox->Text()));
    factors.z = static_cast<float>(MoParseTypedDecimal(ZNumberBox->Text()));
}
