#include "app/dialogs/TAnimationLengthScaler.h"

#include "platform/rtl/MoDecimalText.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TAnimationLengthScaler, TForm)

TAnimationLengthScaler* AnimationLengthScaler = nullptr;

TAnimationLengthScaler::TAnimationLengthScaler(TComponent* owner) : TForm(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"ScaleFactorEdit", ScaleFactorEdit);
    BindField(u"IgnoreAnimesLoseKeyCheckBox", IgnoreAnimesLoseKeyCheckBox);
    LoadResource(u"AnimationLengthScaler");
    MoLocalizeTexts(this, UnicodeString());
    AnimationLengthScaler = this;
    reset();
}

TAnimationLengthScaler::~TAnimationLengthScaler() {
    if (AnimationLengthScaler == this) AnimationLengthScaler = nullptr;
}

void TAnimationLengthScaler::reset() { init(nullptr, MoAnimationLengthScalerParams()); }

void TAnimationLengthScaler::init(MoProject*, const MoAnimationLengthScalerParams& params) {
    ScaleFactorEdit->SetText(MoFormatDecimalC(params.scaleFactor));
    IgnoreAnimesLoseKeyCheckBox->SetIsChecked(params.ignoreAnimesLoseKey);
    skippedAnimes_ = params.skippedAnimes;
}

MoAnimationLengthScalerParams TAnimationLengthScaler::params() const {
    MoAnimationLengthScalerParams result;
    result.scaleFactor = static_cast<float>(MoParseTypedDecimal(ScaleFactorEdit->Text()));
    result.ignoreAnimesLoseKey = IgnoreAnimesLoseKeyCheckBox->IsChecked();
    result.skippedAnimes = skippedAnimes_;
    return result;
}

void TAnimationLengthScaler::onClose(int) {}
